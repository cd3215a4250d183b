#pragma once

#include "foundation/concurrency/RWLock.h"
#include "indicators/IArrayMath.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quantelo {

// A growable series of numbers: every indicator output. The calculator that
// owns it writes and appends on its series' queue while the chart reads it
// from the main thread; each access takes the series' own lock for that
// access only, and the series never shrinks, so an index once valid stays
// valid. Reads outside the values give NaN; writes there are ignored.
class ArrayMath final : public IArrayMath {
public:
    // count values, all NaN.
    explicit ArrayMath(std::int64_t count = 0);
    explicit ArrayMath(std::vector<double> values);

    double operator[](std::int64_t index) const override EXCLUDES(rwlock_);
    void set(std::int64_t index, double value) override EXCLUDES(rwlock_);
    std::int64_t count() const override EXCLUDES(rwlock_);
    void append(double value) override EXCLUDES(rwlock_);
    std::optional<double> last() const EXCLUDES(rwlock_);
    // A copy of every value, taken under one lock.
    std::vector<double> values() const override EXCLUDES(rwlock_);
    // In place, holding the read lock while `read` runs: writers wait.
    void readValues(const std::function<void(std::span<const double>)>& read) const override
        EXCLUDES(rwlock_);

    // For a live step that rewrites a run of values (a trend since its
    // reversal, a leg): one lock for the run, not one for each value.
    // The values from `from` (0 at least) to the end, under one lock.
    std::vector<double> valuesFrom(std::int64_t from) const EXCLUDES(rwlock_);
    // values[k] written at from + k under one lock; those outside are dropped.
    void setValues(std::int64_t from, std::span<const double> values) EXCLUDES(rwlock_);
    // valueAt(i) written at every i of [first, last] under one lock, in
    // order; those outside are dropped. valueAt must not touch this series.
    template <typename ValueAt>
    void fill(std::int64_t first, std::int64_t last, ValueAt&& valueAt) EXCLUDES(rwlock_) {
        WriteGuard guard(rwlock_);
        const std::int64_t end = std::min<std::int64_t>(last + 1, static_cast<std::int64_t>(data_.size()));
        for (std::int64_t i = std::max<std::int64_t>(first, 0); i < end; ++i)
            data_[static_cast<std::size_t>(i)] = valueAt(i);
    }

private:
    mutable RWLock rwlock_;
    std::vector<double> data_ GUARDED_BY(rwlock_);
};

} // namespace quantelo
