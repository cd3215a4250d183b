/*
 * Converts hot-key actions to and from the text they are stored under. One constant table holds
 * the pairs, and both lookups walk it from the top, so a name written by hotKeyActionName is read
 * back by hotKeyActionNamed as the same action. There is no other state, and the lookups can be
 * called in any order.
 */
#include "controls/keys/HotKeyAction.h"

#include <array>
#include <utility>

namespace quantelo {

namespace {

// Each row ties an enumerator to its stored text. The text usually repeats the enumerator, but the
// two WorkingAmount rows end in a colon that is part of the name, so "placeBuyOrderWorkingAmount"
// without it finds nothing. Changing a text makes hot keys already stored under the old one
// unreadable, and an enumerator needs a row here to be converted in either direction.
constexpr std::pair<HotKeyAction, std::string_view> actions[] = {
    {HotKeyAction::showHotkeysPreferences, "showHotkeysPreferences"},
    {HotKeyAction::showInstrumentLookup, "showInstrumentLookup"},
    {HotKeyAction::showSearch, "showSearch"},
    {HotKeyAction::showSettingsHotKey, "showSettingsHotKey"},
    {HotKeyAction::cancelAllOrdersImmediatly, "cancelAllOrdersImmediatly"},
    {HotKeyAction::closeAllPositionsImmediatly, "closeAllPositionsImmediatly"},
    {HotKeyAction::clxAllImmediatly, "clxAllImmediatly"},
    {HotKeyAction::mouseTradingSwitch, "mouseTradingSwitch"},
    {HotKeyAction::toFullscreen, "toFullscreen"},
    {HotKeyAction::showDrawingToolBar, "showDrawingToolBar"},
    {HotKeyAction::showIndicatorsLookup, "showIndicatorsLookup"},
    {HotKeyAction::autoManualScallingSwitch, "autoManualScallingSwitch"},
    {HotKeyAction::changeChartStyle, "changeChartStyle"},
    {HotKeyAction::infoWindowSwitch, "infoWindowSwitch"},
    {HotKeyAction::clearChart, "clearChart"},
    {HotKeyAction::displayVolumeSwitch, "displayVolumeSwitch"},
    {HotKeyAction::crossHairSwitch, "crossHairSwitch"},
    {HotKeyAction::zoomIn, "zoomIn"},
    {HotKeyAction::zoomOut, "zoomOut"},
    {HotKeyAction::setQtyToOpenedPositions, "setQtyToOpenedPositions"},
    {HotKeyAction::cancelLastOrder, "cancelLastOrder"},
    {HotKeyAction::cancelAllOrdersForSelectedSymbol, "cancelAllOrdersForSelectedSymbol"},
    {HotKeyAction::cancelLastPriceBuyOrders, "cancelLastPriceBuyOrders"},
    {HotKeyAction::cancelLastPriceSellOrders, "cancelLastPriceSellOrders"},
    {HotKeyAction::setTickPeriod, "setTickPeriod"},
    {HotKeyAction::set1mPeriod, "set1mPeriod"},
    {HotKeyAction::set5mPeriod, "set5mPeriod"},
    {HotKeyAction::set15mPeriod, "set15mPeriod"},
    {HotKeyAction::set30mPeriod, "set30mPeriod"},
    {HotKeyAction::setT1hPeriod, "setT1hPeriod"},
    {HotKeyAction::set4hPeriod, "set4hPeriod"},
    {HotKeyAction::set1DayPeriod, "set1DayPeriod"},
    {HotKeyAction::set1WeekPeriod, "set1WeekPeriod"},
    {HotKeyAction::set1MonthPeriod, "set1MonthPeriod"},
    {HotKeyAction::set1YearPeriod, "set1YearPeriod"},
    {HotKeyAction::placeBuyOrderAmountPosition, "placeBuyOrderAmountPosition"},
    {HotKeyAction::placeSellOrderAmountPosition, "placeSellOrderAmountPosition"},
    {HotKeyAction::placeBuyOrderWorkingAmount, "placeBuyOrderWorkingAmount:"},
    {HotKeyAction::placeSellOrderWorkingAmount, "placeSellOrderWorkingAmount:"},
    {HotKeyAction::buyMarketByPositionAmount, "buyMarketByPositionAmount"},
    {HotKeyAction::sellMarketByPositionAmount, "sellMarketByPositionAmount"},
    {HotKeyAction::buyBid, "buyBid"},
    {HotKeyAction::sellAsk, "sellAsk"},
    {HotKeyAction::prepareLMTOrder, "prepareLMTOrder"},
    {HotKeyAction::closeSelectedAction, "closeSelectedAction"},
    {HotKeyAction::modifyBtnAction, "modifyBtnAction"},
    {HotKeyAction::removeSelectedSymbolsLeft, "removeSelectedSymbolsLeft"},
    {HotKeyAction::cancelSelectedBtnAction, "cancelSelectedBtnAction"},
    {HotKeyAction::modifyOrderBtnAction, "modifyOrderBtnAction"},
    {HotKeyAction::changeToMarketBtnAction, "changeToMarketBtnAction"},
};

} // namespace

// The view returned points at a string literal of the table, so it stays valid for the whole run
// and needs no copy.
std::string_view hotKeyActionName(HotKeyAction action) {
    for (const auto& [known, name] : actions) {
        if (known == action) {
            return name;
        }
    }
    // A value with no row gives an empty view, which callers can test with empty().
    return {};
}

// The comparison is exact, including letter case: "zoomIn" gives HotKeyAction::zoomIn, while
// "ZoomIn" or "zoomIn " gives none.
std::optional<HotKeyAction> hotKeyActionNamed(std::string_view name) {
    for (const auto& [action, known] : actions) {
        if (known == name) {
            return action;
        }
    }
    // An unknown name is an ordinary result here, not an error, so the caller has to check the
    // optional before using it.
    return std::nullopt;
}

} // namespace quantelo
