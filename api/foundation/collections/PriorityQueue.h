#pragma once

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quantelo {

// The result of a three-way comparison.
enum class ComparisonResult { orderedAscending = -1, orderedSame = 0, orderedDescending = 1 };

// A binary heap in an array with a caller-supplied ordering: comparator(a, b)
// true means a belongs nearer the top than b, so a less-than comparator yields
// the smallest element first. Not guarded: one thread, or its owner's guard.
template <typename T>
class PriorityQueue {
public:
    using Comparator = std::function<bool(const T&, const T&)>;
    using Compare = std::function<ComparisonResult(const T&, const T&)>;

    PriorityQueue(std::size_t capacity, Comparator comparator) : comparator_(std::move(comparator)) {
        container_.reserve(capacity);
    }
    explicit PriorityQueue(Comparator comparator) : PriorityQueue(16, std::move(comparator)) {}
    // Ordered by a three-way comparison: a comes before b exactly when
    // compare(a, b) is orderedAscending.
    PriorityQueue(std::size_t capacity, Compare compare)
        : PriorityQueue(capacity, Comparator([compare = std::move(compare)](const T& a, const T& b) {
                            return compare(a, b) == ComparisonResult::orderedAscending;
                        })) {}

    std::size_t count() const { return heapSize_; }
    bool isEmpty() const { return heapSize_ == 0; }

    void push(T element) {
        if (heapSize_ == container_.capacity()) {
            container_.reserve(container_.empty() ? 16 : container_.size() * 2);
        }
        container_.push_back(std::move(element));
        ++heapSize_;
        siftUp(heapSize_ - 1);
    }

    // Removes and returns the top element; throws std::logic_error when empty.
    T pop() {
        if (heapSize_ == 0) {
            throw std::logic_error("Fatal error: trying to pop from an empty PriorityQueue");
        }
        if (heapSize_ == 1) {
            heapSize_ = 0;
            T only = std::move(container_.back());
            container_.pop_back();
            return only;
        }
        T top = std::move(container_[0]);
        container_[0] = std::move(container_.back());
        container_.pop_back();
        --heapSize_;
        siftDown(0);
        return top;
    }

    // The top element; throws std::logic_error when empty.
    const T& peek() const {
        if (heapSize_ == 0) {
            throw std::logic_error("Fatal error: trying to peek into an empty PriorityQueue");
        }
        return container_[0];
    }

private:
    void siftUp(std::size_t i) {
        while (i != 0) {
            std::size_t parent = (i - 1) / 2;
            if (comparator_(container_[parent], container_[i])) {
                return;
            }
            std::swap(container_[parent], container_[i]);
            i = parent;
        }
    }

    void siftDown(std::size_t i) {
        for (;;) {
            std::size_t left = 2 * i + 1;
            std::size_t right = 2 * i + 2;
            std::size_t chosen = i;
            if (left < heapSize_ && comparator_(container_[left], container_[chosen])) {
                chosen = left;
            }
            if (right < heapSize_ && comparator_(container_[right], container_[chosen])) {
                chosen = right;
            }
            if (chosen == i) {
                return;
            }
            std::swap(container_[i], container_[chosen]);
            i = chosen;
        }
    }

    std::vector<T> container_;
    std::size_t heapSize_ = 0;
    Comparator comparator_;
};

} // namespace quantelo
