/*
 * Holds one order while a form edits it and moves it between the settings' defaults, a working
 * order or open position, a stored JSON form and the Order to be placed. The settings, session
 * rules and data cache are reached through environment_, and instrument and account are looked up
 * again by ID on each use, so a look-up can fail later even if it succeeded at construction.
 * makeOrder() copies the fields and leaves stop loss and take profit to applySlTp(), which asks
 * isSlTpInOffset() whether to use offsets or prices. applyDefaultTif() reads orderType and
 * symbolID, so both must be settled before it runs. updateTrailingPrices() stores the trailing
 * prices that assembly later copies without refreshing them.
 */
#include "trading/model/MarketOperationsBuilder.h"

#include "foundation/numbers/StoredInteger.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/AccountTradingRules.h"
#include "instruments/SymbolInfo.h"
#include "settings/Settings.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/RiskPlanEntry.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace quantelo {

namespace {

// A fixed 24 hours: 24 × 60 × 60 × 1000 = 86,400,000. It is added to a time in milliseconds, so it
// is an elapsed day and not a step to the same clock time on the next date.
constexpr std::int64_t kDayMilliseconds = 86'400'000;

bool contains(const std::vector<OrderValidity>& list, OrderValidity value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The element at the index; the first one when the index lies outside the
// list, none for an empty list.
template <typename T>
std::optional<T> elementOrFirst(const std::vector<T>& list, int index) {
    // Must come before the fallback below, because front() on an empty vector is undefined
    // behaviour.
    if (list.empty()) {
        return std::nullopt;
    }
    // With three entries, index 2 gives the last one, while 3 or -1 gives the first. An outdated
    // index from the settings therefore still yields a usable choice.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        return list.front();
    }
    return list[static_cast<std::size_t>(index)];
}

// --- The stored form

void writeDecimal(nlohmann::json& out, const char* key, const std::optional<Decimal>& value) {
    // Leaves out the key instead of writing null, and readDecimal() turns a missing key back into
    // none. NaN is dropped the same way, so it does not survive a round trip.
    if (value && !value->isNaN()) {
        out[key] = value->description();
    }
}

// A decimal written as text, or as a number by an older writer.
std::optional<Decimal> readDecimal(const nlohmann::json& in, const char* key, std::string& error) {
    // Absent and null both mean none and are no error. The error text is set only for a value of
    // the wrong JSON type, and it is never cleared here, so one string can be passed through a
    // series of reads and checked once at the end.
    const auto found = in.find(key);
    if (found == in.end() || found->is_null()) {
        return std::nullopt;
    }
    Decimal value = Decimal::notANumber();
    if (found->is_string()) {
        // Text keeps the exact decimal digits; 0.1 passed through a double would not.
        value = Decimal::fromString(found->get<std::string>());
    } else if (const std::optional<std::int64_t> whole =
                   found->is_number_integer() ? storedIntegerIfFits<std::int64_t>(*found) : std::nullopt) {
        // Whole numbers skip the double conversion, which is exact only up to 2^53:
        // 9007199254740993 stays as it is here but would become 9007199254740992 as a double. A
        // number that is not whole, or does not fit 64 bits, takes the next branch.
        value = Decimal::fromSigned(*whole);
    } else if (found->is_number()) {
        value = Decimal::fromDouble(found->get<double>());
    } else {
        error = std::string("\"") + key + "\" is not a number";
        return std::nullopt;
    }
    // A value that turns out as NaN counts as absent, without an error, so the builder's optional
    // decimals do not hold NaN after decoding.
    if (value.isNaN()) {
        return std::nullopt;
    }
    return value;
}

// Unlike the decimals, a missing flag is an error. Whenever this returns none it has also set the
// error text, which decodeFields() relies on before it dereferences the result.
std::optional<bool> readRequiredBool(const nlohmann::json& in, const char* key, std::string& error) {
    const auto found = in.find(key);
    if (found == in.end() || !found->is_boolean()) {
        error = std::string("\"") + key + "\" is missing or not a Bool";
        return std::nullopt;
    }
    return found->get<bool>();
}

// A required kind's number; none, with no error, for a number that no
// integer holds (1e300, a fraction): it names no kind, as an unknown one.
std::optional<std::int64_t> readRequiredInteger(const nlohmann::json& in, const char* key,
                                                std::string& error) {
    const auto found = in.find(key);
    if (found == in.end() || !found->is_number()) {
        error = std::string("\"") + key + "\" is missing or not an integer";
        return std::nullopt;
    }
    return storedIntegerIfFits<std::int64_t>(*found);
}

// Turns a stored number into an enum case. No number and a number of no case both give none, and
// the caller picks the replacement.
template <class Kind>
std::optional<Kind> storedKind(const std::optional<std::int64_t>& raw) {
    return raw ? EnumTraits<Kind>::fromRaw(*raw) : std::nullopt;
}

} // namespace

// Prefers the clock supplied with the environment and falls back to the current date. The
// good-till date that applyDefaultTif() sets is counted from this time.
std::int64_t OrderEntryEnvironment::now() const {
    return nowMilliseconds ? nowMilliseconds() : millisecondsSince1970(dateNow());
}

// Accepts just the raw values of the two cases. A plain cast would let any other number through as
// an enum value that no switch handles.
std::optional<MarketOperationsBuilder::OrderEntryType>
MarketOperationsBuilder::orderEntryTypeFromRaw(std::int64_t raw) {
    switch (raw) {
    case 0: return OrderEntryType::trading;
    case 1: return OrderEntryType::alort;
    default: return std::nullopt;
    }
}

// The account is assigned in the body because settingsTradingAccount() reads environment_, which
// is declared last in the class and so is initialised after the other fields.
MarketOperationsBuilder::MarketOperationsBuilder(OrderEntryEnvironment environment, OrderType startType)
    : orderType(startType), environment_(std::move(environment)) {
    accountID = settingsTradingAccount();
}

// Needs both the settings and the data cache. Without either it returns -1, the value accountID
// also has by default.
std::int64_t MarketOperationsBuilder::settingsTradingAccount() const {
    const auto cache = environment_.dataCache();
    return environment_.settings && cache ? environment_.settings->tradingAccount(*cache) : -1;
}

// The manual type passed on is only a placeholder; both branches below replace it. The parameter
// has been moved from by the time the body runs, so the body must use environment_.
MarketOperationsBuilder::MarketOperationsBuilder(OrderEntryEnvironment environment)
    : MarketOperationsBuilder(std::move(environment), OrderType::manual) {
    const auto cache = environment_.dataCache();
    Settings* settings = environment_.settings.get();
    if (cache && settings) {
        symbolID = settings->currentSymbol(*cache);
    }
    // With no current instrument in the settings, the first one in the cache's dictionary is
    // taken. If that is missing or empty too, symbolID stays none and makeOrder() will return
    // none.
    if (!symbolID && cache) {
        if (const auto symbols = cache->symbolsDictionary.get()) {
            if (auto first = symbols->firstElement()) {
                symbolID = first->first;
            }
        }
    }
    if (settings) {
        orderType =
            elementOrFirst(settings->orderTypes, settings->currentOrderTypeIndex).value_or(OrderType::market);
        // The swap comes before the permission check below, so the instrument is asked about the
        // type that would really be used.
        if (orderType == OrderType::stop && settings->useStopLimitInsteadStop()) {
            orderType = OrderType::stopLimitInsteadStop;
        }
    } else {
        orderType = OrderType::market;
    }
    const auto symbol = symbolInfo();
    const auto owner = account();
    // Runs only when both instrument and account are known; otherwise the type from the settings
    // stands. It also stands when the list of available types is empty, as there is nothing to
    // replace it with.
    if (symbol && owner && !symbol->isOrderTypeAllowed(orderType, owner->tradingRules())) {
        const auto allowed = symbol->availableOrderTypes(owner->tradingRules());
        if (!allowed.empty()) {
            orderType = allowed.front();
        }
    }
    if (settings && cache) {
        productType = settings->currentProductType(*cache);
    }
    // Comes last because the validity depends on the final order type and on the instrument's
    // route.
    applyDefaultTif();
}

// With no position the result is a manual-type builder that has no instrument, so makeOrder()
// gives none for it until one is set.
MarketOperationsBuilder MarketOperationsBuilder::initWithPosition(OrderEntryEnvironment environment,
                                                                  std::shared_ptr<const Position> position,
                                                                  bool useStoredTrailingOffset) {
    MarketOperationsBuilder builder(std::move(environment), OrderType::manual);
    if (!position) {
        return builder;
    }
    builder.initMarketOperation = position;
    builder.marketOperationID = position->positionID;
    builder.side = position->operationType;
    builder.price = position->price();
    builder.accountID = position->accountID;
    builder.symbolID = position->symbolID;
    builder.amount = position->amount();
    builder.orderType = OrderType::market;
    builder.clientPanelID = position->clientPanelID;
    builder.productType = position->productType;
    if (position->stopLossPrice) {
        builder.slControlEnabled = true;
        // The two kinds fill different fields. A trailing stop loss leaves slPrice empty and works
        // from its distance in ticks, which is kept twice: as the offset being edited and as
        // measured from the open price.
        if (position->slPriceType != PriceType::trailingOffset) {
            builder.slTrailingEnabled = false;
            builder.slPrice = position->stopLossPrice;
            builder.slLimitPrice = position->slLimitPrice;
        } else {
            builder.slTrailingEnabled = true;
            builder.slTrOffsetInTicks =
                useStoredTrailingOffset ? position->slTrailingOffset : position->stopLossDistanceTicks(false);
            builder.slTrOffsetInTicksFromOpen = position->stopLossDistanceTicks(true);
            builder.slTrailingPrice = position->slTrailingPrice;
        }
    }
    if (position->takeProfitPrice) {
        builder.tpControlEnabled = true;
        builder.tpPrice = position->takeProfitPrice;
    }
    return builder;
}

// With no order the result is a market-type builder without an instrument. Otherwise the order is
// also kept as initMarketOperation, from which makeOrder() takes the order ID and isSlTpInOffset()
// the kind of its stop loss and take profit.
MarketOperationsBuilder MarketOperationsBuilder::initWithOrder(OrderEntryEnvironment environment,
                                                               std::shared_ptr<const Order> order) {
    MarketOperationsBuilder builder(std::move(environment), OrderType::market);
    if (!order) {
        return builder;
    }
    builder.initMarketOperation = order;
    builder.marketOperationID = order->orderID;
    builder.side = order->operationType;
    builder.orderType = order->orderType;
    builder.validity = order->validity;
    builder.goodTillDate = order->expireAtDate;
    builder.price = order->price();
    builder.price2 = order->price2();
    builder.accountID = order->accountID;
    builder.symbolID = order->symbolID;
    builder.amount = order->amount();
    builder.discAmount = order->disclosedAmount();
    builder.productType = order->productType;
    builder.trailingStopPrice = order->trailingStopPrice();
    builder.clientPanelID = order->clientPanelID;
    builder.leverageShort = order->leverageShort;
    if (order->stopLossPrice) {
        builder.slControlEnabled = true;
        // The order has a single stopLossPrice field whose meaning depends on slPriceType. A value
        // of 20 is a distance of 20 ticks for trailingOffset, a price of 20 for the two price
        // kinds and an offset of 20 for the rest. It must land in the matching builder field,
        // because applySlTp() reads a different one for each kind.
        switch (order->slPriceType) {
        case PriceType::trailingOffset:
            builder.slTrailingEnabled = true;
            builder.slTrOffsetInTicks = order->stopLossPrice;
            break;
        case PriceType::price:
        case PriceType::protectiveAbsolute:
            builder.slPrice = order->stopLossPrice;
            builder.slLimitPrice = order->slLimitPrice;
            break;
        case PriceType::null:
        case PriceType::offset:
            builder.slOffset = order->stopLossPrice;
            builder.slLimitOffset = order->slLimitPrice;
            break;
        }
    }
    if (order->takeProfitPrice) {
        builder.tpControlEnabled = true;
        // Any kind other than the two price kinds is read as an offset, including null, as for the
        // stop loss above.
        if (order->tpPriceType == PriceType::price || order->tpPriceType == PriceType::protectiveAbsolute) {
            builder.tpPrice = order->takeProfitPrice;
        } else {
            builder.tpOffset = order->takeProfitPrice;
        }
    }
    return builder;
}

MarketOperationsBuilder MarketOperationsBuilder::initCopy(const MarketOperationsBuilder& other) {
    // Every field is a value or a shared immutable record: a plain copy.
    return other;
}

// --- The stored form

void MarketOperationsBuilder::encodeFields(nlohmann::json& out) const {
    // Anything but an object is replaced by an empty one. An existing object keeps its other keys,
    // and a value that is absent here does not remove a key already present.
    if (!out.is_object()) {
        out = nlohmann::json::object();
    }
    writeDecimal(out, "amount", amount);
    writeDecimal(out, "discAmount", discAmount);
    if (goodTillDate) {
        out["goodTillDate"] = millisecondsSince1970(*goodTillDate);
    }
    writeDecimal(out, "price", price);
    out["slControlEnabled"] = slControlEnabled;
    out["tpControlEnabled"] = tpControlEnabled;
    out["slTrailingEnabled"] = slTrailingEnabled;
    writeDecimal(out, "slPrice", slPrice);
    writeDecimal(out, "tpPrice", tpPrice);
    // Enums are stored by their numeric value, so changing the number of an existing case would
    // change what already stored orders mean.
    out["orderType"] = static_cast<std::int64_t>(orderType);
    out["validity"] = static_cast<std::int64_t>(validity);
    out["productType"] = static_cast<std::int64_t>(productType);
    writeDecimal(out, "price2", price2);
    writeDecimal(out, "slOffset", slOffset);
    writeDecimal(out, "tpOffset", tpOffset);
    writeDecimal(out, "slTrOffsetInTicks", slTrOffsetInTicks);
    if (leverageShort) {
        out["leverage"] = *leverageShort;
    }
}

std::optional<MarketOperationsBuilder>
MarketOperationsBuilder::decodeFields(OrderEntryEnvironment environment, const nlohmann::json& in,
                                      std::string* error) {
    std::string problem;
    // Reads the problem text when it is called, so the text must be set first. The error pointer
    // may be null, in which case the reason is dropped.
    const auto fail = [&]() -> std::optional<MarketOperationsBuilder> {
        if (error) {
            *error = problem;
        }
        return std::nullopt;
    };
    if (!in.is_object()) {
        problem = "the stored order is not an object";
        return fail();
    }
    // Starts from the basic constructor, so no default instrument, order type or validity from the
    // settings mixes with the stored values.
    MarketOperationsBuilder builder(std::move(environment), OrderType::market);
    builder.amount = readDecimal(in, "amount", problem);
    builder.discAmount = readDecimal(in, "discAmount", problem);
    if (const auto date = in.find("goodTillDate"); date != in.end() && !date->is_null()) {
        if (!date->is_number()) {
            problem = "\"goodTillDate\" is not a date";
            return fail();
        }
        // A time no integer holds leaves the order without a date.
        if (const std::optional<std::int64_t> millis = storedIntegerIfFits<std::int64_t>(*date)) {
            builder.goodTillDate = dateFromMilliseconds(*millis);
        }
    }
    // From here most reads carry on after an error and share one text. If several fields are bad,
    // the caller sees the message of the last one.
    builder.price = readDecimal(in, "price", problem);
    const auto sl = readRequiredBool(in, "slControlEnabled", problem);
    const auto tp = readRequiredBool(in, "tpControlEnabled", problem);
    const auto trailing = readRequiredBool(in, "slTrailingEnabled", problem);
    builder.slPrice = readDecimal(in, "slPrice", problem);
    builder.tpPrice = readDecimal(in, "tpPrice", problem);
    const auto type = readRequiredInteger(in, "orderType", problem);
    const auto validity = readRequiredInteger(in, "validity", problem);
    const auto product = readRequiredInteger(in, "productType", problem);
    builder.price2 = readDecimal(in, "price2", problem);
    builder.slOffset = readDecimal(in, "slOffset", problem);
    builder.tpOffset = readDecimal(in, "tpOffset", problem);
    builder.slTrOffsetInTicks = readDecimal(in, "slTrOffsetInTicks", problem);
    if (const auto leverage = in.find("leverage"); leverage != in.end() && !leverage->is_null()) {
        if (!leverage->is_number()) {
            problem = "\"leverage\" is not a 16-bit integer";
            return fail();
        }
        // A number no 16-bit integer holds leaves the leverage unset.
        builder.leverageShort = storedIntegerIfFits<std::int16_t>(*leverage);
    }
    // This check is what permits the dereferences below: each missing or mistyped flag has set the
    // text, so past this point all three hold a value.
    if (!problem.empty()) {
        return fail();
    }
    builder.slControlEnabled = *sl;
    builder.tpControlEnabled = *tp;
    builder.slTrailingEnabled = *trailing;
    // The number may be absent here even though no error was set, for instance for 1e300.
    // storedKind() passes that on as none, and market is used.
    const auto storedType = storedKind<OrderType>(type);
    builder.orderType = storedType ? *storedType : OrderType::market;
    const auto storedValidity = storedKind<OrderValidity>(validity);
    builder.validity = storedValidity ? *storedValidity : OrderValidity::day;
    builder.productType = ProductType::general;
    if (const auto storedProduct = storedKind<ProductType>(product)) {
        const auto cache = builder.environment_.dataCache();
        // A stored product type is taken only if the session's list has it. Without a data cache
        // this cannot be confirmed, so general stays.
        if (cache && cache->availableProductTypes.get().count(*storedProduct) != 0) {
            builder.productType = *storedProduct;
        }
    }
    return builder;
}

// --- Defaults and clearing

void MarketOperationsBuilder::applyDefaultTif() {
    if (const Settings* settings = environment_.settings.get()) {
        // Stays empty for the null and manual types, and the builder then keeps the validity it
        // already has. The three settings indexes all point into the same list, marketTifs.
        std::optional<int> index;
        switch (orderType) {
        case OrderType::market: index = settings->currentMarketTIF; break;
        case OrderType::stop:
        case OrderType::trailingStop: index = settings->currentStopTIF; break;
        case OrderType::limit:
        case OrderType::stopLimit:
        case OrderType::OCO:
        case OrderType::stopLimitInsteadStop: index = settings->currentLimitTIF; break;
        case OrderType::null:
        case OrderType::manual: break;
        }
        if (index) {
            validity = elementOrFirst(settings->marketTifs, *index).value_or(validity);
        }
    }
    const auto tomorrow = [this] { return dateFromMilliseconds(environment_.now() + kDayMilliseconds); };
    // Set before the route is examined, because the early returns below would otherwise leave a
    // good-till-date order without its date. If another validity replaces it later, the date stays
    // in the builder, but makeOrder() copies it only for gtd.
    if (validity == OrderValidity::gtd) {
        goodTillDate = tomorrow();
    }
    const auto symbol = symbolInfo();
    if (!symbol || !symbol->route()) {
        return;
    }
    const bool stopLimit = environment_.settings && environment_.settings->useStopLimitInsteadStop();
    const auto allowed = symbol->route()->validities(orderType, stopLimit);
    if (allowed.empty()) {
        validity = OrderValidity::day;
        return;
    }
    if (contains(allowed, validity)) {
        return;
    }
    // Order of preference when the route refuses the chosen validity. If the settings give ioc and
    // the route allows only fok and gtc, the result is gtc, since it stands earlier in this list
    // whatever the route's own order is.
    constexpr std::array kPreferred{OrderValidity::day, OrderValidity::gtc, OrderValidity::gtd,
                                    OrderValidity::ioc, OrderValidity::fok};
    for (const OrderValidity candidate : kPreferred) {
        if (contains(allowed, candidate)) {
            validity = candidate;
            if (candidate == OrderValidity::gtd) {
                goodTillDate = tomorrow();
            }
            return;
        }
    }
    // Reached only when the route allows nothing from the list above. The list of allowed values
    // is known not to be empty here.
    validity = allowed.front();
}

// Type, side, validity, account, instrument and disclosed quantity are left alone, so the form
// goes on with the same kind of order but without its numbers.
void MarketOperationsBuilder::resetOrderParameters() {
    price.reset();
    price2.reset();
    amount.reset();
    trailingOffsetInTicks.reset();
    leverageShort.reset();
    clearSlTp();
}

void MarketOperationsBuilder::clearSlTp() {
    slOffset.reset();
    slLimitOffset.reset();
    slLimitPrice.reset();
    tpOffset.reset();
    slPrice.reset();
    tpPrice.reset();
    slTrOffsetInTicks.reset();
    slTrailingPrice.reset();
    slControlEnabled = false;
    tpControlEnabled = false;
    slTrailingEnabled = false;
    calculatorIsOpened = false;
}

// --- Look-ups

std::shared_ptr<const SymbolInfo> MarketOperationsBuilder::symbolInfo() const {
    const auto cache = environment_.dataCache();
    return cache && symbolID ? cache->symbolWithID(*symbolID) : nullptr;
}

std::shared_ptr<const Account> MarketOperationsBuilder::account() const {
    const auto cache = environment_.dataCache();
    return cache ? cache->accountWithID(accountID) : nullptr;
}

// Carries the instrument along with its risk-plan entry, so that isLeverageAvailable() can test
// both without a second look-up.
struct MarketOperationsBuilder::LeverageLookup {
    std::shared_ptr<const SymbolInfo> symbol;
    std::shared_ptr<const RiskPlanEntry> entry;
};

std::optional<MarketOperationsBuilder::LeverageLookup> MarketOperationsBuilder::leverageLookup() const {
    const auto symbol = symbolInfo();
    if (!symbol || !account()) {
        return std::nullopt;
    }
    const RiskPlanEntries entries = symbol->riskPlanEntries(accountID);
    // Entries are keyed by the numeric value of the product type, so changing productType can
    // change which leverages are offered.
    const auto found = entries.find(static_cast<std::int64_t>(productType));
    if (found == entries.end()) {
        return std::nullopt;
    }
    // Entries of another dynamic type are treated as not found. The shared pointer keeps the entry
    // alive after the local map is gone.
    auto entry = std::dynamic_pointer_cast<const RiskPlanEntry>(found->second);
    if (!entry) {
        return std::nullopt;
    }
    return LeverageLookup{symbol, std::move(entry)};
}

bool MarketOperationsBuilder::isLeverageAvailable() const {
    const auto lookup = leverageLookup();
    // An instrument entry without its definition offers no leverage row.
    return lookup && lookup->symbol->instrument() &&
           lookup->symbol->instrument()->tradingPositionType == TradingPositionType::multiplePosition &&
           lookup->entry->marginType() == InstrumentMarginType::priceBasedMultipleCoef;
}

std::vector<MarginLeverage> MarketOperationsBuilder::availableLeverages() const {
    const auto lookup = leverageLookup();
    return lookup ? lookup->entry->marginLeverages : std::vector<MarginLeverage>{};
}

// --- Assembly

std::optional<Order> MarketOperationsBuilder::makeOrder() {
    Order order;
    if (clientPanelID) {
        order.clientPanelID = *clientPanelID;
    }
    // The ID is taken only from a source that is an order. For a position, or no source at all,
    // the cast gives null and the new order keeps its initial ID.
    if (const auto* source = dynamic_cast<const Order*>(initMarketOperation.get())) {
        order.orderID = source->orderID;
    }
    order.accountID = accountID;
    order.symbolID = symbolID;
    if (!symbolID) {
        return std::nullopt;
    }
    const auto symbol = symbolInfo();
    auto owner = account();
    if (!symbol || !owner) {
        return std::nullopt;
    }
    order.setSymbol(symbol);
    order.account = std::move(owner);
    order.operationType = side;
    order.orderType = orderType;
    order.validity = validity;
    if (validity == OrderValidity::gtd) {
        order.expireAtDate = goodTillDate;
    }
    order.setPrice(price.value_or(Decimal::zero()));
    order.setPrice2(price2);
    const bool stopLimit = environment_.settings && environment_.settings->useStopLimitInsteadStop();
    if (price2 && orderType == OrderType::OCO && stopLimit) {
        // The limit is moved in whole tick counts and then turned back into a price. If price2
        // stands at 1000 ticks and the settings' offset is 5, a buy gets 1005 and a sell 995.
        Decimal ticks = symbol->ticksForDecimalPrice(*price2);
        const Decimal offset = environment_.settings->limitOffsetTicks;
        ticks = side == MarketOperationType::buy ? ticks + offset : ticks - offset;
        order.setOCOStopLimitPrice(symbol->decimalPriceForTicks(ticks));
    }
    // Copies the price last stored by updateTrailingPrices(). It is not worked out again here, so
    // call that method first when the market has moved.
    if (trailingOffsetInTicks && orderType == OrderType::trailingStop) {
        order.trailingOffset = trailingOffsetInTicks;
        order.setTrailingStopPrice(trailingStopPrice);
    }
    order.setAmount(amount.value_or(Decimal::notANumber()));
    order.setDisclosedAmount(discAmount);
    order.productType = productType;
    order.leverageShort = leverageShort;
    // Also the reason makeOrder() is not const: a missing offset is filled in on the builder as
    // well as on the order.
    applySlTp(order);
    return order;
}

bool MarketOperationsBuilder::isSlTpInOffset(const OrderEntryEnvironment& environment,
                                             const MarketOperation* operation, OrderType orderType) {
    // The checks run from the strongest rule to the weakest, and the first match decides. Without
    // a source operation they are all skipped, and the order type and then the settings decide.
    if (operation) {
        if (dynamic_cast<const Position*>(operation)) {
            return false;
        }
        if (environment.rules().allowProtectiveOrders) {
            return false;
        }
        if (dynamic_cast<const Order*>(operation)) {
            // Only the price and offset kinds settle the question. With any other kind, such as
            // trailingOffset, the take profit decides if there is one, and otherwise the order
            // type and settings below.
            if (operation->stopLossPrice) {
                if (operation->slPriceType == PriceType::price) {
                    return false;
                }
                if (operation->slPriceType == PriceType::offset) {
                    return true;
                }
            }
            if (operation->takeProfitPrice) {
                return operation->tpPriceType != PriceType::price;
            }
        }
    }
    if (orderType == OrderType::trailingStop || orderType == OrderType::OCO) {
        return true;
    }
    return environment.settings && environment.settings->priceInOffset;
}

void MarketOperationsBuilder::applySlTp(MarketOperation& operation) {
    // Worked out once from the source the builder was made from, not from the operation being
    // written, so stop loss and take profit share the same mode.
    const bool offset = isSlTpInOffset(environment_, initMarketOperation.get(), orderType);
    const bool protective = environment_.rules().allowProtectiveOrders;
    auto* position = dynamic_cast<Position*>(&operation);
    // Price, limit and kind are reset together, so that a switched-off stop loss leaves no old
    // kind behind on the operation.
    if (!slControlEnabled) {
        operation.stopLossPrice.reset();
        operation.slLimitPrice.reset();
        operation.slPriceType = PriceType::null;
    } else if (slTrailingEnabled) {
        // A position has fields of its own for the trailing offset and price, and its
        // stopLossPrice is not touched here. An order carries the tick offset in stopLossPrice,
        // which is where initWithOrder() reads it back.
        if (position) {
            position->slTrailingOffset = slTrOffsetInTicks;
            position->slTrailingPrice = slTrailingPrice;
        } else {
            operation.stopLossPrice = slTrOffsetInTicks;
        }
        operation.slLimitPrice.reset();
        operation.slPriceType = PriceType::trailingOffset;
    } else if (offset) {
        // Stored in the builder too, so that the form's value and the one sent agree: an empty
        // offset becomes 1 in both.
        if (!slOffset) {
            slOffset = Decimal::one();
        }
        operation.stopLossPrice = slOffset;
        operation.slLimitPrice = slLimitOffset;
        operation.slPriceType = PriceType::offset;
    } else {
        operation.stopLossPrice = slPrice;
        operation.slLimitPrice = slLimitPrice;
        operation.slPriceType = protective ? PriceType::protectiveAbsolute : PriceType::price;
    }
    if (!tpControlEnabled) {
        operation.takeProfitPrice.reset();
        operation.tpPriceType = PriceType::null;
    } else if (offset) {
        if (!tpOffset) {
            tpOffset = Decimal::one();
        }
        operation.takeProfitPrice = tpOffset;
        operation.tpPriceType = PriceType::offset;
    } else {
        operation.takeProfitPrice = tpPrice;
        operation.tpPriceType = protective ? PriceType::protectiveAbsolute : PriceType::price;
    }
}

// Does nothing unless the rules allow trailing stops by price and both instrument and account are
// known; the prices stored earlier then stay as they are.
void MarketOperationsBuilder::updateTrailingPrices() {
    if (!environment_.rules().allowTrailingStopByPrice) {
        return;
    }
    const auto symbol = symbolInfo();
    if (!symbolID || !symbol || !account()) {
        return;
    }
    if (orderType == OrderType::trailingStop) {
        trailingStopPrice =
            Order::trailingStopPrice(accountID, symbol.get(), trailingOffsetInTicks, orderType, side);
    }
    // Assigned even when the result is none, so an old trailing price is cleared once trailing is
    // off or the builder has no source position.
    slTrailingPrice = positionSlTrailingPrice(*symbol);
}

std::optional<Decimal> MarketOperationsBuilder::positionSlTrailingPrice(const SymbolInfo& symbol) const {
    const auto* position = dynamic_cast<const Position*>(initMarketOperation.get());
    if (!position || !slTrOffsetInTicks || !slTrailingEnabled) {
        return std::nullopt;
    }
    // The step is taken in ticks and then converted back to a price. With the close at 500 ticks
    // and an offset of 20, a buy gives 480 and a sell 520, so the stop lies on the losing side of
    // the market.
    const Decimal close = roundedDecimal(position->currentClosePrice().price);
    Decimal ticks = symbol.ticksForDecimalPrice(close);
    ticks = side == MarketOperationType::buy ? ticks - *slTrOffsetInTicks : ticks + *slTrOffsetInTicks;
    return symbol.decimalPriceForTicks(ticks);
}

bool MarketOperationsBuilder::isDisclosedQuantityAvailable() const {
    const auto symbol = symbolInfo();
    if (!symbol || !environment_.disclosedQuantityShown()) {
        return false;
    }
    const auto& instrument = symbol->instrument();
    if (!instrument) {
        return false;
    }
    const KXInstrumentType type = instrument->type;
    const bool equity = type == KXInstrumentType::equities || type == KXInstrumentType::cfdEquities;
    const bool derivative = type == KXInstrumentType::futures || type == KXInstrumentType::options ||
                            type == KXInstrumentType::forward || type == KXInstrumentType::cfdFutures;
    // Equities and equity CFDs pass on any exchange; the exchange matters only for the derivative
    // types.
    if (!equity && !(derivative && instrument->tradingEx == "MCX")) {
        return false;
    }
    // Depends on the current type and validity, so the answer can change with an edit to either
    // and must be asked for again afterwards.
    return (orderType == OrderType::market || orderType == OrderType::limit) &&
           validity == OrderValidity::day;
}

} // namespace quantelo
