#pragma once

#include "tables/engine/model/RowItem.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace quantelo {

// A table's rows in their order: contiguous as a vector's, with room kept
// before the first row, so that a row goes on top (or leaves it) in constant
// time, as one at the end does. A live row put on top of 20,000 costs what
// it costs on top of ten. Reads and changes as a std::vector<RowItemPtr>;
// code that reads any list of rows takes it as a span. Not thread safe.
class RowItems {
public:
    using value_type = RowItemPtr;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = RowItemPtr&;
    using const_reference = const RowItemPtr&;
    using pointer = RowItemPtr*;
    using const_pointer = const RowItemPtr*;
    using iterator = std::vector<RowItemPtr>::iterator;
    using const_iterator = std::vector<RowItemPtr>::const_iterator;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    RowItems() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): a list of rows stands for the table's rows.
    RowItems(std::vector<RowItemPtr> rows) : store_(std::move(rows)) {}
    RowItems(std::initializer_list<RowItemPtr> rows) : store_(rows) {}
    template <typename Iterator>
    RowItems(Iterator first, Iterator last) : store_(first, last) {}
    RowItems(const RowItems& other) { assign(other.begin(), other.end()); }
    RowItems(RowItems&& other) noexcept
        : store_(std::move(other.store_)), front_(std::exchange(other.front_, 0)) {
        other.store_.clear();
    }
    RowItems& operator=(const RowItems& other);
    RowItems& operator=(RowItems&& other) noexcept;
    RowItems& operator=(std::vector<RowItemPtr> rows);
    RowItems& operator=(std::initializer_list<RowItemPtr> rows);
    ~RowItems() = default;

    iterator begin() { return store_.begin() + static_cast<difference_type>(front_); }
    iterator end() { return store_.end(); }
    const_iterator begin() const { return store_.begin() + static_cast<difference_type>(front_); }
    const_iterator end() const { return store_.end(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    size_type size() const { return store_.size() - front_; }
    bool empty() const { return size() == 0; }
    RowItemPtr& operator[](size_type at) { return store_[front_ + at]; }
    const RowItemPtr& operator[](size_type at) const { return store_[front_ + at]; }
    RowItemPtr& at(size_type at) { return store_.at(front_ + checked(at)); }
    const RowItemPtr& at(size_type at) const { return store_.at(front_ + checked(at)); }
    RowItemPtr& front() { return store_[front_]; }
    const RowItemPtr& front() const { return store_[front_]; }
    RowItemPtr& back() { return store_.back(); }
    const RowItemPtr& back() const { return store_.back(); }
    RowItemPtr* data() { return store_.data() + front_; }
    const RowItemPtr* data() const { return store_.data() + front_; }

    void clear() {
        store_.clear();
        front_ = 0;
    }
    void reserve(size_type count) { store_.reserve(front_ + count); }
    void resize(size_type count) { store_.resize(front_ + count); }
    void push_back(RowItemPtr row) { store_.push_back(std::move(row)); }
    template <typename... Arguments>
    RowItemPtr& emplace_back(Arguments&&... arguments) {
        return store_.emplace_back(std::forward<Arguments>(arguments)...);
    }
    void pop_back() { store_.pop_back(); }
    // Constant time but when the room before the first row runs out, which
    // then grows with the rows.
    void push_front(RowItemPtr row);
    // On top in constant time (push_front); elsewhere as a vector inserts.
    iterator insert(const_iterator place, RowItemPtr row);
    template <typename Iterator>
    iterator insert(const_iterator place, Iterator first, Iterator last) {
        if (place == cbegin()) {
            std::vector<RowItemPtr> rows(first, last);
            makeRoomOnTop(rows.size());
            front_ -= rows.size();
            std::move(rows.begin(), rows.end(), begin());
            return begin();
        }
        return store_.insert(place, first, last);
    }
    // The first rows leave in constant time; others as a vector erases them.
    iterator erase(const_iterator place);
    iterator erase(const_iterator first, const_iterator last);
    // Keeps room on top for rows put there later: a filter pass copies the
    // rows, and the live row that comes next must not move them all.
    template <typename Iterator>
    void assign(Iterator first, Iterator last) {
        std::vector<RowItemPtr> rows;
        if constexpr (std::is_base_of_v<std::forward_iterator_tag,
                                        typename std::iterator_traits<Iterator>::iterator_category>) {
            const auto count = static_cast<size_type>(std::distance(first, last));
            const size_type room = roomFor(count);
            rows.reserve(room + count);
            rows.resize(room);
            rows.insert(rows.end(), first, last);
            store_ = std::move(rows);
            front_ = room;
        } else {
            store_.assign(first, last);
            front_ = 0;
        }
    }
    void swap(RowItems& other) noexcept {
        store_.swap(other.store_);
        std::swap(front_, other.front_);
    }

    // NOLINTNEXTLINE(google-explicit-constructor): what readers of any list of rows take.
    operator std::span<const RowItemPtr>() const { return {data(), size()}; }
    std::vector<RowItemPtr> toVector() const { return {begin(), end()}; }

    friend bool operator==(const RowItems& a, const RowItems& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const RowItems& a, const std::vector<RowItemPtr>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    size_type checked(size_type at) const {
        if (at >= size()) {
            throw std::out_of_range("RowItems::at");
        }
        return at;
    }
    // The room on top a list of `count` rows is given when it is made anew.
    static size_type roomFor(size_type count) { return std::max<size_type>(16, count / 4); }
    // At least `count` empty slots before the first row.
    void makeRoomOnTop(size_type count);

    // Empty slots, then the rows.
    std::vector<RowItemPtr> store_;
    // The empty slots before the first row.
    size_type front_ = 0;
};

// As std::erase and std::erase_if do on a vector: the rows left keep their order.
std::size_t erase(RowItems& rows, const RowItemPtr& row);
template <typename Predicate>
std::size_t erase_if(RowItems& rows, Predicate predicate) {
    const auto kept = std::remove_if(rows.begin(), rows.end(), predicate);
    const auto count = static_cast<std::size_t>(rows.end() - kept);
    rows.erase(kept, rows.end());
    return count;
}

} // namespace quantelo
