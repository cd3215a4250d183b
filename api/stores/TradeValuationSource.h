#pragma once

#include "platform/QueueChecker.h"
#include "session/stores/ValuationSources.h"

#include <memory>

namespace quantelo {

class DataCache;

// The day's trades as the valuation engine sees them, over the cache's trades
// dictionary. An exposure is written into a copy of the trade, which then
// replaces the stored one, so a trade already handed out never changes. Calls
// come on "trade_queue", the only writer of the trades.
class TradeValuationSource final : public IValuationTrades {
public:
    explicit TradeValuationSource(std::shared_ptr<DataCache> cache);

    std::vector<ValuedTrade> trades() const override;
    void writeTradeExposure(std::int64_t tradeID, double exposure) override;

private:
    const std::shared_ptr<DataCache> cache_;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
