/*
 * Implements the arithmetic and window operations that every kind of series shares, on top of its
 * own index operator and count. Operations that yield a series fill a plain vector first and wrap
 * it in an ArrayMath at the end, so the source is left unchanged and results can be chained. Two
 * helpers carry most of them: one runs a formula at each index, the other only where a trailing
 * window is full. The recursive averages have loops of their own, because each value needs the one
 * before it.
 */
#include "indicators/IArrayMath.h"

#include "foundation/numbers/NotANumber.h"
#include "indicators/ArrayMath.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace quantelo {

namespace {

// A new series of the length of `self` from a value per index.
template <typename Value>
std::shared_ptr<ArrayMath> arrayMathOfEach(const IArrayMath& self, Value value) {
    const auto n = self.count();
    // A count of 0 or less gives an empty series, as a negative one cast to size_t would ask for a
    // huge vector.
    std::vector<double> out(static_cast<std::size_t>(n > 0 ? n : 0), kNaN);
    for (std::int64_t i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] = value(i);
    return std::make_shared<ArrayMath>(std::move(out));
}

// Trailing windows from index n - 1 on; earlier indexes stay NaN.
template <typename Window>
std::shared_ptr<ArrayMath> arrayMathOfWindows(const IArrayMath& self, std::int64_t n, Window window) {
    const auto count = self.count();
    std::vector<double> out(static_cast<std::size_t>(count > 0 ? count : 0), kNaN);
    // With n 3 the first window ends at index 2. For n 0 the start is held at 0, since -1 would be
    // written outside the vector.
    for (std::int64_t i = std::max<std::int64_t>(n - 1, 0); i < count; ++i)
        out[static_cast<std::size_t>(i)] = window(i);
    return std::make_shared<ArrayMath>(std::move(out));
}

} // namespace

std::vector<double> IArrayMath::values() const {
    const auto n = count();
    std::vector<double> out(static_cast<std::size_t>(n > 0 ? n : 0));
    for (std::int64_t i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] = (*this)[i];
    return out;
}

void IArrayMath::readValues(const std::function<void(std::span<const double>)>& read) const {
    // The span handed on points into this local copy, so `read` must not keep it after returning.
    const auto copy = values();
    read(copy);
}

std::shared_ptr<ArrayMath> IArrayMath::adding(const IArrayMath& other) const {
    return arrayMathOfEach(*this, [&](std::int64_t i) { return (*this)[i] + other[i]; });
}

std::shared_ptr<ArrayMath> IArrayMath::subtracting(const IArrayMath& other) const {
    return arrayMathOfEach(*this, [&](std::int64_t i) { return (*this)[i] - other[i]; });
}

std::shared_ptr<ArrayMath> IArrayMath::subtracting(double value) const {
    return arrayMathOfEach(*this, [&](std::int64_t i) { return (*this)[i] - value; });
}

std::shared_ptr<ArrayMath> IArrayMath::multiplying(const IArrayMath& other) const {
    return arrayMathOfEach(*this, [&](std::int64_t i) { return (*this)[i] * other[i]; });
}

std::shared_ptr<ArrayMath> IArrayMath::multiplying(double value) const {
    return arrayMathOfEach(*this, [&](std::int64_t i) { return (*this)[i] * value; });
}

std::shared_ptr<ArrayMath> IArrayMath::dividing(const IArrayMath& other) const {
    return arrayMathOfEach(*this, [&](std::int64_t i) {
        const double divisor = other[i];
        // Only a zero divisor needs the test, as it would give an infinity for a nonzero dividend;
        // a NaN on either side comes out of the division as NaN.
        return divisor == 0 ? kNaN : (*this)[i] / divisor;
    });
}

std::shared_ptr<ArrayMath> IArrayMath::dividing(const IArrayMath& other, double zeroByZero) const {
    return arrayMathOfEach(*this, [&](std::int64_t i) {
        const double dividend = (*this)[i];
        const double divisor = other[i];
        // With zeroByZero 1, both 0 / 0 and 0 / NaN give 1, while 5 / 0 gives NaN. A NaN dividend
        // also gives NaN, because NaN == 0 is false.
        if (std::isnan(dividend) || std::isnan(divisor) || divisor == 0)
            return dividend == 0 ? zeroByZero : kNaN;
        return dividend / divisor;
    });
}

double IArrayMath::minimum(std::int64_t start, std::int64_t n) const {
    double result = kNaN;
    for (std::int64_t i = start; i < start + n; ++i) {
        const double value = (*this)[i];
        // The first number found replaces the starting NaN; without the isnan test on `result` no
        // comparison would ever succeed, since those with NaN are false.
        if (!std::isnan(value) && (std::isnan(result) || value < result))
            result = value;
    }
    return result;
}

double IArrayMath::maximum(std::int64_t start, std::int64_t n) const {
    double result = kNaN;
    for (std::int64_t i = start; i < start + n; ++i) {
        const double value = (*this)[i];
        if (!std::isnan(value) && (std::isnan(result) || value >= result))
            result = value;
    }
    return result;
}

std::shared_ptr<ArrayMath> IArrayMath::slice(std::int64_t start, std::int64_t n) const {
    // On 5 values, slice(2, 0) takes the last 3. A start past the end would make the length
    // negative, hence the floor of 0. A positive n is not cut to the end, so the surplus places
    // take the out-of-range answer.
    const auto length = std::max<std::int64_t>(n == 0 ? count() - start : n, 0);
    std::vector<double> out(static_cast<std::size_t>(length), kNaN);
    for (std::int64_t k = 0; k < length; ++k)
        out[static_cast<std::size_t>(k)] = (*this)[start + k];
    return std::make_shared<ArrayMath>(std::move(out));
}

std::shared_ptr<ArrayMath> IArrayMath::absolute() const {
    return arrayMathOfEach(*this, [&](std::int64_t i) { return std::fabs((*this)[i]); });
}

std::shared_ptr<ArrayMath> IArrayMath::differences(std::int64_t start) const {
    // A start of 0 makes bar 0 read index -1, so its step rests on the out-of-range answer; from 1
    // on both values exist.
    return arrayMathOfEach(*this,
                           [&](std::int64_t i) { return i < start ? kNaN : (*this)[i] - (*this)[i - 1]; });
}

std::shared_ptr<ArrayMath> IArrayMath::shifted(std::int64_t n) const {
    // With n 2, index 5 takes the value of index 3. A negative n would read later values, so it is
    // refused for the whole series.
    return arrayMathOfEach(*this, [&](std::int64_t i) { return n < 0 || i < n ? kNaN : (*this)[i - n]; });
}

std::shared_ptr<ArrayMath> IArrayMath::keepingAbove(const IArrayMath& other, double otherwise) const {
    return arrayMathOfEach(*this, [&](std::int64_t i) {
        const double value = (*this)[i];
        // A NaN on either side makes the comparison false and so yields `otherwise`, not NaN. The
        // two methods below treat a NaN value the same way.
        return value > other[i] ? value : otherwise;
    });
}

std::shared_ptr<ArrayMath> IArrayMath::negativePart(double otherwise) const {
    return arrayMathOfEach(*this, [&](std::int64_t i) {
        const double value = (*this)[i];
        return value < 0 ? value : otherwise;
    });
}

std::shared_ptr<ArrayMath> IArrayMath::positivePart(double otherwise) const {
    return arrayMathOfEach(*this, [&](std::int64_t i) {
        const double value = (*this)[i];
        return value > 0 ? value : otherwise;
    });
}

std::shared_ptr<ArrayMath> IArrayMath::rollingMinimum(std::int64_t n) const {
    // The window ending at i starts at i - n + 1: for n 3 and i 4 it covers indexes 2 to 4.
    return arrayMathOfWindows(*this, n, [&](std::int64_t i) { return minimum(i - n + 1, n); });
}

std::shared_ptr<ArrayMath> IArrayMath::rollingMaximum(std::int64_t n) const {
    return arrayMathOfWindows(*this, n, [&](std::int64_t i) { return maximum(i - n + 1, n); });
}

std::shared_ptr<ArrayMath> IArrayMath::simpleAverage(std::int64_t n) const {
    return arrayMathOfWindows(*this, n, [&](std::int64_t i) {
        // Each window is summed afresh, so a NaN affects only the windows that hold it; a running
        // total would stay NaN from there on. The price is n reads per index.
        double sum = 0;
        for (std::int64_t j = 0; j < n; ++j)
            sum += (*this)[i - j];
        return sum / static_cast<double>(n);
    });
}

std::shared_ptr<ArrayMath> IArrayMath::standardDeviation(std::int64_t n) const {
    // The mean at index i covers the same window as the loop below. For the values 1, 2, 3 it is
    // 2, the squares add up to 2, and the result is sqrt(2 / 3), about 0.816.
    const auto mean = simpleAverage(n);
    return arrayMathOfWindows(*this, n, [&](std::int64_t i) {
        // Without this, 0 / 0 would give NaN at each index.
        if (n == 0)
            return 0.0;
        const double m = (*mean)[i];
        double sum = 0;
        for (std::int64_t j = 0; j < n; ++j) {
            const double d = (*this)[i - j] - m;
            sum += d * d;
        }
        return std::sqrt(sum / static_cast<double>(n));
    });
}

std::shared_ptr<ArrayMath> IArrayMath::smoothedAverage(std::int64_t n) const {
    const auto count = this->count();
    std::vector<double> out(static_cast<std::size_t>(count > 0 ? count : 0), kNaN);
    // The seed sits at index n, not n - 1, so at least n + 1 values are needed; with fewer the
    // result stays all NaN. For n 3 it is the mean of indexes 1 to 3, and index 0 is left out.
    if (n > 0 && n < count) {
        double sum = 0;
        for (std::int64_t j = 0; j < n; ++j)
            sum += (*this)[n - j];
        double previous = sum / static_cast<double>(n);
        out[static_cast<std::size_t>(n)] = previous;
        for (std::int64_t i = n + 1; i < count; ++i) {
            // With n 3, a previous value of 10 and a new one of 16 give (10 * 2 + 16) / 3 = 12. A
            // NaN in the seed or in a later value carries through to the end, as nothing restarts
            // the line.
            previous = (previous * static_cast<double>(n - 1) + (*this)[i]) / static_cast<double>(n);
            out[static_cast<std::size_t>(i)] = previous;
        }
    }
    return std::make_shared<ArrayMath>(std::move(out));
}

std::shared_ptr<ArrayMath> IArrayMath::exponentialSmoothing(double alpha) const {
    const auto count = this->count();
    std::vector<double> out(static_cast<std::size_t>(count > 0 ? count : 0), kNaN);
    for (std::int64_t i = 0; i < count; ++i) {
        const double value = (*this)[i];
        const double previous = i == 0 ? kNaN : out[static_cast<std::size_t>(i - 1)];
        // With alpha 0.5 the values 4, 8, NaN, 6, 10 give 4, 6, NaN, 6, 8: the first number after
        // a gap is taken as it is.
        out[static_cast<std::size_t>(i)] = i == 0 || std::isnan(value) || std::isnan(previous)
                                               ? value
                                               : alpha * value + (1 - alpha) * previous;
    }
    return std::make_shared<ArrayMath>(std::move(out));
}

double IArrayMath::average(std::int64_t n, std::int64_t i) const {
    if (n <= 0 || i < n - 1)
        return kNaN;
    double sum = 0;
    for (std::int64_t j = 0; j < n; ++j) {
        const double value = (*this)[i - j];
        if (!std::isnan(value))
            sum += value;
    }
    // Divides by n even when NaN values were skipped: 2, NaN, 4 with n 3 gives 2, not 3.
    return sum / static_cast<double>(n);
}

// The caller carries the state: `previous` is ignored up to index n - 1, and after that it must be
// this method's result for i - 1, so bars have to be taken in order.
double IArrayMath::smoothedValue(std::int64_t n, std::int64_t i, double previous) const {
    if (i < n - 1)
        return kNaN;
    if (i == n - 1)
        return average(n, i);
    return previous - previous / static_cast<double>(n) + (*this)[i];
}

} // namespace quantelo
