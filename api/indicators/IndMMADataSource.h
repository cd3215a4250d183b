#pragma once

#include "indicators/IndMADataSource.h"
#include "indicators/IndSMADataSource.h"

#include <cmath>
#include <cstdint>

namespace quantelo {

// The modified moving average: the exponential one with the factor 1 / p.
class IndMMADataSource final : public IndMAOf<IndMMADataSource> {
public:
    template <typename Input, typename Output>
    static double value(const Input& x, const Output& out, std::int64_t i, std::int64_t p) {
        if (p < 1 || i < p - 1)
            return kNaN;
        if (i == p - 1)
            return IndSMADataSource::value(x, out, i, p);
        const double k = 1.0 / static_cast<double>(p);
        const double previous = out[i - 1];
        return previous + k * (x[i] - previous);
    }

private:
    friend class IndMAOf<IndMMADataSource>;
    using IndMAOf<IndMMADataSource>::IndMAOf;
};

} // namespace quantelo
