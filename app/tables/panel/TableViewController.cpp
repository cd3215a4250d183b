/*
 * Hosts a table with its toolbar, search bar and context menu, and connects them to the
 * workspace's symbol and account links. The constructor builds the widgets, initFromDecoder puts
 * saved state aside, and viewDidLoad applies that state and starts the observers. Afterwards user
 * actions change the table through small handlers, and each table reload comes back through
 * updateRowsCount, which refreshes the title and the search bar's count. The table's adapter may
 * be absent, so the code asks for it anew and checks it at each use.
 */
#include "tables/panel/TableViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/KXTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "properties/model/BoolDynProperty.h"
#include "settings/Settings.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "tables/panel/WorkspaceTableHooks.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/MarketOperation.h"
#include "workspace/containers/TabItem.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/SymbolInfoPopupSlot.h"
#include "workspace/records/TableTestObject.h"
#include "workspace/records/TestObject.h"
#include "workspace/records/ToolbarPreferences.h"
#include "workspace/records/Workspace.h"

#include <QAction>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quantelo {

namespace {

QString tablePanelText(std::string_view key) { return QString::fromStdString(localized(key)); }

// Null when the cache holds no dictionary, when the symbol is unknown, or when the stored entry is
// itself null; callers need only one check.
std::shared_ptr<const SymbolInfo> tablePanelSymbol(const DataCache& cache, const SymbolID& symbolID) {
    const auto symbols = cache.symbolsDictionary.get();
    return symbols ? symbols->valueForKey(symbolID).value_or(nullptr) : nullptr;
}

// Null rows and rows without an object are skipped, so positions in the result need not match
// those of the rows: three rows, the second without an object, give two objects.
TableViewController::ModelObjects objectsOfRows(std::span<const RowItemPtr> rows) {
    TableViewController::ModelObjects objects;
    for (const auto& row : rows) {
        if (row && row->object) {
            objects.push_back(row->object);
        }
    }
    return objects;
}

// setChecked emits toggled when the state changes; blocking the signals keeps listeners from
// taking a tick set by code for a change to act on. The earlier blocking state is put back, so a
// caller that had already blocked the item keeps it blocked.
void setCheckedQuietly(QAction* item, bool checked) {
    const bool blocked = item->blockSignals(true);
    item->setChecked(checked);
    item->blockSignals(blocked);
}

} // namespace

TableViewController::TableViewController(QWidget* parent, std::optional<std::string> nibName)
    : TableViewController(PanelContext(), parent, std::move(nibName)) {}

TableViewController::TableViewController(const PanelContext& context, QWidget* parent,
                                         std::optional<std::string> nibName)
    : BaseViewController(context, parent, std::move(nibName)) {
    // The layout, toolbar and table are created with this widget as parent, so Qt deletes them
    // with the panel and the raw pointers need no delete.
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    toolBar_ = new ToolBarView(this);
    quickTable_ = new QuickTable(this);
    quickTable_->setNotifications(context.notifications);
    quickTable_->setPanelHooks(std::make_shared<WorkspaceTableHooks>(context.quotes));
    quickTable_->tableTestObject = makeTestObject<TableTestObject>();
    layout_->addWidget(toolBar_);
    layout_->addWidget(quickTable_, 1);
    // An empty table stands in until a saved one is decoded, so viewDidLoad can read its settings
    // without a null check in a panel that has no saved state.
    quickTableRestored = std::make_unique<QuickTable>();

    viewItem = new QAction(tablePanelText("panel.menu.View"), this);
    groupByItem = new QAction(tablePanelText("panel.menu.GroupBy"), this);
    viewMenu = new QMenu(this);
    groupByMenu = new QMenu(this);
    showTotalsItem = new QAction(tablePanelText("panel.menu.ShowTotals"), this);
    showTotalsItem->setCheckable(true);
    displayTradesItem = new QAction(tablePanelText("general.settings.view.DisplayTrades"), this);
    displayTradesItem->setCheckable(true);
    symbolInfoItem = new QAction(tablePanelText("panel.watchlist.menu.SymbolInfo"), this);
    tableViewMenu = new QMenu(this);
    // The handlers listen to triggered, which follows a user's choice but not setChecked, so ticks
    // set from code do not run them again.
    connect(showTotalsItem, &QAction::triggered, this, [this] { showHideTotal(showTotalsItem); });
    connect(displayTradesItem, &QAction::triggered, this,
            [this] { showHideDisplayTrades(displayTradesItem); });
    connect(symbolInfoItem, &QAction::triggered, this, [this] { showSymbolInfo(); });
    connect(tableViewMenu, &QMenu::aboutToHide, this, [this] { menuDidClose(); });
    connect(quickTable_, &QuickTable::reloaded, this, [this](bool) { quickTableDidReload(*quickTable_); });
    connect(toolBar_->filterItem(), &QAction::triggered, this, [this] { showSearch(); });
    KXTextEdit* field = toolBar_->filterView()->searchField();
    connect(field, &QLineEdit::textChanged, this, [this, field] { textDidChange(field); });
}

TableViewController::~TableViewController() {
    // The observers' callbacks capture this, so they go first. The table is a child widget and is
    // deleted only after this body, in the base destructor; detaching its delegate keeps it from
    // calling into a panel that is already partly destroyed.
    tableObservers_.clear();
    if (quickTable_ != nullptr) {
        quickTable_->setDelegate(nullptr, nullptr);
    }
}

// ---- Name and title

void TableViewController::setName(const QString& name) {
    BaseViewController::setName(name);
    updateTitle();
}

void TableViewController::updateTitle() {
    // Only the first name is kept as tableName. Later calls of setName carry a row count, and
    // keeping those would make counts pile up, as in "Orders (12) (12)".
    if (tableName) {
        return;
    }
    const QString current = name();
    if (!isAttached()) {
        // The title is set in a later turn of the main queue, when the panel may be gone; the weak
        // pointer is therefore checked there, and the name is captured by value.
        QPointer<TableViewController> weak(this);
        MainQueue::async([weak, current] {
            assertOnMainThread();
            if (weak) {
                weak->window()->setWindowTitle(current);
            }
        });
    }
    tableName = current;
}

bool TableViewController::offersAccountLink() const {
    return linkControl() != nullptr && linkControl()->styleMask.contains(LinkStyleMask::accountLink);
}

// With 3 of 12 rows shown, the name "Orders" becomes "Orders (3/12)" when the adapter is filtered,
// the account link is offered and the count is not hidden by a closed search bar; otherwise it
// becomes "Orders (12)". Without a tableName nothing is done, not even for the search bar.
void TableViewController::updateRowsCount() {
    if (!tableName) {
        return;
    }
    const std::shared_ptr<QuickTableAdapter> adapter = quickTable_->adapter();
    int shown = 0;
    if (!needCount) {
        setName(*tableName);
    } else if (adapter) {
        const auto all = static_cast<int>(adapter->arrayRowItems.size());
        shown = static_cast<int>(adapter->filteredArrayRowItems.size());
        // While the search bar is closed, the shown part of the count appears only in panels for
        // which countsFilteredWithSearchClosed is true.
        const bool closedSearchHidesCount = !countsFilteredWithSearchClosed() && !toolBar_->showFilter;
        const QString count = adapter->isFiltered && offersAccountLink() && !closedSearchHidesCount
                                  ? QStringLiteral("(%1/%2)").arg(shown).arg(all)
                                  : QStringLiteral("(%1)").arg(all);
        setName(*tableName + QLatin1Char(' ') + count);
    }
    // Read again outside the branch above, because the search bar needs the number of shown rows
    // even when needCount is off and the title carries no count.
    if (adapter) {
        shown = static_cast<int>(adapter->filteredArrayRowItems.size());
    }
    FilterView* search = toolBar_->filterView();
    search->filteredRowsCount = shown;
    search->updateResultLabel();
    // The tab is redrawn in a later turn, and both the panel and its tab are checked then, since
    // either may have gone in the meantime.
    QPointer<TableViewController> weak(this);
    MainQueue::async([weak] {
        assertOnMainThread();
        if (weak && weak->tabItem) {
            weak->tabItem->update();
        }
    });
}

// ---- Saved form

void TableViewController::encode(nlohmann::ordered_json& object) {
    BaseViewController::encode(object);
    object["quickTable"] = quickTable_->encodeState();
    object["toolBar"] = toolBar_->encode();
}

// Nothing is applied to the live table or toolbar here; the decoded copies wait for viewDidLoad. A
// missing key leaves the defaults, while a value that cannot be read throws and so fails the
// restoring of the panel.
void TableViewController::initFromDecoder(const nlohmann::json& object) {
    BaseViewController::initFromDecoder(object);
    // Both copies are renewed before reading, so a second decode keeps nothing from the first when
    // a key is missing.
    quickTableRestored = std::make_unique<QuickTable>();
    toolBarRestored.reset();
    const auto table = object.find("quickTable");
    if (table != object.end() && !quickTableRestored->decodeState(nlohmann::ordered_json(*table))) {
        throw std::invalid_argument("the panel's table state cannot be read");
    }
    const auto bar = object.find("toolBar");
    if (bar != object.end()) {
        toolBarRestored = ToolBarView::decode(nlohmann::ordered_json(*bar));
        if (!toolBarRestored) {
            throw std::invalid_argument("the panel's toolbar state cannot be read");
        }
    }
}

// restoreValues visits only the columns that already have a live filter, so this has an effect
// only once the adapter has set up its column filters.
void TableViewController::applyRestoredFilters() {
    const std::shared_ptr<QuickTableAdapter> adapter = quickTable_->adapter();
    if (!adapter) {
        return;
    }
    adapter->filteringManager.restoreValues(quickTableRestored->filteringManagerRestored());
}

// ---- View set-up

double TableViewController::widthShortOfWholeTexts() { return QuickTable::widthShortOfWholeTexts(*this); }

void TableViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    if (toolBarRestored) {
        toolBar_->itemsState = toolBarRestored->itemsState;
        toolBar_->applyItemsState();
    }
    quickTable_->setDelegate(this, this);
    // These settings are copied for a new panel too; it then receives the defaults of the empty
    // restored table.
    quickTable_->setIsGrouped(quickTableRestored->isGrouped());
    quickTable_->setTableGroups(quickTableRestored->tableGroups());
    quickTable_->setGroupByIdentifier(quickTableRestored->groupByIdentifier());
    setShowTotals(quickTableRestored->showTotal());
    quickTable_->setSortDescriptor(quickTableRestored->sortDescriptor());
    // A new panel must skip this step: its restored manager is empty, and restoring from it would
    // hand every live filter model no value, wiping filters set beforehand.
    if (!isNewController) {
        applyRestoredFilters();
        if (const auto& columns = quickTableRestored->columnsListRestored()) {
            quickTable_->applyColumnOrder(*columns);
        }
    }
    showToolBarMenu()->addAction(toolBar_->toolBarItem());
    composeContextMenu();
    toolBar_->showToolBarDynProperty()->priority = 887;
    quickTable_->layoutColumns();
    quickTable_->update();

    // Posted on the main thread; the observers run there.
    const std::shared_ptr<NotificationCenter>& center = panelContext().notifications;
    // The callbacks capture a bare this, so the returned observers must stay in tableObservers_,
    // which the destructor clears before anything else.
    tableObservers_.push_back(
        observe(center, Settings::showQuantityDidChangedNotification(), [this](const Notification&) {
            assertOnMainThread();
            quickTable_->reloadIfNeeded();
        }));
    tableObservers_.push_back(observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        changeColorTheme();
    }));
    tableObservers_.push_back(observe(center, "timeZoneChanged", [this](const Notification&) {
        assertOnMainThread();
        timeZoneChanged();
    }));
}

// The order of the addAction calls is the order of the menu. The same QAction objects may sit in
// several menus: showTotalsItem can appear both under View and at the top level, and its tick
// agrees in both because there is only one action.
void TableViewController::composeContextMenu() {
    if (hasSymbolInfoItem()) {
        tableViewMenu->addAction(symbolInfoItem);
    }
    if (hasViewMenu()) {
        tableViewMenu->addAction(viewItem);
        viewMenu->addAction(showTotalsItem);
        if (hasDisplayTrades()) {
            viewMenu->addAction(displayTradesItem);
        }
    }
    tableViewMenu->addAction(toolBar_->filterItem());
    if (showsTotalsInContextMenu()) {
        tableViewMenu->addAction(showTotalsItem);
    }
    toolBar_->filterView()->setDelegate(this);
    tableViewMenu->addAction(groupByItem);
    groupByItem->setMenu(groupByMenu);
    viewItem->setMenu(viewMenu);
    if (hasSettingsItem()) {
        tableViewMenu->addSeparator();
        tableViewMenu->addAction(settingsMenuItem());
    }
}

void TableViewController::showEvent(QShowEvent* event) {
    BaseViewController::showEvent(event);
    changeColorTheme();
    quickTable_->setFocus();
    if (tabItem) {
        tabItem->setContextMenuPolicy(Qt::ActionsContextMenu);
        // showEvent can run many times. QWidget moves an action it already holds instead of adding
        // it twice, so the tab's menu does not grow with each showing.
        tabItem->addActions(showToolBarMenu()->actions());
    }
    updateRowsCount();
    applyToolbarAccount();
}

void TableViewController::applyToolbarAccount() {
    if (linkControl() != nullptr && offersAccountLink()) {
        linkControl()->accountLinkButton()->setToolTip(
            tablePanelText("tableAccountLinkTooltipWithFiltering"));
    }
    const std::shared_ptr<Workspace> workspace = currentWorkspace();
    const std::shared_ptr<QuickTableAdapter> adapter = quickTable_->adapter();
    if (!workspace || !adapter || !filtersByToolbarAccount()) {
        return;
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    // The filter changes only when the toolbar yields an account; with none, the adapter's present
    // account filter stays. Removing it is left to accountLinkChanged.
    if (const auto account =
            workspace->toolbarPreferences.widgetAccount({LocalAccountType::link}, cache.get())) {
        adapter->filterAccount = std::to_string(account->accountID);
        adapter->applyFilter();
    }
}

// ---- Menus

void TableViewController::updateMenuItemsVisibility(QuickTable& table, const Rows& rows) {
    // The listed items act on the whole table and keep their visibility. The others, such as
    // symbol info, need a row and are hidden after a right click on empty space.
    const std::vector<QAction*> kept{
        viewItem,    toolBar_->filterItem(), showTotalsItem, displayTradesItem, settingsMenuItem(),
        groupByItem, showHotKeysMenuItem()};
    for (QAction* item : tableViewMenu->actions()) {
        if (item->isSeparator() || std::find(kept.begin(), kept.end(), item) != kept.end()) {
            continue;
        }
        item->setVisible(!rows.empty());
    }
    table.update();
}

void TableViewController::quickTableRowsRightClicked(QuickTable& table, const Rows& rows,
                                                     const QInputEvent* /*event*/) {
    updateMenuItemsVisibility(table, rows);
}

void TableViewController::menuDidClose() {
    // An active action means that an item may just have been chosen. Its handler can still need
    // the right-clicked rows, as showSymbolInfo does, so their selection is not cleared in that
    // case.
    if (tableViewMenu->activeAction() != nullptr) {
        return;
    }
    quickTable_->renderer().clearRightSelection();
    quickTable_->update();
}

void TableViewController::addGroupByItem(const std::string& key) {
    auto* item = new QAction(tablePanelText(key), groupByMenu);
    // The key serves twice: localized it is the item's title, and raw it is the grouping
    // identifier that groupByAction reads back from the item's data.
    item->setData(QString::fromStdString(key));
    item->setCheckable(true);
    item->setChecked(quickTable_->groupByIdentifier() == QString::fromStdString(key));
    connect(item, &QAction::triggered, this, [this, item] { groupByAction(item); });
    groupByMenu->addAction(item);
}

// Makes the checkable items behave as one choice that can also be switched off: clicking the
// ticked item ends the grouping, while clicking another moves the tick to it and regroups.
void TableViewController::groupByAction(QAction* item) {
    // A triggered checkable action has already flipped its check mark: its
    // state before the click decides.
    const bool wasTicked = !item->isChecked();
    if (wasTicked) {
        quickTable_->clearGrouping();
        setCheckedQuietly(item, false);
        groupedByString.reset();
        return;
    }
    // This also unticks the clicked item. It gets its tick back below, unless it carries no
    // identifier; then no item stays ticked and the table's grouping is left alone.
    for (QAction* other : groupByMenu->actions()) {
        setCheckedQuietly(other, false);
    }
    const QString identifier = item->data().toString();
    if (identifier.isEmpty()) {
        return;
    }
    selectGroupBy(identifier.toStdString());
    setCheckedQuietly(item, true);
    quickTable_->reloadData(true, false, true);
}

// Finds the item by its localized title, so the key must already have been added with
// addGroupByItem under the current language; an unknown key changes nothing. It neither unticks
// the other items nor reloads the table: groupByAction does both around this call.
void TableViewController::selectGroupBy(const std::string& key) {
    const QString title = tablePanelText(key);
    QAction* found = nullptr;
    for (QAction* item : groupByMenu->actions()) {
        if (item->text() == title) {
            found = item;
            break;
        }
    }
    if (found == nullptr) {
        return;
    }
    setCheckedQuietly(found, true);
    groupedByString = QString::fromStdString(key);
    quickTable_->setGroupByIdentifier(QString::fromStdString(key));
    quickTable_->setIsGrouped(true);
}

void TableViewController::showHideTotal(QAction* item) {
    // The action's own toggle has flipped the tick already.
    setShowTotals(item->isChecked());
    quickTable_->reloadData(false, false, true);
}

// Keeps the table and the menu tick in step, whether the value comes from the menu, the saved
// state or the settings. It does not reload the table; showHideTotal does so itself.
void TableViewController::setShowTotals(bool show) {
    quickTable_->setShowTotal(show);
    setCheckedQuietly(showTotalsItem, show);
}

void TableViewController::showHideDisplayTrades(QAction* item) {
    quickTable_->displayTrades = item->isChecked();
    quickTable_->update();
    // The tick is copied from the table to the shared item, which matters when the action passed
    // in is a different one.
    setCheckedQuietly(displayTradesItem, quickTable_->displayTrades);
    quickTable_->reloadData(false, false, true);
}

// ---- Search bar

void TableViewController::showSearch() {
    if (!needFilter) {
        return;
    }
    toolBar_->showFilter = true;
    toolBar_->updateFilterVisibility();
}

void TableViewController::textDidChange(QObject* sender) {
    KXTextEdit* field = toolBar_->filterView()->searchField();
    // Text from any other sender is ignored, so the table's filter follows only this panel's own
    // search field.
    if (sender == nullptr || sender != field) {
        return;
    }
    quickTable_->setFilterString(field->text());
    FilterView* search = toolBar_->filterView();
    search->showResult = !field->text().isEmpty();
    const std::shared_ptr<QuickTableAdapter> adapter = quickTable_->adapter();
    search->filteredRowsCount = adapter ? static_cast<int>(adapter->filteredArrayRowItems.size()) : 0;
    search->updateResultLabel();
}

void TableViewController::filterClosed(FilterView& /*view*/) {
    // The bar is marked closed before the filter string is emptied, so a row count made in
    // response already sees the closed search bar.
    toolBar_->showFilter = false;
    toolBar_->updateFilterVisibility();
    quickTable_->setFilterString(QString());
}

// A match outside 1...count (the bar's "0/0") selects nothing.
void TableViewController::filterSelectResult(FilterView& /*view*/, int result) {
    quickTable_->selectRow(result);
}

void TableViewController::applyFilterAvailability() {
    toolBar_->filterItem()->setVisible(needFilter);
    // Where searching is available this also opens the bar, and where it is not it closes it as
    // well as hiding the menu item.
    toolBar_->showFilter = needFilter;
    toolBar_->updateFilterVisibility();
}

// ---- Objects of the rows

TableViewController::ModelObjects TableViewController::displayedObjects() const {
    // Only rows that passed the filters are returned, and without an adapter the list is empty.
    const std::shared_ptr<QuickTableAdapter> adapter = quickTable_->adapter();
    return adapter ? objectsOfRows(adapter->filteredArrayRowItems) : ModelObjects{};
}

TableViewController::ModelObjects TableViewController::selectedObjects() const {
    return objectsOfRows(quickTable_->renderer().selectedRowItems());
}

// Right-clicked rows are a selection of their own, apart from the one selectedObjects reads, and
// menuDidClose clears only this one.
TableViewController::ModelObjects TableViewController::rightSelectedObjects() const {
    return objectsOfRows(quickTable_->renderer().selectedRightRowItems());
}

// ---- Linking and symbol info

void TableViewController::quickTableDidSelectRows(QuickTable& /*table*/, const Rows& rows) {
    // Linking needs one definite symbol, so an empty or multiple selection leaves the linked
    // symbol as it was.
    if (rows.size() != 1 || !rows.front()) {
        return;
    }
    const RowItem& row = *rows.front();
    if (const auto& operation = row.marketOperation()) {
        const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
        if (!cache || !operation->symbolID) {
            showInstrumentNotAvailable();
            return;
        }
        if (auto known = tablePanelSymbol(*cache, *operation->symbolID)) {
            // The operation's own symbol is preferred; the cached one fills in when the operation
            // carries none.
            setSelectedSymbol(operation->symbol() ? operation->symbol() : known);
            return;
        }
        // The exact symbol is not in the cache, so any symbol with the same tradable ID may
        // replace it.
        const auto byTradable = cache->symbolsByTradableID.get();
        const auto found = byTradable.find(operation->symbolID->tradableID());
        if (found == byTradable.end() || found->second.empty()) {
            showInstrumentNotAvailable();
            return;
        }
        // The first candidate is the fallback; the first one whose route has the bit 2 set in
        // tradeMode replaces it. A tradeMode of 3 (binary 11) qualifies, a tradeMode of 1 (binary
        // 01) does not.
        std::shared_ptr<const SymbolInfo> chosen = found->second.front();
        for (const auto& candidate : found->second) {
            if (candidate && candidate->route() && (candidate->route()->tradeMode & 2U) != 0) {
                chosen = candidate;
                break;
            }
        }
        setSelectedSymbol(chosen);
        return;
    }
    if (row.symbolObject() != nullptr) {
        // The static cast checks nothing at run time. It relies on symbolObject being non-null
        // only for rows whose object is a SymbolInfo.
        const auto symbol = std::static_pointer_cast<const SymbolInfo>(row.object);
        setSelectedSymbol(symbol);
    }
}

// The account comes from the first right-clicked row with a market operation, or else from the
// panel's selected account. The symbol is always the panel's selected one. If the symbol, the
// account or the popup callback is missing, nothing opens.
void TableViewController::showSymbolInfo() {
    std::int64_t accountID = -1;
    bool fromRow = false;
    for (const auto& row : quickTable_->renderer().selectedRightRowItems()) {
        if (row && row->marketOperation()) {
            accountID = row->marketOperation()->accountID;
            fromRow = true;
            break;
        }
    }
    if (!fromRow) {
        if (const AccountPtr account = selectedAccount()) {
            accountID = account->accountID;
        }
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const auto symbolID = selectedSymbolID();
    if (!cache || !symbolID) {
        return;
    }
    const auto symbol = tablePanelSymbol(*cache, *symbolID);
    const auto account = cache->accountsDictionary.valueForKey(accountID).value_or(nullptr);
    const ShowSymbolInfoPopup& popup = showSymbolInfoPopup();
    if (!symbol || !account || !popup) {
        return;
    }
    popup(symbol, account, window());
}

// ---- Reloads

void TableViewController::quickTableDidReload(QuickTable& /*table*/) { updateRowsCount(); }

void TableViewController::changeColorTheme() {
    const QColor toolBarColour = Colors::shared().color(ColorEntry::activeTabBackgroundColor);
    toolBar_->backgroundColor = toolBarColour;
    QPalette palette = toolBar_->palette();
    palette.setColor(QPalette::Window, toolBarColour);
    toolBar_->setPalette(palette);
    // A child widget does not paint its palette's Window colour unless it fills its background, so
    // without this the new colour would not show.
    toolBar_->setAutoFillBackground(true);
    if (window() != this) {
        QPalette windowPalette = window()->palette();
        windowPalette.setColor(QPalette::Window, Colors::shared().color(ColorEntry::windowsBackground));
        window()->setPalette(windowPalette);
    }
}

void TableViewController::timeZoneChanged() {
    if (const std::shared_ptr<QuickTableAdapter> adapter = quickTable_->adapter()) {
        // The rows are loaded again before the table is asked to reload, so that the reload works
        // on the fresh rows.
        adapter->loadRows();
        quickTable_->reloadIfNeeded();
    }
}

void TableViewController::updateAfterReconnect() { updateSubscriptions(); }

void TableViewController::updateSubscriptions() {
    const auto symbolID = selectedSymbolID();
    if (!subscriptionTypes().empty() && symbolID) {
        // The same symbol is passed as both arguments: the subscription is renewed, not moved to
        // another symbol.
        resubscribe(symbolID, symbolID);
    }
    if (clearsRowsOnReconnect()) {
        // The removal is queued on the table: the load goes after it, or the
        // removal would take the loaded rows away too.
        quickTable_->removeAllRows();
        // With quickTable_ as the context object, Qt drops the call if the table is destroyed
        // first, and calls queued for one object run in the order in which they were posted.
        QMetaObject::invokeMethod(
            quickTable_,
            [table = QPointer<QuickTable>(quickTable_)] {
                if (!table) {
                    return;
                }
                if (const std::shared_ptr<QuickTableAdapter> adapter = table->adapter()) {
                    adapter->loadRows();
                }
                table->reloadData(true, false, true);
            },
            Qt::QueuedConnection);
        // The queued call does the loading, so the direct load below must not run as well.
        return;
    }
    if (const std::shared_ptr<QuickTableAdapter> adapter = quickTable_->adapter()) {
        adapter->loadRows();
    }
    quickTable_->reloadData(true, false, true);
}

void TableViewController::accountLinkChanged() {
    // Without an account link the base class's handling is skipped too.
    if (!offersAccountLink()) {
        return;
    }
    BaseViewController::accountLinkChanged();
    linkControl()->accountLinkButton()->setToolTip(tablePanelText("tableAccountLinkTooltipWithFiltering"));
    const std::shared_ptr<QuickTableAdapter> adapter = quickTable_->adapter();
    const std::shared_ptr<Workspace> workspace = currentWorkspace();
    if (!adapter || !workspace) {
        return;
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const ToolbarPreferences& toolbar = workspace->toolbarPreferences;
    const auto account =
        cache ? cache->accountsDictionary.valueForKey(toolbar.widgetAccountID).value_or(nullptr) : nullptr;
    if (account && toolbar.linkActive(cache.get())) {
        adapter->filterAccount = std::to_string(account->accountID);
    } else {
        // An inactive link or an unknown account removes the filter. applyFilter then runs in both
        // cases, so rows hidden by the former account come back at once.
        adapter->filterAccount.reset();
    }
    adapter->applyFilter();
}

// ---- Settings

DynPropertyList TableViewController::tableProperties(bool isDefault) {
    DynPropertyList properties;
    // The setters are stored in the properties, which may outlive the panel, so they hold it
    // weakly and do nothing once it is gone.
    QPointer<TableViewController> weak(this);
    if (availableAllowAutoResortingDynProperty) {
        auto init = DynProperty::localizedInit("property.autoResorting", "property.autoResorting");
        auto resorting =
            std::make_shared<BoolDynProperty>(quickTable_->allowAutoResorting, init, [weak](bool value) {
                if (!weak) {
                    return;
                }
                QuickTable& table = *weak->quickTable_;
                // Compared before the value is stored, so that confirming an unchanged setting
                // neither restarts nor stops the resorting timer.
                const bool changed = table.allowAutoResorting != value;
                table.allowAutoResorting = value;
                if (!changed) {
                    return;
                }
                if (value) {
                    table.startAutoresortingTimer();
                } else {
                    table.stopAutoresortingTimer();
                }
            });
        resorting->priority = 889;
        properties.push_back(resorting);
    }
    if (availableShowTotalDynProperty) {
        auto init = DynProperty::localizedInit("property.ShowTotals", "property.ShowTotals");
        auto totals = std::make_shared<BoolDynProperty>(quickTable_->showTotal(), init, [weak](bool value) {
            if (weak) {
                weak->setShowTotals(value);
            }
        });
        totals->priority = 888;
        properties.push_back(totals);
    }
    toolBar_->showToolBarDynProperty()->priority = 887;
    properties.push_back(toolBar_->showToolBarDynProperty());
    for (auto& colour : quickTable_->colorProperties(isDefault)) {
        properties.push_back(std::move(colour));
    }
    return properties;
}

void TableViewController::propertiesDidChange() { quickTable_->reloadData(false, true, true); }

std::string TableViewController::propertiesKey() const {
    // tableName holds the name without the row count, so the key stays "Orders" while the title
    // changes from "Orders (12)" to "Orders (3/12)". The full name serves only until tableName is
    // set.
    return tableName ? tableName->toStdString() : name().toStdString();
}

bool TableViewController::quickTableTradingAllowed(QuickTable& /*table*/) {
    const PanelContext& context = panelContext();
    const auto cache = context.lookups.dataCache();
    const auto account = cache ? cache->mainUsersAccount() : nullptr;
    // The lock is consulted only when its callback is set; with no callback, the account's
    // allowTrading rule alone decides. A missing cache or account gives false.
    const bool unlocked = !context.connection.isTradingUnlocked || context.connection.isTradingUnlocked();
    return account && account->rules.allowTrading && unlocked;
}

} // namespace quantelo
