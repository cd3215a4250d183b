#pragma once

// What the chart panel's toolbar, context menu and hot keys do to its chart:
// the fixed periods, the style cycle, the data type, the info window, the
// indicative lines, crosshair, volume, scaling, zoom, drawings, indicators,
// the drawing toolbar and the mouse-trading switches of the modifier keys.
// Every command acts on the panel's chart at call time and does nothing
// without one (the parts that need no chart still run where noted). The
// panel owns one; it is a child of the panel. Main thread only.

#include "controls/keys/HotKeyAction.h"
#include "theme/branding/ChartAggregationType.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace quantelo {

class Chart;
class ChartPanelViewController;

class ChartPanelCommands : public QObject {
    Q_OBJECT
public:
    // A fixed period of the hot keys: a new aggregation of the type with the
    // period (minutes) and value, every other field at its default.
    struct PeriodShortcut {
        HotKeyAction action;
        ChartAggregationType type;
        std::int64_t period;
        std::int64_t value;
    };
    static const std::array<PeriodShortcut, 11>& periodShortcuts();

    // Minutes in a year of the history library.
    static constexpr std::int64_t kYearMinutes = 525'960;

    explicit ChartPanelCommands(ChartPanelViewController& panel);
    ~ChartPanelCommands() override;

    // Answers the chart's hot-key actions; false for any other (and for the
    // full-screen one, which the panel base answers).
    bool performHotKeyAction(HotKeyAction action);

    // The trading views' part of a mode change (the floating order widget
    // and the one-time notice): called with the new state after the chart
    // took it. Empty until the trading views join.
    std::function<void(bool on)> mouseTradingViewsChanged;
    // The quantity of the open positions into the order; empty until the
    // chart order entry joins.
    std::function<void()> setQtyToOpenedPositions;
    // The chart order entry's view, shown or hidden by the menu; none (the
    // entry disabled) until the chart order entry joins.
    std::function<QWidget*()> orderEntryView;

    // ---- The general context menu of the chart body, built anew at each
    // request (empty without a chart).
    std::unique_ptr<QMenu> contextMenu();

public Q_SLOTS:
    // ---- Periods
    void setTickPeriod();
    void set1mPeriod();
    void set5mPeriod();
    void set15mPeriod();
    void set30mPeriod();
    void setT1hPeriod();
    void set4hPeriod();
    void set1DayPeriod();
    void set1WeekPeriod();
    void set1MonthPeriod();
    void set1YearPeriod();
    // The fixed period of the action; false for an action that is none.
    bool setPeriod(HotKeyAction action);

    // ---- Style and data type
    // A drawing style's raw value; others are ignored.
    void style(std::int64_t tag);
    // The next allowed style after the current one (the first when the
    // current one is not allowed); nothing with no allowed style.
    void changeChartStyle();
    // A data type's raw value (0 to 3); others are ignored.
    void dataType(std::int64_t tag);

    // ---- Info window and lines (the sender's check state as given)
    void separateInfoWindow(bool senderOn);
    void attachedInfoWindow(bool senderOn);
    void hideInfoWindow(bool senderOn);
    // Hidden from any shown mode, shown separate from hidden.
    void infoWindowSwitch();
    void activePreviousClose(bool senderOn);
    void activeDayHighLow(bool senderOn);
    void activeSettlementPrice(bool senderOn);
    void activePrevSettlementPrice(bool senderOn);
    void activeCrosshair(bool senderOn);
    void crossHairSwitch();

    // ---- View
    void displayVolumeSwitch();
    void autoManualScallingSwitch();
    void zoomIn();
    void zoomOut();
    // Removes every drawing of the main pane and of the indicator panes;
    // the indicators stay.
    void clearChart();
    void refreshMenuItem();
    void removeIndicatorsMenuItem();
    void showIndicatorsLookup();
    void showInstrumentLookup();
    void toggleDrawingToolbar();

    // ---- Mouse trading
    void mouseTradingSwitch();
    // The button's switch: sticky until turned off, whatever the keys.
    void setMouseTrading(bool on);
    // The modifier keys now down: Control marks the chart's drawing
    // multi-selection; Meta holds mouse trading while the button is off (a
    // click meant for drawings never trades).
    void flagsChanged(Qt::KeyboardModifiers modifiers);
    // A drawing being made ends (one with too few points goes), and the
    // chart re-reads the pointer.
    void afterTradingModeChange();

protected:
    // Modifier keys of the whole application; losing the focus to another
    // window or the application going inactive lets them go (their release
    // would be missed).
    void applicationEvent(QObject* watched, QEvent* event);

private:
    Chart* chart() const;
    void releaseModifiers();

    ChartPanelViewController& panel_;
    Qt::KeyboardModifiers modifiers_;
};

} // namespace quantelo
