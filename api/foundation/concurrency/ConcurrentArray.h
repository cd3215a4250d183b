#pragma once

#include "foundation/concurrency/RWLock.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quantelo {

// An array shared between threads. Reads run in parallel, writes are exclusive,
// and everything handed out is a copy, so a caller may iterate a result while
// other threads keep changing the array. A read-modify-write of one element is
// atomic only through update(); a get followed by a set can lose a concurrent
// change.
template <typename T>
class ConcurrentArray {
public:
    ConcurrentArray() = default;
    explicit ConcurrentArray(std::vector<T> elements) : container_(std::move(elements)) {}
    ConcurrentArray(const ConcurrentArray&) = delete;
    ConcurrentArray& operator=(const ConcurrentArray&) = delete;

    std::vector<T> elements() const {
        ReadGuard guard(rwlock_);
        return container_;
    }

    void setElements(std::vector<T> elements) {
        WriteGuard guard(rwlock_);
        container_ = std::move(elements);
    }

    std::size_t count() const {
        ReadGuard guard(rwlock_);
        return container_.size();
    }

    bool isEmpty() const { return count() == 0; }

    void append(T element) {
        WriteGuard guard(rwlock_);
        container_.push_back(std::move(element));
    }

    // Removes and returns the element at the index; later elements move down.
    // Throws std::out_of_range for an index outside the array.
    T removeAt(std::size_t index) {
        WriteGuard guard(rwlock_);
        checkIndex(index);
        T element = std::move(container_[index]);
        container_.erase(container_.begin() + static_cast<std::ptrdiff_t>(index));
        return element;
    }

    // Removes and returns the first element; throws std::out_of_range when empty.
    T removeFirst() { return removeAt(0); }

    // Removes the first n elements; throws std::out_of_range when there are fewer.
    void removeFirst(std::size_t n) {
        WriteGuard guard(rwlock_);
        if (n > container_.size()) {
            throw std::out_of_range("ConcurrentArray: removing more elements than it holds");
        }
        container_.erase(container_.begin(), container_.begin() + static_cast<std::ptrdiff_t>(n));
    }

    void removeAll(bool keepingCapacity = false) {
        WriteGuard guard(rwlock_);
        if (keepingCapacity) {
            container_.clear();
        } else {
            std::vector<T>().swap(container_);
        }
    }

    // The element at the index; throws std::out_of_range outside the array.
    T at(std::size_t index) const {
        ReadGuard guard(rwlock_);
        checkIndex(index);
        return container_[index];
    }

    T operator[](std::size_t index) const { return at(index); }

    // Replaces the element at the index; throws std::out_of_range outside the array.
    void set(std::size_t index, T element) {
        WriteGuard guard(rwlock_);
        checkIndex(index);
        container_[index] = std::move(element);
    }

    // The element at the index, or nothing for a negative index or one not below
    // the count.
    std::optional<T> element(std::ptrdiff_t index) const {
        ReadGuard guard(rwlock_);
        if (index < 0 || static_cast<std::size_t>(index) >= container_.size()) {
            return std::nullopt;
        }
        return container_[static_cast<std::size_t>(index)];
    }

    // Reads the element at the index, passes it to transform and stores the
    // result there, all under one write lock. transform must not call back into
    // this array. Throws std::out_of_range outside the array.
    template <typename Transform>
    void update(std::size_t index, Transform&& transform) {
        WriteGuard guard(rwlock_);
        checkIndex(index);
        container_[index] = std::forward<Transform>(transform)(container_[index]);
    }

private:
    void checkIndex(std::size_t index) const REQUIRES_SHARED(rwlock_) {
        if (index >= container_.size()) {
            throw std::out_of_range("ConcurrentArray: index out of range");
        }
    }

    std::vector<T> container_ GUARDED_BY(rwlock_);
    mutable RWLock rwlock_;
};

} // namespace quantelo
