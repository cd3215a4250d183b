#include "chart/indicators/PlateIndicator.h"

#include "chart/indicators/BaseIndicator.h"
#include "chart/indicators/ChartIndicatorRenderer.h"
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
    // The price pane in percent shows the value as its scale does: in per
    // cent of the scale's basis, two decimals. In logarithmic mode the scale
    // still reads prices, so the value keeps its own format.
    const std::shared_ptr<ChartIndicatorRenderer> owner = renderer.lock();
    if (settings != nullptr && settings->dataType == ChartCashItemSeriesDataType::relative && owner &&
        owner->windowsNumber == 0) {
        const std::optional<double> value = indicator->lineValue(bar, line);
        if (!value) {
            return QStringLiteral("---");
        }
        return QString::asprintf("%.2f%%", settings->relativeDataConverter.convert(*value));
    }
    return indicator->valueText(bar, line, settings);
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

QColor PlateIndicator::lineColor(int line) const {
    return indicator ? indicator->lineColor(line) : PlateBase::lineColor(line);
}

int PlateIndicator::linesCount() const { return indicator ? indicator->linesCount() : 0; }

bool PlateIndicator::isLineVisible(int line) const {
    return indicator ? indicator->isLineVisible(line) : true;
}

std::shared_ptr<CashItem> PlateIndicator::valueSource() const {
    return indicator ? indicator->cashItem() : nullptr;
}

} // namespace quantelo
