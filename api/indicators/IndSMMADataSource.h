/*
 * Computes a recursive average in two ways that must agree: value works out one index from the
 * input and the output just before it, while computeOver takes its seed from value and hands the
 * remaining bars to indMARecurrence. Past the seed each result rests on the one before, so indexes
 * have to be filled in ascending order.
 */
#pragma once

#include "indicators/IndMADataSource.h"

#include <cmath>
#include <cstdint>
#include <vector>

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
        // Both forms equal (x + previous * (p - 1)) / p but can round differently, so computeOver
        // splits at the same index. With p = 3 and inputs 1, 2, 3, 6 the seed is 2 and the next
        // value (6 + 2 * 2) / 3 = 3.33.
        if (i == p)
            return (x[i] + static_cast<double>(p - 1) * previous) / static_cast<double>(p);
        return (x[i] + (previous * static_cast<double>(p) - previous)) / static_cast<double>(p);
    }

protected:
    // The same steps with the previous value kept at hand.
    template <typename Input>
    void computeOver(const Input& input, std::vector<double>& output, std::int64_t from) const {
        const auto p = period();
        const auto n = static_cast<std::int64_t>(output.size());
        // The fast path holds only when the range opens on the seed's index, such as 2 for p = 3.
        if (p < 1 || from != p - 1 || from >= n) {
            IndMAOf::computeOver(input, output, from);
            return;
        }
        const double seed = value(IndMAReaderOf<Input>{input}, IndMAVectorReader{output}, from, p);
        output[static_cast<std::size_t>(from)] = seed;
        const double pd = static_cast<double>(p);
        indMARecurrence(input, from + 1, n, seed, output.data(),
                        [p, pd](std::int64_t i, double previous, double x) {
                            return i == p ? (x + static_cast<double>(p - 1) * previous) / pd
                                          : (x + (previous * pd - previous)) / pd;
                        });
    }

private:
    friend class IndMAOf<IndSMMADataSource>;
    using IndMAOf<IndSMMADataSource>::IndMAOf;
};

} // namespace quantelo
