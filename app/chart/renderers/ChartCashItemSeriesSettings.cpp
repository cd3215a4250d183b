#include "chart/renderers/ChartCashItemSeriesSettings.h"

namespace quantelo {

double ChartCashItemSeriesSettings::transform(double price) const {
    switch (dataType) {
    case ChartCashItemSeriesDataType::relative: return relativeDataConverter.convert(price);
    case ChartCashItemSeriesDataType::log: return logDataConverter.convert(price);
    case ChartCashItemSeriesDataType::absolute: break;
    }
    return price;
}

} // namespace quantelo
