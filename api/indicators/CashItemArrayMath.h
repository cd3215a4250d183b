#pragma once

#include "history/bars/BaseIntervalHolder.h"
#include "history/bars/EPriceType.h"
#include "indicators/IArrayMath.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace quantelo {

class CashItem;

// One price of every bar of a holder, read in place: indexed and sized like
// a span of those prices, with nothing copied. Valid while the holder is left
// alone, i.e. within one task on the series' queue.
class BarPrices {
public:
    BarPrices() = default;
    BarPrices(const BaseIntervalHolder& bars, EPriceType priceType) : bars_(&bars), priceType_(priceType) {}

    std::size_t size() const { return bars_ ? static_cast<std::size_t>(bars_->count()) : 0; }
    double operator[](std::size_t index) const {
        return bars_->price(static_cast<std::int64_t>(index), priceType_);
    }
    // The prices of bars [from, to) into `out`, in one tight walk (the price
    // is chosen once, not per bar): the walks to many bars overlap. [from,
    // to) must lie within the bars.
    void read(std::size_t from, std::size_t to, double* out) const {
        bars_->readPrices(from, to, priceType_, out);
    }

private:
    const BaseIntervalHolder* bars_ = nullptr;
    EPriceType priceType_ = EPriceType::close;
};

// One price of every bar of a series, read from the bars at the moment of
// each read (on the series' queue): the input of the moving averages. It
// holds no values: outside the bars, and once the series has gone, it reads
// 0 and counts 0. It cannot be written.
class CashItemArrayMath final : public IArrayMath {
public:
    CashItemArrayMath(std::weak_ptr<CashItem> cashItem, EPriceType priceType)
        : cashItem_(std::move(cashItem)), priceType_(priceType) {}

    double operator[](std::int64_t index) const override;
    // Writing is a programming error: it stops the program.
    void set(std::int64_t index, double value) override;
    std::int64_t count() const override;
    void append(double value) override;
    std::vector<double> values() const override;
    // Hands the prices of the series' bars to `read` in place (none once the
    // series has gone). Call it on the series' queue, as every read here.
    void readPrices(const std::function<void(const BarPrices&)>& read) const;

    EPriceType priceType() const { return priceType_; }

private:
    const std::weak_ptr<CashItem> cashItem_;
    const EPriceType priceType_;
};

} // namespace quantelo
