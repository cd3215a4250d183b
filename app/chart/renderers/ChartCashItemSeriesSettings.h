#pragma once

#include "chart/core/ChartSeriesDataConverter.h"
#include "history/VolumeMode.h"

#include <optional>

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
    // The price a value of the price scale stands for in a pane that shows
    // prices as `mode` says: a relative or logarithmic value is a price only
    // against its converter's basis (none without one). Every gesture that
    // turns a point of the chart into a price goes through it.
    std::optional<double> priceOfScaleValue(double value, ChartCashItemSeriesDataType mode) const;
    // The same under `dataType` (the main pane).
    std::optional<double> priceOfScaleValue(double value) const { return priceOfScaleValue(value, dataType); }
};

} // namespace quantelo
