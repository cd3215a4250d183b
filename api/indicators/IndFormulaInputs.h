#pragma once

#include "foundation/numbers/NotANumber.h"
#include "history/bars/BaseIntervalHolder.h"
#include "history/bars/EPriceType.h"
#include "indicators/ArrayMath.h"
#include "indicators/CashItemArrayMath.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quantelo {

// What the calculators' formulas read. A build reads each price of the bars
// once into a plain vector and runs the formula over it; the live step runs
// the same formula over the bars in place. Both read a price outside the
// bars as 0, as the bar holder does; outputs are read as ArrayMath reads
// them (NaN outside), through IndMAVectorReader or the ArrayMath itself.
class IndBuiltPrices {
public:
    explicit IndBuiltPrices(std::span<const double> values) : values_(values) {}
    double operator[](std::int64_t index) const {
        return index >= 0 && index < static_cast<std::int64_t>(values_.size())
                   ? values_[static_cast<std::size_t>(index)]
                   : 0.0;
    }

private:
    std::span<const double> values_;
};

class IndLivePrices {
public:
    IndLivePrices(const BaseIntervalHolder& bars, EPriceType priceType)
        : bars_(bars), priceType_(priceType) {}
    double operator[](std::int64_t index) const { return bars_.price(index, priceType_); }

private:
    const BaseIntervalHolder& bars_;
    EPriceType priceType_;
};

// One price of every bar, read block by block (on the series' queue).
inline std::vector<double> readIndPrices(const BaseIntervalHolder& bars, EPriceType priceType) {
    const auto n = static_cast<std::size_t>(bars.count());
    std::vector<double> out(n);
    const BarPrices prices(bars, priceType);
    constexpr std::size_t kBlock = 4096;
    for (std::size_t from = 0; from < n; from += kBlock)
        prices.read(from, std::min(n, from + kBlock), out.data() + from);
    return out;
}

// The outputs a formula reads back and writes at index i: the vectors a
// build fills, or the live outputs (each access under the output's lock).
// Both read NaN outside an output; a write there is dropped.
class IndBuiltOutputs {
public:
    IndBuiltOutputs(std::size_t outputs, std::int64_t count)
        : values_(outputs,
                  std::vector<double>(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), kNaN)) {}
    double get(std::size_t output, std::int64_t index) const {
        const auto& values = values_[output];
        return index >= 0 && index < static_cast<std::int64_t>(values.size())
                   ? values[static_cast<std::size_t>(index)]
                   : kNaN;
    }
    void put(std::size_t output, std::int64_t index, double value) {
        auto& values = values_[output];
        if (index >= 0 && index < static_cast<std::int64_t>(values.size()))
            values[static_cast<std::size_t>(index)] = value;
    }
    std::vector<std::vector<double>>& values() { return values_; }

private:
    std::vector<std::vector<double>> values_;
};

class IndLiveOutputs {
public:
    explicit IndLiveOutputs(std::vector<std::shared_ptr<ArrayMath>> outputs) : outputs_(std::move(outputs)) {}
    bool complete(std::size_t count) const {
        if (outputs_.size() < count)
            return false;
        return std::all_of(outputs_.begin(), outputs_.end(),
                           [](const auto& output) { return output != nullptr; });
    }
    double get(std::size_t output, std::int64_t index) const { return (*outputs_[output])[index]; }
    void put(std::size_t output, std::int64_t index, double value) { outputs_[output]->set(index, value); }

private:
    std::vector<std::shared_ptr<ArrayMath>> outputs_;
};

// The larger of two values as the formulas take it: the first unless the
// second is larger (a NaN second never wins).
inline double indLarger(double a, double b) { return a < b ? b : a; }

} // namespace quantelo
