/*
 * Pairs the cases of four trading-session enumerations with their text names and classifies
 * session periods as main session or extended hours. The tables are constant and private to this
 * translation unit, and each is handed by name to a macro line below it, so it must be declared
 * before that line. The two predicates do not consult the tables: they switch on the period
 * itself, hold no state and answer false for whatever they do not list.
 */
#include "protocol/TradingSessionEnums.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<TradeSessionDayPeriodType> kTradeSessionDayPeriodTypeCases[] = {
    {TradeSessionDayPeriodType::null, "null"},
    {TradeSessionDayPeriodType::preOpen, "preOpen"},
    {TradeSessionDayPeriodType::main, "main"},
    {TradeSessionDayPeriodType::postClose, "postClose"},
    {TradeSessionDayPeriodType::beforeMarket, "beforeMarket"},
    {TradeSessionDayPeriodType::afterMarket, "afterMarket"},
};

// The rows follow the enum's declaration order, which is not the raw order:
// `beforeMarketContinuous` (15) stands second and `mainContinuous2` (2) comes after
// `inBetweenClearing` (7). A row's position therefore must not be taken for its raw value.
constexpr EnumCase<TradeSessionPeriodType> kTradeSessionPeriodTypeCases[] = {
    {TradeSessionPeriodType::null, "null"},
    {TradeSessionPeriodType::beforeMarketContinuous, "beforeMarketContinuous"},
    {TradeSessionPeriodType::auctionPreOpen, "auctionPreOpen"},
    {TradeSessionPeriodType::preOpenContinuous, "preOpenContinuous"},
    {TradeSessionPeriodType::preCloseAuction, "preCloseAuction"},
    {TradeSessionPeriodType::preMainOpenAuction, "preMainOpenAuction"},
    {TradeSessionPeriodType::openAuction, "openAuction"},
    {TradeSessionPeriodType::mainContinuous1, "mainContinuous1"},
    {TradeSessionPeriodType::inBetweenClearing, "inBetweenClearing"},
    {TradeSessionPeriodType::mainContinuous2, "mainContinuous2"},
    {TradeSessionPeriodType::mainCloseAuction, "mainCloseAuction"},
    {TradeSessionPeriodType::mainClearing, "mainClearing"},
    {TradeSessionPeriodType::settlementClearing, "settlementClearing"},
    {TradeSessionPeriodType::postOpenAuction, "postOpenAuction"},
    {TradeSessionPeriodType::postContinuous, "postContinuous"},
    {TradeSessionPeriodType::postCloseAuction, "postCloseAuction"},
    {TradeSessionPeriodType::finalSettlementClearing, "finalSettlementClearing"},
    {TradeSessionPeriodType::afterMarketContinuous1, "afterMarketContinuous1"},
    {TradeSessionPeriodType::afterMarketContinuous2, "afterMarketContinuous2"},
};

// Two names here also occur among the periods with other raw values: `inBetweenClearing` is 3 here
// and 7 there, `settlementClearing` is 4 here and 10 there. A name or number means something only
// together with its enumeration.
constexpr EnumCase<TradeSessionSubPeriodType> kTradeSessionSubPeriodTypeCases[] = {
    {TradeSessionSubPeriodType::null, "null"},
    {TradeSessionSubPeriodType::auctionPreCross, "auctionPreCross"},
    {TradeSessionSubPeriodType::auctionFreeze, "auctionFreeze"},
    {TradeSessionSubPeriodType::continuous, "continuous"},
    {TradeSessionSubPeriodType::inBetweenClearing, "inBetweenClearing"},
    {TradeSessionSubPeriodType::settlementClearing, "settlementClearing"},
};

constexpr EnumCase<TradeSessionAllowedOperationType> kTradeSessionAllowedOperationTypeCases[] = {
    {TradeSessionAllowedOperationType::null, "null"},
    {TradeSessionAllowedOperationType::orderEntry, "orderEntry"},
    {TradeSessionAllowedOperationType::modify, "modify"},
    {TradeSessionAllowedOperationType::cancel, "cancel"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(TradeSessionDayPeriodType, kTradeSessionDayPeriodTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(TradeSessionPeriodType, kTradeSessionPeriodTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(TradeSessionSubPeriodType, kTradeSessionSubPeriodTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(TradeSessionAllowedOperationType, kTradeSessionAllowedOperationTypeCases)

bool isMainSessionPeriod(TradeSessionPeriodType type) {
    // The cases are listed one by one because the raw values form no usable range: the set is -1,
    // 1, 2 and 6 to 9, while 0 and 3 to 5 lie outside it.
    switch (type) {
    // `null` counts as main session, so a period without a known type is treated like a main one.
    case TradeSessionPeriodType::null:
    case TradeSessionPeriodType::openAuction:
    case TradeSessionPeriodType::mainContinuous1:
    case TradeSessionPeriodType::inBetweenClearing:
    case TradeSessionPeriodType::mainContinuous2:
    case TradeSessionPeriodType::mainCloseAuction:
    case TradeSessionPeriodType::mainClearing: return true;
    // A newly added period lands here and is not main until it is listed above.
    // `settlementClearing` and `preMainOpenAuction` end here too.
    default: return false;
    }
}

bool isExtendedHours(TradeSessionPeriodType type) {
    switch (type) {
    case TradeSessionPeriodType::beforeMarketContinuous:
    case TradeSessionPeriodType::afterMarketContinuous1:
    case TradeSessionPeriodType::afterMarketContinuous2: return true;
    // `null` gives false here but true in `isMainSessionPeriod`. Periods such as `postContinuous`
    // are false in both, so the two answers are not opposites.
    default: return false;
    }
}

} // namespace quantelo
