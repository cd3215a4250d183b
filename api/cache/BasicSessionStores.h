#pragma once

#include "session/SessionStores.h"

#include <memory>

namespace quantelo {

class StoreContext;

// The session's stores: the symbol store (routes, instruments and their
// symbols, see SymbolBox) over the setup cache; accounts go to the account store
// (AccountBox); until the other full stores exist, the other kinds are
// accepted and dropped. The stores read the rest of the session through the
// context.
SessionStores makeBasicSessionStores(const std::shared_ptr<DataCache>& setupCache,
                                     const std::shared_ptr<const StoreContext>& context);

} // namespace quantelo
