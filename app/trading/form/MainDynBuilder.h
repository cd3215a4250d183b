#pragma once

#include "properties/model/PropertyType.h"
#include "protocol/OrderEnums.h"
#include "trading/form/MainDynBuilderDelegate.h"

#include <Qt>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class DynProperty;
class MarketOperationsBuilder;
class SelectSymbolDynProperty;
class SymbolInfo;
struct Account;

// Turns the order being edited into the rows of an order form: the account
// and instrument selectors, the side, the order type, and the slots of the
// quantity, validity, price, stop-loss and take-profit, sizing and product
// rows. Each row starts from the order and its handler writes the user's edit
// back, then tells the delegate what to refresh. The rows belong to the host,
// which throws them away on each rebuild; only the instrument row lives
// across builds. Main thread only: a build elsewhere stops the program.
class MainDynBuilder {
public:
    using RowDictionary = std::map<PropertyType, std::shared_ptr<DynProperty>>;
    using RowList = std::vector<std::shared_ptr<DynProperty>>;

    struct OrderEntryRows {
        RowList list;
        RowDictionary dictionary;
    };

    MainDynBuilder(std::shared_ptr<MarketOperationsBuilder> marketOperationsBuilder,
                   Qt::Orientation orientation, MainDynBuilderPanel panel);
    virtual ~MainDynBuilder();
    MainDynBuilder(const MainDynBuilder&) = delete;
    MainDynBuilder& operator=(const MainDynBuilder&) = delete;

    // The rows by kind. `compact` (the compact control and the chart) leaves
    // out the account and instrument rows; `allOrderTypes` offers the
    // validities of every order type. Without a known account and instrument
    // only the selectors are built.
    RowDictionary buildDynProperties(bool compact, bool allOrderTypes);
    // The rows of the order entry panel in their fixed order, with spacers
    // between the groups, and the dictionary they come from.
    OrderEntryRows orderEntryProperties();
    // The rows of the modify-order dialog; the validity rows are disabled on
    // a route that does not allow changing the validity. Empty without a
    // known account and instrument.
    RowList modifyOrderProperties();
    // The stop-loss and take-profit rows of the modify-position dialog, with
    // one spacer when there are fewer than two.
    RowList modifyPositionProperties();

    // The rows of the groups the next builds add (empty for now): the
    // validity rows (tif, then goodTilDate), the price rows (price2, price,
    // trStop) and the stop-loss and take-profit rows.
    virtual RowList makeValidityProperties(const SymbolInfo& symbol);
    virtual RowList makePriceProperties(const SymbolInfo& symbol, const Account& account);
    virtual RowList makeSlTpProperties(const SymbolInfo& symbol, const Account& account);

    // Stores the row's error text in the order (none removes it), then asks
    // the delegate to validate at the level.
    void setRowError(const std::optional<std::string>& message, PropertyType row, ValidationLevel level);

    const std::shared_ptr<MarketOperationsBuilder>& marketOperationsBuilder() const { return builder_; }
    // The host form, held weakly; the rows' handlers ask it at each edit.
    void setDelegate(std::weak_ptr<MainDynBuilderDelegate> delegate) {
        state_->delegate = std::move(delegate);
    }
    std::shared_ptr<MainDynBuilderDelegate> delegate() const { return state_->delegate.lock(); }
    Qt::Orientation orientation() const { return orientation_; }
    MainDynBuilderPanel panel() const { return panel_; }

    // Read by the stop-loss and take-profit rows.
    bool showClosingOrders = true;
    // Set whenever the instrument changes; the order entry panel clears it
    // when it recalculates the position sizing.
    bool needCalculateRisks() const { return state_->needCalculateRisks; }
    void setNeedCalculateRisks(bool need) { state_->needCalculateRisks = need; }
    // The order types offered by the last build that got past the selectors.
    std::vector<OrderType> availableOrderTypes;
    // The instrument row, made once and reused by every later build.
    std::shared_ptr<SelectSymbolDynProperty> symbolDP;

private:
    void addAccountRow(RowDictionary& rows);
    void addSymbolRow(RowDictionary& rows);
    void addSideRow(RowDictionary& rows);
    void addOrderTypeRows(RowDictionary& rows, const SymbolInfo& symbol, const Account& account);

    // What the rows' handlers reach while the form builder lives.
    struct State {
        std::weak_ptr<MainDynBuilderDelegate> delegate;
        bool needCalculateRisks = true;
    };
    std::shared_ptr<MarketOperationsBuilder> builder_;
    Qt::Orientation orientation_;
    MainDynBuilderPanel panel_;
    static std::shared_ptr<MainDynBuilderDelegate> delegateOf(const std::weak_ptr<State>& state);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace quantelo
