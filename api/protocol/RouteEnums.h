#pragma once

// The enumerations of routes, time in force, chart periods, level 2 sides, holidays, dividends and custom
// lists; the route flag and trade mode option sets.

#include "protocol/EnumForm.h"
#include "protocol/OptionSet.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quantelo {

// The flags of a route (any combination of bits). The route model decides what
// each bit enables.
struct RouteFlag : OptionSet<RouteFlag> {
    using OptionSet::OptionSet;
    static const RouteFlag first;  // bit 1
    static const RouteFlag second; // bit 2
    static const RouteFlag third;  // bit 4
    static const RouteFlag fourth; // bit 8
};
inline constexpr RouteFlag RouteFlag::first{1};
inline constexpr RouteFlag RouteFlag::second{2};
inline constexpr RouteFlag RouteFlag::third{4};
inline constexpr RouteFlag RouteFlag::fourth{8};

// The trade modes of a route (any combination of bits); the bits carry the
// numbers of RouteTradeMode's `trade` and `info`.
struct VendorTradeMode : OptionSet<VendorTradeMode> {
    using OptionSet::OptionSet;
    static const VendorTradeMode trade; // bit 1
    static const VendorTradeMode info;  // bit 2
};
inline constexpr VendorTradeMode VendorTradeMode::trade{1};
inline constexpr VendorTradeMode VendorTradeMode::info{2};

enum class RouteTradeMode : std::int64_t {
    null = -1,
    trade = 1,
    info = 2,
};
QUANTELO_PROTOCOL_ENUM(RouteTradeMode)

// An order's time in force; 0 is no case.
enum class OrderValidity : std::int64_t {
    null = -1,
    day = 1,
    gtc = 2,
    ioc = 3,
    gtd = 4,
    fok = 5,
    moo = 6,
    moc = 7,
    auction = 8,
    gts = 9,
};
QUANTELO_PROTOCOL_ENUM(OrderValidity)

// "general.tif_day" and so on; empty for `null`.
std::string_view localizationKey(OrderValidity validity);
// The display text of the key, also the description; empty for `null`.
std::string localizedName(OrderValidity validity);
std::string description(OrderValidity validity);

// The validities offered for market orders when the settings are created.
inline constexpr std::array<OrderValidity, 6> kDefaultValidities = {
    OrderValidity::day, OrderValidity::gtc, OrderValidity::ioc,
    OrderValidity::fok, OrderValidity::gtd, OrderValidity::gts,
};

enum class ExerciseAction : std::int32_t {
    exercise = 0,
    cancel = 1,
};
QUANTELO_PROTOCOL_ENUM(ExerciseAction)

enum class SubscriptionAction : std::int64_t {
    subscribe = 0,
    unsubscribe = 1,
};
QUANTELO_PROTOCOL_ENUM(SubscriptionAction)

// Chart periods as the protocol numbers them; the values are not in
// declaration order and 7 is no case.
enum class KXChartPeriodType : std::int64_t {
    undefined = -1,
    m1 = 0,
    m5 = 1,
    m15 = 2,
    m30 = 9,
    h1 = 3,
    h4 = 10,
    d1 = 4,
    w1 = 5,
    mn1 = 6,
    tick = 8,
};
QUANTELO_PROTOCOL_ENUM(KXChartPeriodType)

// The side of a level 2 quote; 0 is no case.
enum class Level2QuoteSide : std::int8_t {
    null = -1,
    bid = 1,
    ask = 2,
};
QUANTELO_PROTOCOL_ENUM(Level2QuoteSide)

enum class HolidaysDayType : std::int64_t {
    notWorking = 0,
    shorted = 1,
    working = 2,
};
QUANTELO_PROTOCOL_ENUM(HolidaysDayType)

enum class DividendDateType : std::int8_t {
    exDate = 0,
    paymentDate = 1,
};
QUANTELO_PROTOCOL_ENUM(DividendDateType)

enum class CustomInstrumentListType : std::int32_t {
    thematicList = 0,
    sectorDefinition = 1,
    industryDefenition = 2,
    marketHeatMap = 3,
    indicesChart = 4,
};
QUANTELO_PROTOCOL_ENUM(CustomInstrumentListType)

} // namespace quantelo
