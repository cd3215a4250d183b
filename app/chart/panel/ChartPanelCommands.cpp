/*
 * Carries out the commands of one chart panel, whether they come from a hot key, a menu entry or a
 * held modifier key. Hot keys enter through performHotKeyAction and menu entries through the
 * closures made in contextMenu, and both end in the same small methods, which look up the panel's
 * chart again on each call and do nothing without one. Modifier keys arrive from an
 * application-wide watch, are reduced to real changes in applicationEvent and reach the chart
 * through flagsChanged. Mouse trading has two sources, the latched button and the held Meta key,
 * and afterTradingModeChange brings the chart up to date after either.
 */
#include "chart/panel/ChartPanelCommands.h"

#include "chart/core/ChartAction.h"
#include "chart/core/ChartContextMenuItem.h"
#include "chart/core/ChartDrawingType.h"
#include "chart/core/ChartHistoryTypeEnum.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/renderers/ChartAggregation.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "chart/renderers/ChartCrossHairRenderer.h"
#include "chart/renderers/ChartIndicativeLinesRenderer.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/renderers/ChartTimeScaleRendererSettings.h"
#include "chart/renderers/ChartTimeToNextBarRenderer.h"
#include "chart/renderers/ChartVolumeBarsRenderer.h"
#include "chart/renderers/ChartZoomRendererButtonType.h"
#include "chart/tools/ChartToolBarItem.h"
#include "chart/tools/ChartToolRenderer.h"
#include "chart/tools/INewToolStrategy.h"
#include "chart/tools/ToolSelectionToolBar.h"
#include "chart/trading/ChartTradingRenderer.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "chart/view/Chart.h"
#include "chart/view/ChartActionProcessor.h"
#include "chart/view/ChartInputMonitor.h"
#include "chart/view/ChartWindowContainer.h"
#include "chart/view/PaddingHistoryStrategy.h"
#include "controls/buttons/QLButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "lookup/SelectInstrumentView.h"
#include "settings/HotKeyManager.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace quantelo {

namespace {

QString menuText(const char* key) { return QString::fromStdString(localized(key)); }

// The modifiers after a key event of a modifier key: the event's own set,
// with the key itself taken as down on a press and up on a release (window
// systems differ in whether the set already holds it).
std::optional<Qt::KeyboardModifiers> modifiersAfter(const QKeyEvent& event) {
    // Left without a value here because the branches that do not set it return before it is read.
    Qt::KeyboardModifier own;
    switch (event.key()) {
    case Qt::Key_Control: own = Qt::ControlModifier; break;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R: own = Qt::MetaModifier; break;
    // The event's own set is enough for these keys, since flagsChanged looks only at Control and
    // Meta.
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return event.modifiers();
    // No value means that the key is not a modifier, which tells applicationEvent to leave its
    // remembered set alone.
    default: return std::nullopt;
    }
    Qt::KeyboardModifiers result = event.modifiers();
    // A Control press whose event set is still empty gives Control, and a Control release whose
    // set still holds Control gives an empty set.
    result.setFlag(own, event.type() == QEvent::KeyPress);
    return result;
}

} // namespace

const std::array<ChartPanelCommands::PeriodShortcut, 11>& ChartPanelCommands::periodShortcuts() {
    using T = ChartAggregationType;
    // The two numbers of a time row multiply to its length in minutes: 60 and 4 give 240 for four
    // hours, and 43200 makes a month 30 days. The tick row is not a length of time. setPeriod
    // finds a row by its action, so each action may appear only once; a second row for it would
    // never be reached.
    static const std::array<PeriodShortcut, 11> table = {{
        {HotKeyAction::setTickPeriod, T::tick, 1, 1},
        {HotKeyAction::set1mPeriod, T::time, 1, 1},
        {HotKeyAction::set5mPeriod, T::time, 1, 5},
        {HotKeyAction::set15mPeriod, T::time, 1, 15},
        {HotKeyAction::set30mPeriod, T::time, 1, 30},
        {HotKeyAction::setT1hPeriod, T::time, 60, 1},
        {HotKeyAction::set4hPeriod, T::time, 60, 4},
        {HotKeyAction::set1DayPeriod, T::time, 1440, 1},
        {HotKeyAction::set1WeekPeriod, T::time, 10080, 1},
        {HotKeyAction::set1MonthPeriod, T::time, 43200, 1},
        {HotKeyAction::set1YearPeriod, T::time, kYearMinutes, 1},
    }};
    return table;
}

// The panel is the QObject parent, so it deletes this object if nothing else has done so before,
// and panel_ can be a plain reference. The watch closure returns nothing and so only observes the
// events.
ChartPanelCommands::ChartPanelCommands(ChartPanelViewController& panel) : QObject(&panel), panel_(panel) {
    ChartInputMonitor::watch(this,
                             [this](QObject* watched, QEvent* event) { applicationEvent(watched, event); });
}

// The watch closure holds a bare this, so it has to be taken back before the object goes; a later
// event would otherwise call into freed memory.
ChartPanelCommands::~ChartPanelCommands() { ChartInputMonitor::unwatch(this); }

// A borrowed pointer that is null while the panel has no chart. Callers fetch it anew for each
// command instead of keeping it.
Chart* ChartPanelCommands::chart() const { return panel_.chart.get(); }

// Returns whether the action is one of this panel's, not whether it changed something: a zoom
// without a chart still returns true. Periods are tried first through their table, so the switch
// does not list them.
bool ChartPanelCommands::performHotKeyAction(HotKeyAction action) {
    if (setPeriod(action)) {
        return true;
    }
    switch (action) {
    case HotKeyAction::mouseTradingSwitch: mouseTradingSwitch(); return true;
    case HotKeyAction::showDrawingToolBar: toggleDrawingToolbar(); return true;
    case HotKeyAction::showIndicatorsLookup: showIndicatorsLookup(); return true;
    case HotKeyAction::autoManualScallingSwitch: autoManualScallingSwitch(); return true;
    case HotKeyAction::changeChartStyle: changeChartStyle(); return true;
    case HotKeyAction::infoWindowSwitch: infoWindowSwitch(); return true;
    case HotKeyAction::clearChart: clearChart(); return true;
    case HotKeyAction::displayVolumeSwitch: displayVolumeSwitch(); return true;
    case HotKeyAction::crossHairSwitch: crossHairSwitch(); return true;
    case HotKeyAction::zoomIn: zoomIn(); return true;
    case HotKeyAction::zoomOut: zoomOut(); return true;
    case HotKeyAction::setQtyToOpenedPositions:
        // A callback that may be unset; the key still counts as handled then.
        if (setQtyToOpenedPositions) {
            setQtyToOpenedPositions();
        }
        return true;
    default: return false;
    }
}

// ---- Periods

bool ChartPanelCommands::setPeriod(HotKeyAction action) {
    const auto& table = periodShortcuts();
    const auto found = std::find_if(table.begin(), table.end(),
                                    [action](const PeriodShortcut& entry) { return entry.action == action; });
    if (found == table.end()) {
        return false;
    }
    // Without a chart nothing is chosen, but the action is still reported as a period so that
    // performHotKeyAction does not go on to its switch.
    if (chart() != nullptr) {
        const std::shared_ptr<ChartAggregation> made = ChartAggregation::make(
            found->type, found->value, found->period, ChartPanelViewController::allowedAggregationTypes());
        panel_.aggregationChosen(*made);
    }
    return true;
}

// The period commands without an argument pass through the same table as the hot keys. Their
// result is dropped, as each of these actions has a row there.
void ChartPanelCommands::setTickPeriod() { setPeriod(HotKeyAction::setTickPeriod); }
void ChartPanelCommands::set1mPeriod() { setPeriod(HotKeyAction::set1mPeriod); }
void ChartPanelCommands::set5mPeriod() { setPeriod(HotKeyAction::set5mPeriod); }
void ChartPanelCommands::set15mPeriod() { setPeriod(HotKeyAction::set15mPeriod); }
void ChartPanelCommands::set30mPeriod() { setPeriod(HotKeyAction::set30mPeriod); }
void ChartPanelCommands::setT1hPeriod() { setPeriod(HotKeyAction::setT1hPeriod); }
void ChartPanelCommands::set4hPeriod() { setPeriod(HotKeyAction::set4hPeriod); }
void ChartPanelCommands::set1DayPeriod() { setPeriod(HotKeyAction::set1DayPeriod); }
void ChartPanelCommands::set1WeekPeriod() { setPeriod(HotKeyAction::set1WeekPeriod); }
void ChartPanelCommands::set1MonthPeriod() { setPeriod(HotKeyAction::set1MonthPeriod); }
void ChartPanelCommands::set1YearPeriod() { setPeriod(HotKeyAction::set1YearPeriod); }

// ---- Style and data type

void ChartPanelCommands::style(std::int64_t tag) {
    // The tag is a raw ChartDrawingType number. The check covers only the two ends, so the
    // enumerators from line to profile have to stay without gaps, and a style added after profile
    // is refused until the upper bound moves.
    if (tag < static_cast<std::int64_t>(ChartDrawingType::line) ||
        tag > static_cast<std::int64_t>(ChartDrawingType::profile)) {
        return;
    }
    panel_.applyDrawingType(static_cast<ChartDrawingType>(tag));
}

void ChartPanelCommands::changeChartStyle() {
    Chart* target = chart();
    if (target == nullptr || !target->model) {
        return;
    }
    const std::vector<ChartDrawingType>& styles = target->model->currentAllowedStyles;
    // Has to come before the step below, which takes the front of the list and would be undefined
    // on an empty one.
    if (styles.empty()) {
        return;
    }
    const auto current = std::find(styles.begin(), styles.end(), target->model->chartDrawingType);
    // Steps to the next allowed style and wraps round. With three styles A, B and C, B gives C and
    // C gives A; a current style that is not in the list also gives A.
    const ChartDrawingType next =
        current == styles.end() || std::next(current) == styles.end() ? styles.front() : *std::next(current);
    panel_.applyDrawingType(next);
}

void ChartPanelCommands::dataType(std::int64_t tag) {
    // A number that is not a history type gives no value and is ignored, so a stray tag never
    // reaches the model.
    const std::optional<ChartHistoryTypeEnum> type = chartHistoryTypeFromRaw(tag);
    if (!type || chart() == nullptr) {
        return;
    }
    panel_.runModelCommand(ModelDataType::historyType, *type);
}

// ---- Info window and lines

void ChartPanelCommands::separateInfoWindow(bool senderOn) {
    // senderOn is the state the menu entry showed before the click, so choosing the mode that is
    // already marked does nothing. The three info window commands behave like radio buttons this
    // way: a click can only switch a mode on, never leave the chart without one.
    if (Chart* target = chart(); target && target->infoWindowRenderer && !senderOn) {
        target->infoWindowRenderer->setMode(InfoWindowModeType::separate);
    }
}

void ChartPanelCommands::attachedInfoWindow(bool senderOn) {
    if (Chart* target = chart(); target && target->infoWindowRenderer && !senderOn) {
        target->infoWindowRenderer->setMode(InfoWindowModeType::attached);
    }
}

void ChartPanelCommands::hideInfoWindow(bool senderOn) {
    if (Chart* target = chart(); target && target->infoWindowRenderer && !senderOn) {
        target->infoWindowRenderer->setMode(InfoWindowModeType::hidden);
    }
}

void ChartPanelCommands::infoWindowSwitch() {
    Chart* target = chart();
    if (target == nullptr) {
        return;
    }
    if (const auto& info = target->infoWindowRenderer) {
        // Both separate and attached go to hidden, and hidden always goes to separate. An attached
        // window switched off and on again therefore comes back separate.
        info->setMode(info->mode != InfoWindowModeType::hidden ? InfoWindowModeType::hidden
                                                               : InfoWindowModeType::separate);
    }
    target->refresh(false, false);
}

void ChartPanelCommands::activePreviousClose(bool senderOn) {
    if (Chart* target = chart(); target && target->indicativeLinesRenderer) {
        // The new state is the opposite of what the entry showed, not of what the renderer holds
        // now. With the mark shown, senderOn is true and the line is turned off. The other line
        // commands and activeCrosshair follow the same rule.
        target->indicativeLinesRenderer->previousCloseVisibility = !senderOn;
    }
}

void ChartPanelCommands::activeDayHighLow(bool senderOn) {
    if (Chart* target = chart(); target && target->indicativeLinesRenderer) {
        target->indicativeLinesRenderer->dayHighLowVisibility = !senderOn;
    }
}

void ChartPanelCommands::activeSettlementPrice(bool senderOn) {
    if (Chart* target = chart(); target && target->indicativeLinesRenderer) {
        target->indicativeLinesRenderer->settlementPriceVisibility = !senderOn;
    }
}

void ChartPanelCommands::activePrevSettlementPrice(bool senderOn) {
    if (Chart* target = chart(); target && target->indicativeLinesRenderer) {
        target->indicativeLinesRenderer->prevSettlementPriceVisibility = !senderOn;
    }
}

void ChartPanelCommands::activeCrosshair(bool senderOn) {
    if (Chart* target = chart(); target && target->crossHairRenderer) {
        target->crossHairRenderer->setVisible(!senderOn);
    }
}

void ChartPanelCommands::crossHairSwitch() {
    if (Chart* target = chart(); target && target->crossHairRenderer) {
        // Reads the live state, because a hot key has no shown state to pass in as activeCrosshair
        // gets from the menu.
        target->crossHairRenderer->setVisible(!target->crossHairRenderer->visible());
    }
}

// ---- View

void ChartPanelCommands::displayVolumeSwitch() {
    Chart* target = chart();
    if (target == nullptr) {
        return;
    }
    // The settings object is checked apart from the renderer, as either can be absent; the refresh
    // below runs in both cases.
    if (target->volumeBarsRenderer && target->volumeBarsRenderer->cashSettings) {
        ChartCashItemSeriesSettings& settings = *target->volumeBarsRenderer->cashSettings;
        settings.showVolume = !settings.showVolume;
    }
    target->refresh(false, false);
}

void ChartPanelCommands::autoManualScallingSwitch() {
    Chart* target = chart();
    if (target == nullptr) {
        return;
    }
    if (target->mainWindow) {
        // Only the main window changes its scaling; indicator windows keep theirs.
        target->mainWindow->autoScale = !target->mainWindow->autoScale;
    }
    target->refresh(true, false);
}

void ChartPanelCommands::zoomIn() {
    if (Chart* target = chart(); target && target->chartActionProcessor) {
        // Both zoom commands send the same kind of action and differ only in the button type
        // carried in the QVariant, so the receiver has to read it back as a
        // ChartZoomRendererButtonType.
        target->chartActionProcessor->execute(ChartAction(
            ChartActionEnum::zoom, QVariant::fromValue(ChartZoomRendererButtonType::zoomIn), true));
    }
}

void ChartPanelCommands::zoomOut() {
    if (Chart* target = chart(); target && target->chartActionProcessor) {
        target->chartActionProcessor->execute(ChartAction(
            ChartActionEnum::zoom, QVariant::fromValue(ChartZoomRendererButtonType::zoomOut), true));
    }
}

void ChartPanelCommands::clearChart() {
    Chart* target = chart();
    if (target == nullptr) {
        return;
    }
    // Views go one by one, so that the hover and a move of a removed view
    // go with them; drawings still waiting for a symbol go too.
    const auto clear = [](const std::shared_ptr<ChartBaseRenderer>& renderer) {
        // The window holds its tool renderer as a base type. The cast gives null both for a
        // missing renderer and for one of another kind, and either is passed over.
        auto* tools = dynamic_cast<ChartToolRenderer*>(renderer.get());
        if (tools == nullptr) {
            return;
        }
        // Works on a copy of the list, because removeView may take entries out of tools->tools
        // while the loop runs. The copied shared pointers also keep each view alive until its
        // removal has finished.
        const std::vector<std::shared_ptr<ToolView>> views = tools->tools;
        for (const auto& view : views) {
            tools->removeView(view);
        }
        tools->tools.clear();
        tools->pendingTools.clear();
    };
    if (target->mainWindow) {
        clear(target->mainWindow->toolRenderer);
    }
    // Indicator windows are reached through the indicators drawn in them. Two indicators in one
    // window clear it twice, and the second pass finds both lists empty.
    if (target->windowContainer) {
        const auto& windows = target->windowContainer->windows;
        for (const auto& renderer : target->indicatorRenderers()) {
            // The sign is tested before the cast to an unsigned type, where -1 would become a huge
            // index. With three windows, the numbers 0 to 2 pass.
            if (renderer && renderer->windowsNumber >= 0 &&
                static_cast<std::size_t>(renderer->windowsNumber) < windows.size() &&
                windows[static_cast<std::size_t>(renderer->windowsNumber)]) {
                clear(windows[static_cast<std::size_t>(renderer->windowsNumber)]->toolRenderer);
            }
        }
    }
    target->refresh(false, true);
}

void ChartPanelCommands::refreshMenuItem() {
    if (Chart* target = chart()) {
        target->loadHistory(true);
    }
}

void ChartPanelCommands::removeIndicatorsMenuItem() {
    Chart* target = chart();
    if (target == nullptr) {
        return;
    }
    // The loop walks a single result of indicatorRenderers(), so that list has to stay as it is
    // while removeIndicator takes renderers off the chart.
    for (const auto& renderer : target->indicatorRenderers()) {
        target->removeIndicator(renderer);
    }
}

void ChartPanelCommands::showIndicatorsLookup() { panel_.addIndicatorAction(); }

void ChartPanelCommands::showInstrumentLookup() {
    // The selector's own list button: its lookup window.
    if (SelectInstrumentView* view = panel_.selectInstrumentView) {
        view->rightButtonPressed();
    }
}

void ChartPanelCommands::toggleDrawingToolbar() {
    Chart* target = chart();
    // Stays false when there is no chart or no toolbar, so the panel's button ends unchecked in
    // those cases too.
    bool shown = false;
    if (target != nullptr && target->windowContainer) {
        if (const auto& toolbar = target->windowContainer->toolBarRenderer) {
            // The order matters: visibility changes first, then the items, and the windows are
            // laid out last so that the layout takes in the new state of the toolbar.
            toolbar->setVisible(!toolbar->visible());
            target->refreshToolBarItems();
            target->windowContainer->layoutWindows();
            shown = toolbar->visible();
        }
    }
    if (target != nullptr) {
        // Comes after the layout, so that the question whether more history is needed is asked of
        // the windows as they now stand.
        if (target->paddingHistoryStrategy) {
            target->paddingHistoryStrategy->checkNeedMoreHistory();
        }
        target->refresh(false, false);
    }
    // The command can also come from a hot key or the context menu, where the button was not
    // pressed, so its mark is set here from the result.
    if (panel_.drawingToolbarButton) {
        panel_.drawingToolbarButton->setChecked(shown);
    }
}

// ---- Mouse trading

void ChartPanelCommands::mouseTradingSwitch() {
    if (Chart* target = chart()) {
        // Inverts the mode in force, which a held Meta key may have switched on, and not the
        // latched button state.
        setMouseTrading(!target->mouseTradeEnabled());
    }
}

void ChartPanelCommands::setMouseTrading(bool on) {
    Chart* target = chart();
    if (target == nullptr) {
        return;
    }
    // Keeps the button in step when the change came from elsewhere; the panel may have no such
    // button.
    if (QAbstractButton* button = panel_.mouseTradingButton()) {
        button->setChecked(on);
    }
    target->setMouseTradeEnabled(on);
    // Remembers that the mode was latched by a command. flagsChanged reads this flag and leaves
    // the mode alone on a Meta release while it is set.
    target->mouseTradingButtonPressed = on;
    // Has to follow both assignments, since it replays the last mouse move and that replay should
    // meet the new mode. The callback comes last, when the chart is already up to date.
    afterTradingModeChange();
    if (mouseTradingViewsChanged) {
        mouseTradingViewsChanged(on);
    }
}

void ChartPanelCommands::flagsChanged(Qt::KeyboardModifiers modifiers) {
    Chart* target = chart();
    if (target == nullptr) {
        return;
    }
    // Another panel of this window is the one the user works in: its keys.
    if (const std::shared_ptr<HotKeyManager>& hotKeys = panel_.panelContext().hotKeys) {
        QWidget* last = hotKeys->lastResponder();
        // Only another responder in the same window turns the change away. With no last responder,
        // or with one in another window, this panel goes on and handles it.
        if (last != nullptr && last != &panel_ && last->window() == panel_.window()) {
            return;
        }
    }
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    const bool meta = modifiers.testFlag(Qt::MetaModifier);
    // The trading renderer stores the last Meta state; without a renderer the key counts as having
    // been up.
    const bool metaBefore =
        target->chartTradingRenderer && target->chartTradingRenderer->cmndMouseTradingEnabled;
    // A change of Shift or Alt alone ends here, so it neither finishes a drawing nor replays the
    // mouse move.
    if (control == target->ctrlPressed && meta == metaBefore) {
        return;
    }
    target->ctrlPressed = control;
    if (target->chartTradingRenderer) {
        target->chartTradingRenderer->cmndMouseTradingEnabled = meta;
    }
    // The latched button outranks the key. With the button off, pressing Meta turns the mode on
    // and releasing it turns it off; with the button on, the same press and release leave the mode
    // on.
    if (!target->mouseTradingButtonPressed) {
        target->setMouseTradeEnabled(meta);
    }
    afterTradingModeChange();
}

void ChartPanelCommands::afterTradingModeChange() {
    Chart* target = chart();
    if (target == nullptr) {
        return;
    }
    // A drawing still in progress is ended first, so that the mouse move replayed below does not
    // go on shaping it in the new mode.
    if (target->newToolStrategy && target->newToolStrategy->currentTool) {
        target->newToolStrategy->finishTool();
        target->refresh(false, true);
    }
    target->update();
    // Replays the last mouse move so that what depends on the pointer follows the new mode at
    // once, without waiting for the user to move the mouse. The event is copied, which keeps it
    // intact if handling it replaces the stored one.
    if (target->lastMouseMoveEvent) {
        ChartMouseEvent again = *target->lastMouseMoveEvent;
        target->handleMouseMove(again);
    }
    target->refresh(false, false);
}

void ChartPanelCommands::releaseModifiers() {
    // The remembered set is emptied together with the chart's state. If it kept Control, the next
    // Control press would look unchanged in applicationEvent and be dropped.
    modifiers_ = Qt::NoModifier;
    flagsChanged(Qt::NoModifier);
}

void ChartPanelCommands::applicationEvent(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // A key event reaches the filter again for each widget it propagates
        // to; only a change counts.
        const std::optional<Qt::KeyboardModifiers> after = modifiersAfter(*static_cast<QKeyEvent*>(event));
        // A Control press seen first by a child widget and then by its parent gives the same set
        // twice, and the second pass stops here. Keys that are not modifiers give no value and
        // stop here as well.
        if (after && *after != modifiers_) {
            modifiers_ = *after;
            flagsChanged(*after);
        }
        break;
    }
    // The release of a held key goes to the application that is now active, so it would never be
    // seen here and mouse trading would stay on.
    case QEvent::ApplicationDeactivate: releaseModifiers(); break;
    case QEvent::FocusOut: {
        // The watched object need not be a widget; the cast then gives null and the event is
        // ignored.
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        // Releases the keys only when the focus leaves the panel altogether; a move between two of
        // its children keeps them. The panel is compared by itself because isAncestorOf does not
        // count the widget it is called on. Nor does it count widgets in another window, so focus
        // going to a separate window counts as leaving.
        if (widget != nullptr && (widget == &panel_ || panel_.isAncestorOf(widget)) &&
            (focus == nullptr || !(focus == &panel_ || panel_.isAncestorOf(focus)))) {
            releaseModifiers();
        }
        break;
    }
    default: break;
    }
}

// ---- The context menu

std::unique_ptr<QMenu> ChartPanelCommands::contextMenu() {
    // Built anew for each call, so the marks set directly below show the state at this moment. The
    // menu has no parent and belongs to the caller; without a chart it is returned empty, not
    // null.
    auto menu = std::make_unique<QMenu>();
    Chart* target = chart();
    if (target == nullptr) {
        return menu;
    }
    // The menu can outlive the panel's commands or the chart, so the closures hold guarded
    // pointers, which turn null, and test them when an entry is chosen.
    const QPointer<ChartPanelCommands> self(this);
    const QPointer<Chart> chartRef(target);
    // The menu is the context object of the connections, so they end with it. The lambda refers to
    // the local menu pointer and may only be used while the menu is being built.
    const auto add = [&menu](QMenu& into, const char* key, auto slot) {
        QAction* item = into.addAction(menuText(key));
        QObject::connect(item, &QAction::triggered, menu.get(), slot);
        return item;
    };
    // A checkable entry whose command takes the state it showed.
    const auto addChecked = [&](QMenu& into, const char* key, bool checked,
                                void (ChartPanelCommands::*slot)(bool)) {
        QAction* item = into.addAction(menuText(key));
        item->setCheckable(true);
        item->setChecked(checked);
        // The state is captured at build time because a checkable action flips its own mark before
        // triggered is sent. An entry shown checked thus passes true, and the command switches the
        // setting off.
        QObject::connect(item, &QAction::triggered, menu.get(), [self, slot, checked] {
            if (self) {
                (self.data()->*slot)(checked);
            }
        });
        return item;
    };
    // Wraps a command without an argument in a closure that first checks that the commands object
    // still exists.
    const auto call = [self](void (ChartPanelCommands::*slot)()) {
        return [self, slot] {
            if (self) {
                (self.data()->*slot)();
            }
        };
    };

    add(*menu, "chart.refresh", call(&ChartPanelCommands::refreshMenuItem));
    if (QAction* hotKeys = panel_.showHotKeysMenuItem()) {
        menu->addAction(hotKeys);
    }
    menu->addSeparator();
    add(*menu, "chart.symbolLookup", call(&ChartPanelCommands::showInstrumentLookup));
    menu->addSeparator();

    // The drawing tools of the toolbar: the two switches as entries, every
    // other group as its own menu.
    if (target->windowContainer) {
        QMenu* tools = menu->addMenu(menuText("chart.tools.menu.title"));
        if (const auto& toolbar = target->windowContainer->toolBarRenderer) {
            for (const auto& item : toolbar->items) {
                // An empty slot in the toolbar gives no action and is skipped along with
                // separators and the move item, which have no place in this menu.
                const ChartActionPtr action = item ? item->currentAction() : nullptr;
                if (!action || action->type() == ChartActionEnum::separator ||
                    action->type() == ChartActionEnum::move) {
                    continue;
                }
                if (action->type() == ChartActionEnum::snapToCandle ||
                    action->type() == ChartActionEnum::setStayInDrawingMode) {
                    auto* entry = ChartContextMenuItem::initWithChartAction(action, tools);
                    // Without an action processor the switch still appears, but with neither a
                    // state nor a target.
                    if (target->chartActionProcessor) {
                        entry->applyState(target->chartActionProcessor->getState(*action));
                        // The processor is looked up again on the click, as the chart may have
                        // lost it since the menu was built.
                        entry->target = [chartRef](ChartContextMenuItem& chosen) {
                            if (chartRef && chartRef->chartActionProcessor) {
                                chartRef->chartActionProcessor->contextMenuItemClicked(&chosen);
                            }
                        };
                    }
                    tools->addAction(entry);
                    if (action->type() == ChartActionEnum::setStayInDrawingMode) {
                        tools->addSeparator();
                    }
                } else {
                    QAction* group = tools->addAction(item->menuTitle());
                    // The group opens the toolbar item's own menu. setMenu does not take
                    // ownership, so that menu has to live at least as long as this one.
                    group->setMenu(item->menu());
                }
            }
        }
    }

    QMenu* indicators = menu->addMenu(menuText("chart.indicators"));
    add(*indicators, "chart.indicators.addIndicators", call(&ChartPanelCommands::showIndicatorsLookup));
    add(*indicators, "chart.indicators.removeIndicators",
        call(&ChartPanelCommands::removeIndicatorsMenuItem));
    menu->addSeparator();

    QAction* dataTypes = menu->addAction(menuText("chart.dataType"));
    const std::optional<TimeFrameInfo> frame = target->timeFrameInfo();
    // Without a model or a time frame the menu ends here: the data type entry stays without a
    // submenu, and the style, info window, view and layer entries are left out.
    if (!target->model || !frame) {
        return menu;
    }
    // Given the menu as its parent, because QAction::setMenu would not delete it.
    auto* dataTypeMenu = new QMenu(menu.get());
    // A period of 0 marks a tick chart here, and the same test decides below whether styles can be
    // chosen.
    const bool tick = frame->period == 0;
    const ChartHistoryTypeEnum current = target->model->chartHistoryType;
    for (const ChartHistoryTypeEnum type : availableChartHistoryTypes(tick, current)) {
        QAction* item = dataTypeMenu->addAction(
            QString::fromStdString(chartHistoryTypeTitle(target->model->symbol(), tick, type)));
        item->setCheckable(true);
        item->setChecked(type == current);
        QObject::connect(item, &QAction::triggered, menu.get(), [self, type] {
            if (self) {
                // Goes through the raw number so that the entry uses the same checked path as a
                // caller with only a tag.
                self->dataType(static_cast<std::int64_t>(type));
            }
        });
    }
    dataTypes->setMenu(dataTypeMenu);

    // The styles: disabled on a tick chart of a tick aggregation.
    const QPointer<ChartPanelViewController> panelRef(&panel_);
    auto* styleItem = ChartContextMenuItem::withBlock(
        menuText("chart.style"), {},
        [panelRef](ChartContextMenuItem&) {
            if (!panelRef || !panelRef->chart) {
                return true;
            }
            const std::optional<TimeFrameInfo> shown = panelRef->chart->timeFrameInfo();
            // Both conditions are needed to disable the entry: a tick frame under a Renko
            // aggregation keeps its styles. A missing time frame leaves it enabled too.
            return !(shown && shown->period == 0 &&
                     panelRef->currentAggregation->type() == ChartAggregationType::tick);
        },
        menu.get());
    auto* styleMenu = new QMenu(menu.get());
    for (const ChartDrawingType style : menuStyles()) {
        QAction* item = styleMenu->addAction(QString::fromStdString(localized(localizationKey(style))));
        item->setCheckable(true);
        item->setChecked(style == target->model->chartDrawingType);
        QObject::connect(item, &QAction::triggered, menu.get(), [self, style] {
            if (self) {
                self->style(static_cast<std::int64_t>(style));
            }
        });
    }
    // This entry opens a submenu and has no state of its own to mark; the marks are on the styles
    // inside it.
    styleItem->setCheckable(false);
    styleItem->setMenu(styleMenu);
    menu->addAction(styleItem);

    QMenu* info = menu->addMenu(menuText("chart.infoWindow"));
    // At most one of the three entries can be marked, since the renderer has a single mode.
    // Without a renderer none is, and the commands behind them then do nothing.
    const auto infoMode = [&](InfoWindowModeType mode) {
        return target->infoWindowRenderer && target->infoWindowRenderer->mode == mode;
    };
    addChecked(*info, "chart.infoWindow.separateWindow", infoMode(InfoWindowModeType::separate),
               &ChartPanelCommands::separateInfoWindow);
    addChecked(*info, "chart.infoWindow.attachedWindow", infoMode(InfoWindowModeType::attached),
               &ChartPanelCommands::attachedInfoWindow);
    addChecked(*info, "chart.infoWindow.hidden", infoMode(InfoWindowModeType::hidden),
               &ChartPanelCommands::hideInfoWindow);

    QMenu* view = menu->addMenu(menuText("chart.view"));
    // May be null, so each line entry tests it first and shows no mark without it.
    const auto* lines = target->indicativeLinesRenderer.get();
    addChecked(*view, "chart.view.previousClose", lines && lines->previousCloseVisibility,
               &ChartPanelCommands::activePreviousClose);
    addChecked(*view, "chart.view.dayHighLow", lines && lines->dayHighLowVisibility,
               &ChartPanelCommands::activeDayHighLow);
    addChecked(*view, "chart.view.settlementPrice", lines && lines->settlementPriceVisibility,
               &ChartPanelCommands::activeSettlementPrice);
    addChecked(*view, "chart.view.prevSettlementPrice", lines && lines->prevSettlementPriceVisibility,
               &ChartPanelCommands::activePrevSettlementPrice);
    view->addSeparator();
    // Block entries: their check marks follow the chart whenever the menu
    // shows (validateOnShow below).
    const auto blockEntry = [&](const char* key, std::function<void(Chart&)> chosen,
                                std::function<bool(Chart&)> checked, bool enabledWithoutChart) {
        auto* entry = ChartContextMenuItem::withBlock(
            menuText(key),
            [chartRef, chosen] {
                if (chartRef) {
                    chosen(*chartRef);
                }
            },
            [chartRef, checked, enabledWithoutChart](ChartContextMenuItem& item) {
                if (!chartRef) {
                    item.setChecked(false);
                    return enabledWithoutChart;
                }
                item.setChecked(checked(*chartRef));
                return true;
            },
            view);
        view->addAction(entry);
        return entry;
    };
    // Of the block entries made here, this alone passes true and so stays enabled after the chart
    // is gone; a click then does nothing.
    blockEntry(
        "chart.timeToNextBar",
        [](Chart& c) {
            if (c.timeToNextBarRenderer) {
                c.timeToNextBarRenderer->setVisible(!c.timeToNextBarRenderer->visible());
            }
        },
        [](Chart& c) { return c.timeToNextBarRenderer && c.timeToNextBarRenderer->visible(); }, true);
    addChecked(*view, "chart.view.crosshair",
               target->crossHairRenderer && target->crossHairRenderer->visible(),
               &ChartPanelCommands::activeCrosshair);
    blockEntry(
        "property.timeGrid",
        [](Chart& c) {
            if (c.timeScaleRendererSettings) {
                c.timeScaleRendererSettings->scaleGridVisability =
                    !c.timeScaleRendererSettings->scaleGridVisability;
            }
            c.refresh(true, false);
        },
        [](Chart& c) {
            return c.timeScaleRendererSettings && c.timeScaleRendererSettings->scaleGridVisability;
        },
        false);
    blockEntry(
        "property.volumeBars",
        [self](Chart&) {
            // Calls the hot key's command instead of changing the chart it is given, so both ways
            // share one toggle and its refresh.
            if (self) {
                self->displayVolumeSwitch();
            }
        },
        [](Chart& c) {
            return c.volumeBarsRenderer && c.volumeBarsRenderer->cashSettings &&
                   c.volumeBarsRenderer->cashSettings->showVolume;
        },
        false);
    view->addSeparator();
    blockEntry(
        "property.openedPositions",
        [](Chart& c) {
            if (c.tradingToolsRenderer) {
                // The flag changes before rebuildTools, so that the rebuilt tools already follow
                // it, and the chart is refreshed after that. The working orders entry keeps the
                // same order.
                c.tradingToolsRenderer->showPositions = !c.tradingToolsRenderer->showPositions;
                c.tradingToolsRenderer->rebuildTools();
            }
            c.refresh(false, false);
        },
        [](Chart& c) { return c.tradingToolsRenderer && c.tradingToolsRenderer->showPositions; }, false);
    blockEntry(
        "property.workingOrders",
        [](Chart& c) {
            if (c.tradingToolsRenderer) {
                c.tradingToolsRenderer->showOrders = !c.tradingToolsRenderer->showOrders;
                c.tradingToolsRenderer->rebuildTools();
            }
            c.refresh(false, false);
        },
        [](Chart& c) { return c.tradingToolsRenderer && c.tradingToolsRenderer->showOrders; }, false);
    view->addSeparator();
    // Read once while building, unlike the block entries. The command itself flips the live state
    // of the toolbar and does not use this mark.
    const bool toolbarShown = target->windowContainer && target->windowContainer->toolBarRenderer &&
                              target->windowContainer->toolBarRenderer->visible();
    QAction* drawingToolBar = view->addAction(menuText("chart.view.drawingToolBar"));
    drawingToolBar->setCheckable(true);
    drawingToolBar->setChecked(toolbarShown);
    QObject::connect(drawingToolBar, &QAction::triggered, menu.get(),
                     call(&ChartPanelCommands::toggleDrawingToolbar));
    view->addSeparator();
    // The chart order entry beside the chart.
    auto* orderEntry = ChartContextMenuItem::withBlock(
        menuText("property.group.chartTrading"),
        [self, panelRef] {
            // Both the callback and the view it returns may be absent, so they are tested again on
            // the click.
            QWidget* shown = self && self->orderEntryView ? self->orderEntryView() : nullptr;
            if (shown == nullptr || !panelRef) {
                return;
            }
            // The same road as the toolbar button: column, button and background.
            panelRef->oeTradingButtonAction(shown->isHidden());
        },
        [self](ChartContextMenuItem& item) {
            QWidget* shown = self && self->orderEntryView ? self->orderEntryView() : nullptr;
            // Without a view the entry is marked but disabled; with one, the mark follows whether
            // it is hidden.
            item.setChecked(shown == nullptr || !shown->isHidden());
            return shown != nullptr;
        },
        view);
    view->addAction(orderEntry);

    menu->addSeparator();
    // Has no validation block, since it opens the chart properties and depends on no state that
    // would need refreshing.
    auto* layers = ChartContextMenuItem::withBlock(
        menuText("chart.layerManager"),
        [panelRef] {
            if (panelRef) {
                panelRef->showChartProperties();
            }
        },
        {}, menu.get());
    layers->setCheckable(false);
    menu->addAction(layers);
    // Each menu is registered by itself: the style entry sits in the outer menu, the chart
    // switches and the order entry in the view submenu. A block entry placed in another submenu
    // would need the same call for that submenu to keep its mark current.
    ChartContextMenuItem::validateOnShow(*menu);
    ChartContextMenuItem::validateOnShow(*view);
    return menu;
}

} // namespace quantelo
