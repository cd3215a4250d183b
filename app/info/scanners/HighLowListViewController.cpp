/*
 * Shows two live scanner tables side by side, lows left and highs right, with a toolbar to narrow
 * them by instrument, exchange and text. Deliveries reach Receiver, which saves the list in Feed
 * and asks for a rebuild; Feed filters a copy on its queue and sends the kept rows to showRows on
 * the main thread. Changed exchanges, instruments and row limits go into Feed too and start the
 * same rebuild. A clicked row links its instrument at once if it is cached, else when it is
 * announced. Feed's mutex guards what the threads share.
 */
#include "info/scanners/HighLowListViewController.h"

#include "cache/AlgorithmSymbol.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/inputs/KXTextEdit.h"
#include "controls/inputs/SelectorObject.h"
#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/ThreadAnnotations.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/scanners/HighLowListRowItem.h"
#include "info/scanners/HighLowListTableAdapter.h"
#include "instruments/SymbolInfo.h"
#include "lookup/HighLowSelectInstrumentView.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "platform/SerialQueue.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/view/QuickTable.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/panel/PanelScannerStore.h"

#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

namespace quantelo {

namespace {

// How long updateAfterReconnect waits before it subscribes again.
constexpr int kHighLowResubscribePauseMs = 500;

QString highLowText(const char* key) { return QString::fromStdString(localized(key)); }

// A context without scanners gets the none() store, so callers subscribe and unsubscribe without a
// null check.
PanelScannerStore& highLowScanners(const PanelContext& context) {
    return context.scanners ? *context.scanners : PanelScannerStore::none();
}

// An absent key gives an empty set, since encode leaves both lists out when every exchange is
// checked. A value that is not a list, or a list with a non-text entry, throws. Repeated names
// fold into one: ["A", "B", "A"] gives {A, B}.
std::set<std::string> exchangeNamesIn(const nlohmann::json& object, const char* key) {
    std::set<std::string> names;
    const auto found = object.find(key);
    if (found == object.end()) {
        return names;
    }
    if (!found->is_array()) {
        throw std::invalid_argument(std::string("the panel's \"") + key + "\" is not a list");
    }
    for (const auto& name : *found) {
        if (!name.is_string()) {
            throw std::invalid_argument(std::string("the panel's \"") + key + "\" holds a non-text entry");
        }
        names.insert(name.get<std::string>());
    }
    return names;
}

// What the instrument selector reaches of the session.
InstrumentSelectorServices highLowSelectorServices(const SessionLookups& lookups) {
    InstrumentSelectorServices services;
    // Looked up at each call, so the selector is not tied to the cache of the moment it was built.
    services.dataCache = [lookups] { return lookups.dataCache(); };
    services.quoteDelay = lookups.selector.quoteDelay;
    // An unset function is replaced by one that does nothing, so calling this entry never hits an
    // empty std::function. The two requests below are passed on as they are, set or not.
    services.requestInstrument =
        lookups.requests.requestInstrument ? lookups.requests.requestInstrument : [](std::int32_t) {};
    services.requestInstrumentList = lookups.requests.requestInstrumentList;
    services.loadOptionSeries = lookups.requests.loadOptionSeries;
    services.notifications = lookups.notifications;
    services.searchSettings = lookups.selector.searchSettings;
    services.visibleInstrumentGroups = lookups.selector.visibleInstrumentGroups;
    return services;
}

} // namespace

// The lists the store delivered, the exchange sets and the choices the queue
// filters by. The store's thread replaces the lists and registers exchanges;
// the main thread replaces the choices whole and changes the checks.
struct HighLowListViewController::Feed : std::enable_shared_from_this<Feed> {
    Mutex mutex;
    highLowRows::Infos lows GUARDED_BY(mutex);
    highLowRows::Infos highs GUARDED_BY(mutex);
    std::set<std::string> allExchanges GUARDED_BY(mutex);
    std::set<std::string> selectedExchanges GUARDED_BY(mutex);
    // Swapped for a new object and not edited in place: a job on the queue goes on reading the one
    // it took after it has released the lock.
    std::shared_ptr<const HighLowChoices>
        choices GUARDED_BY(mutex) = std::make_shared<const HighLowChoices>();
    // Set in the panel's constructor, before viewDidLoad subscribes the receiver, so the queue
    // reads it without the lock.
    std::function<std::shared_ptr<DataCache>()> dataCache;
    std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("HighLowListQueue");
    // Dereferenced on the main thread only.
    QPointer<HighLowListViewController> panel;

    // A new exchange is checked while every known one is, unchecked once the
    // user unchecked any. Answers whether a name was new.
    bool registerExchanges(const highLowRows::Infos& rows) {
        bool added = false;
        MutexLock lock(mutex);
        for (const auto& row : rows) {
            if (!row || allExchanges.contains(row->mdExchangeName)) {
                continue;
            }
            // Equal sizes stand for "every known exchange is checked", as long as the checked
            // names are a subset of the known ones. From two empty sets A comes in checked (0 ==
            // 0), then B (1 == 1). Once the user unchecks A the sizes are 2 and 1, and a new C
            // becomes known but stays unchecked.
            if (allExchanges.size() == selectedExchanges.size()) {
                selectedExchanges.insert(row->mdExchangeName);
            }
            // Has to follow the size test: entered first, the name would make the sizes 1 and 0,
            // and no exchange would be checked on arrival.
            allExchanges.insert(row->mdExchangeName);
            added = true;
        }
        return added;
    }

    // Filters, ranks and cuts the side on the queue; the kept rows go to the main thread.
    void rebuild(HighLowSide side) {
        // The job shares ownership of Feed, so the mutex and lists outlive a panel closed in the
        // meantime. The state is read when the job runs, not when it is asked for, so a waiting
        // job picks up lists and choices that arrive before it starts.
        queue->async([self = shared_from_this(), side] {
            highLowRows::Infos rows;
            std::set<std::string> exchanges;
            std::shared_ptr<const HighLowChoices> chosen;
            {
                // Held for the copies only; keeping it through the filtering would make deliveries
                // and the main thread wait.
                MutexLock lock(self->mutex);
                rows = side == HighLowSide::lows ? self->lows : self->highs;
                exchanges = self->selectedExchanges;
                chosen = self->choices;
            }
            const auto cache = self->dataCache ? self->dataCache() : nullptr;
            auto kept = highLowRows::keptRows(rows, *chosen, exchanges, side, cache.get());
            MainQueue::async([self, side, kept = std::move(kept)]() mutable {
                assertOnMainThread();
                // Null once the panel is destroyed; the finished rows are then dropped.
                if (HighLowListViewController* panel = self->panel) {
                    panel->showRows(side, std::move(kept));
                }
            });
        });
    }
};

// The panel's receiver in the store (held weakly there): copies a list,
// registers its exchanges and hands the side on.
class HighLowListViewController::Receiver final : public AlgorithmDelegate {
public:
    explicit Receiver(std::shared_ptr<Feed> feed) : feed_(std::move(feed)) {}
    void algorithmInfosAdded(const Infos&, AlgorithmSubType) override {}
    void algorithmInfosChanged(const Infos& infos, AlgorithmSubType subType) override {
        // Names are registered before the list is stored and the rebuild asked for, so the rebuild
        // sees a new exchange's check together with its rows. The picker is refilled only when a
        // name was new.
        if (feed_->registerExchanges(infos)) {
            MainQueue::async([feed = feed_] {
                if (HighLowListViewController* panel = feed->panel) {
                    panel->updateExchangePicker();
                }
            });
        }
        HighLowSide side = HighLowSide::lows;
        {
            MutexLock lock(feed_->mutex);
            if (subType == AlgorithmSubType::low) {
                feed_->lows = infos;
            } else if (subType == AlgorithmSubType::high) {
                feed_->highs = infos;
                side = HighLowSide::highs;
            } else {
                // Other sub types leave both lists alone and start no rebuild, though their
                // exchanges are registered by now.
                return;
            }
        }
        feed_->rebuild(side);
    }
    void heatmapChanged(const std::shared_ptr<const HeatmapInfo>&) override {}

private:
    std::shared_ptr<Feed> feed_;
};

// Builds the widgets and the receiver but subscribes to nothing yet: deliveries start in
// viewDidLoad, when the adapters exist.
HighLowListViewController::HighLowListViewController(const PanelContext& context, QWidget* parent)
    : BaseViewController(context, parent, std::string(kRegistryName)), feed_(std::make_shared<Feed>()) {
    setObjectName(QString::fromLatin1(kRegistryName));
    identifierPanel = kIdentifier;
    feed_->panel = this;
    feed_->dataCache = [lookups = context.lookups] { return lookups.dataCache(); };
    receiver_ = std::make_shared<Receiver>(feed_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    toolBar_ = new ToolBarView(this);
    column->addWidget(toolBar_);

    auto* sides = new QHBoxLayout();
    sides->setSpacing(2);
    // Builds one half: the title above its table, and the waiting label inside the table's empty
    // view. The reference parameters fill that side's members. With id "low" the object names
    // become panel.highLowList.lowLabel_ID and panel.highLowList.quickTable.low_ID.
    const auto side = [this, sides](QuickTable*& table, QLabel*& label, QLabel*& waiting, const char* title,
                                    const char* id) {
        auto* box = new QVBoxLayout();
        label = new QLabel(highLowText(title), this);
        label->setObjectName(QStringLiteral("panel.highLowList.") + id + "Label_ID");
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        table = new QuickTable(this);
        table->setObjectName(QStringLiteral("panel.highLowList.quickTable.") + id + "_ID");
        table->setNotifications(panelContext().notifications);
        waiting = new QLabel(highLowText("panel.highLowList.waitingForData"), table->emptyContentView());
        waiting->setAlignment(Qt::AlignCenter);
        box->addWidget(label);
        box->addWidget(table, 1);
        sides->addLayout(box, 1);
    };
    side(quickTableLeft_, lowLabel_, leftWaiting_, "panel.highLowList.lowLabel", "low");
    side(quickTableRight_, highLabel_, rightWaiting_, "panel.highLowList.highLabel", "high");
    column->addLayout(sides, 1);

    KXTextEdit* field = toolBar_->filterView()->searchField();
    connect(field, &QLineEdit::textChanged, this, [this, field] { applySearchText(field->text()); });
    connect(toolBar_->filterItem(), &QAction::triggered, this, [this] { showSearch(); });
}

// Cuts the ways back into the panel. The tables are child widgets, which QWidget deletes after
// this class's own members are gone, so their delegate pointers are cleared here first. Work still
// waiting in the queues finds Feed's panel pointer null.
HighLowListViewController::~HighLowListViewController() {
    observers_.clear();
    highLowScanners(panelContext()).unsubscribe(receiver_);
    for (QuickTable* table : {quickTableLeft_, quickTableRight_}) {
        table->setDelegate(nullptr, nullptr);
    }
}

bool HighLowListViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    // Only the panel made afresh is flagged as new here; decode builds the same class and hands it
    // the saved object.
    factory.makeNew = [](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<HighLowListViewController>(context);
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<HighLowListViewController>(context), object);
    };
    return registry.registerPanel(kRegistryName, std::move(factory));
}

QLabel* HighLowListViewController::waitingLabel(HighLowSide side) const {
    return side == HighLowSide::lows ? leftWaiting_ : rightWaiting_;
}

const highLowRows::Infos& HighLowListViewController::shownInfos(HighLowSide side) const {
    return side == HighLowSide::lows ? shownLeft_ : shownRight_;
}

// Returns a copy made under the lock, because the store's thread may add names while the caller
// reads.
std::set<std::string> HighLowListViewController::allExchanges() const {
    MutexLock lock(feed_->mutex);
    return feed_->allExchanges;
}

std::set<std::string> HighLowListViewController::selectedExchanges() const {
    MutexLock lock(feed_->mutex);
    return feed_->selectedExchanges;
}

std::size_t HighLowListViewController::maxNumberOfRows(HighLowSide side) const {
    return side == HighLowSide::lows ? maxNumberOfRowsLow_ : maxNumberOfRowsHigh_;
}

// The order matters. The adapters come before buildMenus, which reads their columns, and before
// showRows, which does nothing without them. The instrument selector comes before publishChoices,
// which reads its checks. The subscription follows all of these, so the first delivery finds
// adapters and choices ready.
void HighLowListViewController::viewDidLoad() {
    ScannerCellServices cells;
    cells.dataCache = [lookups = panelContext().lookups] { return lookups.dataCache(); };
    cells.disableRegionalFormattingNumbers = panelContext().trading.disableRegionalFormattingNumbers;
    leftAdapter_ = std::make_shared<HighLowListTableAdapter>(cells, false);
    leftAdapter_->setUp(false);
    rightAdapter_ = std::make_shared<HighLowListTableAdapter>(cells, true);
    rightAdapter_->setUp(false);
    for (auto [table, adapter] :
         {std::pair{quickTableLeft_, leftAdapter_}, std::pair{quickTableRight_, rightAdapter_}}) {
        table->setAdapter(adapter);
        table->setDelegate(this, this);
        table->alwaysFilterColumns = true;
        table->allowResortColumns = false;
        table->setShowTotal(false);
    }
    quickTableRight_->setIsSecondary(true);
    BaseViewController::viewDidLoad();
    if (linkControl() != nullptr) {
        // No account link: the scanners know no account.
        linkControl()->styleMask.remove(LinkStyleMask::accountLink);
    }
    setName(highLowText(kIdentifier));
    // A table name that is already set is kept; otherwise the localized panel name is taken.
    if (!tableName_) {
        tableName_ = name().toStdString();
    }
    // initFromDecoder only stores the toolbar state and it is applied here, so decoding has to
    // come before the view loads.
    if (toolBarRestored_) {
        toolBar_->itemsState = toolBarRestored_->itemsState;
        toolBar_->applyItemsState();
    }

    const PanelContext& context = panelContext();
    instrumentView_ = new HighLowSelectInstrumentView(
        highLowSelectorServices(context.lookups),
        [scanners = context.scanners] {
            // Joins the route and instrument group ids of the available high-low scanners: routes
            // {1, 2} and {2, 3} give {1, 2, 3}. It is worked out at each call, so a scanner that
            // becomes available later is counted; null records are skipped.
            ScannerCoverage coverage;
            PanelScannerStore& store = scanners ? *scanners : PanelScannerStore::none();
            for (const auto& record : store.availableAlgorithms(AlgorithmType::highLow, {})) {
                if (record) {
                    coverage.routeIDs.insert(record->routeIDs.begin(), record->routeIDs.end());
                    coverage.instrumentGroupIDs.insert(record->instrumentGroupIDs.begin(),
                                                       record->instrumentGroupIDs.end());
                }
            }
            return coverage;
        },
        toolBar_);
    instrumentView_->setFixedSize(150, 20);
    instrumentView_->setDelegate(this);
    toolBar_->allViews.push_back(instrumentView_);
    exchangePicker_ = new CheckedPopUpButton(toolBar_);
    exchangePicker_->setFixedSize(150, 20);
    exchangePicker_->titleSome = highLowText("panel.SymbolLookupDropDownForm.exchangeComboBox.exchanges");
    exchangePicker_->titleNo = highLowText("panel.SymbolLookupDropDownForm.exchangeComboBox.No exchanges");
    exchangePicker_->titleAll = highLowText("panel.SymbolLookupDropDownForm.exchangeComboBox.All exchanges");
    exchangePicker_->setDelegate(this);
    // Exchanges restored by initFromDecoder are in Feed by now, so the picker shows them before
    // any delivery.
    updateExchangePicker();
    toolBar_->allViews.push_back(exchangePicker_);
    toolBar_->hiddenAble = false;
    toolBar_->layoutItems();
    // The filter command is offered, the bar starts closed.
    toolBar_->filterItem()->setVisible(true);
    toolBar_->showFilter = false;
    toolBar_->updateFilterVisibility();
    toolBar_->filterView()->setDelegate(this);
    if (showToolBarMenu() != nullptr) {
        showToolBarMenu()->addAction(toolBar_->toolBarItem());
    }
    toolBar_->showToolBarDynProperty()->priority = 887;

    // Empty rows bring up both waiting labels until the first delivery.
    for (HighLowSide each : {HighLowSide::lows, HighLowSide::highs}) {
        showRows(each, {});
    }
    buildMenus();
    publishChoices();
    highLowScanners(context).subscribe(AlgorithmType::highLow, receiver_);

    // Wraps a member function as a notification handler that runs it on the main thread. The
    // QPointer is tested there and not when the notification comes in, since the panel may be
    // destroyed between the two.
    const auto later =
        [self = QPointer<HighLowListViewController>(this)](void (HighLowListViewController::*run)()) {
            return [self, run](const Notification&) {
                MainQueue::async([self, run] {
                    if (self) {
                        (self.data()->*run)();
                    }
                });
            };
        };
    observers_.push_back(observe(context.notifications, StoreNotification::instrumentNew(),
                                 later(&HighLowListViewController::handleNewInstrument)));
    observers_.push_back(observe(context.notifications, SessionNotification::connectionStop(),
                                 [self = QPointer<HighLowListViewController>(this)](const Notification&) {
                                     MainQueue::async([self] {
                                         if (self) {
                                             // Lets the next updateAfterReconnect subscribe again;
                                             // while the flag is true it skips that.
                                             self->algorithmSubscribed_ = false;
                                         }
                                     });
                                 }));
}

// Both tables share one context menu, and activeQuickTable_ tells its commands which table is
// meant. Each header menu is built from its own adapter's columns, in their order, so the adapters
// must be set up first.
void HighLowListViewController::buildMenus() {
    tableMenu_ = new QMenu(this);
    tableMenu_->setObjectName(QStringLiteral("HighLowListTableMenu"));
    clearTableItem_ = new QAction(highLowText(kClearTableItem), tableMenu_);
    clearTableItem_->setObjectName(QString::fromLatin1(kClearTableItem));
    connect(clearTableItem_, &QAction::triggered, this, [this] { clearTableViewMenuItemClicked(); });
    tableMenu_->addAction(clearTableItem_);
    // The toolbar's own action, so choosing it here runs showSearch as well.
    tableMenu_->addAction(toolBar_->filterItem());
    tableMenu_->addSeparator();
    if (QAction* settings = settingsMenuItem()) {
        tableMenu_->addAction(settings);
    }
    for (QuickTable* table : {quickTableLeft_, quickTableRight_}) {
        std::vector<std::string> identifiers;
        for (const auto& column : table->adapter()->columnsDictionary.orderedColumns()) {
            identifiers.push_back(column->identifier);
        }
        table->buildHeaderMenu(identifiers);
        QMenu* header = table->headerMenu();
        for (QAction* item : {restoreMenuItem(), settingsMenuItem()}) {
            // Passes over missing actions and those the header menu already holds, so none is
            // listed twice.
            if (header != nullptr && item != nullptr && !header->actions().contains(item)) {
                header->addAction(item);
            }
        }
        table->update();
    }
}

// Refills the picker from Feed's sets; with A and B known and only B checked, both are listed and
// selectedKeys holds B. The names are copied under the lock and the picker is filled after its
// release, because selectionChanged takes the same mutex and a call back from the picker would
// otherwise block.
void HighLowListViewController::updateExchangePicker() {
    if (exchangePicker_ == nullptr) {
        return;
    }
    SelectorObjects values;
    {
        MutexLock lock(feed_->mutex);
        // A set: in ascending order already.
        for (const auto& name : feed_->allExchanges) {
            values.push_back(std::make_shared<SelectorObject>(
                SelectorObject{name, name, feed_->selectedExchanges.contains(name)}));
        }
    }
    exchangePicker_->values = values;
    exchangePicker_->selectedKeys.clear();
    for (const auto& object : values) {
        if (object->selected) {
            exchangePicker_->selectedKeys.push_back(object->key);
        }
    }
    exchangePicker_->showCheckTable(values);
    exchangePicker_->setValues(values);
}

// Runs before a rebuild is asked for; the other way round the job could still read the old
// choices. Before the instrument selector exists, checkedSymbolIDs keeps its default.
void HighLowListViewController::publishChoices() {
    auto choices = std::make_shared<HighLowChoices>();
    choices->maxNumberOfRowsLow = maxNumberOfRowsLow_;
    choices->maxNumberOfRowsHigh = maxNumberOfRowsHigh_;
    if (instrumentView_ != nullptr) {
        choices->checkedSymbolIDs = instrumentView_->checkedSymbolIDs();
    }
    MutexLock lock(feed_->mutex);
    feed_->choices = std::move(choices);
}

void HighLowListViewController::rebuildBoth() {
    publishChoices();
    feed_->rebuild(HighLowSide::lows);
    feed_->rebuild(HighLowSide::highs);
}

void HighLowListViewController::setMaxNumberOfRows(HighLowSide side, std::int64_t limit) {
    // Raised to at least 1 while still signed: -5 becomes 1, whereas a direct cast to the unsigned
    // type would make it a huge limit.
    const std::size_t kept = static_cast<std::size_t>(std::max<std::int64_t>(limit, 1));
    (side == HighLowSide::lows ? maxNumberOfRowsLow_ : maxNumberOfRowsHigh_) = kept;
    publishChoices();
    // The other side's limit is unchanged, so only this side is filtered again.
    feed_->rebuild(side);
}

// Replaces one table's content whole. It belongs on the main thread, as it touches widgets;
// rebuild gets there through MainQueue.
void HighLowListViewController::showRows(HighLowSide side, highLowRows::Infos rows) {
    const bool lows = side == HighLowSide::lows;
    QuickTable* shown = table(side);
    const auto& adapter = lows ? leftAdapter_ : rightAdapter_;
    if (!adapter) {
        return;
    }
    std::vector<RowItemPtr> items;
    items.reserve(rows.size());
    for (const auto& info : rows) {
        // Built before rows is moved away below; from then on emptiness is asked of shownInfos,
        // not of rows.
        items.push_back(RowItem::make<HighLowListRowItem>(&adapter->columnsDictionary, info));
    }
    (lows ? shownLeft_ : shownRight_) = std::move(rows);
    shown->setRows(std::move(items), true);
    const bool empty = shownInfos(side).empty();
    shown->setEmptyContentIsHidden(!empty);
    // The label sits in no layout, so it is fitted to the empty view by hand at each update.
    waitingLabel(side)->setGeometry(shown->emptyContentView()->rect());
    waitingLabel(side)->setVisible(empty);
}

// Empties only the table whose menu was opened last; when activeQuickTable_ is neither table,
// nothing happens.
void HighLowListViewController::clearTableViewMenuItemClicked() {
    // The lists are kept: the next delivery fills the table again.
    if (activeQuickTable_ == quickTableLeft_) {
        showRows(HighLowSide::lows, {});
    } else if (activeQuickTable_ == quickTableRight_) {
        showRows(HighLowSide::highs, {});
    }
}

// Filters both tables by the same text. The result count is the left table's, the one
// filterSelectResult selects in, and is 0 before the adapters exist.
void HighLowListViewController::applySearchText(const QString& text) {
    for (QuickTable* each : {quickTableLeft_, quickTableRight_}) {
        each->setFilterString(text);
    }
    FilterView* search = toolBar_->filterView();
    search->showResult = !text.isEmpty();
    search->filteredRowsCount =
        leftAdapter_ ? static_cast<int>(leftAdapter_->filteredArrayRowItems.size()) : 0;
    search->updateResultLabel();
}

void HighLowListViewController::showSearch() {
    toolBar_->showFilter = true;
    toolBar_->updateFilterVisibility();
}

void HighLowListViewController::showHideToolbar(QAbstractButton*) {
    toolBar_->toggleToolbarVisibility(toolBar_->toolBarItem());
}

void HighLowListViewController::filterClosed(FilterView&) {
    toolBar_->showFilter = false;
    toolBar_->updateFilterVisibility();
    // Clearing the field emits textChanged, and so runs applySearchText, only if it held text; the
    // direct call below covers a field that was empty already.
    toolBar_->filterView()->searchField()->setText(QString());
    applySearchText(QString());
}

void HighLowListViewController::filterSelectResult(FilterView&, int result) {
    quickTableLeft_->selectRow(result);
}

void HighLowListViewController::selectionChanged(CheckedPopUpButton&, const std::vector<std::string>& keys) {
    {
        MutexLock lock(feed_->mutex);
        // The keys replace the whole set. If they cover every known exchange, the sizes match
        // again and later exchanges come in checked; with fewer, later ones stay unchecked.
        feed_->selectedExchanges = std::set<std::string>(keys.begin(), keys.end());
    }
    rebuildBoth();
}

void HighLowListViewController::instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) {
    clearTableViewMenuItemClicked();
    setSelectedSymbol(symbol);
}

// The arguments are not needed: publishChoices reads the checks from the instrument selector
// itself.
void HighLowListViewController::checkedInstrumentsChanged(const std::optional<std::unordered_set<SymbolID>>&,
                                                          bool) {
    rebuildBoth();
}

// A cached instrument is linked at once. For any other the id is kept as pending and the
// instrument requested; handleNewInstrument completes the link. A click on another unknown row
// overwrites the pending id, so the last click counts.
void HighLowListViewController::rowClicked(const std::shared_ptr<const AlgorithmInfo>& info) {
    if (!info) {
        return;
    }
    const auto cache = panelContext().lookups.dataCache();
    const auto symbol = cache ? algorithmSymbol(*info, *cache) : nullptr;
    if (symbol) {
        // A known row wins over a pending unknown one.
        tempSelectedSymbolID_.reset();
        setSelectedSymbol(symbol);
        return;
    }
    tempSelectedSymbolID_ = info->infoSymbolID;
    // The row names its instrument by tradable id, which need not be the
    // instrument id.
    if (const auto& request = panelContext().lookups.requests.requestInstrumentByTradableID) {
        request(info->infoSymbolID.tradableID());
    }
}

// Runs for each announced instrument, not just the requested one. While the pending id still has
// no symbol it is kept for the next announcement; with nothing pending the call does nothing.
void HighLowListViewController::handleNewInstrument() {
    if (!tempSelectedSymbolID_) {
        return;
    }
    if (const auto symbol = panelContext().lookups.symbol(*tempSelectedSymbolID_)) {
        // Applied once: a later announcement does not take the link back.
        tempSelectedSymbolID_.reset();
        setSelectedSymbol(symbol);
    }
}

void HighLowListViewController::quickTableDidSelectRows(QuickTable&, const Rows& rows) {
    // Only a single selected row moves the link; an empty or multiple selection leaves it as it
    // is.
    if (rows.size() != 1) {
        return;
    }
    if (const auto* row = dynamic_cast<const HighLowListRowItem*>(rows.front().get())) {
        rowClicked(row->info());
    }
}

void HighLowListViewController::quickTableShowContextMenu(QuickTable& table, const Rows&,
                                                          const QInputEvent*) {
    // Recorded before the menu opens, since the clear command and the properties go by this table.
    activeQuickTable_ = &table;
    if (tableMenu_ != nullptr) {
        tableMenu_->popup(QCursor::pos());
    }
}

void HighLowListViewController::quickTableWillShowHeaderMenu(QuickTable& table) {
    activeQuickTable_ = &table;
}

// A click beside the rows drops the linked instrument.
void HighLowListViewController::quickTableDidClickEmptyArea(QuickTable&) { setSelectedSymbol(nullptr); }

void HighLowListViewController::quickTableWillHandleMouse(QuickTable& table) {
    // The selection marks stay in the table last pressed.
    if (&table == quickTableLeft_ || &table == quickTableRight_) {
        (&table == quickTableLeft_ ? quickTableRight_ : quickTableLeft_)->update();
    }
}

// One table's colours, less three that are left out, followed by its row limit. The limit's key
// differs by side, so getProperties can put both tables' limits in one list.
DynPropertyList HighLowListViewController::tableProperties(HighLowSide side) {
    DynPropertyList properties;
    for (auto& colour : table(side)->colorProperties(false)) {
        const std::string key = colour->key.value_or(std::string());
        if (key == "property.alternativeBackColors" || key == "property.rightSelectedColors" ||
            key == "property.totalColors") {
            continue;
        }
        properties.push_back(std::move(colour));
    }
    const char* limitKey = side == HighLowSide::lows ? kRowsLimitLow : kRowsLimitHigh;
    DynProperty::Init init;
    init.key = limitKey;
    init.label = localized(limitKey);
    init.groupID = EPropertyGroupID::general;
    init.subGroupId = EPropertySubGroupID::general;
    auto limit = std::make_shared<IntDynProperty>(
        static_cast<std::int64_t>(maxNumberOfRows(side)), std::move(init),
        [self = QPointer<HighLowListViewController>(this), side](std::int64_t value) {
            if (self) {
                self->setMaxNumberOfRows(side, value);
            }
        });
    // The same lower bound that setMaxNumberOfRows enforces.
    limit->minValue = 1;
    limit->maxValue = std::numeric_limits<std::int64_t>::max();
    limit->needRoundResult = false;
    limit->priority = 900;
    properties.push_back(std::move(limit));
    return properties;
}

// Follows the table whose menu was opened last. With neither active, both sets are returned, lows
// first; before the view loads there are none.
DynPropertyList HighLowListViewController::getProperties() {
    if (!isViewLoaded()) {
        return {};
    }
    if (activeQuickTable_ == quickTableLeft_) {
        return tableProperties(HighLowSide::lows);
    }
    if (activeQuickTable_ == quickTableRight_) {
        return tableProperties(HighLowSide::highs);
    }
    DynPropertyList all = tableProperties(HighLowSide::lows);
    for (auto& property : tableProperties(HighLowSide::highs)) {
        all.push_back(std::move(property));
    }
    return all;
}

// Picks by the same active table as getProperties, so the key matches the properties listed; with
// neither active it is the panel's own name.
std::string HighLowListViewController::propertiesKey() const {
    if (activeQuickTable_ == quickTableLeft_) {
        return localized("panel.highLowList.lowLabel");
    }
    if (activeQuickTable_ == quickTableRight_) {
        return localized("panel.highLowList.highLabel");
    }
    return tableName_.value_or(name().toStdString());
}

// Empties the tables at once and subscribes again after the pause. Feed keeps its lists, so a
// changed exchange or limit in between can bring the old rows back.
void HighLowListViewController::updateAfterReconnect() {
    BaseViewController::updateAfterReconnect();
    showRows(HighLowSide::lows, {});
    showRows(HighLowSide::highs, {});
    // With the panel as context, Qt drops the timer if the panel is destroyed first. After two
    // reconnects within the pause, the second timer finds the flag set and does not subscribe
    // twice, unless the connection stopped in between.
    QTimer::singleShot(kHighLowResubscribePauseMs, this, [this] {
        if (!algorithmSubscribed_) {
            highLowScanners(panelContext()).subscribe(AlgorithmType::highLow, receiver_);
            algorithmSubscribed_ = true;
        }
    });
}

// Resets the active table, so later property requests cover both sides. A view that was not loaded
// writes null for the two tables.
void HighLowListViewController::encode(nlohmann::ordered_json& object) {
    activeQuickTable_ = nullptr;
    BaseViewController::encode(object);
    object["quickTableLeft"] = isViewLoaded() ? quickTableLeft_->encodeState() : nlohmann::ordered_json();
    object["quickTableRight"] = isViewLoaded() ? quickTableRight_->encodeState() : nlohmann::ordered_json();
    object["toolBar"] = toolBar_->encode();
    // Taken only for the exchange sets, which the store's thread may be changing; the widget state
    // above needs no lock.
    MutexLock lock(feed_->mutex);
    // With every exchange checked neither list is written: a restored panel checks each one that comes.
    if (feed_->allExchanges.size() != feed_->selectedExchanges.size()) {
        object["selectedExchanges"] =
            std::vector<std::string>(feed_->selectedExchanges.begin(), feed_->selectedExchanges.end());
        object["allExchanges"] =
            std::vector<std::string>(feed_->allExchanges.begin(), feed_->allExchanges.end());
    }
}

// Reads the saved state; viewDidLoad applies the toolbar part later. A toolbar entry that cannot
// be decoded throws, while an absent one is accepted.
void HighLowListViewController::initFromDecoder(const nlohmann::json& object) {
    BaseViewController::initFromDecoder(object);
    // A template carries no toolbar: the panel starts with the default one.
    if (const auto bar = object.find("toolBar"); bar != object.end()) {
        toolBarRestored_ = ToolBarView::decode(nlohmann::ordered_json(*bar));
        if (!toolBarRestored_) {
            throw std::invalid_argument("the panel's toolbar state cannot be read");
        }
    }
    // Both lists are read before either is stored, so a malformed second one throws with Feed's
    // sets unchanged. Restoring A as checked out of A and B gives sizes 1 and 2, so an exchange
    // that arrives later stays unchecked, as before saving.
    auto selected = exchangeNamesIn(object, "selectedExchanges");
    auto all = exchangeNamesIn(object, "allExchanges");
    MutexLock lock(feed_->mutex);
    feed_->selectedExchanges = std::move(selected);
    feed_->allExchanges = std::move(all);
}

} // namespace quantelo
