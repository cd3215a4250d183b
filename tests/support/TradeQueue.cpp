/*
 * Keeps one serial queue, made on first use and shared by all callers.
 */
#include "support/TradeQueue.h"

namespace quantelo::test {

const std::shared_ptr<SerialQueue>& storeTradeQueue() {
    static const auto queue = std::make_shared<SerialQueue>("trade_queue");
    return queue;
}

} // namespace quantelo::test
