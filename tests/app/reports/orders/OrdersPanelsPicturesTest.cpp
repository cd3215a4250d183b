// Pictures of the filled orders and the orders history panels in the light
// and the dark palette with the English string table: both grouped by
// instrument, the filled orders with their totals row. Kept as artefacts
// ("reports"); the checks read the pictures: every row's text readable on
// its colour, and no column title or shown cell a raw key.

#include "../EventLogTestSupport.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/StoreNotification.h"
#include "reports/orders/FilledOrdersTableViewController.h"
#include "reports/orders/OrdersHistoryTableViewController.h"
#include "support/PaintedColours.h"
#include "support/SymbolBuilder.h"
#include "support/TestPaths.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "tables/engine/view/TableGroup.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/ThemeNotification.h"
#include "theme/branding/FilledOrdersInfoData.h"
#include "trading/Order.h"
#include "trading/Trade.h"
#include "trading/orders/WorkingOrdersTableAdapter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>

namespace quantelo {
namespace {

// A string table key ("panel.NewTrades.Amount", "nothing") shown as it stands.
bool ordersPictureLooksLikeKey(const std::string& text) {
    // The pattern needs a lower-case first letter and at least one dot with word characters after
    // it, so "EUR/USD", "1.1002" and a one-word title pass as real text. The lone word "nothing"
    // has no dot and is compared apart. The regex is static, so it is built once although each
    // cell calls this.
    static const std::regex key(R"(^[a-z][A-Za-z0-9_]*(\.[A-Za-z0-9_]+)+$)");
    return std::regex_match(text, key) || text == "nothing";
}

// One instrument the tests trade: `price` is the base their prices are derived from, and `stock`
// switches to small share amounts and, for trades, to the stock exchange's name.
struct OrdersPictureSymbol {
    std::shared_ptr<const SymbolInfo> symbol;
    double price;
    bool stock = false;
};

class OrdersPanelsPicturesTest : public ::testing::TestWithParam<ColorTheme> {
protected:
    // Runs before SetUp and before any panel exists, so a panel finds the main account already in
    // the cache when it is built.
    OrdersPanelsPicturesTest() {
        auto usd = std::make_shared<AssetType>("USD");
        usd->assetID = 1;
        usd->minChange = 0.01;
        usd->setType(KXAssetType{});
        auto account = std::make_shared<Account>();
        account->accountID = 1001;
        account->name = "DEMO-1001";
        auto current = std::make_shared<AssetAccount>();
        current->assetID = usd->assetID;
        current->assetType = usd;
        // The dictionary entry and `currentAsset` are the same object, so the two can't disagree.
        account->assetAccounts = {{usd->assetID, current}};
        account->currentAsset = current;
        account_ = account;
        world.cache->setMainUsersAccount(account);
        const auto named = [](std::int64_t route, std::int64_t id, const char* name, double tick,
                              int digits) {
            auto symbol =
                test::SymbolBuilder().id(SymbolID(route, id)).name(name).tickSize(tick, digits).shared();
            symbol->setDefaultFullSymbolName(name);
            return symbol;
        };
        // The order matters: the filled orders test walks this list by remainder, and the history
        // test takes 7101, 7102 and 7103 as places 0, 1 and 2.
        symbols_ = {
            {named(3, 10, "EUR/USD", 0.0001, 4), 1.1002},
            {named(3, 11, "GBP/USD", 0.0001, 4), 1.2675},
            {named(5, 20, "AAPL", 0.01, 2), 251.37, true},
        };
    }
    void SetUp() override {
        // The palette is in force before the test body opens its panel. The reader is installed
        // before the announcement, so a listener that asks for the theme gets the new one.
        ColorManager::applyTheme(GetParam());
        installColorThemeReader([theme = GetParam()] { return theme; });
        announceColorThemeChange();
    }
    void TearDown() override {
        // The palette and the reader are shared by the whole process, so they go back to light for
        // the tests that run next. The panel is a local of the test body and is gone by now.
        ColorManager::applyTheme(ColorTheme::light);
        installColorThemeReader([] { return ColorTheme::light; });
        announceColorThemeChange();
    }
    std::string themeName() const { return GetParam() == ColorTheme::dark ? "dark" : "light"; }

    // Work on the main queue may post Qt events, and those may queue more work, so the two are
    // drained in turns; work nested deeper than three rounds stays pending.
    void settle() {
        for (int pass = 0; pass < 3; ++pass) {
            world.main.queue().drain();
            QCoreApplication::sendPostedEvents();
        }
    }
    // Grouped by the key with every group open, once the table's coalesced
    // reload and its cover's queued hiding have run.
    void groupOpen(TableViewController& panel, const std::string& key) {
        panel.selectGroupBy(key);
        QElapsedTimer waited;
        waited.start();
        // The loop spends the full 300 ms and has no early exit. Each turn lets Qt's timers and
        // events run for up to 20 ms, then drains the main queue they may have filled.
        while (waited.elapsed() < 300) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            world.main.queue().drain();
        }
        QuickTable& table = *panel.quickTable();
        // This is a copy, taken only after the wait so that it holds the new grouping. Opening the
        // groups in it changes nothing on the table until it is handed back.
        std::vector<TableGroup> groups = table.tableGroups();
        for (TableGroup& group : groups) {
            group.isOpen = true;
        }
        table.setTableGroups(std::move(groups));
    }
    template <typename Panel>
    std::unique_ptr<Panel> openPanel() {
        auto panel = std::make_unique<Panel>(world.context);
        // Set before the view loads, so the loading already sees the flag.
        panel->isNewController = true;
        panel->loadViewIfNeeded();
        panel->resize(1100, 330);
        panel->show();
        settle();
        return panel;
    }
    // The pointer arrives without its type, and the name alone decides the cast: addTrade must
    // come with a Trade, any other name with an Order. A mismatch would be undefined behaviour.
    // Settling here lets the panel handle one event before the next is posted.
    void post(const std::string& name, std::shared_ptr<const void> object) {
        if (name == StoreNotification::addTrade()) {
            world.context.notifications->post(
                Notification(name, std::static_pointer_cast<const Trade>(object)));
        } else {
            world.context.notifications->post(
                Notification(name, std::static_pointer_cast<const Order>(object)));
        }
        settle();
    }
    // The panel's picture saved, then every shown row's text measured on it.
    void checkPicture(TableViewController& panel, const std::string& name, std::size_t dataRows) {
        // `dataRows` counts trades or orders only, without group header lines. The groups must be
        // open by now.
        QuickTable& table = *panel.quickTable();
        table.layoutColumns();
        QCoreApplication::processEvents();
        const QImage picture = panel.grab().toImage();
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_FALSE(picture.isNull());
        picture.save(QString::fromStdString((test::artefactFolder("reports") / name).string()));

        const auto rows = table.displayRows();
        // The groups' header lines among the rows.
        EXPECT_EQ(rows.size(), dataRows);
        EXPECT_GT(table.rowsCount(), static_cast<int>(dataRows));
        for (const TableGroup& group : table.tableGroups()) {
            EXPECT_FALSE(ordersPictureLooksLikeKey(group.name.toStdString()));
        }
        for (const auto& column : table.adapter()->columnsDictionary.orderedColumns()) {
            EXPECT_FALSE(ordersPictureLooksLikeKey(column->title)) << column->title;
        }
        for (const auto& shown : table.visibleColumns()) {
            for (const auto& row : rows) {
                // A row may have no cell for a column; such a pair is skipped.
                if (CellItem* cell = row->cellFor(*shown.column)) {
                    const std::string text = cell->stringValue().value_or("");
                    EXPECT_FALSE(ordersPictureLooksLikeKey(text)) << shown.column->identifier << ": " << text;
                }
            }
        }
        // A second picture, of the table alone: `rowsRect` is in the table's own coordinates,
        // which would be shifted in the panel's picture.
        const QImage drawn = table.grab().toImage();
        const QRectF area = table.rowsRect();
        const double height = table.rowHeight();
        const int width = std::min(drawn.width(), static_cast<int>(table.visibleColumns().back().x));
        for (int at = 0; at < table.rowsCount(); ++at) {
            // The strip leaves out two pixels at the top and bottom, so neighbouring rows don't
            // enter the measure. With rows 24 high starting at 30, row 2 is measured from 80 to
            // 99.
            const QRect row(0, static_cast<int>(area.top() + height * at) + 2, width,
                            static_cast<int>(height) - 4);
            // Rows further down lie lower still, so the first one outside the picture ends the
            // loop.
            if (row.bottom() > drawn.height()) {
                break;
            }
            EXPECT_GE(test::paintedColours(drawn, row).ratio(), 3.0) << "row " << at;
        }
    }

    // The newest of events spread over `span` before it: now, or later when
    // the panel's day began less than that ago, so that every event is of
    // the day the panel shows at any hour.
    static Date newestEventOfTheDay(const ReportTableViewController& panel, std::chrono::minutes span) {
        const Date dayStart = dateFromMilliseconds(panel.currentInterval().first.toMSecsSinceEpoch());
        // With a span of 63 minutes and a day begun at 00:00, a clock at 00:20 gives 01:04, and
        // the oldest event falls on 00:01. At 15:00 the clock's own time is returned.
        return std::max(dateNow(), dayStart + span + std::chrono::minutes(1));
    }

    // Declared first, so it is built before the constructor body uses its cache and outlives the
    // other members.
    test::EventLogWorld world;
    std::shared_ptr<const Account> account_;
    std::vector<OrdersPictureSymbol> symbols_;
};

TEST_P(OrdersPanelsPicturesTest, TheFilledOrdersGroupedWithTheirTotals) {
    auto panel = openPanel<FilledOrdersTableViewController>();
    panel->resize(1500, 330);
    // The totals the user turns on in the columns' settings.
    for (const FilledOrdersInfoData shown : {FilledOrdersInfoData::execution, FilledOrdersInfoData::grossPL,
                                             FilledOrdersInfoData::netPL, FilledOrdersInfoData::quantity}) {
        // Null when no column has this caption or when the column can't total.
        auto* column = dynamic_cast<TotalDecimalColumnItem*>(
            panel->quickTable()->adapter()->columnsDictionary.column(caption(shown)).get());
        ASSERT_NE(column, nullptr) << caption(shown);
        column->showTotal = true;
    }
    const Date now = newestEventOfTheDay(*panel, std::chrono::minutes(9 * 7));
    for (int at = 0; at < 7; ++at) {
        // Trades 0, 3 and 6 are EUR/USD, 1 and 4 GBP/USD, 2 and 5 AAPL, so each group gets more
        // than one row.
        const OrdersPictureSymbol& shown = symbols_[static_cast<std::size_t>(at) % symbols_.size()];
        auto trade = std::make_shared<Trade>();
        trade->account = account_;
        trade->accountID = account_->accountID;
        trade->setSymbol(shown.symbol);
        trade->operationType = at % 2 == 0 ? MarketOperationType::buy : MarketOperationType::sell;
        trade->orderType = at == 3 ? OrderType::limit : OrderType::market;
        trade->setAmount(Decimal(shown.stock ? 10 + at : 10000 * (at + 1)));
        trade->setPrice(Decimal::fromDouble(shown.price + 0.0001 * at));
        trade->commission = -1.25 - 0.5 * at;
        // Gains fall on trades 0, 3 and 6, losses on the rest, so both signs are in the picture.
        // Trade 3 has 50 gross and -2.75 commission, 47.25 net; trade 4 has -19 and -3.25, so
        // -22.25. The net reads the gross through its optional, which must be set first.
        trade->grossPnL = at % 3 == 0 ? 12.5 * (at + 1) : -4.75 * at;
        trade->netPnL = *trade->grossPnL + trade->commission;
        trade->exposure = shown.price * trade->amountDouble().value_or(0);
        trade->orderID = 7000 + at;
        trade->tradeID = 5000 + at;
        trade->exchange = shown.stock ? "NASDAQ" : "FX";
        // Oldest first: trade 0 lies 63 minutes before `now`, trade 6 nine minutes.
        trade->createdDate = now - std::chrono::minutes(9 * (7 - at));
        post(StoreNotification::addTrade(), trade);
    }
    groupOpen(*panel, caption(FilledOrdersInfoData::symbol));
    ASSERT_EQ(panel->quickTable()->adapter()->arrayRowItems.size(), 7u);
    ASSERT_TRUE(panel->quickTable()->adapter()->totalRowItem);
    EXPECT_TRUE(panel->quickTable()->showTotal());
    checkPicture(*panel, "filled-orders-panel-" + themeName() + ".png", 7);
}

TEST_P(OrdersPanelsPicturesTest, TheOrdersHistoryGroupedByInstrument) {
    auto panel = openPanel<OrdersHistoryTableViewController>();
    // Three orders with their events interleaved. Each event is to stay a row of its own, so seven
    // rows are expected, not three.
    const std::vector<std::pair<std::int64_t, OrderStatus>> events{
        {7101, OrderStatus::accepted},   {7102, OrderStatus::accepted}, {7101, OrderStatus::partFilled},
        {7103, OrderStatus::accepted},   {7101, OrderStatus::filled},   {7102, OrderStatus::cancelled},
        {7103, OrderStatus::partFilled},
    };
    const Date now = newestEventOfTheDay(*panel, std::chrono::minutes(7 * static_cast<int>(events.size())));
    for (std::size_t at = 0; at < events.size(); ++at) {
        const auto& [id, status] = events[at];
        // Ids must stay within 7101 to 7103, as the index isn't checked.
        const OrdersPictureSymbol& shown = symbols_[static_cast<std::size_t>(id - 7101)];
        // A new object for each event, so a later status can't alter an order already posted.
        auto order = std::make_shared<Order>();
        order->orderID = id;
        order->account = account_;
        order->accountID = account_->accountID;
        order->setSymbol(shown.symbol);
        order->operationType = id == 7102 ? MarketOperationType::sell : MarketOperationType::buy;
        order->orderType = id == 7103 ? OrderType::stop : OrderType::limit;
        order->validity = OrderValidity::day;
        order->setPrice(Decimal::fromDouble(shown.price));
        order->setAmount(Decimal(shown.stock ? 25 : 50000));
        order->status = status;
        order->executionType = status;
        // Only executions carry a last price; accepted and cancelled events leave it unset.
        if (status == OrderStatus::partFilled || status == OrderStatus::filled) {
            order->lastPrice = shown.price;
        }
        order->createdDate = now - std::chrono::minutes(7 * static_cast<int>(events.size() - at));
        order->timestamp = order->createdDate;
        post(StoreNotification::operationChange(), order);
    }
    groupOpen(*panel, caption(OrderInfoData::fullSymbolName));
    ASSERT_EQ(panel->quickTable()->adapter()->arrayRowItems.size(), events.size());
    checkPicture(*panel, "orders-history-panel-" + themeName() + ".png", events.size());
}

// Each test runs once per palette, and the palette's name in the picture's file name keeps the
// second run from overwriting the first.
INSTANTIATE_TEST_SUITE_P(Themes, OrdersPanelsPicturesTest,
                         ::testing::Values(ColorTheme::light, ColorTheme::dark),
                         [](const auto& info) { return info.param == ColorTheme::dark ? "Dark" : "Light"; });

} // namespace
} // namespace quantelo
