#pragma once

#include <memory>

namespace quantelo {

// A weakly held object. Two boxes are equal when both are empty or both
// hold the same object.
template <typename T>
class Weak {
public:
    Weak() = default;
    explicit Weak(const std::shared_ptr<T>& object) : value(object) {}

    std::weak_ptr<T> value;

    std::shared_ptr<T> lock() const { return value.lock(); }
    bool empty() const { return value.expired(); }

    friend bool operator==(const Weak& left, const Weak& right) {
        const std::shared_ptr<T> a = left.lock();
        const std::shared_ptr<T> b = right.lock();
        return a == b;
    }
};

} // namespace quantelo
