/*
 * Pairs the enumerations for routes, order validity, subscriptions, chart periods, quotes,
 * holidays, dividends and instrument lists with their case texts, and gives order validities a
 * display text. The tables are constants private to this source, each passed with its type to a
 * macro line below. Only `OrderValidity` has display functions: `description` calls
 * `localizedName`, which looks up the key from `localizationKey` unless that key is empty.
 */
#include "protocol/RouteEnums.h"

#include "protocol/EnumTable.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

namespace {

constexpr EnumCase<RouteTradeMode> kRouteTradeModeCases[] = {
    {RouteTradeMode::null, "null"},
    {RouteTradeMode::trade, "trade"},
    {RouteTradeMode::info, "info"},
};

// `null` has a case text, "null", but no localization key, so its display text is empty. The case
// text and the display text are therefore not interchangeable.
constexpr EnumCase<OrderValidity> kOrderValidityCases[] = {
    {OrderValidity::null, "null"}, {OrderValidity::day, "day"}, {OrderValidity::gtc, "gtc"},
    {OrderValidity::ioc, "ioc"},   {OrderValidity::gtd, "gtd"}, {OrderValidity::fok, "fok"},
    {OrderValidity::moo, "moo"},   {OrderValidity::moc, "moc"}, {OrderValidity::auction, "auction"},
    {OrderValidity::gts, "gts"},
};

constexpr EnumCase<ExerciseAction> kExerciseActionCases[] = {
    {ExerciseAction::exercise, "exercise"},
    {ExerciseAction::cancel, "cancel"},
};

constexpr EnumCase<SubscriptionAction> kSubscriptionActionCases[] = {
    {SubscriptionAction::subscribe, "subscribe"},
    {SubscriptionAction::unsubscribe, "unsubscribe"},
};

// The rows run from the shortest named period to the longest, with `undefined` before them and
// `tick` at the end. A row's place in the table is not a measure of its length.
constexpr EnumCase<KXChartPeriodType> kKXChartPeriodTypeCases[] = {
    {KXChartPeriodType::undefined, "undefined"},
    {KXChartPeriodType::m1, "m1"},
    {KXChartPeriodType::m5, "m5"},
    {KXChartPeriodType::m15, "m15"},
    {KXChartPeriodType::m30, "m30"},
    {KXChartPeriodType::h1, "h1"},
    {KXChartPeriodType::h4, "h4"},
    {KXChartPeriodType::d1, "d1"},
    {KXChartPeriodType::w1, "w1"},
    {KXChartPeriodType::mn1, "mn1"},
    {KXChartPeriodType::tick, "tick"},
};

constexpr EnumCase<Level2QuoteSide> kLevel2QuoteSideCases[] = {
    {Level2QuoteSide::null, "null"},
    {Level2QuoteSide::bid, "bid"},
    {Level2QuoteSide::ask, "ask"},
};

constexpr EnumCase<HolidaysDayType> kHolidaysDayTypeCases[] = {
    {HolidaysDayType::notWorking, "notWorking"},
    {HolidaysDayType::shorted, "shorted"},
    {HolidaysDayType::working, "working"},
};

constexpr EnumCase<DividendDateType> kDividendDateTypeCases[] = {
    {DividendDateType::exDate, "exDate"},
    {DividendDateType::paymentDate, "paymentDate"},
};

// The texts copy the enumerators exactly, `industryDefenition` included; they are separate
// literals and do not follow a rename.
constexpr EnumCase<CustomInstrumentListType> kCustomInstrumentListTypeCases[] = {
    {CustomInstrumentListType::thematicList, "thematicList"},
    {CustomInstrumentListType::sectorDefinition, "sectorDefinition"},
    {CustomInstrumentListType::industryDefenition, "industryDefenition"},
    {CustomInstrumentListType::marketHeatMap, "marketHeatMap"},
    {CustomInstrumentListType::indicesChart, "indicesChart"},
};

} // namespace

// Each line refers to a table by name, so it has to stay below the tables. Type and table must
// match.
QUANTELO_DEFINE_PROTOCOL_ENUM(RouteTradeMode, kRouteTradeModeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(OrderValidity, kOrderValidityCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(ExerciseAction, kExerciseActionCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(SubscriptionAction, kSubscriptionActionCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(KXChartPeriodType, kKXChartPeriodTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(Level2QuoteSide, kLevel2QuoteSideCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(HolidaysDayType, kHolidaysDayTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(DividendDateType, kDividendDateTypeCases)
QUANTELO_DEFINE_PROTOCOL_ENUM(CustomInstrumentListType, kCustomInstrumentListTypeCases)

std::string_view localizationKey(OrderValidity validity) {
    // Each key here is "general.tif_" followed by the case text, as in "general.tif_gtc" for
    // `gtc`. They are written out in full because the function returns a view: a literal outlives
    // the call, a string joined here would not.
    switch (validity) {
    case OrderValidity::day: return "general.tif_day";
    case OrderValidity::gtc: return "general.tif_gtc";
    case OrderValidity::ioc: return "general.tif_ioc";
    case OrderValidity::gtd: return "general.tif_gtd";
    case OrderValidity::fok: return "general.tif_fok";
    case OrderValidity::moo: return "general.tif_moo";
    case OrderValidity::moc: return "general.tif_moc";
    case OrderValidity::auction: return "general.tif_auction";
    case OrderValidity::gts: return "general.tif_gts";
    // `null` ends here, and so would a validity added without a key of its own; it would then
    // display as empty text with no error.
    default: return {};
    }
}

std::string localizedName(OrderValidity validity) {
    const auto key = localizationKey(validity);
    // An empty key skips `localized` altogether, so the result for `null` does not depend on how a
    // lookup treats an empty key.
    return key.empty() ? std::string() : localized(key);
}

std::string description(OrderValidity validity) { return localizedName(validity); }

} // namespace quantelo
