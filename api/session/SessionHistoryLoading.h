#pragma once

#include "history/loader/HistoryLoaderEnvironment.h"

#include <memory>

namespace quantelo {

class Session;

// What the session's history loaders read of it: the logged-on user and the
// routes of its current cache, its connection alias (the disk cache's file
// stem), the history change check on the route's quote connection, its event
// log and error report, and connections to the history node over the
// protocol. The loaders may outlive the session: once it has begun to go,
// each reads nothing of it (no user, no route, no alias, no event log) and a
// change check answers that it knows nothing.
std::shared_ptr<const HistoryLoaderEnvironment> makeHistoryLoaderEnvironment(Session& session);

} // namespace quantelo
