#pragma once

#include "indicators/IndMADataSource.h"
#include "indicators/IndSMADataSource.h"

#include <cmath>
#include <cstdint>
#include <vector>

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

protected:
    // The same steps with the previous value kept at hand.
    template <typename Input>
    void computeOver(const Input& input, std::vector<double>& output, std::int64_t from) const {
        const auto p = period();
        const auto n = static_cast<std::int64_t>(output.size());
        if (p < 1 || from != p - 1 || from >= n) {
            IndMAOf::computeOver(input, output, from);
            return;
        }
        const double seed =
            IndSMADataSource::value(IndMAReaderOf<Input>{input}, IndMAVectorReader{output}, from, p);
        output[static_cast<std::size_t>(from)] = seed;
        const double k = 1.0 / static_cast<double>(p);
        indMARecurrence(
            input, from + 1, n, seed, output.data(),
            [k](std::int64_t, double previous, double x) { return previous + k * (x - previous); });
    }

private:
    friend class IndMAOf<IndMMADataSource>;
    using IndMAOf<IndMMADataSource>::IndMAOf;
};

} // namespace quantelo
