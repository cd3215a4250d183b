#pragma once

#include <memory>

namespace quantelo {

class MarketOperationExecutor;
class Session;

// Gives a session what it trades with: an event log store (EventLogBox) that
// writes the session's own cache, and the trading stores
// (installTradingStores), whose order store files its entries there. Call it
// before the logon; the stores are made at the session's next reset. The
// session must outlive both, as its own members do. Answers the executor that
// places orders through the trading stores.
std::shared_ptr<MarketOperationExecutor> installSessionServices(Session& session);

} // namespace quantelo
