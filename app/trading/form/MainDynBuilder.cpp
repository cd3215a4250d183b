/*
 * Builds the rows of the order entry, order change and position change forms from one shared order
 * state, and writes what the user edits back into it. Each build corrects that state as it goes
 * (order type, validity, product type, prices), and later groups read the corrected values, so the
 * order of the groups matters. Row callbacks reach the order state and the host through weak
 * pointers, store the new value or error, then ask the host to validate, refresh margin or risk,
 * or rebuild. The State also keeps rows that callbacks update in place between builds.
 */
#include "trading/form/MainDynBuilder.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "controls/inputs/LeftRightButtonNumericControl.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/pickers/DatePickerControl.h"
#include "controls/pickers/KXDatePicker.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "foundation/numbers/StepRounding.h"
#include "instruments/AccountTradingRules.h"
#include "instruments/SymbolInfo.h"
#include "platform/QueueAffinity.h"
#include "properties/editors/InfoDynPropertyControl.h"
#include "properties/kinds/AccountRiskDynProperty.h"
#include "properties/kinds/CurrentPriceDynProperty.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/DoubleRadioBoxProperty.h"
#include "properties/kinds/FreeSpaceProperty.h"
#include "properties/kinds/FullTifDynProperty.h"
#include "properties/kinds/InfoDynProperty.h"
#include "properties/kinds/OrderTypeDynProperty.h"
#include "properties/kinds/PriceDynProperty.h"
#include "properties/kinds/QtyDynProperty.h"
#include "properties/kinds/SLDynProperty.h"
#include "properties/kinds/TPDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "properties/model/SelectSymbolDynProperty.h"
#include "protocol/LocalizationUtils.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/OperationAssets.h"
#include "trading/OperationTicks.h"
#include "trading/Order.h"
#include "trading/OrderSideRow.h"
#include "trading/Position.h"
#include "trading/QuantityControl.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/texts/MarketOperationUtils.h"

#include <QAbstractButton>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <set>

namespace quantelo {

namespace {

// Copies the out-of-session, trailing and OCO rules into the set the instrument checks order types
// against. The other members of AccountTradingRules keep their defaults, so a further account rule
// that should narrow the offered order types has to be copied here as well.
AccountTradingRules formTradingRules(const Account& account) {
    AccountTradingRules rules;
    rules.allowTradingOutOfSession = account.rules.allowTradingOutOfSession;
    rules.allowTrailing = account.rules.allowTrailing;
    rules.allowOCOOrders = account.rules.allowOCOOrders;
    return rules;
}

bool listHas(const std::vector<OrderType>& list, OrderType type) {
    return std::find(list.begin(), list.end(), type) != list.end();
}

// The sequence of the keys given here sets the sequence on screen; the dictionary's own order
// plays no part. A key that is absent or holds no row is passed over, so callers can name optional
// rows such as the disclosed quantity without testing for them.
void appendPresent(MainDynBuilder::RowList& list, const MainDynBuilder::RowDictionary& rows,
                   std::initializer_list<PropertyType> keys) {
    for (const PropertyType key : keys) {
        if (const auto found = rows.find(key); found != rows.end() && found->second) {
            list.push_back(found->second);
        }
    }
}

// Tells whether a block will have a row, so that its spacer is added only then and an empty block
// leaves no gap.
bool hasAny(const MainDynBuilder::RowDictionary& rows, std::initializer_list<PropertyType> keys) {
    for (const PropertyType key : keys) {
        if (rows.count(key) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

// The host while both it and the form builder live.
std::shared_ptr<MainDynBuilderDelegate> MainDynBuilder::delegateOf(const std::weak_ptr<State>& state) {
    // The two locks cover two lifetimes: the first fails once the form builder and its State are
    // gone, the second once the host is. A callback may therefore be called from a row that
    // outlives either of them and gets null instead of a dangling host.
    const auto held = state.lock();
    return held ? held->delegate.lock() : nullptr;
}

MainDynBuilder::MainDynBuilder(std::shared_ptr<MarketOperationsBuilder> marketOperationsBuilder,
                               Qt::Orientation orientation, MainDynBuilderPanel panel)
    : builder_(std::move(marketOperationsBuilder)), orientation_(orientation), panel_(panel) {}

MainDynBuilder::~MainDynBuilder() = default;

// Returns the rows by kind and leaves their layout to the caller. A compact form gets no account
// or symbol row and one combined validity row. Without an order state the result is empty. The
// build also writes into that state, for example replacing an order type the instrument doesn't
// offer, so calling it is more than a query.
MainDynBuilder::RowDictionary MainDynBuilder::buildDynProperties(bool compact, bool allOrderTypes) {
    assertOnMainThread();
    (void)allOrderTypes; // read by the validity rows
    RowDictionary rows;
    if (!builder_) {
        return rows;
    }
    if (!compact && builder_->orderEntryType == MarketOperationsBuilder::OrderEntryType::trading) {
        addAccountRow(rows);
    }
    if (!compact) {
        addSymbolRow(rows);
    }
    const auto account = builder_->account();
    const auto symbol = builder_->symbolInfo();
    // The remaining rows take their limits and choices from the account and the instrument, so
    // until both are known the form has no more than the selectors. Both are read after the
    // selector rows were added, because those may have just set them, as happens for a user with a
    // single account.
    if (!account || !builder_->symbolID || !symbol) {
        return rows;
    }
    addSideRow(rows);
    rows[PropertyType::quantity] = makeAmountProperty(*symbol, *account);
    if (builder_->isDisclosedQuantityAvailable()) {
        rows[PropertyType::discQuantity] = makeDisclosedAmountProperty(*symbol, *account);
    } else {
        // With no disclosed row, the row of an earlier build is let go, so that a later quantity
        // edit doesn't write into an editor the form no longer shows. The disclosed amount is then
        // simply the full amount.
        state_->discAmountDP.reset();
        builder_->discAmount = builder_->amount;
    }
    addOrderTypeRows(rows, *symbol, *account);
    // Each group sees the corrections the groups before it wrote.
    rows.merge(buildValidityProperties(*symbol, compact, !availableOrderTypes.empty(), allOrderTypes));
    rows.merge(buildProductTypeProperties(*symbol, *account));
    // Prices go before the stop loss and take profit, whose default levels for a pending order are
    // read from builder_->price through the draft order. With the two swapped, a first build would
    // find no price and leave those levels empty.
    rows.merge(buildPriceProperties(*symbol, *account));
    rows.merge(buildPositionSizingProperties());
    rows.merge(buildLeverageProperties());
    rows.merge(buildSlTpProperties(*symbol, *account));
    return rows;
}

// The row is made before the accounts are counted. With exactly one account to offer it is
// discarded and that account is written into the order; with several, or with none because the
// cache is missing, the selector is shown.
void MainDynBuilder::addAccountRow(RowDictionary& rows) {
    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    std::weak_ptr<State> weakState = state_;
    auto row = std::make_shared<SelectAccountDynProperty>(
        builder_->accountID, "panel.newOrderEntry.accountLabel", "", "", EPropertyGroupID::general,
        EPropertySubGroupID::view, PropertyType::account, AccountLookupSubType::noMam,
        [weakBuilder, weakState](std::int64_t accountID) {
            const auto builder = weakBuilder.lock();
            if (!builder) {
                return;
            }
            builder->accountID = accountID;
            // A change of account drops the protective levels and closes the sizing calculator
            // before the rebuild. Otherwise the new rows would start from values chosen under the
            // other account.
            builder->clearSlTp();
            builder->calculatorIsOpened = false;
            if (const auto owner = delegateOf(weakState)) {
                owner->updateMarginInfo();
                owner->rebuildProperties(true);
                owner->validate(ValidationLevel::level1);
            }
        });
    // The selector finds the accounts it names where the order form does.
    row->lookups = builder_->environment().lookups;
    const auto cache = builder_->environment().dataCache();
    const auto mainAccount = cache ? cache->mainUsersAccount() : nullptr;
    // When the main account's rules allow an account-linked workspace, the selector stays visible
    // but can't be changed. Without a cache or a main account it stays enabled.
    row->setEnable(!(mainAccount && mainAccount->rules.allowAccountLinkedWorkspace));
    // The accounts the selector offers: the user's accounts that are no MAM.
    std::vector<std::shared_ptr<const Account>> offered;
    if (cache) {
        for (const auto& account : cache->allAccounts()) {
            if (account && !account->hasVisibilityFlag3()) {
                offered.push_back(account);
            }
        }
    }
    if (offered.size() == 1) {
        // A user with a single account never sees the selector.
        builder_->accountID = offered.front()->accountID;
        return;
    }
    rows[PropertyType::account] = std::move(row);
}

void MainDynBuilder::addSymbolRow(RowDictionary& rows) {
    // The selector is made once and reused by later builds, so it survives a rebuild. Its
    // callbacks must not hold anything that belongs to a single build, which is why they look up
    // the order state and the host anew at each call.
    if (!symbolDP) {
        std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
        std::weak_ptr<State> weakState = state_;
        symbolDP = std::make_shared<SelectSymbolDynProperty>(
            builder_->symbolID, "panel.newOrderEntry.instrumentLabel", "", "", EPropertyGroupID::general,
            EPropertySubGroupID::view, PropertyType::symbol,
            [weakBuilder, weakState](const std::optional<SymbolID>& symbolID) {
                const auto builder = weakBuilder.lock();
                if (!builder) {
                    return;
                }
                const auto state = weakState.lock();
                if (state) {
                    // Set before the rebuild is asked for, so that whatever runs during it already
                    // finds the flag raised.
                    state->needCalculateRisks = true;
                }
                builder->symbolID = symbolID;
                builder->resetOrderParameters();
                if (const auto owner = delegateOf(weakState)) {
                    owner->rebuildProperties(true);
                    owner->validate(ValidationLevel::level1);
                }
            });
        symbolDP->lookups = builder_->environment().lookups;
        // The instrument information opens under the order's account of the
        // moment; none once the order is gone.
        symbolDP->accountIDSource = [weakBuilder]() -> std::optional<std::int64_t> {
            if (const auto builder = weakBuilder.lock()) {
                return builder->accountID;
            }
            return std::nullopt;
        };
    } else if (builder_->symbolID) {
        // The builder's instrument, shown: a rebuild is no user's choice.
        symbolDP->showSymbol(builder_->symbolID);
    }
    // A selector that already has an instrument supplies it to an order that has none. This
    // happens before buildDynProperties reads symbolInfo(), so the same build can go on to the
    // quantity and price rows.
    if (!builder_->symbolID && symbolDP->value()) {
        builder_->symbolID = symbolDP->value();
    }
    rows[PropertyType::symbol] = symbolDP;
}

void MainDynBuilder::addSideRow(RowDictionary& rows) {
    const bool reversed =
        builder_->environment().settings && builder_->environment().settings->reversButtonsOrders;
    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    std::weak_ptr<State> weakState = state_;
    // The callback keeps this object as a raw pointer and follows it only after the weak state has
    // locked. That test works because State belongs to this object; a lasting strong reference to
    // State elsewhere would let a row call into a destroyed form builder.
    MainDynBuilder* self = this;
    auto row =
        makeOrderSideRow(builder_->side, reversed, [weakBuilder, weakState, self](MarketOperationType side) {
            const auto builder = weakBuilder.lock();
            if (!builder) {
                return;
            }
            builder->side = side;
            if (const auto owner = delegateOf(weakState)) {
                owner->updateMarginInfo();
                owner->rebuildProperties(true);
            }
            // The rebuild may have replaced the info rows, so their texts are refreshed after it.
            // The state is locked again at this point because the host's calls in between could
            // have released this object.
            if (weakState.lock()) {
                self->refreshInfo(ControlType::sl);
                self->refreshInfo(ControlType::tp);
            }
        });
    rows[PropertyType::side] = std::move(row);
}

// Reads the types the instrument offers under the account's rules and keeps the order's type among
// them. If limit and stop are offered while the order is a trailing stop, the order becomes a
// limit order, the first entry. An empty list leaves the order's type alone and gives a row
// without choices.
void MainDynBuilder::addOrderTypeRows(RowDictionary& rows, const SymbolInfo& symbol, const Account& account) {
    availableOrderTypes = symbol.availableOrderTypes(formTradingRules(account));
    if (!availableOrderTypes.empty() && !listHas(availableOrderTypes, builder_->orderType)) {
        builder_->orderType = availableOrderTypes.front();
    }
    std::vector<IntPopUpDynProperty::Item> items;
    items.reserve(availableOrderTypes.size());
    for (const OrderType type : availableOrderTypes) {
        items.emplace_back(static_cast<int>(type), LocalizationUtils::orderTypeText(type, false, -1, false));
    }
    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    std::weak_ptr<State> weakState = state_;
    auto row = std::make_shared<OrderTypeDynProperty>(
        std::move(items), static_cast<int>(builder_->orderType),
        DynProperty::localizedInit("panel.newOrderEntry.typePanel", ""), [weakBuilder, weakState](int raw) {
            const auto builder = weakBuilder.lock();
            if (!builder) {
                return;
            }
            const auto chosen = EnumTraits<OrderType>::fromRaw(raw);
            // The test looks at the type being left, so it must run before orderType is
            // overwritten. Going from limit to stop keeps the typed price, while going from market
            // to limit clears it.
            if (builder->orderType == OrderType::market) {
                // The next build fills the limit or stop price from the market.
                builder->price.reset();
            }
            if (chosen) {
                builder->orderType = *chosen;
            }
            if (const auto owner = delegateOf(weakState)) {
                owner->rebuildProperties(true);
                owner->updateMarginInfo();
                owner->validate(ValidationLevel::level1);
            }
        });
    row->allowResizeContentWidth = true;
    row->marksStopLimitInsteadStop = true;
    rows[PropertyType::orderType] = std::move(row);
}

// Lays the rows out from top to bottom. The dictionary holds what the account and instrument allow
// and the key lists here fix the sequence, so a new kind of row must be named in one of them or it
// is built but not shown.
MainDynBuilder::OrderEntryRows MainDynBuilder::orderEntryProperties() {
    OrderEntryRows result;
    result.dictionary = buildDynProperties(false, false);
    const RowDictionary& rows = result.dictionary;
    RowList& list = result.list;
    appendPresent(list, rows,
                  {PropertyType::account, PropertyType::symbol, PropertyType::side, PropertyType::quantity,
                   PropertyType::discQuantity});
    list.push_back(std::make_shared<FreeSpaceProperty>());
    appendPresent(
        list, rows,
        {PropertyType::orderType, PropertyType::tif, PropertyType::goodTilDate, PropertyType::productType});
    // A market order has none of the three price rows, so this spacer is left out for it and the
    // form shows no double gap before the protective rows.
    if (hasAny(rows, {PropertyType::price, PropertyType::price2, PropertyType::trStop})) {
        list.push_back(std::make_shared<FreeSpaceProperty>());
    }
    appendPresent(list, rows, {PropertyType::price2, PropertyType::price, PropertyType::trStop});
    if (hasAny(rows, {PropertyType::slPrice, PropertyType::tpPrice})) {
        list.push_back(std::make_shared<FreeSpaceProperty>());
    }
    appendPresent(list, rows,
                  {PropertyType::accountRisk, PropertyType::accountRiskConverted, PropertyType::leverage,
                   PropertyType::slPrice, PropertyType::slLimitPrice, PropertyType::slInfo,
                   PropertyType::tpPrice, PropertyType::tpInfo});
    return result;
}

// Returns the rows in display order, or none without an order state, an instrument and an account.
// There are no rows for account, symbol, side, order type or leverage, so the user can't alter
// those parts here. Quantity, validity, price and protective rows come from the same code as in
// the entry form, with the same corrections to the order state.
MainDynBuilder::RowList MainDynBuilder::modifyOrderProperties() {
    assertOnMainThread();
    RowList list;
    const auto symbol = builder_ ? builder_->symbolInfo() : nullptr;
    const auto account = builder_ ? builder_->account() : nullptr;
    if (!symbol || !account) {
        return list;
    }
    list.push_back(makeAmountProperty(*symbol, *account));
    if (builder_->isDisclosedQuantityAvailable()) {
        list.push_back(makeDisclosedAmountProperty(*symbol, *account));
    }
    // Without a route, or on one that doesn't allow the change, the validity and its date are
    // still listed but locked, so the user sees what the order carries.
    const bool tifModifiable = symbol->route() && symbol->route()->allowsTifModification;
    for (auto& row : makeValidityProperties(*symbol)) {
        if (!tifModifiable) {
            row->setEnable(false);
        }
        list.push_back(std::move(row));
    }
    // An order of the general product type gets no row. For the other types the row informs and is
    // locked, whatever number of types the plan offers. The call also checks the order's type
    // against the risk plan and may replace it.
    if (builder_->productType != ProductType::general) {
        auto products = buildProductTypeProperties(*symbol, *account);
        if (const auto found = products.find(PropertyType::productType); found != products.end()) {
            found->second->setEnable(false);
            list.push_back(found->second);
        }
    }
    list.push_back(makeCurrentPriceRow(symbol, account));
    for (auto& row : makePriceProperties(*symbol, *account)) {
        list.push_back(std::move(row));
    }
    RowList protective = makeSlTpProperties(*symbol, *account);
    if (!protective.empty()) {
        list.push_back(std::make_shared<FreeSpaceProperty>());
        list.insert(list.end(), protective.begin(), protective.end());
    }
    return list;
}

MainDynBuilder::RowList MainDynBuilder::modifyPositionProperties() {
    assertOnMainThread();
    const auto symbol = builder_ ? builder_->symbolInfo() : nullptr;
    const auto account = builder_ ? builder_->account() : nullptr;
    if (!symbol || !account) {
        return {};
    }
    RowList list = makeSlTpProperties(*symbol, *account);
    // The spacer tops up a short list: an empty one gets one entry, a single row gets a second.
    if (list.size() < 2) {
        list.push_back(std::make_shared<FreeSpaceProperty>());
    }
    return list;
}

MainDynBuilder::RowList MainDynBuilder::makeValidityProperties(const SymbolInfo& symbol) {
    RowList list;
    // Asks for the full form with the validities of the order's own type. The call may also
    // correct the order's validity and fill in a missing date, so it does more than look rows up.
    appendPresent(list, buildValidityProperties(symbol, false, true, false),
                  {PropertyType::tif, PropertyType::goodTilDate});
    return list;
}

MainDynBuilder::RowList MainDynBuilder::makePriceProperties(const SymbolInfo& symbol,
                                                            const Account& account) {
    RowList list;
    appendPresent(list, buildPriceProperties(symbol, account),
                  {PropertyType::price2, PropertyType::price, PropertyType::trStop});
    return list;
}

MainDynBuilder::RowList MainDynBuilder::makeSlTpProperties(const SymbolInfo& symbol, const Account& account) {
    RowList list;
    appendPresent(list, buildSlTpProperties(symbol, account),
                  {PropertyType::slPrice, PropertyType::slLimitPrice, PropertyType::slInfo,
                   PropertyType::tpPrice, PropertyType::tpInfo});
    return list;
}

// Records or clears a row's error and only then has the host validate, so that its check sees the
// new entry. No message means the row is in order again and removes its entry; removing one that
// isn't there does nothing.
void MainDynBuilder::setRowError(const std::optional<std::string>& message, PropertyType row,
                                 ValidationLevel level) {
    if (builder_) {
        if (message) {
            builder_->errors[row] = *message;
        } else {
            builder_->errors.erase(row);
        }
    }
    if (const auto owner = delegate()) {
        owner->validate(level);
    }
}

// --- Quantity, validity and leverage ---

namespace {

// The sequence counts when the validities of all types are merged, since the first validity found
// is the one an order falls back to.
const std::vector<OrderType>& everyOrderType() {
    static const std::vector<OrderType> types{
        OrderType::market,    OrderType::limit,        OrderType::stop, OrderType::stopLimitInsteadStop,
        OrderType::stopLimit, OrderType::trailingStop, OrderType::OCO};
    return types;
}

// The validities these rows may offer; the route's list keeps its order.
bool offeredValidity(OrderValidity validity) {
    // A validity outside these six is left out of the choices even if the route lists it, so a new
    // one has to be added here before the form can offer it.
    switch (validity) {
    case OrderValidity::day:
    case OrderValidity::gtc:
    case OrderValidity::ioc:
    case OrderValidity::fok:
    case OrderValidity::gtd:
    case OrderValidity::gts: return true;
    default: return false;
    }
}

// The colour of a profit text by its sign.
QColor profitColor(double amount) {
    // Zero gets the plain text colour, and so does NaN, because both comparisons are false for it.
    const Colors& colors = Colors::shared();
    if (amount < 0) {
        return colors.tableNegativeTextColor();
    }
    return amount > 0 ? colors.tablePositiveTextColor() : colors.textFieldTextColor();
}

std::optional<QColor> highlightColor(bool highlighted) {
    return highlighted ? std::optional<QColor>(Colors::shared().oeHighlightedQtyColor()) : std::nullopt;
}

// The quantity editor of a row, when it was built.
QuantityControl* quantityEditor(QtyDynProperty& row) {
    return qobject_cast<QuantityControl*>(row.presentationView());
}

Decimal decimalOr(const std::optional<Decimal>& value, const Decimal& fallback) {
    return value && !value->isNaN() ? *value : fallback;
}

} // namespace

// Gives the multiplier from the stored quantity, counted in lots, to the shown one. With a lot
// size of 100 and lots switched off, a stored 2 is shown as 200 and a typed 250 is stored as 2.5.
// Callers divide by the result, so it must be neither zero nor NaN; a missing, NaN or zero lot
// size therefore gives one.
Decimal MainDynBuilder::lotFactor(const SymbolInfo& symbol) const {
    const auto& settings = builder_->environment().settings;
    if (!settings || settings->showQuantityInLots) {
        return Decimal::one();
    }
    const auto& size = symbol.lotSize();
    return size && !size->isNaN() && !size->isZero() ? *size : Decimal::one();
}

bool MainDynBuilder::useStopLimitInsteadStop() const {
    const auto& settings = builder_->environment().settings;
    return settings && settings->useStopLimitInsteadStop();
}

// Without settings offsets are shown in ticks, the unit they are stored in.
OffsetType MainDynBuilder::offsetType() const {
    const auto& settings = builder_->environment().settings;
    return settings ? settings->offsetType : OffsetType::ticks;
}

// The editor's limits from the instrument and the account; the order keeps
// the value as they corrected it. The check made here only records its
// error: the host validates once the form is built.
void MainDynBuilder::applyQuantityLimits(QtyDynProperty& row, const SymbolInfo& symbol,
                                         const Account& account, const Decimal& factor,
                                         std::optional<Decimal>& stored) {
    auto* editor = quantityEditor(row);
    if (!editor) {
        return;
    }
    // The row's own error callback is set aside while the limits are applied and put back right
    // after. A return added between the two moves would leave the row without the callback that
    // makes the host validate later edits.
    auto reportError = std::move(row.errorClosure);
    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    const PropertyType kind = row.propertyType;
    row.errorClosure = [weakBuilder, kind](const std::optional<std::string>& message) {
        if (const auto builder = weakBuilder.lock()) {
            if (message) {
                builder->errors[kind] = *message;
            } else {
                builder->errors.erase(kind);
            }
        }
    };
    const auto& settings = builder_->environment().settings;
    editor->updateLimits(&symbol, &account, !settings || settings->showQuantityInLots);
    row.errorClosure = std::move(reportError);
    // The editor may have moved the value into its limits. With a factor of 100, a shown 30 raised
    // to a minimum of 100 is stored as 1. A NaN leaves the stored amount as it was.
    const Decimal corrected = editor->value;
    if (!corrected.isNaN()) {
        stored = corrected / factor;
    }
}

// An order without an amount starts at the instrument's minimum for the account and product type,
// and its disclosed amount starts equal to it. The callbacks keep the lot factor of this build, so
// a change of the lots setting takes effect on this row only after a rebuild.
std::shared_ptr<QtyDynProperty> MainDynBuilder::makeAmountProperty(const SymbolInfo& symbol,
                                                                   const Account& account) {
    if (!builder_->amount) {
        builder_->amount = symbol.minimalQuantity(account.accountID, builder_->productType);
        builder_->discAmount = builder_->amount;
    }
    const Decimal factor = lotFactor(symbol);
    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    std::weak_ptr<State> weakState = state_;

    std::function<void()> calculator;
    const auto cache = builder_->environment().dataCache();
    const auto mainAccount = cache ? cache->mainUsersAccount() : nullptr;
    // The calculator button is for new orders in the order entry panel. The rule that permits it
    // is read from the user's main account, not from the account the order is for. In all other
    // cases the function stays empty.
    if (panel_ == MainDynBuilderPanel::marketOperation && !builder_->initMarketOperation && mainAccount &&
        mainAccount->rules.allowPositionSizing) {
        calculator = [weakBuilder, weakState] {
            const auto builder = weakBuilder.lock();
            if (!builder) {
                return;
            }
            builder->calculatorIsOpened = !builder->calculatorIsOpened;
            // The calculator works with a stop loss, so the toggle switches one on. The flag is
            // set in both directions, which means that closing the calculator leaves the stop loss
            // on.
            builder->slControlEnabled = true;
            if (const auto owner = delegateOf(weakState)) {
                owner->rebuildProperties(false);
                owner->calculatorToggled();
            }
        };
    }
    const bool opened = builder_->calculatorIsOpened;
    // The calculator may open where a stop loss can be set: the account allows protective levels
    // and the instrument takes the stop type in use.
    const bool mayOpen =
        account.rules.allowSLTP && isStopLossTypeAllowed(symbol, account, useStopLimitInsteadStop());

    MainDynBuilder* self = this;
    auto onValue = [weakBuilder, weakState, self, factor](const Decimal& shown) {
        const auto builder = weakBuilder.lock();
        if (!builder) {
            return;
        }
        builder->amount = shown / factor;
        // The disclosed amount follows the full one whenever the quantity is edited, replacing
        // what was typed there before.
        builder->discAmount = builder->amount;
        const auto state = weakState.lock();
        if (state && state->discAmountDP) {
            // Both editors show the same unit, so the shown number is handed over without dividing
            // by the factor. The disclosed editor then checks the value itself, which keeps its
            // own error up to date.
            if (auto* disclosed = quantityEditor(*state->discAmountDP)) {
                disclosed->setValue(shown);
                disclosed->validateValue(false);
            }
        }
        if (const auto owner = delegateOf(weakState)) {
            owner->updateMarginInfo();
            owner->validate(ValidationLevel::level2);
        }
        if (state) {
            self->refreshInfo(ControlType::sl);
            self->refreshInfo(ControlType::tp);
        }
    };
    auto onError = [weakBuilder, weakState](const std::optional<std::string>& message) {
        const auto builder = weakBuilder.lock();
        if (!builder) {
            return;
        }
        if (message) {
            builder->errors[PropertyType::quantity] = *message;
        } else {
            builder->errors.erase(PropertyType::quantity);
        }
        if (const auto owner = delegateOf(weakState)) {
            owner->validate(ValidationLevel::level2);
        }
    };
    auto row = std::make_shared<QtyDynProperty>(*builder_->amount * factor, "panel.newOrderEntry.amountLabel",
                                                "", std::nullopt, highlightColor(opened), opened, mayOpen,
                                                PropertyType::quantity, std::move(calculator),
                                                std::move(onValue), std::move(onError));
    applyQuantityLimits(*row, symbol, account, factor, builder_->amount);
    state_->amountDP = row;
    return row;
}

// Starts from the disclosed amount in the order. Without a usable one it takes the minimal lot of
// the first risk plan entry for the account, and one if there is no entry or its minimum is
// missing or NaN. An edit here changes the disclosed amount alone; the full quantity doesn't
// follow.
std::shared_ptr<QtyDynProperty> MainDynBuilder::makeDisclosedAmountProperty(const SymbolInfo& symbol,
                                                                            const Account& account) {
    Decimal value = Decimal::one();
    if (builder_->discAmount && !builder_->discAmount->isNaN()) {
        value = *builder_->discAmount;
    } else {
        const auto entries = symbol.riskPlanEntries(account.accountID);
        if (!entries.empty() && entries.begin()->second) {
            value = decimalOr(entries.begin()->second->minimalLotBDForSymbol(symbol), Decimal::one());
        }
    }
    const Decimal factor = lotFactor(symbol);
    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    std::weak_ptr<State> weakState = state_;
    const bool opened = builder_->calculatorIsOpened;
    auto onValue = [weakBuilder, weakState, factor](const Decimal& shown) {
        const auto builder = weakBuilder.lock();
        if (!builder) {
            return;
        }
        builder->discAmount = shown / factor;
        if (const auto owner = delegateOf(weakState)) {
            owner->validate(ValidationLevel::level2);
        }
    };
    // Kept for the check like the quantity's, so that a disclosed quantity
    // the control refused never reaches the send.
    auto onError = [weakBuilder, weakState](const std::optional<std::string>& message) {
        const auto builder = weakBuilder.lock();
        if (!builder) {
            return;
        }
        if (message) {
            builder->errors[PropertyType::discQuantity] = *message;
        } else {
            builder->errors.erase(PropertyType::discQuantity);
        }
        if (const auto owner = delegateOf(weakState)) {
            owner->validate(ValidationLevel::level2);
        }
    };
    auto row = std::make_shared<QtyDynProperty>(
        value * factor, "panel.newOrderEntry.discAmountLabel", "",
        std::optional<std::string>("panel.newOrderEntry.tooltip.discAmountLabel"), highlightColor(opened),
        false, true, PropertyType::discQuantity, std::function<void()>{}, std::move(onValue),
        std::move(onError));
    applyQuantityLimits(*row, symbol, account, factor, builder_->discAmount);
    state_->discAmountDP = row;
    return row;
}

// Collects the validities the route offers, brings the order's validity into that list, and makes
// either the combined row or the pop-up with its date row. With useValidities off, or without a
// route, the list is empty, the order keeps its validity and the pop-up has no entries.
MainDynBuilder::RowDictionary MainDynBuilder::buildValidityProperties(const SymbolInfo& symbol, bool compact,
                                                                      bool useValidities,
                                                                      bool allOrderTypes) {
    std::vector<OrderValidity> offered;
    const auto& route = symbol.route();
    if (useValidities && route) {
        const bool stopLimit = useStopLimitInsteadStop();
        // Repeats are dropped and the first appearance wins: day and gtc followed by gtc and ioc
        // give day, gtc, ioc.
        const auto add = [&offered](const std::vector<OrderValidity>& list) {
            for (const OrderValidity validity : list) {
                if (offeredValidity(validity) &&
                    std::find(offered.begin(), offered.end(), validity) == offered.end()) {
                    offered.push_back(validity);
                }
            }
        };
        // With allOrderTypes the choices are the union over all types, so a validity may be
        // offered here that the order's present type doesn't take.
        if (allOrderTypes) {
            for (const OrderType type : everyOrderType()) {
                add(route->validities(type, stopLimit));
            }
        } else {
            add(route->validities(builder_->orderType, stopLimit));
        }
    }
    if (!offered.empty() && std::find(offered.begin(), offered.end(), builder_->validity) == offered.end()) {
        builder_->validity = offered.front();
    }
    // The date is filled in whatever the validity is, because the combined row takes it and the
    // gtd branch below dereferences it. The present moment comes from the environment's clock.
    if (!builder_->goodTillDate) {
        builder_->goodTillDate = dateFromMilliseconds(builder_->environment().now());
    }

    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    std::weak_ptr<State> weakState = state_;
    const auto validityChosen = [weakBuilder, weakState](OrderValidity validity) {
        const auto builder = weakBuilder.lock();
        if (!builder) {
            return;
        }
        builder->validity = validity;
        if (const auto owner = delegateOf(weakState)) {
            owner->validate(ValidationLevel::level2);
            owner->updateMarginInfo();
            // The separate date row exists for gtd alone, so choosing or leaving gtd has to
            // rebuild the rows.
            owner->rebuildProperties(false);
        }
    };
    // Stores the picked date and nothing more: no validation, margin refresh or rebuild follows.
    const auto dateChosen = [weakBuilder](std::int64_t milliseconds) {
        if (const auto builder = weakBuilder.lock()) {
            builder->goodTillDate = dateFromMilliseconds(milliseconds);
        }
    };

    RowDictionary rows;
    if (compact) {
        rows[PropertyType::fullTif] = std::make_shared<FullTifDynProperty>(
            builder_->validity, builder_->goodTillDate, offered, "panel.newOrderEntry.tifPanel", "",
            std::nullopt, validityChosen,
            [dateChosen](const Date& date) { dateChosen(millisecondsSince1970(date)); });
        return rows;
    }

    std::vector<std::string> titles;
    int selected = 0;
    // In a list with entries a match is certain, as the order's validity was brought into it
    // above. With an empty list the selection stays at 0.
    for (std::size_t i = 0; i < offered.size(); ++i) {
        titles.push_back(localizedName(offered[i]));
        if (offered[i] == builder_->validity) {
            selected = static_cast<int>(i);
        }
    }
    auto popUp = std::make_shared<PopUpDynProperty>(
        std::move(titles), selected, DynProperty::localizedInit("panel.newOrderEntry.tifPanel", ""),
        [validityChosen, offered](int index) {
            // The callback has its own copy of the list, so an index keeps matching the titles of
            // this row even after a later build offers something else. An index outside the list,
            // such as -1, is ignored.
            if (index >= 0 && static_cast<std::size_t>(index) < offered.size()) {
                validityChosen(offered[static_cast<std::size_t>(index)]);
            }
        });
    popUp->allowResizeContentWidth = true;
    rows[PropertyType::tif] = std::move(popUp);

    if (builder_->validity == OrderValidity::gtd) {
        // The date goes to the picker and comes back as milliseconds since the epoch, shown in
        // UTC, so the machine's time zone doesn't move it to a neighbouring day.
        const QDateTime shown =
            QDateTime::fromMSecsSinceEpoch(millisecondsSince1970(*builder_->goodTillDate), Qt::UTC);
        auto date = std::make_shared<DatePickerDynProperty>(
            shown, true, "panel.newOrderEntry.tifGTD", "", std::nullopt,
            [dateChosen](const QDateTime& picked) { dateChosen(picked.toMSecsSinceEpoch()); });
        const bool maturing = symbol.isFuturesOrFuturesCfd() || symbol.isOption();
        const std::int64_t maturity = symbol.fields().maturityDate;
        // For futures, futures CFDs and options the picker's latest date is the maturity. A
        // maturity of zero or less counts as unknown and sets no limit. The division drops the
        // milliseconds: 1,700,000,000,999 becomes 1,700,000,000 seconds.
        if (maturing && maturity > 0) {
            if (auto* control = qobject_cast<DatePickerControl*>(date->presentationView());
                control && control->datePicker) {
                // Whole seconds, as the instrument's maturity is kept.
                control->datePicker->setMaximumDateTime(
                    QDateTime::fromSecsSinceEpoch(maturity / 1000, Qt::UTC));
            }
        }
        rows[PropertyType::goodTilDate] = std::move(date);
    }
    return rows;
}

MainDynBuilder::RowDictionary MainDynBuilder::buildLeverageProperties() {
    RowDictionary rows;
    std::vector<MarginLeverage> leverages = builder_->availableLeverages();
    // Clearing the choice keeps a leverage picked for another instrument or product type from
    // staying in an order whose form has no leverage row.
    if (leverages.empty() || !builder_->isLeverageAvailable()) {
        builder_->leverageShort.reset();
        return rows;
    }
    std::stable_sort(
        leverages.begin(), leverages.end(),
        [](const MarginLeverage& a, const MarginLeverage& b) { return a.leverageShort < b.leverageShort; });
    std::vector<IntPopUpDynProperty::Item> items;
    bool chosenOffered = false;
    for (const MarginLeverage& leverage : leverages) {
        // The leverage itself serves as the item's number, so the callback gets a leverage and not
        // a position in the list.
        items.emplace_back(leverage.leverageShort, LocalizationUtils::leverageText(leverage.leverageShort));
        chosenOffered =
            chosenOffered || (builder_->leverageShort && *builder_->leverageShort == leverage.leverageShort);
    }
    // After the ascending sort the last entry is the highest. With 10, 50 and 100 offered, a
    // stored 25 becomes 100 and a stored 50 stays. This step also makes sure there is a value for
    // the dereference below.
    if (!chosenOffered) {
        builder_->leverageShort = leverages.back().leverageShort;
    }
    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    // Taken before the items are moved into the row, after which the vector's size can't be relied
    // on.
    const std::size_t count = items.size();
    auto row = std::make_shared<OrderTypeDynProperty>(
        std::move(items), *builder_->leverageShort,
        DynProperty::localizedInit("panel.newOrderEntry.leverage", ""), [weakBuilder](int value) {
            if (const auto builder = weakBuilder.lock()) {
                builder->leverageShort = static_cast<std::int16_t>(value);
            }
        });
    row->itemTooltips.assign(count, localized("panel.newOrderEntry.leverage.tooltip"));
    rows[PropertyType::leverage] = std::move(row);
    return rows;
}

// Answers for the kind of stop in use, plain or stop-limit. A position that already has a stop
// loss of that kind passes even if the instrument doesn't offer the type, so its existing level
// stays editable. For a new order or a modified order the cast gives null and the instrument's
// answer stands.
bool MainDynBuilder::isStopLossTypeAllowed(const SymbolInfo& symbol, const Account& account,
                                           bool useStopLimit) const {
    const OrderType type = useStopLimit ? OrderType::stopLimit : OrderType::stop;
    AccountTradingRules rules = formTradingRules(account);
    if (symbol.isOrderTypeAllowed(type, rules)) {
        return true;
    }
    const auto* position = dynamic_cast<const Position*>(builder_->initMarketOperation.get());
    return position && position->stopLossOrder() && position->stopLossOrder()->orderType == type;
}

// Gives the risk in the other unit: money as a percentage of the available funds, a percentage as
// money. With funds of 2000, a risk of 50 gives 2.5 percent, and a risk of 2.5 percent gives 50.
// The result is none when the instrument, the cache or the asset account is missing.
std::optional<std::string> MainDynBuilder::alternativeAssetRiskText() const {
    const auto cache = builder_->environment().dataCache();
    if (!builder_->symbolID || !cache) {
        return std::nullopt;
    }
    const auto asset = OperationAssets::resolveAssetAccount(*cache, builder_->accountID, *builder_->symbolID,
                                                            builder_->side);
    if (!asset) {
        return std::nullopt;
    }
    const Decimal funds = roundedDecimal(asset->availableFunds);
    if (builder_->accountRiskType == AccountRiskType::realValue) {
        // No percentage can be taken of zero funds, as the step below divides by them, so a word
        // is shown instead.
        if (funds.isZero()) {
            return localized("nothing");
        }
        const Decimal percent = builder_->accountRiskValue * Decimal(std::int64_t{100}) / funds;
        // The tiny addend lifts a double that lies a hair below its decimal value, which could
        // otherwise come out one hundredth lower.
        return NumberFormatting::formatAmount(percent.doubleValue() + 0.000000000001, 2, 2,
                                              std::string_view("%"));
    }
    const Decimal money = builder_->accountRiskValue * funds / Decimal(std::int64_t{100});
    // Without an asset type there is no currency or precision to go by, so the money is shown bare
    // with two decimals.
    if (!asset->assetType) {
        return NumberFormatting::formatAmount(money.doubleValue(), 2, 2);
    }
    return asset->assetType->formattedText(money.doubleValue(), CurrencySymbolFormat::acronym, true);
}

// --- Stop loss and take profit ---

void MainDynBuilder::setBuilderFlag(bool checked, bool MarketOperationsBuilder::*flag) {
    (*builder_).*flag = checked;
    // The flag is already written when the host rebuilds, so the new rows come out switched on or
    // off. The rebuild goes before the validation because switching a level on fills in its
    // default, which the check should see.
    if (const auto owner = delegate()) {
        owner->rebuildProperties(false);
        owner->validate(ValidationLevel::level1);
    }
}

// Builds the stop loss, its optional limit and the take profit, with an info row for a level that
// is switched on. A level is held as a price or as an offset from the entry, and a stop loss may
// also be a trailing offset. Missing levels get defaults that are written into the order state, so
// the form and the order agree. Offsets are stored in ticks, whatever unit is shown.
MainDynBuilder::RowDictionary MainDynBuilder::buildSlTpProperties(const SymbolInfo& symbol,
                                                                  const Account& account) {
    RowDictionary rows;
    // The rows of the last build are let go first. If this build returns early or makes no new
    // ones, refreshes and the trailing switch find nothing, instead of writing to rows the form no
    // longer shows.
    state_->slInfoDP.reset();
    state_->tpInfoDP.reset();
    state_->slLimitDP.reset();
    const auto* position = dynamic_cast<const Position*>(builder_->initMarketOperation.get());
    const auto* modifiedOrder = dynamic_cast<const Order*>(builder_->initMarketOperation.get());
    // Where the account doesn't allow protective levels, one case still gets the rows: changing an
    // open order while the environment's rules allow protective orders.
    if (!account.rules.allowSLTP &&
        !(modifiedOrder && builder_->environment().rules().allowProtectiveOrders && modifiedOrder->isOpen)) {
        return rows;
    }
    if (!showClosingOrders) {
        return rows;
    }
    // The operation the default prices are taken from.
    std::optional<Order> draft;
    // The reference points at the position or into the local draft, so it and the lambdas that
    // capture it by reference are valid during this call alone. The row callbacks further down
    // outlive the call and must capture by value.
    const MarketOperation* reference = position;
    if (!reference) {
        draft = makeDraftOrder();
        reference = &*draft;
    }
    const bool offsetMode = MarketOperationsBuilder::isSlTpInOffset(
        builder_->environment(), builder_->initMarketOperation.get(), builder_->orderType);
    const bool points = offsetType() == OffsetType::points;
    const AccountTradingRules rules = formTradingRules(account);
    // The rows outlive this call while symbol is a plain reference, so they share ownership of the
    // order's instrument, or of a copy if the order has none.
    const auto held = builder_->symbolInfo() ? builder_->symbolInfo() : std::make_shared<SymbolInfo>(symbol);
    const auto tick = [&symbol] {
        return symbol.defaultTickGroup() ? symbol.defaultTickGroup()->tickSizeDN() : Decimal::zero();
    };
    // The counterpart of storedTicks below: this one turns stored ticks into the shown unit, the
    // other turns an edit back. On an instrument with ten ticks to the point, 25 ticks show as 2.5
    // points and a typed 3 is stored as 30. Leaving one of them out would put the offset off by
    // that factor.
    const auto shownOffset = [&symbol, points](const Decimal& ticks) {
        return points ? symbol.ticksToPoints(ticks) : ticks;
    };
    const PriceControlType offsetKind = points ? PriceControlType::offsetInPoints : PriceControlType::offset;
    const bool highlighted = builder_->calculatorIsOpened;
    const bool newOrderEntry =
        panel_ == MainDynBuilderPanel::marketOperation && !builder_->initMarketOperation;
    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    std::weak_ptr<State> weakState = state_;
    const auto storedTicks = [held, points](const Decimal& value) {
        return points ? held->pointsToTicks(value) : value;
    };
    // The level a stop loss or take profit starts at when switched on: one
    // tick beyond the price it is judged against. A market order's is the
    // quote of now (a buy's stop loss under the bid, its take profit over the
    // ask), not the form's last price; a position's or pending order's comes
    // from its own price. None when the form has no price yet.
    const auto defaultLevel = [&](bool stopLoss) -> std::optional<Decimal> {
        Decimal level = Decimal::notANumber();
        if (builder_->orderType == OrderType::market && !position) {
            // True when the level lies above the market: a buy's take profit or a sell's stop
            // loss. With bid 1.1000, ask 1.1002 and a tick of 0.0001, a buy gets its stop loss at
            // 1.0999 and its take profit at 1.1003; a sell gets its stop loss at 1.1003 and its
            // take profit at 1.0999.
            const bool up = (builder_->side == MarketOperationType::buy) != stopLoss;
            const Decimal base =
                Decimal::fromDouble(up ? OperationTicks::askForAccount(symbol, account.accountID)
                                       : OperationTicks::bidForAccount(symbol, account.accountID));
            if (!base.isNaN()) {
                level = symbol.shiftDecimalPrice(base, up ? Decimal::one() : -Decimal::one());
            }
        } else if (position || (builder_->price && !builder_->needUpdatePriceToCurrentPrice)) {
            // A pending order gets here only if its price is no longer marked to follow the
            // market. A price still waiting for a quote is no basis for a level, so that case
            // takes the branch below and the row starts empty.
            level = stopLoss ? MarketOperationUtils::defaultSlPrice(*reference, Decimal::one(), true, symbol)
                             : MarketOperationUtils::defaultTpPrice(*reference, Decimal::one(), true, symbol);
        } else {
            return std::nullopt;
        }
        // When no quote leaves the level NaN, one tick size takes its place, or zero if the
        // instrument has no default tick group.
        return level.isNaN() ? tick() : level;
    };

    if (isStopLossTypeAllowed(symbol, account, useStopLimitInsteadStop())) {
        // Trailing is offered if the instrument takes trailing stops or the position's present
        // stop loss already trails. The stored switch has to agree with this before the row is
        // built in offset form, so a flag left from another instrument has no effect on the value
        // shown.
        const bool trailingAllowed = symbol.isOrderTypeAllowed(OrderType::trailingStop, rules) ||
                                     (position && position->stopLossOrder() &&
                                      position->stopLossOrder()->orderType == OrderType::trailingStop);
        const bool trailing = builder_->slTrailingEnabled && trailingAllowed;
        std::optional<Decimal> value;
        PriceControlType kind = PriceControlType::price;
        if (trailing || offsetMode) {
            // This is a reference, so the default of one tick is written into the order state and
            // not just shown.
            std::optional<Decimal>& field = trailing ? builder_->slTrOffsetInTicks : builder_->slOffset;
            if (!field) {
                field = Decimal::one();
            }
            value = shownOffset(*field);
            kind = offsetKind;
        } else if (builder_->slControlEnabled) {
            if (!builder_->slPrice) {
                builder_->slPrice = defaultLevel(true);
            }
            value = symbol.roundDecimalPrice(builder_->slPrice, true);
        } else {
            // Off: no level is kept, so none is shown that would not be sent;
            // switching it on puts one on the right side of today's price.
            builder_->slPrice.reset();
            builder_->slLimitPrice.reset();
        }
        // The offset modes above fill a value even while the stop loss is off. Clearing it here
        // leaves the edit empty, while the stored offset waits for the switch to come back on.
        if (!builder_->slControlEnabled) {
            value.reset();
        }
        const bool showsPrice = kind == PriceControlType::price;
        MainDynBuilder* self = this;
        auto onValue = [weakBuilder, weakState, self, offsetMode, storedTicks,
                        newOrderEntry](const Decimal& shown) {
            const auto builder = weakBuilder.lock();
            if (!builder) {
                return;
            }
            // Trailing is asked of the order at the moment of the edit, while offsetMode is fixed
            // when the row is built. A change that alters the mode, such as another order type,
            // therefore has to rebuild this row.
            if (builder->slTrailingEnabled) {
                builder->slTrOffsetInTicks = storedTicks(shown);
            } else if (offsetMode) {
                builder->slOffset = storedTicks(shown);
            } else {
                builder->slPrice = shown;
            }
            if (const auto owner = delegateOf(weakState)) {
                owner->validate(ValidationLevel::level1);
                // The risk figures belong to the entry of a new order, so edits to an existing
                // order or position don't refresh them.
                if (newOrderEntry) {
                    owner->updateRiskInfo();
                }
            }
            if (weakState.lock()) {
                self->refreshInfo(ControlType::sl);
            }
        };
        auto onCheck = [weakBuilder, weakState, self](bool checked) {
            // The empty edit's complaint as it switched on is no error of the
            // level it is rebuilt with.
            if (const auto builder = weakBuilder.lock()) {
                builder->errors.erase(PropertyType::slPrice);
            }
            // setBuilderFlag asks the host for a rebuild, which may replace this row, so nothing
            // should be done with the row after this call.
            if (weakState.lock()) {
                self->setBuilderFlag(checked, &MarketOperationsBuilder::slControlEnabled);
            }
        };
        auto onTrailing = [weakBuilder, weakState, newOrderEntry](bool on) {
            const auto builder = weakBuilder.lock();
            const auto state = weakState.lock();
            if (!builder || !state) {
                return;
            }
            builder->slTrailingEnabled = on;
            // The limit row is hidden or shown at once, before the host rebuilds. The condition
            // must stay the same as the one used when the limit row is built, or the row would
            // flip back on the rebuild.
            if (state->slLimitDP) {
                state->slLimitDP->setHidden(on || !builder->slControlEnabled);
            }
            if (const auto owner = state->delegate.lock()) {
                owner->rebuildProperties(false);
                owner->validate(ValidationLevel::level1);
                if (newOrderEntry) {
                    owner->updateRiskInfo();
                }
            }
        };
        auto onError = [weakBuilder, weakState](const std::optional<std::string>& message) {
            if (const auto builder = weakBuilder.lock()) {
                if (message) {
                    builder->errors[PropertyType::slPrice] = *message;
                } else {
                    builder->errors.erase(PropertyType::slPrice);
                }
            }
            if (const auto owner = delegateOf(weakState)) {
                owner->validate(ValidationLevel::level1);
            }
        };
        auto slRow = std::make_shared<SLDynProperty>(
            value, held, builder_->slControlEnabled, builder_->slTrailingEnabled,
            !builder_->calculatorIsOpened, kind,
            showsPrice ? "panel.newOrderEntry.stopLossCheckBox"
                       : "panel.newOrderEntry.stopLossCheckBox.offset",
            "", std::nullopt, highlightColor(highlighted), false, std::move(onValue), std::move(onCheck),
            std::move(onTrailing), std::move(onError));
        slRow->propertyType = PropertyType::slPrice;
        if (!trailingAllowed) {
            // Where trailing isn't allowed the edit loses its right button. The flag and the
            // button's visibility are set together, and the layout is updated last so that it sees
            // both.
            if (auto* control = qobject_cast<LeftRightButtonNumericControl*>(slRow->presentationView())) {
                LeftRighthButtonTextEdit& edit = *control->leftRightButtonTextEdit;
                edit.useRightButton = false;
                edit.rightBtn->setHidden(true);
                edit.updateLayout();
            }
        }
        // A position's stop loss that has already been activated gets a locked row, unless
        // trailing is switched on.
        if (!builder_->slTrailingEnabled && position && position->stopLossOrder() &&
            position->stopLossOrder()->isActivated) {
            slRow->setEnable(false);
        }
        rows[PropertyType::slPrice] = slRow;

        // The stop-loss limit: kept by a modified operation only when its
        // stop loss has one; else as the stop-limit switch says.
        const MarketOperation* source = builder_->initMarketOperation.get();
        // An operation without a stop loss, or with a trailing one, doesn't count as a source, so
        // a stop loss added to it follows the settings. Those need the stored switch and the
        // branding switch both on; without settings there is no limit row.
        const bool sourceHasStop =
            source && source->stopLossPrice && source->slPriceType != PriceType::trailingOffset;
        const auto& settings = builder_->environment().settings;
        const bool limitRow = sourceHasStop ? static_cast<bool>(source->slLimitPrice)
                                            : (settings && settings->storedUseStopLimitInsteadStop() &&
                                               KXBrandingSettings::shared().showUseStopLimitInsteadStop);
        // Both limit values are cleared when there is no limit row, because the profit and
        // distance texts prefer a limit over the stop and would go on using one the user can't
        // see.
        if (!limitRow) {
            builder_->slLimitPrice.reset();
            builder_->slLimitOffset.reset();
        } else {
            const Decimal limitTicks = settings ? settings->limitOffsetTicks : Decimal::one();
            const bool buy = builder_->side == MarketOperationType::buy;
            Decimal limitValue = Decimal::zero();
            PriceControlType limitKind = kind;
            if (!offsetMode && builder_->orderType != OrderType::trailingStop) {
                if (!builder_->slLimitPrice && builder_->slPrice) {
                    const Decimal ticks = symbol.ticksForDecimalPrice(*builder_->slPrice);
                    // The limit lies beyond the stop, on the side the price is running to. With
                    // the stop at 10,000 ticks and an offset of 5, a buy's limit is 9,995 ticks
                    // and a sell's 10,005. This happens only while no limit is stored, so moving
                    // the stop later doesn't move the limit along.
                    builder_->slLimitPrice =
                        symbol.decimalPriceForTicks(buy ? ticks - limitTicks : ticks + limitTicks);
                }
                limitValue = symbol.roundDecimalPrice(builder_->slLimitPrice, true).value_or(Decimal::zero());
            } else {
                if (!builder_->slLimitOffset) {
                    builder_->slLimitOffset = limitTicks;
                }
                limitValue = shownOffset(*builder_->slLimitOffset);
                if (points) {
                    limitKind = PriceControlType::offsetInPoints;
                }
            }
            const bool limitShowsPrice = limitKind == PriceControlType::price;
            auto onLimit = [weakBuilder, weakState, self, offsetMode, storedTicks,
                            newOrderEntry](const Decimal& shown) {
                const auto builder = weakBuilder.lock();
                if (!builder) {
                    return;
                }
                if (offsetMode) {
                    builder->slLimitOffset = storedTicks(shown);
                } else {
                    builder->slLimitPrice = shown;
                }
                if (weakState.lock()) {
                    self->refreshInfo(ControlType::sl);
                }
                if (const auto owner = delegateOf(weakState); owner && newOrderEntry) {
                    owner->updateRiskInfo();
                }
            };
            auto limit = std::make_shared<PriceDynProperty>(
                limitValue, held, limitKind,
                limitShowsPrice ? "panel.newOrderEntry.slLimitPrice" : "panel.newOrderEntry.slLimitOffset",
                "",
                std::optional<std::string>(limitShowsPrice ? "panel.newOrderEntry.tooltip.slLimitPrice"
                                                           : "panel.newOrderEntry.tooltip.slLimitOffset"),
                highlightColor(highlighted), PropertyType::slLimitPrice, true, false, std::move(onLimit),
                [weakBuilder, weakState](const std::optional<std::string>& message) {
                    if (const auto builder = weakBuilder.lock()) {
                        if (message) {
                            builder->errors[PropertyType::slLimitPrice] = *message;
                        } else {
                            builder->errors.erase(PropertyType::slLimitPrice);
                        }
                    }
                    if (const auto owner = delegateOf(weakState)) {
                        owner->validate(ValidationLevel::level1);
                    }
                });
            // The row is built even while it has no use and is then hidden, so that the trailing
            // switch can show it without waiting for a rebuild.
            limit->setHidden(builder_->slTrailingEnabled || !builder_->slControlEnabled);
            state_->slLimitDP = limit;
            rows[PropertyType::slLimitPrice] = std::move(limit);
        }

        if (builder_->slControlEnabled) {
            const std::string distance = slTpDistanceText(symbol, account, ControlType::sl);
            const auto [profit, amount] = slTpProfitText(symbol, account, ControlType::sl);
            // The size calculator puts the distance first, without money or colour; the order
            // forms put the profit first, coloured by its sign, and the distance second. The title
            // names what the stop-loss row doesn't show: the offset under a price, the price under
            // an offset.
            const bool calculator = panel_ == MainDynBuilderPanel::sizeCalculator;
            auto info = std::make_shared<InfoDynProperty>(
                calculator ? distance : profit,
                calculator ? std::nullopt : std::optional<QColor>(profitColor(amount)),
                calculator ? std::string() : distance, std::nullopt,
                showsPrice ? "panel.newOrderEntry.stopLossCheckBox.offset"
                           : "panel.newOrderEntry.stopLossCheckBox",
                "", std::nullopt, highlightColor(highlighted));
            state_->slInfoDP = info;
            rows[PropertyType::slInfo] = std::move(info);
        }
    }

    // The take profit is checked as a limit order, so the instrument must take that type. A
    // position that already has a take profit keeps its row regardless.
    const bool takeProfitAllowed =
        symbol.isOrderTypeAllowed(OrderType::limit, rules) || (position && position->takeProfitOrder());
    if (!takeProfitAllowed) {
        return rows;
    }
    std::optional<Decimal> tpValue;
    PriceControlType tpKind = PriceControlType::price;
    const char* tpKey = "panel.newOrderEntry.takeProfitCheckBox";
    // A level held as a price is forgotten when it is switched off, so switching it on again
    // starts from the prices of that moment. An offset is kept through the switch and merely not
    // shown.
    if (!offsetMode && builder_->orderType != OrderType::trailingStop) {
        if (!builder_->tpControlEnabled) {
            builder_->tpPrice.reset();
        } else if (!builder_->tpPrice) {
            builder_->tpPrice = defaultLevel(false);
        }
        tpValue = symbol.roundDecimalPrice(builder_->tpPrice, true);
    } else {
        if (!builder_->tpOffset) {
            builder_->tpOffset = Decimal::one();
        }
        tpValue = shownOffset(*builder_->tpOffset);
        tpKind = offsetKind;
        if (offsetMode) {
            tpKey = "panel.newOrderEntry.takeProfitCheckBox.offset";
        }
    }
    if (!builder_->tpControlEnabled) {
        tpValue.reset();
    }
    MainDynBuilder* self = this;
    auto tpRow = std::make_shared<TPDynProperty>(
        tpValue, held, builder_->tpControlEnabled, tpKind, tpKey, "", std::nullopt, false,
        [weakBuilder, weakState, self, offsetMode, storedTicks](const Decimal& shown) {
            const auto builder = weakBuilder.lock();
            if (!builder) {
                return;
            }
            if (offsetMode) {
                builder->tpOffset = storedTicks(shown);
            } else {
                builder->tpPrice = shown;
            }
            if (const auto owner = delegateOf(weakState)) {
                owner->validate(ValidationLevel::level1);
            }
            if (weakState.lock()) {
                self->refreshInfo(ControlType::tp);
            }
        },
        [weakBuilder, weakState, self](bool checked) {
            // The empty edit's complaint as it switched on is no error of the
            // level it is rebuilt with.
            if (const auto builder = weakBuilder.lock()) {
                builder->errors.erase(PropertyType::tpPrice);
            }
            if (weakState.lock()) {
                self->setBuilderFlag(checked, &MarketOperationsBuilder::tpControlEnabled);
            }
        },
        [weakBuilder, weakState](const std::optional<std::string>& message) {
            if (const auto builder = weakBuilder.lock()) {
                if (message) {
                    builder->errors[PropertyType::tpPrice] = *message;
                } else {
                    builder->errors.erase(PropertyType::tpPrice);
                }
            }
            if (const auto owner = delegateOf(weakState)) {
                owner->validate(ValidationLevel::level1);
            }
        });
    tpRow->propertyType = PropertyType::tpPrice;
    rows[PropertyType::tpPrice] = std::move(tpRow);
    if (builder_->tpControlEnabled) {
        // The texts are worked out after the level above has its default. Done earlier, a take
        // profit just switched on would show no distance and no profit.
        const std::string distance = slTpDistanceText(symbol, account, ControlType::tp);
        const auto [profit, amount] = slTpProfitText(symbol, account, ControlType::tp);
        auto info =
            std::make_shared<InfoDynProperty>(profit, profitColor(amount), distance, std::nullopt,
                                              offsetMode ? "panel.newOrderEntry.takeProfitCheckBox"
                                                         : "panel.newOrderEntry.takeProfitCheckBox.offset",
                                              "");
        state_->tpInfoDP = info;
        rows[PropertyType::tpInfo] = std::move(info);
    }
    return rows;
}

// --- Protective information texts ---

Decimal MainDynBuilder::priceAtOffset(const Decimal& base, const Decimal& offsetTicks,
                                      const SymbolInfo& symbol, ControlType kind) const {
    // Turns a distance in ticks into a price on the side where the exit belongs: up for a buy's
    // take profit or a sell's stop loss, down otherwise. A buy at 10,000 ticks with an offset of
    // 20 takes profit at 10,020 and stops at 9,980. Counting in ticks leaves the size of a step to
    // the instrument. A NaN base gives zero.
    if (base.isNaN()) {
        return Decimal::zero();
    }
    const MarketOperationType side = builder_->side;
    const bool stopLoss = kind == ControlType::sl;
    const bool up =
        (side == MarketOperationType::buy && !stopLoss) || (side == MarketOperationType::sell && stopLoss);
    const Decimal ticks = symbol.ticksForDecimalPrice(base);
    return symbol.decimalPriceForTicks(up ? ticks + offsetTicks : ticks - offsetTicks);
}

// The price that profits and distances are measured from. A trailing stop order has no typed
// price, so its entry is worked out from the trailing offset; if that gives nothing, the result is
// minus one and not none. Other orders use their own price, which may be none.
std::optional<Decimal> MainDynBuilder::protectiveEntryPrice(const SymbolInfo& symbol,
                                                            const Account& account) const {
    if (builder_->orderType == OrderType::trailingStop) {
        const auto stop = Order::trailingStopPrice(
            account.accountID, &symbol, builder_->trailingOffsetInTicks, builder_->orderType, builder_->side);
        return stop ? *stop : Decimal::minusOne();
    }
    return builder_->price;
}

// Gives the price a level held as an offset would close at, or none if that offset isn't set. A
// buy at 10,000 ticks with a stop offset of 20 and a limit offset of 5 stops at 9,980 and exits at
// 9,975, the worst price the limit accepts. A trailing stop is measured from trailingBase if there
// is one, else from the entry, and takes no limit offset.
std::optional<Decimal> MainDynBuilder::offsetExitPrice(const SymbolInfo& symbol, const Decimal& entry,
                                                       ControlType kind,
                                                       const std::optional<Decimal>& trailingBase) const {
    const MarketOperationType side = builder_->side;
    if (kind != ControlType::sl) {
        if (!builder_->tpOffset) {
            return std::nullopt;
        }
        return priceAtOffset(entry, *builder_->tpOffset, symbol, kind);
    }
    if (builder_->slTrailingEnabled) {
        if (!builder_->slTrOffsetInTicks) {
            return std::nullopt;
        }
        return priceAtOffset(trailingBase.value_or(entry), *builder_->slTrOffsetInTicks, symbol, kind);
    }
    if (!builder_->slOffset) {
        return std::nullopt;
    }
    Decimal exit = priceAtOffset(entry, *builder_->slOffset, symbol, kind);
    if (builder_->slLimitOffset) {
        const Decimal ticks = symbol.ticksForDecimalPrice(exit);
        exit =
            symbol.decimalPriceForTicks(side == MarketOperationType::buy ? ticks - *builder_->slLimitOffset
                                                                         : ticks + *builder_->slLimitOffset);
    }
    return exit;
}

// Estimates the money gained or lost if the trade closes at its protective level. The number is
// returned beside the text because the callers choose the colour from its sign. An empty text with
// 0 means that the entry, the exit, the amount or the result is unknown, and 0 then leads to the
// neutral colour.
std::pair<std::string, double>
MainDynBuilder::slTpProfitText(const SymbolInfo& symbol, const Account& account, ControlType kind) const {
    const std::pair<std::string, double> none{std::string(), 0.0};
    const auto entry = protectiveEntryPrice(symbol, account);
    if (!entry) {
        return none;
    }
    const bool offsetMode = MarketOperationsBuilder::isSlTpInOffset(
        builder_->environment(), builder_->initMarketOperation.get(), builder_->orderType);
    std::optional<Decimal> exit;
    if (kind == ControlType::sl) {
        if (!offsetMode && !builder_->slTrailingEnabled) {
            // The limit price is preferred because it is the worst price a stop-limit can close
            // at.
            exit = builder_->slLimitPrice ? builder_->slLimitPrice : builder_->slPrice;
        } else {
            std::optional<Decimal> base;
            // For a position the trailing distance runs from the price it could be closed at now.
            // A NaN close price leaves the base empty, and offsetExitPrice then measures from the
            // entry.
            if (const auto* position = dynamic_cast<const Position*>(builder_->initMarketOperation.get())) {
                const double close = position->currentClosePrice().price;
                if (!std::isnan(close)) {
                    base = roundedDecimal(close);
                }
            }
            exit = offsetExitPrice(symbol, *entry, kind, base);
        }
    } else {
        exit = offsetMode ? offsetExitPrice(symbol, *entry, kind, std::nullopt) : builder_->tpPrice;
    }
    if (!exit || !builder_->amount) {
        return none;
    }
    // The asset the money counts in: the one of the instrument's currency on
    // a multi-asset account, else (and failing that) the account's first.
    std::shared_ptr<const AssetAccount> asset;
    const auto cache = builder_->environment().dataCache();
    if (account.isMultiAsset() && cache) {
        asset = OperationAssets::resolveAssetAccount(*cache, account.accountID, symbol.symbolID(),
                                                     MarketOperationType::buy);
    }
    if (!asset && !account.assetAccounts.empty()) {
        asset = account.assetAccounts.begin()->second;
    }
    // The calculation is supplied by the environment. Without it, or when it has no answer, the
    // row shows no money.
    const auto& profitOf = builder_->environment().profitForClose;
    const auto amount = profitOf ? profitOf(symbol, account, builder_->side, builder_->amount->doubleValue(),
                                            entry->doubleValue(), exit->doubleValue())
                                 : std::nullopt;
    if (!amount) {
        return none;
    }
    std::string text;
    // With a balance of 2000, a profit of 50 is followed by 2.5 percent in brackets. A zero
    // balance leaves the percentage out, since it is the divisor. Without an asset type the text
    // stays empty but the amount is still returned, so the colour remains right.
    if (asset && asset->assetType) {
        text = asset->assetType->formattedText(*amount, CurrencySymbolFormat::acronym, true);
        // One money text for an OCO: its two legs would repeat it.
        if (builder_->orderType != OrderType::OCO && asset->balance != 0) {
            text += " (" +
                    NumberFormatting::formatAmount(*amount * 100 / asset->balance + 0.000000000001, 2, 2,
                                                   std::string_view("%")) +
                    ")";
        }
    }
    return {text, *amount};
}

// Gives the counterpart of what the level's row shows: the distance for a level held as a price,
// the price for one held as an offset. The text is empty where the entry or the level isn't known.
std::string MainDynBuilder::slTpDistanceText(const SymbolInfo& symbol, const Account& account,
                                             ControlType kind) const {
    if (builder_->orderType == OrderType::OCO && (!builder_->price || builder_->price->isNaN())) {
        return {};
    }
    const auto entry = protectiveEntryPrice(symbol, account);
    if (!entry) {
        return {};
    }
    const bool offsetMode = MarketOperationsBuilder::isSlTpInOffset(
        builder_->environment(), builder_->initMarketOperation.get(), builder_->orderType);
    const bool priceMode =
        kind == ControlType::sl ? !offsetMode && !builder_->slTrailingEnabled : !offsetMode;
    if (priceMode) {
        // With a stop-limit the distance runs to the limit price, the same exit the profit text
        // uses, so both texts describe one outcome.
        const auto exit = kind == ControlType::sl
                              ? (builder_->slLimitPrice ? builder_->slLimitPrice : builder_->slPrice)
                              : builder_->tpPrice;
        if (!exit) {
            return {};
        }
        // Counted in ticks and without a sign: an entry at 10,000 and a stop at 9,980 give 20, as
        // does a sell's stop at 10,020. Under the points setting the 20 becomes 2 at ten ticks to
        // the point.
        Decimal distance = symbol.ticksForDecimalPrice(*entry) - symbol.ticksForDecimalPrice(*exit);
        if (distance.isNegative()) {
            distance = -distance;
        }
        if (offsetType() == OffsetType::points) {
            return symbol.formatPrice(std::optional<Decimal>(symbol.ticksToPoints(distance)));
        }
        return distance.description();
    }
    std::optional<Decimal> trailingBase;
    // A position's trailing stop hangs on the current market and an order's on its entry. If there
    // is no current price the base stays empty and the entry is used after all.
    if (kind == ControlType::sl && builder_->slTrailingEnabled &&
        dynamic_cast<const Position*>(builder_->initMarketOperation.get())) {
        trailingBase = currentPriceForSide(symbol);
    }
    const auto exit = offsetExitPrice(symbol, *entry, kind, trailingBase);
    return exit ? symbol.formatPrice(exit) : std::string();
}

// Writes the new texts twice, into the row and into its editor if one is built, so that the row's
// own values agree with what is on screen. Without an info row, as when the level is switched off,
// nothing is written.
void MainDynBuilder::updateSlTpInfo(const SymbolInfo& symbol, const Account& account, ControlType kind) {
    const std::string distance = slTpDistanceText(symbol, account, kind);
    const auto [profit, amount] = slTpProfitText(symbol, account, kind);
    const QColor color = profitColor(amount);
    const auto row = kind == ControlType::sl ? state_->slInfoDP : state_->tpInfoDP;
    if (!row) {
        return;
    }
    row->value1 = profit;
    row->color1 = color;
    row->value2 = distance;
    if (auto* control = dynamic_cast<InfoDynPropertyControl*>(row->presentationView())) {
        control->setValues(QString::fromStdString(profit), QString::fromStdString(distance), color,
                           std::nullopt);
    }
}

// For row callbacks after an edit. A level that is off has no info row and updateSlTpInfo then
// does nothing, so callers needn't check the switches first.
void MainDynBuilder::refreshInfo(ControlType kind) {
    const auto symbol = builder_->symbolInfo();
    const auto account = builder_->account();
    if (symbol && account) {
        updateSlTpInfo(*symbol, *account, kind);
    }
}

// Refreshes the texts of the levels that are on, without rebuilding rows, so an edit in progress
// is left alone. It needs an order state to be present.
void MainDynBuilder::refreshSlTpInfo() {
    const auto symbol = builder_->symbolInfo();
    const auto account = builder_->account();
    if (!symbol || !account) {
        return;
    }
    if (builder_->slControlEnabled || builder_->slTrailingEnabled) {
        updateSlTpInfo(*symbol, *account, ControlType::sl);
    }
    if (builder_->tpControlEnabled) {
        updateSlTpInfo(*symbol, *account, ControlType::tp);
    }
}

// --- Position sizing and product type ---

MainDynBuilder::RowDictionary MainDynBuilder::buildPositionSizingProperties() {
    RowDictionary rows;
    const auto cache = builder_->environment().dataCache();
    // The sizing rows exist while the calculator is open. They need the asset account behind the
    // instrument, since a risk in percent or in money means nothing without its available funds.
    if (!builder_->calculatorIsOpened || !builder_->symbolID || !cache) {
        return rows;
    }
    const auto asset = OperationAssets::resolveAssetAccount(*cache, builder_->accountID, *builder_->symbolID,
                                                            builder_->side);
    if (!asset) {
        return rows;
    }
    const std::optional<QColor> color = highlightColor(true);
    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    std::weak_ptr<State> weakState = state_;
    // The callback outlives this build, so it takes its own copy of the asset account and converts
    // with the funds of this build. alternativeAssetRiskText looks the funds up anew at each call.
    const AssetAccount funds = *asset;
    auto switchKind = [weakBuilder, weakState, funds] {
        const auto builder = weakBuilder.lock();
        if (!builder) {
            return;
        }
        const Decimal available = roundedDecimal(funds.availableFunds);
        const Decimal hundred(std::int64_t{100});
        // Switches the unit and converts the value with it. Rounding goes down so that the
        // conversion never raises the risk: with 1500 available, 50 in money becomes 3.33 percent,
        // and switching back gives 49.95.
        if (builder->accountRiskType == AccountRiskType::realValue) {
            Decimal percent = Decimal::zero();
            // Zero funds give zero percent instead of a division by zero, and a risk greater than
            // the funds is cut to 100 percent.
            if (!available.isZero()) {
                percent = Utils::roundDecimalToStep(builder->accountRiskValue * hundred / available,
                                                    Decimal::fromString("0.01"), Decimal::RoundingMode::down);
                if (percent > hundred) {
                    percent = hundred;
                }
            }
            builder->accountRiskType = AccountRiskType::percentage;
            builder->accountRiskValue = percent;
        } else {
            // Money is rounded to the smallest change of the asset. A missing, NaN or zero step is
            // replaced by 0.01, because rounding to a step of zero has no meaning.
            const Decimal step = funds.assetType && !funds.assetType->minChangeDN.isNaN() &&
                                         !funds.assetType->minChangeDN.isZero()
                                     ? funds.assetType->minChangeDN
                                     : Decimal::fromString("0.01");
            builder->accountRiskType = AccountRiskType::realValue;
            builder->accountRiskValue = Utils::roundDecimalToStep(
                builder->accountRiskValue * available / hundred, step, Decimal::RoundingMode::down);
        }
        if (const auto owner = delegateOf(weakState)) {
            // The unit of the risk row and the title of the converted row both change, so the rows
            // are built again.
            owner->rebuildProperties(false);
        }
    };
    MainDynBuilder* self = this;
    auto valueChanged = [weakBuilder, weakState, self](const Decimal& value) {
        const auto builder = weakBuilder.lock();
        const auto state = weakState.lock();
        if (!builder || !state) {
            return;
        }
        builder->accountRiskValue = value;
        // The converted row is updated in place. A rebuild at this point would replace the editor
        // the user is typing in.
        if (state->alternativeAssetRiskDP) {
            state->alternativeAssetRiskDP->value1 = self->alternativeAssetRiskText().value_or("");
            state->alternativeAssetRiskDP->value2.clear();
            state->alternativeAssetRiskDP->announceValueToBuiltEditor();
        }
        if (const auto owner = state->delegate.lock()) {
            owner->updateRiskInfo();
        }
    };
    auto errorChanged = [weakBuilder, weakState](const std::optional<std::string>& message) {
        if (const auto builder = weakBuilder.lock()) {
            if (message) {
                builder->errors[PropertyType::accountRisk] = *message;
            } else {
                builder->errors.erase(PropertyType::accountRisk);
            }
        }
        if (const auto owner = delegateOf(weakState)) {
            owner->validate(ValidationLevel::level2);
        }
    };
    rows[PropertyType::accountRisk] = std::make_shared<AccountRiskDynProperty>(
        builder_->accountRiskValue, builder_->accountRiskType, *asset, "screen.positionSizing.accountRisk",
        std::optional<std::string>("screen.positionSizing.accountRisk.tooltip"), color,
        PropertyType::accountRisk, std::move(switchKind), std::move(valueChanged), std::move(errorChanged));
    // The converted row is titled with the other unit: cash beside a percentage, a percentage
    // beside cash.
    const char* convertedKey = builder_->accountRiskType == AccountRiskType::percentage
                                   ? "screen.positionSizing.cashRisk"
                                   : "screen.positionSizing.percentageRisk";
    auto converted = std::make_shared<InfoDynProperty>(alternativeAssetRiskText().value_or(""), std::nullopt,
                                                       "", std::nullopt, convertedKey, convertedKey,
                                                       std::optional<std::string>(convertedKey), color);
    state_->alternativeAssetRiskDP = converted;
    rows[PropertyType::accountRiskConverted] = std::move(converted);
    return rows;
}

MainDynBuilder::RowDictionary MainDynBuilder::buildProductTypeProperties(const SymbolInfo& symbol,
                                                                         const Account& account) {
    RowDictionary rows;
    // The keys of the risk plan are raw numbers. One that is unknown or null counts as general,
    // and the set folds repeats, so a null entry beside a general one makes a single choice.
    std::set<ProductType> available;
    for (const auto& [raw, entry] : symbol.riskPlanEntries(account.accountID)) {
        const auto type = EnumTraits<ProductType>::fromRaw(raw);
        available.insert(type && *type != ProductType::null ? *type : ProductType::general);
    }
    productTypesSorted = MarketOperationUtils::sortedProductTypes(available);
    // The order's product type has to be one the plan offers. If it isn't, the first of the sorted
    // types takes its place, or general when the plan has no entries.
    if (productTypesSorted.empty() || std::find(productTypesSorted.begin(), productTypesSorted.end(),
                                                builder_->productType) == productTypesSorted.end()) {
        builder_->productType =
            productTypesSorted.empty() ? ProductType::general : productTypesSorted.front();
    }
    // A lone general type is no choice and gets no row. A lone type of another kind does get one,
    // locked below, so the user sees what applies.
    if ((available.size() == 1 && *available.begin() == ProductType::general) || productTypesSorted.empty()) {
        builder_->productType = ProductType::general;
        return rows;
    }
    const KXInstrumentType instrumentType =
        symbol.instrument() ? symbol.instrument()->type : KXInstrumentType::unknown;
    std::vector<IntPopUpDynProperty::Item> items;
    for (const ProductType type : productTypesSorted) {
        items.emplace_back(static_cast<int>(type), LocalizationUtils::productTypeText(
                                                       static_cast<std::int64_t>(type), instrumentType));
    }
    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    std::weak_ptr<State> weakState = state_;
    auto row = std::make_shared<IntPopUpDynProperty>(
        std::move(items), static_cast<int>(builder_->productType),
        DynProperty::localizedInit("panel.newOrderEntry.ProductType", ""), [weakBuilder, weakState](int tag) {
            const auto builder = weakBuilder.lock();
            if (!builder) {
                return;
            }
            const auto type = EnumTraits<ProductType>::fromRaw(tag);
            builder->productType = type && *type != ProductType::null ? *type : ProductType::general;
            // The leverages on offer may differ for the new product type, so the choice is dropped
            // and buildLeverageProperties picks the highest one offered.
            builder->leverageShort.reset();
            if (const auto owner = delegateOf(weakState)) {
                // The rebuild comes before the margin here, so that the margin is worked out with
                // the leverage and prices the rebuild has settled.
                owner->rebuildProperties(true);
                owner->updateMarginInfo();
            }
        });
    row->setEnable(productTypesSorted.size() > 1);
    rows[PropertyType::productType] = std::move(row);
    return rows;
}

// --- Prices ---

std::optional<Decimal> MainDynBuilder::currentPriceForSide(const SymbolInfo& symbol) const {
    // A sell takes the ask and a buy the bid, the reverse of marketPriceButtonPressed. If that
    // side has no quote the other one is used, and after that the quote's last price; none means
    // there is no price at all. Without an account the answer is zero, which callers can't tell
    // from a price.
    const auto account = builder_->account();
    if (!account) {
        return Decimal::zero();
    }
    const double bid = OperationTicks::bidForAccount(symbol, account->accountID);
    const double ask = OperationTicks::askForAccount(symbol, account->accountID);
    double chosen = builder_->side == MarketOperationType::sell ? ask : bid;
    if (std::isnan(chosen)) {
        chosen = builder_->side == MarketOperationType::sell ? bid : ask;
    }
    if (std::isnan(chosen)) {
        const auto quote = symbol.quote();
        chosen = quote ? quote->lastPrice() : std::nan("");
        if (std::isnan(chosen)) {
            return std::nullopt;
        }
        return Decimal::fromDouble(chosen);
    }
    return roundedDecimal(chosen);
}

// Keeps a price that is already set, unless it is marked to follow the market, and otherwise takes
// the current one. Once a quote is found follow is cleared, so later builds leave the price where
// it is instead of moving it with the market.
void MainDynBuilder::fillFollowedPrice(const SymbolInfo& symbol, std::optional<Decimal>& price,
                                       bool& follow) const {
    if (price && !follow) {
        return;
    }
    follow = false;
    price = currentPriceForSide(symbol);
    if (!price) {
        // No quote yet: the smallest price step, and the next build tries again.
        follow = true;
        price = symbol.defaultTickGroup() ? symbol.defaultTickGroup()->tickSizeDN() : Decimal::zero();
    }
}

// Serves the price, price2 and the trailing offset alike. The kind of row decides where an edit is
// stored, in which unit it is read and which level of validation follows.
std::shared_ptr<DynProperty> MainDynBuilder::makePriceRow(const SymbolInfo& symbol, const Decimal& value,
                                                          const char* titleKey, PropertyType row,
                                                          bool highlighted) {
    const auto shared = builder_->symbolInfo();
    std::weak_ptr<MarketOperationsBuilder> weakBuilder = builder_;
    std::weak_ptr<State> weakState = state_;
    const MainDynBuilderPanel panel = panel_;
    const OffsetType offsets = offsetType();
    std::shared_ptr<const SymbolInfo> held = shared ? shared : std::make_shared<SymbolInfo>(symbol);
    auto onValue = [weakBuilder, weakState, row, panel, offsets, held](const Decimal& value) {
        const auto builder = weakBuilder.lock();
        if (!builder) {
            return;
        }
        if (row == PropertyType::price) {
            // A typed price stops following the market; otherwise the next build would overwrite
            // it with the current quote.
            builder->needUpdatePriceToCurrentPrice = false;
            builder->price = value;
        } else if (row == PropertyType::price2) {
            builder->needUpdatePrice2ToCurrentPrice = false;
            builder->price2 = value;
        } else {
            // The unit captured here is the one the row was built to show, so the conversion to
            // ticks fits the digits on screen even if the setting has changed since.
            builder->trailingOffsetInTicks =
                offsets == OffsetType::points ? held->pointsToTicks(value) : value;
        }
        const auto owner = delegateOf(weakState);
        if (!owner) {
            return;
        }
        owner->updateMarginInfo();
        owner->validate(row == PropertyType::trStop ? ValidationLevel::level2 : ValidationLevel::level1);
        // Of the three rows only the price of a new order in the entry panel refreshes the risk
        // figures; price2 and the trailing offset don't.
        if (row == PropertyType::price && panel == MainDynBuilderPanel::marketOperation &&
            !builder->initMarketOperation) {
            owner->updateRiskInfo();
        }
    };
    auto onError = [weakBuilder, weakState, row](const std::optional<std::string>& message) {
        if (const auto builder = weakBuilder.lock()) {
            if (message) {
                builder->errors[row] = *message;
            } else {
                builder->errors.erase(row);
            }
        }
        if (const auto owner = delegateOf(weakState)) {
            owner->validate(row == PropertyType::trStop ? ValidationLevel::level2 : ValidationLevel::level1);
        }
    };
    PriceControlType kind = PriceControlType::price;
    if (row == PropertyType::trStop) {
        kind = offsets == OffsetType::points ? PriceControlType::offsetInPoints : PriceControlType::offset;
    }
    return std::make_shared<PriceDynProperty>(value, held, kind, titleKey, "", std::nullopt,
                                              highlightColor(highlighted), row, false, false,
                                              std::move(onValue), std::move(onError));
}

MainDynBuilder::RowDictionary MainDynBuilder::buildPriceProperties(const SymbolInfo& symbol,
                                                                   const Account& account) {
    RowDictionary rows;
    const OrderType type = builder_->orderType;
    // A type the instrument refuses gets no price rows and its stored prices stay untouched. That
    // can happen when no type is offered and addOrderTypeRows kept the old one. The market branch
    // below skips this test because it adds no row.
    const bool allowed = symbol.isOrderTypeAllowed(type, formTradingRules(account));
    const bool twoPrices =
        type == OrderType::stopLimit || type == OrderType::OCO || type == OrderType::stopLimitInsteadStop;
    const auto* modified = dynamic_cast<const Order*>(builder_->initMarketOperation.get());

    // For the types with two prices, price2 holds the stop price and price the limit price, as the
    // titles show.
    if (twoPrices && allowed) {
        fillFollowedPrice(symbol, builder_->price2, builder_->needUpdatePrice2ToCurrentPrice);
        auto row = makePriceRow(symbol, builder_->price2.value_or(Decimal::zero()),
                                "panel.newOrderEntry.stopPricePanel", PropertyType::price2, false);
        // In an order that has been activated the stop has done its work, so its row is locked
        // while the limit price stays editable.
        if (modified && modified->isActivated) {
            row->setEnable(false);
        }
        rows[PropertyType::price2] = std::move(row);
    }
    if ((twoPrices || type == OrderType::stop || type == OrderType::limit) && allowed) {
        fillFollowedPrice(symbol, builder_->price, builder_->needUpdatePriceToCurrentPrice);
        if (type == OrderType::stopLimit && builder_->price2 && builder_->price) {
            const auto* source = builder_->initMarketOperation.get();
            const bool sourceIsStopLimit = source && (source->orderType == OrderType::stopLimit ||
                                                      source->orderType == OrderType::stopLimitInsteadStop);
            if (!sourceIsStopLimit && !(*builder_->price2 < *builder_->price) && !builder_->isDuplicate &&
                builder_->needUpdatePriceToCurrentPrice) {
                const Decimal step =
                    builder_->side == MarketOperationType::buy ? Decimal::one() : Decimal::minusOne();
                builder_->price = OperationTicks::shiftPriceByTicks(symbol, *builder_->price2, step);
            }
        }
        const char* title = type == OrderType::stop    ? "panel.newOrderEntry.stopPricePanel"
                            : type == OrderType::limit ? "panel.newOrderEntry.pricePanel"
                                                       : "panel.newOrderEntry.limitPricePanel";
        rows[PropertyType::price] = makePriceRow(symbol, builder_->price.value_or(Decimal::zero()), title,
                                                 PropertyType::price, builder_->calculatorIsOpened);
    }
    // A market order shows no price row, yet its price is filled because the draft order and the
    // profit texts take it as the entry. It is read once and kept until it is cleared or marked to
    // follow again.
    if (type == OrderType::market && (!builder_->price || builder_->needUpdatePriceToCurrentPrice)) {
        builder_->needUpdatePriceToCurrentPrice = false;
        builder_->price = currentPriceForSide(symbol);
        if (!builder_->price) {
            builder_->price =
                symbol.defaultTickGroup() ? symbol.defaultTickGroup()->tickSizeDN() : Decimal::zero();
            const auto quote = symbol.quote();
            // Without a quote, or with one that has had no update, the value put in above is
            // provisional, and the flag makes the next build look for a price again.
            builder_->needUpdatePriceToCurrentPrice = !quote || !quote->lastUpdate;
        }
    }
    if (type == OrderType::trailingStop && allowed) {
        // The offset starts at one tick. Under the points setting, at ten ticks to the point, it
        // is shown as 0.1 while the order keeps 1.
        if (!builder_->trailingOffsetInTicks) {
            builder_->trailingOffsetInTicks = Decimal::one();
        }
        const Decimal shown = offsetType() == OffsetType::points
                                  ? symbol.ticksToPoints(*builder_->trailingOffsetInTicks)
                                  : *builder_->trailingOffsetInTicks;
        rows[PropertyType::trStop] = makePriceRow(symbol, shown, "panel.newOrderEntry.trailingStopPricePanel",
                                                  PropertyType::trStop, false);
    }
    return rows;
}

// Puts the present market price into the order, the ask for a buy and the bid for a sell, then has
// the host rebuild so that the price rows show it.
void MainDynBuilder::marketPriceButtonPressed(const SymbolInfo& symbol, const Account& account) {
    const bool buy = builder_->side == MarketOperationType::buy;
    const Decimal market =
        Decimal::fromDouble(buy ? OperationTicks::askForAccount(symbol, account.accountID)
                                : OperationTicks::bidForAccount(symbol, account.accountID));
    // The stop-limit types are left out on purpose of this list: their price is the limit, and the
    // button normally sets their stop, price2, further down.
    switch (builder_->orderType) {
    case OrderType::null:
    case OrderType::manual:
    case OrderType::market:
    case OrderType::stop:
    case OrderType::limit:
    case OrderType::trailingStop:
    case OrderType::OCO: builder_->price = market; break;
    default: break;
    }
    const auto* modified = dynamic_cast<const Order*>(builder_->initMarketOperation.get());
    const bool stopLimit =
        builder_->orderType == OrderType::stopLimit || builder_->orderType == OrderType::stopLimitInsteadStop;
    // After activation the stop is behind the order, so the market price goes to the limit
    // instead. For the types with a single price price2 is written too, but buildPriceProperties
    // makes no row from it.
    if (stopLimit && modified && modified->isActivated) {
        builder_->price = market;
    } else {
        builder_->price2 = market;
    }
    if (const auto owner = delegate()) {
        owner->rebuildProperties(false);
        owner->validate(ValidationLevel::level1);
    }
}

// The button works with the instrument and account the row was built for. The callback shares
// ownership of both, so it doesn't depend on what the order refers to by then.
std::shared_ptr<DynProperty> MainDynBuilder::makeCurrentPriceRow(std::shared_ptr<const SymbolInfo> symbol,
                                                                 std::shared_ptr<const Account> account) {
    std::weak_ptr<State> weakState = state_;
    MainDynBuilder* self = this;
    // The row lives with the host's rows, which the host drops before this
    // form builder; the state tells whether the form builder is still there.
    auto row = std::make_shared<CurrentPriceDynProperty>(
        builder_->orderType, builder_->side, symbol, account, "screen.modifyOrder.market_price", "",
        std::nullopt, [weakState, self, symbol, account] {
            if (weakState.lock() && symbol && account) {
                self->marketPriceButtonPressed(*symbol, *account);
            }
        });
    row->quoteBox = builder_->environment().quotes();
    return row;
}

// A throwaway order for asking MarketOperationUtils for default levels; nothing is sent from here.
// A missing price goes in as zero, so a caller that needs a real one must check builder_->price
// first, as defaultLevel does.
Order MainDynBuilder::makeDraftOrder() const {
    Order order;
    order.operationType = builder_->side;
    order.orderType = builder_->orderType;
    order.setPrice(builder_->price.value_or(Decimal::zero()));
    order.setPrice2(builder_->price2);
    order.trailingOffset = builder_->trailingOffsetInTicks;
    if (auto account = builder_->account()) {
        order.account = account;
        order.accountID = account->accountID;
    }
    return order;
}

} // namespace quantelo
