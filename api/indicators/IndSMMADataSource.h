#pragma once

#include "indicators/IndMADataSource.h"

#include <cmath>
#include <cstdint>

namespace quantelo {

// The smoothed moving average: the mean of the first p values (a NaN gives
// NaN), then (value + previous * (p - 1)) / p.
class IndSMMADataSource final : public IndMAOf<IndSMMADataSource> {
public:
    template <typename Input, typename Output>
    static double value(const Input& x, const Output& out, std::int64_t i, std::int64_t p) {
        if (p < 1 || i < p - 1)
            return kNaN;
        if (i == p - 1) {
            double sum = 0;
            for (std::int64_t j = 0; j < p; ++j)
                sum += x[i - j];
            return sum / static_cast<double>(p);
        }
        const double previous = out[i - 1];
        if (i == p)
            return (x[i] + static_cast<double>(p - 1) * previous) / static_cast<double>(p);
        return (x[i] + (previous * static_cast<double>(p) - previous)) / static_cast<double>(p);
    }

private:
    friend class IndMAOf<IndSMMADataSource>;
    using IndMAOf<IndSMMADataSource>::IndMAOf;
};

} // namespace quantelo
