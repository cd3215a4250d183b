#include "chart/indicators/ChartIndicatorRenderer.h"

#include "chart/core/ChartWindow.h"
#include "chart/core/DrawPointer.h"
#include "chart/core/IPointConverter.h"
#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/IndicatorChart.h"
#include "chart/indicators/IndicatorInterLine.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/indicators/IndicatorMarker.h"
#include "chart/indicators/IndicatorRange.h"
#include "chart/renderers/ChartCashItemSeries.h"
#include "foundation/numbers/NumberFormatting.h"
#include "indicators/ArrayMath.h"
#include "indicators/IndDataSource.h"
#include "instruments/SymbolInfo.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

// Restores the painter on every way out of a drawing.
class PainterState {
public:
    explicit PainterState(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~PainterState() { painter_.restore(); }
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    QPainter& painter_;
};

bool isNumber(double value) { return !std::isnan(value); }

// The stroke of a polyline or a boundary: round joins, the pen's dash style
// at the stroke's width; the hover colour and two points wider when selected.
QPen strokePen(const Pen& pen, bool selected, double extraWidth) {
    const QColor colour = selected ? Colors::shared().color(ColorEntry::chart_IndicatorLineHover) : pen.color;
    const double width = selected ? pen.lineWidth + extraWidth : pen.lineWidth;
    QPen stroke = Pen::make(colour, width, pen.dashStyle).qPen();
    stroke.setJoinStyle(Qt::RoundJoin);
    return stroke;
}

void strokePoints(QPainter& painter, const std::vector<QPointF>& points, const QPen& pen) {
    if (points.size() < 2) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    painter.setRenderHint(QPainter::Antialiasing, false);
}

QColor labelColour(const QColor& colour) { return colour.isValid() ? colour : QColor(165, 42, 42); }

double converted(const ChartSeriesDataConverter* data, double value) {
    return data != nullptr ? data->convert(value) : value;
}

QString fixedText(double value, std::int64_t precision) {
    return QString::number(value, 'f', static_cast<int>(std::clamp<std::int64_t>(precision, 0, 20)));
}

} // namespace

ChartIndicatorRenderer::ChartIndicatorRenderer(std::shared_ptr<BaseIndicator> indicator,
                                               std::shared_ptr<IndicatorChart> chart, int windowsNumber)
    : indicator(std::move(indicator)), windowsNumber(windowsNumber), chart(chart) {
    if (this->indicator && chart) {
        this->indicator->chart = chart;
    }
}

bool ChartIndicatorRenderer::useInAutoScale() const {
    if (invalidState) {
        return false;
    }
    const std::shared_ptr<IndicatorChart> shown = chart.lock();
    if (!shown || shown->paneCount() == 0) {
        return false;
    }
    const ChartWindow* pane = shown->pane(windowsNumber);
    return pane != nullptr && pane->indicatorRendererSettings.useInAutoscale;
}

const ChartSeriesDataConverter* ChartIndicatorRenderer::dataConverter() const {
    if (windowsNumber != 0) {
        return nullptr;
    }
    const std::shared_ptr<IndicatorChart> shown = chart.lock();
    const std::shared_ptr<ChartCashItemSeries> series = shown ? shown->mainSeries() : nullptr;
    if (!series) {
        return nullptr;
    }
    ChartCashItemSeriesSettings& settings = series->settings();
    switch (settings.dataType) {
    case ChartCashItemSeriesDataType::relative: return &settings.relativeDataConverter;
    case ChartCashItemSeriesDataType::log: return &settings.logDataConverter;
    case ChartCashItemSeriesDataType::absolute: break;
    }
    return nullptr;
}

std::optional<double> ChartIndicatorRenderer::markerValue(std::int64_t index) const {
    if (!indicator || index < 0 || index >= static_cast<std::int64_t>(indicator->screenSeries.size())) {
        return std::nullopt;
    }
    const std::shared_ptr<ArrayMath>& series = indicator->screenSeries[static_cast<std::size_t>(index)];
    const std::int64_t n = series ? series->count() : 0;
    if (n < 3) {
        return std::nullopt;
    }
    const double value = (*series)[n - 3];
    if (isNumber(value)) {
        return value;
    }
    if (indicator->dataSource) {
        if (const std::shared_ptr<ArrayMath> output =
                indicator->dataSource->dataSet(static_cast<std::size_t>(index))) {
            if (const std::optional<double> last = output->last(); last && isNumber(*last)) {
                return *last;
            }
        }
    }
    return std::nullopt;
}

void ChartIndicatorRenderer::draw(QPainter& painter, ChartWindow* window,
                                  ChartWindowContainerBase& /*container*/,
                                  ChartRendererDrawingAdvancedParams* params) {
    assertOnMainThread();
    if (!indicator || !indicator->visibility || !visible() || window == nullptr || params == nullptr) {
        return;
    }
    const QRectF client = window->clientRectangle();
    if (client.height() < 2) {
        return;
    }
    const std::shared_ptr<IndicatorChart> shown = chart.lock();
    const std::shared_ptr<ChartCashItemSeries> series = shown ? shown->mainSeries() : nullptr;
    if (!series) {
        return;
    }
    const PainterState state(painter);
    painter.setClipRect(client);
    const auto& screen = series->chartScreenData().storage;
    const std::shared_ptr<IPointConverter> points = window->pointConverter;
    if (screen.empty() || !points) {
        return;
    }
    const double xScale = window->xScale;
    const double x0 = points->xFromTime(static_cast<double>(screen.back().time)) + xScale * 0.5;
    const ChartSeriesDataConverter* data = dataConverter();
    const std::vector<std::shared_ptr<ArrayMath>>& all = indicator->screenSeries;
    const auto seriesAt = [&all](std::int64_t index) -> const ArrayMath* {
        return index >= 0 && index < static_cast<std::int64_t>(all.size())
                   ? all[static_cast<std::size_t>(index)].get()
                   : nullptr;
    };
    const auto fixedLabel = [&](double value, const QColor& colour) {
        DrawPointer label;
        label.drawPointerTypeEnum = DrawPointerTypeEnum::indicator;
        label.backgroundBrush = labelColour(colour);
        label.formatPriceValue = fixedText(value, indicator->precision);
        label.priceValue = value;
        window->mainDrawPointers.push_back(std::move(label));
    };
    const auto lineLabel = [&](std::int64_t index, const QColor& colour) {
        std::optional<double> value = markerValue(index);
        if (!value) {
            return;
        }
        double v = converted(data, *value);
        if (!(window->fMinFloatY < v && v < window->fMaxFloatY)) {
            return;
        }
        DrawPointer label;
        label.drawPointerTypeEnum = DrawPointerTypeEnum::indicator;
        label.backgroundBrush = labelColour(colour);
        label.priceValue = v;
        if (!indicator->roundToInstrumentTickSize) {
            label.formatPriceValue = fixedText(v, indicator->precision);
        } else if (const std::shared_ptr<const SymbolInfo> symbol = shown->symbol()) {
            const std::optional<std::string> locale =
                shown->regionalFormatting() ? NumberFormatting::numberLocale() : std::nullopt;
            label.formatPriceValue = QString::fromStdString(
                symbol->formatPrice(v, false, true, locale, true, CurrencySymbolFormat::full));
        }
        window->mainDrawPointers.push_back(std::move(label));
    };

    // Markers.
    for (const auto& marker : indicator->indicatorMarkers) {
        if (!marker->visible) {
            continue;
        }
        const double value = marker->value.doubleValue();
        const double y = points->yFromValue(value);
        painter.setPen(marker->pen.qPen());
        painter.drawLine(QPointF(client.left(), y), QPointF(client.right(), y));
        if (marker->showLineMarkers) {
            fixedLabel(value, marker->pen.color);
        }
    }

    // Level bands: each level keeps its own pen, whichever is higher.
    for (const auto& band : indicator->indicatorRanges) {
        if (!band->visible) {
            continue;
        }
        const double upper = band->upperValue.doubleValue();
        const double lower = band->lowerValue.doubleValue();
        const double yUpper = points->yFromValue(upper);
        const double yLower = points->yFromValue(lower);
        const double top = std::min(yUpper, yLower);
        const double bottom = std::max(yUpper, yLower);
        painter.fillRect(QRectF(client.left(), top, client.width(), bottom - top), band->background);
        painter.setPen(band->upperPen.qPen());
        painter.drawLine(QPointF(client.left(), yUpper), QPointF(client.right(), yUpper));
        painter.setPen(band->lowerPen.qPen());
        painter.drawLine(QPointF(client.left(), yLower), QPointF(client.right(), yLower));
        if (band->showLineMarkers) {
            fixedLabel(upper, band->upperPen.color);
            fixedLabel(lower, band->lowerPen.color);
        }
    }

    // Lines and histograms.
    for (const auto& line : indicator->indicatorLines) {
        const ArrayMath* series = line->visible ? seriesAt(line->dataSourceIndex) : nullptr;
        if (series == nullptr) {
            continue;
        }
        // One read of the series (under its lock once, not once per bar).
        const std::vector<double> values = series->values();
        const auto n = static_cast<std::int64_t>(values.size());
        if (line->isHistogram) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            QPen stroke = line->pen.qPen();
            if (selected) {
                stroke.setColor(Colors::shared().color(ColorEntry::chart_IndicatorLineHover));
                stroke.setWidthF(line->pen.lineWidth + 1);
            }
            painter.setPen(stroke);
            const double yZero = points->yFromValue(line->zeroLine);
            // One call for all the bars: the painter sets its pen up once.
            std::vector<QLineF> bars;
            bars.reserve(values.size());
            for (std::int64_t i = n - 1; i >= 0; --i) {
                const double y = points->yFromValue(values[static_cast<std::size_t>(i)]);
                if (isNumber(y)) {
                    const double x = x0 - static_cast<double>(n - 1 - i) * xScale;
                    bars.emplace_back(x, y, x, yZero);
                }
            }
            if (!bars.empty()) {
                painter.drawLines(bars.data(), static_cast<int>(bars.size()));
            }
        } else {
            const ArrayMath* sideSeries = line->sideSourceIndex ? seriesAt(*line->sideSourceIndex) : nullptr;
            const std::vector<double> side =
                sideSeries != nullptr ? sideSeries->values() : std::vector<double>();
            const QPen stroke = strokePen(line->pen, selected, 2);
            std::vector<QPointF> collected;
            collected.reserve(values.size());
            const auto sideCount = static_cast<std::int64_t>(side.size());
            const auto sideAt = [&side, sideCount](std::int64_t i) {
                return i >= 0 && i < sideCount ? side[static_cast<std::size_t>(i)]
                                               : std::numeric_limits<double>::quiet_NaN();
            };
            for (std::int64_t i = n - 1; i >= 0; --i) {
                const double x = x0 - static_cast<double>(n - 1 - i) * xScale;
                if (sideSeries != nullptr) {
                    const double here = sideAt(i);
                    const double before = i + 1 < sideCount ? sideAt(i + 1) : here;
                    if (!(here == before) && collected.size() >= 2) {
                        strokePoints(painter, collected, stroke);
                        collected.clear();
                    }
                }
                const double value = values[static_cast<std::size_t>(i)];
                if (!isNumber(value)) {
                    strokePoints(painter, collected, stroke);
                    collected.clear();
                    continue;
                }
                const double y = points->yFromValue(converted(data, value));
                if (isNumber(y)) {
                    collected.emplace_back(x, y);
                }
            }
            strokePoints(painter, collected, stroke);
        }
        if (line->showLineMarker) {
            lineLabel(line->dataSourceIndex, line->pen.color);
        }
    }

    // Filled areas.
    for (const auto& area : indicator->indicatorInterLines) {
        const ArrayMath* upper = seriesAt(area->dataSourceUpperIndex);
        const ArrayMath* lower = seriesAt(area->dataSourceLowerIndex);
        if (!area->visible || upper == nullptr || lower == nullptr) {
            continue;
        }
        drawInterLine(painter, upper, lower, xScale, x0, *points, data, area->type == EInterLineType::cloud,
                      area->upperPen, area->lowerPen, area->background1, area->background2, selected);
        if (area->showLineMarker) {
            lineLabel(area->dataSourceUpperIndex, area->upperPen.color);
            lineLabel(area->dataSourceLowerIndex, area->lowerPen.color);
        }
    }
}

void ChartIndicatorRenderer::drawInterLine(QPainter& painter, const ArrayMath* upper, const ArrayMath* lower,
                                           double xScale, double x0, const IPointConverter& converter,
                                           const ChartSeriesDataConverter* data, bool cloud,
                                           const Pen& upperPen, const Pen& lowerPen,
                                           const QColor& background1, const QColor& background2,
                                           bool selected) {
    if (upper == nullptr || lower == nullptr || upper->count() == 0 || lower->count() == 0) {
        return;
    }
    std::vector<QPointF> u;
    std::vector<QPointF> l;
    const QPen upperStroke = strokePen(upperPen, selected, 2);
    const QPen lowerStroke = strokePen(lowerPen, selected, 2);
    // In Qt's coordinates a higher value lies at a smaller y: the first
    // colour fills where the upper series is above the lower one.
    const auto colourRule = [&]() -> const QColor& {
        if (!cloud) {
            return background1;
        }
        for (std::size_t i = 0; i < u.size() && i < l.size(); ++i) {
            if (u[i].y() != l[i].y()) {
                return u[i].y() < l[i].y() ? background1 : background2;
            }
        }
        return background1;
    };
    // The piece's outline: along the upper edge, back along the lower one.
    std::vector<QPointF> outline;
    const auto complete = [&](const QColor& colour) {
        outline.assign(u.begin(), u.end());
        outline.insert(outline.end(), l.rbegin(), l.rend());
        // A piece drawn down to one point (the edges touch at a bar and
        // part) has nothing to fill.
        const QPointF first = outline.front();
        if (std::any_of(outline.begin(), outline.end(), [&first](const QPointF& p) { return p != first; })) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawPolygon(outline.data(), static_cast<int>(outline.size()), Qt::WindingFill);
        }
        strokePoints(painter, u, upperStroke);
        strokePoints(painter, l, lowerStroke);
    };
    // One read of each series (under its lock once, not once per bar).
    const std::vector<double> upperValues = upper->values();
    const std::vector<double> lowerValues = lower->values();
    const auto n = static_cast<std::int64_t>(upperValues.size());
    const auto lowerCount = static_cast<std::int64_t>(lowerValues.size());
    for (std::int64_t i = n - 1; i >= 0; --i) {
        const double x = x0 - static_cast<double>(n - 1 - i) * xScale;
        const double uv = upperValues[static_cast<std::size_t>(i)];
        const double lv = i < lowerCount ? lowerValues[static_cast<std::size_t>(i)]
                                         : std::numeric_limits<double>::quiet_NaN();
        if (!isNumber(uv) || !isNumber(lv)) {
            if (u.size() >= 2 && !l.empty()) {
                complete(u.back().y() < l.back().y() ? background1 : background2);
                u.clear();
                l.clear();
            }
            continue;
        }
        const double yu = converter.yFromValue(converted(data, uv));
        const double yl = converter.yFromValue(converted(data, lv));
        if (!isNumber(yu) || !isNumber(yl)) {
            continue;
        }
        if (!u.empty()) {
            // The crossing of the two segments that end at this bar.
            const QPointF a1 = u.back();
            const QPointF a2(x, yu);
            const QPointF b1 = l.back();
            const QPointF b2(x, yl);
            const double d = (a1.x() - a2.x()) * (b1.y() - b2.y()) - (a1.y() - a2.y()) * (b1.x() - b2.x());
            if (d != 0) {
                const double p = a1.x() * a2.y() - a1.y() * a2.x();
                const double q = b1.x() * b2.y() - b1.y() * b2.x();
                const double cx = (p * (b1.x() - b2.x()) - (a1.x() - a2.x()) * q) / d;
                const double cy = (p * (b1.y() - b2.y()) - (a1.y() - a2.y()) * q) / d;
                const auto within = [](double v, double e1, double e2) {
                    return std::min(e1, e2) - 1 <= v && v <= std::max(e1, e2) + 1;
                };
                if (isNumber(cx) && isNumber(cy) && within(cx, a1.x(), a2.x()) &&
                    within(cx, b1.x(), b2.x()) && within(cy, a1.y(), a2.y()) && within(cy, b1.y(), b2.y())) {
                    const QPointF crossing(cx, cy);
                    u.push_back(crossing);
                    l.push_back(crossing);
                    complete(colourRule());
                    u.assign(1, crossing);
                    l.assign(1, crossing);
                }
            }
        }
        u.emplace_back(x, yu);
        l.emplace_back(x, yl);
    }
    if (u.size() >= 2) {
        complete(colourRule());
    }
}

bool ChartIndicatorRenderer::findMinMax(double& min, double& max, std::map<double, double>& /*topRoom*/,
                                        std::map<double, double>& /*bottomRoom*/, ChartWindow* /*window*/) {
    assertOnMainThread();
    const std::shared_ptr<IndicatorChart> shown = chart.lock();
    if (!indicator || !indicator->dataSource || !visible() || !shown || !shown->mainSeries()) {
        return false;
    }
    const ChartSeriesDataConverter* data = dataConverter();
    const auto take = [&min, &max](double value) {
        if (value < min) {
            min = value;
        }
        if (value > max) {
            max = value;
        }
    };
    const auto& all = indicator->screenSeries;
    const auto takeSeries = [&](std::int64_t index) {
        if (index < 0 || index >= static_cast<std::int64_t>(all.size()) ||
            !all[static_cast<std::size_t>(index)]) {
            return;
        }
        all[static_cast<std::size_t>(index)]->readValues([&](std::span<const double> values) {
            for (const double value : values) {
                take(converted(data, value));
            }
        });
    };
    for (const auto& marker : indicator->indicatorMarkers) {
        if (marker->visible) {
            take(marker->value.doubleValue());
        }
    }
    for (const auto& line : indicator->indicatorLines) {
        if (line->visible) {
            takeSeries(line->dataSourceIndex);
        }
    }
    for (const auto& area : indicator->indicatorInterLines) {
        if (area->visible) {
            takeSeries(area->dataSourceUpperIndex);
            takeSeries(area->dataSourceLowerIndex);
        }
    }
    for (const auto& band : indicator->indicatorRanges) {
        if (band->visible) {
            take(band->upperValue.doubleValue());
            take(band->lowerValue.doubleValue());
        }
    }
    return true;
}

} // namespace quantelo
