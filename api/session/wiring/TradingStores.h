#pragma once

#include "session/stores/SessionStores.h"

namespace quantelo {

class Session;

// The store set a logged-in session trades with: the basic stores
// (makeBasicSessionStores) with the real order store and the valuation
// engine's account and rate sources (AccountValuationSource over the set's
// cache and order store, ValuationRatesSource over the session's quote
// store). Each set's OrderBox
// writes the new setup cache, sends through the session's request senders,
// files its entries in the session's event log store (read at every entry, so
// one installed later is used) and lets its working orders follow their
// instruments' quotes in the session's quote store. Making a set also points
// MarketOperationExecutor at its order store and the session's requests and
// main account; when the set goes (the next reset, or the session's end) the
// executor's targets are dropped, unless a newer set installed its own.
//
// The factory keeps a reference to the session: install it only on a session
// that outlives it (Session::setStoresFactory of that very session).
SessionStoresFactory makeTradingStoresFactory(Session& session);

// Installs makeTradingStoresFactory(session) on the session; its stores are
// made at the next reset (the next logon).
void installTradingStores(Session& session);

} // namespace quantelo
