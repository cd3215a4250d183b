#include "indicators/ArrayMath.h"

#include "foundation/numbers/NotANumber.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace quantelo {

ArrayMath::ArrayMath(std::int64_t count) : data_(static_cast<std::size_t>(count > 0 ? count : 0), kNaN) {}

ArrayMath::ArrayMath(std::vector<double> values) : data_(std::move(values)) {}

double ArrayMath::operator[](std::int64_t index) const {
    if (index < 0)
        return kNaN;
    ReadGuard guard(rwlock_);
    return index < static_cast<std::int64_t>(data_.size()) ? data_[static_cast<std::size_t>(index)] : kNaN;
}

void ArrayMath::set(std::int64_t index, double value) {
    if (index < 0)
        return;
    WriteGuard guard(rwlock_);
    if (index < static_cast<std::int64_t>(data_.size()))
        data_[static_cast<std::size_t>(index)] = value;
}

std::int64_t ArrayMath::count() const {
    ReadGuard guard(rwlock_);
    return static_cast<std::int64_t>(data_.size());
}

void ArrayMath::append(double value) {
    WriteGuard guard(rwlock_);
    data_.push_back(value);
}

std::optional<double> ArrayMath::last() const {
    ReadGuard guard(rwlock_);
    if (data_.empty())
        return std::nullopt;
    return data_.back();
}

std::vector<double> ArrayMath::values() const {
    ReadGuard guard(rwlock_);
    return data_;
}

std::vector<double> ArrayMath::valuesFrom(std::int64_t from) const {
    ReadGuard guard(rwlock_);
    const auto first =
        static_cast<std::size_t>(std::clamp<std::int64_t>(from, 0, static_cast<std::int64_t>(data_.size())));
    return {data_.begin() + static_cast<std::ptrdiff_t>(first), data_.end()};
}

void ArrayMath::setValues(std::int64_t from, std::span<const double> values) {
    WriteGuard guard(rwlock_);
    const auto size = static_cast<std::int64_t>(data_.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        const std::int64_t index = from + static_cast<std::int64_t>(k);
        if (index >= 0 && index < size)
            data_[static_cast<std::size_t>(index)] = values[k];
    }
}

void ArrayMath::readValues(const std::function<void(std::span<const double>)>& read) const {
    ReadGuard guard(rwlock_);
    read(data_);
}

} // namespace quantelo
