#pragma once

#include "controls/inputs/ControlType.h"
#include "foundation/locale/LibraryEnums.h"
#include "foundation/numbers/Decimal.h"
#include "properties/model/PropertyType.h"
#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"
#include "trading/form/MainDynBuilderDelegate.h"

#include <Qt>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

class DynProperty;
class InfoDynProperty;
class MarketOperationsBuilder;
class Order;
class QtyDynProperty;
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

    // The rows of one group in their order: the validity rows (tif, then
    // goodTilDate), the price rows (price2, price, trStop) and the stop-loss
    // and take-profit rows (none yet).
    virtual RowList makeValidityProperties(const SymbolInfo& symbol);
    virtual RowList makePriceProperties(const SymbolInfo& symbol, const Account& account);
    virtual RowList makeSlTpProperties(const SymbolInfo& symbol, const Account& account);

    // --- Quantity, validity and leverage ---

    // The quantity row, shown in lots or units as the settings say. A new
    // order without an amount takes the instrument's default quantity (also
    // as its disclosed amount). The calculator button exists only in the
    // order entry of a new order while the main account may size positions,
    // and may be pressed only while stop losses are allowed. Kept as
    // amountDP().
    std::shared_ptr<QtyDynProperty> makeAmountProperty(const SymbolInfo& symbol, const Account& account);
    // The disclosed quantity row (default: the first risk-plan entry's
    // minimal lot, or 1). Its errors are kept under discQuantity and checked
    // at level 2 like the quantity's. Kept as discAmountDP().
    std::shared_ptr<QtyDynProperty> makeDisclosedAmountProperty(const SymbolInfo& symbol,
                                                                const Account& account);
    // The validities the route offers for the order type (or, with
    // allOrderTypes, for every order type in first-seen order), and either
    // the combined picker (compact: fullTif) or the pop-up (tif) with a date
    // row for good-till-date orders (goodTilDate, capped at the maturity of
    // futures, futures CFDs and options). A validity outside the offered
    // ones becomes the first offered; an instrument without a route offers
    // none and keeps the order's validity.
    RowDictionary buildValidityProperties(const SymbolInfo& symbol, bool compact, bool useValidities,
                                          bool allOrderTypes);
    // The leverage row (ascending, the largest chosen by default), or none
    // while the order offers no leverage (which clears its leverage).
    RowDictionary buildLeverageProperties();
    // A stop loss of the kind the stop-limit switch gives may be placed.
    bool isStopLossTypeAllowed(const SymbolInfo& symbol, const Account& account, bool useStopLimit) const;
    // The position-sizing risk in the other unit (money as a percentage of
    // the available funds, or a percentage as money); none without an
    // instrument or its asset account.
    std::optional<std::string> alternativeAssetRiskText() const;

    // --- Stop loss and take profit ---

    // The stop-loss row (with its trailing switch), the stop-loss limit row
    // and the take-profit row, each as a price or an offset, and their
    // information rows while switched on; none without the right to protect
    // (a working open order may keep them while protective orders are
    // allowed) or while closing orders are not shown.
    RowDictionary buildSlTpProperties(const SymbolInfo& symbol, const Account& account);
    // The check box of the stop-loss or take-profit row.
    void setBuilderFlag(bool checked, bool MarketOperationsBuilder::*flag);
    // The price `offsetTicks` ticks from the base on the protective side of
    // the order: above for a buy's take profit and a sell's stop loss, below
    // otherwise; zero for a base that is not a number.
    Decimal priceAtOffset(const Decimal& base, const Decimal& offsetTicks, const SymbolInfo& symbol,
                          ControlType kind) const;
    // The profit or loss of closing at the stop loss (ControlType::sl) or
    // take profit (any other kind): the asset's money text and, but for OCO
    // orders, its share of the balance; with the amount that colours it.
    // Empty and 0 when anything is missing.
    std::pair<std::string, double> slTpProfitText(const SymbolInfo& symbol, const Account& account,
                                                  ControlType kind) const;
    // The distance from the order price in ticks or points, or in offset
    // mode the price the offset gives; empty when anything is missing.
    std::string slTpDistanceText(const SymbolInfo& symbol, const Account& account, ControlType kind) const;
    // Shows both texts again in the stop-loss or take-profit information row.
    void updateSlTpInfo(const SymbolInfo& symbol, const Account& account, ControlType kind);
    // The information rows of what is switched on, for new profits.
    void refreshSlTpInfo();
    // One information row again, with the order's instrument and account.
    void refreshInfo(ControlType kind);
    // The information rows of the last build (none while switched off).
    std::shared_ptr<InfoDynProperty> slInfoDP() const { return state_->slInfoDP; }
    std::shared_ptr<InfoDynProperty> tpInfoDP() const { return state_->tpInfoDP; }
    std::shared_ptr<DynProperty> slLimitDP() const { return state_->slLimitDP; }

    // --- Position sizing and product type ---

    // The risk row and the converted risk while the calculator is open and
    // the order has an asset account; else none.
    RowDictionary buildPositionSizingProperties();
    // The product types the instrument's risk plan offers the account (none
    // when it offers general alone); a product type outside them becomes the
    // first offered. The pop-up may be changed only with two or more.
    RowDictionary buildProductTypeProperties(const SymbolInfo& symbol, const Account& account);
    // The product types of the last product type row.
    std::vector<ProductType> productTypesSorted;
    // The converted risk row of the last build.
    std::shared_ptr<InfoDynProperty> alternativeAssetRiskDP() const { return state_->alternativeAssetRiskDP; }

    // --- Prices ---

    // The price a new order of the side starts from: the bid of a buy (the
    // ask without a bid), the ask of a sell (the bid without an ask), both
    // after the account's spread plan, else the last price; zero while the
    // account is unknown; none without any price.
    std::optional<Decimal> currentPriceForSide(const SymbolInfo& symbol) const;
    // The price rows of the order type (price2, price, trStop). A price that
    // follows the market (none, or its flag set) is filled from
    // currentPriceForSide(), else the default tick and it keeps following.
    RowDictionary buildPriceProperties(const SymbolInfo& symbol, const Account& account);
    // The modify dialog's to-market button: the ask of a buy or the bid of a
    // sell goes into the price, the second price or both, as the order type
    // and its activation say; then the form is rebuilt and checked.
    void marketPriceButtonPressed(const SymbolInfo& symbol, const Account& account);
    // An order of the side, type, prices, trailing offset and account being
    // edited, for the information the protective rows show; never sent.
    Order makeDraftOrder() const;

    // The rows of the last build.
    std::shared_ptr<QtyDynProperty> amountDP() const { return state_->amountDP; }
    std::shared_ptr<QtyDynProperty> discAmountDP() const { return state_->discAmountDP; }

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
    void applyQuantityLimits(QtyDynProperty& row, const SymbolInfo& symbol, const Account& account,
                             const Decimal& factor, std::optional<Decimal>& stored);
    // The modify dialog's current price with its to-market button.
    std::shared_ptr<DynProperty> makeCurrentPriceRow(std::shared_ptr<const SymbolInfo> symbol,
                                                     std::shared_ptr<const Account> account);
    std::shared_ptr<DynProperty> makePriceRow(const SymbolInfo& symbol, const Decimal& value,
                                              const char* titleKey, PropertyType row, bool highlighted);

    // What the rows' handlers reach while the form builder lives.
    struct State {
        std::weak_ptr<MainDynBuilderDelegate> delegate;
        bool needCalculateRisks = true;
        std::shared_ptr<QtyDynProperty> amountDP;
        std::shared_ptr<QtyDynProperty> discAmountDP;
        std::shared_ptr<InfoDynProperty> alternativeAssetRiskDP;
        std::shared_ptr<InfoDynProperty> slInfoDP;
        std::shared_ptr<InfoDynProperty> tpInfoDP;
        std::shared_ptr<DynProperty> slLimitDP;
    };
    // Rows show builder quantities times this: 1 in lots, else the lot size.
    Decimal lotFactor(const SymbolInfo& symbol) const;
    bool useStopLimitInsteadStop() const;
    OffsetType offsetType() const;
    // The price the protective texts start from: the order price, or for a
    // trailing stop the stop price the market gives (-1 when it cannot).
    std::optional<Decimal> protectiveEntryPrice(const SymbolInfo& symbol, const Account& account) const;
    // The stop loss's exit price in offset or trailing terms.
    std::optional<Decimal> offsetExitPrice(const SymbolInfo& symbol, const Decimal& entry, ControlType kind,
                                           const std::optional<Decimal>& trailingBase) const;
    // Rule of the followed prices: none or followed takes the market, else
    // the default tick and the flag stays set.
    void fillFollowedPrice(const SymbolInfo& symbol, std::optional<Decimal>& price, bool& follow) const;
    std::shared_ptr<MarketOperationsBuilder> builder_;
    Qt::Orientation orientation_;
    MainDynBuilderPanel panel_;
    static std::shared_ptr<MainDynBuilderDelegate> delegateOf(const std::weak_ptr<State>& state);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace quantelo
