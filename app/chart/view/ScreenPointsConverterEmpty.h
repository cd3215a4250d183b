#pragma once

#include "chart/core/IScreenPointsConverter.h"

namespace quantelo {

// Leaves every point where it is.
class ScreenPointsConverterEmpty : public IScreenPointsConverter {
public:
    bool convert(const ChartWindow*, double&, double&) const override { return false; }
};

} // namespace quantelo
