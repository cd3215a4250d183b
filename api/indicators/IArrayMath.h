#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace quantelo {

class ArrayMath;

// An indexable, countable, appendable series of numbers, indexed like the
// bars of a bar series (index 0 is the oldest). NaN marks a missing value.
//
// The operations below read the series (and `other`) through their accessors
// one value at a time, so the out-of-range answer of each kind applies (NaN
// for an ArrayMath, 0 for the prices of a bar series); each "new" series has
// the length of this one, starts all NaN and is filled before anybody else
// sees it.
class IArrayMath {
public:
    virtual ~IArrayMath() = default;

    virtual double operator[](std::int64_t index) const = 0;
    virtual void set(std::int64_t index, double value) = 0;
    virtual std::int64_t count() const = 0;
    virtual void append(double value) = 0;
    // Every value, read at once (one value at a time unless a kind knows better).
    virtual std::vector<double> values() const;
    // Hands every value to `read` at once: in place, under the series' own
    // lock, where a kind keeps its values together (`read` must then not
    // touch this series), else a copy from values().
    virtual void readValues(const std::function<void(std::span<const double>)>& read) const;

    // Element-wise arithmetic; NaN where an input is NaN (dividing: also
    // where the divisor is 0; with zeroByZero, 0 / anything unusable gives
    // zeroByZero).
    std::shared_ptr<ArrayMath> adding(const IArrayMath& other) const;
    std::shared_ptr<ArrayMath> subtracting(const IArrayMath& other) const;
    std::shared_ptr<ArrayMath> subtracting(double value) const;
    std::shared_ptr<ArrayMath> multiplying(const IArrayMath& other) const;
    std::shared_ptr<ArrayMath> multiplying(double value) const;
    std::shared_ptr<ArrayMath> dividing(const IArrayMath& other) const;
    std::shared_ptr<ArrayMath> dividing(const IArrayMath& other, double zeroByZero) const;

    // The smallest (largest) number among [start, start + n); NaN without one.
    double minimum(std::int64_t start, std::int64_t n) const;
    double maximum(std::int64_t start, std::int64_t n) const;
    double minimum() const { return minimum(0, count()); }
    double maximum() const { return maximum(0, count()); }

    // n values from start (n 0: up to the end).
    std::shared_ptr<ArrayMath> slice(std::int64_t start, std::int64_t n) const;
    std::shared_ptr<ArrayMath> absolute() const;
    // NaN before start; the step from the previous value from start on.
    std::shared_ptr<ArrayMath> differences(std::int64_t start) const;
    // The values moved n places later; NaN in front (all NaN when n is
    // negative or beyond the length).
    std::shared_ptr<ArrayMath> shifted(std::int64_t n) const;
    // The value where it is above other's (positive, negative), else `otherwise`.
    std::shared_ptr<ArrayMath> keepingAbove(const IArrayMath& other, double otherwise) const;
    std::shared_ptr<ArrayMath> negativePart(double otherwise) const;
    std::shared_ptr<ArrayMath> positivePart(double otherwise) const;

    // Trailing windows of n values: indexes before n - 1 stay NaN.
    // Minimum and maximum skip NaN; a window without numbers gives NaN.
    std::shared_ptr<ArrayMath> rollingMinimum(std::int64_t n) const;
    std::shared_ptr<ArrayMath> rollingMaximum(std::int64_t n) const;
    // The mean of the window; a NaN in it gives NaN.
    std::shared_ptr<ArrayMath> simpleAverage(std::int64_t n) const;
    // Population deviation around the window's mean (0 for n 0).
    std::shared_ptr<ArrayMath> standardDeviation(std::int64_t n) const;
    // First value at index n, the mean of the n values ending there; then
    // (previous * (n - 1) + value) / n.
    std::shared_ptr<ArrayMath> smoothedAverage(std::int64_t n) const;
    // alpha * value + (1 - alpha) * previous; restarts after a NaN.
    std::shared_ptr<ArrayMath> exponentialSmoothing(double alpha) const;

    // The mean of the n values ending at i, a NaN counted as 0; NaN before
    // a full window and for n 0.
    double average(std::int64_t n, std::int64_t i) const;
    // One smoothing step: the average at n - 1, then previous - previous / n
    // + value.
    double smoothedValue(std::int64_t n, std::int64_t i, double previous) const;
};

} // namespace quantelo
