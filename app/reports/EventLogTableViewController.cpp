/*
 * Shows the event log in a panel, merging the session's entries in memory with those in the log
 * file for a chosen period. A load starts on the main thread, merges where the file's answer
 * arrives, and returns to the main thread to replace the rows. A notification of new session
 * entries takes a shorter path that only adds rows. Every change of the rows goes through the
 * adapter's arrayRowItems, then applyFilter, then reloadData. Loads still under way reach the
 * panel through a weak pointer, so closing it early does no harm to them.
 */
#include "reports/EventLogTableViewController.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/views/TransientPopover.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "reports/EventLogParser.h"
#include "reports/EventLogRowItem.h"
#include "reports/EventLogTableAdapter.h"
#include "reports/EventMessageTableViewController.h"
#include "services/EventItem.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "workspace/main/IEventLogFile.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace quantelo {

namespace {

QString eventLogPanelText(std::string_view key) { return QString::fromStdString(localized(key)); }

Date eventLogDateOf(const QDateTime& moment) { return dateFromMilliseconds(moment.toMSecsSinceEpoch()); }

// The memory's events by what makes them equal cheaply, for the file's to be
// checked against.
std::int64_t eventLogQuickKey(const EventItem& event) {
    // Entries with the same date count and type share a key, but a shared key does not prove them
    // equal: count 1000 with type 2 gives 31002, and so would count 999 with type 33. The key only
    // narrows the search, and sameEvent decides.
    return event.date.time_since_epoch().count() * 31 + static_cast<std::int64_t>(event.eventType);
}

} // namespace

EventLogTableViewController::EventLogTableViewController(const PanelContext& context)
    : TableViewController(context), alive_(std::make_shared<EventLogTableViewController*>(this)) {
    datePeriodControl =
        new DatePeriodControl({DatePeriodControl::PeriodType::daily, DatePeriodControl::PeriodType::range},
                              displayTimeZone(), this);
    datePeriodControl->setObjectName(QStringLiteral("EventLogPeriodControl"));
    datePeriodControl->setAlertEnvironment(context.alertEnvironment);
    // The lookups are copied into the closure because the adapter calls it later, when the context
    // passed in may be gone.
    const SessionLookups lookups = context.lookups;
    adapter_ = std::make_shared<EventLogTableAdapter>([lookups] { return lookups.dataCache(); });
    adapter_->setUp(false);
    quickTable()->setAdapter(adapter_);
}

EventLogTableViewController::~EventLogTableViewController() {
    // The observers go first, so no notification starts new work on a panel being torn down.
    // Resetting alive_ then makes blocks still waiting on the main queue find nothing to update.
    observers_.clear();
    alive_.reset();
    closeInfoPopover();
}

bool EventLogTableViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    factory.makeNew = [](const PanelContext& context) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<EventLogTableViewController>(context);
        // Only the route for a new panel sets this flag; a decoded one is left as its constructor
        // and the decoding made it.
        panel->isNewController = true;
        return panel;
    };
    factory.decode = [](const PanelContext& context,
                        const nlohmann::json& object) -> std::unique_ptr<BaseViewController> {
        return decodedPanel(std::make_unique<EventLogTableViewController>(context), object);
    };
    return registry.registerPanel(kRegistryName, std::move(factory));
}

// ---- View set-up

void EventLogTableViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    resize(719, 367);
    // Totals are switched off in all three places that deal with them: the property, the menu item
    // and the table itself.
    availableShowTotalDynProperty = false;
    showTotalsItem->setVisible(false);
    quickTable()->setShowTotal(false);

    // The toolbar: the title and the period, no search, nothing folds away.
    toolBar()->showFilter = false;
    toolBar()->updateFilterVisibility();
    toolBar()->hiddenAble = false;
    toolBar()->editable = false;
    titleLabel_ = new QLabel(eventLogPanelText(kIdentifier), toolBar());
    titleLabel_->setObjectName(QStringLiteral("EventLogTitleLabel"));
    ThemeFollower::keepColor(*titleLabel_, QPalette::WindowText, ColorEntry::hyperlinkTextColor);
    toolBar()->allViews.push_back(titleLabel_);
    datePeriodControl->setParent(toolBar());
    toolBar()->allViews.push_back(datePeriodControl);
    toolBar()->layoutItems();

    setName(eventLogPanelText(kIdentifier));
    updateTitle();
    identifierPanel = kIdentifier;
    tableIdentifierPanel = kIdentifier;
    datePeriodControl->setDelegate(this);
    // Newest first (no sort when the branding forbids the Date column).
    quickTable()->sortByColumn(EventLogTableAdapter::identifier(EventLogInfoData::date), false);
    quickTable()->allowResortColumns = false;
    quickTable()->allowResizeColumns = false;
    if (linkControl() != nullptr) {
        linkControl()->styleMask.remove(LinkStyleMask::accountLink | LinkStyleMask::instrumentLink);
        linkControl()->allowAccountLink = false;
    }
    // A widget holds one layout, and Qt refuses a second, so the label is added only where the
    // empty view has none yet. Otherwise emptyLabel_ is not set here.
    if (QWidget* empty = quickTable()->emptyContentView(); empty != nullptr && empty->layout() == nullptr) {
        auto* layout = new QVBoxLayout(empty);
        emptyLabel_ = new QLabel(eventLogPanelText("panel.EventLog.noEvents"), empty);
        emptyLabel_->setAlignment(Qt::AlignCenter);
        emptyLabel_->setObjectName(QStringLiteral("EventLogEmptyLabel"));
        layout->addWidget(emptyLabel_);
    }
    addGroupByItem(EventLogTableAdapter::identifier(EventLogInfoData::eventType));
    addGroupByItem(EventLogTableAdapter::identifier(EventLogInfoData::event));

    // The table menu starts with clear and a separator.
    clearItem = new QAction(eventLogPanelText("panel.menu.EventLog.clear"), this);
    clearItem->setObjectName(QStringLiteral("EventLogClearItem"));
    connect(clearItem, &QAction::triggered, this, [this] { clearTableAction(); });
    // With an empty menu first is null, and insertSeparator then appends. Clear goes in before the
    // separator, so the order becomes clear, separator, then the items that were there.
    QAction* first = tableViewMenu->actions().isEmpty() ? nullptr : tableViewMenu->actions().front();
    QAction* separator = tableViewMenu->insertSeparator(first);
    tableViewMenu->insertAction(separator, clearItem);

    // The first load covers the daily period, whatever the control may be set to later; changes of
    // period arrive through datePeriodChanged.
    const auto [from, to] = datePeriodControl->dateInterval(DatePeriodControl::PeriodType::daily);
    loadEvents(from, periodEnd(to));
    addPanelItemsToHeaderMenu();
    if (accessControl() != nullptr) {
        accessControl()->setAccessibleName(QString::fromLatin1(kRegistryName));
    }
    quickTable()->setAccessibleName(QStringLiteral("EventLogTableViewController_tableID"));
    // The handle is kept in observers_, which the destructor clears before anything else; the
    // callback uses this directly and relies on that.
    observers_.push_back(observe(panelContext().notifications, StoreNotification::eventsUpdated(),
                                 [this](const Notification&) {
                                     assertOnMainThread();
                                     updateEvents();
                                 }));
}

void EventLogTableViewController::addPanelItemsToHeaderMenu() {
    QMenu* header = quickTable()->headerMenu();
    if (header == nullptr) {
        return;
    }
    for (QAction* item : {restoreMenuItem(), settingsMenuItem()}) {
        if (item == nullptr) {
            continue;
        }
        // One list: actions() answers a new copy at every call.
        const QList<QAction*> heldItems = header->actions();
        // Items are compared by their text, so calling this again adds no second copy of an item
        // already in the menu.
        const bool present = std::any_of(heldItems.begin(), heldItems.end(), [item](const QAction* held) {
            return held->text() == item->text();
        });
        if (present) {
            continue;
        }
        // The header menu owns the copy, and a click on it triggers the original, so the action
        // itself stays defined in one place. With the original as the receiver, the connection
        // ends when that is destroyed.
        auto* copy = new QAction(item->text(), header);
        connect(copy, &QAction::triggered, item, &QAction::trigger);
        header->addAction(copy);
    }
}

// ---- Loading

QDateTime EventLogTableViewController::periodEnd(const QDateTime& to) {
    // An end of 23:59:59.000 means the whole day, so it moves to 23:59:59.999; otherwise an entry
    // at 23:59:59.500 would fall outside the period. Any other end, such as 18:30:00, is taken
    // exactly as given.
    const QTime time = to.time();
    if (time.msec() == 0 && time.second() == 59 && time.minute() == 59 && time.hour() == 23) {
        return to.addMSecs(999);
    }
    return to;
}

namespace {

// Whether `events`, by their quick key, hold the same entry as `event` (one
// read back from the file, or the session's own).
bool holdsSameEvent(const std::unordered_multimap<std::int64_t, const EventItem*>& events,
                    const EventItem& event) {
    const auto [begin, end] = events.equal_range(eventLogQuickKey(event));
    return std::any_of(
        begin, end, [&event](const auto& entry) { return EventLogParser::sameEvent(*entry.second, event); });
}

} // namespace

EventLogTableViewController::Events
EventLogTableViewController::eventsOfPeriod(const Events& memory, const Events& file, Date from, Date to) {
    // The map holds plain pointers into memory, which outlives it. With A and B in memory and A
    // and C in the file, all within the period, the result is A, B, C: the session's own object is
    // used for A, and the file's copy is dropped.
    std::unordered_multimap<std::int64_t, const EventItem*> held;
    held.reserve(memory.size());
    for (const auto& event : memory) {
        if (event) {
            held.emplace(eventLogQuickKey(*event), event.get());
        }
    }
    Events shown;
    // Both ends of the period count as inside it.
    const auto inPeriod = [from, to](const EventItem& event) {
        return event.date >= from && event.date <= to;
    };
    for (const auto& event : memory) {
        if (event && inPeriod(*event)) {
            shown.push_back(event);
        }
    }
    for (const auto& event : file) {
        if (!event || !inPeriod(*event)) {
            continue;
        }
        if (!holdsSameEvent(held, *event)) {
            shown.push_back(event);
        }
    }
    return shown;
}

void EventLogTableViewController::loadEvents(const std::optional<QDateTime>& from,
                                             const std::optional<QDateTime>& to) {
    // Without both ends of the period nothing is read and the rows shown stay as they are.
    if (!from || !to || !adapter_) {
        return;
    }
    // Raised here and lowered in the main-thread block below that shows the rows, so both changes
    // happen on one thread and the counter needs no lock.
    ++loadsInFlight_;
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    std::weak_ptr<EventLogTableViewController*> weak = alive_;
    // This closure may run on another thread, so it carries the cache and the two dates itself and
    // touches no member of the panel. Holding the cache keeps it alive even if the session ends
    // during the read.
    auto done = [weak, cache, begin = eventLogDateOf(*from), end = eventLogDateOf(*to)](Events fileEvents) {
        // On the file's queue: the merge and the period; the rows on the main thread.
        Events shown = eventsOfPeriod(cache ? cache->eventItems.get() : Events{}, fileEvents, begin, end);
        MainQueue::async([weak, shown = std::move(shown)] {
            // The lock is tried on the main thread, where the panel also lives and dies, so a
            // panel found here cannot vanish while its rows are being set.
            if (const auto held = weak.lock()) {
                EventLogTableViewController& panel = **held;
                --panel.loadsInFlight_;
                panel.showRows(shown);
            }
        });
    };
    if (const std::shared_ptr<IEventLogFile>& file = panelContext().eventLog) {
        file->readEvents(std::move(done));
    } else {
        // Without a log file the same closure runs with no file entries, so the session's entries
        // still pass through the period check and the main queue.
        done({});
    }
}

void EventLogTableViewController::showRows(const Events& events) {
    // This replaces the whole row list, while addMemoryEvents only appends to it.
    adapter_->arrayRowItems = adapter_->makeRows(events);
    adapter_->applyFilter();
    quickTable()->reloadData(true, true, true);
}

bool EventLogTableViewController::addMemoryEvents() {
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (!cache) {
        return false;
    }
    const Events memory = cache->eventItems.get();
    auto& rows = adapter_->arrayRowItems;
    // The set answers quickly for entries shown as the very same object; the map is for those
    // shown as a copy read from the file. Both hold plain pointers, kept valid by the rows, which
    // are not changed until the search is over.
    std::unordered_set<const EventItem*> shown;
    std::unordered_multimap<std::int64_t, const EventItem*> byKey;
    shown.reserve(rows.size());
    byKey.reserve(rows.size());
    for (const auto& row : rows) {
        if (const EventItem* event = EventLogRowItem::eventOf(*row)) {
            shown.insert(event);
            byKey.emplace(eventLogQuickKey(*event), event);
        }
    }
    Events added;
    for (const auto& event : memory) {
        if (!event || shown.count(event.get()) != 0) {
            continue;
        }
        // The same entry read back from the file is shown already.
        if (!holdsSameEvent(byKey, *event)) {
            // The map is not extended here, so two equal entries that are both new to the table
            // each get a row, just as eventsOfPeriod keeps both.
            added.push_back(event);
        }
    }
    if (added.empty()) {
        return false;
    }
    std::vector<RowItemPtr> made = adapter_->makeRows(added);
    rows.insert(rows.end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    return true;
}

void EventLogTableViewController::updateEvents() {
    // The rows shown stay (those of the file too, and those of a session
    // that has ended); the session's new entries join them.
    if (!addMemoryEvents()) {
        return;
    }
    adapter_->applyFilter();
    quickTable()->reloadData(true, true, true);
}

void EventLogTableViewController::updateSubscriptions() {
    // With no period type chosen there is no interval to ask for, and the rows stay.
    if (!datePeriodControl->periodType) {
        return;
    }
    const auto [from, to] = datePeriodControl->dateInterval(*datePeriodControl->periodType);
    loadEvents(from, periodEnd(to));
}

void EventLogTableViewController::timeZoneChanged() {
    // The rows are built anew from the entries already shown, without reading the file, because
    // the date texts depend on the zone in force when they are made.
    Events shown;
    shown.reserve(adapter_->arrayRowItems.size());
    for (const auto& row : adapter_->arrayRowItems) {
        if (row && EventLogRowItem::eventOf(*row) != nullptr) {
            shown.push_back(std::static_pointer_cast<const EventItem>(row->object));
        }
    }
    showRows(shown);
}

void EventLogTableViewController::datePeriodChanged(DatePeriodControl& /*control*/, const QDateTime& from,
                                                    const QDateTime& to) {
    loadEvents(from, periodEnd(to));
}

// ---- Actions

void EventLogTableViewController::clearTableAction() {
    const ModelObjects objects = displayedObjects();
    if (objects.empty()) {
        return;
    }
    auto& rows = adapter_->arrayRowItems;
    for (const auto& object : objects) {
        // Rows are matched by the identity of their object, not by content, and one row goes for
        // each object. Only the table's rows change; the session's list and the file are not
        // touched.
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&object](const RowItemPtr& row) { return row->object == object; });
        if (found != rows.end()) {
            rows.erase(found);
        }
    }
    adapter_->applyFilter();
    quickTable()->reloadData(false, true, true);
}

void EventLogTableViewController::showMessageInfoAction() {
    // A row picked with the right button goes before the ordinary selection. With neither, the
    // window is opened with a null entry.
    ModelObjects objects = rightSelectedObjects();
    if (objects.empty()) {
        objects = selectedObjects();
    }
    openEventMessageWindow(objects.empty() ? nullptr
                                           : std::static_pointer_cast<const EventItem>(objects.front()));
}

void EventLogTableViewController::openEventMessageWindow(std::shared_ptr<const EventItem> event) {
    EventMessageTableViewController::openInWindow(panelContext(), std::move(event));
}

void EventLogTableViewController::showMessage(const RowItem* row, QPoint at) {
    // No row given means the first selected one. If nothing is selected either, row stays null,
    // the cast below gives null and the method ends without a popover.
    if (row == nullptr) {
        const auto selected = quickTable()->renderer().selectedRowItems();
        row = selected.empty() ? nullptr : selected.front().get();
    }
    const auto* eventRow = dynamic_cast<const EventLogRowItem*>(row);
    if (eventRow == nullptr) {
        return;
    }
    auto* content = new EventMessageTableViewController(panelContext());
    // The entry is set before the view loads, so that loading can already use it, and the size is
    // read after loading, before the content goes into the popover.
    content->eventItem = eventRow->sharedEvent();
    content->loadViewIfNeeded();
    // The earlier popover is closed before infoPopover is overwritten, so that it is not left open
    // with nothing here pointing to it.
    closeInfoPopover();
    const QSize size = content->size();
    auto* popover = new TransientPopover(content, this);
    popover->resize(size + QSize(2, 2));
    popover->showRelativeTo(*quickTable(), QRect(at, QSize(1, 1)), PopoverEdge::maxY);
    infoPopover = popover;
}

void EventLogTableViewController::closeInfoPopover() {
    if (infoPopover) {
        infoPopover->close();
    }
    // Clearing the pointer makes a second call harmless, which matters as the destructor,
    // showMessage and each change of rows all call this.
    infoPopover = nullptr;
}

void EventLogTableViewController::keyPressEvent(QKeyEvent* event) {
    // The base class handles the key first. Return and the keypad's Enter then open the entry, and
    // the event is accepted only if there was one to open.
    TableViewController::keyPressEvent(event);
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        return;
    }
    ModelObjects objects = rightSelectedObjects();
    if (objects.empty()) {
        objects = selectedObjects();
    }
    if (!objects.empty()) {
        openEventMessageWindow(std::static_pointer_cast<const EventItem>(objects.front()));
        event->accept();
    }
}

// ---- Hooks

void EventLogTableViewController::quickTableDidReload(QuickTable& table) {
    TableViewController::quickTableDidReload(table);
}

void EventLogTableViewController::quickTableRowsDidChange(QuickTable& /*table*/) {
    updateRowsCount();
    // Any new filtering of the rows closes the event's popover.
    closeInfoPopover();
}

void EventLogTableViewController::quickTableRowClicked(QuickTable& /*table*/, RowItem& row) {
    const auto* eventRow = dynamic_cast<const EventLogRowItem*>(&row);
    // A row of another class still opens the window, with a null entry.
    openEventMessageWindow(eventRow != nullptr ? eventRow->sharedEvent() : nullptr);
}

void EventLogTableViewController::quickTableRowsRightClicked(QuickTable& /*table*/, const Rows& /*rows*/,
                                                             const QInputEvent* event) {
    // The table menu as it is, at the pointer.
    QPoint at = QCursor::pos();
    // A mouse or other single-point event brings its own position; for anything else the cursor's
    // current place is used.
    if (const auto* pointer = dynamic_cast<const QSinglePointEvent*>(event)) {
        at = pointer->globalPosition().toPoint();
    }
    tableViewMenu->popup(at);
}

QuickTableDelegate::CellColors EventLogTableViewController::typeColors(EventType type) {
    const Colors& colors = Colors::shared();
    const QColor back = colors.color(ColorEntry::tableBackgroundColor);
    const QColor red = colors.color(ColorEntry::eventLogRedColor);
    const QColor green = colors.color(ColorEntry::eventLogGreenColor);
    switch (type) {
    case EventType::request: return {colors.color(ColorEntry::eventLogBlackColor), back};
    case EventType::create:
    case EventType::modify:
    case EventType::filled: return {green, back};
    case EventType::businessReject:
    case EventType::reject:
    case EventType::remove: return {red, back};
    case EventType::marginCall:
    // These two swap the scheme: red becomes the background and the text is white, so they stand
    // out from the rejects, which are red text on the table's background.
    case EventType::tradeStop: return {QColor(Qt::white), red};
    // Types not listed, system among them, get no colours from here.
    default: return {};
    }
}

QuickTableDelegate::CellColors EventLogTableViewController::quickTableCellColors(QuickTable& /*table*/,
                                                                                 ColumnItem& /*column*/,
                                                                                 RowItem& row) {
    const EventItem* event = EventLogRowItem::eventOf(row);
    // A selected row gets no colours from here, whatever its type.
    if (event == nullptr || row.isSelected) {
        return {};
    }
    return typeColors(event->eventType);
}

void EventLogTableViewController::quickTableButtonCellClicked(RowItem& row) {
    showMessage(&row, quickTable()->cursorPosition.toPoint());
}

void EventLogTableViewController::quickTableCellImageClicked(const QInputEvent* event, CellItem& cell) {
    QPoint at = quickTable()->cursorPosition.toPoint();
    if (const auto* pointer = dynamic_cast<const QSinglePointEvent*>(event)) {
        // The event's position is global, while showMessage places the popover relative to the
        // table, so it is converted first.
        at = quickTable()->mapFromGlobal(pointer->globalPosition().toPoint());
    }
    // The cell holds its row weakly. If the row is gone, null is passed on and showMessage turns
    // to the selected row.
    const std::shared_ptr<RowItem> row = cell.rowItem.lock();
    showMessage(row.get(), at);
}

// ---- Settings

DynPropertyList EventLogTableViewController::getProperties() {
    DynPropertyList properties = tableProperties(false);
    if (const auto& totals = quickTable()->totalColorsDynProperty) {
        const DynProperty* held = totals.get();
        // The totals colours are taken out by identity, as the exact object the table holds, in
        // keeping with the totals being switched off in viewDidLoad.
        std::erase_if(properties, [held](const auto& property) { return property.get() == held; });
    }
    // The table heading goes to the very front, ahead of the inherited properties, and the heading
    // for the event colours is added at the end with its own priority.
    properties.insert(properties.begin(), std::make_shared<LabelDynProperty>(
                                              localized("screen.reports.table"), EPropertyGroupID::colors,
                                              EPropertySubGroupID::colors));
    auto events = std::make_shared<LabelDynProperty>(localized("Eventlog.TradingEventsColors"),
                                                     EPropertyGroupID::colors, EPropertySubGroupID::colors);
    events->priority = 700;
    properties.push_back(events);
    return properties;
}

} // namespace quantelo
