#pragma once

#include <atomic>
#include <memory>
#include <utility>

namespace quantelo {

// A block of values a record holds out of line and makes only when first
// used: a record that never needs them carries one pointer. Any thread may
// make the block through a const record (the first to make it wins, the
// others use it); the block's own members guard what changes in it later.
// Copying copies the block when there is one, so the record that holds it
// stays copyable; moving takes the block along.
template <typename T>
class OnDemand {
public:
    OnDemand() = default;
    OnDemand(const OnDemand& other) : block_(copyOf(other)) {}
    OnDemand(OnDemand&& other) noexcept : block_(other.block_.exchange(nullptr, std::memory_order_acq_rel)) {}
    OnDemand& operator=(const OnDemand& other) {
        if (this != &other) {
            reset(copyOf(other));
        }
        return *this;
    }
    OnDemand& operator=(OnDemand&& other) noexcept {
        if (this != &other) {
            reset(other.block_.exchange(nullptr, std::memory_order_acq_rel));
        }
        return *this;
    }
    ~OnDemand() { delete block_.load(std::memory_order_acquire); }

    // The block, or null while none was made.
    const T* find() const { return block_.load(std::memory_order_acquire); }
    T* find() { return block_.load(std::memory_order_acquire); }

    // The block, made on first use: for blocks whose members guard
    // themselves (locked caches), which any thread may fill.
    T& get() const {
        T* block = block_.load(std::memory_order_acquire);
        if (block) {
            return *block;
        }
        auto made = std::make_unique<T>();
        if (block_.compare_exchange_strong(block, made.get(), std::memory_order_acq_rel,
                                           std::memory_order_acquire)) {
            return *made.release();
        }
        return *block;
    }

    // The block, made on first use, for its owner to fill while no other
    // thread reads the record.
    T& edit() { return get(); }

private:
    static T* copyOf(const OnDemand& other) {
        const T* block = other.find();
        return block ? new T(*block) : nullptr;
    }
    void reset(T* block) { delete block_.exchange(block, std::memory_order_acq_rel); }

    mutable std::atomic<T*> block_{nullptr};
};

} // namespace quantelo
