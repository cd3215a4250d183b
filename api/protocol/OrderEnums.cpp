/*
 * Pairs the order enumerations with their case texts and supplies display texts for order sides
 * and stop-loss or take-profit triggers. Each constant table is handed, with its type, to a macro
 * line below the unnamed namespace. For display, `description` calls `localizedName`, which passes
 * a key to `localized`. The two types treat an absent value differently: a `null` side gives an
 * empty string with no lookup, while `noValue` still looks up "-". Nothing here changes at run
 * time.
 */
#include "protocol/OrderEnums.h"

#include "protocol/EnumTable.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

namespace {

// Each text is its enumerator's name, except that `new_` becomes "new", since `new` is a C++
// keyword. The values have gaps (8 is followed by 10, 11 by 20), so a row's position is not its
// value.
constexpr EnumCase<OrderStatus> kOrderStatusCases[] = {
    {OrderStatus::none, "none"},
    {OrderStatus::pendingNew, "pendingNew"},
    {OrderStatus::pendingExecution, "pendingExecution"},
    {OrderStatus::pendingCancel, "pendingCancel"},
    {OrderStatus::pendingReplace, "pendingReplace"},
    {OrderStatus::confirmedNew, "confirmedNew"},
    {OrderStatus::confirmedExecution, "confirmedExecution"},
    {OrderStatus::confirmedCancel, "confirmedCancel"},
    {OrderStatus::confirmedReplace, "confirmedReplace"},
    {OrderStatus::new_, "new"},
    {OrderStatus::accepted, "accepted"},
    {OrderStatus::replaced, "replaced"},
    {OrderStatus::partFilled, "partFilled"},
    {OrderStatus::filled, "filled"},
    {OrderStatus::cancelled, "cancelled"},
    {OrderStatus::refused, "refused"},
    {OrderStatus::restated, "restated"},
    {OrderStatus::activated, "activated"},
    {OrderStatus::waitingMarket, "waitingMarket"},
    {OrderStatus::offMarket, "offMarket"},
    {OrderStatus::unplaced, "unplaced"},
    {OrderStatus::removed, "removed"},
};

// The numbers are not those of `OrderStatus`, even where names match: `filled` is 3 here and 31
// there, `pendingNew` 0 here and 1 there. Convert by case, never by casting the number. The
// spelling differs as well: "canceled" here, "cancelled" there.
constexpr EnumCase<ExternalOrderStatus> kExternalOrderStatusCases[] = {
    {ExternalOrderStatus::none, "none"},
    {ExternalOrderStatus::pendingNew, "pendingNew"},
    {ExternalOrderStatus::new_, "new"},
    {ExternalOrderStatus::partiallyFilled, "partiallyFilled"},
    {ExternalOrderStatus::filled, "filled"},
    {ExternalOrderStatus::rejected, "rejected"},
    {ExternalOrderStatus::canceled, "canceled"},
    {ExternalOrderStatus::cancelingForModification, "cancelingForModification"},
    {ExternalOrderStatus::pendingModification, "pendingModification"},
    {ExternalOrderStatus::pendingCancel, "pendingCancel"},
    {ExternalOrderStatus::freeze, "freeze"},
    {ExternalOrderStatus::waitingMarket, "waitingMarket"},
    {ExternalOrderStatus::unplaced, "unplaced"},
    {ExternalOrderStatus::suspended, "suspended"},
};

constexpr EnumCase<OrderType> kOrderTypeCases[] = {
    {OrderType::null, "null"},
    {OrderType::manual, "manual"},
    {OrderType::market, "market"},
    {OrderType::stop, "stop"},
    {OrderType::limit, "limit"},
    {OrderType::stopLimit, "stopLimit"},
    {OrderType::trailingStop, "trailingStop"},
    {OrderType::OCO, "OCO"},
    {OrderType::stopLimitInsteadStop, "stopLimitInsteadStop"},
};

constexpr EnumCase<OrderAction> kOrderActionCases[] = {
    {OrderAction::entry, "entry"},
    {OrderAction::modify, "modify"},
    {OrderAction::cancel, "cancel"},
};

constexpr EnumCase<MarketOperationType> kMarketOperationTypeCases[] = {
    {MarketOperationType::null, "null"},
    {MarketOperationType::buy, "buy"},
    {MarketOperationType::sell, "sell"},
};

// Numbered from 1, unlike `MarketOperationType`: a raw 1 is `buy` here but `sell` there, so the
// two must not be cast into each other.
constexpr EnumCase<OperationMode> kOperationModeCases[] = {
    {OperationMode::buy, "buy"},
    {OperationMode::sell, "sell"},
};

constexpr EnumCase<PriceType> kPriceTypeCases[] = {
    {PriceType::null, "null"},
    {PriceType::price, "price"},
    {PriceType::offset, "offset"},
    {PriceType::trailingOffset, "trailingOffset"},
    {PriceType::protectiveAbsolute, "protectiveAbsolute"},
};

constexpr EnumCase<TradeOperation> kTradeOperationCases[] = {
    {TradeOperation::null, "null"},       {TradeOperation::buy, "buy"},
    {TradeOperation::sell, "sell"},       {TradeOperation::crossTrade, "crossTrade"},
    {TradeOperation::auction, "auction"}, {TradeOperation::RLP, "RLP"},
};

constexpr EnumCase<SLTPTriggerType> kSLTPTriggerTypeCases[] = {
    {SLTPTriggerType::noValue, "noValue"},
    {SLTPTriggerType::ask, "ask"},
    {SLTPTriggerType::bid, "bid"},
};

constexpr EnumCase<AdressProtocol> kAdressProtocolCases[] = {
    {AdressProtocol::null, "null"},
    {AdressProtocol::KXIX, "KXIX"},
    {AdressProtocol::KXIXS, "KXIXS"},
    {AdressProtocol::FIX, "FIX"},
};

} // namespace

// Each line names a table declared above, so the tables have to come first. A new enumeration
// needs its table, a line here and the matching `QUANTELO_PROTOCOL_ENUM` line in the header.
QUANTELO_DEFINE_PROTOCOL_ENUM(OrderStatus, kOrderStatusCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(ExternalOrderStatus, kExternalOrderStatusCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(OrderType, kOrderTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(OrderAction, kOrderActionCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(MarketOperationType, kMarketOperationTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(OperationMode, kOperationModeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(PriceType, kPriceTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(TradeOperation, kTradeOperationCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(SLTPTriggerType, kSLTPTriggerTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(AdressProtocol, kAdressProtocolCases)

std::string localizedName(MarketOperationType type) {
    switch (type) {
    case MarketOperationType::buy: return localized("general.marketOperation.buy");
    case MarketOperationType::sell: return localized("general.marketOperation.sell");
    // Takes `null` and any number outside the enumerators.
    default: return {};
    }
}

std::string description(MarketOperationType type) { return localizedName(type); }

// Undoes itself only for real sides: `buy` gives `sell` and back, but `null` gives `buy`, and a
// second call then gives `sell`. Callers that must keep `null` have to test for it first.
MarketOperationType opposite(MarketOperationType type) {
    return type == MarketOperationType::buy ? MarketOperationType::sell : MarketOperationType::buy;
}

std::string_view localizationKey(SLTPTriggerType type) {
    switch (type) {
    case SLTPTriggerType::ask: return "slTpTrigger.type.ask";
    case SLTPTriggerType::bid: return "slTpTrigger.type.bid";
    // Not empty, so an emptiness test on the key does not detect `noValue`.
    default: return "-";
    }
}

std::string localizedName(SLTPTriggerType type) { return localized(localizationKey(type)); }

std::string description(SLTPTriggerType type) { return localizedName(type); }

std::span<const SLTPTriggerType> selectableTypes() {
    // The array is static because the returned span only points at it; a plain local array would
    // be gone after the return. The order is `bid`, then `ask`, the reverse of their numeric
    // order.
    static constexpr SLTPTriggerType kSelectable[] = {SLTPTriggerType::bid, SLTPTriggerType::ask};
    return kSelectable;
}

} // namespace quantelo
