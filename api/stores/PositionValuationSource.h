#pragma once

#include "platform/QueueChecker.h"
#include "session/stores/ValuationSources.h"

#include <memory>

namespace quantelo {

class DataCache;
class PositionBox;

// The open positions as the valuation engine sees them, over the records the
// position store publishes in a cache. A position on an account or
// instrument the cache does not know is left out. Figures are written into a
// copy of the record published at that moment, which then replaces it, so a
// record already handed out never changes. Calls come on "trade_queue", the
// only writer of the positions.
class PositionValuationSource final : public IValuationPositions {
public:
    // The balances are recomputed by the store, held weakly.
    PositionValuationSource(std::shared_ptr<DataCache> cache, std::weak_ptr<PositionBox> box);

    std::vector<std::shared_ptr<const IValuedPosition>> positions() const override;
    void writeCurrentPrice(const IValuedPosition& position, const ValuationCurrentPrice& price) override;
    void writeValuation(const IValuedPosition& position, const PositionValuation& valuation) override;
    void recalculatePositionBalances() override;

private:
    const std::shared_ptr<DataCache> cache_;
    const std::weak_ptr<PositionBox> box_;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
