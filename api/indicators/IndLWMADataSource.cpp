#include "indicators/IndLWMADataSource.h"

#include <algorithm>

namespace quantelo {

namespace {

// As for the simple average: the window is summed anew this often.
constexpr std::int64_t kWeightedAverageResum = 1024;

} // namespace

template <typename Input>
void IndLWMADataSource::computeOver(const Input& input, std::vector<double>& output,
                                    std::int64_t from) const {
    const auto p = period();
    const auto n = static_cast<std::int64_t>(output.size());
    if (p < 1 || from < p - 1)
        return;
    const double pd = static_cast<double>(p);
    const double divisor = pd * (pd + 1) / 2;
    // The newest NaN so far: a window holding it has no average.
    std::int64_t lastGap = -1;
    for (std::int64_t k = 0; k < from; ++k)
        if (std::isnan(input[static_cast<std::size_t>(k)]))
            lastGap = k;
    // Each step reads its newest value and the one leaving the window (the
    // whole window when it starts again).
    IndMAWindow<Input> window(input, p + 1);
    for (auto k = std::max<std::int64_t>(from - p + 1, 0); k < from; ++k)
        window.take(k);
    double weighted = 0; // sum of x[i - j] * (p - j)
    double plain = 0;    // sum of x[i - j]
    bool running = false;
    double* const out = output.data();
    for (auto i = from; i < n;) {
        // A run of steps whose values the window holds: read through plain
        // pointers, so that the loop keeps its state in registers.
        window.take(i);
        const double* const values = window.data();
        const std::int64_t origin = window.origin();
        const std::int64_t runEnd = std::min(n, window.end());
        if (runEnd <= i)
            break; // an input shorter than the output: the rest stays NaN
        const auto x = [values, origin](std::int64_t k) { return values[k - origin]; };
        for (; i < runEnd; ++i) {
            if (std::isnan(x(i)))
                lastGap = i;
            if (lastGap > i - p) {
                out[i] = kNaN;
                running = false;
                continue;
            }
            if (!running || (i - from) % kWeightedAverageResum == 0 || !std::isfinite(weighted)) {
                weighted = 0;
                plain = 0;
                for (std::int64_t j = 0; j < p; ++j) {
                    weighted += x(i - j) * static_cast<double>(p - j);
                    plain += x(i - j);
                }
                running = true;
            } else {
                weighted += pd * x(i) - plain;
                plain += x(i) - x(i - p);
            }
            out[i] = weighted / divisor;
        }
    }
}

template void IndLWMADataSource::computeOver(const std::span<const double>&, std::vector<double>&,
                                             std::int64_t) const;
template void IndLWMADataSource::computeOver(const BarPrices&, std::vector<double>&, std::int64_t) const;

} // namespace quantelo
