#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace quantelo {

// One piece of memory for the cells of one row: tables make and drop
// thousands of rows at a time, and a heap block per cell was most of the
// cost. The block is shared by the row that made it and every cell made in
// it (each cell's shared-pointer control block holds one share), so a cell
// kept elsewhere after its row is gone keeps the memory it lives in; the
// block is freed with its last share. A cell that does not fit takes the heap
// as before.
class CellBlock {
public:
    // A block of `bytes` with the maker's share.
    static CellBlock* make(std::size_t bytes);
    CellBlock(const CellBlock&) = delete;
    CellBlock& operator=(const CellBlock&) = delete;

    void retain() { shares_.fetch_add(1, std::memory_order_relaxed); }
    void release() {
        if (shares_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            destroy();
        }
    }

    // Room for `bytes` at `alignment`; nullptr when the block is full.
    void* allocate(std::size_t bytes, std::size_t alignment);
    bool owns(const void* memory) const {
        const auto* at = static_cast<const std::byte*>(memory);
        return at >= data() && at < data() + capacity_;
    }

    // The block cells of this thread are made in, none outside a
    // ScopedCellBlock (the cells then take the heap).
    static CellBlock* current();

private:
    explicit CellBlock(std::size_t capacity) : capacity_(capacity) {}
    ~CellBlock() = default;
    void destroy();
    std::byte* data() { return reinterpret_cast<std::byte*>(this + 1); }
    const std::byte* data() const { return reinterpret_cast<const std::byte*>(this + 1); }

    std::atomic<int> shares_{1};
    std::size_t capacity_;
    std::size_t used_ = 0;
};

// A share of a block, given up when it goes (a copy takes a share of its own).
class CellBlockShare {
public:
    CellBlockShare() = default;
    // Takes over the share the caller holds.
    explicit CellBlockShare(CellBlock* block) : block_(block) {}
    CellBlockShare(const CellBlockShare& other) : block_(other.block_) {
        if (block_ != nullptr) {
            block_->retain();
        }
    }
    CellBlockShare& operator=(const CellBlockShare& other) {
        CellBlockShare copy(other);
        std::swap(block_, copy.block_);
        return *this;
    }
    ~CellBlockShare() {
        if (block_ != nullptr) {
            block_->release();
        }
    }

    CellBlock* get() const { return block_; }

private:
    CellBlock* block_ = nullptr;
};

// While it lives, the cells this thread makes through makeCellIn go into
// the block (nested scopes put the outer one back).
class ScopedCellBlock {
public:
    explicit ScopedCellBlock(CellBlock* block);
    ~ScopedCellBlock();
    ScopedCellBlock(const ScopedCellBlock&) = delete;
    ScopedCellBlock& operator=(const ScopedCellBlock&) = delete;

private:
    CellBlock* previous_;
};

// The allocator of a cell made in a block: it holds a share of the block,
// and memory it takes from the heap (the block was full) goes back there.
template <typename T>
class CellBlockAllocator {
public:
    using value_type = T;

    explicit CellBlockAllocator(CellBlock* block) : block_(block) { block_->retain(); }
    CellBlockAllocator(const CellBlockAllocator& other) : CellBlockAllocator(other.block_) {}
    template <typename U>
    CellBlockAllocator(const CellBlockAllocator<U>& other) // NOLINT(google-explicit-constructor)
        : CellBlockAllocator(other.block()) {}
    CellBlockAllocator& operator=(const CellBlockAllocator&) = delete;
    ~CellBlockAllocator() { block_->release(); }

    T* allocate(std::size_t count) {
        if (void* memory = block_->allocate(count * sizeof(T), alignof(T))) {
            return static_cast<T*>(memory);
        }
        return static_cast<T*>(::operator new(count * sizeof(T)));
    }
    void deallocate(T* memory, std::size_t /*count*/) {
        if (!block_->owns(memory)) {
            ::operator delete(memory);
        }
    }

    CellBlock* block() const { return block_; }
    template <typename U>
    bool operator==(const CellBlockAllocator<U>& other) const {
        return block_ == other.block();
    }

private:
    CellBlock* block_;
};

// A cell of the given kind, in this thread's current block when there is
// one, else on the heap.
template <typename Cell, typename... Args>
std::shared_ptr<Cell> makeCellIn(Args&&... args) {
    if (CellBlock* block = CellBlock::current()) {
        return std::allocate_shared<Cell>(CellBlockAllocator<Cell>(block), std::forward<Args>(args)...);
    }
    return std::make_shared<Cell>(std::forward<Args>(args)...);
}

} // namespace quantelo
