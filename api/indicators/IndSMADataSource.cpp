#include "indicators/IndSMADataSource.h"

#include <algorithm>

namespace quantelo {

namespace {

// How many bars a running sum goes before its window is summed anew, so
// that rounding cannot pile up over a long series.
constexpr std::int64_t kSimpleAverageResum = 1024;

} // namespace

template <typename Input>
void IndSMADataSource::computeOver(const Input& input, std::vector<double>& output, std::int64_t from) const {
    const auto p = period();
    const auto n = static_cast<std::int64_t>(output.size());
    if (p < 1 || from < p - 1)
        return;
    // Each step reads its newest value and the one leaving the window.
    IndMAWindow<Input> window(input, p + 1);
    for (auto k = from - p + 1; k < from; ++k)
        window.take(k);
    const double divisor = static_cast<double>(p);
    double sum = 0;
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
        const auto valueAt = [values, origin](std::int64_t k) {
            const double v = values[k - origin];
            return std::isnan(v) ? 0.0 : v;
        };
        const auto windowSum = [&valueAt, p](std::int64_t at) {
            double total = 0;
            for (std::int64_t j = 0; j < p; ++j)
                total += valueAt(at - j);
            return total;
        };
        // Each stretch between two sums anew depends on nothing before it:
        // two whole stretches the run holds go side by side, so that the
        // processor adds to both sums at once instead of waiting for each
        // add in turn. Every value is the one a single pass gives.
        while ((i - from) % kSimpleAverageResum == 0 && runEnd - i >= 2 * kSimpleAverageResum) {
            const std::int64_t second = i + kSimpleAverageResum;
            double first = windowSum(i);
            double other = windowSum(second);
            out[i] = first / divisor;
            out[second] = other / divisor;
            for (std::int64_t k = 1; k < kSimpleAverageResum; ++k) {
                const std::int64_t a = i + k;
                const std::int64_t b = second + k;
                first = std::isfinite(first) ? first + (valueAt(a) - valueAt(a - p)) : windowSum(a);
                other = std::isfinite(other) ? other + (valueAt(b) - valueAt(b - p)) : windowSum(b);
                out[a] = first / divisor;
                out[b] = other / divisor;
            }
            sum = other;
            i += 2 * kSimpleAverageResum;
        }
        // The sum and the divisor in locals of the run: kept across the
        // window's reads, they would live in memory, and each step would
        // wait for its sum to come back from there.
        double running = sum;
        const double d = divisor;
        for (; i < runEnd; ++i) {
            if (i == from || (i - from) % kSimpleAverageResum == 0 || !std::isfinite(running)) {
                running = windowSum(i);
            } else {
                running += valueAt(i) - valueAt(i - p);
            }
            out[i] = running / d;
        }
        sum = running;
    }
}

template void IndSMADataSource::computeOver(const std::span<const double>&, std::vector<double>&,
                                            std::int64_t) const;
template void IndSMADataSource::computeOver(const BarPrices&, std::vector<double>&, std::int64_t) const;

} // namespace quantelo
