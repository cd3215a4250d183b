#include "indicators/IndSMADataSource.h"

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
    const auto valueAt = [&](std::int64_t k) {
        const double v = window[k];
        return std::isnan(v) ? 0.0 : v;
    };
    const double divisor = static_cast<double>(p);
    double sum = 0;
    for (auto i = from; i < n; ++i) {
        window.take(i);
        if (i == from || (i - from) % kSimpleAverageResum == 0 || !std::isfinite(sum)) {
            sum = 0;
            for (std::int64_t j = 0; j < p; ++j)
                sum += valueAt(i - j);
        } else {
            sum += valueAt(i) - valueAt(i - p);
        }
        output[static_cast<std::size_t>(i)] = sum / divisor;
    }
}

template void IndSMADataSource::computeOver(const std::span<const double>&, std::vector<double>&,
                                            std::int64_t) const;
template void IndSMADataSource::computeOver(const BarPrices&, std::vector<double>&, std::int64_t) const;

} // namespace quantelo
