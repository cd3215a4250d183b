#pragma once

#include "chart/renderers/ChartBaseRenderer.h"
#include "trading/AlortModel.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

namespace quantelo {

class ChartMVCModel;
class ChartTradingDelegate;
class ChartWindow;
class DataCache;
class TradingToolsRenderer;

// The bell tab at a chart's right edge: while the pointer is over the strip
// that runs from the plotting area's right end across the price scale, a
// small tab follows it there; a click on it creates a price alert of the
// chart's instrument and account at the pointed price, with the channels,
// importance and after-trigger action of the renderer's settings, through
// the chart's trading delegate; a click where no price can be read (as
// quick trading reads it) makes none. Drawn on the chart's top layer. Main thread.
class ChartCreateAlertRenderer : public ChartBaseRenderer,
                                 public std::enable_shared_from_this<ChartCreateAlertRenderer> {
public:
    QUANTELO_PROPERTY_HOLDER(ChartCreateAlertRenderer)

    // What the tab reads of its chart; each part may be empty (then there is
    // no tab).
    struct ChartLink {
        std::function<ChartWindow*()> mainWindow;
        std::function<ChartMVCModel*()> model;
        // Where the pointer is, in the chart view's points.
        std::function<QPointF()> cursorPosition;
        // The instrument's price at a point of the main pane, by the series'
        // data type; none without one. Empty: the pane's scale value.
        std::function<std::optional<double>(QPointF)> priceAt;
        std::function<ChartTradingDelegate*()> tradingDelegate;
        // The chart's trading lines, whose alert switch the tab follows.
        std::function<std::shared_ptr<TradingToolsRenderer>()> tradingTools;
        // The session's data cache (its main users account).
        std::function<std::shared_ptr<const DataCache>()> dataCache;
        // The session has logged in and finished its transfer.
        std::function<bool()> sessionReady;
        // Repaints the top layer.
        std::function<void()> redisplay;
    };

    explicit ChartCreateAlertRenderer(ChartLink chart);

    ChartLink chart;
    // The settings of new alerts.
    AlortNotifyType alNotifyTypes{3};
    AlortImportance alImportance = AlortImportance::medium;
    AlortAfterEx alAfterEx = AlortAfterEx::remove;
    double alertBtnWidth = 16;
    double alertBtnHeight = 16;
    // The gap between the tab and the plotting area's right end.
    double offset = 3;
    double radius = 2;
    // Where the tab may show, and the tab; both from the last paint, the tab
    // empty while it is hidden.
    QRectF mouseAvailableRect;
    QRectF btnRect;
    // Why no alert can be made now (the tab's tooltip); none when one can.
    std::optional<QString> alertError;
    bool mouseDownPressed = false;

    // "al_icBell" in the chart's trading text colour; null without it.
    const QImage& bellImg() const;

    // The alert type of the chart's history type, else of its instrument's
    // bar type; none without an instrument.
    std::optional<AlortType> alertTypeForChart() const;
    // Why an alert of the type cannot be made now, as the user reads it:
    // the session is not ready, or the instrument has no value of the type.
    std::optional<QString> creationError(AlortType type) const;
    // The alert a click at the location makes; none while one cannot be made
    // (checked again now: no own account, no window, an error, no price
    // above 0 at the location).
    std::optional<AlortModel> makeAlort(QPointF location) const;
    // The tab shows: an own account with an instrument, alerts shown on the
    // chart and allowed by the main account.
    bool tabAllowed() const;

    void draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
              ChartRendererDrawingAdvancedParams* params) override;
    bool addTopInk(std::vector<QRectF>& areas, ChartWindow* window, const ChartWindowContainerBase& container,
                   const ChartRendererDrawingAdvancedParams* params) const override;
    bool processMouseDown(ChartMouseEvent& event) override;
    bool processMouseUp(ChartMouseEvent& event) override;
    std::optional<QCursor> getCursor(ChartMouseEvent& event) override;
    std::optional<QString> getTooltip(ChartMouseEvent& event) override;
    // Empty while the main account's rules forbid alerts.
    DynPropertyList properties() override;

private:
    std::shared_ptr<const Account> ownAccount() const;
    mutable std::optional<QImage> bellImg_;
};

} // namespace quantelo
