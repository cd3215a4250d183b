#include "session/wiring/SessionServices.h"

#include "services/EventLogBox.h"
#include "session/Session.h"
#include "session/wiring/TradingStores.h"

#include <memory>

namespace quantelo {

void installSessionServices(Session& session) {
    session.setEventLogBox(std::make_shared<EventLogBox>(EventLogBox::environmentOf(session)));
    installTradingStores(session);
}

} // namespace quantelo
