#pragma once

#include <cstdint>

namespace quantelo {

struct MarginCoefficientGroup;

// One margin row of a risk-plan entry: its expiry date and the initial,
// warning and hold margin-call sizes for long, short, long overnight and short
// overnight positions. A new row holds 0 everywhere.
struct MarginCoefficient {
    std::int8_t expDay = 0;
    std::int8_t expMonth = 0;
    std::int16_t expYear = 0;
    double initMarginCallSize = 0;
    double warnMarginCallSize = 0;
    double holdMarginCallSize = 0;
    double initMarginCallSizeShort = 0;
    double warnMarginCallSizeShort = 0;
    double holdMarginCallSizeShort = 0;
    double initMarginCallSizeOvernight = 0;
    double warnMarginCallSizeOvernight = 0;
    double holdMarginCallSizeOvernight = 0;
    double initMarginCallSizeOvernightShort = 0;
    double warnMarginCallSizeOvernightShort = 0;
    double holdMarginCallSizeOvernightShort = 0;

    // Takes each value the group carries; keeps its own where it has none.
    void update(const MarginCoefficientGroup& group);
};

} // namespace quantelo
