/*
 * Shows the balances of the selected accounts in a table and keeps rows, quote subscriptions and
 * account selector in step. The selection is held twice, in the selector and in the adapter; picks
 * by the user and changes of the account link both go through selectAccounts, which writes the
 * two, renews the subscriptions and reloads the rows. Changes of balances, accounts or asset types
 * rebuild the rows at once, while instrument and profit updates pass a throttle and only redraw.
 * Showing the panel subscribes to quotes and hiding it unsubscribes. The sell gestures end in
 * sellAsset, which prepares an order and posts a panel for it.
 */
#include "account/AssetsPanelViewController.h"

#include "foundation/numbers/StoredInteger.h"

#include "account/AssetPanelRowItem.h"
#include "account/AssetPanelTableAdapter.h"
#include "accounts/Account.h"
#include "accounts/AssetBalance.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "cache/StoreNotification.h"
#include "controls/views/ComboBoxView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/Decimal.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "session/connection/SessionNotification.h"
#include "tables/cells/ButtonCellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/ComboBoxCellItem.h"
#include "tables/engine/view/QuickTable.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelQuoteStore.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/TableTestObject.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QAction>
#include <QCursor>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace quantelo {

namespace {

QString assetsText(std::string_view key) { return QString::fromStdString(localized(key)); }

// The panel's subscriptions keep the library receiving the prices the rows
// are valued at; the quotes themselves are read when the rows refresh.
class AssetsQuoteListener : public IQuoteListener {};

// The subscribe and unsubscribe loops both walk this array, so a kind added or removed here
// changes both sides together and none stays subscribed by accident.
const KXSubscriptionType kAssetQuoteKinds[] = {KXSubscriptionType::quoteLevel1, KXSubscriptionType::idbm,
                                               KXSubscriptionType::quoteLevel3};

} // namespace

// The listener is made once and passed to each subscribe and unsubscribe call, so both name the
// same object. The adapter also exists from construction on, which lets methods such as
// updateSubscriptions use it without a loaded view.
AssetsPanelViewController::AssetsPanelViewController(const PanelContext& context, Timing timing)
    : TableViewController(context), listener_(std::make_shared<AssetsQuoteListener>()),
      timing_(std::move(timing)) {
    // Each empty hook gets its own default, so a caller can replace just one of them. Milliseconds
    // are divided by 1000 because the throttle compares seconds with minUpdateTime.
    if (!timing_.now) {
        timing_.now = [] { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; };
    }
    if (!timing_.later) {
        // The panel is the timer's context object, so Qt drops a pending call when the panel is
        // destroyed first.
        timing_.later = [this](int milliseconds, std::function<void()> work) {
            QTimer::singleShot(milliseconds, this, std::move(work));
        };
    }
    adapter_ = std::make_shared<AssetPanelTableAdapter>(AssetPanelTableAdapter::Services::of(context));
    adapter_->setUp();
    // Construction counts as a redraw: an update that comes within the next minUpdateTime seconds
    // is delayed, not drawn at once.
    lastUpdate_ = now();
}

AssetsPanelViewController::~AssetsPanelViewController() {
    // The observer callbacks capture a bare this, so their registrations are released before
    // anything else is taken down.
    observers_.clear();
    if (adapter_) {
        // The adapter is shared, so another holder may keep it longer than the panel; it is left
        // without a callback.
        adapter_->loadingAction = nullptr;
    }
    unsubscribeAll();
}

// Registers two makers: a new panel is marked isNewController, while a saved one goes through
// decodedPanel together with its JSON object.
bool AssetsPanelViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.makeNew = [](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<AssetsPanelViewController>(context);
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<AssetsPanelViewController>(context), object);
    };
    return registry.registerPanel(kRegistryName, std::move(factory));
}

double AssetsPanelViewController::now() const { return timing_.now(); }

// ---- Set-up

void AssetsPanelViewController::viewDidLoad() {
    // Comes before the base class set-up so that the table already has its adapter when that runs.
    quickTable()->setAdapter(adapter_);
    TableViewController::viewDidLoad();
    needFilter = false;
    applyFilterAvailability();
    needCount = false;

    QuickTable& table = *quickTable();
    table.setShowTotal(false);
    // A widget can hold only one layout, so the label is added just when the empty view has none.
    // Otherwise emptyLabel_ stays null, which showLoadingState allows for.
    if (QWidget* empty = table.emptyContentView(); empty != nullptr && empty->layout() == nullptr) {
        auto* layout = new QVBoxLayout(empty);
        layout->setContentsMargins(0, 0, 0, 0);
        emptyLabel_ = new QLabel(assetsText("panel.assets.noData"), empty);
        emptyLabel_->setObjectName(QStringLiteral("AssetsEmptyLabel"));
        emptyLabel_->setAlignment(Qt::AlignCenter);
        layout->addWidget(emptyLabel_);
    }
    setName(assetsText(kIdentifier));
    updateTitle();
    identifierPanel = kIdentifier;
    tableIdentifierPanel = kIdentifier;
    // Interface snapshots of the table in test mode only.
    table.tableTestObject = makeTestObject<TableTestObject>();
    table.setAccessibleName(QString::fromLatin1(kRegistryName));

    AccountSelectorServices services;
    services.lookups = panelContext().lookups;
    services.notifications = panelContext().notifications;
    selectAccountView_ = new SelectAccountView(std::move(services), toolBar());
    selectAccountView_->setObjectName(QStringLiteral("AssetsAccountSelector"));
    selectAccountView_->setFixedSize(150, 21);
    selectAccountView_->setDelegate(this);
    selectAccountView_->type = AccountLookupType::multiSelect;
    selectAccountView_->makeAccountItems();
    selectAccountView_->subtype = AccountLookupSubType::all;
    selectAccountView_->makeAccountItems();
    selectAccountView_->setAccessibilityPrefix(QString::fromLatin1(kRegistryName));
    updateAccountSelectorState();

    // The saved selection, unless it is empty or names an account gone.
    std::vector<std::int64_t> initial = accountIDs;
    if (initial.empty() || !allKnown(initial)) {
        initial = allAccountIDs();
    }
    // The selector and the adapter must get the same list: the quotes to subscribe are worked out
    // from the selector's copy, and the adapter holds its own.
    selectAccountView_->showAccount(initial, true);
    adapter_->selectedAccountIDs = initial;

    QPointer<AssetsPanelViewController> weak(this);
    // Set before the first loadRows so that this load can report its state too. The weak pointer
    // is tested again on the main queue, since the panel may be gone by the time the work runs
    // there.
    adapter_->loadingAction = [weak](bool loading) {
        MainQueue::async([weak, loading] {
            if (weak) {
                weak->showLoadingState(loading);
            }
        });
    };
    adapter_->loadRows();

    // With exactly one object to pick there is nothing to choose, so selector and toolbar are
    // hidden and account linking is turned off. A size of 0 or 2 keeps them shown.
    const bool selectorHidden = selectAccountView_->allAvailableObjects().size() == 1;
    if (linkControl() != nullptr) {
        if (selectorHidden) {
            linkControl()->styleMask.remove(LinkStyleMask::accountLink);
            linkControl()->allowAccountLink = false;
        } else {
            linkControl()->styleMask.insert(LinkStyleMask::accountLink);
        }
    }
    toolBar()->setToolBarShown(!selectorHidden);
    toolBar()->editable = !selectorHidden;
    toolBar()->hiddenAble = false;
    toolBar()->allViews = {selectAccountView_};
    toolBar()->layoutItems();
    if (selectorHidden) {
        selectAccountView_->hide();
    }
    if (QMenu* header = table.headerMenu()) {
        for (QAction* item : {restoreMenuItem(), settingsMenuItem()}) {
            // The menu may already list these actions; the test keeps them from being added a
            // second time.
            if (item != nullptr && !header->actions().contains(item)) {
                header->addAction(item);
            }
        }
    }

    const std::shared_ptr<NotificationCenter>& center = panelContext().notifications;
    // Both names take the throttled path, which redraws without loading rows or touching
    // subscriptions, unlike the registrations further down.
    for (const std::string& name :
         {StoreNotification::instrumentNew(), SessionNotification::profitsUpdated()}) {
        observers_.push_back(observe(center, name, [this](const Notification&) { updateWithTimeCheck(); }));
    }
    observers_.push_back(observe(center, StoreNotification::assetBalancesChanged(),
                                 [this](const Notification&) { assetBalancesChanged(); }));
    // An account's update publishes it anew with balances of its own: rows
    // made of the balances before it would name no account and price nothing.
    observers_.push_back(
        observe(center, StoreNotification::accountUpdate(), [this](const Notification&) { reloadTable(); }));
    observers_.push_back(observe(center, StoreNotification::assetTypeChanged(),
                                 [this](const Notification&) { assetTypesChanged(); }));
}

// Without a cache the list is empty, and callers then select no account at all.
std::vector<std::int64_t> AssetsPanelViewController::allAccountIDs() const {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    return cache ? cache->accountsDictionary.allKeys() : std::vector<std::int64_t>{};
}

// False without a cache, even for an empty list. With a cache an empty list counts as known, which
// is why viewDidLoad tests for an empty selection separately.
bool AssetsPanelViewController::allKnown(const std::vector<std::int64_t>& ids) const {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    return cache && std::all_of(ids.begin(), ids.end(),
                                [&](std::int64_t id) { return cache->accountsDictionary.containsKey(id); });
}

// The selector is disabled while the main account's rules have allowAccountLinkedWorkspace set,
// and enabled when there is no cache or no main account. updateSubscriptions calls this without
// requiring a loaded view, hence the null check.
void AssetsPanelViewController::updateAccountSelectorState() {
    if (selectAccountView_ == nullptr) {
        return;
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const auto main = cache ? cache->mainUsersAccount() : nullptr;
    selectAccountView_->setIsEnabled(!(main && main->rules.allowAccountLinkedWorkspace));
}

// ---- Saved state

void AssetsPanelViewController::encode(nlohmann::ordered_json& object) {
    TableViewController::encode(object);
    // Before the view loaded there is no selector: the restored list stands.
    if (selectAccountView_ == nullptr) {
        object["accountIDs"] = accountIDs;
    } else if (const auto& ids = selectAccountView_->selectedIDs()) {
        object["accountIDs"] = *ids;
    } else {
        object["accountIDs"] = nullptr;
    }
}

// Fills accountIDs, which viewDidLoad later compares with the known accounts. A missing or
// non-array value throws, as does an entry that is no number. From [12, 1e30, 15] the ids 12 and
// 15 are kept, because 1e30 does not fit in 64 bits.
void AssetsPanelViewController::initFromDecoder(const nlohmann::json& object) {
    TableViewController::initFromDecoder(object);
    const auto found = object.find("accountIDs");
    if (found == object.end() || !found->is_array()) {
        throw std::invalid_argument("accountIDs: an array of account ids is required");
    }
    accountIDs.clear();
    for (const auto& id : *found) {
        if (!id.is_number()) {
            throw std::invalid_argument("accountIDs: an account id is not an integer");
        }
        // A number no integer holds names no account: left out, the others read.
        if (const std::optional<std::int64_t> read = storedIntegerIfFits<std::int64_t>(id)) {
            accountIDs.push_back(*read);
        }
    }
}

// ---- Showing and refreshing

void AssetsPanelViewController::showEvent(QShowEvent* event) {
    TableViewController::showEvent(event);
    // hideEvent has dropped what was held, so the wanted set is worked out anew from the current
    // selection and only ids not yet held are requested.
    updateQuoteSubscriptions();
}

void AssetsPanelViewController::hideEvent(QHideEvent* event) {
    TableViewController::hideEvent(event);
    unsubscribeAll();
}

void AssetsPanelViewController::redraw() { quickTable()->reloadIfNeeded(); }

// Draws at once when minUpdateTime seconds have passed since the last redraw, otherwise leaves one
// delayed run. With 0.8 and a last redraw at 10.0, an update at 10.9 draws immediately; one at
// 11.0 schedules a run for 11.8, and one at 11.3 finds that run pending and returns.
void AssetsPanelViewController::updateWithTimeCheck() {
    // lastUpdate_ and timerScheduled_ are used without a lock, which holds only as long as calls
    // stay on the main thread.
    assertOnMainThread();
    if (now() - lastUpdate_ >= minUpdateTime) {
        redraw();
        lastUpdate_ = now();
        return;
    }
    if (timerScheduled_) {
        return;
    }
    timerScheduled_ = true;
    QPointer<AssetsPanelViewController> weak(this);
    // Seconds become milliseconds, 0.8 giving 800; rounding avoids 799 should the product land
    // just below. The hook may come from the caller and know nothing of the panel's lifetime, so
    // the work checks a weak pointer itself.
    timing_.later(static_cast<int>(std::lround(minUpdateTime * 1000)), [weak] {
        if (!weak) {
            return;
        }
        weak->redraw();
        weak->lastUpdate_ = weak->now();
        // Lets the next early update schedule a run again; if the flag stayed set, early updates
        // would be dropped.
        weak->timerScheduled_ = false;
    });
}

void AssetsPanelViewController::assetBalancesChanged() {
    // A balance that appeared may need an instrument not subscribed yet, and one that went may
    // leave an instrument unneeded.
    updateQuoteSubscriptions();
    reloadTable();
}

// Resets the balances of all accounts, not just the selected ones, so an account picked later
// shows its new type as well. The reset has to come before updateQuoteSubscriptions, which reads
// each balance's asset type to find its pricing instrument.
void AssetsPanelViewController::assetTypesChanged() {
    if (const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache()) {
        for (const auto& account : cache->accountsDictionary.allValues()) {
            if (!account) {
                continue;
            }
            for (const auto& [name, balance] : account->assetBalances) {
                if (balance) {
                    balance->resetAssetType();
                }
            }
        }
    }
    updateQuoteSubscriptions();
    reloadTable();
}

void AssetsPanelViewController::reloadTable() {
    // The adapter's rows are renewed first, since the table is then told to reload from them.
    adapter_->loadRows();
    quickTable()->reloadData(true, true, true);
}

void AssetsPanelViewController::showLoadingState(bool loading) {
    if (emptyLabel_ != nullptr) {
        emptyLabel_->setText(assetsText(loading ? "panel.assets.loadingAssets" : "panel.assets.noData"));
    }
    QuickTable& table = *quickTable();
    // Stores the new state before reloadTable runs and keeps the old one in waited. If the reload
    // reports false again, waited is then false and no further reload follows.
    const bool waited = std::exchange(loadingShown_, loading);
    if (loading) {
        table.setEmptyContentIsHidden(false);
        return;
    }
    // A load that waited ended: the rows learnt where they trade and are
    // loaded again (that load waits for nothing, so it ends here).
    if (waited) {
        reloadTable();
    }
    // Read after the possible reload, so the empty view is hidden or shown according to the new
    // rows.
    table.setEmptyContentIsHidden(!adapter_->arrayRowItems.empty());
}

// ---- Quotes

std::unordered_set<SymbolID> AssetsPanelViewController::pricingSymbolIDs() const {
    // A set, because several balances, even of different accounts, can be priced by the same
    // instrument, which needs one subscription only.
    std::unordered_set<SymbolID> ids;
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    // The conditional yields a temporary optional whose life this reference extends, so the list
    // stays valid throughout the loop below.
    const auto& selected = selectAccountView_ != nullptr ? selectAccountView_->selectedIDs()
                                                         : std::optional<std::vector<std::int64_t>>();
    // The empty result makes updateQuoteSubscriptions drop all it holds.
    if (!cache || !selected) {
        return ids;
    }
    for (const std::int64_t accountID : *selected) {
        const auto account = cache->accountWithID(accountID);
        if (!account) {
            continue;
        }
        for (const auto& balance : account->sharesBalances()) {
            const auto type = balance ? balance->assetType(*cache) : nullptr;
            if (type && type->pricingSymbolID) {
                ids.insert(*type->pricingSymbolID);
            }
        }
    }
    return ids;
}

// Sends only the difference between the held and the wanted ids. With A and B held and B and C
// wanted, A is unsubscribed, C is subscribed and B is left alone, so its quotes run on without a
// break.
void AssetsPanelViewController::updateQuoteSubscriptions() {
    const std::unordered_set<SymbolID> wanted = pricingSymbolIDs();
    const auto& quotes = panelContext().quotes;
    if (quotes) {
        for (const SymbolID& id : subscribedSymbols_) {
            if (!wanted.contains(id)) {
                for (const KXSubscriptionType kind : kAssetQuoteKinds) {
                    quotes->unsubscribe(kind, id, listener_);
                }
            }
        }
        for (const SymbolID& id : wanted) {
            if (!subscribedSymbols_.contains(id)) {
                for (const KXSubscriptionType kind : kAssetQuoteKinds) {
                    quotes->subscribe(kind, id, listener_);
                }
            }
        }
    }
    subscribedSymbols_ = wanted;
}

// Clearing the set makes a repeated call do nothing: the destructor finds no ids left when
// hideEvent has run before it.
void AssetsPanelViewController::unsubscribeAll() {
    if (const auto& quotes = panelContext().quotes) {
        for (const SymbolID& id : subscribedSymbols_) {
            for (const KXSubscriptionType kind : kAssetQuoteKinds) {
                quotes->unsubscribe(kind, id, listener_);
            }
        }
    }
    subscribedSymbols_.clear();
}

void AssetsPanelViewController::updateSubscriptions() {
    // One unknown id is enough to replace the whole selection by all accounts. The selector is
    // corrected before the subscriptions are worked out, because pricingSymbolIDs reads it.
    if (!allKnown(adapter_->selectedAccountIDs)) {
        const auto all = allAccountIDs();
        if (selectAccountView_ != nullptr) {
            selectAccountView_->showAccount(all, true);
        }
        adapter_->selectedAccountIDs = all;
    }
    // The connection's subscriptions are gone: every one is made again.
    subscribedSymbols_.clear();
    updateQuoteSubscriptions();
    updateAccountSelectorState();
    TableViewController::updateSubscriptions();
}

// ---- Accounts

void AssetsPanelViewController::selectAccounts(const std::vector<std::int64_t>& ids) {
    // Adapter and selector are both written before the calls below: the subscriptions depend on
    // the selector, and the rows are loaded by the adapter.
    adapter_->selectedAccountIDs = ids;
    if (selectAccountView_ != nullptr) {
        selectAccountView_->showAccount(ids, true);
    }
    updateQuoteSubscriptions();
    reloadTable();
}

// Handles a pick in the selector. A missing list is ignored, whereas an empty one is taken as a
// selection of no accounts.
void AssetsPanelViewController::accountsSelected(const std::optional<std::vector<std::int64_t>>& ids) {
    if (!ids) {
        return;
    }
    // With several accounts picked, the adapter's account filter is cleared first, so it no longer
    // applies to the rows that selectAccounts loads.
    if (ids->size() > 1) {
        adapter_->filterAccount.reset();
        adapter_->applyFilter();
    }
    selectAccounts(*ids);
    const std::shared_ptr<Workspace> workspace = currentWorkspace();
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    // The workspace link carries a single account, so only a selection of exactly one is passed
    // on.
    if (ids->size() == 1 && workspace && workspace->toolbarPreferences.linkActive(cache.get())) {
        workspace->toolbarPreferences.setWidgetAccountID(ids->front(), false, cache.get(),
                                                         panelContext().notifications);
    }
}

void AssetsPanelViewController::accountLinkChanged() {
    TableViewController::accountLinkChanged();
    const std::shared_ptr<Workspace> workspace = currentWorkspace();
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (workspace && workspace->toolbarPreferences.linkActive(cache.get())) {
        // Calls selectAccounts and not accountsSelected, which would write the id back to the
        // preferences it was just read from.
        selectAccounts({workspace->toolbarPreferences.widgetAccountID});
    }
}

// ---- Table hooks

void AssetsPanelViewController::quickTableDidSelectRows(QuickTable& /*table*/, const Rows& rows) {
    // Only a single asset row with a balance changes the panel's selected account and symbol; with
    // no row or several, the previous ones stay.
    if (rows.size() != 1 || !rows.front()) {
        return;
    }
    const auto* row = dynamic_cast<const AssetPanelRowItem*>(rows.front().get());
    if (row == nullptr || !row->balance()) {
        return;
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    // The balance refers to its account weakly. If the account is gone, only the symbol below is
    // set.
    if (const auto account = row->balance()->account.lock()) {
        setSelectedAccount(account);
    }
    const auto type = cache ? row->balance()->assetType(*cache) : nullptr;
    // Unlike the account, the symbol is set in either case, with null when the type or its pricing
    // symbol is missing.
    setSelectedSymbol(type ? type->pricingSymbol(*cache) : nullptr);
}

// The button, stop cell and sell column hooks end up here too, so one place decides what a sell
// click does. The index may be out of range; sellBuilder then returns null and nothing opens.
void AssetsPanelViewController::quickTableRowClicked(QuickTable& /*table*/, RowItem& row) {
    if (const auto* asset = dynamic_cast<const AssetPanelRowItem*>(&row)) {
        sellAsset(*asset, asset->sellExchange->selectedIndex);
    }
}

void AssetsPanelViewController::quickTableButtonCellClicked(RowItem& row) {
    quickTableRowClicked(*quickTable(), row);
}

void AssetsPanelViewController::quickTableStopCellPressed(RowItem& row, const ColumnItem* column) {
    if (column != nullptr && column->identifier == "panel.assets.sellAsset") {
        quickTableButtonCellClicked(row);
    }
}

void AssetsPanelViewController::quickTableComboBoxCellClicked(QuickTable& /*table*/, CellItem& cell,
                                                              const QRectF& rect) {
    const auto column = cell.columnItem.lock();
    if (!column) {
        return;
    }
    if (column->identifier == "panel.assets.sellAsset") {
        if (const auto row = cell.rowItem.lock()) {
            quickTableButtonCellClicked(*row);
        }
        return;
    }
    auto* combo = dynamic_cast<ComboBoxCellItem*>(&cell);
    if (column->identifier != "panel.assets.sellExchange" || combo == nullptr) {
        return;
    }
    // Keeps one popup open at a time. deleteLater is used because the click may arrive while the
    // old view is still handling an event.
    if (comboBoxView_) {
        comboBoxView_->deleteLater();
        comboBoxView_ = nullptr;
    }
    if (!combo->items || combo->items->empty()) {
        return;
    }
    QStringList rows;
    for (const auto& item : *combo->items) {
        rows.push_back(QString::fromStdString(item));
    }
    // The popup's callback keeps combo as a bare pointer. A reload can drop the row while the
    // popup is open, so the callback first checks that the row is alive and leaves combo alone if
    // it is not.
    const std::weak_ptr<RowItem> owner = cell.rowItem;
    QPointer<AssetsPanelViewController> weak(this);
    // The rectangle is in table coordinates but the popup's parent is the panel, so the corner is
    // mapped and the size kept.
    const QRectF anchor(quickTable()->mapTo(this, rect.topLeft().toPoint()), rect.size());
    auto* view = new ComboBoxView(
        rows, 3,
        [weak, owner, combo](int index) {
            if (!weak || !owner.lock()) {
                return;
            }
            combo->selectedIndex = index;
            combo->isNeedUpdate = true;
            weak->quickTable()->update();
            if (weak->comboBoxView_) {
                // This code runs inside a callback of the view being removed; deleteLater lets
                // that call return before the view goes.
                weak->comboBoxView_->deleteLater();
                weak->comboBoxView_ = nullptr;
            }
        },
        anchor, this);
    view->show();
    comboBoxView_ = view;
}

void AssetsPanelViewController::quickTableRowsRightClicked(QuickTable& table, const Rows& rows,
                                                           const QInputEvent* event) {
    TableViewController::quickTableRowsRightClicked(table, rows, event);
    if (groupByItem != nullptr) {
        groupByItem->setVisible(false);
    }
    // Removes the previous right click's menu together with the actions it created. On the first
    // click the pointer is null, and deleting null does nothing.
    delete contextMenu_;
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(QStringLiteral("AssetsContextMenu"));
    // Several rows, or one that is no asset row, give null here and lead to the disabled item
    // below.
    const auto* row = rows.size() == 1 ? dynamic_cast<const AssetPanelRowItem*>(rows.front().get()) : nullptr;
    const auto& exchanges = row != nullptr ? row->sellExchange->items : std::nullopt;
    if (row != nullptr && exchanges && !exchanges->empty()) {
        // Rows may be reloaded while the menu is open; the weak reference makes the action do
        // nothing if its row is gone.
        const std::weak_ptr<RowItem> held = rows.front();
        for (std::size_t index = 0; index < exchanges->size(); ++index) {
            const QString title =
                assetsText("panel.assets.sellAssetOn")
                    .replace(QStringLiteral("%@"), QString::fromStdString((*exchanges)[index]));
            QAction* item = contextMenu_->addAction(title);
            item->setData(static_cast<int>(index));
            connect(item, &QAction::triggered, this, [this, held, index] {
                if (const auto shown = std::dynamic_pointer_cast<AssetPanelRowItem>(held.lock())) {
                    sellAsset(*shown, static_cast<int>(index));
                }
            });
        }
    } else {
        QAction* item = contextMenu_->addAction(assetsText("panel.assets.sellAsset"));
        item->setObjectName(QStringLiteral("errorIconSmall"));
        item->setEnabled(false);
    }
    contextMenu_->addSeparator();
    if (tableViewMenu != nullptr) {
        // addActions takes no ownership, so deleting this menu later leaves the actions of
        // tableViewMenu alive.
        contextMenu_->addActions(tableViewMenu->actions());
    }
    // Without an event the menu is built but not shown; contextMenu() still returns it.
    if (event == nullptr) {
        return;
    }
    // The cursor position serves for events that are not mouse events; a mouse event brings the
    // place of its own click.
    QPoint at = QCursor::pos();
    if (const auto* mouse = dynamic_cast<const QMouseEvent*>(event)) {
        at = mouse->globalPosition().toPoint();
    }
    contextMenu_->popup(at);
}

// ---- Selling

std::shared_ptr<MarketOperationsBuilder> AssetsPanelViewController::sellBuilder(const AssetPanelRowItem& row,
                                                                                int exchangeIndex) const {
    const auto& balance = row.balance();
    const auto& exchanges = row.sellExchange->items;
    // The range test comes before the cast below, since -1 turned into size_t would become a huge
    // index.
    if (!balance || !exchanges || exchangeIndex < 0 || exchangeIndex >= static_cast<int>(exchanges->size())) {
        return nullptr;
    }
    const std::string& exchange = (*exchanges)[static_cast<std::size_t>(exchangeIndex)];
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const auto type = cache ? balance->assetType(*cache) : nullptr;
    const auto trade = type ? type->tradeSymbols(*cache) : std::nullopt;
    if (!trade) {
        return nullptr;
    }
    // An instrument without instrument data or lot size cannot be matched or sized: skipped.
    const auto found = std::find_if(trade->begin(), trade->end(), [&](const auto& symbol) {
        return symbol && symbol->instrument() && symbol->instrument()->tradingEx == exchange &&
               symbol->lotSizeDoubleValue() > 0;
    });
    if (found == trade->end()) {
        return nullptr;
    }
    const SymbolInfo& symbol = **found;
    const auto environment = OrderEntryViewController::environmentOf(panelContext());
    auto builder = std::make_shared<MarketOperationsBuilder>(environment);
    const auto account = balance->account.lock();
    // The account is held weakly by the balance; -1 is passed when it no longer exists.
    builder->accountID = account ? account->accountID : -1;
    builder->symbolID = symbol.symbolID();
    builder->productType = ProductType::delivery;
    builder->side = MarketOperationType::sell;
    // The exact decimal lot size is preferred. A missing or zero one is replaced by the double
    // value, which the search above has required to be above zero.
    const Decimal lots = symbol.lotSize() && !symbol.lotSize()->isZero()
                             ? *symbol.lotSize()
                             : roundedDecimal(symbol.lotSizeDoubleValue());
    // The amount is in lots, not units: 250 available with a lot size of 100 gives 2.5. It is not
    // cut to whole lots here.
    builder->amount = roundedDecimal(balance->availableQty()) / lots;
    return builder;
}

void AssetsPanelViewController::sellAsset(const AssetPanelRowItem& row, int exchangeIndex) {
    std::shared_ptr<MarketOperationsBuilder> builder = sellBuilder(row, exchangeIndex);
    if (!builder) {
        return;
    }
    // Nothing is sent here: the user reviews the order in the new panel.
    BaseViewController* panel = new OrderEntryViewController(
        panelContext(), std::move(builder), OrderEntryViewController::servicesOf(panelContext()));
    // The panel travels as a raw pointer in the notification; nothing here keeps or deletes it
    // after the post.
    panelContext().notifications->post(
        Notification(RootWindowController::shouldOpenTabInWindowNotification, panel));
}

} // namespace quantelo
