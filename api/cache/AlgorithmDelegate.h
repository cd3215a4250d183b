#pragma once

#include "instruments/AlgorithmInfo.h"
#include "instruments/AlgorithmSubTypeID.h"
#include "instruments/HeatmapInfo.h"

#include <memory>
#include <vector>

namespace quantelo {

// A subscriber of market scanners: a scanner panel. The scanner store calls
// it on "trade_queue" with no lock held; a panel that draws moves to the main
// thread itself. Every list and heatmap it is handed is published whole and
// never changes afterwards: a later message brings new records.
class AlgorithmDelegate {
public:
    using Infos = std::vector<std::shared_ptr<const AlgorithmInfo>>;

    virtual ~AlgorithmDelegate() = default;

    // The entries of one sub-type just received, before the rights filter.
    virtual void algorithmInfosAdded(const Infos& infos, AlgorithmSubType subType) = 0;
    // The complete current list of one sub-type, as latestInfos answers it.
    virtual void algorithmInfosChanged(const Infos& infos, AlgorithmSubType subType) = 0;
    // The current heatmap of one algorithm.
    virtual void heatmapChanged(const std::shared_ptr<const HeatmapInfo>& heatmap) = 0;
};

// One entry of a scanner's subscriber list: holds its delegate weakly, so a
// released panel drops out by itself (the entry then reads as released).
struct WeakAlgorithmDelegate {
    std::weak_ptr<AlgorithmDelegate> value;

    bool isReleased() const { return value.expired(); }
    // Whether the entry holds this very delegate (identity, not equality).
    bool holds(const std::shared_ptr<AlgorithmDelegate>& delegate) const {
        return delegate && !value.owner_before(delegate) && !delegate.owner_before(value) && !value.expired();
    }
};

} // namespace quantelo
