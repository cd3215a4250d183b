#pragma once

#include "indicators/IndMADataSource.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace quantelo {

// The simple moving average: the mean of the last p values, a NaN counted as
// 0 (it still counts in the divisor).
class IndSMADataSource final : public IndMAOf<IndSMADataSource> {
public:
    template <typename Input, typename Output>
    static double value(const Input& x, const Output& out, std::int64_t i, std::int64_t p) {
        (void)out;
        if (p < 1 || i < p - 1)
            return kNaN;
        double sum = 0;
        for (std::int64_t j = 0; j < p; ++j) {
            const double v = x[i - j];
            if (!std::isnan(v))
                sum += v;
        }
        return sum / static_cast<double>(p);
    }

protected:
    // A build keeps running sums (exact windows again every so many bars and
    // after a gap), where the live step sums each window; over the bars it
    // reads each price once (`IndMAWindow`).
    template <typename Input>
    void computeOver(const Input& input, std::vector<double>& output, std::int64_t from) const;

private:
    friend class IndMAOf<IndSMADataSource>;
    using IndMAOf<IndSMADataSource>::IndMAOf;
};

} // namespace quantelo
