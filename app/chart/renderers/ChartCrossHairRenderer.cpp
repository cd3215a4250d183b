/*
 * Draws the cross at the pointer: a horizontal line with a price label for the hovered pane, and a
 * vertical line through the container's panes with a time label. draw and addTopInk both ask shows
 * first and take the label rectangles from the same helpers, so the area reported for repainting
 * follows what is painted. trackPen sets the look of both lines and the fill of both labels. Since
 * a pointer move repeats nearly the same work, line images, text widths and bar texts are kept
 * between calls, and each store is checked against what its contents depend on before use.
 */
#include "chart/renderers/ChartCrossHairRenderer.h"

#include "chart/core/ChartMVCModel.h"
#include "chart/core/ChartWindow.h"
#include "chart/core/IPointConverter.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartPriceScaleRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "chart/renderers/PenPixels.h"
#include "chart/renderers/TextPictureCache.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "theme/Colors.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

QString crossHairQs(const std::string& text) { return QString::fromStdString(text); }

Pen crossHairDefaultPen() {
    return Pen::make(Colors::shared().color(ColorEntry::chart_TrackCursorColor), 1.0, DashStyle::shaped);
}

// Rounds to the nearest whole number, halves away from zero.
double crossHairRound(double value) { return std::round(value); }

// The smallest rectangle of whole points holding `rect`.
QRectF crossHairIntegral(const QRectF& rect) {
    const double left = std::floor(rect.left());
    const double top = std::floor(rect.top());
    return QRectF(left, top, std::ceil(rect.right()) - left, std::ceil(rect.bottom()) - top);
}

// The key of both line caches: two pens equal in these three fields share the kept pixels. A
// further pen field that changes how a line looks has to be compared here too, or a stale image
// would be drawn.
bool crossHairSamePen(const Pen& a, const Pen& b) {
    return a.color == b.color && a.lineWidth == b.lineWidth && a.dashStyle == b.dashStyle;
}

QPen crossHairStroke(const Pen& pen) {
    QPen stroke = pen.qPen();
    // The dash pattern starts at the line's first point, so a line drawn into a kept picture has
    // the same dashes as one drawn on the chart.
    stroke.setDashOffset(0);
    return stroke;
}

// The text in the rectangle's full width, centred, cut with an ellipsis,
// vertically centred by its measured height, over the label's `background`.
// `advance`: the text's measured advance in this font when known; a text
// narrower than the rectangle is what the ellipsis cut returns unchanged.
void crossHairDrawLabel(QPainter& painter, const QString& text, const QRectF& rect, const QFont& font,
                        const QColor& colour, const QColor& background, TextPictureCache& pictures,
                        std::optional<double> advance = std::nullopt) {
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetricsF metrics(font);
    const double height = metrics.height();
    // A text taller than the label starts at the label's top instead of above it. With a 16 high
    // label and a 12 high font the text begins 2 below the top.
    const QRectF textRect(rect.left(), rect.top() + std::max(0.0, (rect.height() - height) / 2), rect.width(),
                          height);
    // Skipping the ellipsis cut is right only for a text known to be narrower. U+009C parts
    // alternative texts in Qt, from which elidedText picks one, so such a text still goes through
    // it.
    const bool fits = advance && *advance < rect.width() && !text.contains(QChar(0x9c));
    pictures.drawText(painter, textRect, Qt::AlignHCenter | Qt::AlignTop,
                      fits ? text : metrics.elidedText(text, Qt::ElideRight, rect.width()), background);
}

// Fills a label's rectangle and clips the painter to the label for its
// text. In a widget's paint, Qt's clip is the strips a move repaints, many
// rectangles: the engine draws text and fills under such a clip span by
// span, several times slower than under one rectangle. The fill goes
// straight where it can (before the clip of the painter's own, which that
// refuses); then the clip is the label's own area (the pixel round it its
// ink tells), one rectangle of Qt's. An image's painter is left unclipped:
// its text may come from kept pictures, which need a painter without a clip.
void fillLabel(QPainter& painter, const QRectF& label, const QColor& colour) {
    const bool filled = penpixels::fillWholePixels(painter, label, colour);
    const QPaintDevice* device = painter.device();
    if (device != nullptr && device->devType() == QInternal::Widget) {
        painter.setClipRect(label.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
    }
    // The clip set above reaches one pixel beyond the label, so this slower fill covers the same
    // rectangle as the straight one.
    if (!filled) {
        painter.fillRect(label, colour);
    }
}

// The column of a kept time line's picture the pointer's pixel is in.
constexpr int kTimeLineColumn = 2;

// The straight image for an opaque pen when the painter has no clip of its
// own.
std::optional<penpixels::StraightImage> straightOpaqueTarget(const QPainter& painter, const Pen& pen) {
    const QPen stroke = pen.qPen();
    // Straight writes replace a pixel, so a translucent pen, which has to be blended, is left to
    // the painter. They also pass by the painter's own clip, so a clipped painter is refused as
    // well.
    if (painter.hasClipping() || stroke.color().alpha() != 255) {
        return std::nullopt;
    }
    return penpixels::straightImage(painter, stroke);
}

// Sets the runs of rows [from, to) (moved `down` rows) of column `at` to
// `colour`, inside `clip` when it has parts.
void setColumnRuns(QImage& image, int at, const std::vector<std::pair<int, int>>& runs, int down,
                   const QRegion& clip, QRgb colour) {
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // An empty or reversed range sets nothing; the clipping below relies on this. Rows are not
    // checked against the image's height, so the caller has to pass runs that fit after the move
    // down.
    const auto set = [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            reinterpret_cast<QRgb*>(bits + y * stride)[at] = colour;
        }
    };
    // An empty region means that there is no system clip, not that nothing may be drawn.
    if (clip.isEmpty()) {
        for (const auto& [from, to] : runs) {
            set(from + down, to + down);
        }
        return;
    }
    // The clip's rows [top, end) in the column, found once: the region
    // holds every strip's parts, the column crosses a few.
    std::vector<std::pair<int, int>> allowed;
    for (const QRect& part : clip) {
        if (part.left() <= at && at <= part.right()) {
            // QRect's bottom and right are the last pixels inside it, hence the added 1 for an
            // exclusive end and the inclusive column test above.
            allowed.emplace_back(part.top(), part.bottom() + 1);
        }
    }
    // Each run is cut to each allowed span. A run [10, 20) moved down 5 is [15, 25): a span [18,
    // 40) leaves [18, 25), while a span [30, 40) gives 30 to 25, which sets nothing.
    for (const auto& [from, to] : runs) {
        for (const auto& [top, end] : allowed) {
            set(std::max(from + down, top), std::min(to + down, end));
        }
    }
}

} // namespace

ChartCrossHairRenderer::ChartCrossHairRenderer(ChartLink link) : chart(std::move(link)) { updatePens(true); }

// Takes the default pen and the label text colour from the shared colours, replacing a pen set
// through properties(). The kept line images need no clearing here, because they compare their own
// pen with trackPen before they are used.
void ChartCrossHairRenderer::updatePens(bool) {
    trackPen = crossHairDefaultPen();
    trackCursorFontBrush = Colors::shared().color(ColorEntry::chart_TrackCursorFontColor);
}

// Decides for both draw and addTopInk. A true result promises that window, params, the symbol, the
// cursor position, the Y value and the series are there, and that the price scale renderer has the
// expected type; draw dereferences them without further tests.
bool ChartCrossHairRenderer::shows(const ChartWindow* window,
                                   const ChartRendererDrawingAdvancedParams* params) const {
    if (params == nullptr || params->chart.isNull() || window == nullptr || !visible()) {
        return false;
    }
    const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr;
    // The series' bars, loading, the mouse and a busy trading line matter only while there is an X
    // value; without one these tests are passed over. An unset mouseIn callback counts as the
    // mouse being outside, an unset loading or tradingLineBusy as no.
    if (params->hoverWindowXValue) {
        const bool busy = chart.tradingLineBusy && chart.tradingLineBusy();
        if (!series || series->indexList().empty() || (chart.loading && chart.loading()) || !params->symbol ||
            !(*params->hoverWindowXValue > 0) || !(chart.mouseIn && chart.mouseIn()) || busy) {
            return false;
        }
    }
    // QPointF::isNull is true when both coordinates are 0, so a pointer at exactly (0, 0) counts
    // as no position.
    if (!params->cursorPosition || params->cursorPosition->isNull()) {
        return false;
    }
    if (chart.scrolling && chart.scrolling()) {
        return false;
    }
    const std::optional<bool> scaling =
        chart.scalingByRectangleActive ? chart.scalingByRectangleActive() : std::nullopt;
    // The crosshair needs a definite "not scaling": an unset callback or an empty answer hides it
    // just as an active scaling does.
    if (!scaling || *scaling) {
        return false;
    }
    const auto* priceScale = dynamic_cast<const ChartPriceScaleRenderer*>(window->priceScaleRenderer.get());
    return params->symbol && params->hoverWindowYValue && priceScale != nullptr && series;
}

void ChartCrossHairRenderer::draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase& container,
                                  ChartRendererDrawingAdvancedParams* params) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Restores the painter on each return below. It follows the save directly, so the two stay
    // paired on the early exits too.
    const struct Restore {
        QPainter& painter;
        ~Restore() { painter.restore(); }
    } restore{painter};

    if (params == nullptr || params->chart.isNull() || window == nullptr || !visible()) {
        return;
    }
    // Comes before the shows test, so a frame in which the crosshair is hidden still counts as a
    // frame for the kept label pictures.
    labelPictures.nextFrame();
    if (!shows(window, params)) {
        return;
    }
    const std::shared_ptr<ChartCashItemSeries> series = chart.series();
    // The static cast rests on the dynamic_cast in shows, which has just succeeded for this same
    // window.
    const auto* priceScale = static_cast<const ChartPriceScaleRenderer*>(window->priceScaleRenderer.get());

    const QRectF client = window->clientRectangle();
    const QPointF pointer = *params->cursorPosition;
    // The price line and its label come first, the time line and its label after them, so where
    // they meet the later ones lie on top.
    drawTrackPriceLine(painter, client, pointer.y());

    const QString priceText =
        crosshairPriceText(*params->hoverWindowYValue, *window, *params->symbol, series.get());
    const QRectF labelRect = priceLabelRect(*window, pointer.y());
    drawPriceLabel(painter, priceText, client, labelRect, priceScale->autoScaleFullHeight);

    drawTrackTimeLine(painter, container, client, pointer.x());
    // Without an X value only the time label is left out; the vertical line above is still drawn.
    if (params->hoverWindowXValue) {
        drawTimeLabel(painter, timeLabelText(*window, *params->hoverWindowXValue), client, pointer.x());
    }
}

// The label lies in the padding right of the pane, 8 above and 8 below the pointer, then grows to
// whole points. At y = 100 it spans 92 to 108; at y = 100.4 it spans 92 to 109, one point taller.
QRectF ChartCrossHairRenderer::priceLabelRect(const ChartWindow& window, double y) {
    const QRectF client = window.clientRectangle();
    return crossHairIntegral(QRectF(client.right(), y - 8, window.paddingRight, 16));
}

// Adds the areas that draw would paint for the same arguments. It returns true on both paths: a
// hidden crosshair adds nothing. The positions have to follow the drawing methods, since ink
// outside these areas would be left behind or cut when the pointer moves.
bool ChartCrossHairRenderer::addTopInk(std::vector<QRectF>& areas, ChartWindow* window,
                                       const ChartWindowContainerBase& container,
                                       const ChartRendererDrawingAdvancedParams* params) const {
    if (!shows(window, params)) {
        return true;
    }
    // Whole pixels of the ink (topInkInWholePixels): the lines' own pixels
    // and the labels' fills with a pixel round each for the glyphs. Each
    // pixel more of a line's strip is a row or column across the view
    // repainted twice a move.
    const double spare = 1 + std::max(1.0, trackPen.lineWidth);
    const QRectF client = window->clientRectangle();
    const QPointF pointer = *params->cursorPosition;
    // The rows drawTrackPriceLine puts its image on, as wide as the pane.
    const double rows = std::max(1.0, std::trunc(trackPen.lineWidth));
    // The price line and price label are added without the tests their drawing methods make, so an
    // area may be larger than the ink. For a pen of 3 at y = 50.7 the strip starts at 50 - 1 = 49
    // and covers rows 49 to 51. The extra 1 of width makes up for truncating the left edge.
    areas.emplace_back(std::trunc(client.left()), std::trunc(pointer.y()) - static_cast<int>(rows) / 2,
                       client.width() + 1, rows);
    areas.push_back(priceLabelRect(*window, pointer.y()).adjusted(-1, -1, 1, 1));
    if (showTrackTimeLine && client.left() < pointer.x() && pointer.x() < client.right()) {
        // One strip from the first pane's top to the last one's bottom, the
        // pen's width about the pointer (an aliased line lights the pixels
        // whose centres it covers), its caps to spare at the ends.
        QRectF panes;
        for (const auto& pane : container.windows) {
            if (pane) {
                panes = panes.isNull() ? pane->clientRectangle() : panes.united(pane->clientRectangle());
            }
        }
        const double wide = std::max(1.0, trackPen.lineWidth);
        // With a pen of 1 at x = 100.3 the strip runs from 99.8 to 100.8, and spare is 2 at both
        // the top and the bottom.
        areas.emplace_back(pointer.x() - wide / 2, panes.top() - spare, wide, panes.height() + 2 * spare);
    }
    if (params->hoverWindowXValue && chart.series && chart.timeScaleRectangle) {
        // The label of the text it shows now, measured as drawTimeLabel
        // measures it.
        const QFont font = chart.scaleFont ? chart.scaleFont() : QFont();
        // Text and width come from the same stores that drawing uses, so measuring here leaves
        // mostly lookups for the draw that follows.
        const double advance = textAdvance(font, timeLabelText(*window, *params->hoverWindowXValue));
        const QRectF label = timeLabelRect(advance, chart.timeScaleRectangle(), client, pointer.x());
        areas.push_back(label.adjusted(-1, -1, 1, 1));
    }
    return true;
}

// Returns the kept picture of one pane's vertical line, drawing it on first use. The reference is
// good only until the next call, which may empty or extend the list.
const ChartCrossHairRenderer::TimeLinePicture&
ChartCrossHairRenderer::timeLinePicture(double top, double bottom, int deviceHeight, int within) {
    // A changed pen makes the kept pictures useless, and at 512 entries the list starts afresh.
    // The latter bounds memory while panes are resized, since each new top, bottom or height makes
    // new entries.
    if (!timeLinePen || !crossHairSamePen(*timeLinePen, trackPen) || timeLinePictures.size() >= 512) {
        timeLinePictures.clear();
        timeLinePen = trackPen;
    }
    for (const TimeLinePicture& picture : timeLinePictures) {
        if (picture.top == top && picture.bottom == bottom && picture.deviceHeight == deviceHeight &&
            picture.within == within) {
            return picture;
        }
    }
    // The line drawn by the pen at the same height and the same place
    // within its pixel, a few whole pixels from the left.
    constexpr int kWide = 5;
    // Five columns with the line in column 2 leave two on either side for pixels lit beside the
    // pointer's own.
    QImage image(kWide, deviceHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(crossHairStroke(trackPen));
    // The fraction of a pixel is put back in steps of 1/64: a `within` of 32 draws at x = 2.5. It
    // is part of the key because it can change which columns light.
    const double x = kTimeLineColumn + within / 64.0;
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
    p.end();
    // The bounds start inside out, so the first lit pixel sets all four, and `right` still at -1
    // afterwards means that nothing was lit.
    int left = kWide;
    int right = -1;
    int first = deviceHeight;
    int last = -1;
    for (int y = 0; y < deviceHeight; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int column = 0; column < kWide; ++column) {
            if (line[column] != 0) {
                left = std::min(left, column);
                right = std::max(right, column);
                first = std::min(first, y);
                last = std::max(last, y);
            }
        }
    }
    TimeLinePicture picture{top, bottom, deviceHeight, within, QImage(), QPoint(), {}, 0};
    if (right >= 0) {
        const QRect box(QPoint(left, first), QPoint(right, last));
        picture.image = image.copy(box);
        // The x offset is relative to the pointer's column, the y offset is a row counted from the
        // painter's origin. A line lit only in column 2 has x offset 0, one in column 1 has -1.
        picture.offset = box.topLeft() - QPoint(kTimeLineColumn, 0);
        // One column of one opaque colour (the usual line): its runs of
        // pixels, to be set directly.
        const auto at = [&](int y) { return reinterpret_cast<const QRgb*>(image.constScanLine(y))[left]; };
        const QRgb colour = at(first);
        // Direct setting suits only one column of one opaque colour. With a single lit column,
        // `first` is a row where that column is lit, so `colour` is a real line colour and not a
        // gap.
        bool plain = left == right && qAlpha(colour) == 255;
        for (int y = first; plain && y <= last; ++y) {
            const QRgb pixel = at(y);
            if (pixel != 0 && pixel != colour) {
                plain = false;
            } else if (pixel == colour) {
                // A run ending at y had the row above lit, so it grows; otherwise a gap lies
                // between and a new run starts. Rows 0 to 3 and 6 to 9 give [0, 4) and [6, 10).
                if (!picture.runs.empty() && picture.runs.back().second == y) {
                    picture.runs.back().second = y + 1;
                } else {
                    picture.runs.emplace_back(y, y + 1);
                }
            }
        }
        if (plain) {
            picture.colour = colour;
        } else {
            // The caller chooses the direct way when runs are present, so runs collected before a
            // second colour turned up have to go.
            picture.runs.clear();
        }
    }
    // A picture with nothing lit is kept as well, with no runs and a null image. The caller draws
    // nothing for it, and the next move doesn't render it again.
    timeLinePictures.push_back(std::move(picture));
    return timeLinePictures.back();
}

// Draws the vertical line through the panes, by kept pixels when the painter's image can be
// written straight and by the pen otherwise. A pointer exactly on the left or right edge gets no
// line; addTopInk makes the same strict test.
void ChartCrossHairRenderer::drawTrackTimeLine(QPainter& painter, ChartWindowContainerBase& container,
                                               const QRectF& rect, double x) {
    if (!showTrackTimeLine || !(rect.left() < x && x < rect.right())) {
        return;
    }
    if (const auto target = straightOpaqueTarget(painter, trackPen)) {
        // The pen's own pixels, kept per pane: the stroker puts a line of
        // width 1 on its 1/64 grid, so a line a whole number of pixels
        // away lights the same pixels that many pixels away.
        QImage& device = *target->image;
        const QPoint origin = target->origin;
        // Splits the position into a whole column and a rest in 1/64 pixel: a grid value of 6432
        // gives column 100 and rest 32. Only the rest goes into the picture's key, so moves by
        // whole pixels share a picture.
        const std::int64_t grid = penpixels::grid(x);
        const std::int64_t column = grid >> 6;
        const std::int64_t onImage = column + origin.x();
        // The picture reaches at most two columns to either side, so this keeps its pixels inside
        // the image; setColumnRuns does not check the column. A pointer closer to the image's edge
        // takes the painter's way below.
        if (x > 0 && origin.y() >= 0 && origin.y() < device.height() && onImage >= kTimeLineColumn &&
            onImage + kTimeLineColumn < device.width()) {
            const int within = static_cast<int>(grid & 63);
            for (const auto& pane : container.windows) {
                if (!pane) {
                    continue;
                }
                // The picture is as high as the image below the painter's origin, so its rows
                // moved down by origin.y() stay within the image.
                const QRectF client = pane->clientRectangle();
                if (client.height() <= 0) {
                    continue;
                }
                // Drawn as in an image whose top is the painter's origin.
                const TimeLinePicture& picture =
                    timeLinePicture(client.top(), client.bottom(), device.height() - origin.y(), within);
                const int at = static_cast<int>(column) + picture.offset.x();
                if (!picture.runs.empty()) {
                    // The painter writes into this memory straight too; the
                    // runs are cut to the system clip as the stroker's are.
                    setColumnRuns(device, at + origin.x(), picture.runs, origin.y(), target->systemClip,
                                  picture.colour);
                } else if (!picture.image.isNull()) {
                    // drawImage takes the painter's coordinates, so the origin is not added here,
                    // whereas the runs above address the image's memory and need it.
                    painter.drawImage(QPoint(at, picture.offset.y()), picture.image);
                }
            }
            return;
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(crossHairStroke(trackPen));
    // One line for each pane, not one across them, so a dash pattern starts anew at each pane's
    // top, as it does in the kept pictures.
    for (const auto& pane : container.windows) {
        if (!pane) {
            continue;
        }
        const QRectF client = pane->clientRectangle();
        if (client.height() > 0) {
            painter.drawLine(QPointF(x, client.top()), QPointF(x, client.bottom()));
        }
    }
    painter.restore();
}

// Places the time label centred on the pointer, 2 in from the top and bottom of the time scale. A
// text 40.3 wide gives 45; at x = 100 that is 77.5 to 122.5, which grows to 77 to 123.
QRectF ChartCrossHairRenderer::timeLabelRect(double textWidth, const QRectF& timeScale, const QRectF& bounds,
                                             double x) {
    const double width = crossHairRound(textWidth + 5);
    QRectF rect =
        crossHairIntegral(QRectF(x - width / 2, timeScale.top() + 2, width, timeScale.height() - 4));
    // Near an edge the label is moved whole and keeps its size, so it stops at the bound while the
    // line goes on with the pointer.
    if (rect.left() < bounds.left()) {
        rect.moveLeft(bounds.left());
    } else if (rect.right() > bounds.right()) {
        rect.moveRight(bounds.right());
    }
    return rect;
}

void ChartCrossHairRenderer::drawTimeLabel(QPainter& painter, const QString& text, const QRectF& bounds,
                                           double x) {
    if (!chart.series) {
        return;
    }
    const QRectF timeScale = chart.timeScaleRectangle ? chart.timeScaleRectangle() : QRectF();
    const QFont font = chart.scaleFont ? chart.scaleFont() : QFont();
    // The label is made from this width plus about 5, so the text is narrower than its rectangle
    // and the same value lets crossHairDrawLabel skip the ellipsis cut.
    const double advance = textAdvance(font, text);
    const QRectF rect = timeLabelRect(advance, timeScale, bounds, x);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    fillLabel(painter, rect, trackPen.color);
    crossHairDrawLabel(painter, text, rect, font, trackCursorFontBrush, trackPen.color, labelPictures,
                       advance);
    painter.restore();
}

std::optional<QImage> ChartCrossHairRenderer::makeHorizontalLineImage(double width, const Pen& pen,
                                                                      double devicePixelRatio) {
    // These tests precede the casts to int, which are undefined for values that don't fit. A width
    // or pen below 1 would truncate to an image without pixels, and the negated ratio test also
    // refuses NaN.
    if (!std::isfinite(width) || !std::isfinite(pen.lineWidth) || width < 1 || pen.lineWidth < 1 ||
        width > 100000 || !(devicePixelRatio > 0)) {
        return std::nullopt;
    }
    const int pixelsWide = static_cast<int>(std::trunc(width));
    const int pixelsHigh = static_cast<int>(std::trunc(pen.lineWidth));
    // Sizes are truncated in points first, then scaled up to device pixels: a width of 100.7 at
    // ratio 1.5 gives 100 points and 150 pixels, a pen of 1 gives 2 rows.
    QImage image(static_cast<int>(std::ceil(pixelsWide * devicePixelRatio)),
                 static_cast<int>(std::ceil(pixelsHigh * devicePixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return std::nullopt;
    }
    // Set before the painter is opened, so that the line below is drawn in points and not in
    // device pixels.
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(crossHairStroke(pen));
    painter.drawLine(QPointF(0, pixelsHigh / 2.0), QPointF(pixelsWide, pixelsHigh / 2.0));
    painter.end();
    return image;
}

// Puts a ready image of the line on the pane, so a vertical move costs one image draw and no
// stroking. A pointer exactly on the top or bottom edge draws no line.
void ChartCrossHairRenderer::drawTrackPriceLine(QPainter& painter, const QRectF& rect, double y) {
    if (!showTrackPriceLine || !(rect.top() < y && y < rect.bottom())) {
        return;
    }
    const double width = rect.right() - rect.left();
    const double ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    // Widths are compared truncated because the image is made from the truncated width: 800.2 and
    // 800.9 share one image. The ratio is compared too, since a screen with another pixel density
    // needs other pixels.
    const bool reusable = hLineImage && lastHPen && crossHairSamePen(*lastHPen, trackPen) &&
                          std::trunc(lastHWidth) == std::trunc(width) &&
                          hLineImage->devicePixelRatio() == ratio;
    if (!reusable) {
        lastHPen = trackPen;
        lastHWidth = width;
        hLineImage = makeHorizontalLineImage(width, trackPen, ratio);
    }
    // Making the image can fail, for instance for a pen thinner than 1. Then no line is drawn, and
    // the next call tries again because there is no image to reuse.
    if (!hLineImage) {
        return;
    }
    const double logicalHeight = std::trunc(trackPen.lineWidth);
    // Whole coordinates keep the image's pixels sharp. The halving is an integer division: a pen
    // of 3 starts 1 above the pointer's row and a pen of 1 starts on it.
    const double top = std::trunc(y) - static_cast<int>(logicalHeight) / 2;
    painter.drawImage(QPointF(std::trunc(rect.left()), top), *hLineImage);
}

// Unlike the time label, this one is dropped rather than moved when it doesn't fit. In an area
// from 0 to 400 with a margin of 20, a pointer at 28 puts the label's top at 20 and shows none,
// while 29 shows it.
void ChartCrossHairRenderer::drawPriceLabel(QPainter& painter, const QString& text, const QRectF& area,
                                            const QRectF& labelRect, double topMargin) {
    // The band of the auto-scale toggle lies at the pane's top.
    if (!(labelRect.top() > area.top() + topMargin && labelRect.bottom() < area.bottom())) {
        return;
    }
    const QFont font = chart.scaleFont ? chart.scaleFont() : QFont();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    fillLabel(painter, labelRect, trackPen.color);
    // The rectangle's width is the pane's right padding and doesn't follow the text, so a long
    // price is cut with an ellipsis.
    crossHairDrawLabel(painter, text, labelRect, font, trackCursorFontBrush, trackPen.color, labelPictures,
                       textAdvance(font, text));
    painter.restore();
}

double ChartCrossHairRenderer::textAdvance(const QFont& font, const QString& text) const {
    // Widths hold for one font only, so another font empties the store, as does reaching
    // kKeptAdvances entries. The clearing has to come before the lookup, or a width of the old
    // font could be returned.
    if (font != advanceFont_ || advances_.size() >= kKeptAdvances) {
        advances_.clear();
        advanceFont_ = font;
    }
    if (const auto found = advances_.constFind(text); found != advances_.cend()) {
        return found.value();
    }
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    advances_.insert(text, advance);
    return advance;
}

// Words the pointer's value the way its pane shows prices. The series' data type counts only in
// the main window and in overlay windows; other panes format the value as it is.
QString ChartCrossHairRenderer::crosshairPriceText(double value, const ChartWindow& pane,
                                                   const SymbolInfo& symbol,
                                                   const ChartCashItemSeries* series) const {
    // An unset callback means regional formatting. Otherwise no locale is handed to the
    // formatters.
    const bool regional = !(chart.disableRegionalFormatting && chart.disableRegionalFormatting());
    const std::optional<std::string> locale =
        regional ? std::optional<std::string>(FormatType::currentLocale()) : std::nullopt;
    const bool mainLike = pane.isMainWindow || dynamic_cast<const ChartOverlayWindow*>(&pane) != nullptr;
    if (mainLike && series != nullptr) {
        const ChartCashItemSeriesSettings& settings = series->settings();
        switch (settings.dataType) {
        case ChartCashItemSeriesDataType::relative:
            return QString::fromStdString(NumberFormatting::formatDouble(value, 2, 2, locale)) +
                   QLatin1Char('%');
        case ChartCashItemSeriesDataType::log: {
            // A logarithmic value is turned back into a price before formatting: with a basis of
            // 100, a value of 0.0953 shows about 110. Without a basis the price comes out as 0.
            const double price = settings.logDataConverter.basisValue.value_or(0) * std::exp(value);
            return crossHairQs(
                symbol.formatPrice(price, false, true, locale, true, CurrencySymbolFormat::full));
        }
        case ChartCashItemSeriesDataType::absolute: break;
        }
    }
    return crossHairQs(symbol.formatPrice(value, true, true, locale, true, CurrencySymbolFormat::full));
}

// Gives the time of the bar under the pointer, not the pointer's own time, by going from time to
// index and back through the series. A dash stands in when a step has no usable result.
QString ChartCrossHairRenderer::timeLabelText(const ChartWindow& pane, double time) const {
    const QString none = QStringLiteral("-");
    const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr;
    if (!pane.pointConverter || !series) {
        return none;
    }
    const double index = pane.pointConverter->indexFromTime(time);
    // Casting a double outside the range of a 64-bit integer is undefined; 9.0e18 lies just below
    // that range's end of about 9.22e18.
    if (!std::isfinite(index) || std::fabs(index) > 9.0e18) {
        return none;
    }
    // The index is cut to its whole part, so 41.8 asks for the time of bar 41.
    const double barTime = std::trunc(series->timeForIndex(static_cast<std::int64_t>(std::trunc(index))));
    // Written as a negation so that NaN fails it too; a time below 1 millisecond also ends as a
    // dash.
    if (!(barTime >= 1) || barTime > 9.0e18) {
        return none;
    }
    const ChartMVCModel* model = chart.model ? chart.model() : nullptr;
    if (model == nullptr || !model->timeFrameInfo()) {
        return none;
    }
    const std::int64_t period = model->timeFrameInfo()->period;
    const Date date = dateFromMilliseconds(static_cast<std::int64_t>(barTime));
    const std::string zone = FormatType::globalTimeZone();
    const std::string locale = FormatType::currentLocale();
    // A bar's text follows from its time, the period, the zone and the
    // locale alone: kept while those stay.
    timeTexts_.keepFor(zone, locale, period);
    return timeTexts_.text(static_cast<std::int64_t>(barTime),
                           [&] { return barTimeText(date, period, zone, locale); });
}

// Picks how much of the date and time to show from the period; the first matching case wins. It
// works from its arguments alone, which is what lets timeLabelText keep the result: a new input
// would have to join the values given to keepFor.
QString ChartCrossHairRenderer::barTimeText(const Date& date, std::int64_t period, const std::string& zone,
                                            const std::string& locale) {
    const std::string shortDate = FormatType::stringFromDateCurrentLocale(zone, date);
    const auto withTemplate = [&](FormatType::DateFormat format) {
        return FormatType::stringFromDate(date, format, std::nullopt, FormatType::Style::none,
                                          FormatType::Style::none, locale, zone);
    };
    const auto withStyles = [&](FormatType::Style timeStyle) {
        return FormatType::stringFromDate(date, std::nullopt, std::nullopt, timeStyle,
                                          FormatType::Style::short_, locale, zone);
    };
    // Has to come before the remainder test, because 0 leaves no remainder and would be taken for
    // a multiple of secondPeriod. Here the time goes down to milliseconds.
    if (period <= 0) {
        return crossHairQs(shortDate + " " + withTemplate(FormatType::DateFormat::HHmmssSSS));
    }
    // Multiples of secondPeriod are settled before the ranges below are looked at, so they get a
    // time even where a later case would match.
    if (period % TimeFrameInfo::secondPeriod == 0) {
        return crossHairQs(withStyles(FormatType::Style::medium));
    }
    if (period >= 1440 && period <= 10080) {
        return crossHairQs(shortDate);
    }
    if (period == 43200) {
        return crossHairQs(withTemplate(FormatType::DateFormat::yyyyMMM));
    }
    if (period == 525960) {
        return crossHairQs(withTemplate(FormatType::DateFormat::yyyy));
    }
    // What is left, such as a period of 60 that is no multiple of secondPeriod, gets a short date
    // with a short time. So does a period above 10080 that matches neither single value.
    return crossHairQs(withStyles(FormatType::Style::short_));
}

DynPropertyList ChartCrossHairRenderer::properties() {
    DynPropertyList list;
    list.push_back(std::make_shared<LabelDynProperty>(localized("chart.view.crosshair"),
                                                      EPropertyGroupID::view, EPropertySubGroupID::view));
    // The handlers hold the renderer weakly, so a property list that outlives it neither keeps it
    // alive nor touches it. The renderer has to be owned by a shared_ptr when this runs, or the
    // handlers do nothing.
    const std::weak_ptr<ChartCrossHairRenderer> self = weak_from_this();
    DynProperty::Init activate = DynProperty::localizedInit(
        "chart.activateCrosshair", "", std::nullopt, EPropertyGroupID::view, EPropertySubGroupID::view);
    list.push_back(std::make_shared<BoolDynProperty>(visible(), std::move(activate), [self](bool on) {
        // Setting the state it already has is ignored, which spares a needless redisplay.
        if (auto renderer = self.lock(); renderer && renderer->visible() != on) {
            renderer->setVisible(on);
            if (renderer->chart.redisplay) {
                renderer->chart.redisplay();
            }
        }
    }));
    list.push_back(std::make_shared<LineStyleDynProperty>(trackPen, "chart.crosshairStyle", "", std::nullopt,
                                                          EPropertyGroupID::view, EPropertySubGroupID::view,
                                                          [self](const Pen& pen) {
                                                              if (auto renderer = self.lock()) {
                                                                  // Storing the pen is enough: the kept line images
                                                                  // notice the change at the next draw. The pen's
                                                                  // colour also fills both labels, so they change
                                                                  // along with the lines.
                                                                  renderer->trackPen = pen;
                                                                  if (renderer->chart.redisplay) {
                                                                      renderer->chart.redisplay();
                                                                  }
                                                              }
                                                          }));
    return list;
}

} // namespace quantelo
