#pragma once

#include "foundation/concurrency/RWLock.h"
#include "indicators/IArrayMath.h"

#include <cstdint>
#include <optional>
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

private:
    mutable RWLock rwlock_;
    std::vector<double> data_ GUARDED_BY(rwlock_);
};

} // namespace quantelo
