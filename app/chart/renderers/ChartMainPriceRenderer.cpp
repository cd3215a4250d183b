/*
 * Draws the price series of the main pane as candles, bars, forest stems, lines, dots or a filled
 * area, and builds the settings rows that recolour them. A paint enters at draw, which fixes the
 * slot geometry and the newest bar's x, then hands one pass to the method of the current drawing
 * type. Each of these walks the stored bars from newest to oldest, stepping left by the x scale,
 * so a hole still uses up its slot. The pens are shared by painting and settings: the palette
 * fills them, the setters change them, and the next paint reads them.
 */
#include "chart/renderers/ChartMainPriceRenderer.h"

#include "chart/core/ChartHistoryTypeEnum.h"
#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartToolRendererDrawingType.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "controls/views/PathUtils.h"
#include "foundation/dates/FormatType.h"
#include "history/TFAggregationModeRenko.h"
#include "history/series/CashItem.h"
#include "instruments/SymbolInfo.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "theme/Colors.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

// y beyond this range is not drawn by the forest and the line styles.
bool mainPriceDrawableY(double y) { return y >= -1000 && y <= 10000; }

// Leaves the pen set on the painter, so a caller that goes on to fill shapes without an outline
// must set its own pen again.
void strokeLine(QPainter& painter, const QPen& pen, double x0, double y0, double x1, double y1) {
    painter.setPen(pen);
    painter.drawLine(QPointF(x0, y0), QPointF(x1, y1));
}

// Joins the points with straight segments. A run of none or one is skipped, which lets callers
// pass the empty list of opens that a trade series produces. The brush is cleared so that nothing
// is filled with a brush left from earlier drawing.
void strokePolyline(QPainter& painter, const Pen& pen, const std::vector<QPointF>& points) {
    if (points.size() < 2) {
        return;
    }
    painter.setPen(pen.qPen());
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

// A smoothed path through the points; two points make a straight segment.
QPainterPath smoothPath(const std::vector<QPointF>& points) {
    // Two points bypass the curve helper and become one straight line. Callers pass at least two.
    QPainterPath path;
    if (points.size() == 2) {
        path.moveTo(points[0]);
        path.lineTo(points[1]);
    } else {
        addSmoothCurve(path, points);
    }
    return path;
}

// Segments of a smooth line stroked together. Qt fills a wide antialiased
// stroke's outline at a cost that grows faster than the outline's length (a
// line across a whole chart took 10 ms at 2 points a bar, its pieces 3 ms).
constexpr int kSegmentsPerPiece = 32;

// Strokes a path of one move and its curves and lines in pieces, each piece
// starting where the one before ended. With the line's round caps and joins
// the pieces cover what the whole path covers: a cap at a seam is the join's
// disc.
void strokeInPieces(QPainter& painter, const QPainterPath& path, int perPiece = kSegmentsPerPiece) {
    // A curve takes three path elements (two control points, then its end) and a line takes one.
    // With 70 curves there are 211 elements, and the pieces hold 32, 32 and 6 curves.
    const int count = path.elementCount();
    int i = 0;
    while (i < count) {
        QPainterPath piece;
        // The index advances by whole segments, so the element before it is the end point of the
        // last segment drawn. After 32 curves the index is 97 and element 96 is that end, where
        // the next piece starts.
        const QPainterPath::Element start = path.elementAt(i == 0 ? 0 : i - 1);
        piece.moveTo(start.x, start.y);
        // The path's first element is its move, already used as the start of this piece, so the
        // walk goes on from element 1.
        if (i == 0) {
            i = 1;
        }
        int segments = 0;
        while (i < count && segments < perPiece) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.type == QPainterPath::CurveToElement) {
                // The two elements after a CurveToElement hold the second control point and the
                // end point. All three must be consumed together, or the next round would read a
                // control point as a segment of its own.
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                piece.cubicTo(e.x, e.y, c2.x, c2.y, end.x, end.y);
                i += 3;
            } else if (e.type == QPainterPath::MoveToElement) {
                piece.moveTo(e.x, e.y);
                i += 1;
            } else {
                piece.lineTo(e.x, e.y);
                i += 1;
            }
            ++segments;
        }
        painter.drawPath(piece);
    }
}

// Null when there is no model, no time frame or another aggregation mode. The pointer is borrowed
// from the model's time frame info, so use it within the paint and do not keep it.
const TFAggregationModeRenko* renkoMode(const ChartMVCModel* model) {
    if (model == nullptr || !model->timeFrameInfo()) {
        return nullptr;
    }
    return dynamic_cast<const TFAggregationModeRenko*>(model->timeFrameInfo()->aggregationMode.get());
}

// A period of 0 marks a tick frame. Without time frame info the answer is false.
bool tickFrame(const ChartMVCModel& model) {
    return model.timeFrameInfo() && model.timeFrameInfo()->period == 0;
}

// The nine style settings in the order they are made.
enum StyleRow { body, border, wick, doji, histogramLine, line, bidLine, askLine, area, styleRows };

} // namespace

// The loop gives the pens a plain 1 wide solid style before the palette is applied. The order
// matters: updatePens makes the line pen 2 wide, and running the loop afterwards would bring it
// back to 1.
ChartMainPriceRenderer::ChartMainPriceRenderer() {
    for (Pen* pen : {&barsForestPen, &barUpColorPen, &barDownColorPen, &barsHighLowColorPen,
                     &barsLineColorPen, &wickUpBorderColorPen, &wickDownBorderColorPen, &bidLineColorPen,
                     &askLineColorPen, &barsUpBorderColorPen, &barsDownBorderColorPen}) {
        *pen = Pen::make(pen->color, 1, DashStyle::solid);
    }
    updatePens(true);
}

// Does nothing unless the colours are to come from the palette, so colours chosen in the settings
// stay. With the palette, the line pen is replaced whole, width and dash included, while the other
// pens take a new colour and keep their style.
void ChartMainPriceRenderer::updatePens(bool fromPalette) {
    if (!fromPalette) {
        return;
    }
    const Colors& colors = Colors::shared();
    wickUpBorderColorPen.color = colors.color(ColorEntry::chart_WickUpBorderColor);
    wickDownBorderColorPen.color = colors.color(ColorEntry::chart_WickDownBorderColor);
    barsHighLowColorPen.color = colors.color(ColorEntry::chart_BarsHighLowColor);
    barsLineColorPen = Pen::make(colors.color(ColorEntry::chart_BarsSolidColor), 2, DashStyle::solid);
    solidPriceColor = colors.color(ColorEntry::chart_BarsSolidColor);
    // Must follow the change of solidPriceColor, because both gradient ends are derived from it.
    updateGradientColors();
    barUpColorPen.color = colors.color(ColorEntry::chart_BarsUpColor);
    barDownColorPen.color = colors.color(ColorEntry::chart_BarsDownColor);
    bidLineColorPen.color = colors.color(ColorEntry::chart_BarsUpColor);
    askLineColorPen.color = colors.color(ColorEntry::chart_BarsDownColor);
    barsUpBorderColorPen.color = colors.color(ColorEntry::chart_BarsUpBorderColor);
    barsDownBorderColorPen.color = colors.color(ColorEntry::chart_BarsDownBorderColor);
    barsForestPen.color = colors.color(ColorEntry::chart_BarsSolidColor);
}

// The area's fill runs from the solid colour at half opacity to the same colour fully transparent.
// Without a valid colour both ends are transparent and the fill shows nothing. Call it after each
// change of solidPriceColor, as the palette update and the area setting do.
void ChartMainPriceRenderer::updateGradientColors() {
    if (!solidPriceColor.isValid()) {
        solidPriceColorGradient0 = QColor(Qt::transparent);
        solidPriceColorGradient1 = QColor(Qt::transparent);
        return;
    }
    solidPriceColorGradient0 = solidPriceColor;
    solidPriceColorGradient0.setAlphaF(0.5F);
    solidPriceColorGradient1 = solidPriceColor;
    solidPriceColorGradient1.setAlphaF(0.0F);
}

// Returns the body's width and its offset from the slot's left edge, for a slot of xs pixels. For
// whole scales above 5 the width comes out odd, which gives the body a middle pixel column: a
// scale of 8 gives 8 - 4 + 1 = 5 with offset 2, and a scale of 7 gives 7 - 4 + 0 = 3 with offset
// 2.
std::pair<double, double> ChartMainPriceRenderer::barGeometry(double xs) {
    // One extra pixel for an even scale, which turns the even difference computed below into an
    // odd width.
    const double e = static_cast<std::int64_t>(std::trunc(xs)) % 2 == 0 ? 1 : 0;
    if (xs < 2) {
        return {xs, 0};
    }
    if (xs == 2) {
        return {1, 1};
    }
    if (xs == 3) {
        return {2, 1};
    }
    if (xs == 4 || xs == 5) {
        return {3, 1};
    }
    if (xs <= 8) {
        return {xs - 4 + e, 2};
    }
    // The gap grows with the scale: 10 gives a body of 5 at offset 3, 20 gives 13 at offset 4, and
    // 30 gives 19 at offset 6.
    if (xs <= 12) {
        return {xs - 6 + e, 3};
    }
    if (xs <= 25) {
        return {xs - 8 + e, 4};
    }
    return {xs - 12 + e, 6};
}

std::pair<double, double> ChartMainPriceRenderer::barGeometry(const ChartWindow& window) const {
    return barGeometry(window.xScale);
}

// Chooses a stroke width for the zoom. Up to a scale of 15, and for the line and solid types at
// any scale, the pen is returned untouched with its dashes. Above that it becomes solid: from 16
// to 25 it is 1 wide for candles and 2 for the other types, from 50 to 200 it is 3 wide, and
// elsewhere it keeps its own width.
Pen ChartMainPriceRenderer::adjustedPen(const ChartWindow& window, const Pen& pen) const {
    const auto n = static_cast<std::int64_t>(std::trunc(window.xScale));
    if (chartDrawingType == ChartDrawingType::line || chartDrawingType == ChartDrawingType::solid ||
        n <= 15) {
        return pen;
    }
    double width = pen.lineWidth;
    if (n <= 25) {
        width = chartDrawingType == ChartDrawingType::candle ? 1 : 2;
    } else if (n >= 50 && n <= 200) {
        width = 3;
    }
    return Pen::make(pen.color, width, DashStyle::solid);
}

// Takes the extremes already kept in the series' screen data, so no bar is scanned here. Without a
// series it returns false and leaves min above max, an empty range that must not be used for
// scaling.
bool ChartMainPriceRenderer::findMinMax(double& min, double& max, std::map<double, double>&,
                                        std::map<double, double>&, ChartWindow*) {
    min = std::numeric_limits<double>::max();
    max = -std::numeric_limits<double>::max();
    const auto series = chart.series ? chart.series() : nullptr;
    if (!series) {
        return false;
    }
    min = series->chartScreenData().minLow;
    max = series->chartScreenData().maxHigh;
    return true;
}

// The series' settings transform the price before the converter maps it to y. Every price drawn
// here goes through this method, so the drawing types agree on the vertical scale.
double ChartMainPriceRenderer::yOf(const Pass& pass, double price) const {
    return pass.window.pointConverter->yFromValue(pass.series.settings().transform(price));
}

// The middle of the body in a slot that starts at x. With x 100, offset 2 and width 5 it is 104.5.
// A body 1 wide has no middle to find, and the slot's x is returned without the offset.
double ChartMainPriceRenderer::centreX(const Pass& pass, double x) const {
    return pass.width == 1 ? x : x + pass.offset + pass.width / 2;
}

void ChartMainPriceRenderer::draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase&,
                                  ChartRendererDrawingAdvancedParams* params) {
    // Cleared before any early return, so a hidden renderer or a missing series does not leave the
    // previous paint's areas behind.
    inkAreas.clear();
    const auto series = chart.series ? chart.series() : nullptr;
    if (!visible() || params == nullptr || !series || window == nullptr) {
        return;
    }
    params->tag[ChartRendererDrawingAdvancedParamsEnum::currentDrawingType] =
        ChartToolRendererDrawingType::foreground;
    // Each exit after this line has to restore the painter, as the early return for an empty
    // storage does. Otherwise the clip set here would stay on for whatever is drawn next.
    painter.save();
    painter.setClipRect(window->clientRectangle());
    const auto& storage = series->chartScreenData().storage;
    if (storage.empty() || !window->pointConverter) {
        painter.restore();
        return;
    }
    // Only the newest bar is placed by its time. The others follow from it by subtracting the x
    // scale per stored entry, so they stay evenly spaced whatever the time between them.
    const double lastX = window->pointConverter->xFromTime(static_cast<double>(storage.back().time));
    const auto [width, offset] = barGeometry(*window);
    const Pass pass{*window, *series, window->xScale, lastX, offset, width};
    if (chartDrawingType != ChartDrawingType::candle) {
        // The clip bounds the pass (a pixel round it for its rounding).
        inkAreas.push_back(window->clientRectangle().adjusted(-1, -1, 1, 1));
    }
    switch (chartDrawingType) {
    case ChartDrawingType::line:
    case ChartDrawingType::dot:
    case ChartDrawingType::dotLine:
    case ChartDrawingType::solid: gatherLinePoints(painter, pass); break;
    case ChartDrawingType::bar: drawBars(painter, pass); break;
    case ChartDrawingType::candle: drawCandles(painter, pass); break;
    case ChartDrawingType::forest: drawForest(painter, pass); break;
    default: break;
    }
    // Runs after the drawing and only when somebody listens, which spares building a record for
    // each bar on every paint.
    if (chart.barsShown) {
        publishShownBars(*series);
    }
    painter.restore();
}

// Hands the listener one record per stored entry, in storage order, holes included. Without a
// model or symbol it is not called at all, so a listener keeps what it last received.
void ChartMainPriceRenderer::publishShownBars(const ChartCashItemSeries& series) const {
    ChartMVCModel* model = chart.model ? chart.model() : nullptr;
    const std::shared_ptr<const SymbolInfo> symbol = model != nullptr ? model->symbol() : nullptr;
    if (!symbol) {
        return;
    }
    const std::shared_ptr<CashItem> item = series.cashItem();
    // A series without a cash item is reported as trades.
    const QuoteBarType type = item ? item->historyType() : QuoteBarType::trade;
    // An absent regionalFormatting callback counts as formatting being on. With formatting off no
    // locale is passed.
    const std::optional<std::string> locale = !chart.regionalFormatting || chart.regionalFormatting()
                                                  ? std::optional<std::string>(FormatType::currentLocale())
                                                  : std::nullopt;
    const auto& storage = series.chartScreenData().storage;
    std::vector<VisibleBarData> shown;
    shown.reserve(storage.size());
    for (const auto& bar : storage) {
        shown.push_back(VisibleBarData::make(bar, *symbol, type, locale));
    }
    chart.barsShown(std::move(shown));
}

// Draws each candle from its wick, body and border. When candles keep to their own slots, wicks,
// bodies and borders are gathered and drawn in three rounds. Otherwise each candle is finished
// before the next older one starts.
void ChartMainPriceRenderer::drawCandles(QPainter& painter, const Pass& pass) {
    // Without antialiasing, so edges fall on whole pixels and thin lines stay sharp.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen doji = adjustedPen(pass.window, barsHighLowColorPen).qPen();
    const Pen upBorder = adjustedPen(pass.window, barsUpBorderColorPen);
    const Pen downBorder = adjustedPen(pass.window, barsDownBorderColorPen);
    const QPen wickUp = adjustedPen(pass.window, wickUpBorderColorPen).qPen();
    const QPen wickDown = adjustedPen(pass.window, wickDownBorderColorPen).qPen();
    const QPen storedUpBorder = barsUpBorderColorPen.qPen();
    const QPen storedDownBorder = barsDownBorderColorPen.qPen();
    // A Renko frame can switch the wicks off. Any other frame, or no model, shows them.
    const auto* renko = renkoMode(chart.model ? chart.model() : nullptr);
    const bool wicks = renko == nullptr || renko->showWicks;
    const QRectF client = pass.window.clientRectangle();
    const auto& storage = pass.series.chartScreenData().storage;
    // A candle's ink: its slot from its highest to its lowest point, the
    // widest pen's width and a pixel's rounding either side.
    double widest = 1;
    for (const double penWidth : {doji.widthF(), upBorder.lineWidth, downBorder.lineWidth, wickUp.widthF(),
                                  wickDown.widthF(), storedUpBorder.widthF(), storedDownBorder.widthF()}) {
        widest = std::max(widest, penWidth);
    }
    const double reach = widest + 2;
    // Records the area one candle may touch. With x 100, a scale of 8, offset 2 and width 5 the
    // slot spans 100 to 108, and a widest pen of 1 gives a reach of 3, so the area spans 97 to
    // 111.
    const auto addInk = [&](double x, double y0, double y1, double y2, double y3) {
        const double top = std::min({y0, y1, y2, y3});
        const double bottom = std::max({y0, y1, y2, y3});
        // A bound that is not finite cannot make a usable rectangle, so the whole client area is
        // reported in its place.
        if (!std::isfinite(top) || !std::isfinite(bottom)) {
            inkAreas.push_back(client.adjusted(-1, -1, 1, 1));
            return;
        }
        const double left = std::min(x, x + pass.offset);
        const double right = std::max(x + pass.xScale, x + pass.offset + pass.width);
        inkAreas.push_back(
            QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-reach, -reach, reach, reach));
    };

    // A body at least 2 wide and a pixel in from its slot's left edge keeps
    // each candle inside its slot, so candles never share a pixel and their
    // bodies may wait until every wick is drawn: each candle keeps its own
    // order (wick, body over the wick's end, border over the body), and the
    // borders of a thin solid pen go out in one call per pen. Narrower
    // candles are drawn whole one by one. The wicks too wait, and are set
    // as the pixels one drawLine each lights (one stroke of many lines ends
    // some a pixel longer).
    const bool apart = pass.width >= 2 && pass.offset >= 1 && pass.offset + pass.width <= pass.xScale;
    // The borders of wider bodies use the stored pens, not the zoom-adjusted ones. The adjusted
    // border pens serve candles 1 wide, and only for their colour and dash style.
    CandleBorders upBorders(storedUpBorder, apart);
    CandleBorders downBorders(storedDownBorder, apart);
    // These buffers outlive the call, so their memory can be reused from paint to paint. They must
    // be emptied first, or candles of the previous paint would be drawn again.
    std::vector<std::pair<QRectF, bool>>& bodies = candleBodies_;
    bodies.clear();
    for (QList<QLineF>& kept : wickLines_) {
        kept.clear();
    }
    // Starts from a whole pixel. The step sits in the loop header, so the continue for a hole or
    // an off-screen bar still moves one slot to the left.
    double x = std::round(pass.lastX);
    for (auto it = storage.rbegin(); it != storage.rend(); ++it, x -= pass.xScale) {
        const auto& e = *it;
        if (e.hole) {
            continue;
        }
        const double yClose = yOf(pass, e.close);
        const double yOpen = yOf(pass, e.open);
        const double yHigh = yOf(pass, e.high);
        const double yLow = yOf(pass, e.low);
        // Qt's y grows downwards: the high lies above the low.
        if (std::min(yHigh, yLow) > client.bottom() || std::max(yHigh, yLow) < client.top()) {
            continue;
        }
        // Comes before the branches below, so dojis and candles 1 wide are covered too. Bars
        // skipped above leave no area.
        addInk(x, yClose, yOpen, yHigh, yLow);
        const double bodyLeft = x + pass.offset;
        const double wickX = centreX(pass, x);
        // An unchanged price has no body: a line from high to low and a level line at the open
        // stand for it. It is drawn at once, even while other candles are gathered, and its
        // vertical line does not depend on the wicks setting.
        if (e.close == e.open) {
            strokeLine(painter, doji, wickX, yHigh, wickX, yLow);
            if (pass.width == 1) {
                strokeLine(painter, doji, x, yOpen, x, yOpen);
            } else {
                double right = bodyLeft + pass.width;
                // The line lights its end pixel as well, so an odd width stops one short: a body
                // at 102 and 5 wide gives 102 to 106, five pixels. A line that would have no
                // length is stretched to 1.
                if (static_cast<std::int64_t>(pass.width) % 2 != 0) {
                    right -= 1;
                }
                if (right == bodyLeft) {
                    right = bodyLeft + 1;
                }
                strokeLine(painter, doji, bodyLeft, yOpen, right, yOpen);
            }
            continue;
        }
        const bool rising = e.close > e.open;
        // The wick is two pieces that stop at the body. With open 10, close 12, high 13 and low 9
        // they run from 13 to 12 and from 9 to 10. A falling candle swaps the roles of open and
        // close.
        if (wicks) {
            if (apart) {
                // Index 1 keeps the rising wicks and index 0 the falling ones. The drawing after
                // the loop relies on the same order to choose the pen.
                QList<QLineF>& kept = wickLines_[rising ? 1 : 0];
                kept.append(QLineF(wickX, yHigh, wickX, rising ? yClose : yOpen));
                kept.append(QLineF(wickX, yLow, wickX, rising ? yOpen : yClose));
            } else {
                const QPen& wick = rising ? wickUp : wickDown;
                strokeLine(painter, wick, wickX, yHigh, wickX, rising ? yClose : yOpen);
                strokeLine(painter, wick, wickX, yLow, wickX, rising ? yOpen : yClose);
            }
        }
        // No room for a fill and an outline: the body is a single vertical line in the border's
        // colour, 1 wide whatever the zoom would choose.
        if (pass.width == 1) {
            const Pen& border = rising ? upBorder : downBorder;
            strokeLine(painter, Pen::make(border.color, 1, border.dashStyle).qPen(), bodyLeft, yOpen,
                       bodyLeft, yClose);
            continue;
        }
        // Negative for a rising candle, since y grows downwards, which is why the rectangles are
        // normalized before use. Open and close can differ in price and still share a y; the body
        // then gets a height of 1 so it can be seen.
        double h = yClose - yOpen;
        if (h == 0) {
            h = 1;
        }
        const QRectF body(bodyLeft, yOpen, pass.width, h);
        if (apart) {
            bodies.emplace_back(body, rising);
            continue;
        }
        // Fill first, border second, or the fill would cover the border.
        painter.fillRect(body.normalized(), rising ? barUpColorPen.color : barDownColorPen.color);
        if (!body.normalized().isEmpty()) {
            painter.setPen(rising ? storedUpBorder : storedDownBorder);
            painter.setBrush(Qt::NoBrush);
            // Qt's outline 1 wide reaches one pixel past the rectangle's right edge. Taking 1 off
            // the width puts it on the last filled column: a body of 5 at 102 fills 102 to 106 and
            // its right border lies at 106.
            painter.drawRect(QRectF(bodyLeft, yOpen, pass.width - 1, h).normalized());
        }
    }
    // Under the clip set for the pass: the pane's client area.
    if (!wickLines_[1].isEmpty()) {
        wickRuns_.drawEach(painter, wickUp, wickLines_[1], client);
    }
    if (!wickLines_[0].isEmpty()) {
        wickRuns_.drawEach(painter, wickDown, wickLines_[0], client);
    }
    // The second round: the bodies go over the wicks drawn just before and under the borders that
    // follow.
    for (const auto& [body, rising] : bodies) {
        painter.fillRect(body.normalized(), rising ? barUpColorPen.color : barDownColorPen.color);
    }
    if (!bodies.empty()) {
        painter.setBrush(Qt::NoBrush);
    }
    // The third round. Each rectangle goes to the batch of its direction, which keeps it or
    // strokes it at once depending on the pen.
    for (const auto& [body, rising] : bodies) {
        if (!body.normalized().isEmpty()) {
            const QRectF border = QRectF(body.x(), body.y(), pass.width - 1, body.height()).normalized();
            (rising ? upBorders : downBorders).add(painter, border);
        }
    }
    // Batched borders reach the painter only here, so leaving out a flush would lose them.
    upBorders.flush(painter);
    downBorders.flush(painter);
}

// Rectangles are collected only when candles do not overlap and the pen is solid and at most 1
// wide. With a dashed or wider pen each one is stroked as it is added.
ChartMainPriceRenderer::CandleBorders::CandleBorders(const QPen& strokePen, bool apart)
    : pen(strokePen), batched(apart && strokePen.style() == Qt::SolidLine && strokePen.widthF() <= 1) {}

// The caller must have cleared the brush, since drawRect would otherwise fill the body with it.
// The same holds for flush.
void ChartMainPriceRenderer::CandleBorders::add(QPainter& painter, const QRectF& rectangle) {
    if (batched) {
        rectangles.append(rectangle);
    } else {
        painter.setPen(pen);
        painter.drawRect(rectangle);
    }
}

// Empties the batch after drawing, so a second call draws nothing twice.
void ChartMainPriceRenderer::CandleBorders::flush(QPainter& painter) {
    if (rectangles.isEmpty()) {
        return;
    }
    painter.setPen(pen);
    painter.drawRects(rectangles);
    rectangles.clear();
}

// Each bar is a line from high to low with a tick to the left at the open and one to the right at
// the close. Rising and falling bars take the body border pens, and a bar whose close equals its
// open is drawn like a doji candle.
void ChartMainPriceRenderer::drawBars(QPainter& painter, const Pass& pass) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPen doji = adjustedPen(pass.window, barsHighLowColorPen).qPen();
    const QPen up = adjustedPen(pass.window, barsUpBorderColorPen).qPen();
    const QPen down = adjustedPen(pass.window, barsDownBorderColorPen).qPen();
    const QRectF client = pass.window.clientRectangle();
    const auto& storage = pass.series.chartScreenData().storage;

    double x = std::round(pass.lastX);
    for (auto it = storage.rbegin(); it != storage.rend(); ++it, x -= pass.xScale) {
        const auto& e = *it;
        if (e.hole) {
            continue;
        }
        const double yClose = yOf(pass, e.close);
        const double yOpen = yOf(pass, e.open);
        const double yHigh = yOf(pass, e.high);
        const double yLow = yOf(pass, e.low);
        if (std::min(yHigh, yLow) > client.bottom() || std::max(yHigh, yLow) < client.top()) {
            continue;
        }
        const double bodyLeft = x + pass.offset;
        // The middle as a whole pixel, which the unantialiased lines need. A bar at 102 and 5 wide
        // gives ceil(104.5) - 1 = 104, the centre of 102 to 106.
        const double c = pass.width == 1 ? x : std::ceil(bodyLeft + pass.width / 2) - 1;
        if (e.close == e.open) {
            strokeLine(painter, doji, c, yHigh, c, yLow);
            if (pass.width == 1) {
                strokeLine(painter, doji, x, yOpen, x, yOpen);
            } else {
                double right = bodyLeft + pass.width;
                if (static_cast<std::int64_t>(pass.width) % 2 != 0) {
                    right -= 1;
                }
                if (right == bodyLeft) {
                    right = bodyLeft + 1;
                }
                strokeLine(painter, doji, bodyLeft, yOpen, right, yOpen);
            }
            continue;
        }
        const QPen& pen = e.close > e.open ? up : down;
        const double right = pass.width == 1 ? x : bodyLeft + pass.width;
        strokeLine(painter, pen, c, yHigh, c, yLow);
        strokeLine(painter, pen, bodyLeft, yOpen, c, yOpen);
        strokeLine(painter, pen, c, yClose, right, yClose);
    }
}

// Stems run from a common base line to each close. The base is a recent close, so a stem above it
// means a price higher than that close and one below it a lower price.
void ChartMainPriceRenderer::drawForest(QPainter& painter, const Pass& pass) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    const auto& storage = pass.series.chartScreenData().storage;
    // The newest close from the last entry back to the second one.
    double base = 0;
    // The decrement happens inside the test: with three entries the indexes tried are 2 and then
    // 1. With fewer than two entries, or holes in that whole range, the base stays at 0.
    for (std::size_t i = storage.size(); i-- > 1;) {
        if (!storage[i].hole) {
            base = storage[i].close;
            break;
        }
    }
    const double baseY = yOf(pass, base);
    const QRectF client = pass.window.clientRectangle();
    // The level line depends on the base being in the drawable range, while the stems below are
    // tested by their own close.
    if (mainPriceDrawableY(baseY)) {
        strokeLine(painter, Pen::make(barsForestPen.color, 1, DashStyle::solid).qPen(), client.left(), baseY,
                   client.right(), baseY);
    }
    const QPen pen = adjustedPen(pass.window, barsForestPen).qPen();
    double x = pass.lastX;
    for (auto it = storage.rbegin(); it != storage.rend(); ++it, x -= pass.xScale) {
        if (it->hole) {
            continue;
        }
        const double y = yOf(pass, it->close);
        if (!mainPriceDrawableY(y)) {
            continue;
        }
        const double cx = centreX(pass, x);
        strokeLine(painter, pen, cx, baseY, cx, y);
    }
}

// Splits the series at its holes into runs of points and has each run drawn separately, so no line
// crosses a gap. Points are gathered from newest to oldest, that is from right to left.
void ChartMainPriceRenderer::gatherLinePoints(QPainter& painter, const Pass& pass) {
    const auto item = pass.series.cashItem();
    if (!item) {
        return;
    }
    const bool ticks = item->period() == 0;
    const bool trades = item->historyType() == QuoteBarType::trade;
    const double xs = pass.xScale;
    // The dots' diameter grows with the zoom: 2 below a scale of 3, 4 below 6, 6 below 16 and 8
    // from there on.
    const double size = xs < 3 ? 2 : xs < 6 ? 4 : xs < 16 ? 6 : 8;
    const bool dots =
        chartDrawingType == ChartDrawingType::dot || chartDrawingType == ChartDrawingType::dotLine;
    std::vector<QPointF> closePoints;
    std::vector<QPointF> openPoints;
    std::vector<QRectF> dotRects;
    std::vector<bool> falling;
    // Draws the run and empties the lists together. They are read by a common index, so clearing
    // one without the others would pair a dot with the wrong point or colour. A run with nothing
    // in it, as between two neighbouring holes, draws nothing.
    const auto flush = [&] {
        drawLinePoints(painter, pass, closePoints, openPoints, dotRects, falling);
        closePoints.clear();
        openPoints.clear();
        dotRects.clear();
        falling.clear();
    };
    const auto& storage = pass.series.chartScreenData().storage;
    double x = pass.lastX;
    for (auto it = storage.rbegin(); it != storage.rend(); ++it, x -= xs) {
        const auto& e = *it;
        // A hole ends a run: what was gathered is drawn on its own.
        if (e.hole) {
            flush();
            continue;
        }
        const double yClose = yOf(pass, e.close);
        const double yOpen = yOf(pass, e.open);
        // A point far outside the pane is left out without ending the run, so its neighbours are
        // joined directly, unlike at a hole.
        if (!mainPriceDrawableY(yClose) || !mainPriceDrawableY(yOpen)) {
            continue;
        }
        const double cx = centreX(pass, x);
        closePoints.emplace_back(cx, yClose);
        // Opens are needed just for tick series that are not made of trades, where they form a
        // second line.
        if (ticks && !trades) {
            openPoints.emplace_back(cx, yOpen);
        }
        if (dots) {
            dotRects.emplace_back(cx - size / 2, yClose - size / 2, size, size);
            falling.push_back(e.close < e.open);
        }
    }
    // The oldest run has no hole after it to trigger its drawing.
    flush();
}

void ChartMainPriceRenderer::drawLinePoints(QPainter& painter, const Pass& pass,
                                            std::vector<QPointF>& closePoints,
                                            const std::vector<QPointF>& openPoints,
                                            const std::vector<QRectF>& dots,
                                            const std::vector<bool>& falling) {
    const ChartMVCModel* model = chart.model ? chart.model() : nullptr;
    const auto item = pass.series.cashItem();
    if (model == nullptr || !item) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Tick series that are not Renko ignore the chosen style and are drawn as straight polylines.
    // By trades there is one price line. Otherwise the closes take the ask pen and the opens the
    // bid pen.
    if (item->period() == 0 && renkoMode(model) == nullptr) {
        const bool tickFrame = model->timeFrameInfo() && model->timeFrameInfo()->period == 0;
        const bool byTrades =
            tickFrame && effectiveChartHistoryType(model->symbol(), true, model->chartHistoryType) ==
                             ChartHistoryTypeEnum::byTrades;
        strokePolyline(painter, byTrades ? barsLineColorPen : askLineColorPen, closePoints);
        strokePolyline(painter, byTrades ? barsLineColorPen : bidLineColorPen, openPoints);
        return;
    }
    // One point makes no line, and the dot styles below share this rule: a single bar between two
    // holes shows no dot.
    if (closePoints.size() < 2) {
        return;
    }
    // The round caps and joins are required by strokeInPieces, which hides its seams under them.
    // The line and solid types use this, and for these adjustedPen leaves the user's width and
    // dashes alone.
    const auto strokeSmooth = [&](const QPainterPath& path) {
        QPen pen = adjustedPen(pass.window, barsLineColorPen).qPen();
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        strokeInPieces(painter, path);
    };
    switch (chartDrawingType) {
    case ChartDrawingType::line: strokeSmooth(smoothPath(closePoints)); break;
    case ChartDrawingType::dot:
        painter.setPen(Qt::NoPen);
        for (std::size_t i = 0; i < dots.size(); ++i) {
            painter.setBrush(falling[i] ? barDownColorPen.color : barUpColorPen.color);
            painter.drawEllipse(dots[i]);
        }
        break;
    case ChartDrawingType::dotLine: {
        const QPen down = adjustedPen(pass.window, barDownColorPen).qPen();
        const QPen up = adjustedPen(pass.window, barUpColorPen).qPen();
        // The points run from newest to oldest, so the segment between i - 1 and i takes the
        // colour of i - 1, the newer bar. It is stroked before dot i, whose disc then covers its
        // end.
        for (std::size_t i = 0; i < dots.size(); ++i) {
            if (i >= 1) {
                painter.setBrush(Qt::NoBrush);
                strokeLine(painter, falling[i - 1] ? down : up, closePoints[i - 1].x(),
                           closePoints[i - 1].y(), closePoints[i].x(), closePoints[i].y());
            }
            // strokeLine has left its pen on the painter; without this the dots would get an
            // outline.
            painter.setPen(Qt::NoPen);
            painter.setBrush(falling[i] ? barDownColorPen.color : barUpColorPen.color);
            painter.drawEllipse(dots[i]);
        }
        break;
    }
    case ChartDrawingType::solid: {
        const double bottom = pass.window.clientRectangle().bottom();
        QPainterPath area = smoothPath(closePoints);
        // Stroked before the path is closed below, so the line follows the prices and not the
        // sides and bottom of the area.
        strokeSmooth(area);
        // The curve ends at the oldest point, so the outline drops to the pane's bottom there,
        // runs back under the newest point and closes up to it.
        area.lineTo(closePoints.back().x(), bottom);
        area.lineTo(closePoints.front().x(), bottom);
        area.closeSubpath();
        area.setFillRule(Qt::WindingFill);
        const QRectF box = area.boundingRect();
        // A vertical gradient over the outline's own bounds: the colour is strongest level with
        // the curve's highest point and fades out at the lowest edge.
        QLinearGradient gradient(box.left(), box.top(), box.left(), box.bottom());
        gradient.setColorAt(0, solidPriceColorGradient0);
        gradient.setColorAt(1, solidPriceColorGradient1);
        gradient.setSpread(QGradient::PadSpread);
        // The gradient fills the outline itself: the rasteriser gives its
        // edge the coverage a clip of the same outline gave the box's fill,
        // without making that clip first.
        painter.fillPath(area, gradient);
        break;
    }
    default: break;
    }
}

// Builds the settings rows and the two pop-ups. Without the chart's model or series callback the
// list is empty. When the callback exists but yields no model, the colour rows are still made and
// the pop-ups have no entries.
DynPropertyList ChartMainPriceRenderer::properties() {
    ChartMVCModel* model = chart.model ? chart.model() : nullptr;
    if (!chart.model || !chart.series) {
        return {};
    }
    // The setters are held by the rows and may outlive the renderer. A weak pointer avoids keeping
    // it alive and turns a late change into a no-op.
    const std::weak_ptr<ChartMainPriceRenderer> weak = weak_from_this();
    const auto group = EPropertyGroupID::agregationStyle;
    const auto subGroup = EPropertySubGroupID::view;
    // Changes the colour inside the pen and keeps its width and dashes. An empty colour is
    // ignored.
    const auto penColorSetter = [weak](Pen ChartMainPriceRenderer::*pen) {
        return [weak, pen](const std::optional<KXColor>& color) {
            const auto self = weak.lock();
            if (!self || !color) {
                return;
            }
            (self.get()->*pen).color = color->currentColor();
            if (self->chart.refresh) {
                self->chart.refresh();
            }
        };
    };
    // Replaces the whole pen, for the rows that edit colour, width and dashes together.
    const auto penSetter = [weak](Pen ChartMainPriceRenderer::*pen) {
        return [weak, pen](const Pen& value) {
            if (const auto self = weak.lock()) {
                self.get()->*pen = value;
                if (self->chart.refresh) {
                    self->chart.refresh();
                }
            }
        };
    };
    const auto twoColors = [&](const char* key, Pen ChartMainPriceRenderer::*first,
                               Pen ChartMainPriceRenderer::*second) {
        return std::make_shared<ColorDoubleDynProperty>(
            KXColor((this->*first).color), KXColor((this->*second).color), key, "property.Up",
            "property.Down", std::nullopt, group, subGroup, penColorSetter(first), penColorSetter(second));
    };
    const auto oneColor = [&](const char* key, Pen ChartMainPriceRenderer::*pen) {
        auto setter = penColorSetter(pen);
        return std::make_shared<ColorDynProperty>(KXColor((this->*pen).color), key, "", std::nullopt, group,
                                                  subGroup,
                                                  [setter](const KXColor& color) { setter(color); });
    };
    const auto linePen = [&](const char* key, Pen ChartMainPriceRenderer::*pen) {
        return std::make_shared<LineStyleDynProperty>(this->*pen, key, key, std::nullopt, group, subGroup,
                                                      penSetter(pen));
    };

    // Filled by index, and each of the nine places must be set: updatePropertyVisibility
    // dereferences them all.
    DynPropertyList styles(styleRows);
    styles[body] = twoColors("property.Body", &ChartMainPriceRenderer::barUpColorPen,
                             &ChartMainPriceRenderer::barDownColorPen);
    styles[border] = twoColors("property.Border", &ChartMainPriceRenderer::barsUpBorderColorPen,
                               &ChartMainPriceRenderer::barsDownBorderColorPen);
    styles[wick] = twoColors("property.Wick", &ChartMainPriceRenderer::wickUpBorderColorPen,
                             &ChartMainPriceRenderer::wickDownBorderColorPen);
    styles[doji] = oneColor("property.Doji", &ChartMainPriceRenderer::barsHighLowColorPen);
    styles[histogramLine] = oneColor("property.HistogramLine", &ChartMainPriceRenderer::barsForestPen);
    styles[line] = linePen("property.Line", &ChartMainPriceRenderer::barsLineColorPen);
    styles[bidLine] = linePen("property.bidLine", &ChartMainPriceRenderer::bidLineColorPen);
    styles[askLine] = linePen("property.askLine", &ChartMainPriceRenderer::askLineColorPen);
    {
        styles[area] =
            std::make_shared<ColorDynProperty>(KXColor(solidPriceColor), "property.Area", "", std::nullopt,
                                               group, subGroup, [weak](const KXColor& color) {
                                                   if (const auto self = weak.lock()) {
                                                       self->solidPriceColor = color.currentColor();
                                                       self->updateGradientColors();
                                                       if (self->chart.refresh) {
                                                           self->chart.refresh();
                                                       }
                                                   }
                                               });
    }
    // Needs the complete list, and gives the rows their first hidden state before anything is
    // shown.
    updatePropertyVisibility(styles);

    std::vector<IntPopUpDynProperty::Item> styleItems;
    std::vector<IntPopUpDynProperty::Item> typeItems;
    int typeValue = 0;
    if (model != nullptr) {
        for (const ChartDrawingType style : model->currentAllowedStyles) {
            styleItems.emplace_back(static_cast<int>(style), std::string(localizationKey(style)));
        }
        const bool tick = tickFrame(*model);
        for (const ChartHistoryTypeEnum type : availableChartHistoryTypes(tick, model->chartHistoryType)) {
            typeItems.emplace_back(static_cast<int>(type),
                                   chartHistoryTypeTitle(model->symbol(), tick, type));
        }
        typeValue = static_cast<int>(model->chartHistoryType);
    }
    // A copy of the callback, so the pop-ups ask for the current model at the time of a change and
    // do not hold on to the one present now.
    const auto modelSource = chart.model;
    auto stylePopUp = std::make_shared<IntPopUpDynProperty>(
        std::move(styleItems), static_cast<int>(chartDrawingType),
        DynProperty::localizedInit("property.gr_type", "", std::nullopt, group, subGroup),
        [weak, modelSource, styles](int value) {
            // A value outside the range from 0 to profile is not applied. The visibility update
            // comes second because it reads the drawing type that applyStyle is to change in the
            // model.
            ChartMVCModel* target = modelSource ? modelSource() : nullptr;
            if (target != nullptr && value >= 0 && value <= static_cast<int>(ChartDrawingType::profile)) {
                target->applyStyle(static_cast<ChartDrawingType>(value));
            }
            if (const auto self = weak.lock()) {
                self->updatePropertyVisibility(styles);
            }
        });
    auto typePopUp = std::make_shared<IntPopUpDynProperty>(
        std::move(typeItems), typeValue,
        DynProperty::localizedInit("property.HistoryType", "", std::nullopt, group, subGroup),
        [weak, modelSource, styles](int value) {
            const auto self = weak.lock();
            ChartMVCModel* target = modelSource ? modelSource() : nullptr;
            if (self && target != nullptr) {
                // An unknown number falls back to the default history type. The type must be
                // stored before the time frame info is recalculated, so that the recalculation can
                // see it.
                target->chartHistoryType =
                    chartHistoryTypeFromRaw(value).value_or(ChartHistoryTypeEnum::default_);
                target->recalculateTimeFrameInfo();
            }
            if (self) {
                self->updatePropertyVisibility(styles);
            }
        });
    // The display order, which differs from the order of the enum: the pop-ups come first, and the
    // area follows the line it belongs to.
    return {stylePopUp,   typePopUp,    styles[body],          styles[border],  styles[wick],   styles[doji],
            styles[line], styles[area], styles[histogramLine], styles[bidLine], styles[askLine]};
}

// Hides the rows that do not affect the model's current drawing type. It works on the shared row
// objects, so a list already handed out changes too. Without a model, or with a list of another
// size, the hidden flags stay as they were.
void ChartMainPriceRenderer::updatePropertyVisibility(const DynPropertyList& styles) const {
    const ChartMVCModel* model = chart.model ? chart.model() : nullptr;
    if (model == nullptr || styles.size() != static_cast<std::size_t>(styleRows)) {
        return;
    }
    using S = ChartDrawingType;
    const S s = model->chartDrawingType;
    const bool tick = tickFrame(*model);
    // True for a tick frame whose effective history type is by bid. The bid and ask rows then
    // replace the single line row, whatever the drawing type.
    const bool bidAsk = tick && effectiveChartHistoryType(model->symbol(), tick, model->chartHistoryType) ==
                                    ChartHistoryTypeEnum::byBid;
    const auto show = [&](StyleRow row, bool shown) { styles[row]->setHidden(!shown); };
    // For example, candles show body, border, wick and doji, while the solid type shows the area
    // and, unless bid and ask are drawn, the line.
    show(body, s == S::candle || s == S::dot || s == S::dotLine);
    show(border, s == S::bar || s == S::candle);
    show(wick, s == S::candle);
    show(doji, s == S::bar || s == S::candle);
    show(line, (s == S::line || s == S::solid) && !bidAsk);
    show(bidLine, bidAsk);
    show(askLine, bidAsk);
    show(area, s == S::solid);
    show(histogramLine, s == S::forest);
}

} // namespace quantelo
