#include "indicators/CashItemArrayMath.h"

#include "history/series/CashItem.h"

#include <cstdio>
#include <cstdlib>

namespace quantelo {

namespace {

[[noreturn]] void readOnlyCashItemArrayMath() {
    std::fputs("This array only for reading\n", stderr);
    std::abort();
}

} // namespace

double CashItemArrayMath::operator[](std::int64_t index) const {
    const auto series = cashItem_.lock();
    return series ? series->nonEmptyCashArray().price(index, priceType_) : 0.0;
}

void CashItemArrayMath::set(std::int64_t, double) { readOnlyCashItemArrayMath(); }

void CashItemArrayMath::append(double) { readOnlyCashItemArrayMath(); }

std::int64_t CashItemArrayMath::count() const {
    const auto series = cashItem_.lock();
    return series ? series->count() : 0;
}

std::vector<double> CashItemArrayMath::values() const {
    const auto series = cashItem_.lock();
    if (!series)
        return {};
    const auto& bars = series->nonEmptyCashArray();
    std::vector<double> out(static_cast<std::size_t>(bars.count()));
    for (std::int64_t i = 0; i < bars.count(); ++i)
        out[static_cast<std::size_t>(i)] = bars.price(i, priceType_);
    return out;
}

void CashItemArrayMath::readPrices(const std::function<void(const BarPrices&)>& read) const {
    const auto series = cashItem_.lock();
    read(series ? BarPrices(series->nonEmptyCashArray(), priceType_) : BarPrices());
}

} // namespace quantelo
