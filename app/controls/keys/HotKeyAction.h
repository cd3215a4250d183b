#pragma once

#include <optional>
#include <string_view>

namespace quantelo {

// The actions a hot key can send to a panel. A stored hot key names its
// action by text ("zoomIn"); only the names of this fixed table are read
// back, so a settings file cannot choose what runs.
enum class HotKeyAction {
    showHotkeysPreferences,
    showInstrumentLookup,
    showSearch,
    showSettingsHotKey,
    cancelAllOrdersImmediatly,
    closeAllPositionsImmediatly,
    clxAllImmediatly,
    mouseTradingSwitch,
    toFullscreen,
    showDrawingToolBar,
    showIndicatorsLookup,
    autoManualScallingSwitch,
    changeChartStyle,
    infoWindowSwitch,
    clearChart,
    displayVolumeSwitch,
    crossHairSwitch,
    zoomIn,
    zoomOut,
    setQtyToOpenedPositions,
    cancelLastOrder,
    cancelAllOrdersForSelectedSymbol,
    cancelLastPriceBuyOrders,
    cancelLastPriceSellOrders,
    setTickPeriod,
    set1mPeriod,
    set5mPeriod,
    set15mPeriod,
    set30mPeriod,
    setT1hPeriod,
    set4hPeriod,
    set1DayPeriod,
    set1WeekPeriod,
    set1MonthPeriod,
    set1YearPeriod,
    placeBuyOrderAmountPosition,
    placeSellOrderAmountPosition,
    placeBuyOrderWorkingAmount,
    placeSellOrderWorkingAmount,
    buyMarketByPositionAmount,
    sellMarketByPositionAmount,
    buyBid,
    sellAsk,
    prepareLMTOrder,
    closeSelectedAction,
    modifyBtnAction,
    removeSelectedSymbolsLeft,
    cancelSelectedBtnAction,
    modifyOrderBtnAction,
    changeToMarketBtnAction,
};

// The stored name ("placeBuyOrderWorkingAmount:" for the two that take a
// quantity).
std::string_view hotKeyActionName(HotKeyAction action);
// The action of a stored name; none for a name outside the table.
std::optional<HotKeyAction> hotKeyActionNamed(std::string_view name);

} // namespace quantelo
