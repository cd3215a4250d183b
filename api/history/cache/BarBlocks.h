#pragma once

#include "history/bars/BaseInterval.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace quantelo {

// Makes many bars with few allocations: bars are built in blocks of a few
// hundred, each bar handed out as a pointer that keeps its block alive. Blocks
// stay small enough for the ordinary heap, so that loading history again
// reuses memory instead of mapping fresh pages.
class BarBlocks {
public:
    static constexpr std::size_t kBlockBars = 256;

    explicit BarBlocks(std::vector<std::shared_ptr<BaseInterval>>& out) : out_(out) {}
    ~BarBlocks() { flush(); }
    BarBlocks(const BarBlocks&) = delete;
    BarBlocks& operator=(const BarBlocks&) = delete;

    // A new bar of the period, handed out when the block is full or at the end.
    BaseInterval& add(std::int64_t period) {
        if (!block_ || block_->size() == kBlockBars) {
            flush();
            block_ = std::make_shared<std::vector<BaseInterval>>();
            block_->reserve(kBlockBars);
        }
        return block_->emplace_back(period);
    }
    void add(const BaseInterval& bar) { add(0) = bar; }
    // The last bar added.
    const BaseInterval& back() const { return block_->back(); }

    // Hands out the bars of the current block.
    void flush() {
        if (!block_)
            return;
        // push_back grows the list geometrically; reserving each block's
        // exact size here would copy the whole list once per block.
        for (auto& bar : *block_)
            out_.push_back(std::shared_ptr<BaseInterval>(block_, &bar));
        block_.reset();
    }

private:
    std::vector<std::shared_ptr<BaseInterval>>& out_;
    std::shared_ptr<std::vector<BaseInterval>> block_;
};

} // namespace quantelo
