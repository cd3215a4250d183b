/*
 * Shows a market scanner's gainers and losers in two tables side by side. The scanner store hands
 * lists to the Receiver, which puts them in the Feed; the Feed filters them on its own queue and
 * sends the kept rows to the main thread, where the pickers and tables are updated. A pick in the
 * toolbar publishes a new set of choices and rebuilds both sides from the lists already held.
 * Saved state is decoded first and applied in viewDidLoad, which subscribes only after the choices
 * are published. A clicked row becomes the panel's linked symbol.
 */
#include "info/scanners/GainersLosersListViewController.h"

#include "cache/AlgorithmSymbol.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/inputs/SelectorObject.h"
#include "foundation/locale/LanguageSwitch.h"
#include "info/scanners/GainersLosersListTableAdapter.h"
#include "info/scanners/GainersLosersRowItem.h"
#include "instruments/SymbolInfo.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "platform/SerialQueue.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableGridRenderer.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/panel/PanelScannerStore.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quantelo {

namespace {

// How long updateAfterReconnect waits before it subscribes again.
constexpr int kResubscribePauseMs = 500;

QString panelText(const char* key) { return QString::fromStdString(localized(key)); }

// Falls back to the none() store when the context has no scanners, so callers, the destructor
// among them, can use the reference without a null check.
PanelScannerStore& scannersOf(const PanelContext& context) {
    return context.scanners ? *context.scanners : PanelScannerStore::none();
}

// The title is both the picker's text and the key by which a pick is matched back to its range, so
// filling and matching must both go through this function.
std::string rangeTitle(const AlgorithmTimeRange& range) { return range.localizedName(); }

} // namespace

// The lists the store delivered and the choices the queue filters by. The
// main thread replaces the choices whole; the store's thread the lists.
struct GainersLosersListViewController::Feed : std::enable_shared_from_this<Feed> {
    // Held just long enough to copy or replace a list or the choices; filtering and sorting run
    // outside it, so the store's thread and the main thread are not kept waiting by them.
    Mutex mutex;
    gainersLosersRows::Infos gainers GUARDED_BY(mutex);
    gainersLosersRows::Infos historicalGainers GUARDED_BY(mutex);
    gainersLosersRows::Infos losers GUARDED_BY(mutex);
    gainersLosersRows::Infos historicalLosers GUARDED_BY(mutex);
    // Points to a const object that is replaced and not edited, so a queue block that copied the
    // pointer keeps one consistent set of choices while the main thread publishes the next. It
    // starts with default choices, so the block can dereference it without a null check.
    std::shared_ptr<const GainersLosersChoices>
        choices GUARDED_BY(mutex) = std::make_shared<const GainersLosersChoices>();
    // One queue serves both sides, so rebuilds run in the order they were posted and an older
    // result does not overtake a newer one on its way to the main thread.
    std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("GainersLosersQueue");
    // Dereferenced on the main thread only.
    QPointer<GainersLosersListViewController> panel;

    // Filters, sorts and cuts the side on the queue; the kept rows go to the main thread.
    void rebuild(GainersLosersSide side) {
        // The block holds a share of the Feed, so it may outlive the panel. Lists and choices are
        // read when the block runs, not when it is posted: after two quick deliveries the first
        // block may already work on the second list.
        queue->async([self = shared_from_this(), side] {
            gainersLosersRows::Infos realTime;
            gainersLosersRows::Infos historical;
            std::shared_ptr<const GainersLosersChoices> chosen;
            {
                MutexLock lock(self->mutex);
                realTime = side == GainersLosersSide::gainers ? self->gainers : self->losers;
                historical =
                    side == GainersLosersSide::gainers ? self->historicalGainers : self->historicalLosers;
                chosen = self->choices;
            }
            // Has to come before realTime is moved into the combined list below, or the filter
            // would get an emptied list.
            auto kept = gainersLosersRows::keptRows(realTime, historical, *chosen, side);
            // Every row of the delivery, for the exchange lists.
            gainersLosersRows::Infos all = std::move(realTime);
            all.insert(all.end(), historical.begin(), historical.end());
            // The panel pointer is read on the main thread only, where the
            // panel is destroyed.
            MainQueue::async([self, side, kept = std::move(kept), all = std::move(all)]() mutable {
                assertOnMainThread();
                // Null once the panel is destroyed; a late result is then dropped.
                if (GainersLosersListViewController* panel = self->panel) {
                    // The order matters: collectExchanges extends the stored lists, and
                    // updateExchangePicker then compares them with what the picker shows. The
                    // unfiltered rows are used so that an exchange the user has unchecked still
                    // counts as seen.
                    panel->collectExchanges(all);
                    panel->updateExchangePicker(false);
                    panel->updateTimeRangePicker();
                    panel->showRows(side, std::move(kept));
                }
            });
        });
    }
};

// The panel's receiver in the store (held weakly there): copies a list and
// hands it on.
class GainersLosersListViewController::Receiver final : public AlgorithmDelegate {
public:
    explicit Receiver(std::shared_ptr<Feed> feed) : feed_(std::move(feed)) {}
    void algorithmInfosAdded(const Infos&, AlgorithmSubType) override {}
    // Replaces one of the four lists whole and rebuilds only the side it belongs to:
    // historicalLosers, for example, fills its own list and rebuilds the losers, whose real-time
    // list stays as it was. Other subtypes leave from inside the lock with nothing changed. The
    // lock ends before rebuild is called, since the queued block takes the same mutex.
    void algorithmInfosChanged(const Infos& infos, AlgorithmSubType subType) override {
        GainersLosersSide side = GainersLosersSide::gainers;
        {
            MutexLock lock(feed_->mutex);
            switch (subType) {
            case AlgorithmSubType::gainers: feed_->gainers = infos; break;
            case AlgorithmSubType::historicalGainers: feed_->historicalGainers = infos; break;
            case AlgorithmSubType::losers:
                feed_->losers = infos;
                side = GainersLosersSide::losers;
                break;
            case AlgorithmSubType::historicalLosers:
                feed_->historicalLosers = infos;
                side = GainersLosersSide::losers;
                break;
            default: return;
            }
        }
        feed_->rebuild(side);
    }
    void heatmapChanged(const std::shared_ptr<const HeatmapInfo>&) override {}

private:
    std::shared_ptr<Feed> feed_;
};

// Builds the widgets only. The adapters, the saved choices and the subscription wait for
// viewDidLoad, and until then showRows returns without doing anything. The panel keeps the
// receiver alive, because the store holds it weakly.
GainersLosersListViewController::GainersLosersListViewController(const PanelContext& context, QWidget* parent)
    : BaseViewController(context, parent, std::string(kRegistryName)), feed_(std::make_shared<Feed>()) {
    setObjectName(QString::fromLatin1(kRegistryName));
    identifierPanel = kIdentifier;
    feed_->panel = this;
    receiver_ = std::make_shared<Receiver>(feed_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    toolBar_ = new ToolBarView(this);
    // Made without a parent and then given to the toolbar, which from there on owns it as its Qt
    // parent.
    algorithmNamesPicker_ = new PopUpControl({}, {}, QRect(0, 0, 200, 20));
    algorithmNamesPicker_->setParent(toolBar_);
    algorithmNamesPicker_->delegate = this;
    exchangePicker_ = new CheckedPopUpButton(toolBar_);
    exchangePicker_->setFixedSize(150, 20);
    exchangePicker_->titleSome = panelText("panel.SymbolLookupDropDownForm.exchangeComboBox.exchanges");
    exchangePicker_->titleNo = panelText("panel.SymbolLookupDropDownForm.exchangeComboBox.No exchanges");
    exchangePicker_->titleAll = panelText("panel.SymbolLookupDropDownForm.exchangeComboBox.All exchanges");
    exchangePicker_->setDelegate(this);
    timeRangePicker_ = new PopUpControl({}, {}, QRect(0, 0, 150, 20));
    timeRangePicker_->setParent(toolBar_);
    timeRangePicker_->delegate = this;
    // Stays hidden until updateTimeRangePicker finds ranges to offer.
    timeRangePicker_->hide();
    toolBar_->hiddenAble = false;
    toolBar_->filterItem()->setVisible(false);
    column->addWidget(toolBar_);

    auto* sides = new QHBoxLayout();
    sides->setSpacing(2);
    // Builds one side and stores its widgets through the reference parameters. The waiting label
    // is a child of the table's empty-content view, so it appears there and not over rows;
    // showRows sizes and toggles it.
    const auto side = [this, sides](QuickTable*& table, QLabel*& label, QLabel*& waiting, const char* title,
                                    const char* id) {
        auto* box = new QVBoxLayout();
        label = new QLabel(panelText(title), this);
        label->setObjectName(QString::fromLatin1(kIdentifier) + "." + id + "Label_ID");
        label->setAlignment(Qt::AlignCenter);
        table = new QuickTable(this);
        table->setObjectName(QString::fromLatin1(kIdentifier) + ".quickTable." + id + "_ID");
        waiting = new QLabel(panelText("panel.gainersLosers.waitingForData"), table->emptyContentView());
        waiting->setAlignment(Qt::AlignCenter);
        box->addWidget(label);
        box->addWidget(table, 1);
        sides->addLayout(box, 1);
    };
    side(quickTableLeft_, gainersLabel_, leftWaiting_, "panel.gainersLosers.gainersLabel", "gainers");
    side(quickTableRight_, losersLabel_, rightWaiting_, "panel.gainersLosers.losersLabel", "losers");
    column->addLayout(sides, 1);
}

// Stops the notifications and then the scanner deliveries. Blocks already queued still hold the
// Feed, but its panel pointer is null by the time they reach the main thread.
GainersLosersListViewController::~GainersLosersListViewController() {
    observers_.clear();
    scannersOf(panelContext()).unsubscribe(receiver_);
}

// The two factories differ in isNewController: set for a new panel, it makes viewDidLoad pick the
// first scanner and ignore the decoded exchange lists.
bool GainersLosersListViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.makeNew = [](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<GainersLosersListViewController>(context);
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<GainersLosersListViewController>(context), object);
    };
    return registry.registerPanel(kRegistryName, std::move(factory));
}

QLabel* GainersLosersListViewController::waitingLabel(GainersLosersSide side) const {
    return side == GainersLosersSide::gainers ? leftWaiting_ : rightWaiting_;
}

// Returns a copy of the rows last given to showRows for that side.
std::vector<std::shared_ptr<const AlgorithmInfo>>
GainersLosersListViewController::shownInfos(GainersLosersSide side) const {
    return side == GainersLosersSide::gainers ? shownLeft_ : shownRight_;
}

// Gives the tables their adapters before the base class loads, then restores the picks, and
// subscribes once choices and empty tables are in place, so that the first delivery is filtered by
// the restored picks. Menus come after the adapters because the header menus are built from their
// columns.
void GainersLosersListViewController::viewDidLoad() {
    ScannerCellServices cells;
    // Captures the lookups by value and not the panel, so the adapters' cell services do not
    // depend on the panel's lifetime; the cache is asked for when the function is called.
    cells.dataCache = [lookups = panelContext().lookups] { return lookups.dataCache(); };
    cells.disableRegionalFormattingNumbers = panelContext().trading.disableRegionalFormattingNumbers;
    leftAdapter_ = std::make_shared<GainersLosersListTableAdapter>(cells, false);
    leftAdapter_->setUp(false);
    rightAdapter_ = std::make_shared<GainersLosersListTableAdapter>(cells, true);
    rightAdapter_->setUp(false);
    for (auto [table, adapter] :
         {std::pair{quickTableLeft_, leftAdapter_}, std::pair{quickTableRight_, rightAdapter_}}) {
        table->setAdapter(adapter);
        table->setDelegate(this, this);
        table->allowResortColumns = false;
        table->setShowTotal(false);
    }
    quickTableRight_->setIsSecondary(true);
    BaseViewController::viewDidLoad();
    if (linkControl() != nullptr) {
        // No account link: the scanners know no account.
        linkControl()->styleMask.remove(LinkStyleMask::accountLink);
    }
    setName(panelText("panel.gainersLosers.name"));
    // Decoded lists are kept apart until the view loads. encode relies on this split to know which
    // of the two maps holds the real state.
    if (!isNewController) {
        algorithmNameByExchangeObjects_ = algorithmNameByExchangeObjectsTemp_;
    }
    offerAlgorithmNames();
    QComboBox& names = *algorithmNamesPicker_->popUpButton;
    // Holds -1 when the saved scanner is no longer offered. A restored panel with its scanner at
    // index 2 selects 2; with three names and no match, or for a new panel, it selects 0; with no
    // names at all it selects -1.
    const int saved = names.findData(QString::fromStdString(selectedAlgoName_));
    names.setCurrentIndex(!isNewController && saved >= 0 ? saved : (names.count() > 0 ? 0 : -1));
    // Read back from the picker, so the name used for filtering and subscribing agrees with what
    // is shown, and is empty when nothing is offered.
    selectedAlgoName_ =
        names.currentIndex() >= 0 ? names.currentData().toString().toStdString() : std::string();
    // One scanner leaves nothing to choose, so the picker appears from two names on.
    algorithmNamesPicker_->setVisible(names.count() >= 2);
    if (toolBarRestored_) {
        toolBar_->itemsState = toolBarRestored_->itemsState;
        toolBar_->applyItemsState();
    }
    if (showToolBarMenu() != nullptr) {
        showToolBarMenu()->addAction(toolBar_->toolBarItem());
    }
    toolBar_->showToolBarDynProperty()->priority = 887;
    // Both tables sort by the same column, in opposite directions.
    quickTableLeft_->sortByColumn(GainersLosersListTableAdapter::kChangePercent, false);
    quickTableRight_->sortByColumn(GainersLosersListTableAdapter::kChangePercent, true);
    // Forced, because a picker that is still empty would equal an empty list and the refresh would
    // be skipped.
    updateExchangePicker(true);
    updateTimeRangePicker();
    publishChoices();
    // Empty rows bring up the waiting text on both sides until the first delivery.
    showRows(GainersLosersSide::gainers, {});
    showRows(GainersLosersSide::losers, {});
    subscribeToSelectedAlgorithm();
    buildMenus();
    placeToolBarItems();
    // The handler only posts to the main queue and tests the guarded pointer there, so neither the
    // thread that announces nor a panel closed meanwhile matters to it.
    observers_.push_back(
        observe(panelContext().notifications, StoreNotification::instrumentNew(),
                [self = QPointer<GainersLosersListViewController>(this)](const Notification&) {
                    MainQueue::async([self] {
                        if (self) {
                            self->handleNewInstrument();
                        }
                    });
                }));
    // Clearing the flag is what lets the timer in updateAfterReconnect subscribe again; while it
    // is still set, the timer does nothing.
    observers_.push_back(
        observe(panelContext().notifications, SessionNotification::connectionStop(),
                [self = QPointer<GainersLosersListViewController>(this)](const Notification&) {
                    MainQueue::async([self] {
                        if (self) {
                            self->algorithmSubscribed_ = false;
                        }
                    });
                }));
}

// Offers each scanner name once. A real-time and a historical record with the same name become one
// entry, and subscribeToSelectedAlgorithm later finds both records by that name. Names are sorted
// by their key, not by the translated text, and the key is kept as the item's data for looking up
// saved and chosen names.
void GainersLosersListViewController::offerAlgorithmNames() {
    for (const auto& record : scannersOf(panelContext())
                                  .availableAlgorithmsOfTypes({AlgorithmType::gainersLosers,
                                                               AlgorithmType::historicalGainersLosers})) {
        if (!record || record->status == AlgorithmStatus::inactive ||
            std::find(algorithmNames_.begin(), algorithmNames_.end(), record->name) !=
                algorithmNames_.end()) {
            continue;
        }
        algorithmNames_.push_back(record->name);
    }
    std::sort(algorithmNames_.begin(), algorithmNames_.end());
    QComboBox& names = *algorithmNamesPicker_->popUpButton;
    names.clear();
    for (const auto& name : algorithmNames_) {
        // A scanner's name is its own localization key.
        names.addItem(QString::fromStdString(localized(name)), QString::fromStdString(name));
    }
}

// Drops the old subscription first, so that a change of scanner leaves no deliveries from the
// previous one. The name may stand for several records: if ids 4 and 9 share it, both are
// subscribed in one call. With an empty name or no match the panel stays unsubscribed.
void GainersLosersListViewController::subscribeToSelectedAlgorithm() {
    PanelScannerStore& scanners = scannersOf(panelContext());
    scanners.unsubscribe(receiver_);
    std::vector<std::int64_t> ids;
    for (const auto& record : scanners.availableAlgorithmsOfTypes(
             {AlgorithmType::gainersLosers, AlgorithmType::historicalGainersLosers})) {
        if (record && !selectedAlgoName_.empty() && record->name == selectedAlgoName_) {
            ids.push_back(record->id);
        }
    }
    if (!ids.empty()) {
        scanners.subscribeToAlgorithms(ids, receiver_);
    }
}

// Follows the ranges offered for the selected scanner and runs with each delivered rebuild, so it
// touches the picker only where needed. Without ranges the choice falls back to intraday and the
// picker is hidden.
void GainersLosersListViewController::updateTimeRangePicker() {
    PanelScannerStore& scanners = scannersOf(panelContext());
    const auto ranges = gainersLosersRows::offeredTimeRanges(
        scanners.availableAlgorithms(AlgorithmType::gainersLosers, {}),
        scanners.availableAlgorithms(AlgorithmType::historicalGainersLosers, {}), selectedAlgoName_);
    QComboBox& picker = *timeRangePicker_->popUpButton;
    if (ranges.empty()) {
        timeRanges_.clear();
        // Publishes only on a real change, as this branch is taken again with each delivery of a
        // scanner that has no ranges.
        if (!(selectedTimeRange_ == AlgorithmTimeRange::intraday())) {
            selectedTimeRange_ = AlgorithmTimeRange::intraday();
            publishChoices();
        }
        timeRangePicker_->hide();
        placeToolBarItems();
        return;
    }
    timeRanges_ = ranges;
    timeRangePicker_->show();
    placeToolBarItems();
    if (static_cast<int>(ranges.size()) == picker.count()) {
        return;
    }
    // Clearing and refilling moves the combo box's current index; with its signals blocked this is
    // not reported as a pick.
    const QSignalBlocker quiet(&picker);
    picker.clear();
    for (const auto& range : ranges) {
        picker.addItem(QString::fromStdString(rangeTitle(range)));
    }
    // A single range is shown for information but cannot be changed.
    timeRangePicker_->setIsEnabled(ranges.size() > 1);
    picker.setEnabled(ranges.size() > 1);
    // Keeps the selected range if its title is still in the list; otherwise the first range is
    // taken and published, because the feed's choices still hold the old one.
    const int current = picker.findText(QString::fromStdString(rangeTitle(selectedTimeRange_)));
    if (current >= 0) {
        picker.setCurrentIndex(current);
        return;
    }
    picker.setCurrentIndex(0);
    selectedTimeRange_ = ranges.front();
    publishChoices();
}

// Adds exchanges not seen before to the list of the row's own scanner, which need not be the
// selected one. Known exchanges keep their check, and null rows are skipped.
void GainersLosersListViewController::collectExchanges(const gainersLosersRows::Infos& rows) {
    // Decides the check of new exchanges before the loop adds them. With 3 values and 3 selected
    // keys a new exchange starts checked; with 3 and 2 the user has narrowed the list and it
    // starts unchecked. An empty picker compares 0 with 0, so the first exchanges start checked.
    const bool allChecked = exchangePicker_->values.size() == exchangePicker_->selectedKeys.size();
    for (const auto& row : rows) {
        if (!row) {
            continue;
        }
        SelectorObjects& list = algorithmNameByExchangeObjects_[row->algorithmName];
        const bool known = std::any_of(list.begin(), list.end(), [&](const auto& object) {
            return object->title == row->mdExchangeName;
        });
        if (known) {
            continue;
        }
        list.push_back(std::make_shared<SelectorObject>(
            SelectorObject{row->mdExchangeName, row->mdExchangeName, allChecked}));
        // Sorted after each addition, so the picker lists exchanges by title and not by order of
        // arrival.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->title < b->title; });
    }
}

// Brings the picker in line with the selected scanner's list. The caller forces it when the
// scanner changes, after loading and after a reconnect; deliveries do not, so the picker is left
// alone while no exchange is added.
void GainersLosersListViewController::updateExchangePicker(bool force) {
    const SelectorObjects list = algorithmNameByExchangeObjects_.contains(selectedAlgoName_)
                                     ? algorithmNameByExchangeObjects_.at(selectedAlgoName_)
                                     : SelectorObjects{};
    // Compares the shared pointers, not the objects behind them: an added exchange makes the lists
    // differ, a changed check mark does not.
    if (!force && list == exchangePicker_->values) {
        return;
    }
    exchangePicker_->values = list;
    // Rebuilt from the objects' own checks, since collectExchanges compares the number of keys
    // with the number of values.
    exchangePicker_->selectedKeys.clear();
    for (const auto& object : list) {
        if (object->selected) {
            exchangePicker_->selectedKeys.push_back(object->key);
        }
    }
    exchangePicker_->showCheckTable(list);
    exchangePicker_->setValues(list);
    publishChoices();
}

// Collects the current picks into a new object and swaps the pointer under the lock; the set of
// checked exchanges is built before locking. A scanner without a list yet gives an empty set. Any
// change to the selected name, range or checks has to end up here, because the queue sees nothing
// else of the panel.
void GainersLosersListViewController::publishChoices() {
    auto choices = std::make_shared<GainersLosersChoices>();
    choices->algorithmName = selectedAlgoName_;
    choices->timeRange = selectedTimeRange_;
    if (algorithmNameByExchangeObjects_.contains(selectedAlgoName_)) {
        for (const auto& object : algorithmNameByExchangeObjects_.at(selectedAlgoName_)) {
            if (object->selected) {
                choices->checkedExchanges.insert(object->title);
            }
        }
    }
    MutexLock lock(feed_->mutex);
    feed_->choices = std::move(choices);
}

// Publishes before posting, because the queue blocks read the choices when they run. The lists
// already in the Feed are filtered again, so a pick shows without waiting for a delivery.
void GainersLosersListViewController::rebuildBoth() {
    publishChoices();
    feed_->rebuild(GainersLosersSide::gainers);
    feed_->rebuild(GainersLosersSide::losers);
}

// Replaces a side's rows whole and switches between table and waiting text. The row items are made
// before the rows are moved into the shown list, and emptiness is then read from that list, as the
// parameter no longer holds them.
void GainersLosersListViewController::showRows(GainersLosersSide side, gainersLosersRows::Infos rows) {
    const bool gainers = side == GainersLosersSide::gainers;
    QuickTable* table = gainers ? quickTableLeft_ : quickTableRight_;
    const auto& adapter = gainers ? leftAdapter_ : rightAdapter_;
    if (!adapter) {
        return;
    }
    std::vector<RowItemPtr> items;
    items.reserve(rows.size());
    for (const auto& info : rows) {
        items.push_back(RowItem::make<GainersLosersRowItem>(&adapter->columnsDictionary, info));
    }
    (gainers ? shownLeft_ : shownRight_) = std::move(rows);
    table->setRows(std::move(items), true);
    const bool empty = (gainers ? shownLeft_ : shownRight_).empty();
    table->setEmptyContentIsHidden(!empty);
    // Fitted by hand to the empty-content view on each call, as the label is in no layout.
    waitingLabel(side)->setGeometry(table->emptyContentView()->rect());
    waitingLabel(side)->setVisible(empty);
}

// Makes a pick from code by the scanner's key and runs the same handler as a pick by the user. A
// name that is not offered changes nothing.
void GainersLosersListViewController::chooseAlgorithm(const std::string& name) {
    QComboBox& names = *algorithmNamesPicker_->popUpButton;
    const int index = names.findData(QString::fromStdString(name));
    if (index < 0) {
        return;
    }
    names.setCurrentIndex(index);
    popUpControlDidSelect(*algorithmNamesPicker_, index);
}

// Looks the range up by its displayed title, so the caller must pass the localized text.
void GainersLosersListViewController::chooseTimeRange(const std::string& title) {
    QComboBox& picker = *timeRangePicker_->popUpButton;
    const int index = picker.findText(QString::fromStdString(title));
    if (index < 0) {
        return;
    }
    picker.setCurrentIndex(index);
    popUpControlDidSelect(*timeRangePicker_, index);
}

void GainersLosersListViewController::popUpControlDidSelect(PopUpControl& control, int index) {
    if (index < 0) {
        return;
    }
    // The new name is stored first, because both the exchange list and the subscription are looked
    // up by it. The key comes from the item's data, as its text is translated.
    if (&control == algorithmNamesPicker_) {
        selectedAlgoName_ = control.popUpButton->itemData(index).toString().toStdString();
        updateExchangePicker(true);
        subscribeToSelectedAlgorithm();
    } else if (&control == timeRangePicker_) {
        const std::string title = control.popUpButton->itemText(index).toStdString();
        const auto found = std::find_if(timeRanges_.begin(), timeRanges_.end(),
                                        [&](const auto& range) { return rangeTitle(range) == title; });
        if (found != timeRanges_.end()) {
            selectedTimeRange_ = *found;
        }
    }
    rebuildBoth();
}

void GainersLosersListViewController::selectionChanged(CheckedPopUpButton&, const std::vector<std::string>&) {
    // The picker changed its objects' checks in place; the choices follow.
    rebuildBoth();
}

// Links a known instrument at once. An unknown one is remembered and requested, and
// handleNewInstrument finishes the link when it arrives. Only the last unknown row is remembered,
// so a second click replaces the first.
void GainersLosersListViewController::rowClicked(const std::shared_ptr<const AlgorithmInfo>& info) {
    if (!info) {
        return;
    }
    const auto cache = panelContext().lookups.dataCache();
    // Without a cache the row is treated like an unknown instrument.
    const auto symbol = cache ? algorithmSymbol(*info, *cache) : nullptr;
    if (symbol) {
        // A known row wins over a pending unknown one.
        tempSelectedSymbolID_.reset();
        setSelectedSymbol(symbol);
        return;
    }
    // Stored before the request goes out, so that an answer finds it waiting.
    tempSelectedSymbolID_ = info->infoSymbolID;
    // The row names its instrument by tradable id, which need not be the
    // instrument id.
    if (const auto& request = panelContext().lookups.requests.requestInstrumentByTradableID) {
        request(info->infoSymbolID.tradableID());
    }
}

// Runs for each announced instrument, whichever it is. The pending id is looked up anew and stays
// pending until it resolves, so unrelated announcements do no harm.
void GainersLosersListViewController::handleNewInstrument() {
    if (!tempSelectedSymbolID_) {
        return;
    }
    const auto symbol = panelContext().lookups.symbol(*tempSelectedSymbolID_);
    if (symbol) {
        // Applied once: a later announcement does not take the link back.
        tempSelectedSymbolID_.reset();
        setSelectedSymbol(symbol);
    }
}

// A selection of several rows, or of none, leaves the linked symbol as it is.
void GainersLosersListViewController::quickTableDidSelectRows(QuickTable&, const Rows& rows) {
    if (rows.size() != 1) {
        return;
    }
    if (const auto* row = dynamic_cast<const GainersLosersRowItem*>(rows.front().get())) {
        rowClicked(row->info());
    }
}

void GainersLosersListViewController::quickTableDidClickEmptyArea(QuickTable&) { setSelectedSymbol(nullptr); }

void GainersLosersListViewController::quickTableWillHandleMouse(QuickTable& table) {
    // The selection marks stay in the table last pressed.
    QuickTable* other = &table == quickTableLeft_ ? quickTableRight_ : quickTableLeft_;
    if (&table == quickTableLeft_ || &table == quickTableRight_) {
        other->update();
    }
}

// Empties both tables, so that rows from before the break are not taken for current ones, and
// subscribes again after the pause. With reconnects at 0 and 200 ms the timer at 500 ms subscribes
// and sets the flag, and the one at 700 ms finds it set and does nothing.
void GainersLosersListViewController::updateAfterReconnect() {
    BaseViewController::updateAfterReconnect();
    showRows(GainersLosersSide::gainers, {});
    showRows(GainersLosersSide::losers, {});
    updateExchangePicker(true);
    updateTimeRangePicker();
    // The panel is the timer's context object, so the call is dropped if the panel is destroyed
    // during the pause.
    QTimer::singleShot(kResubscribePauseMs, this, [this] {
        if (!algorithmSubscribed_) {
            subscribeToSelectedAlgorithm();
            algorithmSubscribed_ = true;
        }
    });
}

// Writes the exchange checks per scanner name, as arrays of "key" and "selected", so that each
// scanner gets its own checks back. An empty scanner name is left out. Clearing the active table
// also makes getProperties list both tables again.
void GainersLosersListViewController::encode(nlohmann::ordered_json& object) {
    activeQuickTable_ = nullptr;
    BaseViewController::encode(object);
    object["toolBar"] = toolBar_->encode();
    // Saved before the view loaded: the stored lists, so nothing read is lost.
    const auto& lists =
        isViewLoaded() ? algorithmNameByExchangeObjects_ : algorithmNameByExchangeObjectsTemp_;
    nlohmann::ordered_json exchanges = nlohmann::ordered_json::object();
    for (const auto& [name, list] : lists) {
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        for (const auto& entry : list) {
            // The braces become a JSON object, not an array, because each inner pair starts with a
            // string.
            entries.push_back({{"key", entry->key}, {"selected", entry->selected}});
        }
        exchanges[name] = std::move(entries);
    }
    object["exchangePickerValues"] = std::move(exchanges);
    if (!selectedAlgoName_.empty()) {
        object["selectedAlgoName"] = selectedAlgoName_;
    }
    object["selectedTimeRange"] = selectedTimeRange_.toJson();
}

// Only stores what it reads; viewDidLoad applies it to the widgets. Toolbar state that is present
// but unreadable fails the restore, whereas malformed exchange entries are skipped and an
// unreadable time range falls back.
void GainersLosersListViewController::initFromDecoder(const nlohmann::json& object) {
    BaseViewController::initFromDecoder(object);
    // Panels saved before the toolbar was kept, and templates, carry none.
    if (const auto bar = object.find("toolBar"); bar != object.end()) {
        toolBarRestored_ = ToolBarView::decode(nlohmann::ordered_json(*bar));
        if (!toolBarRestored_) {
            throw std::invalid_argument("the panel's toolbar state cannot be read");
        }
    }
    if (const auto found = object.find("exchangePickerValues"); found != object.end() && found->is_object()) {
        for (const auto& [name, entries] : found->items()) {
            if (!entries.is_array()) {
                continue;
            }
            SelectorObjects list;
            for (const auto& entry : entries) {
                if (entry.is_object() && entry.contains("key") && entry["key"].is_string()) {
                    const std::string key = entry["key"].get<std::string>();
                    // An entry without the flag counts as checked.
                    const bool selected = entry.value("selected", true);
                    list.push_back(std::make_shared<SelectorObject>(SelectorObject{key, key, selected}));
                }
            }
            algorithmNameByExchangeObjectsTemp_[name] = std::move(list);
        }
    }
    if (const auto found = object.find("selectedAlgoName"); found != object.end() && found->is_string()) {
        selectedAlgoName_ = found->get<std::string>();
    }
    if (const auto found = object.find("selectedTimeRange"); found != object.end()) {
        // A range that cannot be read becomes intraday, so it does not keep the panel from
        // opening.
        try {
            selectedTimeRange_ = AlgorithmTimeRange::fromJson(*found);
        } catch (const std::exception&) {
            selectedTimeRange_ = AlgorithmTimeRange::intraday();
        }
    }
}

// Lists the pickers in use for the toolbar and lays it out again. It has to run after a picker is
// shown or hidden, as updateTimeRangePicker does.
void GainersLosersListViewController::placeToolBarItems() {
    toolBar_->allViews.clear();
    for (QWidget* picker :
         {static_cast<QWidget*>(algorithmNamesPicker_), static_cast<QWidget*>(exchangePicker_),
          static_cast<QWidget*>(timeRangePicker_)}) {
        // Asks isHidden and not isVisible: a child of a window that is not shown yet is not
        // visible, though nobody has hidden it, and would be left out while the panel loads.
        if (!picker->isHidden()) {
            toolBar_->allViews.push_back(picker);
        }
    }
    // The toolbar shows each of its items: one left out stays hidden.
    const bool namesShown = !algorithmNamesPicker_->isHidden();
    const bool rangesShown = !timeRangePicker_->isHidden();
    toolBar_->layoutItems();
    algorithmNamesPicker_->setVisible(namesShown);
    timeRangePicker_->setVisible(rangesShown);
}

// Builds the context menu, its grouping submenu and both header menus once; the flag keeps a
// second call from adding the actions again.
void GainersLosersListViewController::buildMenus() {
    if (menuIsSet_) {
        return;
    }
    menuIsSet_ = true;
    tableMenu_ = new QMenu(this);
    tableMenu_->setObjectName(QStringLiteral("GainersLosersTableMenu"));
    groupByMenu_ = new QMenu(tableMenu_);
    QAction* groupByItem = tableMenu_->addAction(panelText("panel.menu.GroupBy"));
    groupByItem->setMenu(groupByMenu_);
    tableMenu_->addSeparator();
    if (QAction* settings = settingsMenuItem()) {
        tableMenu_->addAction(settings);
    }
    const char* identifier = GainersLosersListTableAdapter::kExchange;
    auto* item = new QAction(panelText(identifier), groupByMenu_);
    item->setObjectName(QString::fromLatin1(identifier));
    // The column's identifier travels as the action's data, and groupByAction reads it from there.
    item->setData(QString::fromLatin1(identifier));
    item->setCheckable(true);
    item->setChecked(quickTableLeft_->isGrouped());
    connect(item, &QAction::triggered, this, [this, item] { groupByAction(item); });
    groupByMenu_->addAction(item);
    for (QuickTable* table : {quickTableLeft_, quickTableRight_}) {
        std::vector<std::string> identifiers;
        for (const auto& column : table->adapter()->columnsDictionary.orderedColumns()) {
            identifiers.push_back(column->identifier);
        }
        table->buildHeaderMenu(identifiers);
    }
    // The same action objects go into both header menus, so a change to one shows in both. An
    // action already in a menu or not available is skipped.
    for (QAction* shared : {restoreMenuItem(), settingsMenuItem()}) {
        for (QuickTable* table : {quickTableLeft_, quickTableRight_}) {
            QMenu* header = table->headerMenu();
            if (header != nullptr && shared != nullptr && !header->actions().contains(shared)) {
                header->addAction(shared);
            }
        }
    }
}

// Switches grouping for both tables together. The first click finds no stored identifier and
// groups; a second click on the same item finds its own identifier stored and clears the grouping.
void GainersLosersListViewController::groupByAction(QAction* item) {
    if (item == nullptr) {
        return;
    }
    // A checkable item has flipped its check already when triggered: the state before the click counts.
    const bool wasOn = groupedByString_.has_value() && *groupedByString_ == item->data().toString();
    if (wasOn) {
        quickTableLeft_->clearGrouping();
        quickTableRight_->clearGrouping();
        item->setChecked(false);
        groupedByString_.reset();
        return;
    }
    for (QAction* other : groupByMenu_->actions()) {
        other->setChecked(false);
    }
    const QString identifier = item->data().toString();
    groupedByString_ = identifier;
    for (QuickTable* table : {quickTableLeft_, quickTableRight_}) {
        table->setGroupByIdentifier(identifier);
        table->setIsGrouped(true);
        table->groupRows(identifier);
        table->reloadData(true, true, true);
    }
    item->setChecked(true);
}

void GainersLosersListViewController::showHideToolbar(QAbstractButton*) {
    toolBar_->toggleToolbarVisibility(toolBar_->toolBarItem());
}

void GainersLosersListViewController::quickTableShowContextMenu(QuickTable& table, const Rows&,
                                                                const QInputEvent*) {
    // Remembered so that getProperties can narrow the column colours to this table.
    activeQuickTable_ = &table;
    if (tableMenu_ != nullptr) {
        tableMenu_->popup(QCursor::pos());
    }
}

void GainersLosersListViewController::quickTableWillShowHeaderMenu(QuickTable& table) {
    activeQuickTable_ = &table;
}

DynPropertyList GainersLosersListViewController::tableColorProperties(QuickTable& table) {
    DynPropertyList properties;
    for (auto& colour : table.colorProperties(false)) {
        if (colour->groupID == EPropertyGroupID::column) {
            properties.push_back(std::move(colour));
        }
    }
    return properties;
}

// Makes one property with two colours, background and text, for the first of the table's ordered
// columns. Without columns it starts with no colours. A change looks the first column up again
// through the adapter, and does nothing if the colour is unset or no column is left.
std::shared_ptr<DynProperty> GainersLosersListViewController::symbolColorProperty(const char* key,
                                                                                  QuickTable* table) {
    const auto adapter = table->adapter();
    std::vector<std::shared_ptr<ColumnItem>> columns;
    if (adapter) {
        columns = adapter->columnsDictionary.orderedColumns();
    }
    std::optional<KXColor> back;
    std::optional<KXColor> text;
    if (!columns.empty()) {
        back = columns.front()->backgroundColor;
        text = columns.front()->textColor;
    }
    const auto recolour = [self = QPointer<GainersLosersListViewController>(this),
                           table](bool background, const auto& colour) {
        const auto shown = table->adapter();
        if (!self || !colour || !shown) {
            return;
        }
        const auto all = shown->columnsDictionary.orderedColumns();
        if (all.empty()) {
            return;
        }
        (background ? all.front()->backgroundColor : all.front()->textColor) = *colour;
        table->layoutColumns();
        table->update();
    };
    return std::make_shared<ColorDoubleDynProperty>(
        back, text, key, "property.backColor", "property.textColor", std::nullopt, EPropertyGroupID::colors,
        EPropertySubGroupID::colors,
        [recolour](const std::optional<KXColor>& colour) { recolour(true, colour); },
        [recolour](const std::optional<KXColor>& colour) { recolour(false, colour); });
}

// Empty before the view has loaded, since the tables get their adapters only in viewDidLoad.
// Callbacks hold a guarded pointer to the panel, as a property may be edited after the panel is
// closed.
DynPropertyList GainersLosersListViewController::getProperties() {
    if (!isViewLoaded()) {
        return {};
    }
    DynPropertyList panelWide;
    DynProperty::Init grid = DynProperty::localizedInit("property.gridShow", "", std::nullopt,
                                                        EPropertyGroupID::view, EPropertySubGroupID::view);
    // The position in this list is cast directly to GridType, so the order of the titles must
    // match the enum's values. The left table supplies the starting value, and a change is written
    // to both tables.
    auto gridShow = std::make_shared<PopUpDynProperty>(
        std::vector<std::string>{localized("property.gridType.none"), localized("property.gridType.all"),
                                 localized("property.gridType.vertical"),
                                 localized("property.gridType.horisontal")},
        static_cast<int>(quickTableLeft_->gridType), std::move(grid),
        [self = QPointer<GainersLosersListViewController>(this)](int index) {
            if (!self || index < 0 || index > 3) {
                return;
            }
            for (QuickTable* table : {self->quickTableLeft_, self->quickTableRight_}) {
                // The table and its renderer each keep a grid type, so both are set before the
                // repaint.
                table->gridType = static_cast<GridType>(index);
                table->gridRenderer().gridType = static_cast<GridType>(index);
                table->update();
            }
        });
    gridShow->priority = 900;
    panelWide.push_back(gridShow);
    DynProperty::Init shown = DynProperty::localizedInit("property.ShowToolbar", "", std::nullopt,
                                                         EPropertyGroupID::view, EPropertySubGroupID::view);
    auto showToolbar =
        std::make_shared<BoolDynProperty>(toolBar_->toolBarShown(), std::move(shown),
                                          [self = QPointer<GainersLosersListViewController>(this)](bool on) {
                                              if (!self) {
                                                  return;
                                              }
                                              // Sets the toolbar and the check of its menu item
                                              // together, so that the two agree.
                                              self->toolBar_->setToolBarShown(on);
                                              self->toolBar_->toolBarItem()->setChecked(on);
                                          });
    showToolbar->priority = 700;
    panelWide.push_back(showToolbar);
    panelWide.push_back(symbolColorProperty("property.gainersSymbolColor", quickTableLeft_));
    panelWide.push_back(symbolColorProperty("property.losersSymbolColor", quickTableRight_));

    DynPropertyList all;
    const auto append = [&all](DynPropertyList more) {
        for (auto& property : more) {
            all.push_back(std::move(property));
        }
    };
    // After a context or header menu was opened on a table, only that table's column colours are
    // listed, ahead of the panel-wide properties. Otherwise the panel-wide ones stand between the
    // left and the right table's colours.
    if (activeQuickTable_ == quickTableLeft_ || activeQuickTable_ == quickTableRight_) {
        append(tableColorProperties(*activeQuickTable_));
        append(std::move(panelWide));
        return all;
    }
    append(tableColorProperties(*quickTableLeft_));
    append(std::move(panelWide));
    append(tableColorProperties(*quickTableRight_));
    return all;
}

} // namespace quantelo
