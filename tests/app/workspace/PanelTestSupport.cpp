/*
 * Builds the session that panels under test live in and records what they ask of it. PanelSession
 * fills a PanelContext with look-ups over its own cache, the recording stores, a link manager and
 * settings, then adds three instruments and a workspace. A new session becomes the active one and
 * its destructor puts the previous one back, so nested sessions must end in the reverse order of
 * their making. A ProbePanel made without a context takes the active session's.
 */
#include "PanelTestSupport.h"

#include "accounts/Account.h"
#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "settings/Settings.h"
#include "support/SymbolBuilder.h"
#include "workspace/panel/LinkManager.h"
#include "workspace/records/Workspace.h"

#include <string>
#include <utility>

namespace quantelo::test {

namespace {
// Answers a reference to the one slot, so that sessions can exchange what it holds. The slot owns
// nothing and is null while no session is alive.
PanelSession*& activeSession() {
    static PanelSession* session = nullptr;
    return session;
}

// Only the tradable's ID goes into the text, so symbols of two routes with the same tradable read
// alike.
std::string quoteCall(char sign, KXSubscriptionType kind, const SymbolID& symbolID) {
    return sign + std::to_string(static_cast<int>(kind)) + "@" + std::to_string(symbolID.tradableID());
}
} // namespace

// The listener is neither recorded nor kept alive: a test sees what was asked for, not by whom.
void RecordingQuoteStore::subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                                    const std::shared_ptr<IQuoteListener>& listener) {
    (void)listener;
    calls.push_back(quoteCall('+', kind, symbolID));
}

void RecordingQuoteStore::unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                                      const std::shared_ptr<IQuoteListener>& listener) {
    (void)listener;
    calls.push_back(quoteCall('-', kind, symbolID));
}

void RecordingOrderCommands::cancelLastOrder(std::int64_t accountID,
                                             const std::optional<SymbolID>& symbolID) {
    (void)accountID;
    (void)symbolID;
    calls.emplace_back("cancelLastOrder");
}

void RecordingOrderCommands::cancelOrders(std::function<bool(const Order&)> filter) {
    // Looks at the filter before the move below, after which its content is unspecified. An empty
    // filter means all orders, and it replaces an earlier lastOrderFilter as well.
    calls.emplace_back(filter ? "cancelOrders(filter)" : "cancelOrders(all)");
    lastOrderFilter = std::move(filter);
}

void RecordingOrderCommands::cancelLastPriceOrders(MarketOperationType side,
                                                   std::shared_ptr<const SymbolInfo> symbol,
                                                   std::shared_ptr<const Account> account) {
    (void)symbol;
    (void)account;
    calls.emplace_back(side == MarketOperationType::buy ? "cancelLastPriceOrders(buy)"
                                                        : "cancelLastPriceOrders(sell)");
}

void RecordingOrderCommands::closePositions(std::function<bool(const Position&)> filter) {
    calls.emplace_back(filter ? "closePositions(filter)" : "closePositions(all)");
    // Runs inside the call, so whatever the hook changes is in place before the panel gets control
    // back.
    if (whileClosing) {
        whileClosing();
    }
}

ProbePanel::ProbePanel() : ProbePanel(PanelSession::activeContext()) {}

ProbePanel::ProbePanel(const PanelContext& context) : BaseViewController(context) {
    // Made once for each panel, so getProperties hands out the same row each time and a changed
    // value survives a rebuild.
    flag = std::make_shared<CheckListDynProperty>(true, "probe.flag", "Flag", EPropertyGroupID::general,
                                                  EPropertySubGroupID::general);
}

const PanelContext& PanelSession::activeContext() {
    // Static, so that the reference answered without a session stays valid. A reference to a
    // session's context lasts only as long as that session.
    static const PanelContext empty;
    return activeSession() ? activeSession()->context : empty;
}

PanelSession::PanelSession() {
    context.lookups = SessionLookups::over(cache_);
    context.quotes = quotes;
    context.orders = orders;
    // The lambda holds a share of the cache, so the cache lives at least as long as the link
    // manager can ask for it.
    context.links = std::make_shared<LinkManager>([cache = cache_] { return cache; });
    context.settings = Settings::makeForTesting();
    previous_ = std::exchange(activeSession(), this);
    workspaceApplication();
    // Needs the settings and links set above, which it dereferences, and must come before
    // addSymbol, as it drops the symbols.
    clear();
    addSymbol(1, kSeenGroup);
    addSymbol(2, kSeenGroup);
    addSymbol(3, kHiddenGroup);
    manager_ = std::make_shared<WorkspaceManager>();
    // workspace() answers the first entry without checking, so the list must not be empty.
    manager_->workspaces = {std::make_shared<Workspace>()};
    context.workspaces = manager_;
}

PanelSession::~PanelSession() {
    // The cache, settings and links are held by shared pointers that others may still have, so
    // they are emptied here and not just let go.
    clear();
    activeSession() = previous_;
}

void PanelSession::clear() {
    cache_->accountsDictionary.removeAll();
    cache_->symbolsDictionary.set(nullptr);
    cache_->setMainUsersAccount(nullptr);
    context.settings->pCurrentSymbolId.reset();
    context.settings->pTradingAccountId.reset();
    context.links->reset();
}

void PanelSession::addSymbol(std::int64_t tradable, std::int64_t group) {
    auto route = std::make_shared<Route>();
    route->routeID = kRoute;
    auto instrument = std::make_shared<Instrument>();
    instrument->instrumentGroupID = group;
    // Tradable 2 gets instrument 102, so a mix-up of the two IDs shows in a test.
    instrument->instrumentID = static_cast<std::int32_t>(100 + tradable);
    auto symbols = cache_->symbolsDictionary.get();
    // After clear there is no dictionary: the first symbol makes one and the following ones join
    // it.
    if (!symbols) {
        symbols = std::make_shared<DataCache::SymbolDictionary>();
        cache_->symbolsDictionary.set(symbols);
    }
    symbols->setValue(SymbolBuilder().id(symbol(tradable)).instrument(instrument).route(route).shared(),
                      symbol(tradable));
}

// Null for a tradable that was never added. A dictionary must be in place, as the constructor
// leaves it.
std::shared_ptr<const SymbolInfo> PanelSession::symbolInfo(std::int64_t tradable) const {
    return cache_->symbolsDictionary.get()->valueForKey(symbol(tradable)).value_or(nullptr);
}

std::shared_ptr<const Account> PanelSession::addAccount(std::int64_t id, bool main, bool linkedWorkspace) {
    auto account = std::make_shared<Account>();
    account->accountID = id;
    account->name = "account " + std::to_string(id);
    // Covers group 10 on route 7, so tradables 1 and 2 are visible and tradable 3, in group 20, is
    // not.
    account->rules.visibilityInstrumentGroup = {kSeenGroup};
    account->rules.visibilityRoutes = {kRoute};
    account->rules.allowAccountLinkedWorkspace = linkedWorkspace;
    // Stored only once its rules are set, so no reader of the cache meets an account without them.
    cache_->accountsDictionary.setValue(account, id);
    if (main) {
        cache_->setMainUsersAccount(account);
    }
    return account;
}

} // namespace quantelo::test
