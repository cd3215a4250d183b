#pragma once

#include <memory>

namespace quantelo {

// A block of rarely set values a record holds out of line: a record that
// never sets them carries one pointer, and copies of a record share its block.
// A shared block is never written: edit() makes the record its own copy first
// (copy on write), so a record published to other threads and the copies made
// from it never see each other's changes.
template <typename T>
class SharedBlock {
public:
    // The block, or null while nothing in it was set.
    const T* find() const { return block_.get(); }

    // A member of the block, or `fallback` while there is no block.
    template <typename M>
    const M& value(M T::*member, const M& fallback) const {
        return block_ ? (*block_).*member : fallback;
    }

    // Sets one member: nothing is made or copied when it already holds
    // `value` (an unset member of a missing block holds the default).
    template <typename M, typename V>
    void set(M T::*member, V&& value) {
        if (block_ ? (*block_).*member == value : M{} == value) {
            return;
        }
        edit().*member = std::forward<V>(value);
    }

    // A block of this record's own to change.
    T& edit() {
        auto own = block_ ? std::make_shared<T>(*block_) : std::make_shared<T>();
        T& block = *own;
        block_ = std::move(own);
        return block;
    }

private:
    std::shared_ptr<const T> block_;
};

} // namespace quantelo
