#pragma once

// What a logged-in session is made of, in one place:
// - the setup cache of each logon, which Session::resetSessionData makes and
//   hands to the store set (the previous login's data taken over);
// - the store set over it: the symbol store (routes, instruments, symbols,
//   yields, custom lists), the account store and the account rules, the
//   trade-session, snapshot and scanner stores, the order store, and the valuation
//   sources the valuation engine reads (accounts over the set's cache and
//   order store, cross rates from the session's quote store), with the
//   market-operation executor pointed at the set;
// - the risk-plan and spread-plan stores, installed as the sources of the
//   symbols' risk entries and the quotes' spread levels while their set lives;
// - the event log store, kept across the session's resets;
// - the history loaders every server of the session starts;
// - the message road: the session installs the handler table of each store
//   set on its sink as the set is made (SessionMessageHandlers.cpp).
// The application composes its session here before the logon; tests compose
// theirs here too, with fakes in place of the parts they replace.

#include "session/connection/HistoryLoader.h"
#include "session/stores/SessionStores.h"

#include <memory>
#include <string>

namespace quantelo {

class MarketOperationExecutor;
class Session;
class StoreContext;

// The parts a composition may replace; an empty part is the library's own.
struct SessionParts {
    // The event log store. The library's: an EventLogBox over the session.
    std::shared_ptr<IEventLogBox> eventLog;
    // How each logon's store set is made. The library's: makeSessionStores
    // over the session.
    SessionStoresFactory stores;
    // How the session's servers load chart history. The library's: history
    // loaders over the disk cache and the history node.
    HistoryLoaderFactory historyLoader;
    // What every logon's link store is given (with the library's store sets):
    // the stylesheet address the Autochartist iframe asks for and the host of
    // the videos' thumbnail images. Empty: none.
    std::string autochartistCss;
    std::string videoThumbnailHost;
};

// Installs the parts on the session; the store set is made at the session's
// next reset (the next logon). The session must outlive what it is given, as
// its own members do. Answers the executor that places orders through the
// library's store sets (nullptr when the parts bring their own store sets):
// the application and tests hand it to whatever places orders.
std::shared_ptr<MarketOperationExecutor> composeSession(Session& session, SessionParts parts = {});

// The full store set of a logon over its setup cache. The order store writes
// the setup cache, sends through the session's request senders, files its
// entries in the session's event log store (read at every entry, so one
// installed later is used) and lets its working orders follow their
// instruments' quotes in the session's quote store. Making a set points the
// executor, when there is one, at its order store and the session's requests
// and main account, held weakly: once the set has gone (the next reset, or the
// session's end) they answer nothing until a newer set points the executor at
// its own. The set's product store is new; composeSession adds the session's
// one portfolio store to every set it makes.
SessionStores makeSessionStores(Session& session, const std::shared_ptr<DataCache>& setupCache,
                                const std::shared_ptr<MarketOperationExecutor>& executor);

// The store set without the trading part: the symbol store, the account
// store, trade sessions, snapshots, symbol lists, account rules and the
// scanner store (without market-data rights, so filtered lists stay empty); orders,
// positions, alerts and quote subscriptions are accepted and dropped. What a
// session has until it is composed. The stores read the rest of the session
// through the context.
SessionStores makeBasicSessionStores(const std::shared_ptr<DataCache>& setupCache,
                                     const std::shared_ptr<const StoreContext>& context);

} // namespace quantelo
