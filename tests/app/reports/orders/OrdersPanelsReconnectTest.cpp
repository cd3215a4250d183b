// The filled orders and orders history panels after a reconnection, over a
// fake report road whose replies the test holds: the filled orders stay
// empty until the report's reply, the history shows the session's working
// orders until then; the reply's rows replace what was shown. A trade that
// comes while a report loads, which the platform made before the trade, is
// kept beside the reply's rows, and a trade is one row however it came.

#include "../EventLogTestSupport.h"

#include "accounts/Account.h"
#include "cache/StoreNotification.h"
#include "messages/ReportMessages.h"
#include "reports/orders/FilledOrdersTableViewController.h"
#include "reports/orders/OrdersHistoryTableViewController.h"
#include "session/connection/SessionNotification.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "trading/Order.h"
#include "trading/Trade.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <mutex>
#include <set>

namespace quantelo {
namespace {

// The completions of the requests sent, in order; the report queue adds them.
struct HeldReports {
    std::mutex mutex;
    std::vector<PanelContext::Reports::Completion> completions;
    std::size_t count() {
        std::lock_guard lock(mutex);
        return completions.size();
    }
    PanelContext::Reports::Completion at(std::size_t index) {
        std::lock_guard lock(mutex);
        return completions.at(index);
    }
};

class OrdersPanelsReconnectTest : public ::testing::Test {
protected:
    OrdersPanelsReconnectTest() {
        auto account = std::make_shared<Account>();
        account->accountID = 1001;
        account->name = "DEMO-1001";
        account_ = account;
        world.cache->setMainUsersAccount(account);
        symbol_ = test::SymbolBuilder().id(SymbolID(3, 10)).name("EUR/USD").tickSize(0.0001, 4).shared();
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol_, symbol_->symbolID());
        world.cache->symbolsDictionary.set(symbols);

        PanelContext::Reports& reports = world.context.reports;
        reports.mainAccount = [account] { return account; };
        reports.serverTimeZone = [] { return std::optional<std::string>("UTC"); };
        reports.requestReport = [held = held_](std::int64_t, const SearchCriteria&, bool,
                                               PanelContext::Reports::Completion completion) {
            std::lock_guard lock(held->mutex);
            held->completions.push_back(std::move(completion));
        };
        // Each report row an operation of its "id".
        reports.tradesFromReport = [this](const ReportTableMessage& table) {
            std::vector<Trade> trades;
            for (const auto& row : *table.mutableRows) {
                Trade trade;
                fill(trade, std::stoll(row.at("id")));
                trade.tradeID = trade.orderID;
                trades.push_back(std::move(trade));
            }
            return trades;
        };
        reports.ordersFromReport = [this](const ReportTableMessage& table) {
            std::vector<Order> orders;
            for (const auto& row : *table.mutableRows) {
                Order order;
                fill(order, std::stoll(row.at("id")));
                order.executionType = OrderStatus::filled;
                orders.push_back(std::move(order));
            }
            return orders;
        };
    }
    void fill(MarketOperation& operation, std::int64_t id) const {
        operation.orderID = id;
        operation.account = account_;
        operation.accountID = account_->accountID;
        operation.setSymbol(symbol_);
        operation.setAmount(Decimal(1));
        // One time for all: the tables sort by it, and the clock ticking
        // between two operations would reorder them.
        operation.createdDate = created_;
    }
    static std::shared_ptr<const ReportTableMessage> report(const std::vector<int>& ids) {
        auto table = std::make_shared<ReportTableMessage>();
        table->headerRow = {"id"};
        for (const int id : ids) {
            table->mutableRows->push_back({{"id", std::to_string(id)}});
        }
        return table;
    }
    bool waitForRequests(std::size_t count) {
        return world.drainUntil([&] { return held_->count() >= count; });
    }
    void answer(std::size_t index, const std::vector<int>& ids) {
        held_->at(index)(report(ids), std::nullopt);
        settle();
    }
    void settle() {
        for (int pass = 0; pass < 3; ++pass) {
            world.main.queue().drain();
            QCoreApplication::sendPostedEvents();
        }
    }
    void tradeMade(std::int64_t id) {
        auto trade = std::make_shared<Trade>();
        fill(*trade, id);
        trade->tradeID = id;
        world.context.notifications->post(
            Notification(StoreNotification::addTrade(), std::shared_ptr<const Trade>(trade)));
        settle();
    }
    void orderRemoved(std::int64_t id) {
        auto order = std::make_shared<Order>();
        fill(*order, id);
        order->status = OrderStatus::removed;
        world.context.notifications->post(
            Notification(StoreNotification::operationChange(), std::shared_ptr<const Order>(order)));
        settle();
    }
    void reconnect() {
        world.context.notifications->post(Notification(SessionNotification::connectionStartReconnect()));
        world.context.notifications->post(Notification(SessionNotification::didFinishTransfer()));
        settle();
    }
    static std::vector<std::int64_t> shownOrders(const ReportTableViewController& panel) {
        std::vector<std::int64_t> ids;
        for (const auto& row : panel.quickTable()->adapter()->arrayRowItems) {
            ids.push_back(row->marketOperation() ? row->marketOperation()->orderID : -1);
        }
        return ids;
    }
    template <typename Panel>
    std::unique_ptr<Panel> openPanel() {
        auto panel = std::make_unique<Panel>(world.context);
        panel->isNewController = true;
        panel->loadViewIfNeeded();
        settle();
        return panel;
    }

    test::EventLogWorld world;
    std::shared_ptr<HeldReports> held_ = std::make_shared<HeldReports>();
    std::shared_ptr<const Account> account_;
    std::shared_ptr<SymbolInfo> symbol_;
    const Date created_ = dateNow();
};

TEST_F(OrdersPanelsReconnectTest, TheFilledOrdersStayEmptyUntilTheReply) {
    auto panel = openPanel<FilledOrdersTableViewController>();
    ASSERT_TRUE(waitForRequests(1));
    answer(0, {1, 2});
    EXPECT_EQ(shownOrders(*panel), (std::vector<std::int64_t>{1, 2}));

    reconnect();
    EXPECT_TRUE(shownOrders(*panel).empty());
    ASSERT_TRUE(waitForRequests(2));
    EXPECT_TRUE(shownOrders(*panel).empty()) << "nothing before the reply";
    answer(1, {1, 2, 3});
    EXPECT_EQ(shownOrders(*panel), (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(OrdersPanelsReconnectTest, TradesThatComeWhileTheReportLoadsStayBesideItsRowsOnceEach) {
    auto panel = openPanel<FilledOrdersTableViewController>();
    ASSERT_TRUE(waitForRequests(1));
    const auto shown = [&panel] {
        const std::vector<std::int64_t> ids = shownOrders(*panel);
        return std::multiset<std::int64_t>(ids.begin(), ids.end());
    };
    // Two fills while the first report loads; its reply was made before them.
    tradeMade(10);
    tradeMade(11);
    EXPECT_EQ(shown(), (std::multiset<std::int64_t>{10, 11})) << "shown as they come";
    answer(0, {1, 2});
    EXPECT_EQ(shown(), (std::multiset<std::int64_t>{1, 2, 10, 11}));
    // Told again after a reply that lists it: still one row.
    tradeMade(11);
    EXPECT_EQ(shown(), (std::multiset<std::int64_t>{1, 2, 10, 11}));

    // A reload: a fill during it that the reply lists too, and an order
    // removed during it whose trade the reply, made before, still lists.
    panel->reloadRows();
    ASSERT_TRUE(waitForRequests(2));
    tradeMade(12);
    orderRemoved(2);
    tradeMade(13);
    answer(1, {1, 2, 10, 11, 12});
    EXPECT_EQ(shown(), (std::multiset<std::int64_t>{1, 10, 11, 12, 13}));

    // After a reconnection the table waits for the report asked then; a fill
    // before its reply stays.
    reconnect();
    ASSERT_TRUE(waitForRequests(3));
    tradeMade(14);
    answer(2, {1, 10, 11, 12, 13});
    EXPECT_EQ(shown(), (std::multiset<std::int64_t>{1, 10, 11, 12, 13, 14}));

    // An overtaken load's reply shows nothing; the fills wait for the one in force.
    panel->reloadRows();
    panel->reloadRows();
    ASSERT_TRUE(waitForRequests(5));
    tradeMade(15);
    answer(3, {1});
    EXPECT_EQ(shown(), (std::multiset<std::int64_t>{15})) << "the overtaken reply is dropped";
    answer(4, {1, 10, 11, 12, 13, 14});
    EXPECT_EQ(shown(), (std::multiset<std::int64_t>{1, 10, 11, 12, 13, 14, 15}));
}

TEST_F(OrdersPanelsReconnectTest, TheHistoryShowsTheWorkingOrdersUntilTheReply) {
    auto working = std::make_shared<Order>();
    fill(*working, 77);
    working->status = OrderStatus::accepted;
    world.cache->ordersDictionary.setValue(working, working->orderID);

    auto panel = openPanel<OrdersHistoryTableViewController>();
    ASSERT_TRUE(waitForRequests(1));
    answer(0, {1, 2});
    ASSERT_EQ(shownOrders(*panel).size(), 2u);

    reconnect();
    EXPECT_EQ(shownOrders(*panel), (std::vector<std::int64_t>{77}));
    ASSERT_TRUE(waitForRequests(2));
    answer(1, {1, 2, 3});
    const auto shown = shownOrders(*panel);
    EXPECT_EQ(std::set<std::int64_t>(shown.begin(), shown.end()), (std::set<std::int64_t>{1, 2, 3}));
}

} // namespace
} // namespace quantelo
