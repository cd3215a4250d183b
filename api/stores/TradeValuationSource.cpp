/*
 * Lists the cached trades for valuation and writes each computed exposure back by swapping in a
 * changed copy. The write reads, copies and stores in separate steps, so a second writer in
 * between would have its change overwritten; both entries therefore check their queue first.
 */
#include "stores/TradeValuationSource.h"

#include "cache/DataCache.h"
#include "stores/ValuedSymbol.h"
#include "trading/Trade.h"

#include <cmath>

namespace quantelo {

TradeValuationSource::TradeValuationSource(std::shared_ptr<DataCache> cache) : cache_(std::move(cache)) {}

std::vector<ValuedTrade> TradeValuationSource::trades() const {
    queueChecker_.check();
    std::vector<ValuedTrade> result;
    for (const auto& trade : cache_->tradesDictionary.allValues()) {
        // ValuedSymbol reads its symbol without a null check, so a trade without one must be left
        // out here.
        if (!trade || !trade->symbol()) {
            continue;
        }
        ValuedTrade valued;
        valued.tradeID = trade->tradeID;
        valued.accountID = trade->accountID;
        valued.symbol = std::make_shared<ValuedSymbol>(trade->symbol(), cache_);
        valued.price = trade->price().doubleValue();
        valued.amount = trade->amount().doubleValue();
        result.push_back(std::move(valued));
    }
    return result;
}

void TradeValuationSource::writeTradeExposure(std::int64_t tradeID, double exposure) {
    queueChecker_.check();
    const auto stored = cache_->tradesDictionary.valueForKey(tradeID).value_or(nullptr);
    // NaN never equals itself, so without the isnan pair an exposure that stays NaN would
    // republish the trade at each write.
    if (!stored || stored->exposure == exposure || (std::isnan(stored->exposure) && std::isnan(exposure))) {
        return;
    }
    auto changed = std::make_shared<Trade>(*stored);
    changed->exposure = exposure;
    cache_->tradesDictionary.setValue(std::shared_ptr<const Trade>(std::move(changed)), tradeID);
}

} // namespace quantelo
