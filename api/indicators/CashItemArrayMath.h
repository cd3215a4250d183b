#pragma once

#include "history/bars/EPriceType.h"
#include "indicators/IArrayMath.h"

#include <memory>

namespace quantelo {

class CashItem;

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

    EPriceType priceType() const { return priceType_; }

private:
    const std::weak_ptr<CashItem> cashItem_;
    const EPriceType priceType_;
};

} // namespace quantelo
