#pragma once

// The symbol information panel: the grouped two-column table of one
// instrument as one account sees it (SymbolInfoTableAdapter). It follows its
// instrument link colour, the session's instrument, session and risk-plan
// news and the end of the transfer, and for bonds and treasury bills keeps
// the yield to maturity fresh with a refresh button that asks every 30 s.
// An empty panel says no symbol is selected. It has no settings of its own
// and saves only its base classes' keys; a new one is made from its template
// "SymbolInfoViewController". Main thread only.

#include "controls/views/RefreshButton.h"
#include "platform/NotificationCenter.h"
#include "tables/panel/TableViewController.h"

#include <QPointer>

#include <memory>
#include <vector>

class QLabel;

namespace quantelo {

class InfoPopoverViewController;
class PanelRegistry;
class SymbolInfoTableAdapter;

class SymbolInfoViewController : public TableViewController, public RefreshButtonDelegate {
public:
    QUANTELO_PROPERTY_HOLDER(SymbolInfoViewController)

    static constexpr const char* kRegistryName = "SymbolInfoViewController";

    explicit SymbolInfoViewController(const PanelContext& context, QWidget* parent = nullptr);
    ~SymbolInfoViewController() override;

    // Fills the registry's "SymbolInfoViewController" slot.
    static bool registerIn(PanelRegistry& registry);

    // Shows the instrument for the account. Without either the table empties
    // (the refresh button stays as it is); otherwise the symbol and account
    // become the panel's, and the table shows the groups for the account of
    // the toolbar's widget while the workspace's account link is on, else for
    // the account given. The table changes later, on the main queue.
    void showSymbol(const std::shared_ptr<const SymbolInfo>& symbol,
                    const std::shared_ptr<const Account>& account);

    // RefreshButtonDelegate: asks the server for the selected bond's yield.
    void refresh() override;

    const std::shared_ptr<SymbolInfoTableAdapter>& adapter() const { return adapter_; }
    RefreshButton* refreshButton() const { return refreshButton_; }
    QLabel* emptyLabel() const { return emptyLabel_; }
    // The popover of a group's information text while it is open.
    InfoPopoverViewController* infoPopover() const { return infoPopover_; }

    // ---- TableViewController
    bool filtersByToolbarAccount() const override { return false; }
    bool hasSettingsItem() const override { return false; }
    void accountLinkChanged() override;
    void updateSymbolSelector(const SymbolID& symbolID) override;
    void quickTableGroupInfoClicked(QuickTable& table, const TableGroup& group,
                                    const QInputEvent* event) override;
    DynPropertyList getProperties() override { return {}; }
    DynPropertyList getDefaultProperties() override { return {}; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The selected symbol as the data cache holds it now; none when it does not.
    std::shared_ptr<const SymbolInfo> cachedSelectedSymbol() const;
    void showCachedSelectedSymbol();
    void placeRefreshButton();

    std::shared_ptr<SymbolInfoTableAdapter> adapter_;
    RefreshButton* refreshButton_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    QPointer<InfoPopoverViewController> infoPopover_;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
