#include "protocol/MarketDataEnums.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

constexpr EnumCase<MDQuoteType> kMDQuoteTypeCases[] = {
    {MDQuoteType::none, "none"},
    {MDQuoteType::indicativeAuctionPrice, "indicativeAuctionPrice"},
    {MDQuoteType::forbiddenPrice, "forbiddenPrice"},
};

constexpr EnumCase<QuoteGrowthType> kQuoteGrowthTypeCases[] = {
    {QuoteGrowthType::undefined, "undefined"},
    {QuoteGrowthType::equal, "equal"},
    {QuoteGrowthType::up, "up"},
    {QuoteGrowthType::down, "down"},
};

constexpr EnumCase<SubscriptionPeriodicity> kSubscriptionPeriodicityCases[] = {
    {SubscriptionPeriodicity::incremental, "incremental"},
    {SubscriptionPeriodicity::snapshot, "snapshot"},
};

constexpr EnumCase<KXSubscriptionType> kKXSubscriptionTypeCases[] = {
    {KXSubscriptionType::none, "none"},
    {KXSubscriptionType::quoteLevel1, "quoteLevel1"},
    {KXSubscriptionType::quoteLevel2, "quoteLevel2"},
    {KXSubscriptionType::quoteLevel3, "quoteLevel3"},
    {KXSubscriptionType::price, "price"},
    {KXSubscriptionType::idbm, "idbm"},
};

constexpr EnumCase<KXSubscriptionStatus> kKXSubscriptionStatusCases[] = {
    {KXSubscriptionStatus::ok, "ok"},
    {KXSubscriptionStatus::denied, "denied"},
    {KXSubscriptionStatus::noSuchRoute, "noSuchRoute"},
    {KXSubscriptionStatus::noMuchPermission, "noMuchPermission"},
    {KXSubscriptionStatus::level1Denied, "level1Denied"},
    {KXSubscriptionStatus::level2Denied, "level2Denied"},
    {KXSubscriptionStatus::tradesDenied, "tradesDenied"},
    {KXSubscriptionStatus::optionsDenied, "optionsDenied"},
};

constexpr EnumCase<HighLowType> kHighLowTypeCases[] = {
    {HighLowType::none, "none"},
    {HighLowType::touchHigh, "touchHigh"},
    {HighLowType::touchLow, "touchLow"},
    {HighLowType::breakingHigh, "breakingHigh"},
    {HighLowType::breakingLow, "breakingLow"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(MDQuoteType, kMDQuoteTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(QuoteGrowthType, kQuoteGrowthTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(SubscriptionPeriodicity, kSubscriptionPeriodicityCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(KXSubscriptionType, kKXSubscriptionTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(KXSubscriptionStatus, kKXSubscriptionStatusCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(HighLowType, kHighLowTypeCases)

} // namespace quantelo
