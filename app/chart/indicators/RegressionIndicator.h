#pragma once

#include "chart/indicators/BaseIndicator.h"

#include <string>

namespace quantelo {

// A class older saved indicator lists may name: read and kept with its
// record, it has no lines, no calculator and no name, and draws nothing. The
// catalogue never offers it.
class RegressionIndicator final : public BaseIndicator {
public:
    QUANTELO_PROPERTY_HOLDER(RegressionIndicator)

    std::string typeName() const override { return "RegressionIndicator"; }

private:
    friend class BaseIndicator;
    RegressionIndicator() = default;
};

} // namespace quantelo
