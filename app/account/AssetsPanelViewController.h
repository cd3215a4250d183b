#pragma once

// The assets panel: the asset balances of the accounts picked in its toolbar
// (all of them at first) as a table with totals (AssetPanelTableAdapter),
// kept current by the balance, asset-type and quote notifications, the quote
// redraws at most once per 0.8 s; the pricing instruments are subscribed by
// set difference while the panel shows. Selling a row opens a new order
// entry panel prefilled with a sell of the quantity available for sale on
// the chosen exchange; nothing is sent from here. Saves its selection under
// "accountIDs". Main thread only.

#include "lookup/SelectAccountView.h"
#include "protocol/SymbolID.h"
#include "tables/panel/TableViewController.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class QLabel;
class QMenu;

namespace quantelo {

class AssetBalance;
class AssetPanelRowItem;
class AssetPanelTableAdapter;
class IQuoteListener;
class MarketOperationsBuilder;
class PanelRegistry;

class AssetsPanelViewController : public TableViewController, public SelectAccountViewDelegate {
public:
    QUANTELO_PROPERTY_HOLDER(AssetsPanelViewController)

    static constexpr const char* kRegistryName = "AssetsPanelViewController";
    static constexpr const char* kIdentifier = "panel.assets";

    // The clock of the redraw throttle, in seconds; the delayed run of a redraw.
    struct Timing {
        std::function<double()> now;
        std::function<void(int milliseconds, std::function<void()> work)> later;
    };

    explicit AssetsPanelViewController(const PanelContext& context, Timing timing = {});
    ~AssetsPanelViewController() override;

    // Fills the registry's "AssetsPanelViewController" slot.
    static bool registerIn(PanelRegistry& registry);

    const std::shared_ptr<AssetPanelTableAdapter>& adapter() const { return adapter_; }
    SelectAccountView* selectAccountView() const { return selectAccountView_; }
    QLabel* emptyLabel() const { return emptyLabel_; }
    const std::unordered_set<SymbolID>& subscribedSymbols() const { return subscribedSymbols_; }
    bool timerScheduled() const { return timerScheduled_; }
    // The menu the last right click showed.
    QMenu* contextMenu() const { return contextMenu_; }

    // The account selection the saved panel held, used once by the set-up.
    std::vector<std::int64_t> accountIDs;
    double minUpdateTime = 0.8;

    // ---- Notifications
    // "INSTRUMENT_NEW", "PROFITS_UPDATED": the throttled redraw.
    void updateWithTimeCheck();
    // "ASSET_BALANCES_CHANGED".
    void assetBalancesChanged();
    // "ASSET_TYPE_CHANGED": the balances look their asset types up again.
    void assetTypesChanged();

    // ---- Selling
    // The builder of a sell of the row's balance on its exchange number
    // `exchangeIndex` of the row's sell exchanges; none when something is
    // missing (no balance, exchange, asset type, instrument on that exchange
    // or lot size).
    std::shared_ptr<MarketOperationsBuilder> sellBuilder(const AssetPanelRowItem& row,
                                                         int exchangeIndex) const;
    // Opens the order entry of that builder in a window; nothing otherwise.
    void sellAsset(const AssetPanelRowItem& row, int exchangeIndex);

    // ---- TableViewController
    void encode(nlohmann::ordered_json& object) override;
    void initFromDecoder(const nlohmann::json& object) override;
    void updateSubscriptions() override;
    void accountLinkChanged() override;
    void quickTableDidSelectRows(QuickTable& table, const Rows& rows) override;
    void quickTableRowClicked(QuickTable& table, RowItem& row) override;
    void quickTableRowsRightClicked(QuickTable& table, const Rows& rows, const QInputEvent* event) override;
    void quickTableComboBoxCellClicked(QuickTable& table, CellItem& cell, const QRectF& rect) override;
    void quickTableButtonCellClicked(RowItem& row) override;
    void quickTableStopCellPressed(RowItem& row, const ColumnItem* column) override;

    // ---- SelectAccountViewDelegate
    void accountSelected(const std::shared_ptr<const Account>& /*account*/, bool /*flag*/) override {}
    void accountsSelected(const std::optional<std::vector<std::int64_t>>& ids) override;

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The redraw of changed rows.
    virtual void redraw();

private:
    std::vector<std::int64_t> allAccountIDs() const;
    bool allKnown(const std::vector<std::int64_t>& ids) const;
    std::unordered_set<SymbolID> pricingSymbolIDs() const;
    void updateQuoteSubscriptions();
    void unsubscribeAll();
    void updateAccountSelectorState();
    void showLoadingState(bool loading);
    void reloadTable();
    void selectAccounts(const std::vector<std::int64_t>& ids);
    double now() const;

    std::shared_ptr<AssetPanelTableAdapter> adapter_;
    SelectAccountView* selectAccountView_ = nullptr;
    QLabel* emptyLabel_ = nullptr;
    QMenu* contextMenu_ = nullptr;
    QPointer<QWidget> comboBoxView_;
    std::unordered_set<SymbolID> subscribedSymbols_;
    std::shared_ptr<IQuoteListener> listener_;
    Timing timing_;
    double lastUpdate_ = 0;
    bool timerScheduled_ = false;
    // Whether the loading state shows (a load waits for its answers).
    bool loadingShown_ = false;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
