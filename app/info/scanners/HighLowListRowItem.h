#pragma once

#include "instruments/AlgorithmInfo.h"
#include "tables/engine/model/RowItem.h"

#include <memory>

namespace quantelo {

// A row of the high and low tables: one scanner result.
class HighLowListRowItem final : public RowItem {
public:
    explicit HighLowListRowItem(std::shared_ptr<const AlgorithmInfo> info)
        : RowItem(info), info_(std::move(info)) {}
    const std::shared_ptr<const AlgorithmInfo>& info() const { return info_; }

private:
    std::shared_ptr<const AlgorithmInfo> info_;
};

} // namespace quantelo
