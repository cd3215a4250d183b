#pragma once

#include "session/SessionStores.h"

#include <memory>

namespace quantelo {

// The session's stores in their plainest form, until the full stores exist:
// routes (with the route serving their quotes) and instruments are kept in the setup cache by id and name,
// accounts go to the account store (AccountBox); the other kinds are accepted and dropped.
SessionStores makeBasicSessionStores(const std::shared_ptr<DataCache>& setupCache);

} // namespace quantelo
