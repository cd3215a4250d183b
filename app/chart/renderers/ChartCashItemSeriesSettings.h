#pragma once

#include "chart/core/ChartSeriesDataConverter.h"
#include "history/VolumeMode.h"

namespace quantelo {

// How the main series' prices are shown.
enum class ChartCashItemSeriesDataType { absolute, relative, log };

// The settings of the chart's main series: volume bars, empty bars and the
// price transform with its two converters.
struct ChartCashItemSeriesSettings {
    bool showVolume = false;
    VolumeMode volumeMode{};
    bool showEmptyBars = false;
    ChartSeriesRelativeDataConverter relativeDataConverter;
    ChartCashItemSeriesDataType dataType = ChartCashItemSeriesDataType::absolute;
    ChartSeriesLogDataConverter logDataConverter;

    // A price as the series shows it under `dataType`.
    double transform(double price) const;
};

} // namespace quantelo
