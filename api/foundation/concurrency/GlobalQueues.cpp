#include "foundation/concurrency/GlobalQueues.h"

namespace quantelo {

GlobalQueues::GlobalQueues()
    : quoteCalculationQueue_(std::make_shared<SerialQueue>("quote_calculation_queue")),
      tradeQueue_(std::make_shared<SerialQueue>("trade_queue")),
      brandingQueue_(std::make_shared<SerialQueue>("branding_queue")),
      historyRequestQueue_(std::make_shared<SerialQueue>("historyRequestQueue")) {}

GlobalQueues& GlobalQueues::shared() {
    // Never destroyed: work may still be queued while the process exits, and
    // joining the queues from a static destructor could wait on that work.
    static GlobalQueues* instance = new GlobalQueues;
    return *instance;
}

} // namespace quantelo
