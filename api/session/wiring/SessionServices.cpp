#include "session/wiring/SessionServices.h"

#include "services/EventLogBox.h"
#include "session/Session.h"
#include "session/wiring/TradingStores.h"

#include <memory>

namespace quantelo {

namespace {

// The event log reads the session's current cache, settings and rules, and
// closes its connection, over the session, which outlives the store.
EventLogBox::Environment eventLogEnvironment(Session& session) {
    EventLogBox::Environment environment;
    environment.dataCache = [&session] { return session.dataCache(); };
    environment.settings = [&session] { return session.settings(); };
    environment.settingsRules = [&session] { return session.settingsRules(); };
    environment.disconnectWithReason = [&session](const std::string& reason) {
        session.disconnectWithReason(reason, true, LogoutType::disconnect);
    };
    return environment;
}

} // namespace

void installSessionServices(Session& session) {
    session.setEventLogBox(std::make_shared<EventLogBox>(eventLogEnvironment(session)));
    installTradingStores(session);
}

} // namespace quantelo
