#include "protocol/KXPanelId.h"

#include "EnumTestSupport.h"

#include <utility>

namespace quantelo {
namespace {

using test::IntCase;

const std::vector<IntCase> kKXPanelIdExpected = {
    {"backOffice", -2},
    {"desktop_Other", 0},
    {"desktop_TableAlert", 1},
    {"desktop_CustomColumn", 2},
    {"desktop_SDK", 3},
    {"desktop_OE", 4},
    {"desktop_MarketDepth", 6},
    {"desktop_Matrix", 7},
    {"desktop_Chart_OE", 8},
    {"desktop_ChartVisual", 9},
    {"desktop_Positions_HotBtn", 11},
    {"desktop_Positions_DC", 12},
    {"desktop_Orders_HotBtn", 13},
    {"desktop_Orders_DC", 14},
    {"desktop_OptionMaster", 15},
    {"desktop_SavedOrders", 16},
    {"desktop_Scalper", 17},
    {"desktop_HotBtn", 18},
    {"desktop_ChartVisual_DC", 19},
    {"desktop_TradingSystemList", 20},
    {"desktop_MatrixOE", 21},
    {"desktop_MamOE", 22},
    {"desktop_SuperDOM", 24},
    {"desktop_SuperDomOE", 25},
    {"desktop_TradingIdeas", 26},
    {"desktop_PortfolioManager", 27},
    {"desktop_Positions_CM", 28},
    {"desktop_WorkingOrders_CM", 29},
    {"desktop_ChartVisual_CM", 30},
    {"desktop_Alort", 105},
    {"web_ChartOE", 50},
    {"web_ChartVisualTrading", 51},
    {"web_ChartVisualTrading_DC", 52},
    {"web_MarketDepth", 53},
    {"web_OE", 54},
    {"web_OptionMaster", 56},
    {"web_OrdersPanel_HotBtn", 57},
    {"web_OrdersPanel_DC", 58},
    {"web_PositionsPanel_HotBtn", 59},
    {"web_PositionsPanel_DC", 60},
    {"web_PortfolioManager", 61},
    {"web_chartVisual_CM", 62},
    {"web_WorkingOrders_CM", 63},
    {"web_PositionsPanel_CM", 64},
    {"web_Other", 100},
    {"web_Alort", 106},
    {"mac_Alort", 107},
    {"mob_ChartOE", 70},
    {"mob_WL_OE", 71},
    {"mob_MarketDepth", 72},
    {"mob_Orders_HotBtn", 73},
    {"mob_Positions_HotBtn", 74},
    {"mob_TabletChartVisual_HotBtn", 75},
    {"mob_CancelAllOrders", 76},
    {"mob_CancelAllPositions", 77},
    {"mob_Other", 78},
    {"mob_PortfolioManager", 79},
    {"mob_ChartVisualTrading", 80},
    {"mob_TradingIdeas", 81},
    {"mob_Options", 110},
    {"mob_Inv_Chart_OE", 82},
    {"mob_Inv_WL_Option_OE", 83},
    {"mob_Inv_Assets", 84},
    {"mob_Inv_PositionsIncrease", 85},
    {"mob_Inv_CancelOrder", 86},
    {"mob_Inv_ClosePosition", 87},
    {"mob_Inv_TradingIdeas", 88},
    {"mob_Inv_Other", 89},
    {"android_Alort", 108},
    {"ios_Alort", 109},
    {"server_CancelAllOrders", 97},
    {"server_CloseAllPositions", 98},
    {"server_Other", 101},
    {"server_Rest", 102},
    {"server_Server", -1},
};

// The raw values between -2 and 110 that name no panel.
const std::pair<int, int> kPanelGapRuns[] = {{5, 5},   {10, 10}, {23, 23}, {31, 49},   {55, 55},
                                             {65, 69}, {90, 96}, {99, 99}, {103, 103}, {104, 104}};

TEST(PanelIdTest, AllCasesRoundTripAndGapsGiveNothing) {
    ASSERT_EQ(kKXPanelIdExpected.size(), 75u);
    test::expectIntegerTable<KXPanelId>(kKXPanelIdExpected);

    std::set<std::int64_t> covered;
    for (const auto& c : kKXPanelIdExpected)
        covered.insert(c.raw);
    for (auto [first, last] : kPanelGapRuns) {
        for (int raw = first; raw <= last; ++raw) {
            EXPECT_TRUE(covered.insert(raw).second) << raw << " is both a gap and a case";
            EXPECT_FALSE(fromRaw<KXPanelId>(raw)) << raw;
        }
    }
    EXPECT_EQ(covered.size(), 113u); // -2 to 110
    EXPECT_EQ(*covered.begin(), -2);
    EXPECT_EQ(*covered.rbegin(), 110);
}

TEST(PanelIdTest, EdgeValues) {
    EXPECT_EQ(fromRaw<KXPanelId>(-2), KXPanelId::backOffice);
    EXPECT_EQ(fromRaw<KXPanelId>(-1), KXPanelId::server_Server);
    EXPECT_EQ(fromRaw<KXPanelId>(0), KXPanelId::desktop_Other);
    EXPECT_EQ(fromRaw<KXPanelId>(105), KXPanelId::desktop_Alort);
    EXPECT_EQ(fromRaw<KXPanelId>(110), KXPanelId::mob_Options);
    for (int raw : {5, 10, 23, 31, 49, 55, 99, 103, 104, -3, 111})
        EXPECT_FALSE(fromRaw<KXPanelId>(raw)) << raw;
    // Declaration order does not follow the raw values.
    const auto cases = enumCases<KXPanelId>();
    EXPECT_EQ(cases.front().value, KXPanelId::backOffice);
    EXPECT_EQ(cases[29].value, KXPanelId::desktop_Alort);
    EXPECT_EQ(cases.back().value, KXPanelId::server_Server);
}

TEST(PanelIdTest, LocalizationKeys) {
    const std::pair<KXPanelId, std::string_view> keys[] = {
        {KXPanelId::backOffice, "panelID.Other"},
        {KXPanelId::desktop_Other, "panelID.desktop.Other"},
        {KXPanelId::desktop_OE, "panelID.desktop.OE"},
        {KXPanelId::desktop_Chart_OE, "panelID.desktop.ChartOE"},
        {KXPanelId::desktop_Positions_HotBtn, "panelID.desktop.Positions_HotBtn"},
        {KXPanelId::desktop_Alort, "panelID.desktop.Alort"},
        {KXPanelId::web_OE, "panelID.web_OE"},
        {KXPanelId::web_chartVisual_CM, "panelID.web_ChartVisual_CM"},
        {KXPanelId::mac_Alort, "panelID.mac_Alort"},
        {KXPanelId::mob_Inv_Assets, "panelID.mob_Inv_Assets"},
        {KXPanelId::server_Rest, "panelID.server_Rest"},
        {KXPanelId::server_Server, "panelID.server_Server"},
    };
    for (const auto& [panel, key] : keys)
        EXPECT_EQ(localizationKey(panel), key) << caseName(panel);

    // No two panels share a key.
    std::set<std::string> distinct;
    for (const auto& c : enumCases<KXPanelId>())
        EXPECT_TRUE(distinct.insert(localizationKey(c.value)).second) << c.name;

    test::ScopedStringTable strings({{"panelID.desktop.OE", "Order entry"}});
    EXPECT_EQ(localizedName(KXPanelId::desktop_OE), "Order entry");
    EXPECT_EQ(description(KXPanelId::desktop_OE), "Order entry");
    EXPECT_EQ(description(KXPanelId::web_OE), "panelID.web_OE");
}

} // namespace
} // namespace quantelo
