/*
 * Keeps the table's rows in one vector behind a run of null slots, so that changes at the top need
 * not shift the other rows. Adding on top uses up a slot, erasing from the top gives slots back,
 * and changes elsewhere go straight to the vector and leave front_ alone. front_ must never exceed
 * the vector's size, since size() subtracts it.
 */
#include "tables/engine/model/RowItems.h"

#include <algorithm>

namespace quantelo {

RowItems& RowItems::operator=(const RowItems& other) {
    if (this != &other) {
        assign(other.begin(), other.end());
    }
    return *this;
}

RowItems& RowItems::operator=(RowItems&& other) noexcept {
    if (this != &other) {
        store_ = std::move(other.store_);
        front_ = std::exchange(other.front_, 0);
        // With front_ already 0, an emptied vector makes the moved-from list a valid empty one.
        other.store_.clear();
    }
    return *this;
}

RowItems& RowItems::operator=(std::vector<RowItemPtr> rows) {
    store_ = std::move(rows);
    front_ = 0;
    return *this;
}

RowItems& RowItems::operator=(std::initializer_list<RowItemPtr> rows) {
    store_.assign(rows);
    front_ = 0;
    return *this;
}

void RowItems::makeRoomOnTop(size_type count) {
    if (front_ >= count) {
        return;
    }
    // Room for as many rows again as the table holds: each row put on top
    // moves the others only once in so many.
    const size_type rows = size();
    // With 20 rows, no room and a count of 1, room is 20: the new vector has 40 slots and the rows
    // start at 20.
    const size_type room = std::max<size_type>({count, rows, 16});
    std::vector<RowItemPtr> grown;
    grown.reserve(room + rows);
    grown.resize(room);
    grown.insert(grown.end(), std::make_move_iterator(begin()), std::make_move_iterator(end()));
    store_ = std::move(grown);
    front_ = room;
}

void RowItems::push_front(RowItemPtr row) {
    makeRoomOnTop(1);
    --front_;
    store_[front_] = std::move(row);
}

RowItems::iterator RowItems::insert(const_iterator place, RowItemPtr row) {
    if (place == cbegin()) {
        push_front(std::move(row));
        return begin();
    }
    return store_.insert(place, std::move(row));
}

RowItems::iterator RowItems::erase(const_iterator place) { return erase(place, place + 1); }

RowItems::iterator RowItems::erase(const_iterator first, const_iterator last) {
    if (first == cbegin() && first != last) {
        // The slots left empty join the room on top.
        const auto count = static_cast<size_type>(last - first);
        // Without the reset, the vacated slots would keep their rows alive.
        for (auto slot = begin(); slot != begin() + static_cast<difference_type>(count); ++slot) {
            slot->reset();
        }
        front_ += count;
        // No rows are left, so the slots are dropped too and front_ returns to 0.
        if (front_ == store_.size()) {
            clear();
        }
        return begin();
    }
    return store_.erase(first, last);
}

std::size_t erase(RowItems& rows, const RowItemPtr& row) {
    return erase_if(rows, [&row](const RowItemPtr& item) { return item == row; });
}

} // namespace quantelo
