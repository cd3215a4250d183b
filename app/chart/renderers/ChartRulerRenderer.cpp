/*
 * Measures the stretch between a right-button press and the pointer and paints it over the pane.
 * The mouse handlers keep just two points and a drag flag; nothing is calculated until draw runs,
 * which checks that the drag is worth showing, asks measure for the texts and paints line, start
 * tag and box. measure turns the points into prices and bar indices and returns five values in a
 * fixed order, which drawInfoBox sets beside the labels by position. The release sets both points
 * back to (0, 0), the mark for no measurement that draw and addTopInk test.
 */
#include "chart/renderers/ChartRulerRenderer.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "chart/renderers/ChartInfoWindowRenderer.h"
#include "chart/renderers/ChartRendererDrawingAdvancedParams.h"
#include "controls/views/Font.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace quantelo {

namespace {

// Drags of this many points or less in both directions measure nothing.
constexpr double kDeadZone = 5;
// Stands in for a value that cannot be told, so that the later values keep their rows beside the
// labels.
const QString kNoValue = QStringLiteral("---");

bool isOrigin(const QPointF& point) { return point.x() == 0 && point.y() == 0; }

// One direction is enough: an offset of (6, 0) counts, one of (5, 5) does not.
bool farEnough(const QPointF& a, const QPointF& b) {
    return std::fabs(a.x() - b.x()) > kDeadZone || std::fabs(a.y() - b.y()) > kDeadZone;
}

// A whole number of a value that may not be finite or may not fit 64 bits.
std::optional<std::int64_t> whole(double value) {
    // 2^63 is the first double outside the range.
    constexpr double limit = 9223372036854775808.0;
    // -2^63 itself fits, hence the strict comparison at the lower end. NaN and the infinities have
    // to go first, as casting them to an integer is undefined.
    if (!std::isfinite(value) || value >= limit || value < -limit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::trunc(value));
}

// The huge rectangle leaves the text unconstrained, so the result is the room it needs on one
// line.
QSizeF textSize(const QFont& font, const QString& text) {
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextSingleLine, text).size();
}

} // namespace

ChartRulerRenderer::ChartRulerRenderer(ChartLink link) : chart(std::move(link)) {}

bool ChartRulerRenderer::processMouseDown(ChartMouseEvent& event) {
    isDraging = false;
    // Both points start equal, so the distance is zero until the first drag event. Another
    // button's press ends a drag but leaves the points alone.
    if (event.button == Qt::RightButton && !mouseTrading()) {
        mouseDownPosition = event.location;
        currentMousePosition = event.location;
    }
    // Others still see the press.
    return false;
}

bool ChartRulerRenderer::processRightMouseDragged(ChartMouseEvent& event) {
    if (mouseTrading()) {
        return false;
    }
    isDraging = true;
    currentMousePosition = event.location;
    // Asked for before the distance test: a pointer that comes back into the dead zone needs a
    // redraw too, to make the measurement disappear.
    event.needRedraw = true;
    if (!farEnough(mouseDownPosition, currentMousePosition)) {
        return false;
    }
    const std::shared_ptr<ChartInfoWindowRenderer> info = chart.infoWindow ? chart.infoWindow() : nullptr;
    if (info && info->mode == InfoWindowModeType::attached) {
        // The attached info window follows the pointer while measuring.
        info->trackMouse(event);
    }
    return true;
}

bool ChartRulerRenderer::processMouseUp(ChartMouseEvent&) {
    isDraging = false;
    mouseDownPosition = QPointF();
    currentMousePosition = QPointF();
    return false;
}

std::optional<ChartRulerRenderer::Measurement>
ChartRulerRenderer::measure(ChartWindow& window, const SymbolInfo& symbol, const Account& account) const {
    const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr;
    if (!series || !window.pointConverter) {
        return std::nullopt;
    }
    const IPointConverter& converter = *window.pointConverter;
    // An unset closure counts as yes here; just a closure that answers false leaves the locale
    // out.
    const std::optional<std::string> locale = !chart.regionalFormatting || chart.regionalFormatting()
                                                  ? NumberFormatting::numberLocale()
                                                  : std::nullopt;
    const auto priceText = [&](double price) {
        return QString::fromStdString(
            symbol.formatPrice(price, true, true, locale, true, CurrencySymbolFormat::full));
    };

    // What the axis value means depends on the series: a price, a percentage or a logarithm. The
    // switch below turns both ends into prices for the price, ticks and profit rows.
    const double vStart = converter.valueFromY(mouseDownPosition.y());
    const double vEnd = converter.valueFromY(currentMousePosition.y());
    const ChartCashItemSeriesSettings& settings = series->settings();
    Measurement result;
    double start = vStart;
    double end = vEnd;
    switch (settings.dataType) {
    case ChartCashItemSeriesDataType::absolute: result.startTag = priceText(vStart); break;
    case ChartCashItemSeriesDataType::relative: {
        result.startTag = QString::asprintf("%.2f%%", vStart);
        // With a basis of 200, an axis value of 5 gives 200 + 5 * 200 / 100 = 210. Without a basis
        // both prices are 0, while the tag still shows the percentage.
        const std::optional<double> basis = settings.relativeDataConverter.basisValue;
        start = basis ? *basis + vStart * *basis / 100 : 0;
        end = basis ? *basis + vEnd * *basis / 100 : 0;
        break;
    }
    case ChartCashItemSeriesDataType::log: {
        // The axis holds the natural logarithm of price over basis: 0 gives the basis itself. A
        // missing basis makes both prices 0.
        const double basis = settings.logDataConverter.basisValue.value_or(0);
        start = std::exp(vStart) * basis;
        end = std::exp(vEnd) * basis;
        result.startTag = priceText(start);
        break;
    }
    }
    // The price, ticks and profit rows share these rounded ends and so describe the same two
    // prices. The start tag was made from the value before rounding.
    const double pStart = symbol.roundPrice(start, true);
    const double pEnd = symbol.roundPrice(end, true);

    const double indexStart = series->indexForTime(converter.timeFromX(mouseDownPosition.x()));
    const double indexEnd = series->indexForTime(converter.timeFromX(currentMousePosition.x()));
    const std::optional<std::int64_t> barsStart = whole(indexStart);
    const std::optional<std::int64_t> barsEnd = whole(indexEnd);
    std::optional<std::int64_t> bars;
    // Each index loses its fraction before the subtraction: 10.9 to 12.1 gives 12 - 10 = 2 bars,
    // where truncating the difference of 1.2 would give 1. Subtracting as doubles avoids integer
    // overflow for indices far apart, and whole then checks the result again.
    if (barsStart && barsEnd) {
        bars = whole(std::fabs(static_cast<double>(*barsStart) - static_cast<double>(*barsEnd)));
    }
    result.values << (bars ? QString::number(*bars) : kNoValue);

    // Works from the indices with their fractions, so the cut to whole bars above does not affect
    // the time.
    const std::optional<std::int64_t> span = whole(
        std::fabs(series->timeForFractionalIndex(indexStart) - series->timeForFractionalIndex(indexEnd)));
    result.values << (span ? QString::fromStdString(NumberFormatting::formatTimeSpan(*span)) : kNoValue);

    result.values << priceText(std::fabs(pStart - pEnd));

    // The small addition keeps floating-point error from costing a tick: a difference of
    // 2.9999999996 would otherwise be truncated to 2 instead of 3.
    const std::optional<std::int64_t> ticks =
        whole(std::fabs(symbol.ticksForPrice(pStart) - symbol.ticksForPrice(pEnd)) + 1e-9);
    result.values << (ticks ? QString::number(*ticks) : kNoValue);

    // The currency both selects the rounding step and is printed after the amount. Accounts other
    // than multi-asset ones use their first asset account; it stays empty when neither source has
    // a name.
    std::string currency;
    if (account.accountType == AccountType::multiAsset) {
        currency = symbol.instrument() ? symbol.instrument()->exp2 : std::string();
    } else if (!account.assetAccounts.empty() && account.assetAccounts.begin()->second &&
               account.assetAccounts.begin()->second->assetType) {
        currency = account.assetAccounts.begin()->second->assetType->name;
    }
    const std::optional<double> minChange =
        chart.assetMinChange ? chart.assetMinChange(currency) : std::nullopt;
    const std::optional<double> profit =
        chart.estimatedProfit ? chart.estimatedProfit(symbol, account, pStart, pEnd) : std::nullopt;
    // The sign is dropped, so the row gives the size of the result whichever way the drag went.
    // The amount is floored to the asset's smallest change, or to 0.01 when that is unknown.
    if (profit && std::isfinite(*profit)) {
        const std::string amount = NumberFormatting::formatFloorToStep(
            std::fabs(*profit), std::nullopt, std::nullopt, std::nullopt, false, minChange.value_or(0.01));
        result.values << QString::fromStdString(amount + " " + currency);
    } else {
        result.values << kNoValue;
    }
    return result;
}

// Adds no rectangle in either case. Each condition for true also makes draw return early; draw has
// further ones, so false may be answered for a pass in which nothing is painted.
bool ChartRulerRenderer::addTopInk(std::vector<QRectF>& /*areas*/, ChartWindow* window,
                                   const ChartWindowContainerBase&,
                                   const ChartRendererDrawingAdvancedParams* params) const {
    return window == nullptr || params == nullptr || !params->symbol || !params->account ||
           isOrigin(mouseDownPosition) || !isDraging;
}

void ChartRulerRenderer::draw(QPainter& painter, ChartWindow* window, ChartWindowContainerBase&,
                              ChartRendererDrawingAdvancedParams* params) {
    if (window == nullptr || params == nullptr || !params->symbol || !params->account) {
        return;
    }
    const std::shared_ptr<ChartInfoWindowRenderer> info = chart.infoWindow ? chart.infoWindow() : nullptr;
    const std::shared_ptr<ChartCashItemSeries> series = chart.series ? chart.series() : nullptr;
    const QRectF client = window->clientRectangle();
    // Both ends must lie in this window's client area. A pointer that leaves it hides the
    // measurement without ending the drag, so it shows again on return.
    if (!info || !series || !window->pointConverter || isOrigin(mouseDownPosition) || mouseTrading() ||
        !(chart.mouseIn && chart.mouseIn()) || !isDraging || !client.contains(mouseDownPosition) ||
        !client.contains(currentMousePosition) || !farEnough(mouseDownPosition, currentMousePosition)) {
        return;
    }
    const std::optional<Measurement> measurement = measure(*window, *params->symbol, *params->account);
    if (!measurement) {
        return;
    }
    const QColor background = info->backgroundColor();
    const QColor text = info->textColor();
    // Made opaque so that the line and its end dots stay solid even where the box background is
    // translucent.
    QColor line = background;
    line.setAlphaF(1);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(line);
    painter.drawEllipse(mouseDownPosition, radius, radius);
    painter.drawEllipse(currentMousePosition, radius, radius);
    painter.setPen(QPen(line, 1));
    painter.drawLine(currentMousePosition, mouseDownPosition);

    // The start tag above-right of the press point, left of it at the right
    // edge and below it at the top.
    const QFont& font = Font::chartInfoWindow();
    painter.setFont(font);
    const QSizeF tag = textSize(font, measurement->startTag);
    double x = mouseDownPosition.x() + 4;
    // With the press at x 390, a tag 40 wide and the right edge at 400, 394 + 40 passes the edge
    // and the tag starts at 390 - 40 - 4 = 346.
    if (x + tag.width() > client.right()) {
        x = mouseDownPosition.x() - tag.width() - 4;
    }
    double y = mouseDownPosition.y() - 2 - tag.height();
    if (y < client.top()) {
        y = mouseDownPosition.y() + 2;
    }
    const QRectF tagBox(x - 2, y + 1, tag.width() + 4, tag.height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    // Corners of radius 3 need more than 6 points in each direction; a smaller box gets square
    // ones.
    if (tagBox.width() > 6 && tagBox.height() > 6) {
        painter.drawRoundedRect(tagBox, 3, 3);
    } else {
        painter.drawRect(tagBox);
    }
    painter.setPen(text);
    painter.drawText(QRectF(x, y, tag.width(), tag.height()), Qt::TextSingleLine, measurement->startTag);

    QStringList labels;
    // The order must match the order in which measure appends its values, since the two lists are
    // joined by position alone. The two spaces added to each label count in its width and form the
    // gap between the columns.
    for (const char* key : {"Chart.Ruler.Bars:", "Chart.Ruler.Time:", "Chart.Ruler.Price:",
                            "Chart.Ruler.Ticks:", "Chart.Ruler.Profit:"}) {
        labels << QString::fromStdString(localized(key)) + QStringLiteral("  ");
    }
    drawInfoBox(painter, labels, measurement->values, background, currentMousePosition.x(),
                currentMousePosition.y(), *window);
    painter.restore();
}

QRectF ChartRulerRenderer::drawInfoBox(QPainter& painter, const QStringList& labels,
                                       const QStringList& values, const QColor& background, double x,
                                       double y, ChartWindow& window) {
    const QFont& font = Font::chartInfoWindow();
    double labelColumn = 1;
    double valueColumn = 1;
    for (const QString& label : labels) {
        labelColumn = std::max(labelColumn, textSize(font, label).width());
    }
    for (const QString& value : values) {
        valueColumn = std::max(valueColumn, textSize(font, value).width());
    }
    const double rowHeight = labels.isEmpty() ? 1 : textSize(font, labels.front()).height();
    // The 8 is a margin of 4 on both sides. Taking the earlier width into account keeps the box
    // from shrinking and growing as digits change during a drag.
    const double width = std::max(labelColumn + valueColumn + 8, lastMaxWidth);
    // Counts the labels only, so there must be no more values than labels, or the last ones would
    // be drawn below the box.
    const double height = rowHeight * static_cast<double>(labels.size()) + 8;
    const QRectF client = window.clientRectangle();

    const std::shared_ptr<ChartInfoWindowRenderer> info = chart.infoWindow ? chart.infoWindow() : nullptr;
    // An undocked info window that follows the pointer would compete for the same place, so the
    // box is then set to one side of it.
    const bool obstacle = info && !info->lastBounds.isNull() && info->docked == InfoWindowDockingType::none &&
                          info->visible() && info->mode == InfoWindowModeType::attached;
    double boxX = 0;
    if (!obstacle) {
        boxX = x + cursorOffset;
        // For a pointer at 350, a box 100 wide and a right edge at 400, 354 + 100 is too far and
        // the box starts at 350 - 100 - 4 = 246.
        if (boxX + width > client.right()) {
            boxX = x - width - 4;
        }
    } else if (info->lastBounds.left() <= x) {
        boxX = info->lastBounds.left() - width - 4;
    } else {
        // The info window begins right of the pointer, so the left side is tried first. With the
        // pointer at 100, a width of 120 and a client area from 0, the box would start at -24; it
        // goes to 204 if the info window ends at 200.
        boxX = x - width - 4;
        if (boxX < client.left()) {
            boxX = info->lastBounds.right() + 4;
        }
    }
    // Below the pointer; above it where the box would pass the bottom.
    double boxY = y + cursorOffset;
    // With the pointer at 280, a height of 60 and the bottom at 300, 284 + 60 does not fit and the
    // box starts at 280 - 60 - 4 = 216.
    if (boxY + height > client.bottom()) {
        boxY = y - height - cursorOffset;
    }
    const QRectF box(boxX, boxY, width, height);
    painter.save();
    // Antialiasing would blend the box's edges at fractional coordinates; it is turned on again
    // for the text.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(box, background);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setFont(font);
    // draw does not get here without an info window, but other callers of this public method may.
    painter.setPen(info ? info->textColor() : QColor(Qt::black));
    double labelY = boxY + 4;
    for (const QString& label : labels) {
        const QSizeF size = textSize(font, label);
        painter.drawText(QRectF(QPointF(boxX + 4, labelY), size), Qt::TextSingleLine, label);
        labelY += size.height();
    }
    double valueY = boxY + 4;
    for (const QString& value : values) {
        const QSizeF size = textSize(font, value);
        painter.drawText(QRectF(QPointF(boxX + labelColumn + 4, valueY), size), Qt::TextSingleLine, value);
        valueY += size.height();
    }
    painter.restore();
    lastMaxWidth = width;
    return box;
}

} // namespace quantelo
