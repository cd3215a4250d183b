// The report table base over a fake report road: which replies fill the
// table (the newest load's, a direct request's only while no load is in
// force), the loading cover, the instruments that arrive late, the saved
// period and the conversion by report kind.

#include "EventLogTestSupport.h"

#include "accounts/Account.h"
#include "cache/StoreNotification.h"
#include "controls/views/EmptyContentView.h"
#include "messages/ReportMessages.h"
#include "protocol/SearchCriteria.h"
#include "reports/ReportTableViewController.h"
#include "session/connection/SessionNotification.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "trading/Order.h"
#include "trading/Trade.h"
#include "workspace/panel/PanelDecoding.h"

#include <QCoreApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace quantelo {
namespace {

constexpr std::int32_t kReportTableRoute = 3;

// The requests the panel sent, answered by the test.
struct SentReports {
    struct Sent {
        std::int64_t accountID = 0;
        std::optional<Date> from;
        std::optional<Date> to;
        ReportsType type;
        bool technical = false;
        PanelContext::Reports::Completion completion;
    };
    std::mutex mutex;
    std::vector<Sent> sent;
    std::vector<std::int32_t> instrumentRequests;

    std::size_t count() {
        std::lock_guard lock(mutex);
        return sent.size();
    }
    Sent at(std::size_t index) {
        std::lock_guard lock(mutex);
        return sent.at(index);
    }
};

// A table of rows "id" and "tradable": trades or orders of that id on the
// test's route.
std::shared_ptr<const ReportTableMessage> reportTable(const std::vector<std::pair<int, int>>& rows) {
    auto table = std::make_shared<ReportTableMessage>();
    table->headerRow = {"id", "tradable"};
    for (const auto& [id, tradable] : rows) {
        table->mutableRows->push_back({{"id", std::to_string(id)}, {"tradable", std::to_string(tradable)}});
    }
    return table;
}

template <typename Operation>
std::vector<Operation> reportOperations(const ReportTableMessage& table) {
    std::vector<Operation> operations;
    for (const auto& row : *table.mutableRows) {
        Operation operation;
        operation.orderID = std::stoll(row.at("id"));
        operation.symbolID = SymbolID(kReportTableRoute, std::stoll(row.at("tradable")));
        operations.push_back(std::move(operation));
    }
    return operations;
}

class ReportTestTable : public ReportTableViewController {
public:
    QUANTELO_PROPERTY_HOLDER(ReportTestTable)

    explicit ReportTestTable(const PanelContext& context) : ReportTableViewController(context) {
        auto adapter = std::make_shared<QuickTableAdapter>();
        adapter->setUp(false);
        quickTable()->setAdapter(adapter);
    }
    bool isTechnicalReport() const override { return true; }
    using ReportTableViewController::removeRowsOfOrder;
    using ReportTableViewController::showLiveRow;
};

class ReportTableViewControllerTest : public ::testing::Test {
protected:
    ReportTableViewControllerTest() {
        auto account = std::make_shared<Account>();
        account->accountID = 1001;
        account->name = "DEMO-1001";
        world.cache->setMainUsersAccount(account);
        PanelContext::Reports& reports = world.context.reports;
        reports.mainAccount = [account] { return account; };
        reports.serverTimeZone = [] { return std::optional<std::string>("UTC"); };
        reports.requestReport = [sent = sent_](std::int64_t accountID, const SearchCriteria& criteria,
                                               bool technical, PanelContext::Reports::Completion completion) {
            std::lock_guard lock(sent->mutex);
            sent->sent.push_back({accountID, criteria.fromDateLocal(), criteria.toDateLocal(),
                                  criteria.reportsType, technical, std::move(completion)});
        };
        reports.tradesFromReport = reportOperations<Trade>;
        reports.ordersFromReport = reportOperations<Order>;
        world.context.lookups.requests.requestInstrument = [sent = sent_](std::int32_t id) {
            std::lock_guard lock(sent->mutex);
            sent->instrumentRequests.push_back(id);
        };
    }

    std::unique_ptr<ReportTestTable> openPanel() {
        auto panel = std::make_unique<ReportTestTable>(world.context);
        panel->isNewController = true;
        panel->loadViewIfNeeded();
        return panel;
    }
    bool waitForRequests(std::size_t count) {
        return world.drainUntil([&] { return sent_->count() >= count; });
    }
    // Answers a request as the report store would, off the main thread, and
    // runs what it posted.
    void answer(std::size_t index, std::shared_ptr<const ReportTableMessage> table) {
        const SentReports::Sent request = sent_->at(index);
        std::thread([&request, &table] { request.completion(table, std::nullopt); }).join();
        settle();
    }
    // Runs what the panel posted to the main queue and what the table queued.
    void settle() {
        for (int pass = 0; pass < 3; ++pass) {
            world.main.queue().drain();
            QCoreApplication::sendPostedEvents();
        }
    }
    static std::vector<std::int64_t> shownIDs(const ReportTableViewController& panel) {
        std::vector<std::int64_t> ids;
        for (const auto& row : panel.quickTable()->adapter()->arrayRowItems) {
            ids.push_back(row->marketOperation() ? row->marketOperation()->orderID : -1);
        }
        return ids;
    }
    static bool isLoading(const ReportTableViewController& panel) {
        return panel.loadingView()->isLoading() && panel.loadingView()->emptyLabel()->isHidden();
    }
    void addSymbol(std::int64_t tradable) {
        auto symbols = world.cache->symbolsDictionary.get();
        if (!symbols) {
            symbols = std::make_shared<DataCache::SymbolDictionary>();
            world.cache->symbolsDictionary.set(symbols);
        }
        const SymbolID id(kReportTableRoute, tradable);
        symbols->setValue(test::SymbolBuilder().id(id).name("S" + std::to_string(tradable)).shared(), id);
    }

    test::EventLogWorld world;
    std::shared_ptr<SentReports> sent_ = std::make_shared<SentReports>();
};

TEST_F(ReportTableViewControllerTest, OnlyTheLoadInForceFillsTheTable) {
    auto panel = openPanel();
    const QDateTime day = QDateTime::fromMSecsSinceEpoch(test::eventLogMillis(0), QTimeZone::utc());

    // An empty report: no rows, the cover's label back.
    panel->startReportOperation(day, day.addSecs(86399));
    ASSERT_TRUE(waitForRequests(1));
    world.main.queue().drain();
    EXPECT_TRUE(isLoading(*panel));
    const SentReports::Sent first = sent_->at(0);
    EXPECT_EQ(first.accountID, 1001);
    EXPECT_TRUE(first.technical);
    EXPECT_EQ(first.type.id, 141);
    EXPECT_EQ(first.from, dateFromMilliseconds(day.toMSecsSinceEpoch()));
    answer(0, reportTable({}));
    EXPECT_TRUE(shownIDs(*panel).empty());
    EXPECT_FALSE(isLoading(*panel));
    EXPECT_FALSE(panel->loadingView()->emptyLabel()->isHidden());

    // Two quick period changes: the older reply, coming last, is dropped.
    panel->datePeriodChanged(*panel->datePeriodControl, day, day.addSecs(60));
    panel->datePeriodChanged(*panel->datePeriodControl, day, day.addSecs(120));
    ASSERT_TRUE(waitForRequests(3));
    answer(2, reportTable({{2, 1}}));
    answer(1, reportTable({{1, 1}}));
    EXPECT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{2}));
    // Again, the older reply first: the load in force keeps its loading line.
    panel->datePeriodChanged(*panel->datePeriodControl, day, day.addSecs(180));
    ASSERT_TRUE(waitForRequests(4));
    panel->datePeriodChanged(*panel->datePeriodControl, day, day.addSecs(240));
    ASSERT_TRUE(waitForRequests(5));
    world.main.queue().drain();
    answer(3, reportTable({{3, 1}}));
    EXPECT_TRUE(isLoading(*panel)) << "a stale reply leaves the loading line of the load in force";
    answer(4, reportTable({{8, 1}}));
    EXPECT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{8}));
    EXPECT_FALSE(isLoading(*panel));

    // A reconnection ends the loading at once and drops the reply.
    panel->startReportOperation(day, day.addSecs(60));
    ASSERT_TRUE(waitForRequests(6));
    world.main.queue().drain();
    ASSERT_TRUE(isLoading(*panel));
    world.context.notifications->post(Notification(SessionNotification::connectionStartReconnect()));
    EXPECT_FALSE(isLoading(*panel));
    answer(5, reportTable({{4, 1}}));
    EXPECT_TRUE(shownIDs(*panel).empty());

    // The transfer's direct request fills while no load is in force...
    panel->updateAfterReconnect();
    ASSERT_TRUE(waitForRequests(7));
    answer(6, reportTable({{5, 1}}));
    EXPECT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{5}));
    // ...and not once a load began after it.
    panel->updateAfterReconnect();
    ASSERT_TRUE(waitForRequests(8));
    panel->startReportOperation(day, day.addSecs(60));
    ASSERT_TRUE(waitForRequests(9));
    answer(7, reportTable({{6, 1}}));
    EXPECT_TRUE(shownIDs(*panel).empty());
    answer(8, reportTable({{7, 1}}));
    EXPECT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{7}));

    // No main account: nothing is sent and no cover shows.
    world.context.reports.mainAccount = [] { return std::shared_ptr<const Account>(); };
    auto without = openPanel();
    without->startReportOperation(day, day.addSecs(60));
    ReportTableViewController::reportQueue()->sync([] {});
    world.main.queue().drain();
    EXPECT_EQ(sent_->count(), 9u);
    EXPECT_FALSE(isLoading(*without));
}

// An order's rows leave by the panel's own record of the rows it showed:
// the reply's rows wherever they stand, the live ones on top, those a new
// load or a reconnection replaced never; the rest stay in order.
TEST_F(ReportTableViewControllerTest, AnOrdersRowsLeaveWhereverTheyStand) {
    auto panel = openPanel();
    const QDateTime day = QDateTime::fromMSecsSinceEpoch(test::eventLogMillis(0), QTimeZone::utc());
    const auto live = [&panel](std::int64_t orderID) {
        auto order = std::make_shared<Order>();
        order->orderID = orderID;
        auto row = std::make_shared<RowItem>();
        row->setMarketOperation(order);
        panel->showLiveRow(row);
    };
    panel->startReportOperation(day, day.addSecs(86399));
    ASSERT_TRUE(waitForRequests(1));
    answer(0, reportTable({{5, 1}, {1, 1}, {5, 1}, {2, 1}, {3, 1}, {5, 1}}));
    ASSERT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{5, 1, 5, 2, 3, 5}));
    live(5);
    live(4);
    settle();
    ASSERT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{4, 5, 5, 1, 5, 2, 3, 5}));
    panel->removeRowsOfOrder(5);
    settle();
    EXPECT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{4, 1, 2, 3}));
    // Asked again, or for an order not shown: nothing more leaves.
    panel->removeRowsOfOrder(5);
    panel->removeRowsOfOrder(6);
    settle();
    EXPECT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{4, 1, 2, 3}));
    // The last row, then the first.
    panel->removeRowsOfOrder(3);
    panel->removeRowsOfOrder(4);
    settle();
    EXPECT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{1, 2}));

    // A new load's rows replace the old: the old order's rows are not looked for.
    panel->startReportOperation(day, day.addSecs(86399));
    ASSERT_TRUE(waitForRequests(2));
    live(1);
    panel->removeRowsOfOrder(2);
    settle();
    EXPECT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{1}));
    answer(1, reportTable({{2, 1}, {1, 1}, {7, 1}}));
    EXPECT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{1, 7})) << "the order removed during the load";
    panel->removeRowsOfOrder(1);
    settle();
    EXPECT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{7}));

    // The transfer's reply after a reconnection: only its rows are known.
    world.context.notifications->post(Notification(SessionNotification::connectionStartReconnect()));
    panel->updateAfterReconnect();
    ASSERT_TRUE(waitForRequests(3));
    answer(2, reportTable({{8, 1}, {7, 1}, {8, 1}}));
    ASSERT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{8, 7, 8}));
    panel->removeRowsOfOrder(8);
    settle();
    EXPECT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{7}));
}

// A road that keeps a request's completion unanswered (as the store does
// until its reply) must not be kept alive by that completion.
TEST_F(ReportTableViewControllerTest, AnUnansweredRequestKeepsNotTheRoadItWasSentOn) {
    for (const ReportsType& type :
         {ReportTableViewController::tradesReport(), ReportTableViewController::orderBookReport()}) {
        SCOPED_TRACE(type.id);
        auto held = std::make_shared<SentReports>();
        const std::weak_ptr<SentReports> road = held;
        world.context.reports.requestReport = [held](std::int64_t, const SearchCriteria&, bool,
                                                     PanelContext::Reports::Completion completion) {
            std::lock_guard lock(held->mutex);
            held->sent.push_back({0, std::nullopt, std::nullopt, {}, false, std::move(completion)});
        };
        {
            auto panel = openPanel();
            panel->reportsTableType = type;
            panel->reloadRows();
            ASSERT_TRUE(world.drainUntil([&] { return road.lock()->count() == 1; }));
            ReportTableViewController::reportQueue()->sync([] {});
        }
        held.reset();
        world.context.reports.requestReport = nullptr;
        EXPECT_TRUE(road.expired());
        // Let the road go with its completion, whatever the outcome above.
        if (const auto leaked = road.lock()) {
            std::lock_guard lock(leaked->mutex);
            leaked->sent.clear();
        }
    }
}

TEST_F(ReportTableViewControllerTest, LateInstrumentsAreAskedOnceAndFillTheirRowsInOneUpdate) {
    addSymbol(20);
    auto panel = openPanel();
    panel->reloadRows();
    ASSERT_TRUE(waitForRequests(1));
    answer(0, reportTable({{1, 10}, {2, 20}, {3, 10}}));
    ASSERT_EQ(shownIDs(*panel), (std::vector<std::int64_t>{1, 2, 3}));
    {
        std::lock_guard lock(sent_->mutex);
        EXPECT_EQ(sent_->instrumentRequests, (std::vector<std::int32_t>{10}));
    }
    ASSERT_EQ(panel->waitingMarketOperations.size(), 1u);
    EXPECT_EQ(panel->waitingMarketOperations.begin()->second.size(), 2u);

    // Several arrivals within the second: one update, a second after the first.
    addSymbol(10);
    const auto start = std::chrono::steady_clock::now();
    for (int arrival = 0; arrival < 3; ++arrival) {
        world.context.notifications->post(Notification(StoreNotification::instrumentNew()));
    }
    EXPECT_TRUE(panel->updateInstrumentInProcess);
    const auto rows = panel->quickTable()->adapter()->arrayRowItems;
    ASSERT_TRUE(world.drainUntil([&] { return !panel->updateInstrumentInProcess; }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(990));
    for (const std::size_t index : {std::size_t{0}, std::size_t{2}}) {
        const auto& symbol = rows[index]->marketOperation()->symbol();
        ASSERT_TRUE(symbol);
        EXPECT_EQ(symbol->symbolID(), SymbolID(kReportTableRoute, 10));
    }
    EXPECT_FALSE(rows[1]->marketOperation()->symbol());
}

TEST_F(ReportTableViewControllerTest, TheReportKindChoosesTradesOrOrders) {
    struct Case {
        ReportsType type;
        bool trades;
    };
    for (const Case& c :
         {Case{ReportTableViewController::tradesReport(), true},
          Case{ReportTableViewController::orderBookReport(), false}, Case{{119, "Other"}, false}}) {
        SCOPED_TRACE(c.type.id);
        auto panel = openPanel();
        panel->reportsTableType = c.type;
        const std::size_t before = sent_->count();
        panel->reloadRows();
        ASSERT_TRUE(waitForRequests(before + 1));
        EXPECT_EQ(sent_->at(before).type.id, c.type.id);
        answer(before, reportTable({{1, 10}}));
        const auto& rows = panel->quickTable()->adapter()->arrayRowItems;
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(dynamic_cast<const Trade*>(rows.front()->marketOperation().get()) != nullptr, c.trades);
        EXPECT_EQ(rows.front()->order() != nullptr, !c.trades);
    }
}

TEST_F(ReportTableViewControllerTest, TheSavedRangeIsAskedAndNoTypeMeansDaily) {
    // Whole days of the user's calendar, whatever the machine's zone.
    const QDate firstDay(2026, 12, 1);
    nlohmann::ordered_json saved;
    {
        auto panel = openPanel();
        DateRangeViewController& range = *panel->datePeriodControl->dateRangeViewController;
        panel->datePeriodControl->periodType = DatePeriodControl::PeriodType::range;
        range.setDateFrom(QDateTime(firstDay, QTime(0, 0), range.calendarTimeZone));
        range.setDateTo(QDateTime(QDate(2026, 12, 10), QTime(23, 59, 59), range.calendarTimeZone));
        panel->encode(saved);
    }
    ASSERT_TRUE(saved.contains("datePeriodControl"));
    EXPECT_EQ(saved["datePeriodControl"]["periodType"], 1);

    auto restored = decodedPanel(std::make_unique<ReportTestTable>(world.context), nlohmann::json(saved));
    auto* panel = dynamic_cast<ReportTestTable*>(restored.get());
    ASSERT_NE(panel, nullptr);
    panel->loadViewIfNeeded();
    ASSERT_EQ(panel->datePeriodControl->periodType, DatePeriodControl::PeriodType::range);
    panel->show();
    ASSERT_TRUE(waitForRequests(1));
    const SentReports::Sent request = sent_->at(0);
    ASSERT_TRUE(request.from && request.to);
    EXPECT_EQ(*request.from,
              dateFromMilliseconds(
                  panel->datePeriodControl->dateRangeViewController->dateFrom().toMSecsSinceEpoch()));
    EXPECT_EQ(
        QDateTime::fromMSecsSinceEpoch(millisecondsSince1970(*request.from),
                                       panel->datePeriodControl->dateRangeViewController->calendarTimeZone)
            .date(),
        firstDay);

    // A time-zone change while the control has no type asks for today.
    panel->datePeriodControl->periodType.reset();
    world.context.notifications->post(Notification("timeZoneChanged"));
    ASSERT_TRUE(waitForRequests(2));
    const auto [dayFrom, dayTo] =
        panel->datePeriodControl->dateInterval(DatePeriodControl::PeriodType::daily);
    EXPECT_EQ(sent_->at(1).from, dateFromMilliseconds(dayFrom.toMSecsSinceEpoch()));
    EXPECT_EQ(sent_->at(1).to, dateFromMilliseconds(dayTo.toMSecsSinceEpoch()));

    // A saved panel without its period is refused.
    nlohmann::json broken(saved);
    broken.erase("datePeriodControl");
    EXPECT_EQ(decodedPanel(std::make_unique<ReportTestTable>(world.context), broken), nullptr);
}

} // namespace
} // namespace quantelo
