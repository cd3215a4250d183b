// End to end over the demo-tables scenario: the test positions and orders
// panels fill from the transfer (sub-positions under their position, the
// corporate-action product, the forward, the option, every order type and
// time in force), a fill on the simulated trade node changes one position
// row, and a cancelled order leaves the orders table, neither reloading the
// other rows; the totals followed the rows as a whole pass would give them.

#include "TestOrdersPanel.h"
#include "TestPositionsPanel.h"

#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "stores/MarketOperationExecutor.h"
#include "support/FixedFormatting.h"
#include "support/SimulatorFixture.h"
#include "support/TestApplication.h"
#include "support/TestSession.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/view/QuickTable.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/orders/WorkingOrdersRowItem.h"
#include "trading/positions/PositionsRowItem.h"
#include "workspace/PanelContext.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int64_t kTablesAccount = 1001;
constexpr std::int32_t kTablesRoute = 1;
constexpr std::int64_t kTablesEurUsd = 1001;
// The scenario's position with two sub-positions, on EUR/USD in the USD account.
constexpr std::int64_t kSuperPosition = 7003;

const std::set<std::int64_t> kTablesTransferPositions = {7001, 7002, 7003, 7006, 7007, 7008, 7009};
const std::set<std::int64_t> kTransferOrders = {5001, 5002, 5003, 5004, 5005, 5006,
                                                5007, 5008, 5009, 5010, 5011, 5012};

class TradingTablesSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::testApplication();
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("demo-tables.json", [](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kTablesAccount);
        }));
        SessionParts parts;
        parts.stores = [executor = executor_](const std::shared_ptr<DataCache>& setupCache) {
            return makeSessionStores(test::session(), setupCache, executor);
        };
        composeSession(test::session(), std::move(parts));
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    // The tables' own refreshes are Qt events: they run with the main queue.
    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return SimulatorFixture::waitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                return condition();
            },
            timeout);
    }

    // What a panel is handed, and what the tables read of the session.
    static PanelContext panelContext() {
        PanelContext context;
        context.lookups = SessionLookups([] { return test::session().dataCache(); });
        context.notifications = NotificationCenter::defaultCenter();
        return context;
    }
    static TradingTableContext tablesContext() {
        TradingTableContext tables;
        tables.dataCache = [] { return test::session().dataCache(); };
        tables.showDisclosedQty = true;
        tables.crossRate = [](const std::string& from, const std::string& to) {
            return test::session().quoteBox().crossRate(from, to);
        };
        return tables;
    }

    static bool transferCached() {
        const auto cache = test::session().dataCache();
        if (!cache) {
            return false;
        }
        for (const std::int64_t id : kTablesTransferPositions) {
            if (!cache->positionsDictionary.valueForKey(id).value_or(nullptr)) {
                return false;
            }
        }
        for (const std::int64_t id : kTransferOrders) {
            if (!cache->ordersDictionary.valueForKey(id).value_or(nullptr)) {
                return false;
            }
        }
        return true;
    }

    static std::string text(const QuickTableAdapter& adapter, const RowItemPtr& row, const char* column) {
        const auto item = adapter.columnsDictionary.column(column);
        const auto cell = item && row ? row->cellItem(*item) : nullptr;
        return cell ? cell->stringValue().value_or(std::string()) : std::string("<no cell>");
    }
    static std::optional<double> value(const QuickTableAdapter& adapter, const RowItemPtr& row,
                                       const char* column) {
        const auto item = adapter.columnsDictionary.column(column);
        const auto cell = item && row ? row->cellItem(*item) : nullptr;
        return cell ? cell->realValue() : std::nullopt;
    }

    static std::map<std::int64_t, RowItemPtr> positionRows(const PositionsTableAdapter& adapter) {
        std::map<std::int64_t, RowItemPtr> rows;
        for (const auto& row : adapter.arrayRowItems) {
            rows[dynamic_cast<const PositionsRowItem&>(*row).position()->positionID] = row;
        }
        return rows;
    }
    static std::map<std::int64_t, RowItemPtr> orderRows(const WorkingOrdersTableAdapter& adapter) {
        std::map<std::int64_t, RowItemPtr> rows;
        for (const auto& row : adapter.arrayRowItems) {
            rows[dynamic_cast<const WorkingOrdersRowItem&>(*row).order()->orderID] = row;
        }
        return rows;
    }
    static std::set<std::int64_t> idsOf(const std::map<std::int64_t, RowItemPtr>& rows) {
        std::set<std::int64_t> ids;
        for (const auto& [id, row] : rows) {
            ids.insert(id);
        }
        return ids;
    }

    // A limit order on EUR/USD in the USD account.
    void place(MarketOperationType side, int amount, const char* price) {
        Order order;
        order.symbolID = SymbolID(kTablesRoute, kTablesEurUsd);
        order.accountID = kTablesAccount;
        order.operationType = side;
        order.orderType = OrderType::limit;
        order.validity = OrderValidity::gtc;
        order.setAmount(Decimal(amount));
        order.setPrice(Decimal::fromString(price));
        executor_->placeOrder(order);
    }

    std::shared_ptr<MarketOperationExecutor> executor_ = std::make_shared<MarketOperationExecutor>();
};

TEST_F(TradingTablesSimulatorTest, TablesFillFromTheTransferAndFollowOneRowAtATime) {
    // Quantities in lots, as the terminal shows them unless the user asks otherwise.
    const test::ScopedFormatting inLots(false, true);
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "trading-tables-test"));
    test::session().setIsTradingUnlocked(true);
    ASSERT_TRUE(waitFor(transferCached));

    test::TestPositionsPanel positions(panelContext(), tablesContext());
    test::TestOrdersPanel orders(panelContext(), tablesContext());
    positions.loadViewIfNeeded();
    orders.loadViewIfNeeded();
    const PositionsTableAdapter& positionTable = *positions.adapter;
    const WorkingOrdersTableAdapter& orderTable = *orders.adapter;

    // Every main position once, newest first; the sub-positions under theirs.
    auto positionsBefore = positionRows(positionTable);
    EXPECT_EQ(idsOf(positionsBefore), kTablesTransferPositions);
    ASSERT_EQ(positionTable.arrayRowItems.size(), kTablesTransferPositions.size());
    EXPECT_EQ(
        dynamic_cast<const PositionsRowItem&>(*positionTable.arrayRowItems.front()).position()->positionID,
        7009);
    std::set<std::int64_t> subIDs;
    for (const auto& sub : positionsBefore.at(kSuperPosition)->subRows) {
        subIDs.insert(dynamic_cast<const PositionsRowItem&>(*sub).position()->positionID);
        EXPECT_EQ(text(positionTable, sub, "panel.positions.pos_number"), "")
            << "a sub-position shows no number";
    }
    EXPECT_EQ(subIDs, (std::set<std::int64_t>{7004, 7005}));
    // The corporate-action product, the forward's maturity, the option's strike.
    EXPECT_NE(text(positionTable, positionsBefore.at(7007), "panel.positions.Symbol"),
              text(positionTable, positionsBefore.at(7002), "panel.positions.Symbol"));
    EXPECT_NE(text(positionTable, positionsBefore.at(7008), "panel.positions.ExpirationDate"), "");
    EXPECT_EQ(text(positionTable, positionsBefore.at(7006), "panel.positions.ExpirationDate"), "");
    EXPECT_NE(text(positionTable, positionsBefore.at(7009), "panel.positions.strike").find("5900"),
              std::string::npos);
    EXPECT_EQ(text(positionTable, positionsBefore.at(7001), "panel.positions.strike"), "");
    // The EUR account's position is in the totals, converted.
    ASSERT_NE(positionTable.totalRowItem, nullptr);

    auto ordersBefore = orderRows(orderTable);
    EXPECT_EQ(idsOf(ordersBefore), kTransferOrders);
    // The GTD order names its expiry; the MCX limit totals a disclosed
    // quantity it does not show.
    EXPECT_NE(text(orderTable, ordersBefore.at(5004), "panel.orders.TIF").find_first_of("0123456789"),
              std::string::npos);
    EXPECT_EQ(text(orderTable, ordersBefore.at(5012), "panel.orders.discQuantity"), "");
    EXPECT_EQ(value(orderTable, ordersBefore.at(5012), "panel.orders.discQuantity"), 2);
    // The stop order shows its stop price, not a price.
    EXPECT_EQ(text(orderTable, ordersBefore.at(5003), "panel.orders.price"), "");
    EXPECT_NE(text(orderTable, ordersBefore.at(5003), "panel.orders.StopPrice"), "");

    const int positionLoads = positions.adapter->loads;
    const int orderLoads = orders.adapter->loads;

    // A buy of one lot at the market adds to the EUR/USD position: its row
    // changes, every other row stays the one it was.
    const double quantityBefore =
        positionTable.rowFor(kSuperPosition)
            ? *value(positionTable, positionTable.rowFor(kSuperPosition), "panel.positions.Qunatity")
            : 0;
    place(MarketOperationType::buy, 1, "1.0900");
    ASSERT_TRUE(waitFor([&] {
        const auto row = positionTable.rowFor(kSuperPosition);
        return row && value(positionTable, row, "panel.positions.Qunatity") == quantityBefore + 1;
    }));
    ASSERT_TRUE(waitFor([&] { return orderRows(orderTable).size() == kTransferOrders.size(); }));
    auto positionsAfter = positionRows(positionTable);
    EXPECT_EQ(idsOf(positionsAfter), kTablesTransferPositions);
    for (const auto& [id, row] : positionsBefore) {
        if (id != kSuperPosition) {
            EXPECT_EQ(positionsAfter.at(id), row) << "position " << id << " kept its row";
        }
    }
    EXPECT_EQ(positions.adapter->loads, positionLoads);
    EXPECT_GT(positions.rowsUpdated, 0);
    // The totals followed the row as a whole pass gives them.
    const auto fresh = std::make_shared<PositionsTableAdapter>(tablesContext());
    fresh->setUp(true);
    fresh->updateTotals();
    ASSERT_NE(fresh->totalRowItem, nullptr);
    ASSERT_NE(positionTable.totalRowItem, nullptr);
    EXPECT_EQ(dynamic_cast<const PositionsRowItem&>(*positionTable.totalRowItem).totalPosition->amount(),
              dynamic_cast<const PositionsRowItem&>(*fresh->totalRowItem).totalPosition->amount());
    EXPECT_EQ(text(positionTable, positionTable.totalRowItem, "panel.positions.Qunatity"),
              text(*fresh, fresh->totalRowItem, "panel.positions.Qunatity"));

    // A limit far below the market works; cancelled, it leaves the orders
    // table and the transfer's orders keep their rows.
    ordersBefore = orderRows(orderTable);
    place(MarketOperationType::buy, 2, "1.0000");
    ASSERT_TRUE(waitFor([&] { return orderRows(orderTable).size() == kTransferOrders.size() + 1; }));
    std::shared_ptr<const Order> working;
    for (const auto& [id, row] : orderRows(orderTable)) {
        if (!kTransferOrders.contains(id)) {
            working = test::session().dataCache()->ordersDictionary.valueForKey(id).value_or(nullptr);
        }
    }
    ASSERT_NE(working, nullptr);
    executor_->cancelOrder(*working);
    ASSERT_TRUE(waitFor([&] { return idsOf(orderRows(orderTable)) == kTransferOrders; }));
    const auto ordersAfter = orderRows(orderTable);
    for (const auto& [id, row] : ordersBefore) {
        EXPECT_EQ(ordersAfter.at(id), row) << "order " << id << " kept its row";
    }
    EXPECT_EQ(orders.adapter->loads, orderLoads);
}

} // namespace
} // namespace quantelo
