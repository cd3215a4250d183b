/*
 * Builds the in-memory data that table panel tests run on: a session fills a panel context with
 * its own cache, links, settings and quote log, and a panel shows rows made from plain records. A
 * static pointer names the active session; each new session remembers the one before it and puts
 * it back when destroyed. A panel made without a context takes the active session's. Records are
 * copied into row objects, and the columns read their values back from those.
 */
#include "TablePanelTestSupport.h"

#include "TableTestSupport.h"

#include "accounts/Account.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "settings/Settings.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/model/DecimalColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "workspace/panel/LinkManager.h"
#include "workspace/records/Workspace.h"

#include <QCoreApplication>

#include <utility>

namespace quantelo::test {

namespace {

// The cast is unchecked: the row's object must be a PanelRecord, as it is for rows made by
// loadRows. The reference is good only while the row keeps that object.
const PanelRecord& panelRecordOf(const RowItem& row) {
    return *static_cast<const PanelRecord*>(row.object.get());
}

class PanelRecordRow : public RowItem {
public:
    using RowItem::RowItem;
    bool belongsToAccount() const override { return true; }
    // A record that sets no account yields "0", not an empty optional.
    std::optional<std::string> accountID() const override {
        return std::to_string(panelRecordOf(*this).account);
    }
};

// The route is not part of the text, so equal tradables on two routes are logged alike.
std::string panelQuoteCall(char sign, KXSubscriptionType kind, const SymbolID& symbolID) {
    return sign + std::to_string(static_cast<int>(kind)) + "@" + std::to_string(symbolID.tradableID());
}

} // namespace

void RecordsAdapter::createColumns() {
    auto name = std::make_shared<ColumnItem>("panel.name", false, true, Qt::AlignLeft,
                                             ColumnFilterType::quick, false);
    name->width = 150;
    name->stringValue = [](const RowItem& row) { return std::optional(panelRecordOf(row).name); };
    // Only name and group get a grouping value here; price and time set just a real value.
    name->groupingValue = name->stringValue;
    auto price = std::make_shared<DecimalColumnItem>("panel.price", false, true, Qt::AlignRight,
                                                     ColumnFilterType::value, false);
    price->width = 100;
    price->realValue = [](const RowItem& row) { return std::optional(panelRecordOf(row).price); };
    auto group = std::make_shared<ColumnItem>("panel.group", false, true, Qt::AlignLeft,
                                              ColumnFilterType::simple, false);
    group->width = 100;
    group->stringValue = [](const RowItem& row) { return std::optional(panelRecordOf(row).group); };
    group->groupingValue = group->stringValue;
    auto time =
        std::make_shared<ColumnItem>("panel.time", false, true, Qt::AlignLeft, ColumnFilterType::date, false);
    time->width = 100;
    time->realValue = [](const RowItem& row) { return std::optional(panelRecordOf(row).time); };
    // A braced list needs one element type, so price, the only DecimalColumnItem, is cast to its
    // base. The order of the list is the order in which the columns are appended.
    for (const auto& column : {name, std::static_pointer_cast<ColumnItem>(price), group, time}) {
        columnsDictionary.append(column);
    }
}

void RecordsAdapter::loadRows() {
    ++loads;
    // Clearing first lets a repeated load replace the rows instead of doubling them.
    arrayRowItems.clear();
    for (const auto& record : records) {
        // Each row holds its own copy of the record, so a change to records shows only after the
        // next loadRows.
        arrayRowItems.push_back(
            RowItem::make<PanelRecordRow>(&columnsDictionary, std::make_shared<PanelRecord>(record)));
    }
    applyFilter();
}

void SubscriptionLog::subscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                                const std::shared_ptr<IQuoteListener>& /*listener*/) {
    calls.push_back(panelQuoteCall('+', kind, symbolID));
}

void SubscriptionLog::unsubscribe(KXSubscriptionType kind, const SymbolID& symbolID,
                                  const std::shared_ptr<IQuoteListener>& /*listener*/) {
    calls.push_back(panelQuoteCall('-', kind, symbolID));
}

namespace {
// Returns a reference to the pointer so that the session can assign through it; null means no
// session is alive.
TablePanelSession*& activeTableSession() {
    static TablePanelSession* session = nullptr;
    return session;
}
} // namespace

RecordsPanel::RecordsPanel(std::vector<PanelRecord> records)
    : RecordsPanel(TablePanelSession::activeContext(), std::move(records)) {}

RecordsPanel::RecordsPanel(const PanelContext& context, std::vector<PanelRecord> records)
    : TableViewController(context) {
    adapter = std::make_shared<RecordsAdapter>();
    // The records go in before setUp and setAdapter, so a load started by either would find them.
    adapter->records = std::move(records);
    adapter->setUp();
    quickTable()->setAdapter(adapter);
    resize(500, 300);
}

const PanelContext& TablePanelSession::activeContext() {
    // Static, so the returned reference stays valid after the call.
    static const PanelContext empty;
    return activeTableSession() ? activeTableSession()->context : empty;
}

TablePanelSession::TablePanelSession() {
    context.lookups = SessionLookups::over(cache_);
    context.quotes = quotes;
    // The lambda holds its own shared pointer, so the link manager keeps the cache alive.
    context.links = std::make_shared<LinkManager>([cache = cache_] { return cache; });
    context.settings = Settings::makeForTesting();
    // Sessions nest: with A alive, making B stores A in previous_ and activates B, and destroying
    // B activates A again. They must therefore be destroyed in the reverse order of their making.
    previous_ = std::exchange(activeTableSession(), this);
    tablesApplication();
    // clear() dereferences the context's settings and links, so it has to come after both are set.
    clear();
    manager_ = std::make_shared<WorkspaceManager>();
    // workspace() returns the front element, so the list must not be empty.
    manager_->workspaces = {std::make_shared<Workspace>()};
    context.workspaces = manager_;
}

TablePanelSession::~TablePanelSession() {
    clear();
    activeTableSession() = previous_;
}

void TablePanelSession::clear() {
    cache_->accountsDictionary.removeAll();
    cache_->symbolsDictionary.set(nullptr);
    cache_->symbolsByTradableID.set({});
    cache_->setMainUsersAccount(nullptr);
    // The destructor runs this too, so a test that replaces the context's settings or links must
    // not leave them null.
    context.settings->pCurrentSymbolId.reset();
    context.settings->pTradingAccountId.reset();
    context.links->reset();
}

std::shared_ptr<const SymbolInfo> TablePanelSession::addSymbol(std::int64_t tradable,
                                                               std::uint64_t tradeMode) {
    auto route = std::make_shared<Route>();
    // The route number depends on the trade mode: the default mode 2 gives 7 + 2 = 9, so tradable
    // 5 becomes SymbolID(9, 5), named "S5". Look the symbol up by that id, not by kRoute alone.
    // The same tradable with another mode is a separate symbol.
    route->routeID = kRoute + static_cast<std::int32_t>(tradeMode);
    route->tradeMode = tradeMode;
    auto symbols = cache_->symbolsDictionary.get();
    // clear() leaves the dictionary null, so the first symbol makes one; later symbols join those
    // already there.
    if (!symbols) {
        symbols = std::make_shared<DataCache::SymbolDictionary>();
        cache_->symbolsDictionary.set(symbols);
    }
    const SymbolID id(route->routeID, tradable);
    auto symbol = SymbolBuilder().id(id).name("S" + std::to_string(tradable)).route(route).shared();
    symbols->setValue(symbol, id);
    return symbol;
}

std::shared_ptr<const Account> TablePanelSession::addAccount(std::int64_t id) {
    auto account = std::make_shared<Account>();
    account->accountID = id;
    account->name = "account " + std::to_string(id);
    cache_->accountsDictionary.setValue(account, id);
    return account;
}

// Work on the hand-driven queue may post to the application's queue and the other way round. The
// second main->drain() runs what drainMainQueue() put on the hand-driven queue.
void TablePanelSession::drain() {
    main->drain();
    drainMainQueue();
    main->drain();
}

} // namespace quantelo::test
