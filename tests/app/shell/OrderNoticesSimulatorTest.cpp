// End to end over the demo platform, as the executable runs the terminal:
// the demo fills a market buy of 7 lots of EUR/USD in two parts, 3 at
// 1.08410 and 4 at 1.08420. Each fill's notice tells that fill, the quantity
// and price the Filled Orders list for it; then Shift+Ctrl+X closes every
// position with market orders sent without a price, whose notices tell no
// price of 0. Every order text the Event Log keeps and every notice names
// its instrument as the terminal names it elsewhere.

#include "TerminalRunFixture.h"

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/views/EmptyContentView.h"
#include "foundation/dates/DateUtils.h"
#include "platform/SerialQueue.h"
#include "platform/TerminalNotices.h"
#include "properties/model/PropertyType.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "reports/EventLogRowItem.h"
#include "reports/EventLogTableViewController.h"
#include "reports/ReportTableViewController.h"
#include "reports/orders/FilledOrdersTableViewController.h"
#include "reports/orders/OrdersHistoryTableViewController.h"
#include "services/EventItem.h"
#include "services/EventKeyValue.h"
#include "shell/MainWindow.h"
#include "support/Patience.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/RowItem.h"
#include "tables/engine/view/QuickTable.h"
#include "trading/Order.h"
#include "trading/Trade.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/orders/FilledOrdersRowItem.h"
#include "trading/orders/FilledOrdersTableAdapter.h"
#include "trading/orders/OrdersHistoryTableAdapter.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/panel/BaseViewController.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quantelo::order_notices_sim {
namespace {

using terminal_run::choosable;
using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::shownWindows;
using terminal_run::Step;

constexpr std::int32_t kRoute = 1;
constexpr std::int64_t kAccount = 1001;
constexpr std::int64_t kEurUsd = 1001;
// The platform's order ids start here: the orders of this run.
constexpr std::int64_t kFirstOrder = 900001;

// The instruments of the demo account's orders and positions, as the
// terminal names them.
const std::map<std::int64_t, std::string> kNames = {{1001, "EUR/USD"}, {1002, "GBP/USD"}, {2001, "ESH7"}};

template <class Panel>
Panel* shownPanel() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* panel = dynamic_cast<Panel*>(widget); panel != nullptr && panel->isVisible()) {
            return panel;
        }
    }
    return nullptr;
}

// The shown floating window of the panel, or null.
TabWindowController* floatingWindowOf(const BaseViewController* panel) {
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        if (panel != nullptr && window->contentPanel() == panel) {
            return window;
        }
    }
    return nullptr;
}

// The box that has the keys now, or null.
Alert* openBox() {
    auto* box = dynamic_cast<Alert*>(QApplication::activeModalWidget());
    return box != nullptr && box->isVisible() ? box : nullptr;
}

// The texts of every notice of the terminal's own that shows, in turn.
class NoticeWatch : public QObject {
public:
    NoticeWatch() { qApp->installEventFilter(this); }
    ~NoticeWatch() override { qApp->removeEventFilter(this); }
    std::vector<std::string> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* notice = dynamic_cast<TerminalNotice*>(watched)) {
                std::string text;
                for (const QLabel* line : notice->findChildren<QLabel*>()) {
                    text += line->text().toStdString() + "\n";
                }
                shown.push_back(text);
            }
        }
        return false;
    }
};

// The Event Log's entries, in the order shown.
std::vector<std::shared_ptr<const EventItem>> eventLog() {
    std::vector<std::shared_ptr<const EventItem>> events;
    auto* panel = shownPanel<EventLogTableViewController>();
    if (panel == nullptr) {
        return events;
    }
    for (const auto& row : panel->quickTable()->displayRows()) {
        if (const EventItem* event = EventLogRowItem::eventOf(*row)) {
            events.push_back(std::shared_ptr<const EventItem>(row, event));
        }
    }
    return events;
}

// The order an entry tells of, or null.
const Order* orderOf(const EventItem& event) {
    const auto* order = std::any_cast<std::shared_ptr<const Order>>(&event.eventObject);
    return order != nullptr && *order ? order->get() : nullptr;
}

std::optional<std::string> rowValue(const EventItem& event, const std::string& key) {
    for (const EventKeyValue& row : event.rows.value_or(std::vector<EventKeyValue>{})) {
        if (row.key == key) {
            return row.value;
        }
    }
    return std::nullopt;
}

// The fill entries of the run's orders: (order id, summary text).
std::vector<std::pair<std::int64_t, std::string>> fillNotices() {
    std::vector<std::pair<std::int64_t, std::string>> fills;
    for (const auto& event : eventLog()) {
        const Order* order = orderOf(*event);
        if (event->eventType == EventType::filled && order != nullptr && order->orderID >= kFirstOrder) {
            fills.emplace_back(order->orderID, event->informationText.value_or(""));
        }
    }
    return fills;
}

// The Filled Orders' trades of the run's orders: order id and the
// "quantity@price" of each, as its row reads them.
std::multimap<std::int64_t, std::string> filledTrades() {
    std::multimap<std::int64_t, std::string> trades;
    auto* panel = shownPanel<FilledOrdersTableViewController>();
    if (panel == nullptr) {
        return trades;
    }
    const FilledOrdersTableAdapter& adapter = *panel->adapter();
    const auto text = [&adapter](const char* column, const RowItem& row) {
        const auto item = adapter.columnsDictionary.column(column);
        return item && item->stringValue ? item->stringValue(row).value_or("") : std::string();
    };
    for (const auto& row : adapter.arrayRowItems) {
        const auto* item = dynamic_cast<const FilledOrdersRowItem*>(row.get());
        const Trade* trade = item != nullptr ? item->trade() : nullptr;
        if (trade != nullptr && trade->orderID >= kFirstOrder) {
            trades.emplace(trade->orderID,
                           text("panel.NewTrades.Amount", *row) + "@" + text("panel.NewTrades.Price", *row));
        }
    }
    return trades;
}

class OrderNoticesSimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    void SetUp() override {
        TerminalRunFixture::SetUp();
        notices_ = std::make_unique<NoticeWatch>();
    }
    void TearDown() override {
        notices_.reset();
        TerminalRunFixture::TearDown();
    }

    sim::Scenario platform() const override {
        return test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            json["quotes"].erase("randomWalkMilliseconds");
        });
    }

    // The market buy from the order entry panel, as its user places it.
    static void buyFromOrderEntry(const char* quantity) {
        auto* entry = shownPanel<OrderEntryViewController>();
        ASSERT_NE(entry, nullptr);
        const auto found = entry->marketOperationsDynPropertyDict.find(PropertyType::account);
        ASSERT_NE(found, entry->marketOperationsDynPropertyDict.end());
        const auto selector = std::dynamic_pointer_cast<SelectAccountDynProperty>(found->second);
        ASSERT_NE(selector, nullptr);
        if (selector->value() != kAccount) {
            selector->accountSelected(kAccount);
        }
        MarketOperationsBuilder& order = *entry->builder();
        ASSERT_EQ(order.symbolID, SymbolID(kRoute, kEurUsd)) << "the panel opens on EUR/USD";
        order.side = MarketOperationType::buy;
        order.orderType = OrderType::market;
        order.validity = OrderValidity::day;
        order.amount = Decimal::fromString(quantity);
        entry->rebuildProperties(false);
        entry->validate(ValidationLevel::level1);
        ASSERT_FALSE(entry->error()) << *entry->error();
        entry->tradeButton->click();
    }

    // Shift+Ctrl+X in the order entry's window, as a keyboard gives it: down
    // in the window, up once its question has the keys, answered Yes.
    void closeEverything(std::vector<Step>& steps) {
        const auto window = [] {
            TabWindowController* shown = floatingWindowOf(shownPanel<OrderEntryViewController>());
            return shown != nullptr ? static_cast<QWidget*>(shown) : nullptr;
        };
        steps.push_back({"Shift+Ctrl+X goes down in the order entry's window",
                         [window] {
                             QWidget* shown = window();
                             if (shown == nullptr || QApplication::activeWindow() == shown) {
                                 return shown != nullptr;
                             }
                             shown->activateWindow();
                             return false;
                         },
                         [this] {
                             pressing_ = true;
                             // From a timer of its own: the question's event
                             // loop runs inside the press, and the steps with it.
                             QTimer::singleShot(0, [this, target = QPointer<QWindow>(
                                                              QApplication::activeWindow()->windowHandle())] {
                                 if (target) {
                                     QTest::keyPress(target, Qt::Key_X, kShiftCtrl);
                                 }
                                 pressing_ = false;
                             });
                         }});
        steps.push_back({"the question of Shift+Ctrl+X", [] { return openBox() != nullptr; },
                         [] {
                             Alert* box = openBox();
                             EXPECT_NE(
                                 box->message.value_or(QString()).toStdString().find("Close all positions"),
                                 std::string::npos);
                             QTest::keyRelease(box->windowHandle(), Qt::Key_X, kShiftCtrl);
                             QTest::mouseClick(box->yesButton, Qt::LeftButton);
                         }});
        steps.push_back(
            {"the press is through", [this] { return !pressing_ && openBox() == nullptr; }, nullptr});
    }

    static constexpr Qt::KeyboardModifiers kShiftCtrl = Qt::ShiftModifier | Qt::ControlModifier;
    std::unique_ptr<NoticeWatch> notices_;
    bool pressing_ = false;
    // What the step that waits last saw.
    std::string seen_;
};

// A price of 0 told for an order ("…0.50@0.00000", "…1@0").
bool tellsPriceOfZero(const std::string& text) {
    static const std::regex zero("@0(\\.0+)?(\\s|$)");
    return std::regex_search(text, zero);
}

TEST_F(OrderNoticesSimulatorTest, FillNoticesTellEachFillAndEveryOrderTextNamesItsInstrument) {
    std::vector<Step> steps = logOn();
    steps.push_back({"the menus of the panels",
                     [] {
                         return choosable(menuItemTitled("panel.menu.OrderEntry")) &&
                                choosable(menuItemTitled("panel.trades")) &&
                                choosable(menuItemTitled("panel.EventLog.NamePanel"));
                     },
                     [this] {
                         // The demo's prices stand still: the pair's first.
                         sim_->setQuote(kRoute, kEurUsd, 1.0842, 1.0844);
                         menuItemTitled("panel.EventLog.NamePanel")->trigger();
                         menuItemTitled("panel.trades")->trigger();
                         menuItemTitled("panel.menu.OrderEntry")->trigger();
                     }});
    steps.push_back({"the panels open",
                     [] {
                         auto* entry = shownPanel<OrderEntryViewController>();
                         auto* log = shownPanel<EventLogTableViewController>();
                         return entry != nullptr &&
                                shownPanel<FilledOrdersTableViewController>() != nullptr &&
                                entry->marketOperationsDynPropertyDict.count(PropertyType::account) != 0 &&
                                entry->tradeButton->isEnabled() && log != nullptr &&
                                log->loadsInFlight() == 0;
                     },
                     [] { buyFromOrderEntry("7"); }});

    // The two fills, in the Filled Orders and the Event Log: each fill's
    // notice tells the quantity and the price of its trade.
    steps.push_back(
        {"the buy's two fills",
         [this] {
             Alert* box = openBox();
             seen_ = std::string(box != nullptr ? "a box: " + box->message.value_or(QString()).toStdString()
                                                : std::string("no box")) +
                     ", " + std::to_string(receivedCount(MessageID::newOrder)) + " orders sent, " +
                     std::to_string(eventLog().size()) + " entries, " + std::to_string(fillNotices().size()) +
                     " fill entries, " + std::to_string(filledTrades().size()) + " trades";
             return fillNotices().size() == 2 && filledTrades().size() == 2;
         },
         [] {
             std::multiset<std::string> told;
             for (const auto& [id, text] : fillNotices()) {
                 const auto at = text.find('@');
                 ASSERT_NE(at, std::string::npos) << text;
                 const auto start = text.rfind(' ', at);
                 const auto end = text.find_first_of(" \n", at);
                 told.insert(text.substr(start + 1, end - start - 1));
             }
             std::multiset<std::string> traded;
             for (const auto& [id, fill] : filledTrades()) {
                 traded.insert(fill);
             }
             EXPECT_EQ(told, traded);
             EXPECT_EQ(traded, (std::multiset<std::string>{"3.00@1.08410", "4.00@1.08420"}));
         }});

    // Every position closed by market orders without a price.
    closeEverything(steps);
    steps.push_back({"the closing orders filled",
                     [] {
                         std::set<std::int64_t> closed;
                         for (const auto& event : eventLog()) {
                             const Order* order = orderOf(*event);
                             if (event->eventType == EventType::filled && order != nullptr &&
                                 !order->isOpen) {
                                 closed.insert(order->symbolID ? order->symbolID->tradableID() : 0);
                             }
                         }
                         return closed == std::set<std::int64_t>{1001, 1002, 2001};
                     },
                     nullptr});
    steps.push_back({"the end", [] { return true; },
                     [this] {
                         // The entries of orders and positions: the order's
                         // summary names the instrument; every order or
                         // position entry has its instrument row.
                         int orders = 0;
                         int requests = 0;
                         for (const auto& event : eventLog()) {
                             const Order* order = orderOf(*event);
                             const std::optional<std::string> instrument =
                                 rowValue(*event, "event_Instrument");
                             const std::string summary = event->informationText.value_or("");
                             if (order != nullptr) {
                                 ++orders;
                                 ASSERT_TRUE(order->symbolID);
                                 const std::string& name = kNames.at(order->symbolID->tradableID());
                                 EXPECT_NE(summary.find(" " + name + " ("), std::string::npos) << summary;
                                 EXPECT_EQ(instrument.value_or("none"), name) << event->title;
                                 EXPECT_FALSE(tellsPriceOfZero(summary)) << summary;
                             } else if (event->eventType == EventType::request) {
                                 ++requests;
                                 bool known = false;
                                 for (const auto& [id, name] : kNames) {
                                     known = known || instrument == name;
                                 }
                                 EXPECT_TRUE(known) << event->title << ": " << instrument.value_or("none");
                             }
                         }
                         // Placed, accepted, two fills; the closes and cancels.
                         EXPECT_GE(orders, 10);
                         EXPECT_GE(requests, 4);
                         // The notices in the corner of the screen, if the
                         // desktop left them to the terminal: the same texts.
                         for (const std::string& notice : notices_->shown) {
                             if (notice.find("Account: ") == std::string::npos) {
                                 continue;
                             }
                             bool named = false;
                             for (const auto& [id, name] : kNames) {
                                 named = named || notice.find(" " + name + " (") != std::string::npos;
                             }
                             EXPECT_TRUE(named) << notice;
                             EXPECT_FALSE(tellsPriceOfZero(notice)) << notice;
                         }
                         mainWindow()->close();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0) << seen_;
}

// The Filled Orders opened and the buy placed at once, as a quick trader
// does, on a terminal whose main thread is slow: the platform answers the
// panel's trades report before the buy, and the report's reply reaches the
// panel only after the buy's fills. The fills stay in the panel beside the
// report's rows, once each.
TEST_F(OrderNoticesSimulatorTest, FillsThatComeWhileTheFilledOrdersLoadTheirReportStayInThem) {
    std::vector<Step> steps = logOn();
    steps.push_back({"the menus of the panels",
                     [] {
                         return choosable(menuItemTitled("panel.menu.OrderEntry")) &&
                                choosable(menuItemTitled("panel.trades"));
                     },
                     [this] {
                         sim_->setQuote(kRoute, kEurUsd, 1.0842, 1.0844);
                         menuItemTitled("panel.menu.OrderEntry")->trigger();
                     }});
    steps.push_back(
        {"the order entry is ready",
         [] {
             auto* entry = shownPanel<OrderEntryViewController>();
             return entry != nullptr &&
                    entry->marketOperationsDynPropertyDict.count(PropertyType::account) != 0 &&
                    entry->tradeButton->isEnabled();
         },
         [this] {
             menuItemTitled("panel.trades")->trigger();
             auto* panel = shownPanel<FilledOrdersTableViewController>();
             ASSERT_NE(panel, nullptr) << "the panel shows as its menu item is chosen";
             const std::shared_ptr<DataCache> cache = panel->panelContext().lookups.dataCache();
             ASSERT_NE(cache, nullptr);
             // The main thread is busy from here until the buy's fills are in
             // the session: what the platform sends meanwhile waits for it.
             // First the panel's report requests leave (their queue runs in
             // turn), then the buy.
             const auto asked = std::make_shared<std::atomic<bool>>(false);
             ReportTableViewController::reportQueue()->async([asked] { *asked = true; });
             const auto deadline = test::deadlineAfter(std::chrono::seconds(20));
             const auto busyUntil = [&deadline](const std::function<bool()>& done) {
                 while (!done() && std::chrono::steady_clock::now() < deadline) {
                     std::this_thread::sleep_for(std::chrono::milliseconds(2));
                 }
                 return done();
             };
             ASSERT_TRUE(busyUntil([asked] { return asked->load(); })) << "the report requests left";
             buyFromOrderEntry("7");
             ASSERT_TRUE(busyUntil([&cache] {
                 int fills = 0;
                 for (const auto& trade : cache->tradesDictionary.allValues()) {
                     fills += trade && trade->orderID >= kFirstOrder ? 1 : 0;
                 }
                 return fills == 2;
             })) << "the buy's fills reached the session";
             // The platform made every trades report before the buy.
             bool bought = false;
             int reports = 0;
             for (const auto& received : sim_->received()) {
                 const Message& message = *received.message;
                 if (message.type() == static_cast<int16_t>(rawValue(MessageID::newOrder))) {
                     bought = true;
                 } else if (message.type() == static_cast<int16_t>(rawValue(MessageID::reportGroupRequest)) &&
                            getInt32(message, FieldID::reportId) ==
                                ReportTableViewController::tradesReportID) {
                     ++reports;
                     EXPECT_FALSE(bought) << "a trades report asked after the buy";
                 }
             }
             EXPECT_GE(reports, 1);
         }});
    steps.push_back({"the report's rows in the panel",
                     [this] {
                         auto* panel = shownPanel<FilledOrdersTableViewController>();
                         int reported = 0;
                         for (const auto& row : panel->adapter()->arrayRowItems) {
                             const auto* item = dynamic_cast<const FilledOrdersRowItem*>(row.get());
                             const Trade* trade = item != nullptr ? item->trade() : nullptr;
                             reported += trade != nullptr && trade->orderID < kFirstOrder ? 1 : 0;
                         }
                         seen_ = std::to_string(reported) + " of the report's rows, " +
                                 std::to_string(filledTrades().size()) + " of the buy's";
                         return reported == 5 && !panel->loadingView()->isLoading();
                     },
                     [] {
                         std::multiset<std::string> traded;
                         for (const auto& [id, fill] : filledTrades()) {
                             traded.insert(fill);
                         }
                         EXPECT_EQ(traded, (std::multiset<std::string>{"3.00@1.08410", "4.00@1.08420"}));
                         mainWindow()->close();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0) << seen_;
}

// The platform's report answers are held until the test lets them go: the
// order events of a buy placed meanwhile reach the panel while it loads.
class OrdersHistoryLoadSimulatorTest : public OrderNoticesSimulatorTest {
protected:
    sim::Scenario platform() const override {
        return test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            json["quotes"].erase("randomWalkMilliseconds");
        });
    }

    // The buy's rows in the Orders History and the report's, told in seen_.
    int boughtRows() {
        auto* panel = shownPanel<OrdersHistoryTableViewController>();
        if (panel == nullptr) {
            return 0;
        }
        int reported = 0;
        int bought = 0;
        for (const auto& row : panel->adapter()->arrayRowItems) {
            const Order* order = row ? row->order() : nullptr;
            if (order != nullptr) {
                (order->orderID < kFirstOrder ? reported : bought) += 1;
            }
        }
        seen_ = std::to_string(reported) + " of the report's rows, " + std::to_string(bought) +
                " of the buy's events, " + (panel->loadingView()->isLoading() ? "loading" : "loaded");
        return bought;
    }

    // Each of the buy's events once, its fill among them.
    static void expectTheBuysEventsOnce() {
        auto* panel = shownPanel<OrdersHistoryTableViewController>();
        ASSERT_NE(panel, nullptr);
        std::multiset<std::string> events;
        bool filled = false;
        for (const auto& row : panel->adapter()->arrayRowItems) {
            const Order* order = row ? row->order() : nullptr;
            if (order == nullptr || order->orderID < kFirstOrder) {
                continue;
            }
            const int kind = order->executionType ? static_cast<int>(*order->executionType) : -1;
            events.insert(std::to_string(kind) + "/" + order->filledAmount().stringValue() + "/" +
                          std::to_string(millisecondsSince1970(order->timestamp)));
            filled = filled || order->executionType == OrderStatus::filled;
        }
        EXPECT_TRUE(filled) << "the buy's fill";
        for (const std::string& event : events) {
            EXPECT_EQ(events.count(event), 1u) << "shown once: " << event;
        }
    }
};

TEST_F(OrdersHistoryLoadSimulatorTest, OrderEventsThatComeWhileTheOrdersHistoryLoadsItsReportStayInIt) {
    std::vector<Step> steps = logOn();
    steps.push_back({"the menus of the panels",
                     [] {
                         return choosable(menuItemTitled("panel.menu.OrderEntry")) &&
                                choosable(menuItemTitled("panel.orderHistory"));
                     },
                     [this] {
                         sim_->setQuote(kRoute, kEurUsd, 1.0842, 1.0844);
                         menuItemTitled("panel.menu.OrderEntry")->trigger();
                     }});
    const auto reportsAsked = [this] {
        std::size_t asked = 0;
        for (const auto& received : sim_->received()) {
            asked += received.message->type() == static_cast<int16_t>(rawValue(MessageID::reportGroupRequest))
                         ? 1
                         : 0;
        }
        return asked;
    };
    const auto askedBefore = std::make_shared<std::size_t>(0);
    steps.push_back({"the order entry is ready",
                     [] {
                         auto* entry = shownPanel<OrderEntryViewController>();
                         return entry != nullptr &&
                                entry->marketOperationsDynPropertyDict.count(PropertyType::account) != 0 &&
                                entry->tradeButton->isEnabled();
                     },
                     [this, askedBefore, reportsAsked] {
                         // The report's answers wait until the buy's events are in the panel.
                         sim_->controls().hold(sim::MessageMatch::ofType(MessageID::reportGroupResponse));
                         *askedBefore = reportsAsked();
                         menuItemTitled("panel.orderHistory")->trigger();
                         ASSERT_NE(shownPanel<OrdersHistoryTableViewController>(), nullptr)
                             << "the panel shows as its menu item is chosen";
                     }});
    steps.push_back({"the panel's report asked and loading",
                     [askedBefore, reportsAsked] {
                         auto* panel = shownPanel<OrdersHistoryTableViewController>();
                         return reportsAsked() > *askedBefore && panel != nullptr &&
                                panel->loadingView()->isLoading();
                     },
                     [] { buyFromOrderEntry("7"); }});
    steps.push_back({"the buy's events in the panel while its report is held",
                     [this] {
                         auto* panel = shownPanel<OrdersHistoryTableViewController>();
                         const std::shared_ptr<DataCache> cache = panel->panelContext().lookups.dataCache();
                         int fills = 0;
                         for (const auto& trade : cache->tradesDictionary.allValues()) {
                             fills += trade && trade->orderID >= kFirstOrder ? 1 : 0;
                         }
                         return fills == 2 && boughtRows() > 0;
                     },
                     [this] {
                         auto* panel = shownPanel<OrdersHistoryTableViewController>();
                         ASSERT_TRUE(panel->loadingView()->isLoading()) << "the report is held: " << seen_;
                         sim_->releaseHeld();
                     }});
    steps.push_back({"the report's answer in",
                     [this] {
                         boughtRows();
                         auto* panel = shownPanel<OrdersHistoryTableViewController>();
                         return !panel->loadingView()->isLoading();
                     },
                     [this, askedBefore, reportsAsked] {
                         // The report's own rows are of the platform's day, which
                         // is not the terminal's in every zone; the buy's are of now.
                         EXPECT_GT(boughtRows(), 0) << seen_;
                         expectTheBuysEventsOnce();
                         // One report per opening, not one for the panel's load
                         // and another for its first show.
                         EXPECT_EQ(reportsAsked() - *askedBefore, 1u);
                         mainWindow()->close();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0) << seen_;
}

} // namespace
} // namespace quantelo::order_notices_sim
