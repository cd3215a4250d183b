// The orders history panel over a fake report road: its columns by the
// branding and settings, the event codes and bought totals, and the live
// order events that put rows on top or take an order's rows away.

#include "../EventLogTestSupport.h"

#include "accounts/Account.h"
#include "cache/StoreNotification.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/ReportMessages.h"
#include "platform/SerialQueue.h"
#include "protocol/SearchCriteria.h"
#include "reports/ReportTableViewController.h"
#include "reports/orders/OrdersHistoryTableViewController.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "trading/Order.h"
#include "trading/orders/OrdersHistoryTableAdapter.h"
#include "trading/orders/WorkingOrdersRowItem.h"
#include "workspace/panel/PanelDecoding.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <mutex>

namespace quantelo {
namespace {

// Exercises the orders history from the adapter's column list up to the whole panel, with report
// requests answered by functions placed in the panel context. Live events enter as notifications,
// are settled through the hand-drained queue and become rows, the newest on top, while a removed
// order takes its rows along. The load test holds the report's completion back, posts events
// meanwhile and then answers, so row counts show how reply and live events were merged. Lists
// filled by the request functions are guarded by a mutex, and a test that reads them first waits
// for the requests.
std::vector<std::string> historyColumns(const OrdersHistoryTableAdapter& adapter, bool shownOnly) {
    std::vector<std::string> identifiers;
    for (const auto& column : adapter.columnsDictionary.orderedColumns()) {
        if (column->identifier != "SEPARATOR_ITEM_IDENTIFIER" && (!shownOnly || !column->hidden)) {
            identifiers.push_back(column->identifier);
        }
    }
    return identifiers;
}

std::shared_ptr<OrdersHistoryTableAdapter> historyAdapter(TradingTableContext context) {
    auto adapter = std::make_shared<OrdersHistoryTableAdapter>(std::move(context));
    adapter->setUp(false);
    return adapter;
}

TEST(OrdersHistoryTableAdapterTest, TheBrandingAndSettingsChooseTheColumns) {
    // This list takes in hidden columns too, so the cases below also notice a change to a column
    // that is not shown by default.
    const std::vector<std::string> all = historyColumns(*historyAdapter({}), false);
    EXPECT_EQ(historyColumns(*historyAdapter({}), true),
              (std::vector<std::string>{
                  "panel.orders.Account", "panel.orders.symbol", "panel.orders.Instr_Type",
                  "panel.orders.Reference", "panel.orders.dateTimeHistory", "panel.OrderBook.Event",
                  "panel.orders.price", "panel.orders.quantity", "panel.orders.action", "panel.orders.TIF",
                  "panel.orders.type", "common.trading.exchange", "common.trading.extOrderID"}));
    // The identifiers in gone must leave the full list and those in added must join it. A case
    // with neither, as for the description, says that its setting changes nothing.
    struct Case {
        std::vector<OrderInfoData> forbidden;
        bool disclosed = false;
        bool productTypes = false;
        std::vector<std::string> gone;
        std::vector<std::string> added;
    };
    const std::vector<Case> cases{
        {{OrderInfoData::orderID}, false, false, {"panel.orders.Reference"}, {}},
        {{OrderInfoData::instrumentType}, false, false, {"panel.orders.Instr_Type"}, {}},
        {{OrderInfoData::description}, false, false, {}, {}},
        {{}, true, false, {}, {"panel.orders.discQuantity"}},
        {{}, false, true, {}, {"panel.positions.productType"}},
    };
    for (const Case& c : cases) {
        TradingTableContext context;
        context.forbiddenOrderColumns = c.forbidden;
        context.showDisclosedQty = c.disclosed;
        context.allowProductTypeControl = c.productTypes;
        std::vector<std::string> expected;
        for (const auto& identifier : all) {
            if (std::find(c.gone.begin(), c.gone.end(), identifier) == c.gone.end()) {
                expected.push_back(identifier);
            }
        }
        // An added column may stand anywhere, and may be hidden. It is looked up first and then
        // taken out, so that the remaining columns can be compared with the expected list in their
        // order.
        const std::vector<std::string> made = historyColumns(*historyAdapter(context), false);
        for (const auto& identifier : c.added) {
            EXPECT_NE(std::find(made.begin(), made.end(), identifier), made.end()) << identifier;
        }
        std::vector<std::string> withoutAdded;
        for (const auto& identifier : made) {
            if (std::find(c.added.begin(), c.added.end(), identifier) == c.added.end()) {
                withoutAdded.push_back(identifier);
            }
        }
        EXPECT_EQ(withoutAdded, expected);
    }
    EXPECT_EQ(OrdersHistoryTableAdapter::eventCode(OrderStatus::cancelled), 40);
    // Without an execution status there is no event to name, and the code is -1.
    EXPECT_EQ(OrdersHistoryTableAdapter::eventCode(std::nullopt), -1);
}

class OrdersHistoryTableViewControllerTest : public ::testing::Test {
protected:
    OrdersHistoryTableViewControllerTest() {
        account_ = std::make_shared<Account>();
        account_->accountID = 1001;
        account_->name = "DEMO-1001";
        world.cache->setMainUsersAccount(account_);
        symbol_ = test::SymbolBuilder().id(SymbolID(3, 10)).name("EUR/USD").tickSize(0.0001, 4).shared();
    }
    // Rows belong to the panel, so a test that needs an empty table for each case simply opens
    // another one.
    std::unique_ptr<OrdersHistoryTableViewController> openPanel() {
        auto panel = std::make_unique<OrdersHistoryTableViewController>(world.context);
        panel->isNewController = true;
        panel->loadViewIfNeeded();
        settle();
        return panel;
    }
    // What the main queue runs may post Qt events and the other way round, so both are emptied
    // several times before rows are read.
    void settle() {
        for (int pass = 0; pass < 3; ++pass) {
            world.main.queue().drain();
            QCoreApplication::sendPostedEvents();
        }
    }
    // Without an execution type the status falls back to none and executionType stays empty. The
    // order's own price is 1.5 in each event made here, so a row with another price shows that it
    // came from lastPrice, unless the test set it.
    std::shared_ptr<const Order> event(std::int64_t id, std::optional<OrderStatus> execution,
                                       std::optional<double> lastPrice = std::nullopt) {
        auto order = std::make_shared<Order>();
        order->orderID = id;
        order->account = account_;
        order->accountID = account_->accountID;
        order->setSymbol(symbol_);
        order->setPrice(Decimal::fromDouble(1.5));
        order->setAmount(Decimal(5));
        order->status = execution.value_or(OrderStatus::none);
        order->executionType = execution;
        order->lastPrice = lastPrice;
        order->createdDate = dateNow();
        return order;
    }
    void post(const std::shared_ptr<const Order>& order) {
        world.context.notifications->post(Notification(StoreNotification::operationChange(), order));
        settle();
    }
    // Reads the price from the order the row holds, which can differ from the price of the order
    // that was posted: a partial fill is listed at its last price.
    static std::vector<std::pair<std::int64_t, double>> rows(const OrdersHistoryTableViewController& panel) {
        std::vector<std::pair<std::int64_t, double>> shown;
        for (const auto& row : panel.quickTable()->adapter()->arrayRowItems) {
            shown.emplace_back(row->order()->orderID, row->order()->price().doubleValue());
        }
        return shown;
    }

    test::EventLogWorld world;
    std::shared_ptr<Account> account_;
    std::shared_ptr<const SymbolInfo> symbol_;
};

TEST_F(OrdersHistoryTableViewControllerTest, LiveEventsGoOnTopAndARemovedOrderLeaves) {
    auto panel = openPanel();
    post(event(1, OrderStatus::pendingNew));
    post(event(2, std::nullopt));
    // Neither a pending new order nor an event without an execution type is listed.
    EXPECT_TRUE(rows(*panel).empty());
    // A last price of 0 does not count as a price, so this row shows the order's own 1.5, while
    // the next one shows its last price of 12.5.
    post(event(1, OrderStatus::accepted, 0.0));
    post(event(1, OrderStatus::partFilled, 12.5));
    post(event(7, OrderStatus::accepted));
    post(event(1, OrderStatus::filled));
    // An order gets a row for each of its events: order 1 has three here, with order 7 between
    // them by time of arrival.
    EXPECT_EQ(rows(*panel),
              (std::vector<std::pair<std::int64_t, double>>{{1, 1.5}, {7, 1.5}, {1, 12.5}, {1, 1.5}}));

    // The bought total is a plain sum of the rows' bought amounts.
    std::vector<RowItemPtr> bought;
    for (const double amount : {5.0, 3.0}) {
        // Casting const away is allowed because event creates the order as a non-const object and
        // only returns it through a pointer to const.
        auto order = std::const_pointer_cast<Order>(event(9, OrderStatus::filled));
        order->boughtRealValue = amount;
        bought.push_back(RowItem::make<WorkingOrdersRowItem>(&panel->adapter()->columnsDictionary, order));
    }
    // The total row is modelled on a real one, and calculateTotals then fills it in: 5 + 3 gives
    // 8.
    const RowItemPtr total = panel->adapter()->makeTotalRow(bought.front());
    ASSERT_TRUE(total);
    panel->adapter()->calculateTotals(bought, *total);
    const auto* totalRow = dynamic_cast<const WorkingOrdersRowItem*>(total.get());
    ASSERT_TRUE(totalRow && totalRow->totalOrder);
    EXPECT_EQ(totalRow->totalOrder->boughtRealValue, 8.0);

    post(event(1, OrderStatus::removed));
    // One removal takes all three rows of order 1, and the removal is not listed as an event
    // itself.
    EXPECT_EQ(rows(*panel), (std::vector<std::pair<std::int64_t, double>>{{7, 1.5}}));

    // A range that ends before the event takes it no more.
    panel->datePeriodControl->periodType = DatePeriodControl::PeriodType::range;
    panel->datePeriodControl->dateRangeViewController->setDateTo(QDateTime::currentDateTime().addDays(-2));
    post(event(8, OrderStatus::accepted));
    // The one row is order 7, listed before the range was set. Order 8 is refused, but rows
    // already shown are not checked against the new period.
    EXPECT_EQ(rows(*panel).size(), 1u);
    EXPECT_FALSE(panel->periodTakes(dateNow()));
    // The end lies two days back, so the present moment is refused and one 30 days ago is taken.
    EXPECT_TRUE(panel->periodTakes(dateNow() - std::chrono::hours(24 * 30)));
}

// In a table sorted by another column a live event lands where a pass of
// the table puts a row inserted on top: on top, the rows sorted below it,
// until the next sort (a click on the title, the auto-resort) places it.
TEST_F(OrdersHistoryTableViewControllerTest, ALiveEventInASortedTableLandsWhereTheTablePutsIt) {
    auto panel = openPanel();
    // The last price gives each row its own figure. Arriving as 1.3, 1.1 and 1.2, the rows are out
    // of order in both directions, so each sort has something to do.
    post(event(1, OrderStatus::partFilled, 1.3));
    post(event(2, OrderStatus::partFilled, 1.1));
    post(event(3, OrderStatus::partFilled, 1.2));
    QuickTable& table = *panel->quickTable();
    const std::string price = caption(OrderInfoData::price);
    using Rows = std::vector<std::pair<std::int64_t, double>>;
    // Reads the filtered rows, which the table displays, where the fixture's rows reads the
    // adapter's full list. A live event has to reach both in the same place.
    const auto shown = [&panel] {
        Rows listed;
        for (const auto& row : panel->quickTable()->adapter()->filteredArrayRowItems) {
            listed.emplace_back(row->order()->orderID, row->order()->price().doubleValue());
        }
        return listed;
    };
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        table.sortByColumn(price, ascending);
        settle();
        const Rows sorted =
            ascending ? Rows{{2, 1.1}, {3, 1.2}, {1, 1.3}} : Rows{{1, 1.3}, {3, 1.2}, {2, 1.1}};
        ASSERT_EQ(shown(), sorted);
        const std::int64_t id = ascending ? 4 : 5;
        // 1.15 belongs between 1.1 and 1.2 in either direction, so no sort could have put it on
        // top; standing there, it was inserted and not sorted in.
        post(event(id, OrderStatus::partFilled, 1.15));
        Rows onTop{{id, 1.15}};
        onTop.insert(onTop.end(), sorted.begin(), sorted.end());
        EXPECT_EQ(shown(), onTop);
        EXPECT_EQ(rows(*panel), onTop);
        EXPECT_EQ(table.displayRowCount(), 4);
        // Asking for the column and direction already in force still sorts again, which moves the
        // new row from the top to its place.
        table.sortByColumn(price, ascending);
        settle();
        const Rows placed = ascending ? Rows{{2, 1.1}, {4, 1.15}, {3, 1.2}, {1, 1.3}}
                                      : Rows{{1, 1.3}, {3, 1.2}, {5, 1.15}, {2, 1.1}};
        EXPECT_EQ(shown(), placed);
        // Taking the event away leaves the three rows of the start, so the other direction is
        // tested on the same data.
        post(event(id, OrderStatus::removed));
        EXPECT_EQ(shown(), sorted);
    }
}

// Live events of one order, each listed once and none less: two changes in
// one second with the same quantities at other prices (two quick drags of
// its line), two fills of one size in one second, a stop moved. Outside a
// load nothing drops a live event.
TEST_F(OrdersHistoryTableViewControllerTest, EveryLiveEventIsListedEvenWhenAnotherIsAlikeInItsSecond) {
    // Cut to a whole second, so that offsets below 1000 ms stay inside it. Counted from the bare
    // present moment, an offset of 700 ms could fall into the next second.
    const Date second = std::chrono::floor<std::chrono::seconds>(dateNow());
    // Gives an event of order 1 its own prices and moment. The filled amount is a running total,
    // so two fills of size 1 are passed as 1 and then 2. Without a stop the second price is left
    // as it was.
    const auto at = [&](std::optional<OrderStatus> kind, double price, double filled, int milliseconds,
                        std::optional<double> stop = std::nullopt) {
        auto order = std::const_pointer_cast<Order>(event(1, kind));
        order->setPrice(Decimal::fromDouble(price));
        order->setFilledAmount(Decimal::fromDouble(filled));
        if (stop) {
            order->setPrice2(Decimal::fromDouble(*stop));
        }
        order->timestamp = second + std::chrono::milliseconds(milliseconds);
        return std::shared_ptr<const Order>(order);
    };
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<const Order>> events;
        std::size_t listed;
    };
    const Case cases[] = {
        {"two changes in one second",
         {at(OrderStatus::accepted, 1.5, 0, 0), at(OrderStatus::replaced, 1.6, 0, 200),
          at(OrderStatus::replaced, 1.7, 0, 700)},
         3},
        {"two fills of one size in one second",
         {at(OrderStatus::partFilled, 1.5, 1, 100), at(OrderStatus::partFilled, 1.5, 2, 600)},
         2},
        {"a stop moved in its second",
         {at(OrderStatus::replaced, 1.5, 0, 100, 1.4), at(OrderStatus::replaced, 1.5, 0, 300, 1.3)},
         2},
    };
    for (const Case& c : cases) {
        // All the events belong to order 1, so each case needs a fresh panel, or the rows of an
        // earlier case would be counted as well.
        auto panel = openPanel();
        for (const auto& order : c.events) {
            post(order);
        }
        EXPECT_EQ(rows(*panel).size(), c.listed) << c.what;
    }
}

// Events that come while a report loads, against the reply's lines of
// their order: an event the reply lists is shown once, by its line; one
// alike to an older line only is an event of its own, as is the second of
// two alike where the reply lists one. Lines of one moment match in any
// order. After the reply an order's first event is dropped only when it is
// the reply's newest of the order (a working order told again).
TEST_F(OrdersHistoryTableViewControllerTest, AnEventDuringALoadIsListedOnceByItsLineOrItsOwnRow) {
    // Completions are stored and not called, which keeps a report loading for as long as the test
    // needs. The list and its mutex are shared with the request function, so they live as long as
    // that function does.
    auto completions = std::make_shared<std::vector<PanelContext::Reports::Completion>>();
    auto guard = std::make_shared<std::mutex>();
    world.context.reports.mainAccount = [account = account_] { return account; };
    world.context.reports.serverTimeZone = [] { return std::optional<std::string>("UTC"); };
    world.context.reports.requestReport = [completions, guard](std::int64_t, const SearchCriteria&, bool,
                                                               PanelContext::Reports::Completion done) {
        std::lock_guard lock(*guard);
        completions->push_back(std::move(done));
    };
    std::vector<Order> lines;
    // The reply message itself is empty: the orders of a report are whatever this vector holds
    // when the answer is read, so it must be filled before answer is called.
    world.context.reports.ordersFromReport = [&lines](const ReportTableMessage&) { return lines; };
    const Date start = std::chrono::floor<std::chrono::seconds>(dateNow());
    // An event of order 1: its kind, price, quantity, and the report's
    // moment (in seconds after the start) for a line.
    const auto line = [&](OrderStatus kind, double price, double amount, int second) {
        auto order = std::const_pointer_cast<Order>(event(1, kind));
        order->setPrice(Decimal::fromDouble(price));
        order->setAmount(Decimal::fromDouble(amount));
        // Live events are given second 9 and reply lines seconds 0 to 2, so a match between them
        // cannot rest on equal times.
        order->timestamp = start + std::chrono::seconds(second);
        return order;
    };
    // Waits until a report was asked for, then answers the latest request and forgets earlier
    // ones. The completion is moved out and called after the lock is released, because it might
    // lead to another request, which takes the same mutex.
    const auto answer = [&] {
        ASSERT_TRUE(world.drainUntil([&] {
            std::lock_guard lock(*guard);
            return !completions->empty();
        }));
        PanelContext::Reports::Completion done;
        {
            std::lock_guard lock(*guard);
            done = completions->back();
            completions->clear();
        }
        done(std::make_shared<ReportTableMessage>(), std::nullopt);
        settle();
    };
    using S = OrderStatus;
    struct Case {
        const char* what;
        std::vector<std::shared_ptr<Order>> reply;
        std::vector<std::shared_ptr<Order>> live;
        std::size_t shown;
    };
    // Each count is the reply's lines plus the live events that none of them accounts for: 3 + 0,
    // 3 + 1, 2 + 1, 3 + 0 and 0 + 2. In the third case one reply line can stand for just one of
    // the two equal fills.
    const Case cases[] = {
        {"the reply's newest line",
         {line(S::new_, 1.5, 5, 0), line(S::accepted, 1.5, 5, 0), line(S::replaced, 1.6, 5, 1)},
         {line(S::replaced, 1.6, 5, 9)},
         3},
        {"alike to an older line only: moved back after the report",
         {line(S::accepted, 1.5, 5, 0), line(S::replaced, 1.6, 5, 1), line(S::replaced, 1.5, 5, 2)},
         {line(S::replaced, 1.6, 5, 9)},
         4},
        {"two fills alike, the reply listing the first",
         {line(S::accepted, 1.5, 5, 0), line(S::partFilled, 1.5, 1, 1)},
         {line(S::partFilled, 1.5, 1, 9), line(S::partFilled, 1.5, 1, 9)},
         3},
        {"three lines of one moment, listed in another order",
         {line(S::filled, 1.5, 5, 0), line(S::new_, 0, 5, 0), line(S::accepted, 0, 5, 0)},
         {line(S::new_, 0, 5, 9), line(S::accepted, 0, 5, 9), line(S::filled, 1.5, 5, 9)},
         3},
        {"none listed: the report made before them",
         {},
         {line(S::new_, 0, 5, 9), line(S::accepted, 0, 5, 9)},
         2},
    };
    for (const Case& c : cases) {
        // The order of steps is the point: the panel opens, the live events are posted while no
        // reply has come, and the answer is given last.
        auto panel = openPanel();
        lines.clear();
        for (const auto& order : c.reply) {
            lines.push_back(*order);
        }
        for (const auto& order : c.live) {
            post(order);
        }
        // A failed ASSERT inside the lambda leaves only the lambda, so it is checked here to stop
        // the test as well.
        ASSERT_NO_FATAL_FAILURE(answer());
        EXPECT_EQ(rows(*panel).size(), c.shown) << c.what;
    }

    // After the reply: the order told again as its newest line says, once.
    auto panel = openPanel();
    lines = {*line(S::new_, 1.5, 5, 0), *line(S::accepted, 1.5, 5, 0)};
    ASSERT_NO_FATAL_FAILURE(answer());
    ASSERT_EQ(rows(*panel).size(), 2u);
    // The same status, price and quantity as the reply's newest line, with only the time
    // differing: the event is dropped and the count stays 2. The next equal one is no longer the
    // order's first after the reply, so it gets a row.
    post(line(S::accepted, 1.5, 5, 9));
    EXPECT_EQ(rows(*panel).size(), 2u) << "the working order told again";
    post(line(S::accepted, 1.5, 5, 9));
    EXPECT_EQ(rows(*panel).size(), 3u) << "an event after it";
    post(line(S::replaced, 1.6, 5, 9));
    EXPECT_EQ(rows(*panel).size(), 4u);
}

TEST_F(OrdersHistoryTableViewControllerTest, SymbolInfoFollowsTheSelectionAndTheAccountsRule) {
    auto panel = openPanel();
    post(event(1, OrderStatus::accepted));
    post(event(2, OrderStatus::accepted));
    // A reference to the adapter's own list, from which the selections below are cut; no event is
    // posted after it, so it keeps its two rows.
    const auto& shown = panel->quickTable()->adapter()->arrayRowItems;
    ASSERT_EQ(shown.size(), 2u);
    struct Case {
        std::size_t selected;
        bool enabled;
        const char* tooltip;
    };
    // Selections of two, one and no rows: the item is enabled for exactly one, and the other two
    // are disabled for different reasons, each with its own tooltip.
    for (const Case& c : {Case{2, false, "panel.orders.menu.moreOne.tooltip"}, Case{1, true, nullptr},
                          Case{0, false, "panel.orders.menu.noOrders.tooltip"}}) {
        const TableViewController::Rows rows(shown.begin(), shown.begin() + static_cast<long>(c.selected));
        panel->quickTableRowsRightClicked(*panel->quickTable(), rows, nullptr);
        // The handler leaves the menu open, so it is closed before its item is examined and the
        // next selection is tried.
        panel->tableViewMenu->close();
        EXPECT_TRUE(panel->symbolInfoItem->isVisible());
        EXPECT_EQ(panel->symbolInfoItem->isEnabled(), c.enabled) << c.selected;
        // No tooltip of its own: Qt answers the item's text.
        EXPECT_EQ(panel->symbolInfoItem->toolTip().toStdString(),
                  c.tooltip ? localized(c.tooltip) : panel->symbolInfoItem->text().toStdString());
    }
    // The first selected row's instrument becomes the panel's.
    EXPECT_EQ(panel->selectedSymbolID(), symbol_->symbolID());

    // The cached account is replaced by a copy with the rule off, while the panel stays the same,
    // so the rule takes effect at the next opening of the menu. It hides the item, where an
    // unsuitable selection merely disables it.
    auto barred = std::make_shared<Account>(*account_);
    barred->rules.allowSymbolInfo = false;
    world.cache->setMainUsersAccount(barred);
    panel->quickTableRowsRightClicked(*panel->quickTable(), {shown.front()}, nullptr);
    panel->tableViewMenu->close();
    EXPECT_FALSE(panel->symbolInfoItem->isVisible());
}

TEST_F(OrdersHistoryTableViewControllerTest, ARestoredRangeAsksForTheDayThenTheRange) {
    auto sent = std::make_shared<std::vector<std::pair<Date, Date>>>();
    auto guard = std::make_shared<std::mutex>();
    world.context.reports.mainAccount = [account = account_] { return account; };
    world.context.reports.serverTimeZone = [] { return std::optional<std::string>("UTC"); };
    world.context.reports.requestReport = [sent, guard](std::int64_t, const SearchCriteria& criteria, bool,
                                                        PanelContext::Reports::Completion) {
        std::lock_guard lock(*guard);
        // Records the dates of each request in the order they come. Both must be present in the
        // criteria, as they are dereferenced.
        sent->emplace_back(*criteria.fromDateLocal(), *criteria.toDateLocal());
    };
    // A whole day of the user's calendar, whatever the machine's zone.
    const QDate firstDay(2026, 12, 1);
    QTimeZone calendar;
    nlohmann::ordered_json saved;
    {
        auto panel = openPanel();
        DateRangeViewController& range = *panel->datePeriodControl->dateRangeViewController;
        // The zone is taken from the range control, so that the day's midnight is built, and later
        // read back, in the calendar the control works with.
        calendar = range.calendarTimeZone;
        const QDateTime from(firstDay, QTime(0, 0), calendar);
        panel->datePeriodControl->periodType = DatePeriodControl::PeriodType::range;
        range.setDateFrom(from);
        range.setDateTo(from.addDays(5));
        // Only this JSON passes from the first panel to the second; the panel itself ends with the
        // block.
        panel->encode(saved);
    }
    // The queue is serial, so an empty task run with sync returns after everything queued before
    // it. The first panel's requests have then been recorded and can be cleared, and none arrives
    // late to be counted for the restored panel.
    ReportTableViewController::reportQueue()->sync([] {});
    {
        std::lock_guard lock(*guard);
        sent->clear();
    }
    auto restored = decodedPanel(std::make_unique<OrdersHistoryTableViewController>(world.context),
                                 nlohmann::json(saved));
    ASSERT_TRUE(restored);
    restored->loadViewIfNeeded();
    restored->show();
    // The same wait again, so that the restored panel's queued requests are recorded before they
    // are counted.
    ReportTableViewController::reportQueue()->sync([] {});
    std::lock_guard lock(*guard);
    // The first request is for today and the second for the saved range. Each start is read in the
    // zone its day was built in, the display zone for today and the calendar's for the range,
    // since in another zone the same moment can fall on a neighbouring date.
    ASSERT_EQ(sent->size(), 2u);
    const QDate today = QDateTime::currentDateTime().toTimeZone(displayTimeZone()).date();
    EXPECT_EQ(
        QDateTime::fromMSecsSinceEpoch(millisecondsSince1970(sent->front().first), displayTimeZone()).date(),
        today);
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(millisecondsSince1970(sent->back().first), calendar).date(),
              firstDay);
}

} // namespace
} // namespace quantelo
