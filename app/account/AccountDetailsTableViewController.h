#pragma once

// The account details panel: one account's figures as a grouped table of
// captions and values (AccountDetailsTableAdapter), with the account
// selector and, for a multi-asset account, the asset pop-up in its toolbar.
// It follows its account's changes ("ACCOUNT_UPDATE",
// "CUSTOM_ACCOUNT_DATA_AVAILABLE": values and groups) and the order,
// position and profit notifications (values only). The chosen asset is not
// saved: a restored panel shows its account's current asset. Its settings
// hide and colour single rows. Main thread only.

#include "lookup/SelectAccountView.h"
#include "tables/engine/model/DualRow.h"
#include "tables/panel/TableViewController.h"

#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace quantelo {

class AccountDetailsTableAdapter;
struct AssetAccount;
class KXPopUpButton;
class PanelRegistry;

class AccountDetailsTableViewController : public TableViewController,
                                          public SelectAccountViewDelegate,
                                          public DualRowDelegate {
public:
    QUANTELO_PROPERTY_HOLDER(AccountDetailsTableViewController)

    static constexpr const char* kRegistryName = "AccountDetailsTableViewController";
    static constexpr const char* kIdentifier = "panel.accountDetailsPanel";

    explicit AccountDetailsTableViewController(const PanelContext& context);
    ~AccountDetailsTableViewController() override;

    // Fills the registry's "AccountDetailsTableViewController" slot.
    static bool registerIn(PanelRegistry& registry);

    const std::shared_ptr<AccountDetailsTableAdapter>& adapter() const { return adapter_; }
    KXPopUpButton* popupButton() const { return popupButton_; }
    SelectAccountView* selectAccountView() const { return selectAccountView_; }
    // Whether the selector and the pop-up are offered in the toolbar.
    bool selectorShown() const { return selectorShown_; }
    bool popupShown() const { return popupShown_; }
    QMenu* contextMenu() const { return contextMenu_; }
    // The pop-up's shown title: its selected item's, or the title set
    // without an item of that name.
    QString popupTitle() const;

    // ---- Own operations
    virtual void buildContextMenu();
    // "CUSTOM_ACCOUNT_DATA_AVAILABLE", "ACCOUNT_UPDATE": values and groups.
    virtual void customAccountInfoAvailable();
    // "PROFITS_UPDATED", "ORDER_CHANGE", "ORDER_REMOVED", "POSITION_CHANGE": values.
    virtual void updateProfitsNotification();
    // The pop-up's choice: shows that asset of the panel's account.
    virtual void didSelectItem(int index);
    // The table's groups from the adapter, the empty view and the row count.
    void regroup();
    // On appearance: the pop-up shows the account's current asset.
    void showCurrentAssetTitle();

    // ---- BaseViewController / TableViewController
    std::optional<GroupPriorities> groupPriorities() const override;
    DynPropertyList getProperties() override;
    void changeColorTheme() override;
    void quickTableRowsRightClicked(QuickTable& table, const Rows& rows, const QInputEvent* event) override;
    virtual void applyBackgroundColor();

    // ---- SelectAccountViewDelegate
    void accountSelected(const std::shared_ptr<const Account>& account, bool flag) override;
    void accountsSelected(const std::optional<std::vector<std::int64_t>>& /*accountIDs*/) override {}

    // ---- DualRowDelegate
    void dualRowVisibilityChanged(DualRow& row) override;

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;

private:
    // The asset account the refreshes show: the pop-up's choice for a
    // multi-asset account of two assets or more, else the current asset.
    bool showsAssetChoice() const;
    std::shared_ptr<const AssetAccount> shownAssetOf(const Account& account) const;
    void setPopupTitle(const QString& title);
    void setPopupAndToolbarShown(bool shown);
    void layoutToolbar();

    std::shared_ptr<AccountDetailsTableAdapter> adapter_;
    KXPopUpButton* popupButton_ = nullptr;
    SelectAccountView* selectAccountView_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    bool selectorShown_ = false;
    bool popupShown_ = false;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
