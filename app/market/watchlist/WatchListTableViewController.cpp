/*
 * Shows one named list of instruments as a live table and lets the user create, rename, delete,
 * fill and clear such lists. The lists themselves sit in lists_, over a shared manager; the
 * adapter turns the current list into rows, and the feed maps instruments to those rows so that a
 * quote redraws only what it touches. Quotes are merely noted as they arrive, and a timer on a
 * serial queue turns the notes into ticks that are applied to the table on the main thread. A
 * change of list has to reach the adapter, the feed, the quote subscriptions and the list menu,
 * which is why reloadCurrentList and subscribeCurrentSymbols tend to be called together. Symbols
 * the data cache does not know yet wait in lists_ until their instrument arrives.
 */
#include "market/watchlist/WatchListTableViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/KXAddButton.h"
#include "controls/views/CustomMenuItem.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "market/watchlist/WatchListRowItem.h"
#include "market/watchlist/WatchListTableAdapter.h"
#include "platform/MainQueue.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "platform/SerialQueue.h"
#include "platform/TimerSource.h"
#include "protocol/LocalizationUtilsFormat.h"
#include "protocol/MarketDataEnums.h"
#include "session/connection/SessionNotification.h"
#include "settings/Settings.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/Validator.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

QString text(const char* key) { return QString::fromStdString(localized(key)); }

// currentListName returns a reference, so the empty name has to be an object that outlives the
// call; a temporary would dangle.
const std::string& emptyName() {
    static const std::string empty;
    return empty;
}

// The cast from the row's untyped object is valid only for rows that symbolOf recognises. Other
// rows, such as those without an instrument behind them, give null, and callers must test for it.
std::shared_ptr<const SymbolInfo> rowSymbol(const RowItem& row) {
    if (WatchListRowItem::symbolOf(row) == nullptr) {
        return nullptr;
    }
    return std::static_pointer_cast<const SymbolInfo>(row.object);
}

// Hands a tick's work to the table on the main thread.
void applyTick(const QPointer<QuickTable>& table, WatchListQuoteFeed::Tick tick) {
    // An empty tick posts nothing, so a quiet market costs the main thread no work at the timer's
    // pace.
    if (tick.empty()) {
        return;
    }
    // The tick is computed on the timer's queue, but the table may be touched only on the main
    // thread. The guarded table pointer is therefore tested inside the posted block, as the table
    // can be destroyed between posting and running.
    MainQueue::async([table, tick = std::move(tick)]() mutable {
        assertOnMainThread();
        if (!table) {
            return;
        }
        if (tick.allRows) {
            table->reloadIfNeeded();
        } else {
            table->reloadRowsIfNeeded(std::move(tick.rows));
        }
    });
}

} // namespace

WatchListTableViewController::WatchListTableViewController(const PanelContext& context,
                                                           WatchListPanelServices services)
    : TableViewController(context), services_(std::move(services)), manager_(context.watchLists) {
    // Without a watchlist manager lists_ stays null. The methods that work on lists test for this
    // first and then do nothing, or give an empty name or no symbols.
    if (manager_) {
        lists_ = std::make_unique<WatchListSymbolLists>(*manager_, this);
    }
    identifierPanel = kIdentifier;
    tableIdentifierPanel = kIdentifier;
    QPointer<WatchListTableViewController> weak(this);
    WatchListTableAdapter::Sources sources;
    sources.lookups = context.lookups;
    sources.forbiddenColumns = services_.forbiddenColumns;
    // The first positive delay among the instrument's quote subscriptions.
    sources.quoteDelay = [dataSource = context.dataSource](const SymbolID& symbolID) {
        return dataSource.quoteDelay(symbolID,
                                     {KXSubscriptionType::quoteLevel1, KXSubscriptionType::quoteLevel2,
                                      KXSubscriptionType::quoteLevel3, KXSubscriptionType::idbm});
    };
    // The adapter is shared and keeps this closure, so it holds the panel through a guarded
    // pointer. The account is looked up at each call instead of being captured, which lets prices
    // follow a later choice in the toolbar.
    sources.toolbarAccount = [weak]() -> std::shared_ptr<const Account> {
        if (!weak) {
            return nullptr;
        }
        const std::shared_ptr<Workspace> workspace = weak->currentWorkspace();
        const std::shared_ptr<DataCache> cache = weak->panelContext().lookups.dataCache();
        return workspace ? workspace->toolbarPreferences.widgetAccount({LocalAccountType::link}, cache.get())
                         : nullptr;
    };
    adapter_ = std::make_shared<WatchListTableAdapter>(std::move(sources));
    adapter_->setUp(false);
    quickTable()->setAdapter(adapter_);

    removeSelectedItem = new QAction(text("panel.watchlist.menu.RemoveInstrument"), this);
    addSymbolsItem = new QAction(text("panel.watchlist.menu.AddSymbols"), this);
    clearCurrentListItem = new QAction(text("panel.watchlist.menu.ClearCurrentList"), this);
    symbolListsItem = new QAction(text("panel.watchlist.menu.SymbolLists"), this);
    connect(removeSelectedItem, &QAction::triggered, this, [this] { removeSelectedSymbols(true); });
    connect(addSymbolsItem, &QAction::triggered, this, [this] { showInstrumentLookup(); });
    connect(clearCurrentListItem, &QAction::triggered, this, [this] { removeAllSymbols(); });

    addSymbolButton = new KXAddButton(this);
    addSymbolButton->setFixedSize(21, 21);
    addSymbolButton->setObjectName(QStringLiteral("WatchListAddSymbolButton"));
    connect(addSymbolButton, &QAbstractButton::clicked, this, [this] { showInstrumentLookup(); });
    listMenu = new QMenu(this);
    listMenu->setMinimumWidth(130);
    listMenu->setObjectName(QStringLiteral("WatchListListMenu"));
    listPopupButton = new QToolButton(this);
    listPopupButton->setFixedSize(140, 21);
    listPopupButton->setPopupMode(QToolButton::InstantPopup);
    listPopupButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    listPopupButton->setMenu(listMenu);
    listPopupButton->setObjectName(QStringLiteral("WatchListListPopUp"));
    // The same menu serves the toolbar button and, as a submenu, the table's context menu. Hiding
    // either menu takes the submenu entry out again; the second of two such signals finds the flag
    // cleared and does nothing.
    connect(listMenu, &QMenu::aboutToShow, this, [this] { listPopupButtonAction(); });
    connect(listMenu, &QMenu::aboutToHide, this, [this] { removeSymbolListsContextMenuItem(); });
    connect(tableViewMenu, &QMenu::aboutToHide, this, [this] { removeSymbolListsContextMenuItem(); });
    resize(720, 360);
}

WatchListTableViewController::~WatchListTableViewController() {
    // No quote call reaches the panel from here on; the timer's last tick
    // holds the feed, not the panel.
    stopQuoteUpdates();
    *alive_ = false;
    observers_.clear();
    if (updateTimer_) {
        updateTimer_->cancel();
        updateTimer_.reset();
    }
    quoteStore().scheduleSubscriptionUpdate();
}

// Without lists the name is empty, the same answer as for a panel that has lists but no current
// one. The reference points into lists_, so copy the name before calling anything that changes the
// current list.
const std::string& WatchListTableViewController::currentListName() const {
    return lists_ ? lists_->currentListName : emptyName();
}

// No value means there is no current list to show, which differs from a list that exists and is
// empty. reloadCurrentList passes that difference on to the adapter.
std::optional<WatchListSymbols> WatchListTableViewController::currentSymbols() const {
    return lists_ ? lists_->currentSymbols() : std::nullopt;
}

// ---- Saved form

void WatchListTableViewController::encode(nlohmann::ordered_json& object) {
    TableViewController::encode(object);
    object[kCurrentListNameKey] = currentListName();
    // The lists go with the panels' state, without a notice.
    if (manager_) {
        manager_->writeLists();
    }
}

void WatchListTableViewController::initFromDecoder(const nlohmann::json& object) {
    TableViewController::initFromDecoder(object);
    // The base call has to come first, because it restores the table state examined here. Only a
    // panel saved without a sort key gets the ascending instrument sort; a saved sort is kept.
    if (quickTableRestored->sortDescriptor().key.empty()) {
        quickTableRestored->setSortDescriptor(QuickTableSortDescriptor{kInstrumentColumn, true});
    }
    const auto name = object.find(kCurrentListNameKey);
    // A missing name, or one that is not a string, leaves the current name as it was. If the lists
    // are not loaded yet the name is only remembered, and the rows come with a later reload.
    if (name != object.end() && name->is_string() && lists_) {
        lists_->currentListName = name->get<std::string>();
        if (!lists_->currentListName.empty() && !lists_->lists().empty()) {
            reloadCurrentList();
        }
    }
}

// ---- View set-up

void WatchListTableViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    startUpdateTimer();
    setName(text(kIdentifier));
    availableShowTotalDynProperty = false;

    // The two controls were made in the constructor but join the toolbar here. Their order in
    // allViews is the add button first, then the list button.
    toolBar()->allViews.push_back(addSymbolButton);
    toolBar()->allViews.push_back(listPopupButton);
    toolBar()->hiddenAble = false;
    toolBar()->showFilter = false;
    toolBar()->updateFilterVisibility();

    auto* emptyLayout = new QVBoxLayout(quickTable()->emptyContentView());
    emptyLabel = new QLabel(text("panel.watchlist.noSymbols"), quickTable()->emptyContentView());
    emptyLabel->setAlignment(Qt::AlignCenter);
    emptyLabel->setObjectName(QStringLiteral("WatchListEmptyLabel"));
    emptyLayout->addWidget(emptyLabel);

    // The removal item, a separator, adding and clearing on top; the symbol
    // information right after the removal; the hot keys after the search.
    QAction* first = tableViewMenu->actions().isEmpty() ? nullptr : tableViewMenu->actions().front();
    // Inserting before the same item four times keeps the order of the calls: removal, separator,
    // add, clear, then the earlier items. The symbol information item is moved only afterwards, so
    // that the anchor is still in the menu should it be that very item. The top then reads
    // removal, symbol information, separator, add, clear.
    tableViewMenu->insertAction(first, removeSelectedItem);
    QAction* separator = new QAction(tableViewMenu);
    separator->setSeparator(true);
    tableViewMenu->insertAction(first, separator);
    tableViewMenu->insertAction(first, addSymbolsItem);
    tableViewMenu->insertAction(first, clearCurrentListItem);
    tableViewMenu->removeAction(symbolInfoItem);
    tableViewMenu->insertAction(separator, symbolInfoItem);
    if (QAction* hotKeys = showHotKeysMenuItem()) {
        const QList<QAction*> items = tableViewMenu->actions();
        const auto filter = std::find(items.begin(), items.end(), toolBar()->filterItem());
        // Three cases: without a filter item the hot keys go to the very top; with the filter item
        // last, a null anchor makes Qt append them; otherwise they go before the item that follows
        // the filter. The list cannot be empty here, as items were inserted just above.
        QAction* before = filter == items.end()              ? items.front()
                          : std::next(filter) == items.end() ? nullptr
                                                             : *std::next(filter);
        tableViewMenu->insertAction(before, hotKeys);
    }
    for (const char* key :
         {"panel.watchlist.ContractSize", "panel.watchlist.ExpirationDate", "panel.watchlist.Type"}) {
        addGroupByItem(key);
    }
    // The header menu may already hold the settings item, and the test keeps it from being added
    // again.
    if (QAction* settings = settingsMenuItem();
        settings != nullptr && !quickTable()->headerMenu()->actions().contains(settings)) {
        quickTable()->headerMenu()->addAction(settings);
    }

    // The observers are registered before loadLists is called further down, so that a change
    // notice posted by the loading finds this panel listening.
    observe();
    if (const auto funding = adapter_->columnsDictionary.column(kFundingColumn)) {
        feed_->fundingColumnShown = !funding->hidden;
    }
    // The new-list entry until the loaded lists build the rest.
    rebuildListMenu();
    if (manager_) {
        manager_->loadLists(this);
    }
    setShowTotals(false);
    // Arms the one initial sort. firstAppearance uses it up on the first show, so later shows
    // leave the user's own sort alone.
    allowSort = true;
    quickTable()->setAccessibleName(QStringLiteral("WatchListTableViewController_tableID"));
    accessControl()->setAccessibleName(QString::fromLatin1(kRegistryName));
}

// The returned handles are kept in observers_, and the destructor clears them. Most callbacks
// capture the bare panel pointer, so a registration must not be kept anywhere that outlives the
// panel.
void WatchListTableViewController::observe() {
    const std::shared_ptr<NotificationCenter>& center = panelContext().notifications;
    observers_.push_back(quantelo::observe(center, StoreNotification::instrumentUpdated(),
                                           [this](const Notification& note) { updateInstrument(note); }));
    // A session change can alter what cells show without any quote arriving, so the rows are
    // reloaded directly and not through the feed.
    for (const std::string& name :
         {StoreNotification::sessionUpdate(), StoreNotification::sessionStatusUpdate()}) {
        observers_.push_back(
            quantelo::observe(center, name, [this](const Notification&) { quickTable()->reloadIfNeeded(); }));
    }
    observers_.push_back(quantelo::observe(center, StoreNotification::responseToSubscribe(),
                                           [this](const Notification&) { responseToSubscribe(); }));
    observers_.push_back(quantelo::observe(center, WatchListManager::kSubscribeNotification,
                                           [this](const Notification&) { subscribeCurrentSymbols(); }));
    observers_.push_back(quantelo::observe(center, WatchListManager::kDidChangeNotification,
                                           [this](const Notification& note) { listDidChange(note); }));
    // Stale prices are painted as such while the platform is silent or the
    // session reconnects.
    for (const std::string& name : {SessionNotification::connectionSilenceDidChange(),
                                    SessionNotification::connectionStatusDidChanged()}) {
        observers_.push_back(
            quantelo::observe(center, name, [this](const Notification&) { quickTable()->update(); }));
    }
}

// The silence check is optional, and without it only the session status decides. Both reconnect
// states count as stale: preparing to reconnect and reconnecting.
bool WatchListTableViewController::showsStalePrices() const {
    const PanelContext::Connection& connection = panelContext().connection;
    if (connection.isSilent && connection.isSilent()) {
        return true;
    }
    const SessionStatus status = panelContext().sessionStatus();
    return status == SessionStatus::prepareReconnect || status == SessionStatus::reconnecting;
}

// While prices are stale the cells take the disabled text colour and no background of their own,
// which also overrides the usual colours of the base class. The symbol column is left out because
// an instrument's name does not go stale.
TableViewController::CellColors
WatchListTableViewController::quickTableCellColors(QuickTable& table, ColumnItem& column, RowItem& row) {
    if (showsStalePrices() && column.identifier != localizedKey(QuoteInfoData::symbol)) {
        return {Colors::shared().disabledButtonText(), std::nullopt};
    }
    return TableViewController::quickTableCellColors(table, column, row);
}

// Subscribing again on each show also covers symbols whose instrument became known while the panel
// was hidden. firstAppearance comes after the base class has handled the event.
void WatchListTableViewController::showEvent(QShowEvent* event) {
    TableViewController::showEvent(event);
    quickTable()->needCellDashBorder = true;
    subscribeCurrentSymbols();
    firstAppearance();
}

void WatchListTableViewController::firstAppearance() {
    // Only a newly made panel is sorted here. A restored one got its sort in initFromDecoder, and
    // sorting again would discard what the user had saved.
    if (isNewController && allowSort) {
        quickTable()->sortByColumn(kInstrumentColumn, true);
        // A hidden column sorts nothing now: the sort holds for when it shows.
        if (quickTable()->sortDescriptor().key != kInstrumentColumn) {
            quickTable()->setSortDescriptor(QuickTableSortDescriptor{kInstrumentColumn, true});
        }
    }
    allowSort = false;
}

// The base class sees the key first; Return and the keypad's Enter then open the symbol entry,
// whatever the base did with the event.
void WatchListTableViewController::keyPressEvent(QKeyEvent* event) {
    TableViewController::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        showSymbolEntry();
    }
}

// ---- Quotes

void WatchListTableViewController::startUpdateTimer() {
    // One timer per panel: a second call returns at once, so a running timer is neither replaced
    // nor doubled.
    if (updateTimer_) {
        return;
    }
    // Ticks run on the trade queue the panel was given, or on a private serial queue when there is
    // none. Either way they run one after another, so a slow tick does not overlap the next.
    std::shared_ptr<SerialQueue> queue = panelContext().tradeQueue;
    if (!queue) {
        queue = std::make_shared<SerialQueue>("watchlist_ticks");
    }
    updateTimer_ = TimerSource::create(std::move(queue));
    // The first firing is due at once and later ones follow at kUpdateInterval. Nothing fires
    // before resume, so the handler is in place by then.
    updateTimer_->schedule(TimerSource::Clock::now(), kUpdateInterval);
    const std::weak_ptr<WatchListQuoteFeed> weakFeed = feed_;
    const QPointer<QuickTable> table(quickTable());
    // The handler runs off the main thread and may still be running while the panel is destroyed.
    // It therefore captures the feed weakly and the table through a guarded pointer, and must
    // never capture the panel. Locking the feed keeps it alive for the length of the tick.
    updateTimer_->setEventHandler([weakFeed, table] {
        if (const std::shared_ptr<WatchListQuoteFeed> feed = weakFeed.lock()) {
            applyTick(table, feed->tick(WatchListQuoteFeed::Clock::now()));
        }
    });
    updateTimer_->resume();
}

// Runs one tick at once on the calling thread. applyTick gets a copy, so the caller can still
// examine the returned tick, but the table itself changes only when the posted block runs.
WatchListQuoteFeed::Tick WatchListTableViewController::updateTimerFired() {
    WatchListQuoteFeed::Tick tick = feed_->tick(WatchListQuoteFeed::Clock::now());
    applyTick(QPointer<QuickTable>(quickTable()), tick);
    return tick;
}

void WatchListTableViewController::noteSymbol(const SymbolID& symbolID) { feed_->note(symbolID); }

// Only the instrument's identity is taken from the quote; the cells read their values when they
// are redrawn. Several quotes for one instrument between two ticks therefore need no separate
// redraws. A null quote, or one without a symbol, is ignored.
void WatchListTableViewController::newQuote(const QuoteSnapshot& quote, KXSubscriptionType /*type*/) {
    if (const std::shared_ptr<const SymbolInfo> symbol = quote ? quote->symbol() : nullptr) {
        noteSymbol(symbol->symbolID());
    }
}

// A trade matters here only as a sign that the instrument's row is out of date, so it takes the
// same path as a quote and its own message is not read.
void WatchListTableViewController::newTrade(const QuoteSnapshot& quote, const Level3QuoteMessage& /*trade*/) {
    newQuote(quote, KXSubscriptionType::quoteLevel3);
}

// Symbols that fail this test have no row and no subscription yet. They are picked up when their
// instrument arrives or after a transfer.
bool WatchListTableViewController::holds(const SymbolID& symbolID) const {
    return panelContext().lookups.symbol(symbolID) != nullptr;
}

// Two levels are subscribed per symbol, with the panel's own listener. unsubscribe must name the
// same levels and listener; a level added in one method and not in the other would leave a
// subscription behind.
void WatchListTableViewController::subscribe(const SymbolID& symbolID) {
    const std::shared_ptr<IQuoteListener> listener = panelQuoteListener();
    quoteStore().subscribe(KXSubscriptionType::quoteLevel1, symbolID, listener);
    quoteStore().subscribe(KXSubscriptionType::quoteLevel3, symbolID, listener);
}

void WatchListTableViewController::unsubscribe(const SymbolID& symbolID) {
    const std::shared_ptr<IQuoteListener> listener = panelQuoteListener();
    quoteStore().unsubscribe(KXSubscriptionType::quoteLevel1, symbolID, listener);
    quoteStore().unsubscribe(KXSubscriptionType::quoteLevel3, symbolID, listener);
}

// Symbols unknown to the cache are skipped, not remembered, so this has to run again once they are
// known. It is also called for symbols that are already subscribed, for example whenever the panel
// is shown.
void WatchListTableViewController::subscribeCurrentSymbols() {
    assertOnMainThread();
    if (const std::optional<WatchListSymbols> symbols = currentSymbols()) {
        for (const SymbolID& symbolID : *symbols) {
            if (holds(symbolID)) {
                subscribe(symbolID);
            }
        }
    }
}

// Goes through the symbols of all lists, not just the current one, so the result does not depend
// on which list is current. A caller that switches lists must subscribe the new one afterwards.
void WatchListTableViewController::unsubscribeAllSymbols() {
    assertOnMainThread();
    if (!lists_) {
        return;
    }
    for (const auto& [name, symbols] : lists_->lists()) {
        for (const SymbolID& symbolID : symbols) {
            if (holds(symbolID)) {
                unsubscribe(symbolID);
            }
        }
    }
}

void WatchListTableViewController::reloadCurrentList() {
    assertOnMainThread();
    // The order matters: loadRows builds rows from presentedSymbols, and the map for the feed is
    // built from those rows. Loading first would show the previous list.
    adapter_->presentedSymbols = currentSymbols();
    adapter_->loadRows();
    // The feed must get the new rows whenever the adapter replaces its own. With the old map,
    // ticks would ask the table to reload rows it no longer shows. If an instrument had two rows,
    // emplace would keep the first.
    std::unordered_map<SymbolID, RowItemPtr> rows;
    for (const RowItemPtr& row : adapter_->arrayRowItems) {
        if (const std::shared_ptr<const SymbolInfo> symbol = row ? rowSymbol(*row) : nullptr) {
            rows.emplace(symbol->symbolID(), row);
        }
    }
    feed_->setRows(std::move(rows));
    if (const auto funding = adapter_->columnsDictionary.column(kFundingColumn)) {
        feed_->fundingColumnShown = !funding->hidden;
    }
    quickTable()->reloadData(true, false, true);
    // The label for an empty table depends on the rows, not on the list: a list whose symbols are
    // all still unknown to the cache shows it too.
    quickTable()->setEmptyContentIsHidden(!adapter_->arrayRowItems.empty());
}

void WatchListTableViewController::updateSubscriptions() {
    TableViewController::updateSubscriptions();
    // After a transfer, which fills the cache without a notice per
    // instrument: the symbols waiting for theirs are stored now.
    if (lists_ && !lists_->waitingSymbols().empty()) {
        lists_->retryWaitingSymbols([this](const SymbolID& symbolID) { return holds(symbolID); },
                                    proposedListName());
    }
    // The base reloaded the adapter's rows: the feed takes the new ones.
    reloadCurrentList();
    subscribeCurrentSymbols();
}

void WatchListTableViewController::updateAfterReconnect() {
    TableViewController::updateAfterReconnect();
    // The hook is optional and runs only after the base class has finished its own work for the
    // reconnect.
    if (panelContext().login.saveInitialInstruments) {
        panelContext().login.saveInitialInstruments();
    }
}

// The notice carries either an instrument or a symbol. An instrument can release waiting symbols
// and leads to a subscription of the current list's symbols that belong to it; a symbol only marks
// its row for the next tick. Any other object, or a null one, changes nothing.
void WatchListTableViewController::updateInstrument(const Notification& notification) {
    assertOnMainThread();
    const auto* instrument = notification.objectAs<std::shared_ptr<const Instrument>>();
    // Three answers are possible: no value for a symbol the cache does not know, -1 for a known
    // symbol without an instrument, and the instrument's id otherwise. The -1 keeps "known but
    // incomplete" apart from "unknown".
    const auto instrumentOf = [this](const SymbolID& symbolID) -> std::optional<std::int32_t> {
        const std::shared_ptr<const SymbolInfo> symbol = panelContext().lookups.symbol(symbolID);
        if (!symbol) {
            return std::nullopt;
        }
        return symbol->instrument() ? symbol->instrument()->instrumentID : -1;
    };
    // Released symbols are already stored in a list and only lack rows, so they go straight to
    // presentAddedSymbols, past the row limit that addSymbols applies.
    if (lists_ && instrument != nullptr && *instrument && !lists_->waitingSymbols().empty()) {
        const std::vector<SymbolID> added =
            lists_->releaseWaitingSymbols((*instrument)->instrumentID, instrumentOf);
        if (!added.empty()) {
            presentAddedSymbols(added);
        }
    }
    if (const auto* symbol = notification.objectAs<std::shared_ptr<const SymbolInfo>>(); symbol && *symbol) {
        noteSymbol((*symbol)->symbolID());
        return;
    }
    if (instrument == nullptr || !*instrument) {
        return;
    }
    // The id is copied out because the pointer leads into the notification, which need not exist
    // any more when the posted block runs.
    const std::int32_t instrumentID = (*instrument)->instrumentID;
    const std::weak_ptr<bool> alive = alive_;
    // The panel may be gone by the time the block runs, so the weak pointer is tested before
    // anything else of the panel is used. The current symbols are read inside the block and so
    // reflect a list chosen in the meantime.
    MainQueue::async([this, alive, instrumentID, instrumentOf] {
        if (alive.expired()) {
            return;
        }
        const std::optional<WatchListSymbols> symbols = currentSymbols();
        if (!symbols) {
            return;
        }
        for (const SymbolID& symbolID : *symbols) {
            const std::optional<std::int32_t> of = instrumentOf(symbolID);
            if (!of) {
                break;
            }
            if (*of == instrumentID) {
                subscribe(symbolID);
            }
        }
    });
}

void WatchListTableViewController::responseToSubscribe() {
    // Many replies can come in a burst, for instance after subscribing a long list. The first one
    // starts the delay and the rest return here, so fifty replies within it cause one repaint. The
    // flag is cleared when the timer fires, and the next reply starts a new delay.
    if (timerScheduled) {
        return;
    }
    timerScheduled = true;
    // With the panel as context object, Qt drops the call if the panel is destroyed before the
    // delay ends.
    QTimer::singleShot(kSubscribeRedrawDelay, this, [this] {
        ++subscribeRedraws_;
        quickTable()->update();
        timerScheduled = false;
    });
}

// The feed holds its own copy of whether the funding column is shown, so the copy must be renewed
// wherever the visibility can change: here, on loading the view and on each reload of the list. It
// is read after the base class has handled the change.
void WatchListTableViewController::quickTableColumnVisibilityChanged(QuickTable& table, QAction* item) {
    TableViewController::quickTableColumnVisibilityChanged(table, item);
    if (const auto funding = adapter_->columnsDictionary.column(kFundingColumn)) {
        feed_->fundingColumnShown = !funding->hidden;
    }
}

void WatchListTableViewController::accountLinkChanged() {
    TableViewController::accountLinkChanged();
    const std::shared_ptr<Workspace> workspace = currentWorkspace();
    if (!workspace) {
        return;
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::shared_ptr<const Account> toolbar =
        workspace->toolbarPreferences.widgetAccount({LocalAccountType::link}, cache.get());
    const AccountPtr own = selectedAccount();
    // Accounts are compared by id, not by pointer, so another object for the same account causes
    // no reload. With no toolbar account the panel keeps the one it has.
    if (toolbar && (!own || own->accountID != toolbar->accountID)) {
        setSelectedAccount(toolbar);
        quickTable()->reloadIfNeeded();
    }
}

// ---- Lists

void WatchListTableViewController::listDidChange(const Notification& notification) {
    // The filter gets this panel as an argument so that it can tell notices meant for it from the
    // others. The refresh is posted, not run inside the notification, as it rebuilds the menu and
    // the rows.
    if (!followsListChange(notification, this)) {
        return;
    }
    const std::weak_ptr<bool> alive = alive_;
    MainQueue::async([this, alive] {
        if (!alive.expired()) {
            refreshLists();
        }
    });
}

void WatchListTableViewController::refreshLists() {
    assertOnMainThread();
    if (!lists_) {
        return;
    }
    // The lists are refreshed first because the menu, the rows and the subscriptions all read the
    // current list from them.
    lists_->refresh();
    rebuildListMenu();
    reloadCurrentList();
    subscribeCurrentSymbols();
}

// The button has a fixed width, so a long name may not fit; the tooltip repeats it in full.
void WatchListTableViewController::setPopupTitle(const QString& title) {
    listPopupButton->setText(title);
    listPopupButton->setToolTip(title);
}

// The action owns its default widget, as Qt defines it, so deleting the action deletes the entry
// too. The title is also set on the action because confirmDeleteList finds the item by that text.
CustomMenuItem* WatchListTableViewController::addListEntry(const QString& title) {
    auto* entry = new CustomMenuItem(title);
    entry->setDelegate(this);
    auto* item = new QWidgetAction(listMenu);
    item->setText(title);
    item->setDefaultWidget(entry);
    listMenu->addAction(item);
    return entry;
}

void WatchListTableViewController::rebuildListMenu() {
    assertOnMainThread();
    // The loop runs over a copy of the action list, so removing items inside it is fine. Deletion
    // is deferred because the rebuild may have been started from one of these very entries.
    for (QAction* item : listMenu->actions()) {
        listMenu->removeAction(item);
        item->deleteLater();
    }
    CustomMenuItem* add = addListEntry(text("panel.watchlist.menu.Add new.."));
    add->enclosingMenuItem()->setEnabled(false);
    // The same picture at rest and pressed; read from the bundle once.
    static const QImage addImage = namedImage(QStringLiteral("connectionsAddActive"));
    add->actionButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    add->actionButton->setIcon(addImage.isNull() ? QIcon() : QIcon(QPixmap::fromImage(addImage)));
    // The title is cleared first and set again only if the current list turns up below. A current
    // name that matches no list therefore leaves the button blank.
    setPopupTitle(QString());
    const WatchLists lists = lists_ ? lists_->lists() : WatchLists{};
    // Without lists the menu ends after the entry for a new one. listPopupButtonAction relies on
    // this when it counts the items.
    if (lists.empty()) {
        return;
    }
    listMenu->addSeparator();
    for (const std::string& name : sortedListNames(lists)) {
        CustomMenuItem* entry = addListEntry(QString::fromStdString(name));
        entry->useSecondaryButton = true;
        if (name == currentListName()) {
            entry->isSelected = true;
            entry->setCheckmarkImage(QStringLiteral("checkmark"));
            setPopupTitle(QString::fromStdString(name));
        }
    }
    listMenu->addSeparator();
    CustomMenuItem* removeAll = addListEntry(text("webx.watchlist.savedLists.removeAllLists"));
    removeAll->useButton = false;
    removeAll->enclosingMenuItem()->setEnabled(false);
}

// With lists present the last item is the one that removes them all. One list gives five items
// (new, separator, the list, separator, remove all), so it is enabled; with no lists the menu
// holds the new-list item alone and that one stays disabled.
void WatchListTableViewController::listPopupButtonAction() {
    const QList<QAction*> items = listMenu->actions();
    if (!items.isEmpty()) {
        items.back()->setEnabled(items.size() > 2);
    }
}

// Separators are plain actions and drop out at the first cast. The pointers belong to the menu's
// actions, so they must not be kept across a rebuild.
std::vector<CustomMenuItem*> WatchListTableViewController::listMenuEntries() const {
    std::vector<CustomMenuItem*> entries;
    for (QAction* item : listMenu->actions()) {
        if (auto* widget = qobject_cast<QWidgetAction*>(item)) {
            if (auto* entry = qobject_cast<CustomMenuItem*>(widget->defaultWidget())) {
                entries.push_back(entry);
            }
        }
    }
    return entries;
}

void WatchListTableViewController::chooseList(const std::string& name) {
    if (!lists_) {
        return;
    }
    // Dropping the old subscriptions comes first and the new name second, because
    // subscribeCurrentSymbols works on whichever list is current. In the reverse order the
    // subscriptions just made would be dropped again.
    unsubscribeAllSymbols();
    lists_->currentListName = name;
    subscribeCurrentSymbols();
    reloadCurrentList();
    setPopupTitle(QString::fromStdString(name));
    // The check marks are moved in place and the menu is not rebuilt. An entry that is not chosen
    // gets an image of its own instead of none.
    for (CustomMenuItem* entry : listMenuEntries()) {
        const bool chosen = entry->labelButton && entry->labelButton->text().toStdString() == name;
        entry->isSelected = chosen;
        entry->setCheckmarkImage(chosen ? QStringLiteral("checkmark") : QStringLiteral("linkNone"));
    }
}

void WatchListTableViewController::customMenuItemSelected(CustomMenuItem* item) {
    listMenu->hide();
    if (item == nullptr || !item->labelButton) {
        return;
    }
    const QString label = item->labelButton->text();
    // The two fixed entries are recognised by their translated label, and only then is the label
    // taken as a list name. A name no longer among the lists is ignored.
    if (label == text("panel.watchlist.menu.Add new..")) {
        createNewList(true, {});
        return;
    }
    if (label == text("webx.watchlist.savedLists.removeAllLists")) {
        confirmRemoveAllLists();
        return;
    }
    const std::string name = label.toStdString();
    if (!lists_ || !lists_->lists().contains(name)) {
        return;
    }
    chooseList(name);
}

// The entry's button means "create" on the new-list entry and "delete" on a list. The deletion
// question is posted to the main queue, so it opens after this handler has returned and not while
// the entry is still handling its click.
void WatchListTableViewController::customMenuItemAction(CustomMenuItem* item) {
    listMenu->hide();
    if (item == nullptr || !item->labelButton) {
        return;
    }
    const QString label = item->labelButton->text();
    if (label == text("panel.watchlist.menu.Add new..")) {
        createNewList(true, {});
        return;
    }
    const std::weak_ptr<bool> alive = alive_;
    MainQueue::async([this, alive, name = label.toStdString()] {
        if (!alive.expired()) {
            confirmDeleteList(name);
        }
    });
}

void WatchListTableViewController::customMenuItemSecondaryAction(CustomMenuItem* item) {
    listMenu->hide();
    if (item != nullptr && item->labelButton) {
        renameList(item->labelButton->text().toStdString());
    }
}

// With the service in place the caller of the panel decides how an alert is shown. Otherwise it
// opens window-modal, and open returns immediately: code after present runs before the user has
// answered, so results may be used only in the button handlers.
void WatchListTableViewController::present(Alert& alert) {
    if (services_.presentAlert) {
        services_.presentAlert(alert);
        return;
    }
    alert.setWindowModality(Qt::WindowModal);
    alert.open();
}

// The proposal starts from the translated title for new lists. Without lists_ it is empty.
std::string WatchListTableViewController::proposedListName() const {
    return lists_ ? lists_->proposedListName(localized("webx.watchlist.savedLists.newListTitle"))
                  : std::string();
}

// Confirming runs the given step again, usually the question for a name; cancelling ends the
// attempt with nothing changed.
void WatchListTableViewController::showIllegalName(std::function<void()> again) {
    auto* illegal = new Alert(AlertStyle::errorStyle, panelContext().alertEnvironment, this);
    illegal->setAttribute(Qt::WA_DeleteOnClose);
    illegal->setTitle(text("screen.renameScreen.illegalName"));
    illegal->configureButtons(std::move(again), [] {}, {});
    present(*illegal);
}

// The symbols travel through the whole dialogue by value, so the new list still gets them if the
// user first types an illegal name and is asked again. Without asking, the proposed name is used
// directly.
void WatchListTableViewController::createNewList(bool askName, std::vector<SymbolID> symbols) {
    if (!lists_) {
        return;
    }
    const std::string proposed = proposedListName();
    if (!askName) {
        finishNewList(false, symbols, proposed);
        return;
    }
    askListName(proposed, [this, symbols](const std::string& typed) { finishNewList(true, symbols, typed); });
}

void WatchListTableViewController::finishNewList(bool fromAlert, const std::vector<SymbolID>& symbols,
                                                 const std::string& typed) {
    if (!isLegalListName(typed)) {
        showIllegalName([this, fromAlert, symbols] { createNewList(fromAlert, symbols); });
        return;
    }
    // The name that comes back is the one to show, not the typed text. No value means that no list
    // was made, and the panel stays as it was.
    const std::optional<std::string> name = lists_->createList(typed, symbols);
    if (!name) {
        return;
    }
    setPopupTitle(QString::fromStdString(*name));
    reloadCurrentList();
    subscribeCurrentSymbols();
}

// The old name is captured by value, since the answer comes after this method has returned.
void WatchListTableViewController::renameList(const std::string& name) {
    if (!lists_) {
        return;
    }
    askListName(name, [this, name](const std::string& typed) { finishRenameList(name, typed); });
}

void WatchListTableViewController::askListName(const std::string& initial,
                                               std::function<void(const std::string&)> typed) {
    auto* alert = new Alert(AlertStyle::textFieldStyle, panelContext().alertEnvironment, this);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setTitle(text("panels.BasketOrder.BasketOrderListCtrl.List name"));
    alert->textField->setText(QString::fromStdString(initial));
    // Closing the alert puts the current list's name back on the button, whichever way it was
    // closed.
    alert->closeBlock = [this] { setPopupTitle(QString::fromStdString(currentListName())); };
    // The handler is stored inside the alert it reads from. The guarded pointer makes it do
    // nothing if the alert has gone, and avoids reading the field of a deleted dialog.
    QPointer<Alert> dialog(alert);
    alert->configureButtons(
        [dialog, typed = std::move(typed)] {
            if (dialog) {
                typed(dialog->textField->text().toStdString());
            }
        },
        [] {}, {});
    present(*alert);
}

// Reached only through renameList, which has checked lists_, so it is used here without another
// test. After an illegal name the question starts again from the old name, not from the rejected
// text.
void WatchListTableViewController::finishRenameList(const std::string& old, const std::string& typed) {
    if (!isLegalListName(typed)) {
        showIllegalName([this, old] { renameList(old); });
        return;
    }
    const std::optional<std::string> renamed = lists_->renameList(old, typed);
    if (!renamed) {
        return;
    }
    // Only the entry that carries the old name gets a new label; the menu keeps its order until it
    // is next rebuilt.
    for (CustomMenuItem* entry : listMenuEntries()) {
        if (entry->labelButton && entry->labelButton->text().toStdString() == old) {
            entry->labelButton->setText(QString::fromStdString(*renamed));
        }
    }
}

void WatchListTableViewController::confirmDeleteList(const std::string& name) {
    // The call was posted, so the list may have been deleted or renamed since the click. Then no
    // question is asked.
    if (!lists_ || !lists_->lists().contains(name)) {
        return;
    }
    auto* confirm = new Alert(AlertStyle::warningStyle, panelContext().alertEnvironment, this);
    confirm->setAttribute(Qt::WA_DeleteOnClose);
    // For a list named Tech the title is the translated question followed by «Tech»?.
    confirm->setTitle(text("webx.watchlist.savedLists.actions.delete.q1") + QStringLiteral(" \u00AB") +
                      QString::fromStdString(name) + QStringLiteral("\u00BB?"));
    const std::weak_ptr<bool> alive = alive_;
    // The alert may be answered much later, so the handler works from its own copy of the name and
    // tests that the panel still exists.
    confirm->configureButtons(
        [this, alive, name] {
            if (alive.expired()) {
                return;
            }
            lists_->deleteList(name);
            for (QAction* item : listMenu->actions()) {
                if (item->text().toStdString() == name) {
                    listMenu->removeAction(item);
                    item->deleteLater();
                }
            }
            // If the deleted list was the current one its rows have to go, and the reload takes
            // whatever lists_ now gives as current.
            reloadCurrentList();
        },
        [] {}, {});
    present(*confirm);
}

void WatchListTableViewController::confirmRemoveAllLists() {
    auto* confirm = new Alert(AlertStyle::warningStyle, panelContext().alertEnvironment, this);
    confirm->setAttribute(Qt::WA_DeleteOnClose);
    confirm->setTitle(text("webx.watchlist.savedLists.actions.delete.q2"));
    const std::weak_ptr<bool> alive = alive_;
    confirm->configureButtons(
        [this, alive] {
            if (!alive.expired()) {
                removeAllLists();
            }
        },
        [] {}, {});
    present(*confirm);
}

// Asks nothing itself; confirmRemoveAllLists has the user's answer by then. The reload empties the
// table once no list is left.
void WatchListTableViewController::removeAllLists() {
    if (!lists_) {
        return;
    }
    lists_->removeAllLists();
    reloadCurrentList();
}

// ---- Adding and removing

const std::vector<SymbolID>& WatchListTableViewController::waitingSymbols() const {
    // The return type is a reference, so the empty answer must be a lasting object.
    static const std::vector<SymbolID> none;
    return lists_ ? lists_->waitingSymbols() : none;
}

// The common way in for picks from the lookup and the symbol entry. The row limit is tested here
// only, so code that calls addSymbolsToCurrentList directly bypasses it.
void WatchListTableViewController::addSymbols(const std::vector<SymbolID>& symbols) {
    assertOnMainThread();
    if (!lists_ || symbols.empty()) {
        return;
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    // The request is accepted or refused as a whole: if ten symbols are asked for and only three
    // would fit, none is added. The limit comes from the main user's account, which may be null
    // when there is no cache.
    if (!lists_->fitsRowLimit(symbols.size(), watchlistRowLimit(main.get()))) {
        auto* limit = new Alert(AlertStyle::alertStyle, panelContext().alertEnvironment, this);
        limit->setAttribute(Qt::WA_DeleteOnClose);
        limit->setObjectName(QStringLiteral("WatchListRowLimitAlert"));
        limit->setMessage(QString::fromStdString(fillLocalizedFormat(
            localized("workspace.LimitOfAvailableRowsHasBeenReached"), {localized(kIdentifier)})));
        limit->imageName = currentColorTheme() == ColorTheme::dark ? QStringLiteral("infoIconSmallDark")
                                                                   : QStringLiteral("infoIconSmallLight");
        limit->configureButtons([] {}, {}, {});
        present(*limit);
        return;
    }
    addSymbolsToCurrentList(symbols);
}

void WatchListTableViewController::addSymbolsToCurrentList(const std::vector<SymbolID>& symbols) {
    if (!lists_) {
        return;
    }
    // Must be read before adding, because adding creates a list when there is none and the answer
    // would then always be true.
    const bool hadLists = !lists_->lists().empty() || !currentListName().empty();
    const std::vector<SymbolID> added = lists_->addSymbols(
        symbols, [this](const SymbolID& symbolID) { return holds(symbolID); }, proposedListName());
    if (!hadLists) {
        // No list at all: a list of the proposed name holds them.
        rebuildListMenu();
        reloadCurrentList();
        subscribeCurrentSymbols();
        return;
    }
    // A list was already there, so the menu is still right and only the new rows are needed. This
    // avoids building the whole table again.
    presentAddedSymbols(added);
}

// Adds rows without loading the list again, so it has to keep three holders in step: the adapter's
// set of presented symbols, the feed's map and the adapter's rows. A row missing from the feed
// would be shown but not refreshed by ticks.
void WatchListTableViewController::presentAddedSymbols(const std::vector<SymbolID>& added) {
    if (adapter_->presentedSymbols) {
        adapter_->presentedSymbols->insert(added.begin(), added.end());
    }
    std::vector<RowItemPtr> rows;
    for (const SymbolID& symbolID : added) {
        // A symbol the cache does not know gets no row now, but it is already in the presented
        // set, so a later loadRows can build its row.
        const std::shared_ptr<const SymbolInfo> symbol = panelContext().lookups.symbol(symbolID);
        if (!symbol) {
            continue;
        }
        RowItemPtr row = adapter_->makeRow(symbol);
        feed_->addRow(symbolID, row);
        rows.push_back(std::move(row));
        subscribe(symbolID);
    }
    if (!rows.empty()) {
        // In the order asked for, at the top; the reload sorts them into place.
        adapter_->arrayRowItems.insert(adapter_->arrayRowItems.begin(), rows.begin(), rows.end());
        // The filter is applied again because the rows were put into the adapter's array directly;
        // otherwise new rows would be missing from the filtered view or shown against it.
        adapter_->applyFilter();
        quickTable()->setEmptyContentIsHidden(true);
    }
    quickTable()->reloadData(true, false, true);
}

// The flag chooses between the rows of the right click and the ordinary selection. The menu action
// passes true, so it removes the rows the menu was opened for.
void WatchListTableViewController::removeSelectedSymbols(bool right) {
    const std::vector<RowItemPtr> rows = right ? quickTable()->renderer().selectedRightRowItems()
                                               : quickTable()->renderer().selectedRowItems();
    removeSymbolsOfRows(rows);
}

void WatchListTableViewController::removeSymbolsOfRows(std::span<const RowItemPtr> rows) {
    if (!lists_) {
        return;
    }
    std::vector<SymbolID> symbols;
    std::vector<std::shared_ptr<const void>> objects;
    for (const RowItemPtr& row : rows) {
        const std::shared_ptr<const SymbolInfo> symbol = row ? rowSymbol(*row) : nullptr;
        if (!symbol) {
            // One row without an instrument cancels the whole removal. Nothing has been changed at
            // this point, since symbols and objects are gathered first and removed only after the
            // loop.
            return;
        }
        symbols.push_back(symbol->symbolID());
        objects.push_back(symbol);
    }
    quickTable()->removeRowsWithObjects(std::move(objects));
    lists_->removeSymbols(symbols);
    for (const SymbolID& symbolID : symbols) {
        unsubscribe(symbolID);
    }
}

void WatchListTableViewController::removeAllSymbols() {
    if (!lists_) {
        return;
    }
    // The subscriptions go first because unsubscribeAllSymbols finds its symbols in the lists;
    // after the clearing, those of the current list could no longer be found.
    unsubscribeAllSymbols();
    lists_->clearCurrentList();
}

void WatchListTableViewController::showInstrumentLookup() {
    if (services_.showInstrumentLookup) {
        services_.showInstrumentLookup(*this);
        return;
    }
    InstrumentLookupServices lookupServices = InstrumentLookupServices::over(panelContext().lookups);
    if (const auto& open = panelContext().lookups.selector.showSymbolInfo) {
        // The account is read once, when the lookup opens, and is used for symbol information as
        // long as this lookup is open.
        lookupServices.showSymbolInfo =
            [open, account = selectedAccount()](const std::shared_ptr<const SymbolInfo>& symbol,
                                                QWidget* window) { open(symbol, account, window); };
    }
    // The lookup lives on the stack, which works because runModal returns only when it is
    // finished. The picks come back through the delegate methods during that call.
    InstrumentLookupViewController lookup(std::move(lookupServices), InstrumentLookupType::multiSelect);
    lookup.setDelegate(this);
    lookup.runModal();
}

void WatchListTableViewController::showSymbolEntry() {
    auto* entry = new SelectInstrumentView(panelContext().lookups, this);
    entry->resize(200, 20);
    // The lookup opened from the entry picks several symbols at once.
    entry->isSingleLookupType = false;
    // The entry is for one pick: the end of a transfer must not add a symbol
    // (the current one) to the list behind the user's back.
    entry->needRefreshAfterReconnect = false;
    QPointer<WatchListTableViewController> weak(this);
    // Asked at each call, so the entry follows a change of the panel's account while it is open.
    // Without a panel or an account there is no id.
    entry->accountIDClosure = [weak]() -> std::optional<std::int64_t> {
        if (!weak) {
            return std::nullopt;
        }
        const AccountPtr account = weak->selectedAccount();
        return account ? std::optional(account->accountID) : std::nullopt;
    };
    entry->setup(std::nullopt, true);
    entry->setDelegate(this);
    // A previous entry is replaced, so at most one is current. Its deletion is deferred because it
    // may still be handling an event.
    if (symbolEntry) {
        symbolEntry->deleteLater();
    }
    symbolEntry = entry;
    if (services_.presentSymbolEntry) {
        services_.presentSymbolEntry(*entry);
        return;
    }
    // The popover hangs on the add button, at its middle, when the button can be seen, and
    // otherwise on the panel itself. With a panel 360 high the second case uses an offset of 361,
    // one past its edge.
    if (toolBar()->isVisible() && addSymbolButton->isVisible()) {
        entry->showInPopover(*addSymbolButton, PopoverEdge::maxY, addSymbolButton->width() / 2, 0);
    } else {
        entry->showInPopover(*this, PopoverEdge::minY, 0, height() + 1);
    }
}

void WatchListTableViewController::instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) {
    if (symbol) {
        addSymbols({symbol->symbolID()});
    }
}

void WatchListTableViewController::didSelectSymbols(InstrumentLookupViewController& /*lookup*/,
                                                    const std::unordered_set<SymbolID>& symbols,
                                                    bool /*allSelected*/) {
    // The set has no order, so several symbols picked together are added in an unspecified order;
    // the table's sort decides where they appear.
    addSymbols(std::vector<SymbolID>(symbols.begin(), symbols.end()));
}

void WatchListTableViewController::didSelectSymbol(InstrumentLookupViewController& /*lookup*/,
                                                   const SymbolID& symbol) {
    addSymbols({symbol});
}

// ---- Context menu and double click

void WatchListTableViewController::prepareContextMenu(const Rows& rows) {
    // This sets the items' visibility first; the loop further down then shows the others again, so
    // it must come after this call.
    updateMenuItemsVisibility(*quickTable(), rows);
    const QString removeTitle = text("panel.watchlist.menu.RemoveInstrument");
    // One row puts the symbol's full name after the title and makes it the panel's selected
    // symbol; three rows give the title followed by [3]. With no rows the text stays as it was.
    if (rows.size() == 1) {
        if (const std::shared_ptr<const SymbolInfo> symbol =
                rows.front() ? rowSymbol(*rows.front()) : nullptr) {
            setSelectedSymbol(symbol);
            removeSelectedItem->setText(removeTitle + QLatin1Char(' ') +
                                        QString::fromStdString(symbol->fullSymbolName()));
        }
    } else if (rows.size() > 1) {
        removeSelectedItem->setText(removeTitle + QStringLiteral(" [") + QString::number(rows.size()) +
                                    QLatin1Char(']'));
    }
    // The removal item and the symbol information are left out because their visibility is decided
    // separately.
    for (QAction* item : tableViewMenu->actions()) {
        if (!item->isSeparator() && item != removeSelectedItem && item != symbolInfoItem) {
            item->setVisible(true);
        }
    }
    if (!symbolListsContextMenuItem && listMenu != nullptr) {
        const QList<QAction*> items = tableViewMenu->actions();
        const auto groupBy = std::find(items.begin(), items.end(), groupByItem);
        QAction* before = nullptr;
        // The submenu goes after the group-by item and the one behind it. With two items behind
        // group-by the distance is 3, so it goes before the second of them; with only one the
        // distance is 2, the anchor stays null and it is appended.
        if (groupBy != items.end() && std::distance(groupBy, items.end()) > 2) {
            before = *std::next(groupBy, 2);
        }
        symbolListsItem->setMenu(listMenu);
        tableViewMenu->insertAction(before, symbolListsItem);
        QAction* separator = new QAction(tableViewMenu);
        separator->setSeparator(true);
        const QList<QAction*> now = tableViewMenu->actions();
        const auto at = std::find(now.begin(), now.end(), symbolListsItem);
        tableViewMenu->insertAction(std::next(at) == now.end() ? nullptr : *std::next(at), separator);
        symbolListsContextMenuItem = true;
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    // Symbol information is hidden only when the main account's rules forbid it; without a main
    // account it is shown. It needs exactly one row, and the tooltip tells whether there are too
    // many or none.
    symbolInfoItem->setVisible(!main || main->rules.allowSymbolInfo);
    symbolInfoItem->setEnabled(rows.size() == 1);
    symbolInfoItem->setToolTip(rows.size() == 1  ? QString()
                               : rows.size() > 1 ? text("panel.watchlist.menu.SymbolInfo.moreOne.tooltip")
                                                 : text("panel.watchlist.menu.SymbolInfo.noSymbols.tooltip"));
}

void WatchListTableViewController::quickTableRowsRightClicked(QuickTable& /*table*/, const Rows& rows,
                                                              const QInputEvent* /*event*/) {
    prepareContextMenu(rows);
    tableViewMenu->popup(QCursor::pos());
}

// The item is only taken out, not deleted, because it is reused at the next right click. Clearing
// the flag is what lets prepareContextMenu insert it again.
void WatchListTableViewController::removeSymbolListsContextMenuItem() {
    if (!symbolListsContextMenuItem) {
        return;
    }
    tableViewMenu->removeAction(symbolListsItem);
    symbolListsContextMenuItem = false;
}

void WatchListTableViewController::quickTableRowClicked(QuickTable& /*table*/, RowItem& row) {
    const std::shared_ptr<const SymbolInfo> symbol = rowSymbol(row);
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (!symbol || !cache || !services_.openOrderEntry) {
        return;
    }
    // The first account for which the check returns nothing is enough, and the return keeps the
    // order entry from opening once per account. If no account passes, the click does nothing.
    for (const auto& account : cache->accountsDictionary.allValues()) {
        if (account && !Validator::checkInstrumentVisible(symbol.get(), account.get())) {
            services_.openOrderEntry(symbol);
            return;
        }
    }
}

// ---- Registration

namespace {

// The forbidden columns are copied when a panel is made, so later changes to the settings do not
// reach it. The registry is held by plain pointer and must outlive the panels that got these
// services.
WatchListPanelServices registeredServices(const PanelRegistry& registry) {
    WatchListPanelServices services;
    services.forbiddenColumns = KXBrandingSettings::shared().forbiddenWatchlistColumns;
    const PanelRegistry* source = &registry;
    services.openOrderEntry = [source](const std::shared_ptr<const SymbolInfo>& symbol) {
        std::unique_ptr<BaseViewController> panel = makePanelController(*source, "OrderEntryViewController");
        if (!panel) {
            return;
        }
        // The symbol is set before the post, because with it the panel's ownership leaves this
        // function and the panel should not be touched afterwards.
        panel->setSelectedSymbol(symbol);
        // The main window takes the panel.
        BaseViewController* posted = panel.release();
        posted->panelContext().notifications->post(
            Notification(RootWindowController::shouldOpenTabInWindowNotification, posted));
    };
    return services;
}

} // namespace

// Both factories build the panel with fresh services; decode also hands it the saved object. They
// capture a pointer to the registry they are stored in, so the registry must stay at its address.
// The result is that of registerPanel.
bool registerWatchListPanel(PanelRegistry& registry) {
    PanelFactory factory;
    const PanelRegistry* source = &registry;
    factory.makeNew = [source](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        return std::make_unique<WatchListTableViewController>(context, registeredServices(*source));
    };
    factory.decode = [source](const PanelContext& context,
                              const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(
            std::make_unique<WatchListTableViewController>(context, registeredServices(*source)), object);
    };
    return registry.registerPanel(WatchListTableViewController::kRegistryName, std::move(factory));
}

} // namespace quantelo
