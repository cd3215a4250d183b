#pragma once

#include "indicators/IndMADataSource.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace quantelo {

// The linear weighted moving average: the newest value weighs p, the oldest 1;
// a NaN input gives NaN.
class IndLWMADataSource final : public IndMAOf<IndLWMADataSource> {
public:
    template <typename Input, typename Output>
    static double value(const Input& x, const Output& out, std::int64_t i, std::int64_t p) {
        (void)out;
        if (p < 1 || i < p - 1)
            return kNaN;
        double sum = 0;
        for (std::int64_t j = 0; j < p; ++j)
            sum += x[i - j] * static_cast<double>(p - j);
        return sum / (static_cast<double>(p) * static_cast<double>(p + 1) / 2.0);
    }

protected:
    // A build keeps running sums (exact windows again every so many bars and
    // after a gap), where the live step sums each window; over the bars it
    // reads each price once (`IndMAWindow`).
    template <typename Input>
    void computeOver(const Input& input, std::vector<double>& output, std::int64_t from) const;

private:
    friend class IndMAOf<IndLWMADataSource>;
    using IndMAOf<IndLWMADataSource>::IndMAOf;
};

} // namespace quantelo
