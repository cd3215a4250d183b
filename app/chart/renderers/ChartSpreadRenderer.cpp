/*
 * Works out which side of the quote the chart shows, draws a price line at the last bar's close
 * and queues price labels on the window. One call to `draw` runs in stages: it clears the ink
 * area, picks side and colours, reads the last bar, then takes either the two-label tick path or
 * the line path. Labels are not painted here but appended to `window->mainDrawPointers`, so they
 * depend on whoever draws those pointers after this pass. The theme observer rewrites the two
 * cached side colours between passes, while the trades colour is looked up at each draw.
 */
#include "chart/renderers/ChartSpreadRenderer.h"

#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartMainPriceRenderer.h"
#include "foundation/numbers/NumberFormatting.h"
#include "history/bars/BaseInterval.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

enum class Side { bid, ask, trades };

QColor themeColour(ColorEntry entry) { return Colors::shared().color(entry); }

} // namespace

ChartSpreadRenderer::ChartSpreadRenderer(ChartLink link)
    : chart(std::move(link)), askBrush(themeColour(ColorEntry::chart_sellColor)),
      bidBrush(themeColour(ColorEntry::chart_buyColor)) {
    // The observer captures `this`; its registration is held in `themeObserver_`, a member of the
    // same object.
    themeObserver_ = observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        themeChanged();
    });
}

void ChartSpreadRenderer::themeChanged() {
    askBrush = themeColour(ColorEntry::chart_sellColor);
    bidBrush = themeColour(ColorEntry::chart_buyColor);
}

void ChartSpreadRenderer::draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase&,
                               ChartRendererDrawingAdvancedParams*) {
    // Cleared before the first early return, so a pass that draws no line also reports no ink from
    // an earlier one.
    inkArea = QRectF();
    ChartMVCModel* model = chart.model ? chart.model() : nullptr;
    if (!visible() || window == nullptr || model == nullptr || !model->symbol()) {
        return;
    }
    const SymbolInfo& symbol = *model->symbol();
    Side side = Side::trades;
    switch (model->chartHistoryType) {
    case ChartHistoryTypeEnum::byBid: side = Side::bid; break;
    case ChartHistoryTypeEnum::byAsk: side = Side::ask; break;
    case ChartHistoryTypeEnum::byTrades: side = Side::trades; break;
    case ChartHistoryTypeEnum::default_: {
        // Without an instrument the side is unknown: taken as trades.
        const QuoteBarType type =
            symbol.instrument() ? symbol.instrument()->chartBarType : QuoteBarType::null;
        side = type == QuoteBarType::bid ? Side::bid : type == QuoteBarType::ask ? Side::ask : Side::trades;
        break;
    }
    }
    // For trades the colour starts out invalid and is filled in just below, together with black
    // text in place of white.
    QColor brush = side == Side::bid ? bidBrush : side == Side::ask ? askBrush : QColor();
    QColor textColor(Qt::white);
    if (side == Side::trades) {
        brush = themeColour(ColorEntry::chart_lastPrice_LastIndicatorColor);
        textColor = QColor(Qt::black);
    }
    // An empty `regionalFormatting` closure counts as yes; without a locale the price is formatted
    // with `std::nullopt`.
    const std::optional<std::string> locale = !chart.regionalFormatting || chart.regionalFormatting()
                                                  ? NumberFormatting::numberLocale()
                                                  : std::nullopt;
    const auto priceText = [&](double value) {
        return QString::fromStdString(
            symbol.formatPrice(value, true, true, locale, true, CurrencySymbolFormat::full));
    };
    const auto label = [&](double price, const QColor& background) {
        DrawPointer pointer;
        pointer.drawPointerTypeEnum = DrawPointerTypeEnum::bidAsk;
        pointer.priceValue = price;
        pointer.backgroundBrush = background;
        pointer.formatPriceValue = priceText(price);
        pointer.textColor = textColor;
        window->mainDrawPointers.push_back(pointer);
    };

    const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr;
    const std::shared_ptr<const BaseInterval> last =
        series && series->fullCount() > 0 ? series->baseIntervalAt(series->fullCount() - 1) : nullptr;
    // Period 0 marks a tick chart. Built from trades, such a chart has no bid and ask pair in its
    // bars and goes on to the line path.
    const bool tick = model->timeFrameInfo() && model->timeFrameInfo()->period == 0;
    if (side != Side::trades && tick) {
        // On a tick chart of quotes a bar's open is the bid and its close the ask.
        if (last) {
            label(last->open, bidBrush);
            label(last->close, askBrush);
        }
        return;
    }

    // All these are needed further down: the bar for the price, the main pane's price scale for
    // the clip, the converter for the position.
    const std::shared_ptr<ChartWindow> mainWindow = chart.mainWindow ? chart.mainWindow() : nullptr;
    if (!last || !mainWindow || !mainWindow->priceScaleRenderer || !window->pointConverter) {
        return;
    }
    const double v = last->close;
    const QRectF client = window->clientRectangle();
    const QRectF scale = mainWindow->priceScaleRenderer->rectangle;
    painter.save();
    // The pane's plot area with its price scale.
    painter.setClipRect(QRectF(QPointF(client.left(), scale.top()), QPointF(scale.right(), client.bottom())),
                        Qt::IntersectClip);
    const double y = window->pointConverter->yFromValue(v);
    ChartMainPriceRenderer* priceRenderer = chart.mainPriceRenderer ? chart.mainPriceRenderer() : nullptr;
    const ChartDrawingType style = priceRenderer ? priceRenderer->chartDrawingType : ChartDrawingType::line;
    const bool lineStyle = style == ChartDrawingType::line || style == ChartDrawingType::solid;
    double x0 = client.left() + 2;
    // Line and area styles, or a missing price renderer, start the line at the middle of the last
    // bar, capped at the right edge; other styles run it across the whole pane from 2 points
    // inside the left edge. A bar at x 300 with `xScale` 8 gives 304.
    if (!priceRenderer || lineStyle) {
        x0 = std::min(window->pointConverter->xFromTime(static_cast<double>(last->leftTimeTicks)) +
                          window->xScale / 2,
                      client.right());
    }
    // A close that is not a number has no place on the scale: the painter state is put back and
    // neither line nor label appears.
    if (std::isnan(v)) {
        painter.restore();
        return;
    }
    const QRectF clip(QPointF(client.left(), scale.top()), QPointF(scale.right(), client.bottom()));
    if (std::isfinite(y)) {
        // The line, and the dot of the line styles (3 pen widths round x0).
        double reach = 3;
        // Matches the outer dot's radius below: with a pen 2 wide the dot reaches 6 points and the
        // area 3 + 6 = 9.
        if (lineStyle && priceRenderer) {
            reach += 3 * priceRenderer->adjustedPen(*window, priceRenderer->barsLineColorPen).lineWidth;
        }
        inkArea = QRectF(QPointF(x0, y), QPointF(client.right(), y))
                      .normalized()
                      .adjusted(-reach, -reach, reach, reach) &
                  clip.adjusted(-1, -1, 1, 1);
    } else {
        // An infinite y gives no usable box round the line, so the whole clip is reported instead.
        inkArea = clip.adjusted(-1, -1, 1, 1);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(brush, 1));
    painter.drawLine(QPointF(x0, y), QPointF(client.right(), y));
    // A last point at or beyond the right edge gets no dot.
    if (lineStyle && x0 < client.right()) {
        if (!priceRenderer) {
            painter.restore();
            return;
        }
        const Pen pen = priceRenderer->adjustedPen(*window, priceRenderer->barsLineColorPen);
        const double w = pen.lineWidth;
        QColor halo = pen.color.isValid() ? pen.color : QColor(Qt::transparent);
        // An invalid pen colour keeps the halo fully transparent; otherwise it is the line's
        // colour at half strength, with a solid dot of half its radius on top.
        halo.setAlphaF(pen.color.isValid() ? 0.5 : 0);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(QPointF(x0, y), 3 * w, 3 * w);
        painter.setBrush(pen.color);
        painter.drawEllipse(QPointF(x0, y), 1.5 * w, 1.5 * w);
    }
    painter.restore();
    // Queued after `restore`, since it touches the window's list and not the painter.
    label(v, brush);
}

} // namespace quantelo
