#pragma once

// The place in a client program from which a trading operation or an alert was started.

#include "protocol/EnumForm.h"

#include <cstdint>
#include <string>

namespace quantelo {

// Declaration order does not follow the raw values (-2 to 110, with gaps).
enum class KXPanelId : std::int64_t {
    backOffice = -2,
    desktop_Other = 0,
    desktop_TableAlert = 1,
    desktop_CustomColumn = 2,
    desktop_SDK = 3,
    desktop_OE = 4,
    desktop_MarketDepth = 6,
    desktop_Matrix = 7,
    desktop_Chart_OE = 8,
    desktop_ChartVisual = 9,
    desktop_Positions_HotBtn = 11,
    desktop_Positions_DC = 12,
    desktop_Orders_HotBtn = 13,
    desktop_Orders_DC = 14,
    desktop_OptionMaster = 15,
    desktop_SavedOrders = 16,
    desktop_Scalper = 17,
    desktop_HotBtn = 18,
    desktop_ChartVisual_DC = 19,
    desktop_TradingSystemList = 20,
    desktop_MatrixOE = 21,
    desktop_MamOE = 22,
    desktop_SuperDOM = 24,
    desktop_SuperDomOE = 25,
    desktop_TradingIdeas = 26,
    desktop_PortfolioManager = 27,
    desktop_Positions_CM = 28,
    desktop_WorkingOrders_CM = 29,
    desktop_ChartVisual_CM = 30,
    desktop_Alort = 105,
    web_ChartOE = 50,
    web_ChartVisualTrading = 51,
    web_ChartVisualTrading_DC = 52,
    web_MarketDepth = 53,
    web_OE = 54,
    web_OptionMaster = 56,
    web_OrdersPanel_HotBtn = 57,
    web_OrdersPanel_DC = 58,
    web_PositionsPanel_HotBtn = 59,
    web_PositionsPanel_DC = 60,
    web_PortfolioManager = 61,
    web_chartVisual_CM = 62,
    web_WorkingOrders_CM = 63,
    web_PositionsPanel_CM = 64,
    web_Other = 100,
    web_Alort = 106,
    mac_Alort = 107,
    mob_ChartOE = 70,
    mob_WL_OE = 71,
    mob_MarketDepth = 72,
    mob_Orders_HotBtn = 73,
    mob_Positions_HotBtn = 74,
    mob_TabletChartVisual_HotBtn = 75,
    mob_CancelAllOrders = 76,
    mob_CancelAllPositions = 77,
    mob_Other = 78,
    mob_PortfolioManager = 79,
    mob_ChartVisualTrading = 80,
    mob_TradingIdeas = 81,
    mob_Options = 110,
    mob_Inv_Chart_OE = 82,
    mob_Inv_WL_Option_OE = 83,
    mob_Inv_Assets = 84,
    mob_Inv_PositionsIncrease = 85,
    mob_Inv_CancelOrder = 86,
    mob_Inv_ClosePosition = 87,
    mob_Inv_TradingIdeas = 88,
    mob_Inv_Other = 89,
    android_Alort = 108,
    ios_Alort = 109,
    server_CancelAllOrders = 97,
    server_CloseAllPositions = 98,
    server_Other = 101,
    server_Rest = 102,
    server_Server = -1,
};
QUANTELO_PROTOCOL_ENUM(KXPanelId)

// "panelID.desktop.OE" for the desktop panels, "panelID.web_OE" and the like for
// the others; `backOffice` has "panelID.Other".
std::string localizationKey(KXPanelId panel);
// The display text of the key, also the description.
std::string localizedName(KXPanelId panel);
std::string description(KXPanelId panel);

} // namespace quantelo
