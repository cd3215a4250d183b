#pragma once

#include "foundation/numbers/NotANumber.h"
#include "history/bars/BaseIntervalHolder.h"
#include "history/bars/EPriceType.h"
#include "indicators/ArrayMath.h"
#include "indicators/CashItemArrayMath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <utility>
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

// Several prices of every bar (and, when asked, the volumes) in one walk
// over the bars: block by block, every price of a block read while the
// block's bars are still in the cache, instead of one walk per price.
inline std::vector<std::vector<double>> readIndPriceSet(const BaseIntervalHolder& bars,
                                                        std::span<const EPriceType> types,
                                                        std::vector<double>* volumes = nullptr) {
    const auto n = static_cast<std::size_t>(bars.count());
    std::vector<std::vector<double>> out;
    out.reserve(types.size());
    std::vector<BarPrices> prices;
    prices.reserve(types.size());
    for (const auto type : types) {
        out.emplace_back(n);
        prices.emplace_back(bars, type);
    }
    if (volumes)
        volumes->resize(n);
    const BaseIntervalHolder::BarPtr* array = bars.array().data();
    // A block's bars stay in the second-level cache between its reads.
    constexpr std::size_t kBlock = 1024;
    for (std::size_t from = 0; from < n; from += kBlock) {
        const std::size_t to = std::min(n, from + kBlock);
        for (std::size_t k = 0; k < types.size(); ++k)
            prices[k].read(from, to, out[k].data() + from);
        if (volumes) {
            double* v = volumes->data();
            for (std::size_t i = from; i < to; ++i)
                v[i] = array[i]->volume;
        }
    }
    return out;
}

// Runs `read` over the values of an inner calculator's output in place,
// under the output's read lock (an empty span without one): an owner's build
// reads them without a copy; only the series' queue, which runs the build,
// writes them.
template <typename Read>
void readIndOutput(const std::shared_ptr<ArrayMath>& output, Read&& read) {
    if (output)
        output->readValues([&read](std::span<const double> values) { read(values); });
    else
        read(std::span<const double>());
}

// The outputs a formula reads back and writes at index i: the vectors a
// build fills, or the live outputs (each access under the output's lock).
// Both read NaN outside an output; a write there is dropped.
class IndBuiltOutputs {
public:
    // Each output filled with NaN in place (not copied from a first one:
    // a copy reads a series' length more for every output).
    IndBuiltOutputs(std::size_t outputs, std::int64_t count) {
        values_.reserve(outputs);
        for (std::size_t k = 0; k < outputs; ++k)
            values_.emplace_back(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)), kNaN);
    }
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
    // valueAt(i) put at every i of [first, last].
    template <typename ValueAt>
    void fill(std::size_t output, std::int64_t first, std::int64_t last, ValueAt&& valueAt) {
        for (std::int64_t i = first; i <= last; ++i)
            put(output, i, valueAt(i));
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
    // As the built outputs' fill, under one lock of the output.
    template <typename ValueAt>
    void fill(std::size_t output, std::int64_t first, std::int64_t last, ValueAt&& valueAt) {
        outputs_[output]->fill(first, last, std::forward<ValueAt>(valueAt));
    }

private:
    std::vector<std::shared_ptr<ArrayMath>> outputs_;
};

// The live outputs of a step that reads back and rewrites the values from
// one index on (SAR's trend since its last reversal): each output's values
// from there are read at once, worked on as a plain vector and written back
// by commit(), one lock per output and pass instead of one per value. Only
// the series' queue writes an output, so nothing changes the values in
// between; a reader meanwhile sees the values before the step. Reads and
// writes behave as the live outputs' (NaN outside, writes there dropped);
// those before `from` go to the output itself.
class IndTailOutputs {
public:
    IndTailOutputs(std::vector<std::shared_ptr<ArrayMath>> outputs, std::int64_t from)
        : outputs_(std::move(outputs)), from_(std::max<std::int64_t>(from, 0)) {
        tails_.reserve(outputs_.size());
        for (const auto& output : outputs_)
            tails_.push_back(output->valuesFrom(from_));
    }
    double get(std::size_t output, std::int64_t index) const {
        if (index < from_)
            return (*outputs_[output])[index];
        const auto& tail = tails_[output];
        const auto at = static_cast<std::size_t>(index - from_);
        return at < tail.size() ? tail[at] : kNaN;
    }
    void put(std::size_t output, std::int64_t index, double value) {
        if (index < from_) {
            outputs_[output]->set(index, value);
            return;
        }
        auto& tail = tails_[output];
        const auto at = static_cast<std::size_t>(index - from_);
        if (at < tail.size())
            tail[at] = value;
    }
    // Writes every output's values back, one output at a time.
    void commit() {
        for (std::size_t k = 0; k < outputs_.size(); ++k)
            outputs_[k]->setValues(from_, tails_[k]);
    }

private:
    std::vector<std::shared_ptr<ArrayMath>> outputs_;
    std::int64_t from_ = 0;
    std::vector<std::vector<double>> tails_;
};

// The highest high and the lowest low of every window of n bars ending at
// i, for first <= i < count (first at least n - 1), as a scan of the window
// from its newest bar keeps them: a number v takes the kept value's place
// when replacesHigh(v, kept) (replacesLow), starting from the most negative
// (positive) double; a NaN never does. visit(i, highest, lowest) for each.
// The rule is a strict or a non-strict comparison (false for a NaN), which
// keeps the newest or the oldest of equal values. Three comparisons a bar
// for each, whatever n: the bars in blocks of n, each window the end of one
// block (kept from its newest bar back) and the start of the next (run from
// its first bar).
template <typename ReplacesHigh, typename ReplacesLow, typename Visit>
void indWindowExtremes(const double* high, const double* low, std::int64_t n, std::int64_t first,
                       std::int64_t count, ReplacesHigh replacesHigh, ReplacesLow replacesLow, Visit visit) {
    if (n < 1 || first < n - 1 || first >= count)
        return;
    constexpr double most = std::numeric_limits<double>::max();
    // What the scan keeps going on from the newer values to the older.
    const auto keptHigh = [&](double newer, double older) {
        return replacesHigh(older, newer) ? older : newer;
    };
    const auto keptLow = [&](double newer, double older) {
        return replacesLow(older, newer) ? older : newer;
    };
    // A NaN compares false: it never replaces the bound.
    const auto boundedHigh = [&](double v) { return replacesHigh(v, -most) ? v : -most; };
    const auto boundedLow = [&](double v) { return replacesLow(v, most) ? v : most; };
    // The tails of the block before: its values from the t-th on (a window
    // starts past its first), none at n.
    std::vector<double> highTail(static_cast<std::size_t>(n) + 1, -most);
    std::vector<double> lowTail(static_cast<std::size_t>(n) + 1, most);
    const auto readTails = [&](std::int64_t start) {
        double h = -most;
        double l = most;
        for (std::int64_t t = n - 1; t >= 1; --t) {
            h = keptHigh(h, boundedHigh(high[start + t]));
            l = keptLow(l, boundedLow(low[start + t]));
            highTail[static_cast<std::size_t>(t)] = h;
            lowTail[static_cast<std::size_t>(t)] = l;
        }
    };
    std::int64_t start = first - first % n;
    if (start > 0)
        readTails(start - n);
    for (; start < count; start += n) {
        const std::int64_t end = std::min(start + n, count);
        double h = -most;
        double l = most;
        for (std::int64_t i = start; i < end; ++i) {
            h = keptHigh(boundedHigh(high[i]), h);
            l = keptLow(boundedLow(low[i]), l);
            if (i >= first) {
                const auto t = static_cast<std::size_t>(i - start + 1);
                visit(i, keptHigh(h, highTail[t]), keptLow(l, lowTail[t]));
            }
        }
        if (end < count)
            readTails(start);
    }
}

// The ages (i minus the index) of the highest high and the lowest low of
// every window of n bars ending at i, for first <= i < count (first at
// least n - 1), as a scan of the window from its newest bar keeps them:
// bar i itself first, then each older bar that is strictly higher (lower);
// so of equal extremes the newest counts, and a NaN never takes the place
// (a NaN at i keeps age 0). visit(i, highAge, lowAge) for each. Three
// comparisons a bar for each whatever n, as indWindowExtremes: the bars in
// blocks of n, each window the end of one block (kept from its newest bar
// back) and the start of the next (run from its first bar, the newest of
// equals kept), the start's extreme kept over the end's when equal.
template <typename Visit>
void indWindowExtremeAges(const double* high, const double* low, std::int64_t n, std::int64_t first,
                          std::int64_t count, Visit visit) {
    if (n < 1 || first < n - 1 || first >= count)
        return;
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // The tails of the block before: the extreme of its values from the
    // t-th on and its index (a window starts past its first), none at n.
    struct Kept {
        double value;
        std::int64_t index;
    };
    std::vector<Kept> highTail(static_cast<std::size_t>(n) + 1, Kept{-infinity, 0});
    std::vector<Kept> lowTail(static_cast<std::size_t>(n) + 1, Kept{infinity, 0});
    // Without a branch: prices move at random, a branch would miss half
    // the time. The kept values follow as the larger (smaller) of the two,
    // equal to the taken one's; only the index tells which bar.
    const auto pick = [](bool take, std::int64_t taken, std::int64_t kept) {
        return kept ^ ((taken ^ kept) & -static_cast<std::int64_t>(take));
    };
    const auto readTails = [&](std::int64_t start) {
        Kept h{-infinity, 0};
        Kept l{infinity, 0};
        for (std::int64_t t = n - 1; t >= 1; --t) {
            const std::int64_t k = start + t;
            // Strictly beyond: the newer of equals stays (a NaN compares false).
            h.index = pick(high[k] > h.value, k, h.index);
            l.index = pick(low[k] < l.value, k, l.index);
            h.value = std::max(h.value, high[k]);
            l.value = std::min(l.value, low[k]);
            highTail[static_cast<std::size_t>(t)] = h;
            lowTail[static_cast<std::size_t>(t)] = l;
        }
    };
    std::int64_t start = first - first % n;
    if (start > 0)
        readTails(start - n);
    for (; start < count; start += n) {
        const std::int64_t end = std::min(start + n, count);
        Kept h{-infinity, start};
        Kept l{infinity, start};
        for (std::int64_t i = start; i < end; ++i) {
            // At least as far: the newer of equals takes the place.
            h.index = pick(high[i] >= h.value, i, h.index);
            l.index = pick(low[i] <= l.value, i, l.index);
            h.value = std::max(h.value, high[i]);
            l.value = std::min(l.value, low[i]);
            if (i >= first) {
                const auto t = static_cast<std::size_t>(i - start + 1);
                const Kept& ht = highTail[t];
                const Kept& lt = lowTail[t];
                // The block's start is newer than the tail before it. A NaN
                // at i is the scan's first value, which nothing replaces.
                const std::int64_t hi = pick(h.value >= ht.value, h.index, ht.index);
                const std::int64_t li = pick(l.value <= lt.value, l.index, lt.index);
                visit(i, std::isnan(high[i]) ? 0 : i - hi, std::isnan(low[i]) ? 0 : i - li);
            }
        }
        if (end < count)
            readTails(start);
    }
}

// The sums of every window of n values of x ending at i, for first <= i <
// count (first at least n - 1), a NaN adding nothing: visit(i, sum) for
// each, in order. Each window adds its values from the newest back, so each
// sum is that scan's to the bit (a NaN adds +0, which leaves a sum that
// starts at +0 as it is); eight windows go on side by side, two to a vector
// register, where one sum would wait on its last add.
template <typename Visit>
void indWindowSums(const double* x, std::int64_t n, std::int64_t first, std::int64_t count, Visit visit) {
    if (n < 1 || first < n - 1)
        return;
    using Pair = double __attribute__((vector_size(16)));
    using PairBits = std::int64_t __attribute__((vector_size(16)));
    constexpr std::int64_t pairs = 4;
    constexpr std::int64_t lanes = 2 * pairs;
    std::int64_t i = first;
    for (; i + lanes <= count; i += lanes) {
        Pair sum[pairs] = {};
        for (std::int64_t j = 0; j < n; ++j) {
            const double* w = x + (i - j);
            for (std::int64_t k = 0; k < pairs; ++k) {
                Pair v;
                std::memcpy(&v, w + 2 * k, sizeof v);
                // A NaN's lane cleared to +0.
                sum[k] += reinterpret_cast<Pair>(reinterpret_cast<PairBits>(v) & (v == v));
            }
        }
        for (std::int64_t k = 0; k < pairs; ++k) {
            visit(i + 2 * k, sum[k][0]);
            visit(i + 2 * k + 1, sum[k][1]);
        }
    }
    for (; i < count; ++i) {
        double sum = 0;
        for (std::int64_t j = 0; j < n; ++j) {
            const double v = x[i - j];
            if (!std::isnan(v))
                sum += v;
        }
        visit(i, sum);
    }
}

// The larger of two values as the formulas take it: the first unless the
// second is larger (a NaN second never wins).
inline double indLarger(double a, double b) { return a < b ? b : a; }

} // namespace quantelo
