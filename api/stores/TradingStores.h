#pragma once

#include "session/SessionStores.h"

#include <memory>

namespace quantelo {

class MarketOperationExecutor;
class Session;

// The store set a logged-in session trades with: the basic stores
// (makeBasicSessionStores) with the real order store and the valuation
// engine's account and rate sources (AccountValuationSource over the set's
// cache and order store, ValuationRatesSource over the session's quote
// store). Each set's OrderBox
// writes the new setup cache, sends through the session's request senders,
// files its entries in the session's event log store (read at every entry, so
// one installed later is used) and lets its working orders follow their
// instruments' quotes in the session's quote store. The factory owns the
// executor whoever places orders is handed: making a set points it at the
// set's order store and the session's requests and main account; once the set
// has gone (the next reset, or the session's end) those targets answer nothing
// until a newer set points the executor at its own.
//
// The factory keeps a reference to the session: install it only on a session
// that outlives it (Session::setStoresFactory of that very session).
SessionStoresFactory makeTradingStoresFactory(Session& session,
                                              std::shared_ptr<MarketOperationExecutor> executor);

// Installs makeTradingStoresFactory(session) with a new executor on the
// session, its stores made at the next reset (the next logon), and answers the
// executor that places orders through them.
std::shared_ptr<MarketOperationExecutor> installTradingStores(Session& session);

} // namespace quantelo
