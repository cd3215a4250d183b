#include "protocol/RouteEnums.h"

#include "EnumTestSupport.h"

#include <unordered_set>

namespace quantelo {
namespace {

using test::IntCase;

const std::vector<IntCase> kRouteTradeModeExpected = {
    {"null", -1},
    {"trade", 1},
    {"info", 2},
};

const std::vector<IntCase> kOrderValidityExpected = {
    {"null", -1}, {"day", 1}, {"gtc", 2}, {"ioc", 3},     {"gtd", 4},
    {"fok", 5},   {"moo", 6}, {"moc", 7}, {"auction", 8}, {"gts", 9},
};

const std::vector<IntCase> kExerciseActionExpected = {
    {"exercise", 0},
    {"cancel", 1},
};

const std::vector<IntCase> kSubscriptionActionExpected = {
    {"subscribe", 0},
    {"unsubscribe", 1},
};

const std::vector<IntCase> kKXChartPeriodTypeExpected = {
    {"undefined", -1}, {"m1", 0}, {"m5", 1}, {"m15", 2}, {"m30", 9},  {"h1", 3},
    {"h4", 10},        {"d1", 4}, {"w1", 5}, {"mn1", 6}, {"tick", 8},
};

const std::vector<IntCase> kLevel2QuoteSideExpected = {
    {"null", -1},
    {"bid", 1},
    {"ask", 2},
};

const std::vector<IntCase> kHolidaysDayTypeExpected = {
    {"notWorking", 0},
    {"shorted", 1},
    {"working", 2},
};

const std::vector<IntCase> kDividendDateTypeExpected = {
    {"exDate", 0},
    {"paymentDate", 1},
};

const std::vector<IntCase> kCustomInstrumentListTypeExpected = {
    {"thematicList", 0},  {"sectorDefinition", 1}, {"industryDefenition", 2},
    {"marketHeatMap", 3}, {"indicesChart", 4},
};
TEST(RouteEnumsTest, TablesRoundTripAndGapsGiveNothing) {
    test::expectIntegerTable<RouteTradeMode>(kRouteTradeModeExpected);
    test::expectIntegerTable<OrderValidity>(kOrderValidityExpected);
    test::expectIntegerTable<ExerciseAction>(kExerciseActionExpected);
    test::expectIntegerTable<SubscriptionAction>(kSubscriptionActionExpected);
    test::expectIntegerTable<KXChartPeriodType>(kKXChartPeriodTypeExpected);
    test::expectIntegerTable<Level2QuoteSide>(kLevel2QuoteSideExpected);
    test::expectIntegerTable<HolidaysDayType>(kHolidaysDayTypeExpected);
    test::expectIntegerTable<DividendDateType>(kDividendDateTypeExpected);
    test::expectIntegerTable<CustomInstrumentListType>(kCustomInstrumentListTypeExpected);
}

TEST(RouteEnumsTest, EdgeValues) {
    EXPECT_FALSE(fromRaw<RouteTradeMode>(0));
    EXPECT_FALSE(fromRaw<Level2QuoteSide>(0));
    EXPECT_EQ(fromRaw<RouteTradeMode>(-1), RouteTradeMode::null);
    EXPECT_EQ(fromRaw<Level2QuoteSide>(-1), Level2QuoteSide::null);

    EXPECT_FALSE(fromRaw<KXChartPeriodType>(7));
    EXPECT_EQ(fromRaw<KXChartPeriodType>(9), KXChartPeriodType::m30);
    EXPECT_EQ(fromRaw<KXChartPeriodType>(10), KXChartPeriodType::h4);

    EXPECT_FALSE(fromRaw<OrderValidity>(0));
    EXPECT_FALSE(fromRaw<OrderValidity>(10));
}

TEST(RouteEnumsTest, ValidityTexts) {
    EXPECT_EQ(localizationKey(OrderValidity::auction), "general.tif_auction");
    EXPECT_EQ(localizationKey(OrderValidity::day), "general.tif_day");
    EXPECT_EQ(localizationKey(OrderValidity::gts), "general.tif_gts");
    EXPECT_EQ(localizationKey(OrderValidity::null), "");
    // Every case but `null` has the key "general.tif_" and its case name.
    for (const auto& c : enumCases<OrderValidity>()) {
        if (c.value != OrderValidity::null) {
            EXPECT_EQ(localizationKey(c.value), "general.tif_" + std::string(c.name));
        }
    }

    test::ScopedStringTable strings({{"general.tif_day", "Day"}, {"", "EMPTY"}});
    EXPECT_EQ(localizedName(OrderValidity::day), "Day");
    EXPECT_EQ(description(OrderValidity::day), "Day");
    EXPECT_EQ(description(OrderValidity::null), "");
    EXPECT_EQ(description(OrderValidity::gtc), "general.tif_gtc");

    EXPECT_EQ(kDefaultValidities, (std::array{OrderValidity::day, OrderValidity::gtc, OrderValidity::ioc,
                                              OrderValidity::fok, OrderValidity::gtd, OrderValidity::gts}));
}

TEST(RouteEnumsTest, RouteFlagSetOperations) {
    EXPECT_TRUE(RouteFlag(0).isEmpty());
    EXPECT_FALSE(RouteFlag(0).contains(RouteFlag::first));

    const RouteFlag five(5);
    EXPECT_TRUE(five.contains(RouteFlag::first));
    EXPECT_TRUE(five.contains(RouteFlag::third));
    EXPECT_FALSE(five.contains(RouteFlag::second));
    EXPECT_FALSE(five.contains(RouteFlag::fourth));

    RouteFlag twelve(12);
    EXPECT_TRUE(twelve.contains(RouteFlag::third));
    EXPECT_TRUE(twelve.contains(RouteFlag::fourth));
    const auto again = twelve.insert(RouteFlag::third);
    EXPECT_FALSE(again.inserted);
    EXPECT_EQ(twelve.rawValue(), 12u);
    const auto added = twelve.insert(RouteFlag(3)); // bits 1 and 2, both missing
    EXPECT_TRUE(added.inserted);
    EXPECT_EQ(twelve.rawValue(), 15u);

    RouteFlag partly(4);
    EXPECT_TRUE(partly.insert(RouteFlag(6)).inserted); // bit 2 was missing, bit 4 was not
    EXPECT_EQ(partly.rawValue(), 6u);

    RouteFlag removing(6);
    EXPECT_EQ(removing.remove(RouteFlag(12)), RouteFlag(4)); // only the bits that were set
    EXPECT_EQ(removing.rawValue(), 2u);
    EXPECT_FALSE(removing.remove(RouteFlag::first).has_value());
    EXPECT_EQ(removing.rawValue(), 2u);

    const RouteFlag a(0b0110), b(0b0011);
    EXPECT_EQ((a | b).rawValue(), 0b0111u);
    EXPECT_EQ((a & b).rawValue(), 0b0010u);
    EXPECT_EQ((a ^ b).rawValue(), 0b0101u);
    EXPECT_EQ((a - b).rawValue(), 0b0100u);
    EXPECT_TRUE(RouteFlag(2).isSubset(a));
    EXPECT_FALSE(b.isSubset(a));
    EXPECT_TRUE(a.isSuperset(RouteFlag(4)));
    EXPECT_TRUE(RouteFlag(1).isDisjoint(a));
    EXPECT_FALSE(b.isDisjoint(a));
    EXPECT_TRUE(RouteFlag(0).isSubset(RouteFlag(0)));

    // Unknown bits are kept as they are.
    const RouteFlag high(0xF000'0000'0000'0001ull);
    EXPECT_EQ(high.rawValue(), 0xF000'0000'0000'0001ull);
    EXPECT_TRUE(high.contains(RouteFlag::first));

    EXPECT_EQ((RouteFlag{RouteFlag::first, RouteFlag::fourth}).rawValue(), 9u);
    std::unordered_set<RouteFlag, OptionSetHash<RouteFlag>> keys{RouteFlag(1), RouteFlag{RouteFlag::first}};
    EXPECT_EQ(keys.size(), 1u);
}

TEST(RouteEnumsTest, VendorTradeModeMembers) {
    const VendorTradeMode both(3);
    EXPECT_TRUE(both.contains(VendorTradeMode::trade));
    EXPECT_TRUE(both.contains(VendorTradeMode::info));
    EXPECT_EQ(VendorTradeMode::trade.rawValue(), static_cast<std::uint64_t>(rawValue(RouteTradeMode::trade)));
    EXPECT_EQ(VendorTradeMode::info.rawValue(), static_cast<std::uint64_t>(rawValue(RouteTradeMode::info)));
    EXPECT_EQ((VendorTradeMode{VendorTradeMode::trade, VendorTradeMode::info}), both);
    EXPECT_FALSE(VendorTradeMode(2).contains(VendorTradeMode::trade));
}

} // namespace
} // namespace quantelo
