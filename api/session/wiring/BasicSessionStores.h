#pragma once

#include "session/stores/SessionStores.h"

#include <memory>

namespace quantelo {

// The session's stores: the symbol store (routes, instruments and their
// symbols, see SymbolBox) over the setup cache, with the instrument directory
// over the session's caches installed; accounts go to the account store
// (AccountBox); until the other full stores exist, the other kinds are
// accepted and dropped.
SessionStores makeBasicSessionStores(const std::shared_ptr<DataCache>& setupCache);

} // namespace quantelo
