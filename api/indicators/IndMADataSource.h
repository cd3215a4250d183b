#pragma once

#include "foundation/concurrency/Mutex.h"
#include "foundation/numbers/NotANumber.h"
#include "history/bars/EPriceType.h"
#include "indicators/CashItemArrayMath.h"
#include "indicators/IArrayMath.h"
#include "indicators/IndDataSource.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace quantelo {

// The base of the moving averages: an input series (a price of the bars, or
// a series another calculator computed) and one output at `dataKey`. Each
// average adds only its formula.
class IndMADataSource : public IndDataSource {
public:
    EPriceType priceType() const EXCLUDES(inputMutex_);
    // Reads another price of the bars from now on; the outputs change with
    // the next build.
    virtual void setPriceType(EPriceType priceType) EXCLUDES(inputMutex_);
    std::int64_t startIndex() const { return startIndex_; }
    std::size_t dataKey() const { return 0; }
    std::shared_ptr<IArrayMath> dataSource() const EXCLUDES(inputMutex_);
    // Reads another series from now on (the owner's renewed output); the
    // average's output follows at its next build.
    void setDataSource(std::shared_ptr<IArrayMath> input) EXCLUDES(inputMutex_);
    // The average's output.
    std::shared_ptr<ArrayMath> output() const { return dataSet(dataKey()); }

    // Every index from period - 1 on; needs no bar series.
    void build() override;
    // As build(), over values the caller read from this average's input as
    // it stands (the same price of the same bars): an owner that reads the
    // bars' prices for itself saves the average a second walk over them.
    void buildOver(std::span<const double> values);
    // As the base, then the input reads the new series.
    void changeCashItem(const std::shared_ptr<CashItem>& series) override;

protected:
    IndMADataSource(const std::shared_ptr<CashItem>& series, std::int64_t period, EPriceType priceType);
    IndMADataSource(std::shared_ptr<IArrayMath> input, std::int64_t period);
    // The rest of the initialisation, once the calculator is shared: joins
    // the series (when asked), makes its output and builds (over `builtFrom`
    // when given, as buildOver).
    void start(bool registerWithSeries, std::int64_t startIndex,
               std::optional<std::span<const double>> builtFrom = std::nullopt);
    // The formula over [from, count) of a whole input: a series of numbers,
    // or the prices of the bars read in place.
    virtual void computeRange(std::span<const double> input, std::vector<double>& output,
                              std::int64_t from) const = 0;
    virtual void computeRange(const BarPrices& input, std::vector<double>& output,
                              std::int64_t from) const = 0;
    // Whether a build reads the bars in place; a formula that reads each
    // value several times is faster over one copy of them.
    virtual bool readsBarsInPlace() const { return true; }

private:
    mutable Mutex inputMutex_;
    std::shared_ptr<IArrayMath> dataSource_ GUARDED_BY(inputMutex_);
    EPriceType priceType_ GUARDED_BY(inputMutex_) = EPriceType::close;
    std::int64_t startIndex_ = 0;
};

// Reads a whole input (a span, or bar prices) as the formulas read a
// series: NaN outside it.
template <typename Values>
struct IndMAReaderOf {
    Values values;
    double operator[](std::int64_t index) const {
        return index >= 0 && index < static_cast<std::int64_t>(values.size())
                   ? values[static_cast<std::size_t>(index)]
                   : kNaN;
    }
};
using IndMAVectorReader = IndMAReaderOf<std::span<const double>>;

// What a running-sum formula reads at step i: the newest value and, again,
// older ones of its window. A plain series is read where it is. The bars'
// prices are read a block at a time into a buffer that keeps the last `keep`
// positions: reading a bar again costs a walk to it, and a walk over many
// bars at once overlaps their reads.
template <typename Input>
class IndMAWindow {
public:
    IndMAWindow(const Input& input, std::int64_t /*keep*/) : input_(input) {}
    // Makes position k readable; the `keep` positions up to k stay so. Takes
    // come in order, one position after another.
    void take(std::int64_t /*k*/) {}
    double operator[](std::int64_t k) const { return input_[static_cast<std::size_t>(k)]; }
    // After take(k): positions [k - keep + 1, end()) are read at
    // data()[position - origin()], with no take between (a formula's inner
    // loop holds these in registers).
    std::int64_t end() const { return static_cast<std::int64_t>(input_.size()); }
    const double* data() const { return input_.data(); }
    std::int64_t origin() const { return 0; }

private:
    const Input& input_;
};

template <>
class IndMAWindow<BarPrices> {
public:
    IndMAWindow(const BarPrices& input, std::int64_t keep)
        : input_(input), keep_(std::max<std::int64_t>(keep, 1)),
          buffer_(static_cast<std::size_t>(keep_ + kBlock)) {}
    void take(std::int64_t k) {
        while (k >= end_)
            refill(k);
    }
    double operator[](std::int64_t k) const { return buffer_[static_cast<std::size_t>(k - origin_)]; }
    std::int64_t end() const { return end_; }
    const double* data() const { return buffer_.data(); }
    std::int64_t origin() const { return origin_; }

private:
    static constexpr std::int64_t kBlock = 1024;

    void refill(std::int64_t k) {
        // The positions the window still needs move to the front.
        const std::int64_t kept = std::clamp<std::int64_t>(end_ - (k - keep_ + 1), 0, end_ - origin_);
        const std::int64_t from = kept > 0 ? end_ : k;
        if (kept > 0)
            std::copy(buffer_.begin() + (end_ - kept - origin_), buffer_.begin() + (end_ - origin_),
                      buffer_.begin());
        origin_ = from - kept;
        const std::int64_t to =
            std::min<std::int64_t>(from + kBlock, static_cast<std::int64_t>(input_.size()));
        end_ = std::max(to, from + 1);
        if (to > from)
            input_.read(static_cast<std::size_t>(from), static_cast<std::size_t>(to), buffer_.data() + kept);
    }

    const BarPrices& input_;
    const std::int64_t keep_;
    std::vector<double> buffer_;
    // The buffer holds positions [origin_, end_).
    std::int64_t origin_ = 0;
    std::int64_t end_ = 0;
};

// A recursive average over positions [from, to): each value is
// next(i, previous, x), from the value before (`previous` at from - 1) and
// the input's value x at i, and is written at out[i]; returns the last one.
// The bars' prices are read a block at a time (IndMAWindow): each bar once,
// without a call per bar. The running value stays in a register: a value a
// step captured by reference would go through memory at every step, since a
// write of the output might be a write of it.
template <typename Input, typename Next>
double indMARecurrence(const Input& input, std::int64_t from, std::int64_t to, double previous, double* out,
                       Next next) {
    IndMAWindow<Input> window(input, 1);
    for (std::int64_t i = from; i < to;) {
        window.take(i);
        const double* values = window.data();
        const std::int64_t origin = window.origin();
        const std::int64_t end = std::min(to, window.end());
        double value = previous;
        for (; i < end; ++i) {
            value = next(i, value, values[i - origin]);
            out[i] = value;
        }
        previous = value;
    }
    return previous;
}

// One average from its formula: `Average::value(input, output, i, period)`
// over any readable input and output, so that a build over a copy of the
// input and the live calculation of one index compute the same.
template <typename Average>
class IndMAOf : public IndMADataSource {
public:
    // An average of a price of the series' bars; it joins the series' list
    // when asked (the application's averages do; an average that another
    // calculator drives does not). startIndex -1 stands for period - 1.
    static std::shared_ptr<Average> make(const std::shared_ptr<CashItem>& series, bool registerWithSeries,
                                         std::int64_t period, EPriceType priceType = EPriceType::close,
                                         std::int64_t startIndex = 0) {
        std::shared_ptr<Average> average(new Average(series, period, priceType));
        average->start(registerWithSeries, startIndex);
        return average;
    }
    // An inner average of a price of the series' bars (not in the series'
    // list), built over `prices`, which the caller read from those bars.
    static std::shared_ptr<Average> makeOver(const std::shared_ptr<CashItem>& series, std::int64_t period,
                                             EPriceType priceType, std::int64_t startIndex,
                                             std::span<const double> prices) {
        std::shared_ptr<Average> average(new Average(series, period, priceType));
        average->start(false, startIndex, prices);
        return average;
    }
    // An average of a series of the caller's; the caller calculates each
    // index it appends or writes.
    static std::shared_ptr<Average> make(std::shared_ptr<IArrayMath> input, std::int64_t period) {
        std::shared_ptr<Average> average(new Average(std::move(input), period));
        average->start(false, 0);
        return average;
    }

    void calculate(std::int64_t index) override {
        const auto input = dataSource();
        const auto out = output();
        if (input && out)
            out->set(index, Average::value(*input, *out, index, period()));
    }

protected:
    using IndMADataSource::IndMADataSource;

    // Both kinds of input run the same steps: the average's `computeOver`
    // where it has one, else the formula index by index.
    void computeRange(std::span<const double> input, std::vector<double>& output,
                      std::int64_t from) const override {
        static_cast<const Average&>(*this).computeOver(input, output, from);
    }
    void computeRange(const BarPrices& input, std::vector<double>& output, std::int64_t from) const override {
        static_cast<const Average&>(*this).computeOver(input, output, from);
    }

    template <typename Input>
    void computeOver(const Input& input, std::vector<double>& output, std::int64_t from) const {
        const IndMAReaderOf<Input> in{input};
        const IndMAVectorReader out{output};
        const auto p = period();
        for (auto i = from; i < static_cast<std::int64_t>(output.size()); ++i)
            output[static_cast<std::size_t>(i)] = Average::value(in, out, i, p);
    }
};

} // namespace quantelo
