/*
 * Creates a session's four serial queues together; create() calls new itself because the
 * constructor is private and std::make_shared could not reach it.
 */
#include "platform/SessionQueues.h"

namespace quantelo {

SessionQueues::SessionQueues()
    : quoteCalculationQueue_(std::make_shared<SerialQueue>("quote_calculation_queue")),
      tradeQueue_(std::make_shared<SerialQueue>("trade_queue")),
      brandingQueue_(std::make_shared<SerialQueue>("branding_queue")),
      historyRequestQueue_(std::make_shared<SerialQueue>("historyRequestQueue")) {}

std::shared_ptr<const SessionQueues> SessionQueues::create() {
    return std::shared_ptr<const SessionQueues>(new SessionQueues());
}

} // namespace quantelo
