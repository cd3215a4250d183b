#pragma once

#include "foundation/collections/VectorEditing.h"

#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quantelo {

// An insertion-ordered set over an array: an element equal to a stored one is
// not stored twice. No lock of its own: its owner guards it. Iteration visits a
// snapshot, so changes made while iterating are not seen.
template <typename T>
class WeakSet {
public:
    // Answers (false, the stored element) when an equal one is stored, else
    // appends and answers (true, the element).
    std::pair<bool, T> insert(const T& element) {
        for (const auto& stored : arr_) {
            if (stored == element) {
                return {false, stored};
            }
        }
        arr_.push_back(element);
        return {true, element};
    }

    // Removes the first element equal to the given one and returns it.
    std::optional<T> remove(const T& element) { return removeElement(arr_, element); }

    bool contains(const T& element) const {
        return std::find(arr_.begin(), arr_.end(), element) != arr_.end();
    }
    std::size_t count() const { return arr_.size(); }
    bool isEmpty() const { return arr_.empty(); }
    const std::vector<T>& elements() const { return arr_; }

    // Iteration visits a snapshot taken by begin(): the set may be changed inside
    // the loop.
    struct End {};
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        Iterator() = default;
        Iterator(std::shared_ptr<const std::vector<T>> snapshot, std::size_t index)
            : snapshot_(std::move(snapshot)), index_(index) {}
        const T& operator*() const { return (*snapshot_)[index_]; }
        const T* operator->() const { return &(*snapshot_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++index_;
            return old;
        }
        friend bool operator==(const Iterator& it, End) {
            return !it.snapshot_ || it.index_ >= it.snapshot_->size();
        }

    private:
        std::shared_ptr<const std::vector<T>> snapshot_;
        std::size_t index_ = 0;
    };

    Iterator begin() const { return Iterator(std::make_shared<const std::vector<T>>(arr_), 0); }
    End end() const { return {}; }

private:
    std::vector<T> arr_;
};

} // namespace quantelo
