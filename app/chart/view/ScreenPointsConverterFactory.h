#pragma once

#include "chart/core/IScreenPointsConverter.h"

#include <memory>

namespace quantelo {

// The one rule of choice: a fresh snapping converter while the chart snaps
// to candles, else one that leaves points alone.
class ScreenPointsConverterFactory {
public:
    static std::shared_ptr<IScreenPointsConverter> make(bool snapToCandle);
};

} // namespace quantelo
