#include "reports/ReportTableViewController.h"

#include "accounts/Account.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/ReportMessages.h"
#include "platform/MainQueue.h"
#include "platform/QueueAffinity.h"
#include "platform/SerialQueue.h"
#include "protocol/SearchCriteria.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "trading/Order.h"
#include "trading/Trade.h"
#include "trading/orders/FilledOrdersRowItem.h"
#include "trading/orders/WorkingOrdersRowItem.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <limits>
#include <stdexcept>
#include <unordered_set>
#include <utility>

namespace quantelo {

namespace {

constexpr const char* kPeriodControlKey = "datePeriodControl";

Date reportTableDateOf(const QDateTime& moment) { return dateFromMilliseconds(moment.toMSecsSinceEpoch()); }

} // namespace

// What a reply hands to the main thread: the load it answers and the
// operations converted from its table (none: no table came).
struct ReportTableViewController::Reply {
    std::optional<std::uint64_t> operation;
    bool hasTable = false;
    Operations operations;
};

const std::shared_ptr<SerialQueue>& ReportTableViewController::reportQueue() {
    static const std::shared_ptr<SerialQueue> queue = std::make_shared<SerialQueue>("com.mac.report.queue");
    return queue;
}

ReportTableViewController::ReportTableViewController(const PanelContext& context)
    : TableViewController(context), alive_(std::make_shared<ReportTableViewController*>(this)) {
    datePeriodControl =
        new DatePeriodControl({DatePeriodControl::PeriodType::daily, DatePeriodControl::PeriodType::range},
                              displayTimeZone(), this);
    datePeriodControl->setObjectName(QStringLiteral("ReportPeriodControl"));
    datePeriodControl->setAlertEnvironment(context.alertEnvironment);
}

ReportTableViewController::~ReportTableViewController() {
    observers_.clear();
    reportOperation_.reset();
    alive_.reset();
    waitingMarketOperations.clear();
    if (alert) {
        alert->close();
    }
}

// ---- View set-up

void ReportTableViewController::viewDidLoad() {
    TableViewController::viewDidLoad();
    datePeriodControl->setDelegate(this);
    datePeriodControl->setParent(toolBar());
    toolBar()->allViews.push_back(datePeriodControl);
    toolBar()->hiddenAble = false;
    toolBar()->layoutItems();

    if (QWidget* cover = quickTable()->emptyContentView(); cover != nullptr && cover->layout() == nullptr) {
        auto* layout = new QVBoxLayout(cover);
        layout->setContentsMargins(0, 0, 0, 0);
        loadingView_ = new EmptyContentView(cover);
        loadingView_->setObjectName(QStringLiteral("ReportTableEmptyContentView"));
        layout->addWidget(loadingView_);
    }

    const std::shared_ptr<NotificationCenter>& center = panelContext().notifications;
    for (const std::string* name : {&SessionNotification::connectionPostpondedReconnect(),
                                    &SessionNotification::connectionStartReconnect()}) {
        observers_.push_back(observe(center, *name, [this](const Notification&) {
            assertOnMainThread();
            didReconnect();
        }));
    }
    observers_.push_back(observe(center, StoreNotification::instrumentNew(), [this](const Notification&) {
        assertOnMainThread();
        scheduleWaitingSymbolsUpdate();
    }));
}

void ReportTableViewController::showEvent(QShowEvent* event) {
    const std::uint64_t before = nextOperation_;
    TableViewController::showEvent(event);
    // The panel's first show loads it, and its load asks for the report:
    // the show asks for none again.
    if (nextOperation_ != before) {
        return;
    }
    if (!datePeriodControl->periodType) {
        return;
    }
    if (*datePeriodControl->periodType == DatePeriodControl::PeriodType::range) {
        startReportOperation(datePeriodControl->dateRangeViewController->dateFrom(),
                             datePeriodControl->dateRangeViewController->dateTo());
        return;
    }
    const auto [from, to] = datePeriodControl->dateInterval(*datePeriodControl->periodType);
    startReportOperation(from, to);
}

// ---- Loading

std::pair<QDateTime, QDateTime> ReportTableViewController::currentInterval() const {
    return datePeriodControl->dateInterval(
        datePeriodControl->periodType.value_or(DatePeriodControl::PeriodType::daily));
}

bool ReportTableViewController::periodTakes(Date created) const {
    const qint64 at = millisecondsSince1970(created);
    if (datePeriodControl->periodType == DatePeriodControl::PeriodType::range) {
        return at < datePeriodControl->dateRangeViewController->dateTo().toMSecsSinceEpoch();
    }
    return at >= currentInterval().first.toMSecsSinceEpoch();
}

void ReportTableViewController::startReportOperation(const std::optional<QDateTime>& from,
                                                     const std::optional<QDateTime>& to) {
    assertOnMainThread();
    reportOperation_.reset();
    hideLoading();
    quickTable()->removeAllRows();
    forgetShownRows();
    const std::uint64_t operation = ++nextOperation_;
    reportOperation_ = operation;
    waitingMarketOperations.clear();
    keepLiveRows();
    requestReport(from, to, operation);
}

void ReportTableViewController::keepLiveRows() {
    keepsLiveRows_ = true;
    liveRows_.clear();
    removedOrders_.clear();
    reportRowsShown({}, {});
}

void ReportTableViewController::requestReport(const std::optional<QDateTime>& from,
                                              const std::optional<QDateTime>& to,
                                              std::optional<std::uint64_t> operation) {
    assertOnMainThread();
    if (!operation) {
        waitingMarketOperations.clear();
        // Its reply is shown only while no load is in force: then it is the
        // one the live rows wait for.
        if (!reportOperation_ && !keepsLiveRows_) {
            keepLiveRows();
        }
    }
    // The request reads only these copies on the report queue.
    const PanelContext::Reports reports = panelContext().reports;
    const ReportsType type = reportsTableType;
    const bool technical = isTechnicalReport();
    std::weak_ptr<ReportTableViewController*> weak = alive_;
    reportQueue()->async([reports, type, technical, weak, operation, from, to] {
        const std::shared_ptr<const Account> account = reports.mainAccount ? reports.mainAccount() : nullptr;
        if (!account || !from || !to) {
            return;
        }
        const std::optional<std::string> zone =
            reports.serverTimeZone ? reports.serverTimeZone() : std::nullopt;
        if (!zone || !reports.requestReport) {
            return;
        }
        SearchCriteria criteria(*zone);
        criteria.setFromDate(reportTableDateOf(*from));
        criteria.setToDate(reportTableDateOf(*to));
        criteria.reportsType = type;
        MainQueue::async([weak, operation] {
            // Only for the load still in force.
            if (const auto held = weak.lock();
                held && (operation ? (*held)->reportOperation_ == operation : !(*held)->reportOperation_)) {
                (*held)->showLoading();
            }
        });
        const bool trades = type.id == tradesReportID;
        // The completion keeps only the conversion it uses, never the report
        // road itself: whoever holds the completion until its reply (the
        // store, or a road that never answers) is what that road holds, and
        // the pair would keep each other for ever.
        decltype(reports.tradesFromReport) tradesFromReport = trades ? reports.tradesFromReport : nullptr;
        decltype(reports.ordersFromReport) ordersFromReport = trades ? nullptr : reports.ordersFromReport;
        reports.requestReport(
            account->accountID, criteria, technical,
            [tradesFromReport = std::move(tradesFromReport), ordersFromReport = std::move(ordersFromReport),
             weak, operation](const PanelContext::Reports::Table& table,
                              const std::optional<std::string>& /*error*/) {
                // On the reply's thread: the conversion; the rows on the main thread.
                auto reply = std::make_shared<Reply>();
                reply->operation = operation;
                reply->hasTable = table != nullptr;
                if (table && weak.lock()) {
                    if (tradesFromReport) {
                        for (Trade& trade : tradesFromReport(*table)) {
                            reply->operations.push_back(std::make_shared<const Trade>(std::move(trade)));
                        }
                    } else if (ordersFromReport) {
                        for (Order& order : ordersFromReport(*table)) {
                            reply->operations.push_back(std::make_shared<const Order>(std::move(order)));
                        }
                    }
                }
                MainQueue::async([weak, reply] {
                    if (const auto held = weak.lock()) {
                        (*held)->replyArrived(reply);
                    }
                });
            });
        MainQueue::async([weak] {
            if (const auto held = weak.lock()) {
                (*held)->didRequestReport();
            }
        });
    });
}

void ReportTableViewController::replyArrived(const std::shared_ptr<Reply>& reply) {
    assertOnMainThread();
    const bool current = reply->operation ? reportOperation_ == reply->operation : !reportOperation_;
    if (!current) {
        // A load that was replaced: the one in force keeps its loading line.
        return;
    }
    // The live rows that came during the load: each went on top of the table
    // as it came, and the reply, made before some of them, replaces the rows.
    keepsLiveRows_ = false;
    const std::vector<RowItemPtr> live = std::exchange(liveRows_, {});
    const std::vector<std::int64_t> removed = std::exchange(removedOrders_, {});
    if (!reply->hasTable) {
        hideLoading();
        return;
    }
    const std::shared_ptr<QuickTableAdapter> adapter = quickTable()->adapter();
    if (!adapter) {
        return;
    }
    waitingMarketOperations.clear();
    std::vector<RowItemPtr> rows;
    rows.reserve(reply->operations.size() + live.size());
    const SessionLookups& lookups = panelContext().lookups;
    for (const auto& operation : reply->operations) {
        // An order removed since the request: its rows have left the table.
        if (std::find(removed.begin(), removed.end(), operation->orderID) != removed.end()) {
            continue;
        }
        RowItemPtr row;
        if (const auto* order = dynamic_cast<const Order*>(operation.get())) {
            row = makeOrderRow(std::shared_ptr<const Order>(operation, order));
        } else if (const auto* trade = dynamic_cast<const Trade*>(operation.get())) {
            row = makeTradeRow(std::shared_ptr<const Trade>(operation, trade));
        }
        if (!row) {
            continue;
        }
        if (operation->symbolID && !lookups.symbol(*operation->symbolID)) {
            auto [waiting, first] = waitingMarketOperations.try_emplace(*operation->symbolID);
            if (first && lookups.requests.requestInstrument) {
                const std::int64_t tradable = operation->symbolID->tradableID();
                if (tradable >= std::numeric_limits<std::int32_t>::min() &&
                    tradable <= std::numeric_limits<std::int32_t>::max()) {
                    lookups.requests.requestInstrument(static_cast<std::int32_t>(tradable));
                }
            }
            waiting->second.push_back(row);
        }
        rows.push_back(std::move(row));
    }
    // The live rows the reply does not list, newest on top as they were.
    const std::vector<RowItemPtr> kept = live.empty() ? live : liveRowsNotListed(rows, live);
    reportRowsShown(rows, kept);
    rows.insert(rows.begin(), kept.begin(), kept.end());
    forgetShownRows();
    for (const RowItemPtr& row : rows) {
        noteShownRow(row, true);
    }
    hideLoading();
    quickTable()->scheduleRowsChange(std::move(rows), true);
}

// ---- Live rows

std::optional<std::int64_t> ReportTableViewController::rowIdentity(const RowItem& /*row*/) const {
    return std::nullopt;
}

std::vector<RowItemPtr>
ReportTableViewController::liveRowsNotListed(const std::vector<RowItemPtr>& listed,
                                             const std::vector<RowItemPtr>& live) const {
    std::unordered_set<std::int64_t> reported;
    for (const RowItemPtr& row : listed) {
        if (const std::optional<std::int64_t> identity = rowIdentity(*row)) {
            reported.insert(*identity);
        }
    }
    std::vector<RowItemPtr> kept;
    for (auto row = live.rbegin(); row != live.rend(); ++row) {
        // A live row kept already takes its twin too.
        if (const std::optional<std::int64_t> identity = rowIdentity(**row);
            identity && reported.insert(*identity).second) {
            kept.push_back(*row);
        }
    }
    return kept;
}

void ReportTableViewController::showLiveRow(RowItemPtr row) {
    assertOnMainThread();
    if (!row) {
        return;
    }
    // A reply made after the operation lists it already. The lookup is of
    // the ids alone: a live row costs the same beside ten rows or 20,000.
    if (!noteShownRow(row, false)) {
        return;
    }
    if (keepsLiveRows_) {
        liveRows_.push_back(row);
    }
    // Queued as the loads' removals and replacements are, so that it lands
    // after them: inserted at once, an earlier queued change would take it.
    QMetaObject::invokeMethod(
        quickTable(),
        [table = QPointer<QuickTable>(quickTable()), row = std::move(row)]() mutable {
            if (table && table->adapter()) {
                table->insertRow(std::move(row));
            }
        },
        Qt::QueuedConnection);
}

void ReportTableViewController::removeRowsOfOrder(std::int64_t orderID) {
    assertOnMainThread();
    if (keepsLiveRows_) {
        removedOrders_.push_back(orderID);
        std::erase_if(liveRows_, [orderID](const RowItemPtr& row) {
            return row->marketOperation() && row->marketOperation()->orderID == orderID;
        });
    }
    std::vector<RowItemPtr> rows;
    if (const auto found = shownOrders_.find(orderID); found != shownOrders_.end()) {
        for (const std::int64_t identity : found->second.identities) {
            shownIdentities_.erase(identity);
        }
        for (const std::weak_ptr<RowItem>& held : found->second.rows) {
            if (RowItemPtr row = held.lock()) {
                rows.push_back(std::move(row));
            }
        }
        shownOrders_.erase(found);
    }
    quickTable()->removeRowsOfOrder(orderID, std::move(rows));
}

bool ReportTableViewController::noteShownRow(const RowItemPtr& row, bool listed) {
    const std::optional<std::int64_t> identity = rowIdentity(*row);
    if (identity && !shownIdentities_.insert(*identity).second && !listed) {
        return false;
    }
    ShownOrder& order = shownOrders_[row->marketOperation() ? row->marketOperation()->orderID : 0];
    order.rows.push_back(row);
    if (identity) {
        order.identities.push_back(*identity);
    }
    return true;
}

void ReportTableViewController::forgetShownRows() {
    shownOrders_.clear();
    shownIdentities_.clear();
}

// A report loads thousands of rows and shows a screenful: each row makes a
// cell when it is first asked for (drawn, sorted by, grouped by).
RowItemPtr ReportTableViewController::makeTradeRow(const std::shared_ptr<const Trade>& trade) {
    const std::shared_ptr<QuickTableAdapter> adapter = quickTable()->adapter();
    return RowItem::makeWhenAsked<FilledOrdersRowItem>(adapter ? &adapter->columnsDictionary : nullptr,
                                                       trade);
}

RowItemPtr ReportTableViewController::makeOrderRow(const std::shared_ptr<const Order>& order) {
    const std::shared_ptr<QuickTableAdapter> adapter = quickTable()->adapter();
    return RowItem::makeWhenAsked<WorkingOrdersRowItem>(adapter ? &adapter->columnsDictionary : nullptr,
                                                        order);
}

void ReportTableViewController::didReconnect() {
    reportOperation_.reset();
    // The table is emptied for the report asked after the reconnection.
    keepLiveRows();
    hideLoading();
}

// ---- Waiting instruments

void ReportTableViewController::scheduleWaitingSymbolsUpdate() {
    if (updateInstrumentInProcess || waitingMarketOperations.empty()) {
        return;
    }
    updateInstrumentInProcess = true;
    std::weak_ptr<ReportTableViewController*> weak = alive_;
    // The main queue has no timer: the report queue waits the second.
    reportQueue()->after(std::chrono::milliseconds(1000), [weak] {
        MainQueue::async([weak] {
            if (const auto held = weak.lock()) {
                (*held)->applyWaitingSymbols();
                (*held)->updateInstrumentInProcess = false;
            }
        });
    });
}

void ReportTableViewController::applyWaitingSymbols() {
    const SessionLookups& lookups = panelContext().lookups;
    std::vector<RowItemPtr> changed;
    for (const auto& [symbolID, rows] : waitingMarketOperations) {
        const std::shared_ptr<const SymbolInfo> symbol = lookups.symbol(symbolID);
        if (!symbol) {
            continue;
        }
        for (const RowItemPtr& row : rows) {
            const std::shared_ptr<const MarketOperation>& shown = row->marketOperation();
            // The records are shared and never changed: the row takes a copy
            // with the instrument.
            if (const auto* order = dynamic_cast<const Order*>(shown.get())) {
                auto copy = std::make_shared<Order>(*order);
                copy->setSymbol(symbol);
                row->setMarketOperation(std::move(copy));
            } else if (const auto* trade = dynamic_cast<const Trade*>(shown.get())) {
                auto copy = std::make_shared<Trade>(*trade);
                copy->setSymbol(symbol);
                row->setMarketOperation(std::move(copy));
            } else {
                continue;
            }
            changed.push_back(row);
        }
    }
    if (!changed.empty()) {
        quickTable()->reloadRowsIfNeeded(std::move(changed));
    }
}

// ---- Loading cover

void ReportTableViewController::showLoading() {
    if (loadingView_ == nullptr) {
        return;
    }
    loadingView_->emptyLabel()->hide();
    quickTable()->setEmptyContentIsHidden(false);
    loadingView_->setLoading(true);
}

void ReportTableViewController::hideLoading() {
    if (loadingView_ == nullptr) {
        return;
    }
    loadingView_->emptyLabel()->show();
    loadingView_->setLoading(false);
    if (quickTable()->rowsCount() >= 1) {
        quickTable()->setEmptyContentIsHidden(true);
    }
}

// ---- Events

void ReportTableViewController::datePeriodChanged(DatePeriodControl& /*control*/, const QDateTime& from,
                                                  const QDateTime& to) {
    startReportOperation(from, to);
}

void ReportTableViewController::reloadRows() {
    const auto [from, to] = currentInterval();
    startReportOperation(from, to);
}

void ReportTableViewController::timeZoneChanged() { reloadRows(); }

void ReportTableViewController::updateSubscriptions() {
    TableViewController::updateSubscriptions();
    if (clearsRowsOnReconnect()) {
        // The table's rows are taken away for the report asked below.
        forgetShownRows();
    }
    if (!datePeriodControl->periodType) {
        return;
    }
    const auto [from, to] = datePeriodControl->dateInterval(*datePeriodControl->periodType);
    requestReport(from, to, std::nullopt);
}

void ReportTableViewController::showInstrumentNotAvailable() {
    auto* box = new Alert(AlertStyle::infoStyle, panelContext().alertEnvironment);
    box->setTitle(QString::fromStdString(localized("common.instrument_is_not_available")));
    alert = box;
    box->present(this, [] {});
}

// ---- Saved state

void ReportTableViewController::encode(nlohmann::ordered_json& object) {
    TableViewController::encode(object);
    const QByteArray record = QJsonDocument(datePeriodControl->encode()).toJson(QJsonDocument::Compact);
    object[kPeriodControlKey] = nlohmann::ordered_json::parse(record.toStdString());
}

void ReportTableViewController::initFromDecoder(const nlohmann::json& object) {
    TableViewController::initFromDecoder(object);
    const auto found = object.find(kPeriodControlKey);
    if (found == object.end() || !found->is_object()) {
        throw std::invalid_argument("the panel's period control cannot be read");
    }
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(found->dump()));
    if (!document.isObject()) {
        throw std::invalid_argument("the panel's period control cannot be read");
    }
    const std::unique_ptr<DatePeriodControl> decoded = DatePeriodControl::fromRecord(document.object());
    const DatePeriodControl::PeriodType type =
        decoded->periodType.value_or(DatePeriodControl::PeriodType::daily);
    datePeriodControl->periodType = decoded->periodType;
    datePeriodControl->dateRangeViewController->setDateFrom(decoded->dateRangeViewController->dateFrom());
    datePeriodControl->dateRangeViewController->setDateTo(decoded->dateRangeViewController->dateTo());
    datePeriodControl->setupView(type);
    datePeriodControl->updateButtonsVisibility();
    if (datePeriodControl->dateButton != nullptr && decoded->dateButton != nullptr) {
        datePeriodControl->dateButton->setText(decoded->dateButton->text());
    }
}

void ReportTableViewController::copyColumnItemsToHeaderMenu() {
    QMenu* header = quickTable()->headerMenu();
    if (header == nullptr) {
        return;
    }
    for (QAction* item : {restoreMenuItem(), settingsMenuItem()}) {
        if (item == nullptr) {
            continue;
        }
        const QList<QAction*> held = header->actions();
        if (std::none_of(held.begin(), held.end(),
                         [item](const QAction* shown) { return shown->text() == item->text(); })) {
            auto* copy = new QAction(item->text(), header);
            connect(copy, &QAction::triggered, item, &QAction::trigger);
            header->addAction(copy);
        }
    }
}

} // namespace quantelo
