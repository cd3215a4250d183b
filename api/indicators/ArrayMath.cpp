#include "indicators/ArrayMath.h"

#include "foundation/numbers/NotANumber.h"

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

void ArrayMath::readValues(const std::function<void(std::span<const double>)>& read) const {
    ReadGuard guard(rwlock_);
    read(data_);
}

} // namespace quantelo
