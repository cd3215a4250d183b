/*
 * Names the panels and turns each one into its localization key and display text. The table pairs
 * enumerators with their spellings and is handed to the enum macro. localizationKey asks caseName
 * for a spelling and derives the key from it, after a switch has taken out the panels whose key
 * does not follow the rule. localizedName looks that key up, and description goes through
 * localizedName, so the two texts cannot drift apart.
 */
#include "protocol/KXPanelId.h"

#include "protocol/EnumTable.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

namespace {

// Every enumerator of the header has one row, with its spelling repeated exactly. A panel added
// there needs a row here too, and the prefix matters: localizationKey tests the name for
// "desktop_". Some names differ in letter case alone where they overlap, as desktop_SuperDOM and
// desktop_SuperDomOE do, so copy the spelling instead of normalizing it.
constexpr EnumCase<KXPanelId> kKXPanelIdCases[] = {
    {KXPanelId::backOffice, "backOffice"},
    {KXPanelId::desktop_Other, "desktop_Other"},
    {KXPanelId::desktop_TableAlert, "desktop_TableAlert"},
    {KXPanelId::desktop_CustomColumn, "desktop_CustomColumn"},
    {KXPanelId::desktop_SDK, "desktop_SDK"},
    {KXPanelId::desktop_OE, "desktop_OE"},
    {KXPanelId::desktop_MarketDepth, "desktop_MarketDepth"},
    {KXPanelId::desktop_Matrix, "desktop_Matrix"},
    {KXPanelId::desktop_Chart_OE, "desktop_Chart_OE"},
    {KXPanelId::desktop_ChartVisual, "desktop_ChartVisual"},
    {KXPanelId::desktop_Positions_HotBtn, "desktop_Positions_HotBtn"},
    {KXPanelId::desktop_Positions_DC, "desktop_Positions_DC"},
    {KXPanelId::desktop_Orders_HotBtn, "desktop_Orders_HotBtn"},
    {KXPanelId::desktop_Orders_DC, "desktop_Orders_DC"},
    {KXPanelId::desktop_OptionMaster, "desktop_OptionMaster"},
    {KXPanelId::desktop_SavedOrders, "desktop_SavedOrders"},
    {KXPanelId::desktop_Scalper, "desktop_Scalper"},
    {KXPanelId::desktop_HotBtn, "desktop_HotBtn"},
    {KXPanelId::desktop_ChartVisual_DC, "desktop_ChartVisual_DC"},
    {KXPanelId::desktop_TradingSystemList, "desktop_TradingSystemList"},
    {KXPanelId::desktop_MatrixOE, "desktop_MatrixOE"},
    {KXPanelId::desktop_MamOE, "desktop_MamOE"},
    {KXPanelId::desktop_SuperDOM, "desktop_SuperDOM"},
    {KXPanelId::desktop_SuperDomOE, "desktop_SuperDomOE"},
    {KXPanelId::desktop_TradingIdeas, "desktop_TradingIdeas"},
    {KXPanelId::desktop_PortfolioManager, "desktop_PortfolioManager"},
    {KXPanelId::desktop_Positions_CM, "desktop_Positions_CM"},
    {KXPanelId::desktop_WorkingOrders_CM, "desktop_WorkingOrders_CM"},
    {KXPanelId::desktop_ChartVisual_CM, "desktop_ChartVisual_CM"},
    {KXPanelId::desktop_Alort, "desktop_Alort"},
    {KXPanelId::web_ChartOE, "web_ChartOE"},
    {KXPanelId::web_ChartVisualTrading, "web_ChartVisualTrading"},
    {KXPanelId::web_ChartVisualTrading_DC, "web_ChartVisualTrading_DC"},
    {KXPanelId::web_MarketDepth, "web_MarketDepth"},
    {KXPanelId::web_OE, "web_OE"},
    {KXPanelId::web_OptionMaster, "web_OptionMaster"},
    {KXPanelId::web_OrdersPanel_HotBtn, "web_OrdersPanel_HotBtn"},
    {KXPanelId::web_OrdersPanel_DC, "web_OrdersPanel_DC"},
    {KXPanelId::web_PositionsPanel_HotBtn, "web_PositionsPanel_HotBtn"},
    {KXPanelId::web_PositionsPanel_DC, "web_PositionsPanel_DC"},
    {KXPanelId::web_PortfolioManager, "web_PortfolioManager"},
    {KXPanelId::web_chartVisual_CM, "web_chartVisual_CM"},
    {KXPanelId::web_WorkingOrders_CM, "web_WorkingOrders_CM"},
    {KXPanelId::web_PositionsPanel_CM, "web_PositionsPanel_CM"},
    {KXPanelId::web_Other, "web_Other"},
    {KXPanelId::web_Alort, "web_Alort"},
    {KXPanelId::mac_Alort, "mac_Alort"},
    {KXPanelId::mob_ChartOE, "mob_ChartOE"},
    {KXPanelId::mob_WL_OE, "mob_WL_OE"},
    {KXPanelId::mob_MarketDepth, "mob_MarketDepth"},
    {KXPanelId::mob_Orders_HotBtn, "mob_Orders_HotBtn"},
    {KXPanelId::mob_Positions_HotBtn, "mob_Positions_HotBtn"},
    {KXPanelId::mob_TabletChartVisual_HotBtn, "mob_TabletChartVisual_HotBtn"},
    {KXPanelId::mob_CancelAllOrders, "mob_CancelAllOrders"},
    {KXPanelId::mob_CancelAllPositions, "mob_CancelAllPositions"},
    {KXPanelId::mob_Other, "mob_Other"},
    {KXPanelId::mob_PortfolioManager, "mob_PortfolioManager"},
    {KXPanelId::mob_ChartVisualTrading, "mob_ChartVisualTrading"},
    {KXPanelId::mob_TradingIdeas, "mob_TradingIdeas"},
    {KXPanelId::mob_Options, "mob_Options"},
    {KXPanelId::mob_Inv_Chart_OE, "mob_Inv_Chart_OE"},
    {KXPanelId::mob_Inv_WL_Option_OE, "mob_Inv_WL_Option_OE"},
    {KXPanelId::mob_Inv_Assets, "mob_Inv_Assets"},
    {KXPanelId::mob_Inv_PositionsIncrease, "mob_Inv_PositionsIncrease"},
    {KXPanelId::mob_Inv_CancelOrder, "mob_Inv_CancelOrder"},
    {KXPanelId::mob_Inv_ClosePosition, "mob_Inv_ClosePosition"},
    {KXPanelId::mob_Inv_TradingIdeas, "mob_Inv_TradingIdeas"},
    {KXPanelId::mob_Inv_Other, "mob_Inv_Other"},
    {KXPanelId::android_Alort, "android_Alort"},
    {KXPanelId::ios_Alort, "ios_Alort"},
    {KXPanelId::server_CancelAllOrders, "server_CancelAllOrders"},
    {KXPanelId::server_CloseAllPositions, "server_CloseAllPositions"},
    {KXPanelId::server_Other, "server_Other"},
    {KXPanelId::server_Rest, "server_Rest"},
    {KXPanelId::server_Server, "server_Server"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(KXPanelId, kKXPanelIdCases)

std::string localizationKey(KXPanelId panel) {
    // Only the exceptions are listed. The rule further down would give "panelID.backOffice",
    // "panelID.desktop.Chart_OE" and "panelID.web_chartVisual_CM", where the keys in use are
    // spelled differently, in the last case by a single capital letter. Other panels leave through
    // default.
    switch (panel) {
    case KXPanelId::backOffice: return "panelID.Other";
    case KXPanelId::desktop_Chart_OE: return "panelID.desktop.ChartOE";
    case KXPanelId::web_chartVisual_CM: return "panelID.web_ChartVisual_CM";
    default: break;
    }
    constexpr std::string_view desktop = "desktop_";
    const auto name = caseName(panel);
    // A value cast from a number without an enumerator, such as 5, may have no name; the empty key
    // then keeps a bare "panelID." from being returned.
    if (name.empty())
        return {};
    // The prefix is cut off and replaced by a dotted part: "desktop_OE" loses its first 8
    // characters and gives "panelID.desktop.OE". The std::string copy is needed because a string
    // literal and a string_view cannot be joined with +.
    if (name.starts_with(desktop))
        return "panelID.desktop." + std::string(name.substr(desktop.size()));
    // The remaining names keep their prefix and underscores, so "mob_WL_OE" gives
    // "panelID.mob_WL_OE".
    return "panelID." + std::string(name);
}

std::string localizedName(KXPanelId panel) { return localized(localizationKey(panel)); }

std::string description(KXPanelId panel) { return localizedName(panel); }

} // namespace quantelo
