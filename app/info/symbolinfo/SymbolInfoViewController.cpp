/*
 * Drives a panel that shows one instrument's details as grouped rows. Once it is loaded, the
 * table's content changes through showSymbol: it stores the selection, has the adapter turn symbol
 * and account into groups, and queues the swap on the main queue. Store and session news take the
 * way over showCachedSelectedSymbol, which first fetches the selected symbol from the cache, so
 * that a redraw uses the data held now. For bonds and bills showSymbol also starts the refresh
 * button's timer; refresh itself only sends a request and leaves the table alone.
 */
#include "info/symbolinfo/SymbolInfoViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/views/InfoPopoverViewController.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/symbolinfo/SymbolInfoTableAdapter.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/ToolbarPreferences.h"
#include "workspace/records/Workspace.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace quantelo {

namespace {

QString symbolInfoText(std::string_view key) { return QString::fromStdString(localized(key)); }

// A symbol without an instrument counts as having no yield, so showSymbol hides the refresh button
// for it.
bool isYieldInstrument(const SymbolInfo& symbol) {
    const auto& instrument = symbol.instrument();
    return instrument &&
           (instrument->type == KXInstrumentType::bond || instrument->type == KXInstrumentType::tBill);
}

} // namespace

// The adapter gets its lookups and commissions before setUp runs and before the table sees it. The
// button is made here, hidden, because placeRefreshButton uses it without a null test, from
// resizeEvent as well as from viewDidLoad.
SymbolInfoViewController::SymbolInfoViewController(const PanelContext& context, QWidget* parent)
    : TableViewController(context, parent, std::string(kRegistryName)) {
    adapter_ = std::make_shared<SymbolInfoTableAdapter>();
    adapter_->lookups = context.lookups;
    adapter_->commissions = context.commissions;
    adapter_->setUp(false);
    quickTable()->setAdapter(adapter_);
    refreshButton_ = new RefreshButton(this);
    refreshButton_->setObjectName(QStringLiteral("SymbolInfoRefreshButton"));
    refreshButton_->setFixedSize(20, 20);
    refreshButton_->hide();
}

// The observer callbacks capture this, so their registrations go first. The popover pointer is a
// QPointer: it is null when the popover is already gone, and deleting null does nothing.
SymbolInfoViewController::~SymbolInfoViewController() {
    observers_.clear();
    delete infoPopover_.data();
}

bool SymbolInfoViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.makeNew = [](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<SymbolInfoViewController>(context);
        // Set only on the template path; a panel decoded from saved data does not get the mark
        // here.
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<SymbolInfoViewController>(context), object);
    };
    return registry.registerPanel(kRegistryName, std::move(factory));
}

// ---- View set-up

void SymbolInfoViewController::viewDidLoad() {
    // The base class goes first, so that the choices made below come last and stand.
    TableViewController::viewDidLoad();
    availableShowTotalDynProperty = false;
    groupByItem->setVisible(false);
    needFilter = false;
    applyFilterAvailability();
    toolBar()->hide();

    QuickTable& table = *quickTable();
    setShowTotals(false);
    needCount = false;
    setName(symbolInfoText("panel.watchlist.menu.SymbolInfo"));
    updateTitle();
    // A widget can hold only one layout, so a view that already has one is left as it is;
    // emptyLabel_ then stays null, and emptyLabel() returns that.
    if (QWidget* empty = table.emptyContentView(); empty != nullptr && empty->layout() == nullptr) {
        auto* layout = new QVBoxLayout(empty);
        layout->setContentsMargins(0, 0, 0, 0);
        emptyLabel_ = new QLabel(symbolInfoText("symbolInfo.NoSymbolSelected"), empty);
        emptyLabel_->setAlignment(Qt::AlignCenter);
        emptyLabel_->setObjectName(QStringLiteral("SymbolInfoEmptyLabel"));
        layout->addWidget(emptyLabel_);
    }
    // A saved table's groups come without rows: they lend their open states
    // and go until the first instrument is shown.
    adapter_->restoreOpenStates(table.tableGroups());
    table.setTableGroups({});
    table.setIsGrouped(true);
    table.setShowHeader(false);
    // There are no groups yet, so the empty text starts out visible; the step showSymbol queues
    // hides it as soon as there are groups.
    table.setEmptyContentIsHidden(false);
    table.setAccessibleName(QStringLiteral("SymbolInfoViewController_tableID"));

    toolBar()->editable = false;
    toolBar()->hiddenAble = false;
    refreshButton_->setRefreshDelegate(this);
    if (linkControl() != nullptr) {
        linkControl()->styleMask = LinkStyleMask(0);
        linkControl()->allowAccountLink = false;
    }
    placeRefreshButton();

    const std::shared_ptr<NotificationCenter>& center = panelContext().notifications;
    for (const std::string& name :
         {StoreNotification::sessionUpdate(), StoreNotification::sessionStatusUpdate(),
          SessionNotification::riskPlanUpdate(), SessionNotification::didFinishTransfer()}) {
        // What these four notifications carry is not read: the selected symbol is looked up again
        // instead, and without one in the cache nothing happens.
        observers_.push_back(observe(center, name, [this](const Notification&) {
            assertOnMainThread();
            showCachedSelectedSymbol();
        }));
    }
    observers_.push_back(
        observe(center, StoreNotification::instrumentUpdated(), [this](const Notification& posted) {
            assertOnMainThread();
            // Two things can be missing, the posted object and the instrument inside the shared
            // pointer, so both are tested.
            const auto* instrument = posted.objectAs<std::shared_ptr<const Instrument>>();
            if (instrument == nullptr || !*instrument) {
                return;
            }
            const auto shown = selectedSymbol();
            // News about other instruments is dropped: with instrument 7 shown, an update of 9
            // ends here. A match still redraws from the cache, because showSymbol needs the whole
            // symbol and not just the posted instrument.
            if (!shown || !shown->instrument() ||
                shown->instrument()->instrumentID != (*instrument)->instrumentID) {
                return;
            }
            showCachedSelectedSymbol();
        }));
}

void SymbolInfoViewController::resizeEvent(QResizeEvent* event) {
    TableViewController::resizeEvent(event);
    placeRefreshButton();
}

void SymbolInfoViewController::placeRefreshButton() {
    // The top right corner, over the first group's header.
    refreshButton_->move(std::max(0, width() - refreshButton_->width() - 4), 1);
    refreshButton_->raise();
}

// ---- Showing an instrument

void SymbolInfoViewController::showSymbol(const std::shared_ptr<const SymbolInfo>& symbol,
                                          const std::shared_ptr<const Account>& account) {
    assertOnMainThread();
    // Stays empty without a symbol or an account, which makes the queued step below clear the
    // table. The stored selection is not touched in that case, so later news can bring the
    // instrument back.
    std::vector<TableGroup> groups;
    if (symbol && account) {
        if (isYieldInstrument(*symbol)) {
            refreshButton_->show();
            refreshButton_->raise();
            refreshButton_->startTimer();
        } else {
            refreshButton_->hide();
            // stop() takes effect at once, while deleteLater() waits for the event loop; without
            // the stop the timer could still fire for an instrument that has no yield.
            if (QTimer* timer = refreshButton_->timer()) {
                timer->stop();
                timer->deleteLater();
            }
        }
        setSelectedSymbol(symbol);
        // The account given is stored, not the one used below, so that switching the account link
        // off leads back to it.
        setSelectedAccount(account);
        std::shared_ptr<const Account> used = account;
        // Reset first, so that a panel without a workspace counts as not linked. The given account
        // also stays in use when there is no cache or the toolbar's account is not found in it.
        adapter_->accountLinkActive = false;
        if (const std::shared_ptr<Workspace> workspace = currentWorkspace()) {
            const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
            const ToolbarPreferences& toolbar = workspace->toolbarPreferences;
            adapter_->accountLinkActive = toolbar.linkActive(cache.get());
            if (cache && adapter_->accountLinkActive) {
                if (auto widget =
                        cache->accountsDictionary.valueForKey(toolbar.widgetAccountID).value_or(nullptr)) {
                    used = std::move(widget);
                }
            }
        }
        // Has to come before updateSymbol: the open states are taken from the groups still in the
        // table, which the new ones are about to replace.
        adapter_->keepOpenStates(quickTable()->tableGroups());
        groups = adapter_->updateSymbol(symbol, *used);
    }
    // Always later, in call order; a panel gone by then takes nothing.
    QPointer<SymbolInfoViewController> weak(this);
    MainQueue::async([weak, groups = std::move(groups)]() mutable {
        assertOnMainThread();
        if (!weak) {
            return;
        }
        QuickTable& table = *weak->quickTable();
        // Counted before the swap for the comparison below: going from 24 rows to 18 recalculates
        // the selection, while an update that keeps 18 rows leaves it alone.
        const int before = table.rowsCount();
        // Read before the move, after which the content of groups is no longer defined.
        const bool hasGroups = !groups.empty();
        table.setTableGroups(std::move(groups));
        table.setEmptyContentIsHidden(hasGroups);
        if (table.rowsCount() != before) {
            table.renderer().recalcSelectedItems();
        }
        table.update();
    });
}

// No selection, no cache, no dictionary and an unknown ID all give null, so the caller needs a
// single test.
std::shared_ptr<const SymbolInfo> SymbolInfoViewController::cachedSelectedSymbol() const {
    const auto symbolID = selectedSymbolID();
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (!symbolID || !cache) {
        return nullptr;
    }
    const auto symbols = cache->symbolsDictionary.get();
    return symbols ? symbols->valueForKey(*symbolID).value_or(nullptr) : nullptr;
}

// A symbol missing from the cache leaves the table as it is; passing null on to showSymbol would
// empty it.
void SymbolInfoViewController::showCachedSelectedSymbol() {
    if (auto symbol = cachedSelectedSymbol()) {
        showSymbol(symbol, selectedAccount());
    }
}

// showSymbol decides which account is used, so running it again with the same selection is enough
// to follow the link.
void SymbolInfoViewController::accountLinkChanged() {
    TableViewController::accountLinkChanged();
    showSymbol(selectedSymbol(), selectedAccount());
}

// The ID passed in is not read: what gets shown is the selection the panel holds at the time of
// the call.
void SymbolInfoViewController::updateSymbolSelector(const SymbolID& /*symbolID*/) {
    showSymbol(selectedSymbol(), selectedAccount());
}

// ---- Yield refresh

void SymbolInfoViewController::refresh() {
    assertOnMainThread();
    // Read here, on the main thread; the store sends the request.
    const auto symbolID = selectedSymbolID();
    const auto symbol = selectedSymbol();
    const auto& request = panelContext().lookups.requests.requestYield;
    // The route comes from the selected ID and the instrument ID from the symbol, so both are
    // needed. If either is missing, or no request function is set, the call does nothing.
    if (!symbolID || !symbol || !symbol->instrument() || !request) {
        return;
    }
    request(symbol->instrument()->instrumentID, symbolID->routeID());
}

// ---- Group information

void SymbolInfoViewController::quickTableGroupInfoClicked(QuickTable& table, const TableGroup& group,
                                                          const QInputEvent* /*event*/) {
    if (!group.infoStr) {
        return;
    }
    // Closes the popover of an earlier click, so that the panel has at most one open. The QPointer
    // turns null by itself until the new one is assigned.
    delete infoPopover_.data();
    // The popover is anchored to a rectangle of one pixel at the table's cursor position, not to
    // the whole group header.
    const QPoint at = table.cursorPosition.toPoint();
    infoPopover_ = InfoPopoverViewController::showPopover(table, QRect(at, QSize(1, 1)), *group.infoStr,
                                                          PopoverEdge::minY);
}

} // namespace quantelo
