// Reports end to end over the demo platform: a report table loads a day's
// trades, sent in three parts, as trades of the known instruments; the
// reports dialog offers the platform's reports and saves the statement as
// CSV and HTML (its server texts escaped) and the trades as a PDF.

#include "ShellTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/SimulatorFixture.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlertQueue.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "properties/model/PopUpDynProperty.h"
#include "reports/ReportTableViewController.h"
#include "reports/ReportViewController.h"
#include "reports/orders/FilledOrdersTableViewController.h"
#include "reports/orders/OrdersHistoryTableViewController.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "shell/ApplicationRoot.h"
#include "sim/MessageMatch.h"
#include "stores/MarketOperationExecutor.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableAdapter.h"
#include "trading/Order.h"
#include "trading/Position.h"
#include "trading/Trade.h"
#include "trading/orders/FilledOrdersRowItem.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <system_error>

namespace quantelo {
namespace {

class SimulatorTradesTable : public ReportTableViewController {
public:
    QUANTELO_PROPERTY_HOLDER(SimulatorTradesTable)

    explicit SimulatorTradesTable(const PanelContext& context) : ReportTableViewController(context) {
        reportsTableType = tradesReport();
        auto adapter = std::make_shared<QuickTableAdapter>();
        adapter->setUp(false);
        quickTable()->setAdapter(adapter);
    }
};

QString reportPanelsFileText(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray data = file.readAll();
    if (!data.startsWith("\xFF\xFE")) {
        return QString::fromLatin1(data.left(8));
    }
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(data.constData() + 2), (data.size() - 2) / 2);
}

// A day order of EUR/USD on the demo's DEMO-1001; a limit's with its price.
Order eurUsdDayOrder(OrderType type, MarketOperationType side, double amount,
                     std::optional<double> price = std::nullopt) {
    Order order;
    order.symbolID = SymbolID(1, 1001);
    order.accountID = 1001;
    order.operationType = side;
    order.orderType = type;
    order.validity = OrderValidity::day;
    order.setAmount(Decimal::fromDouble(amount));
    if (price) {
        order.setPrice(Decimal::fromDouble(*price));
    }
    return order;
}

class ReportPanelsSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        // The terminal's day is the platform's, so that the daily period
        // holds the demo's trades of the run's day at any hour.
        FormatType::setGlobalTimeZone("Europe/Berlin");
        mainQueue_ = std::make_unique<ScopedQtMainQueue>();
        SimulatorFixture::SetUp();
        folder_ = test::makeTempDir("reportpanels");
        startSimulator(test::scenario(
            "demo.json", [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, 1001); }));
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        drain();
        mainQueue_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        FormatType::setGlobalTimeZone(zone_);
    }

    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return SimulatorFixture::waitFor(
            [&] {
                drain();
                return condition();
            },
            timeout);
    }

    void drain() {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    std::string zone_ = FormatType::globalTimeZone();
    test::ShellSandbox sandbox_;
    std::unique_ptr<ScopedQtMainQueue> mainQueue_;
    std::filesystem::path folder_;
};

TEST_F(ReportPanelsSimulatorTest, ATableLoadsTheDaysTradesAndTheDialogSavesTheReports) {
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "report-panels-test"));
    ASSERT_TRUE(waitFor([] { return test::session().dataCache()->mainUsersAccount() != nullptr; }));

    SimulatorTradesTable table(root.panelContext());
    table.isNewController = true;
    table.loadViewIfNeeded();
    table.reloadRows();
    const auto& rows = table.quickTable()->adapter()->arrayRowItems;
    ASSERT_TRUE(waitFor([&] { return rows.size() == 5; })) << rows.size() << " rows";
    std::vector<std::int64_t> tradeIDs;
    for (const auto& row : rows) {
        const auto* trade = dynamic_cast<const Trade*>(row->marketOperation().get());
        ASSERT_NE(trade, nullptr);
        tradeIDs.push_back(trade->tradeID);
        ASSERT_TRUE(trade->symbol());
        EXPECT_EQ(trade->accountID, 1001);
    }
    EXPECT_EQ(tradeIDs, (std::vector<std::int64_t>{5001, 5002, 5003, 5004, 5005}));
    EXPECT_TRUE(table.waitingMarketOperations.empty());

    ReportViewController dialog(root.panelContext());
    dialog.isNewController = true;
    dialog.loadViewIfNeeded();
    std::vector<std::string> offered;
    for (const ReportItem& item : dialog.availableReports) {
        offered.push_back(item.name);
    }
    ASSERT_EQ(offered,
              (std::vector<std::string>{"Account Statement Report", "Order Book Report", "Trades Report"}));
    std::vector<std::string> proposed;
    dialog.chooseFile = [&](const QString& name, std::function<void(std::optional<QString>)> chosen) {
        proposed.push_back(name.toStdString());
        chosen(QString::fromStdString((folder_ / name.toStdString()).string()));
    };
    std::static_pointer_cast<PopUpDynProperty>(dialog.dynProperties.front())->userChose(0);
    EXPECT_EQ(dialog.searchCriteria.types(), "deposit,dividend");

    dialog.toCSVAction();
    ASSERT_TRUE(waitFor([&] { return proposed.size() == 1; }));
    EXPECT_EQ(reportPanelsFileText(folder_ / "report.csv").toStdString(),
              "date, instrumentname, operation, amount, comment\n"
              "14.12.2026, EUR/USD, Deposit, 1000.00, Opening <deposit>\n"
              "14.12.2026, AAPL, Dividend, 4.20, '=CMD|' /C calc'!A0\n");
    dialog.toHTMLAction();
    ASSERT_TRUE(waitFor([&] { return proposed.size() == 2; }));
    const QString html = reportPanelsFileText(folder_ / "report.html");
    EXPECT_TRUE(html.contains(QStringLiteral("Opening &lt;deposit&gt;")));
    EXPECT_FALSE(html.contains(QStringLiteral("<deposit>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Account Statement Report")));

    std::static_pointer_cast<PopUpDynProperty>(dialog.dynProperties.front())->userChose(2);
    dialog.toPDFAction();
    ASSERT_TRUE(waitFor([&] { return proposed.size() == 3; }));
    QFile pdf(QString::fromStdString((folder_ / "rep.pdf").string()));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray pdfData = pdf.readAll();
    EXPECT_TRUE(pdfData.startsWith("%PDF"));
    EXPECT_TRUE(pdfData.contains("/Type /Page"));
    EXPECT_EQ(proposed, (std::vector<std::string>{"report.csv", "report.html", "rep.pdf"}));
    EXPECT_FALSE(dialog.showError());
}

// Export to › CSV into a place the disk refuses: the user is told the file
// and the system's reason over the panel, not that no report is available;
// nothing is left at the chosen path.
TEST_F(ReportPanelsSimulatorTest, ARefusedExportIsToldWithTheFileAndItsReason) {
    // The texts the user reads.
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    AppLocale::setLanguage(AppLocale::English);
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "report-panels-test"));
    ASSERT_TRUE(waitFor([] { return test::session().dataCache()->mainUsersAccount() != nullptr; }));
    ReportViewController dialog(root.panelContext());
    dialog.isNewController = true;
    dialog.loadViewIfNeeded();
    dialog.show();
    std::static_pointer_cast<PopUpDynProperty>(dialog.dynProperties.front())->userChose(0);

    struct Case {
        const char* what;
        std::filesystem::path file;
        std::string reason;
        // The disk's room while the file is written; none: as it is.
        std::optional<rlim_t> room;
    };
    const std::vector<Case> cases = {
        {"a folder that is not there", folder_ / "gone" / "report.csv", std::strerror(ENOENT), std::nullopt},
        {"a disk that takes no more", folder_ / "report.csv", std::strerror(EFBIG), rlim_t{10}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        bool asked = false;
        std::optional<test::FileSizeSignalAsTheTerminalSetsIt> signal;
        std::optional<test::FileSizeLimit> full;
        dialog.chooseFile = [&](const QString&, std::function<void(std::optional<QString>)> chosen) {
            asked = true;
            if (each.room) {
                signal.emplace();
                full.emplace(*each.room);
            }
            chosen(QString::fromStdString(each.file.string()));
            full.reset();
            signal.reset();
        };
        dialog.toCSVAction();
        Alert* told = nullptr;
        ASSERT_TRUE(waitFor([&] {
            Alert* shown = AlertQueue::application().current();
            told = shown != nullptr && shown->isVisible() &&
                           shown->objectName() == QStringLiteral("reportNotSaved")
                       ? shown
                       : nullptr;
            return asked && told != nullptr;
        }));
        const std::string message = told->message.value_or(QString()).toStdString();
        EXPECT_NE(message.find(each.file.string() + ": " + each.reason), std::string::npos) << message;
        EXPECT_EQ(told->presentingWindow(), dialog.window());
        EXPECT_FALSE(dialog.showError()) << "no word of a missing report";
        EXPECT_TRUE(dialog.errorLine->isHidden());
        EXPECT_FALSE(std::filesystem::exists(each.file));
        told->okAction();
        ASSERT_TRUE(waitFor([] { return AlertQueue::application().current() == nullptr; }));
    }
}

TEST_F(ReportPanelsSimulatorTest, TheOrdersHistoryLoadsTheOrderBookAndFollowsAnOrder) {
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "orders-history-test"));
    ASSERT_TRUE(waitFor([] { return test::session().dataCache()->mainUsersAccount() != nullptr; }));

    OrdersHistoryTableViewController panel(root.panelContext());
    panel.isNewController = true;
    panel.loadViewIfNeeded();
    const auto& rows = panel.quickTable()->adapter()->arrayRowItems;
    const auto orderIDs = [&rows] {
        std::vector<std::int64_t> ids;
        for (const auto& row : rows) {
            ids.push_back(row->order() != nullptr ? row->order()->orderID : -1);
        }
        return ids;
    };
    // Five events of two orders, in two parts.
    ASSERT_TRUE(waitFor([&] { return rows.size() == 5; })) << rows.size() << " rows";
    EXPECT_EQ(orderIDs(), (std::vector<std::int64_t>{7002, 7001, 7002, 7001, 7001}));
    // The order book counts in lots, as the orders the platform sends live.
    const auto cell = [&panel](const RowItem& row, const char* column) {
        const auto item = panel.quickTable()->adapter()->columnsDictionary.column(column);
        return item && item->stringValue ? item->stringValue(row).value_or("") : std::string();
    };
    std::vector<std::string> quantities;
    for (const auto& row : rows) {
        quantities.push_back(cell(*row, "panel.orders.quantity"));
    }
    EXPECT_EQ(quantities, (std::vector<std::string>{"0.50", "1.00", "0.50", "1.00", "1.00"}));

    // A limit order far below the market: its accepted event goes on top,
    // then its cancel.
    Order order;
    order.symbolID = SymbolID(1, 1001);
    order.accountID = 1001;
    order.operationType = MarketOperationType::buy;
    order.orderType = OrderType::limit;
    order.validity = OrderValidity::day;
    order.setAmount(Decimal(1));
    order.setPrice(Decimal::fromDouble(0.5));
    root.executor()->placeOrder(order);
    std::shared_ptr<const Order> placed;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& held : test::session().dataCache()->ordersDictionary.allValues()) {
            if (held && held->orderType == OrderType::limit && held->price().doubleValue() == 0.5) {
                placed = held;
            }
        }
        return placed != nullptr;
    }));
    // The platform sends the order's new event and its acceptance one after
    // the other, and each may reach the table on a turn of its own: both are
    // in once the acceptance is on top.
    const auto topEvent = [&rows]() -> std::optional<OrderStatus> {
        if (rows.empty() || rows.front()->order() == nullptr) {
            return std::nullopt;
        }
        return rows.front()->order()->executionType;
    };
    const auto acceptedOnTop = [&] {
        return topEvent() == OrderStatus::accepted && orderIDs().front() == placed->orderID;
    };
    ASSERT_TRUE(waitFor(acceptedOnTop)) << rows.size() << " rows";
    EXPECT_EQ(orderIDs(),
              (std::vector<std::int64_t>{placed->orderID, placed->orderID, 7002, 7001, 7002, 7001, 7001}));
    // The platform reports a cancel as a cancelled event (it sends no
    // removed status): the event goes on top, over the order's acceptance.
    const std::size_t before = rows.size();
    root.executor()->cancelOrder(*placed);
    ASSERT_TRUE(waitFor([&] { return rows.size() == before + 1; })) << rows.size() << " rows";
    ASSERT_NE(rows.front()->order(), nullptr);
    EXPECT_EQ(rows.front()->order()->orderID, placed->orderID);
    EXPECT_EQ(rows.front()->order()->executionType, OrderStatus::cancelled);
    EXPECT_EQ(cell(*rows.front(), "panel.orders.quantity"), "1.00");
}

TEST_F(ReportPanelsSimulatorTest, TheFilledOrdersLoadTheDaysTradesWithTotalsAndAFillGoesOnTop) {
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "filled-orders-test"));
    ASSERT_TRUE(waitFor([] { return test::session().dataCache()->mainUsersAccount() != nullptr; }));

    FilledOrdersTableViewController panel(root.panelContext());
    panel.isNewController = true;
    panel.loadViewIfNeeded();
    const auto adapter = panel.quickTable()->adapter();
    const auto tradeIDs = [&adapter] {
        std::vector<std::int64_t> ids;
        for (const auto& row : adapter->arrayRowItems) {
            const auto* shown = dynamic_cast<const FilledOrdersRowItem*>(row.get());
            ids.push_back(shown != nullptr && shown->trade() != nullptr ? shown->trade()->tradeID : -1);
        }
        return ids;
    };
    ASSERT_TRUE(waitFor([&] { return adapter->arrayRowItems.size() == 5 && adapter->totalRowItem; }))
        << adapter->arrayRowItems.size() << " rows";
    EXPECT_EQ(tradeIDs(), (std::vector<std::int64_t>{5005, 5004, 5003, 5002, 5001}));
    const auto* total = dynamic_cast<const FilledOrdersRowItem*>(adapter->totalRowItem.get());
    ASSERT_TRUE(total && total->totalTrade);
    // The five commissions, all in the account's currency.
    EXPECT_DOUBLE_EQ(total->totalTrade->commission, -8.25);

    // A buy limit above the market fills at once: its trade goes on top.
    Order order;
    order.symbolID = SymbolID(1, 1001);
    order.accountID = 1001;
    order.operationType = MarketOperationType::buy;
    order.orderType = OrderType::limit;
    order.validity = OrderValidity::day;
    order.setAmount(Decimal(1));
    order.setPrice(Decimal::fromDouble(2.0));
    root.executor()->placeOrder(order);
    ASSERT_TRUE(waitFor([&] { return adapter->arrayRowItems.size() == 6; })) << tradeIDs().size() << " rows";
    const auto* top = dynamic_cast<const FilledOrdersRowItem*>(adapter->arrayRowItems.front().get());
    ASSERT_TRUE(top && top->trade());
    EXPECT_EQ(top->trade()->symbolID, SymbolID(1, 1001));
    // The day's trades count in lots, as the fill of one lot does.
    std::vector<double> amounts;
    for (const auto& row : adapter->arrayRowItems) {
        const auto* shown = dynamic_cast<const FilledOrdersRowItem*>(row.get());
        amounts.push_back(shown && shown->trade() ? shown->trade()->amountDouble().value_or(-1) : -1);
    }
    EXPECT_EQ(amounts, (std::vector<double>{1, 10, 1, 10, 0.5, 1}));
}

// A live buy and a live sell of EUR/USD on the multi-asset DEMO-1001: the
// platform charges each market order the demo plan's 2.5 USD a lot and 0.3 a
// lot for taking liquidity and books its money on the dollar asset account,
// so each row's fee reads that charge in USD, and its profit columns name
// the dollar too (a buy's read "EUR" of a dollar figure).
TEST_F(ReportPanelsSimulatorTest, ALiveBuyAndSellShowTheirFeesInTheQuoteCurrency) {
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "filled-fees-test"));
    ASSERT_TRUE(waitFor([] { return test::session().dataCache()->mainUsersAccount() != nullptr; }));

    FilledOrdersTableViewController panel(root.panelContext());
    panel.isNewController = true;
    panel.loadViewIfNeeded();
    const auto adapter = panel.quickTable()->adapter();
    const auto& rows = adapter->arrayRowItems;
    ASSERT_TRUE(waitFor([&] { return rows.size() == 5; })) << rows.size() << " rows";

    const auto cell = [&](const RowItem& row, const char* column) {
        const auto item = adapter->columnsDictionary.column(column);
        return item && item->stringValue ? item->stringValue(row).value_or("") : std::string();
    };
    // "-2.50 USD" as -2.5 and "USD"; no number gives NaN.
    const auto split = [](const std::string& text) {
        const auto blank = text.rfind(' ');
        std::string number;
        for (std::size_t i = 0; blank != std::string::npos && i < blank; ++i) {
            if (text.compare(i, 3, "\u2212") == 0) {
                number += '-';
                i += 2;
            } else if (text[i] != ',') {
                number += text[i];
            }
        }
        // The text's own decimal point, whatever the C library's locale.
        double value = 0;
        const char* const last = number.data() + number.size();
        const auto [end, error] = std::from_chars(number.data(), last, value);
        const bool whole = !number.empty() && error == std::errc() && end == last;
        return std::make_pair(whole ? value : std::nan(""),
                              blank == std::string::npos ? std::string() : text.substr(blank + 1));
    };
    const auto liveRow = [&](MarketOperationType side) -> RowItemPtr {
        for (const auto& row : rows) {
            const auto* shown = dynamic_cast<const FilledOrdersRowItem*>(row.get());
            if (shown != nullptr && shown->trade() != nullptr && shown->trade()->tradeID > 5005 &&
                shown->trade()->operationType == side) {
                return row;
            }
        }
        return nullptr;
    };

    struct Case {
        MarketOperationType side;
        double lots;
    };
    for (const Case& c : {Case{MarketOperationType::buy, 1}, Case{MarketOperationType::sell, 0.5}}) {
        SCOPED_TRACE(c.side == MarketOperationType::buy ? "buy" : "sell");
        Order order;
        order.symbolID = SymbolID(1, 1001);
        order.accountID = 1001;
        order.operationType = c.side;
        order.orderType = OrderType::market;
        order.validity = OrderValidity::day;
        order.setAmount(Decimal::fromDouble(c.lots));
        root.executor()->placeOrder(order);
        RowItemPtr row;
        ASSERT_TRUE(waitFor([&] { return (row = liveRow(c.side)) != nullptr; })) << rows.size() << " rows";
        const Trade& trade = *dynamic_cast<const FilledOrdersRowItem*>(row.get())->trade();
        ASSERT_TRUE(trade.account && trade.symbol() && trade.symbol()->instrument());
        ASSERT_EQ(trade.account->accountType, AccountType::multiAsset);
        EXPECT_EQ(trade.symbol()->instrument()->name, "EUR/USD");

        const auto fee = split(cell(*row, "panel.NewTrades.Commission"));
        EXPECT_EQ(fee.second, "USD") << cell(*row, "panel.NewTrades.Commission");
        EXPECT_NEAR(std::abs(trade.commission), 2.8 * c.lots, 1e-9);
        EXPECT_NEAR(fee.first, trade.commission, 1e-9) << cell(*row, "panel.NewTrades.Commission");
        for (const char* column : {"panel.NewTrades.RealizedProfitLoss", "panel.NewTrades.Net_PL"}) {
            EXPECT_EQ(split(cell(*row, column)).second, "USD") << column << ": " << cell(*row, column);
        }
    }
}

// A day of trading through the trading road: two market fills, two limits
// (one replaced, one cancelled) and a close. Both panels show each trade and
// order event as it happens, and the platform's reports of the day list the
// same rows when the user picks the daily period again.
TEST_F(ReportPanelsSimulatorTest, TheDaysTradesAndOrderEventsShowLiveAndAfterAReloadOfThePeriod) {
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "day-of-trading-test"));
    ASSERT_TRUE(waitFor([] { return test::session().dataCache()->mainUsersAccount() != nullptr; }));
    DataCache& cache = *test::session().dataCache();

    FilledOrdersTableViewController trades(root.panelContext());
    trades.isNewController = true;
    trades.loadViewIfNeeded();
    OrdersHistoryTableViewController history(root.panelContext());
    history.isNewController = true;
    history.loadViewIfNeeded();
    const auto& tradeRows = trades.quickTable()->adapter()->arrayRowItems;
    const auto& historyRows = history.quickTable()->adapter()->arrayRowItems;
    ASSERT_TRUE(waitFor([&] { return tradeRows.size() == 5 && historyRows.size() == 5; }))
        << tradeRows.size() << " trades, " << historyRows.size() << " order events";

    // What a row shows, for comparing the live rows with the reloaded ones.
    const auto cell = [](const QuickTableAdapter& adapter, const RowItem& row, const char* column) {
        const auto item = adapter.columnsDictionary.column(column);
        return item && item->stringValue ? item->stringValue(row).value_or("") : std::string();
    };
    const auto tradeLines = [&] {
        std::multiset<std::string> lines;
        const auto& adapter = *trades.quickTable()->adapter();
        for (const auto& row : tradeRows) {
            const auto* shown = dynamic_cast<const FilledOrdersRowItem*>(row.get());
            if (shown == nullptr || shown->trade() == nullptr) {
                continue;
            }
            lines.insert(std::to_string(shown->trade()->tradeID) + " " +
                         std::to_string(shown->trade()->orderID) + " " +
                         cell(adapter, *row, "panel.NewTrades.Operation") + " " +
                         cell(adapter, *row, "panel.NewTrades.Amount") + " @ " +
                         cell(adapter, *row, "panel.NewTrades.Price") + " fee " +
                         cell(adapter, *row, "panel.NewTrades.Commission") + " net " +
                         cell(adapter, *row, "panel.NewTrades.Net_PL"));
        }
        return lines;
    };
    const auto historyLines = [&] {
        std::multiset<std::string> lines;
        const auto& adapter = *history.quickTable()->adapter();
        for (const auto& row : historyRows) {
            if (row->order() == nullptr) {
                continue;
            }
            lines.insert(std::to_string(row->order()->orderID) + " " +
                         cell(adapter, *row, "panel.OrderBook.Event") + " " +
                         cell(adapter, *row, "panel.orders.type") + " " +
                         cell(adapter, *row, "panel.orders.quantity") + " @ " +
                         cell(adapter, *row, "panel.orders.price"));
        }
        return lines;
    };
    const auto eventsOf = [&](std::int64_t orderID) {
        std::vector<OrderStatus> events;
        for (const auto& row : historyRows) {
            if (row->order() != nullptr && row->order()->orderID == orderID && row->order()->executionType) {
                events.push_back(*row->order()->executionType);
            }
        }
        std::reverse(events.begin(), events.end());
        return events;
    };
    const auto limitAt = [&cache](double price) -> std::shared_ptr<const Order> {
        for (const auto& held : cache.ordersDictionary.allValues()) {
            if (held && held->orderType == OrderType::limit && held->price().doubleValue() == price) {
                return held;
            }
        }
        return nullptr;
    };

    // Two market fills.
    root.executor()->placeOrder(eurUsdDayOrder(OrderType::market, MarketOperationType::buy, 1));
    ASSERT_TRUE(waitFor([&] { return tradeRows.size() == 6; })) << tradeRows.size() << " trades";
    root.executor()->placeOrder(eurUsdDayOrder(OrderType::market, MarketOperationType::buy, 0.5));
    ASSERT_TRUE(waitFor([&] { return tradeRows.size() == 7; })) << tradeRows.size() << " trades";

    // Two limits far below the market: one is moved, the other cancelled.
    root.executor()->placeOrder(eurUsdDayOrder(OrderType::limit, MarketOperationType::buy, 1, 0.5));
    root.executor()->placeOrder(eurUsdDayOrder(OrderType::limit, MarketOperationType::buy, 2, 0.6));
    std::shared_ptr<const Order> moved;
    std::shared_ptr<const Order> cancelled;
    ASSERT_TRUE(waitFor([&] {
        moved = limitAt(0.5);
        cancelled = limitAt(0.6);
        return moved && cancelled && moved->status == OrderStatus::accepted &&
               cancelled->status == OrderStatus::accepted;
    }));
    Order replacement = *moved;
    replacement.setPrice(Decimal::fromDouble(0.55));
    root.executor()->modifyOrder(replacement);
    root.executor()->cancelOrder(*cancelled);
    ASSERT_TRUE(waitFor([&] {
        return eventsOf(moved->orderID).size() == 3 && eventsOf(cancelled->orderID).size() == 3;
    })) << historyRows.size()
        << " order events";
    EXPECT_EQ(eventsOf(moved->orderID),
              (std::vector<OrderStatus>{OrderStatus::new_, OrderStatus::accepted, OrderStatus::replaced}));
    EXPECT_EQ(eventsOf(cancelled->orderID),
              (std::vector<OrderStatus>{OrderStatus::new_, OrderStatus::accepted, OrderStatus::cancelled}));

    // A limit the platform fills in two parts, 3 then 4 of its 7.
    root.executor()->placeOrder(eurUsdDayOrder(OrderType::limit, MarketOperationType::buy, 7, 1.08));
    ASSERT_TRUE(waitFor([&] { return tradeRows.size() == 9; })) << tradeRows.size() << " trades";

    // A close of one of the day's positions.
    std::shared_ptr<const Position> open;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& position : cache.positionsDictionary.allValues()) {
            if (position && position->symbolID == SymbolID(1, 1001)) {
                open = position;
            }
        }
        return open != nullptr;
    }));
    root.executor()->closePosition(*open);
    ASSERT_TRUE(waitFor([&] { return tradeRows.size() == 10; })) << tradeRows.size() << " trades";

    // The live rows, once every event of the day is in: the scenario's five
    // trades and order events, and the day's.
    ASSERT_TRUE(waitFor([&] {
        return historyLines().size() == historyRows.size() && historyRows.size() >= 5 + 16;
    })) << historyRows.size()
        << " order events";
    const std::multiset<std::string> liveTrades = tradeLines();
    const std::multiset<std::string> liveHistory = historyLines();

    // The user picks the daily period again: each panel asks the platform
    // for the day's report, which lists the same rows.
    const auto pickDaily = [](ReportTableViewController& panel) {
        const auto& periods = panel.datePeriodControl->availablePeriods;
        const auto daily = std::find(periods.begin(), periods.end(), DatePeriodControl::PeriodType::daily);
        ASSERT_NE(daily, periods.end());
        panel.datePeriodControl->selectPeriod(static_cast<int>(daily - periods.begin()));
    };
    // The reply's rows are new ones: the live rows are held here, so that
    // no new row takes the place of one of them.
    std::vector<RowItemPtr> liveRows(tradeRows.begin(), tradeRows.end());
    liveRows.insert(liveRows.end(), historyRows.begin(), historyRows.end());
    const auto reloaded = [&liveRows](std::span<const RowItemPtr> rows) {
        return std::none_of(rows.begin(), rows.end(), [&](const RowItemPtr& row) {
            return std::find(liveRows.begin(), liveRows.end(), row) != liveRows.end();
        });
    };
    ASSERT_NO_FATAL_FAILURE(pickDaily(trades));
    ASSERT_NO_FATAL_FAILURE(pickDaily(history));
    ASSERT_TRUE(waitFor([&] { return reloaded(tradeRows) && tradeLines() == liveTrades; }))
        << testing::PrintToString(tradeLines()) << " after the reload, live "
        << testing::PrintToString(liveTrades);
    ASSERT_TRUE(waitFor([&] { return reloaded(historyRows) && historyLines() == liveHistory; }))
        << testing::PrintToString(historyLines()) << " after the reload, live "
        << testing::PrintToString(liveHistory);
    // A market order's events before its fill have no price: blank from
    // either source, never a price of zero.
    for (const std::string& line : liveHistory) {
        EXPECT_FALSE(line.ends_with("@ 0.00000") || line.ends_with("@ 0.00")) << line;
    }
    EXPECT_EQ(tradeRows.size(), 10u);
    // Each fill's event shows the quantity it filled, from either source.
    for (const char* fill : {" Event_partialFilled general.or_type_limit 3.00 @ 1.08410",
                             " Event_Filled general.or_type_limit 4.00 @ 1.08420"}) {
        EXPECT_TRUE(std::any_of(liveHistory.begin(), liveHistory.end(),
                                [fill](const std::string& line) { return line.ends_with(fill); }))
            << fill << " in " << testing::PrintToString(liveHistory);
    }
}

// Orders History lists each order event once, whichever reaches the panel
// first: the event or the report that lists it. The events under way are
// a market buy of 7 (new, accepted, partly and wholly filled), a limit
// moved, a limit cancelled and a position closed; the panel's report is
// made before them (its reply held while they come) or after them (the
// events held until the report is made, then let go before its reply), by
// the panel's opening, a reload of the day and a reconnection. The rows
// are counted per event against the day's report as a panel opened once
// all is quiet reads it.
TEST_F(ReportPanelsSimulatorTest, TheOrdersHistoryListsEachEventOnceWhateverReachesItFirst) {
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "orders-history-once-test"));
    ASSERT_TRUE(waitFor([] { return test::session().dataCache()->mainUsersAccount() != nullptr; }));
    const std::shared_ptr<NotificationCenter> center = root.panelContext().notifications;

    // Every order event and trade the session announces.
    std::vector<std::shared_ptr<const Order>> told;
    const auto events = observe(center, StoreNotification::operationChange(), [&](const Notification& note) {
        if (const auto* order = note.objectAs<std::shared_ptr<const Order>>(); order && *order) {
            told.push_back(*order);
        }
    });
    double traded = 0;
    const auto trades = observe(center, StoreNotification::addTrade(), [&](const Notification& note) {
        if (const auto* trade = note.objectAs<std::shared_ptr<const Trade>>(); trade && *trade) {
            traded += (*trade)->amountDouble().value_or(0);
        }
    });
    int reconnections = 0;
    const auto reconnected =
        observe(NotificationCenter::defaultCenter(), SessionNotification::endOfReconnect(),
                [&](const Notification&) { ++reconnections; });
    const auto toldLast = [&](std::int64_t orderID, OrderStatus kind) {
        return std::any_of(told.begin(), told.end(), [&](const std::shared_ptr<const Order>& order) {
            return order->orderID == orderID && order->executionType == kind;
        });
    };

    const auto newOrder = [](OrderType type, double amount, std::optional<double> price = std::nullopt) {
        return eurUsdDayOrder(type, MarketOperationType::buy, amount, price);
    };
    // The session's cache of the moment: a reconnection brings a new one.
    const auto working = [](double price) -> std::shared_ptr<const Order> {
        for (const auto& held : test::session().dataCache()->ordersDictionary.allValues()) {
            if (held && held->orderType == OrderType::limit &&
                std::abs(held->price().doubleValue() - price) < 1e-9 &&
                held->status == OrderStatus::accepted) {
                return held;
            }
        }
        return nullptr;
    };
    const auto position = []() -> std::shared_ptr<const Position> {
        for (const auto& held : test::session().dataCache()->positionsDictionary.allValues()) {
            if (held && held->symbolID == SymbolID(1, 1001)) {
                return held;
            }
        }
        return nullptr;
    };

    // What a panel shows, one line per row: counted, never keyed.
    const auto cell = [](const QuickTableAdapter& adapter, const RowItem& row, const char* column) {
        const auto item = adapter.columnsDictionary.column(column);
        return item && item->stringValue ? item->stringValue(row).value_or("") : std::string();
    };
    const auto linesOf = [&](const OrdersHistoryTableViewController& panel) {
        std::map<std::string, int> lines;
        const auto& adapter = *panel.quickTable()->adapter();
        for (const auto& row : adapter.arrayRowItems) {
            if (row->order() != nullptr) {
                ++lines[std::to_string(row->order()->orderID) + " " +
                        cell(adapter, *row, "panel.OrderBook.Event") + " " +
                        cell(adapter, *row, "panel.orders.quantity") + " @ " +
                        cell(adapter, *row, "panel.orders.price")];
            }
        }
        return lines;
    };
    // The scenario's order 7002 is listed by the report alone.
    const auto reportShown = [](const OrdersHistoryTableViewController& panel) {
        const auto& rows = panel.quickTable()->adapter()->arrayRowItems;
        return std::any_of(rows.begin(), rows.end(), [](const RowItemPtr& row) {
            return row->order() && row->order()->orderID == 7002;
        });
    };
    const auto openPanel = [&root] {
        auto panel = std::make_unique<OrdersHistoryTableViewController>(root.panelContext());
        panel->isNewController = true;
        panel->loadViewIfNeeded();
        return panel;
    };
    const auto reportRequests = [this] { return receivedCount(MessageID::reportGroupRequest); };

    enum class Load { opening, reload, reconnection };
    enum class Made { beforeTheEvents, afterTheEvents };
    struct Case {
        Load load;
        Made made;
        const char* what;
    };
    const Case cases[] = {
        {Load::opening, Made::beforeTheEvents, "opened, its report made before the events"},
        {Load::opening, Made::afterTheEvents, "opened, its report made after the events"},
        {Load::reload, Made::beforeTheEvents, "reloaded, its report made before the events"},
        {Load::reload, Made::afterTheEvents, "reloaded, its report made after the events"},
        {Load::reconnection, Made::beforeTheEvents, "reconnected, its report made before the events"},
        {Load::reconnection, Made::afterTheEvents, "reconnected, its report made after the events"},
    };
    double price = 0.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two limits far below the market and a position, before the case.
        const double moved = price;
        const double cancelled = price + 0.01;
        price += 0.02;
        root.executor()->placeOrder(newOrder(OrderType::limit, 1, moved));
        root.executor()->placeOrder(newOrder(OrderType::limit, 2, cancelled));
        const double before = traded;
        root.executor()->placeOrder(newOrder(OrderType::market, 1));
        std::shared_ptr<const Order> toMove;
        std::shared_ptr<const Order> toCancel;
        ASSERT_TRUE(waitFor([&] {
            toMove = working(moved);
            toCancel = working(cancelled);
            return toMove && toCancel && traded == before + 1 && position();
        }));

        // The panel reloaded or reconnected shows the day already.
        std::unique_ptr<OrdersHistoryTableViewController> panel;
        if (c.load != Load::opening) {
            panel = openPanel();
            ASSERT_TRUE(waitFor([&] { return reportShown(*panel); }));
        }
        // The load: its report asked for and its reply held.
        const auto startTheLoad = [&] {
            const std::size_t asked = reportRequests();
            sim_->controls().hold(sim::MessageMatch::ofType(MessageID::reportGroupResponse));
            switch (c.load) {
            case Load::opening: panel = openPanel(); break;
            case Load::reload: {
                const auto& periods = panel->datePeriodControl->availablePeriods;
                const auto daily =
                    std::find(periods.begin(), periods.end(), DatePeriodControl::PeriodType::daily);
                ASSERT_NE(daily, periods.end());
                panel->datePeriodControl->selectPeriod(static_cast<int>(daily - periods.begin()));
                break;
            }
            case Load::reconnection: {
                const int reconnectionsBefore = reconnections;
                sim_->outage(std::chrono::milliseconds(200));
                ASSERT_TRUE(waitFor(
                    [&] {
                        return reconnections > reconnectionsBefore &&
                               test::session().sessionStatus() == SessionStatus::ready;
                    },
                    std::chrono::seconds(30)));
                break;
            }
            }
            ASSERT_TRUE(waitFor([&] { return reportRequests() > asked; })) << "the report is asked for";
        };
        // The events under way: a market buy of 7, a limit moved, another
        // cancelled and the position closed.
        const std::size_t toldBefore = told.size();
        const auto trade = [&] {
            const double tradedBefore = traded;
            root.executor()->placeOrder(newOrder(OrderType::market, 7));
            ASSERT_TRUE(waitFor([&] { return traded == tradedBefore + 7; })) << traded - tradedBefore;
            Order replacement = *toMove;
            replacement.setPrice(Decimal::fromDouble(moved + 0.005));
            root.executor()->modifyOrder(replacement);
            root.executor()->cancelOrder(*toCancel);
            const std::shared_ptr<const Position> open = position();
            ASSERT_TRUE(open);
            const double tradedBeforeClose = traded;
            root.executor()->closePosition(*open);
            ASSERT_TRUE(waitFor([&] { return traded > tradedBeforeClose; }));
            ASSERT_TRUE(sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::cancelOrder),
                                             std::chrono::seconds(5)));
        };
        const auto allTold = [&] {
            const std::vector<std::shared_ptr<const Order>> since(told.begin() + toldBefore, told.end());
            const auto filled = std::count_if(since.begin(), since.end(), [](const auto& order) {
                return order->executionType == OrderStatus::filled;
            });
            return filled >= 2 && toldLast(toMove->orderID, OrderStatus::replaced) &&
                   toldLast(toCancel->orderID, OrderStatus::cancelled);
        };
        if (c.made == Made::beforeTheEvents) {
            ASSERT_NO_FATAL_FAILURE(startTheLoad());
            ASSERT_NO_FATAL_FAILURE(trade());
            ASSERT_TRUE(waitFor(allTold)) << "the events reach the panel while its report loads";
        } else {
            sim_->controls().hold(sim::MessageMatch::ofType(MessageID::openOrder));
            ASSERT_NO_FATAL_FAILURE(trade());
            ASSERT_NO_FATAL_FAILURE(startTheLoad());
        }
        // The held frames go in the order they were held: the events, then
        // the report's reply.
        sim_->releaseHeld();
        ASSERT_TRUE(
            waitFor([&] { return reportShown(*panel) && (c.load == Load::reconnection || allTold()); }));

        // The day's report, read by a panel opened when nothing is under way.
        const auto quiet = openPanel();
        ASSERT_TRUE(waitFor([&] { return reportShown(*quiet); }));
        const std::map<std::string, int> day = linesOf(*quiet);
        EXPECT_TRUE(std::all_of(day.begin(), day.end(), [](const auto& line) { return line.second == 1; }))
            << testing::PrintToString(day);
        // The lines listed other than once, as the panel and the report count them.
        const auto difference = [&day](const std::map<std::string, int>& shown) {
            std::string text;
            std::map<std::string, int> all = day;
            all.insert(shown.begin(), shown.end());
            for (const auto& [line, count] : all) {
                const auto listed = day.find(line);
                const auto found = shown.find(line);
                const int inDay = listed == day.end() ? 0 : listed->second;
                const int inPanel = found == shown.end() ? 0 : found->second;
                if (inDay != inPanel) {
                    text += line + ": " + std::to_string(inPanel) + " rows, the report " +
                            std::to_string(inDay) + "\n";
                }
            }
            return text;
        };
        ASSERT_TRUE(waitFor([&] { return linesOf(*panel) == day; })) << difference(linesOf(*panel));
    }
}

// The order tables write a moment in one date text: the scenario's order
// 7001 is created at 10:00 of the day, the moment of its trade 5001.
TEST_F(ReportPanelsSimulatorTest, BothOrderTablesWriteAMomentInTheSameDateText) {
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "order-tables-dates-test"));
    ASSERT_TRUE(waitFor([] { return test::session().dataCache()->mainUsersAccount() != nullptr; }));

    FilledOrdersTableViewController trades(root.panelContext());
    trades.isNewController = true;
    trades.loadViewIfNeeded();
    OrdersHistoryTableViewController history(root.panelContext());
    history.isNewController = true;
    history.loadViewIfNeeded();
    const auto cellOf = [](const QuickTableAdapter& adapter, const char* column,
                           const std::function<bool(const RowItem&)>& pick) -> std::optional<std::string> {
        const auto item = adapter.columnsDictionary.column(column);
        for (const auto& row : adapter.arrayRowItems) {
            if (item && item->stringValue && pick(*row)) {
                return item->stringValue(*row);
            }
        }
        return std::nullopt;
    };
    std::optional<std::string> traded;
    std::optional<std::string> created;
    ASSERT_TRUE(waitFor([&] {
        traded = cellOf(*trades.quickTable()->adapter(), "panel.NewTrades.Time/Date", [](const RowItem& row) {
            const auto* shown = dynamic_cast<const FilledOrdersRowItem*>(&row);
            return shown && shown->trade() && shown->trade()->tradeID == 5001;
        });
        created =
            cellOf(*history.quickTable()->adapter(), "panel.orders.dateTimeHistory", [](const RowItem& row) {
                return row.order() && row.order()->orderID == 7001 &&
                       row.order()->executionType == OrderStatus::new_;
            });
        return traded && created;
    }));
    EXPECT_EQ(*created, *traded);
    // The short date and medium time of the terminal's locale and zone.
    std::optional<Date> moment;
    for (const auto& row : trades.quickTable()->adapter()->arrayRowItems) {
        const auto* shown = dynamic_cast<const FilledOrdersRowItem*>(row.get());
        if (shown && shown->trade() && shown->trade()->tradeID == 5001) {
            moment = shown->trade()->createdDate;
        }
    }
    ASSERT_TRUE(moment);
    EXPECT_EQ(*traded, FormatType::stringFromDateShortDateMediumTime(*moment));
}

} // namespace
} // namespace quantelo
