#pragma once

#include <cmath>

namespace quantelo {

// A running sum of figures kept in fixed point (steps of 1e-10), so that
// adding figures and taking the same figures out again, in any order, gives
// exactly the total of summing the remaining figures afresh: totals kept row
// by row never drift from a whole pass. Figures that are not numbers (or too
// large to keep exactly) are counted apart and make the sum not a number
// while one of them is in it.
class FixedSum {
public:
    // sign +1 adds the figure, -1 takes it out.
    void add(double value, int sign) {
        if (!std::isfinite(value) || std::fabs(value) > kLargest) {
            notNumbers_ += sign;
        } else {
            const double steps = std::nearbyint(value * kScale);
            // Most figures fit 64 bits, whose conversion is a single instruction.
            const Fixed fixed = std::fabs(steps) < kWithin64Bits
                                    ? static_cast<Fixed>(static_cast<long long>(steps))
                                    : static_cast<Fixed>(steps);
            sum_ += sign * fixed;
        }
        figures_ += sign;
    }
    // No figure in the sum.
    bool empty() const { return figures_ == 0; }
    bool finite() const { return notNumbers_ == 0; }
    double value() const { return notNumbers_ > 0 ? std::nan("") : static_cast<double>(sum_) / kScale; }

private:
    __extension__ typedef __int128 Fixed;
    static constexpr double kScale = 1e10;
    static constexpr double kLargest = 1e20;
    static constexpr double kWithin64Bits = 9e18;
    Fixed sum_ = 0;
    int notNumbers_ = 0;
    int figures_ = 0;
};

} // namespace quantelo
