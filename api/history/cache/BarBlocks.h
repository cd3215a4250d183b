#pragma once

#include "history/bars/BaseInterval.h"

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace quantelo {

// A block of bars built in place: a few hundred bars that share one
// allocation and one reference count.
class BarBlock {
public:
    static constexpr std::size_t kBars = 256;

    // Leaves the storage as it is (no zeroing): bars are built in it one by one.
    BarBlock() {}
    BarBlock(const BarBlock&) = delete;
    BarBlock& operator=(const BarBlock&) = delete;
    ~BarBlock() {
        for (std::size_t i = 0; i < size_; ++i)
            at(i).BaseInterval::~BaseInterval();
    }

    std::size_t size() const { return size_; }
    bool full() const { return size_ == kBars; }
    // A new, empty bar of the period; only while the block is not full.
    BaseInterval& emplace(std::int64_t period) {
        auto* bar = ::new (static_cast<void*>(storage_ + size_ * sizeof(BaseInterval))) BaseInterval(period);
        ++size_;
        return *bar;
    }
    BaseInterval& at(std::size_t index) {
        return *std::launder(reinterpret_cast<BaseInterval*>(storage_ + index * sizeof(BaseInterval)));
    }

    // An empty block. Its memory comes from a bounded store of released
    // blocks when one is there: loading history again then reuses memory the
    // process already has instead of faulting in fresh pages.
    static std::shared_ptr<BarBlock> make();

    // The most memory released blocks keep for reuse.
    static constexpr std::size_t kKeptBytes = 32u << 20;

private:
    std::size_t size_ = 0;
    alignas(BaseInterval) std::byte storage_[kBars * sizeof(BaseInterval)];
};

// Makes many bars with few allocations: bars are built in blocks, each bar
// handed out as a pointer that keeps its block alive.
class BarBlocks {
public:
    static constexpr std::size_t kBlockBars = BarBlock::kBars;

    explicit BarBlocks(std::vector<std::shared_ptr<BaseInterval>>& out) : out_(out) {}
    ~BarBlocks() { flush(); }
    BarBlocks(const BarBlocks&) = delete;
    BarBlocks& operator=(const BarBlocks&) = delete;

    // A new bar of the period, handed out when the block is full or at the end.
    BaseInterval& add(std::int64_t period) {
        if (!block_ || block_->full()) {
            flush();
            block_ = BarBlock::make();
        }
        return block_->emplace(period);
    }
    void add(const BaseInterval& bar) { add(0) = bar; }
    // The last bar added.
    const BaseInterval& back() const { return block_->at(block_->size() - 1); }

    // Hands out the bars of the current block.
    void flush() {
        if (!block_)
            return;
        // push_back grows the list geometrically; reserving each block's
        // exact size here would copy the whole list once per block.
        const std::size_t size = block_->size();
        for (std::size_t i = 0; i + 1 < size; ++i)
            out_.emplace_back(block_, &block_->at(i));
        if (size > 0) {
            BaseInterval* last = &block_->at(size - 1);
            out_.emplace_back(std::move(block_), last);
        }
        block_.reset();
    }

private:
    std::vector<std::shared_ptr<BaseInterval>>& out_;
    std::shared_ptr<BarBlock> block_;
};

} // namespace quantelo
