#include "platform/GlobalQueues.h"

namespace quantelo {

GlobalQueues::GlobalQueues()
    : quoteCalculationQueue_(std::make_shared<SerialQueue>("quote_calculation_queue")),
      tradeQueue_(std::make_shared<SerialQueue>("trade_queue")),
      brandingQueue_(std::make_shared<SerialQueue>("branding_queue")),
      historyRequestQueue_(std::make_shared<SerialQueue>("historyRequestQueue")) {}

GlobalQueues& GlobalQueues::shared() {
    // Never destroyed: work may be queued up to the very end. At exit the
    // library's shutdown ends the queues' threads before any static object is
    // destroyed (see LibraryShutdown).
    static GlobalQueues* instance = new GlobalQueues;
    return *instance;
}

} // namespace quantelo
