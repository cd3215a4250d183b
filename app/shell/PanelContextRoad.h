#pragma once

// Where the application's parts get what they use of the composed session:
// the panels' context, the settings' session and the quote store the panels
// subscribe through. The only place, with LoginRoad, that reads the session
// for the rest of the application.

#include "settings/SettingsSession.h"
#include "workspace/PanelContext.h"

#include <memory>

namespace quantelo {

class HotKeyManager;
class InitialSymbolsManager;
class LinkManager;
class MarketOperationExecutor;
class NotificationCenter;
class Session;
class WorkspaceManager;

// The parts of a panel context that are not the session's.
struct PanelContextParts {
    // The order commands go through it; none sends no command.
    std::shared_ptr<MarketOperationExecutor> executor;
    std::shared_ptr<LinkManager> links;
    std::shared_ptr<HotKeyManager> hotKeys;
    std::shared_ptr<WorkspaceManager> workspaces;
    std::shared_ptr<PropertyManager> properties;
    std::shared_ptr<Settings> settings;
    // The run's initial instruments; none keeps no instrument for the next
    // logon.
    InitialSymbolsManager* initialSymbols = nullptr;
    std::shared_ptr<WatchListManager> watchLists;
    // The default centre when none is given.
    std::shared_ptr<NotificationCenter> notifications;
};

// The session's data cache, asked for at each look-up.
SessionLookups makeSessionLookups(Session& session);
// What the instrument selectors and the lookup window show and open: the
// quote store's delays, the symbol information pop-up (for the host's account
// or the current workspace toolbar's), the settings' option-series format and
// current symbol (read at each use). Without settings the last two are left empty.
SessionLookups::Selector makeSelectorSupport(Session& session, std::shared_ptr<Settings> settings,
                                             std::shared_ptr<WorkspaceManager> workspaces);
// Subscriptions in the session's quote store. Main thread.
std::shared_ptr<PanelQuoteStore> makeSessionQuoteStore(Session& session);
// The instruments kept for the next logon, in the initial-symbols manager
// (which outlives the answer).
PanelContext::Login makeInitialSymbolsLogin(InitialSymbolsManager& initialSymbols);
// What the data-source hosts use of the session: its cache, its product
// store and its quote store.
DataSourceServices makeDataSourceServices(Session& session);
// The profit of a close as the session's valuation scheduler estimates it.
decltype(PanelContext::profitForClose) makeProfitForClose(Session& session);
// The alert store's requests of the session's current store set (the form
// opener is the root's to fill).
PanelContext::Alorts makeAlortRequests(Session& session);
// The broker messages of the session current at each call.
PanelContext::BrokerMessages makeBrokerMessages(Session& session);
// The products panel's store questions and requests.
PanelContext::Products makeProducts(Session& session);
// The context every panel of the session is handed.
// The reports over the session's report store and the order store the
// executor places through.
PanelContext::Reports makeReports(Session& session, std::shared_ptr<MarketOperationExecutor> executor);

// The chart's trade column as the trade column of the panels that trade from
// their own view (the price ladder).
decltype(PanelContext::tradeColumn) makeTradeColumnMaker();

PanelContext makePanelContext(Session& session, PanelContextParts parts);
// What the settings use of the session.
SettingsSession makeSettingsSession(Session& session);

} // namespace quantelo
