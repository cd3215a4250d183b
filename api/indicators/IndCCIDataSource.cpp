#include "indicators/IndCCIDataSource.h"

#include "history/series/CashItem.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace quantelo {

std::shared_ptr<IndCCIDataSource> IndCCIDataSource::make(const std::shared_ptr<CashItem>& series,
                                                         std::int64_t period,
                                                         EMovingAverageType movingAverageType) {
    std::shared_ptr<IndCCIDataSource> cci(new IndCCIDataSource(series, period, movingAverageType));
    cci->startOnQueue([&] {
        cci->registerWithCashItem();
        // Empty until the build installs it.
        cci->addDataSet(0);
        cci->build();
    });
    return cci;
}

namespace {

// Two doubles side by side: each lane's arithmetic is the scalar one's, to
// the bit.
using CCIPair = double __attribute__((vector_size(16)));
using CCIPairBits = std::uint64_t __attribute__((vector_size(16)));

CCIPair loadPair(const double* at) {
    CCIPair v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

// The line over a build's prices (x, n of them) and the mean at each index:
// value() at each i from p - 1, eight windows at a time. Each window's sum
// runs over its bars in value()'s order, so each value is value()'s to the
// bit; the eight sums go on side by side where one sum waits on its last add.
template <typename MeanAt>
void builtCCILine(const double* x, std::int64_t n, std::int64_t p, MeanAt meanAt, double* out) {
    if (p < 1)
        return;
    constexpr std::int64_t pairs = 4;
    constexpr std::int64_t lanes = 2 * pairs;
    // fabs: the sign bit cleared.
    constexpr CCIPairBits magnitude = {~(std::uint64_t{1} << 63), ~(std::uint64_t{1} << 63)};
    const double pd = static_cast<double>(p);
    const CCIPair period = {pd, pd};
    const CCIPair lambert = {IndCCIDataSource::lambertConstant, IndCCIDataSource::lambertConstant};
    std::int64_t i = p - 1;
    for (; i + lanes <= n; i += lanes) {
        CCIPair mean[pairs];
        CCIPair sum[pairs] = {};
        for (std::int64_t k = 0; k < pairs; ++k)
            mean[k] = CCIPair{meanAt(i + 2 * k), meanAt(i + 2 * k + 1)};
        for (std::int64_t j = 0; j < p; ++j) {
            const double* w = x + (i - j);
            for (std::int64_t k = 0; k < pairs; ++k)
                sum[k] += reinterpret_cast<CCIPair>(
                    reinterpret_cast<CCIPairBits>(loadPair(w + 2 * k) - mean[k]) & magnitude);
        }
        for (std::int64_t k = 0; k < pairs; ++k) {
            const CCIPair md = sum[k] / period;
            const CCIPair v = (loadPair(x + i + 2 * k) - mean[k]) / (md * lambert);
            std::memcpy(out + i + 2 * k, &v, sizeof v);
        }
    }
    for (; i < n; ++i)
        out[i] = IndCCIDataSource::value(x, meanAt(i), i, p);
}

} // namespace

void IndCCIDataSource::build() {
    const auto series = cashItem();
    if (!series)
        return;
    setFinishBuild(false);
    // Each build starts from a fresh average of the current settings, which
    // builds itself as it is made.
    const auto prices = keptPrices(*series);
    const auto means = builtMeans(true, prices);
    std::vector<double> line(prices.size(), kNaN);
    readIndOutput(means, [&](std::span<const double> meanValues) {
        const IndMAVectorReader m{meanValues};
        // The mean 0 without an average.
        const auto meanAt = [&](std::int64_t i) { return means ? m[i] : 0.0; };
        builtCCILine(prices.data(), static_cast<std::int64_t>(prices.size()), period(), meanAt, line.data());
    });
    std::vector<std::vector<double>> outputs;
    outputs.push_back(std::move(line));
    installDataSets(std::move(outputs));
    setFinishBuild(true);
}

void IndCCIDataSource::calculate(std::int64_t index) {
    const auto series = cashItem();
    const auto out = dataSet(cciLineIndex);
    const auto p = period();
    if (!series || !out || index < p - 1)
        return;
    const double mean = liveMean(index);
    out->set(index, value(IndLivePrices(series->nonEmptyCashArray(), priceType()), mean, index, p));
}

void IndCCIDataSource::changeCashItem(const std::shared_ptr<CashItem>& series) {
    IndDataSource::changeCashItem(series);
    createMovingAverage();
}

} // namespace quantelo
