/*
 * Turns a price into the value the series shows, through the converter that the data type selects,
 * and turns a scale value back into a price, with no answer when the needed converter lacks a
 * basis.
 */
#include "chart/renderers/ChartCashItemSeriesSettings.h"

namespace quantelo {

double ChartCashItemSeriesSettings::transform(double price) const {
    switch (dataType) {
    case ChartCashItemSeriesDataType::relative: return relativeDataConverter.convert(price);
    case ChartCashItemSeriesDataType::log: return logDataConverter.convert(price);
    // Absolute needs no converter, so the case only leaves the switch and the price returns as it
    // came.
    case ChartCashItemSeriesDataType::absolute: break;
    }
    return price;
}

std::optional<double> ChartCashItemSeriesSettings::priceOfScaleValue(double value,
                                                                     ChartCashItemSeriesDataType mode) const {
    switch (mode) {
    case ChartCashItemSeriesDataType::relative:
        if (!relativeDataConverter.basisValue) {
            return std::nullopt;
        }
        return relativeDataConverter.convertBack(value);
    case ChartCashItemSeriesDataType::log:
        if (!logDataConverter.basisValue) {
            return std::nullopt;
        }
        return logDataConverter.convertBack(value);
    case ChartCashItemSeriesDataType::absolute: break;
    }
    return value;
}

} // namespace quantelo
