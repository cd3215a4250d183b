/*
 * Turns a session into the sets of callbacks that the panels and the settings work with.
 * makePanelContext joins the pieces built by the smaller makers, moves the caller's parts in and
 * wires the rest itself; makeSettingsSession does the same on a smaller scale. Stores that a reset
 * replaces are asked for inside the callbacks, at the moment of the call, and a missing store
 * gives an empty answer, an error text or no action. The callbacks hold the session by reference,
 * so it must outlive whatever keeps the results.
 */
#include "shell/PanelContextRoad.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/InstrumentListRequestParams.h"
#include "cache/QuoteBox.h"
#include "cache/SymbolBox.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "decoders/products/ProductMessageDecoders.h"
#include "foundation/dates/DateUtils.h"
#include "history/loader/ChartHistoryLoader.h"
#include "history/loader/HistoryLoaderDelegate.h"
#include "messages/LogonMessage.h"
#include "messages/ProductMessages.h"
#include "messages/ReportMessages.h"
#include "platform/NotificationCenter.h"
#include "platform/QueueAffinity.h"
#include "platform/SessionQueues.h"
#include "protocol/KXPanelId.h"
#include "protocol/SearchCriteria.h"
#include "services/LogBox.h"
#include "services/NotificationBox.h"
#include "services/NotificationEntry.h"
#include "services/ReportBox.h"
#include "session/Scheduler.h"
#include "session/Session.h"
#include "session/SessionBarSeries.h"
#include "session/connection/SessionServer.h"
#include "session/requests/ServerRequests.h"
#include "session/settings/ICommonSettings.h"
#include "session/stores/SessionStores.h"
#include "settings/Settings.h"
#include "settings/connection/InitialSymbolsManager.h"
#include "stores/AccountBox.h"
#include "stores/AlortBox.h"
#include "stores/MarketOperationExecutor.h"
#include "stores/OrderBox.h"
#include "stores/ProductBox.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/Trade.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "workspace/main/SymbolInfoPopup.h"
#include "workspace/panel/AlgorithmBoxPanelScannerStore.h"
#include "workspace/panel/LinkManager.h"
#include "workspace/panel/PanelOrderCommands.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/QuoteBoxPanelQuoteStore.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <set>
#include <utility>
#include <vector>

namespace quantelo {

SessionLookups makeSessionLookups(Session& session) {
    // Passed as a function, so the lookups follow the session to a new data cache instead of
    // staying with the one present now.
    SessionLookups lookups([&session] { return session.dataCache(); });
    // The notification centre and the wording are taken once, unlike the cache and the symbol
    // store.
    lookups.notifications = session.notifications();
    lookups.localization = session.localizationSettings();
    // The symbol store of the session logged in when a request is made.
    const auto symbols = [&session] { return std::dynamic_pointer_cast<SymbolBox>(session.symbolBox()); };
    // The cast gives null when there is no symbol store and also when the store is of another
    // type. The request is then dropped without an answer, as in the four requests below.
    lookups.requests.requestInstrument = [symbols](std::int32_t instrumentID) {
        if (const auto box = symbols()) {
            box->requestInstrument(instrumentID);
        }
    };
    lookups.requests.requestInstrumentByTradableID = [symbols](std::int64_t tradableID) {
        if (const auto box = symbols()) {
            box->requestInstrumentsByTradableID(tradableID);
        }
    };
    // Without a symbol store the completion is not called, so a caller cannot count on an answer
    // to each request. The same holds for loadOptionSeries.
    lookups.requests.requestInstrumentList =
        [symbols](const InstrumentListRequestParams& params,
                  SessionLookups::SymbolRequests::ListCompletion completion) {
            if (const auto box = symbols()) {
                // The completion is moved on, which works because this callback takes it by value.
                box->requestInstrumentList(params, std::move(completion));
            }
        };
    lookups.requests.loadOptionSeries =
        [symbols](std::int64_t contractID, const std::shared_ptr<const Instrument>& instrument,
                  SessionLookups::SymbolRequests::SeriesCompletion completion) {
            if (const auto box = symbols()) {
                box->loadOptionSeries(contractID, instrument, std::move(completion));
            }
        };
    lookups.requests.requestYield = [symbols](std::int32_t instrumentID, std::int32_t routeID) {
        if (const auto box = symbols()) {
            box->requestYield(instrumentID, routeID);
        }
    };
    return lookups;
}

// The settings and the workspaces are captured as shared pointers and stay alive as long as the
// selector's callbacks; the session is captured by reference. Either pointer may be null.
SessionLookups::Selector makeSelectorSupport(Session& session, std::shared_ptr<Settings> settings,
                                             std::shared_ptr<WorkspaceManager> workspaces) {
    SessionLookups::Selector selector;
    selector.quoteDelay = [&session](const SymbolID& symbolID) {
        // Built at the first call and shared by the later ones, so a delay lookup does not make
        // the list anew.
        static const std::vector<KXSubscriptionType> kinds{
            KXSubscriptionType::quoteLevel1, KXSubscriptionType::quoteLevel2, KXSubscriptionType::quoteLevel3,
            KXSubscriptionType::idbm};
        return session.quoteBox().quoteDelay(symbolID, kinds);
    };
    selector.showSymbolInfo = [&session, settings,
                               workspaces](const std::shared_ptr<const SymbolInfo>& symbol,
                                           const std::shared_ptr<const Account>& account, QWidget* window) {
        // An account given by the caller wins. The workspace is asked only when none was given and
        // a workspace manager exists.
        std::shared_ptr<const Account> chosen = account;
        if (!chosen && workspaces) {
            // The manager loads its workspaces first if needed, and there may still be no current
            // one; the account then stays empty.
            if (const auto workspace = workspaces->ensureLoaded().currentWorkspace()) {
                // The cache and the settings go in as raw pointers that are valid for this call
                // only: the temporary shared pointer holds the cache until the statement ends.
                // Both can be null here.
                chosen = workspace->toolbarPreferences.widgetAccount(
                    {LocalAccountType::link, LocalAccountType::widget, LocalAccountType::primary},
                    session.dataCache().get(), settings.get());
            }
        }
        // The pop-up needs a symbol and an account. If the account came neither from the caller
        // nor from the workspace, nothing opens.
        if (!symbol || !chosen) {
            return;
        }
        // The pop-up's panel gets the account's id.
        showSymbolInfoPopup(symbol, std::to_string(chosen->accountID), window);
    };
    // Without settings these two callbacks stay unset, so code that uses the selector must test
    // them before a call.
    if (settings) {
        selector.searchSettings = [settings] {
            // Read from the settings at each call, so a changed format or separator applies to the
            // next search.
            return InstrumentSearchSettings{settings->seriesFormat, settings->strikeFormatIsShort,
                                            settings->separator};
        };
        selector.currentSymbol = [&session, settings]() -> std::optional<SymbolID> {
            const auto cache = session.dataCache();
            // The settings need the cache to find the symbol; before there is one, the answer is
            // no symbol.
            return cache ? settings->currentSymbol(*cache) : std::nullopt;
        };
    }
    selector.visibleInstrumentGroups = [&session] {
        const auto accounts = session.accountBox();
        // Without an account store the set is empty, the same answer as when no group is visible.
        return accounts ? accounts->visibleInstrumentGroups() : std::set<std::int64_t>{};
    };
    return selector;
}

std::shared_ptr<PanelQuoteStore> makeSessionQuoteStore(Session& session) {
    // Bound to the quote store directly rather than through a function, which is possible because
    // the session keeps the same one for its whole life.
    return std::make_shared<QuoteBoxPanelQuoteStore>(session.quoteBox());
}

// The manager is captured by reference in the three callbacks and must outlive the context that
// receives them.
PanelContext::Login makeInitialSymbolsLogin(InitialSymbolsManager& initialSymbols) {
    // The manager writes its set to its file when the workspace is saved.
    PanelContext::Login login;
    login.initialInstrumentIDs = [&initialSymbols] {
        const auto& ids = initialSymbols.instrumentIDs;
        // Copied from an ordered set, so the ids come out ascending and without duplicates,
        // whatever order they were set in.
        return std::vector<std::int32_t>(ids.begin(), ids.end());
    };
    login.setInitialInstrumentIDs = [&initialSymbols](std::vector<std::int32_t> ids) {
        // Replaces the whole set instead of adding to it. Given 7, 3, 7 it holds 3 and 7, and
        // initialInstrumentIDs then returns them in that order. Nothing is written to the file
        // here; that takes a call of saveInitialInstruments.
        initialSymbols.instrumentIDs = std::set<std::int32_t>(ids.begin(), ids.end());
    };
    login.saveInitialInstruments = [&initialSymbols] { initialSymbols.save(); };
    return login;
}

DataSourceServices makeDataSourceServices(Session& session) {
    DataSourceServices services;
    // The written return type turns the session's cache into a pointer to const, so users of these
    // services can read the cache but not change it.
    services.dataCache = [&session]() -> std::shared_ptr<const DataCache> { return session.dataCache(); };
    services.isDataSource = [&session](const Instrument& instrument) {
        const std::shared_ptr<ProductBox> products = session.productBox();
        // Without a product store no instrument counts as a data source.
        return products && products->isDataSource(instrument);
    };
    // The function returns the address of a store the session owns, so the result is not null and
    // must not be deleted.
    services.quotes = DataSourceQuoteStore::overQuoteBox([&session] { return &session.quoteBox(); });
    return services;
}

// The return type is taken from the context's own field, so the function's signature has one
// definition, in PanelContext.
decltype(PanelContext::profitForClose) makeProfitForClose(Session& session) {
    return [&session](const SymbolInfo& symbol, const Account& account, MarketOperationType side,
                      double quantity, double openPrice, double closePrice) -> std::optional<double> {
        // The local shared pointer keeps the scheduler alive during the calculation, even if the
        // session drops it meanwhile. The local pointers in the makers below do the same for their
        // stores.
        const std::shared_ptr<Scheduler> scheduler = session.scheduler();
        // No scheduler gives no value, which differs from a profit of zero.
        return scheduler ? scheduler->profitForClose(symbol, account, side, quantity, openPrice, closePrice)
                         : std::nullopt;
    };
}

PanelContext::Alorts makeAlortRequests(Session& session) {
    // The store of the set current at each request (a reset makes a new one).
    PanelContext::Alorts alorts;
    // Without a store the request is dropped and the caller is not told; this holds for replace
    // and command too.
    alorts.create = [&session](const AlortModel& alort) {
        if (const auto box = session.alortBox()) {
            box->createAlort(alort);
        }
    };
    alorts.replace = [&session](const AlortModel& alort) {
        if (const auto box = session.alortBox()) {
            box->replaceAlort(alort);
        }
    };
    alorts.command = [&session](std::int64_t alortID, AlortCommand command) {
        if (const auto box = session.alortBox()) {
            box->commandAlort(alortID, command);
        }
    };
    return alorts;
}

PanelContext::BrokerMessages makeBrokerMessages(Session& session) {
    // The store and the cache current at each call (a reset makes new ones).
    PanelContext::BrokerMessages messages;
    messages.feeds = [&session] {
        const std::shared_ptr<DataCache> cache = session.dataCache();
        // The map is returned by value, so the caller has its own copy of the table and can go
        // through it while the cache changes. Without a cache the table is empty.
        return cache ? cache->notifsFeedByID.get()
                     : std::unordered_map<std::int32_t, std::shared_ptr<const NotificationsFeed>>{};
    };
    messages.userID = [&session]() -> std::optional<std::int64_t> {
        const std::shared_ptr<DataCache> cache = session.dataCache();
        // Two things can be missing, the cache and the main account in it; both give no user id.
        const std::shared_ptr<const Account> account = cache ? cache->mainUsersAccount() : nullptr;
        return account ? std::optional<std::int64_t>(account->userID) : std::nullopt;
    };
    messages.requestHistory = [&session](std::int64_t userID, std::function<void()> done) {
        const std::shared_ptr<NotificationBox> box = session.notificationBox();
        if (!box) {
            if (done) {
                // Runs before requestHistory returns, as there is nothing to wait for. A caller
                // must therefore have its own state ready before it asks.
                done();
            }
            return;
        }
        // Both arguments of the answer are ignored: done says that the request has ended, not that
        // it brought any entries.
        box->requestHistory(userID, [done = std::move(done)](const auto&, const auto&) {
            if (done) {
                done();
            }
        });
    };
    messages.markAsRead = [&session](const PanelContext::BrokerMessages::Entry& entry) {
        const std::shared_ptr<NotificationBox> box = session.notificationBox();
        // Without a store the entry comes back unchanged, so the caller can go on with the result
        // in either case.
        return box ? box->markAsRead(entry) : entry;
    };
    messages.sendResponse = [&session](std::int64_t notifID, const std::optional<std::string>& answer,
                                       BrokerMessageResponseType type) {
        if (const std::shared_ptr<ServerRequests> requests = session.requests()) {
            // The type travels as a signed byte, so each value of the enumeration has to fit into
            // −128 to 127.
            requests->sendBrokerMessageResponse(notifID, answer, static_cast<std::int8_t>(type));
        }
    };
    messages.sendReacted = [&session](const NotificationEntry& entry) {
        if (const std::shared_ptr<ServerRequests> requests = session.requests()) {
            requests->sendChat(static_cast<std::int32_t>(entry.targetID), entry.notifID);
        }
    };
    messages.nextPopUpMessage = [&session](std::int64_t notifID, bool any) {
        const std::shared_ptr<NotificationBox> box = session.notificationBox();
        // A null result stands for no further message as well as for no store.
        return box ? box->nextPopUpMessage(notifID, any) : nullptr;
    };
    return messages;
}

PanelContext::Products makeProducts(Session& session) {
    // The store and the senders current at each call (a reset makes new ones).
    PanelContext::Products products;
    // The list is empty without a store, so a caller cannot tell that case from a type without
    // categories.
    products.productCategories = [&session](ProductCategoriesType type) {
        const std::shared_ptr<ProductBox> box = session.productBox();
        return box ? box->productCategories(type) : std::vector<ProductsCategory>{};
    };
    products.requestSubscriptionHistory = [&session](std::int64_t from, std::int64_t to,
                                                     PanelContext::Products::HistoryCompletion completion) {
        const std::shared_ptr<ProductBox> box = session.productBox();
        if (!box) {
            if (completion) {
                // Answers at once, inside the call, with no entries and an error text. A caller
                // that is waiting for the completion is thus released even without a store.
                completion({}, std::string("no product store"));
            }
            return;
        }
        box->requestSubscriptionHistory(
            from, to, [completion = std::move(completion)](const auto& answers, const auto& error) {
                if (completion) {
                    // Only the error's text is passed on. An empty optional means success, so an
                    // empty list without an error is a valid answer.
                    completion(answers, error ? std::optional<std::string>(error->text) : std::nullopt);
                }
            });
    };
    products.isRequestCancelable = [&session](ProductRequestType type, std::int32_t productID,
                                              std::int64_t requestTime) {
        const std::shared_ptr<ProductBox> box = session.productBox();
        // Without a store nothing is cancelable.
        return box && box->isRequestCancelable(type, productID, requestTime);
    };
    products.requestDocuments = [&session](std::int32_t productID,
                                           PanelContext::Products::DocumentsCompletion completion) {
        const std::shared_ptr<ServerRequests> requests = session.requests();
        if (!requests) {
            if (completion) {
                // A null response always comes with a text here, as it does for a failed request
                // below.
                completion(nullptr, std::string("no server"));
            }
            return;
        }
        requests->requestProductDocument(
            productID, [completion = std::move(completion)](const auto& reply, const auto& error) {
                if (!completion) {
                    return;
                }
                // There are three outcomes: an error passes its own text, a reply missing without
                // an error gives "no reply", and a reply that is there is decoded.
                if (error || !reply) {
                    completion(nullptr, error ? error->text : std::string("no reply"));
                    return;
                }
                // The raw reply is decoded here, so the panels get the finished message and need
                // no decoder of their own.
                completion(ProductDocumentResponseMessageDecoder::decode(*reply), std::nullopt);
            });
    };
    products.manage = [&session](std::int32_t productID, ProductRequestType type,
                                 const std::optional<std::vector<ProductDocument>>& documents,
                                 std::function<void(bool)> done) {
        const std::shared_ptr<ServerRequests> requests = session.requests();
        if (!requests) {
            if (done) {
                // A request that cannot be sent is reported as failed at once, before manage
                // returns.
                done(false);
            }
            return;
        }
        // The request type is sent as a signed byte, like the response type of the broker
        // messages.
        requests->manageProductSubscription(productID, static_cast<std::int8_t>(type), documents,
                                            [done = std::move(done)](const auto&, const auto& error) {
                                                if (done) {
                                                    // Success means that no error came back; the reply
                                                    // itself and the error's text are not passed on.
                                                    done(!error);
                                                }
                                            });
    };
    return products;
}

// The executor is shared with the callbacks for trades and orders and may be null; the other
// callbacks need the session alone.
PanelContext::Reports makeReports(Session& session, std::shared_ptr<MarketOperationExecutor> executor) {
    // The stores of the set current at each call (a reset makes new ones).
    PanelContext::Reports reports;
    reports.availableReports = [&session] {
        const std::shared_ptr<ReportBox> box = session.reportBox();
        return box ? box->availableReports() : std::vector<ReportItem>{};
    };
    reports.requestReport = [&session](std::int64_t accountID, const SearchCriteria& criteria, bool technical,
                                       PanelContext::Reports::Completion completion) {
        const std::shared_ptr<ReportBox> box = session.reportBox();
        if (!box) {
            if (completion) {
                // The text goes to the caller directly, in place of a report, and before
                // requestReport returns.
                completion(nullptr, std::string("The report request cannot be sent: not logged on"));
            }
            return;
        }
        box->requestReport(accountID, criteria, technical, std::move(completion));
    };
    reports.serverTimeZone = [&session]() -> std::optional<std::string> {
        const std::shared_ptr<DataCache> cache = session.dataCache();
        // The cache may be there before its user is, so both are tested before the time zone is
        // read. The zone itself is optional too.
        const std::shared_ptr<const UserMessage> user = cache ? cache->user.get() : nullptr;
        return user ? user->serverTimeZone : std::nullopt;
    };
    reports.ownerLogin = [&session]() -> std::optional<std::string> {
        const std::optional<UserParams> params = session.userParams();
        // Taken from the session's logon parameters, not from the cache, so it does not depend on
        // the user's message having arrived.
        return params ? std::optional<std::string>(params->login) : std::nullopt;
    };
    reports.mainAccount = [&session]() -> std::shared_ptr<const Account> {
        const std::shared_ptr<DataCache> cache = session.dataCache();
        return cache ? cache->mainUsersAccount() : nullptr;
    };
    // Reaches the order store through the executor's targets instead of the session. Null comes
    // out when there is no executor, when its targets have no such function, or when that function
    // returns null.
    const auto orderBox = [executor] {
        const MarketOperationExecutor::Targets targets =
            executor ? executor->targets() : MarketOperationExecutor::Targets{};
        return targets.orderBox ? targets.orderBox() : nullptr;
    };
    reports.tradesFromReport = [orderBox](const ReportTableMessage& report) {
        const std::shared_ptr<OrderBox> box = orderBox();
        // The order store turns the report's table into trades; without one the list is empty, and
        // the same goes for orders below.
        return box ? box->tradesFromReport(report) : std::vector<Trade>{};
    };
    reports.ordersFromReport = [orderBox](const ReportTableMessage& report) {
        const std::shared_ptr<OrderBox> box = orderBox();
        return box ? box->ordersFromReport(report) : std::vector<Order>{};
    };
    return reports;
}

// Gives a function that makes a new column at each call, from the context and the panel ids passed
// to it, and captures nothing itself.
decltype(PanelContext::tradeColumn) makeTradeColumnMaker() {
    return [](const PanelContext& context, std::shared_ptr<MarketOperationsBuilder> builder,
              KXPanelId outPanelID, KXPanelId innerPanelID) {
        // One owner for the widget and the delegate: the panel's column.
        std::shared_ptr<ChartTradingController> column(
            ChartTradingController::makeController(context, std::move(builder), outPanelID, innerPanelID)
                .release());
        PanelContext::TradeColumn made;
        // The view and the delegate are two handles on the same object, which is destroyed when
        // the last copy of either is gone.
        made.view = column;
        made.delegate = column;
        // The callbacks hold the column weakly, so one that is kept longer does not prolong the
        // column's life. Once the column is gone, refresh does nothing.
        made.refresh = [weak = std::weak_ptr<ChartTradingController>(column)] {
            if (const std::shared_ptr<ChartTradingController> shown = weak.lock()) {
                shown->rebuildOrderEntryViews();
                shown->validateHotButtons();
                shown->updateTradeButtonErrors(ValidationLevel::level1);
            }
        };
        made.properties = [weak = std::weak_ptr<ChartTradingController>(column)](EPropertyGroupID group) {
            const std::shared_ptr<ChartTradingController> shown = weak.lock();
            // An empty property list stands for a column that is gone.
            return shown ? shown->buildProperties(group) : DynPropertyList{};
        };
        made.tellAnswersOn = [weak = std::weak_ptr<ChartTradingController>(column)](
                                 std::function<void(const std::string& text)> line) {
            if (const std::shared_ptr<ChartTradingController> shown = weak.lock()) {
                // Replaces the earlier listener, so one receives the answers at a time.
                shown->tellAnswer = std::move(line);
            }
        };
        return made;
    };
}

// The parts are taken by value and moved out one after another, so the order of the lines matters:
// a part needed twice has to be copied before its move or read from the context after it.
PanelContext makePanelContext(Session& session, PanelContextParts parts) {
    PanelContext context;
    // Copies the executor and has to stay ahead of the move into the order commands below. After
    // that move the pointer would be null, and the trades and orders of a report would come out
    // empty.
    context.reports = makeReports(session, parts.executor);
    // The caller's notification centre comes first; the session's serves when none was given.
    context.notifications = parts.notifications ? std::move(parts.notifications) : session.notifications();
    context.lookups = makeSessionLookups(session);
    // makeSessionLookups has put the session's centre in. It is replaced so that lookups and
    // panels use the same one, before the order commands receive the lookups.
    context.lookups.notifications = context.notifications;
    // The context shares ownership of the queue. shared_from_this requires that a shared pointer
    // already owns it and throws otherwise.
    context.tradeQueue = session.queues().tradeQueue().shared_from_this();
    context.quotes = makeSessionQuoteStore(session);
    // The scanner store gets a function, so it asks the session for the current store instead of
    // holding one.
    context.scanners =
        std::make_shared<AlgorithmBoxPanelScannerStore>([&session] { return session.algorithmBox(); });
    // The show is the root's to fill: the window opens over the main window.
    context.snapshots.store = [&session] { return session.snapshotBox(); };
    context.orders = PanelOrderCommands::overExecutor(std::move(parts.executor), context.lookups);
    context.connection.status = [&session] { return session.sessionStatus(); };
    context.connection.hasServer = [&session] { return session.hasServer(); };
    context.connection.isTradingUnlocked = [&session] { return session.isTradingUnlocked(); };
    context.connection.setTradingUnlocked = [&session](bool unlocked) {
        session.setIsTradingUnlocked(unlocked);
    };
    context.connection.tradingUnlockLogic = [&session] { return session.tradingUnlockLogic(); };
    context.connection.isSilent = [&session] { return session.isConnectionSilent(); };
    // The same call as logout below, but without a reason.
    context.connection.disconnect = [&session] { session.stop(std::nullopt); };
    context.connection.logout = [&session](std::optional<std::string> reason) {
        session.stop(std::move(reason));
    };
    context.connection.addSystemEvent = [&session](const std::string& title, const std::string& information) {
        // The time is taken before the event is queued, so the entry shows when it happened and
        // not when the queue reached it. The cast cuts to whole milliseconds: 12.3459 seconds
        // become 12.345.
        const Date now =
            std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
        // The two texts are captured as copies, because the references may be gone by the time the
        // queue runs the task. The log is also looked up inside the task, so the one current at
        // that time gets the event.
        session.queues().tradeQueue().async([&session, title, information, now] {
            if (const auto log = session.eventLogBox()) {
                log->addEvent(SessionEvent{SessionEvent::kSystem, title, information, now}, false);
            }
        });
    };
    context.connection.requestTradingUnlock = [&session](const std::string& password) {
        session.requestTradingUnlock(password);
    };
    context.connection.verificationDescription = [&session] { return session.verificationDescription(); };
    context.requests = [&session] { return session.requests(); };
    context.messageLog.setEnabled = [&session](bool enabled) { session.setLoggingEnabled(enabled); };
    // The listener is passed weakly, so setting it here does not keep it alive.
    context.messageLog.setListener = [&session](std::weak_ptr<SessionLoggingDelegate> listener) {
        session.setLoggingDelegate(std::move(listener));
    };
    context.messageLog.isListener = [&session](const SessionLoggingDelegate* listener) {
        return session.isLoggingDelegate(listener);
    };
    context.messageLog.handOver = [&session](std::vector<std::shared_ptr<KXMessageWrapper>> records) {
        // Takes the place of the records the session had cached; it does not add to them.
        session.replaceCachedLogs(std::move(records));
    };
    context.links = std::move(parts.links);
    context.hotKeys = std::move(parts.hotKeys);
    context.workspaces = std::move(parts.workspaces);
    context.properties = std::move(parts.properties);
    context.settings = std::move(parts.settings);
    // Reads the settings and the workspaces from the context, since the moves above have emptied
    // the ones in parts. Using parts here would build a selector without its settings callbacks.
    context.lookups.selector = makeSelectorSupport(session, context.settings, context.workspaces);
    // Without a manager the login callbacks keep their default state.
    if (parts.initialSymbols != nullptr) {
        context.login = makeInitialSymbolsLogin(*parts.initialSymbols);
    }
    context.dataSource = makeDataSourceServices(session);
    context.watchLists = std::move(parts.watchLists);
    context.trading.quoteBox = [&session]() -> std::shared_ptr<QuoteBox> {
        // The session owns its quote store for its whole life.
        return std::shared_ptr<QuoteBox>(std::shared_ptr<QuoteBox>{}, &session.quoteBox());
    };
    context.profitForClose = makeProfitForClose(session);
    context.alorts = makeAlortRequests(session);
    context.brokerMessages = makeBrokerMessages(session);
    context.products = makeProducts(session);
    context.tradeColumn = makeTradeColumnMaker();
    context.barSeries = makeCashItemEnvironment(session);
    context.history.loadTrades = [&session](const ReloadHistoryParams& params,
                                            std::weak_ptr<HistoryLoaderDelegate> delegate) {
        const auto server = session.server();
        const std::shared_ptr<HistoryLoaderDelegate> owner = delegate.lock();
        // False tells the caller that no load was started, here because there is no server or the
        // delegate is already gone.
        if (!server || !owner)
            return false;
        // The request is made with the weak pointer, while the locked one keeps the delegate alive
        // for the length of this call. The answer is true when loadHistory returned a value.
        return server->loadHistory(ChartHistoryRequest::make(params, delegate), owner).has_value();
    };
    context.trading.crossRate = [&session](const std::string& from, const std::string& to) {
        return session.quoteBox().crossRate(from, to);
    };
    context.trading.settingsRules = [&session] { return session.settingsRules(); };
    context.accounts.setAssetTradeSymbols = [&session](const std::string& assetName,
                                                       const std::vector<SymbolID>& ids) {
        if (const auto accounts = session.accountBox()) {
            // Replaces nothing and reports nothing when no account store exists; the symbols are
            // then dropped.
            accounts->setAssetTradeSymbols(assetName, ids);
        }
    };
    // The conversion is fetched once, here, whereas the commission store on the next line is
    // fetched at each call.
    context.trading.commissions = session.commissionConversion();
    context.commissions = [&session] { return session.commissionBox(); };
    context.trading.addErrorEvent = [&session](const std::string& text) {
        if (const auto log = session.eventLogBox()) {
            log->addErrorEvent(text);
        }
    };
    context.trading.addPositionModifyEvent = [&session](const Position& position) {
        if (const auto log = session.eventLogBox()) {
            // The action is fixed to modify, so this callback serves for changed positions and not
            // for closed ones.
            log->addPositionRequestEvent(position, PositionAction::modify);
        }
    };
    context.trading.disableRegionalFormattingNumbers = [&session] {
        const auto common = session.settings();
        // Missing common settings count as false, which leaves the regional number format switched
        // on.
        return common && common->disableRegionalFormattingNumbers();
    };
    return context;
}

SettingsSession makeSettingsSession(Session& session) {
    SettingsSession settings;
    settings.lookups = makeSessionLookups(session);
    // A second set of lookups over the session's setup cache. It is given the cache function
    // alone, so its notifications, wording and symbol requests stay at their defaults, unlike
    // those of the set above.
    settings.setupLookups = SessionLookups([&session] { return session.setupDataCache(); });
    settings.useCommonSettings = [&session](std::shared_ptr<const ICommonSettings> common) {
        session.setSettings(std::move(common));
    };
    settings.runSendLogTimer = [&session](bool running) {
        // One flag covers both directions: true starts the timer and false stops it.
        if (running) {
            session.logBox().startSendLogTimer();
        } else {
            session.logBox().stopSendLogTimer();
        }
    };
    settings.requests = [&session]() -> std::shared_ptr<ServerRequests> {
        // Gives the senders only while the session has a server. The context's own requests
        // callback does not make this test, so the settings see null in cases where a panel may
        // not.
        return session.hasServer() ? session.requests() : nullptr;
    };
    settings.setAutoReconnect = [&session](bool value) { session.setAutoReconnect(value); };
    settings.status = [&session] { return session.sessionStatus(); };
    settings.rules = [&session] { return session.settingsRules(); };
    return settings;
}

} // namespace quantelo
