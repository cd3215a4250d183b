#include "services/SessionServices.h"

#include "services/EventLogBox.h"
#include "session/Session.h"
#include "stores/TradingStores.h"

#include <memory>

namespace quantelo {

std::shared_ptr<MarketOperationExecutor> installSessionServices(Session& session) {
    session.setEventLogBox(std::make_shared<EventLogBox>(EventLogBox::environmentOf(session)));
    return installTradingStores(session);
}

} // namespace quantelo
