#pragma once

#include "instruments/AlgorithmInfo.h"
#include "tables/engine/model/RowItem.h"

#include <memory>

namespace quantelo {

// A row of the gainers and losers tables: one scanner result.
class GainersLosersRowItem final : public RowItem {
public:
    explicit GainersLosersRowItem(std::shared_ptr<const AlgorithmInfo> info)
        : RowItem(info), info_(std::move(info)) {}
    const std::shared_ptr<const AlgorithmInfo>& info() const { return info_; }

private:
    std::shared_ptr<const AlgorithmInfo> info_;
};

} // namespace quantelo
