#include "chart/indicators/PlateIndicator.h"

#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
#include "chart/indicators/IndicatorInterLine.h"
#include "chart/indicators/IndicatorLine.h"
#include "chart/renderers/ChartCashItemSeriesSettings.h"
#include "indicators/ArrayMath.h"
#include "indicators/IndDataSource.h"

#include <cmath>
#include <limits>

namespace quantelo {

PlateIndicator::PlateIndicator(const std::shared_ptr<ChartIndicatorRenderer>& renderer,
                               std::shared_ptr<BaseIndicator> indicator)
    : renderer(renderer), indicator(std::move(indicator)) {
    fitLines();
}

void PlateIndicator::setHover(bool value) {
    PlateBase::setHover(value);
    if (const auto owner = renderer.lock()) {
        owner->selected = value;
    }
}

bool PlateIndicator::visibility() const {
    return indicator ? indicator->visibility : PlateBase::visibility();
}

void PlateIndicator::setVisibility(bool value) {
    if (indicator) {
        indicator->visibility = value;
    }
    PlateBase::setVisibility(value);
}

QString PlateIndicator::name() const { return indicator ? indicator->name() : QString(); }

QString PlateIndicator::valueText(std::int64_t bar, int line,
                                  const ChartCashItemSeriesSettings* settings) const {
    // No bar to show (the pointer off the bars), or a value the calculator
    // marks as missing with the greatest finite double: no number.
    if (!indicator || bar < 0 || holdsNoValue(bar, line)) {
        return QStringLiteral("---");
    }
    const int lines = indicator->linesCount();
    // The price pane in percent shows the value as its scale does: in per
    // cent of the scale's basis, two decimals. In logarithmic mode the scale
    // still reads prices, so the value keeps its own format.
    const std::shared_ptr<ChartIndicatorRenderer> owner = renderer.lock();
    const bool percent = settings != nullptr && settings->dataType == ChartCashItemSeriesDataType::relative &&
                         owner && owner->windowsNumber == 0;
    if (line < lines && !percent) {
        return indicator->valueText(bar, line, settings);
    }
    const std::optional<double> value =
        line < lines ? indicator->lineValue(bar, line) : areaValue(bar, line - lines);
    if (!value) {
        return QStringLiteral("---");
    }
    if (percent) {
        return QString::asprintf("%.2f%%", settings->relativeDataConverter.convert(*value));
    }
    return indicator->formattedValue(*value);
}

std::optional<double> PlateIndicator::areaValue(std::int64_t bar, int edge) const {
    const std::shared_ptr<IndicatorInterLine> area = areaOf(edge);
    if (!area || !indicator->dataSource) {
        return std::nullopt;
    }
    // Before the chart has filled the screen series the area reads the
    // calculator's first output.
    const std::int64_t output = indicator->screenSeries.empty() ? 0
                                : edge % 2 == 0                 ? area->dataSourceUpperIndex
                                                                : area->dataSourceLowerIndex;
    if (output < 0) {
        return std::nullopt;
    }
    const std::shared_ptr<ArrayMath> values =
        indicator->dataSource->dataSet(static_cast<std::size_t>(output));
    const double value = values ? (*values)[bar - area->timeShift] : std::nan("");
    if (!std::isfinite(value) || std::fabs(value) == std::numeric_limits<double>::max()) {
        return std::nullopt;
    }
    return value;
}

std::shared_ptr<IndicatorInterLine> PlateIndicator::areaOf(int edge) const {
    if (!indicator || edge < 0) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(edge / 2);
    return index < indicator->indicatorInterLines.size() ? indicator->indicatorInterLines[index] : nullptr;
}

bool PlateIndicator::holdsNoValue(std::int64_t bar, int line) const {
    if (!indicator->dataSource || line < 0 || line >= static_cast<int>(indicator->indicatorLines.size())) {
        return false;
    }
    const auto& drawn = indicator->indicatorLines[static_cast<std::size_t>(line)];
    if (!drawn || drawn->dataSourceIndex < 0) {
        return false;
    }
    const std::shared_ptr<ArrayMath> values =
        indicator->dataSource->dataSet(static_cast<std::size_t>(drawn->dataSourceIndex));
    if (!values) {
        return false;
    }
    const double value = (*values)[bar - drawn->timeShift];
    return std::fabs(value) == std::numeric_limits<double>::max();
}

// The indicator's lines, then each filled area's upper and lower edge.
QColor PlateIndicator::lineColor(int line) const {
    if (!indicator) {
        return PlateBase::lineColor(line);
    }
    const int lines = indicator->linesCount();
    if (line < lines) {
        return indicator->lineColor(line);
    }
    const std::shared_ptr<IndicatorInterLine> area = areaOf(line - lines);
    if (!area) {
        return PlateBase::lineColor(line);
    }
    return (line - lines) % 2 == 0 ? area->upperPen.color : area->lowerPen.color;
}

int PlateIndicator::linesCount() const {
    return indicator ? indicator->linesCount() + 2 * static_cast<int>(indicator->indicatorInterLines.size())
                     : 0;
}

bool PlateIndicator::isLineVisible(int line) const {
    if (!indicator) {
        return true;
    }
    const int lines = indicator->linesCount();
    if (line < lines) {
        return indicator->isLineVisible(line);
    }
    const std::shared_ptr<IndicatorInterLine> area = areaOf(line - lines);
    return area ? area->visible : true;
}

std::shared_ptr<CashItem> PlateIndicator::valueSource() const {
    return indicator ? indicator->cashItem() : nullptr;
}

} // namespace quantelo
