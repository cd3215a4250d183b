// End to end over the demo platform, as the executable runs the terminal:
// what a trader is told when a request is refused or cannot be made. A
// cancel the platform refuses with a business reject of a code the event
// log keeps quiet about ("Unknown order", as the demo answers for an order
// it no longer holds) is told beside the row's cancel button, on the
// panel's line and in a notice, and the row stays as it was. Market Depth's
// hot-key order of 13 lots, which the demo's risk desk refuses, is told on
// its order bar's line. After Log out, Market Depth, the order entry and
// the SuperDOM, those open then and those opened after it, show the
// not-live banner, and a press or a trading hot key says why once, asks
// nothing and sends nothing. Every panel and form that trades does so on
// both roads out of live: Log out, and the platform going away until it is
// back. A panel of every kind the terminal registers answers the trading
// keys on its own line, not live or refused, once; a kind without a line in
// one box.

#include "TerminalRunFixture.h"
#include "support/ChildRun.h"
#include "support/Patience.h"
#include "support/ProcessDataHome.h"

#include "support/TestPaths.h"

#include "cache/DataCache.h"
#include "chart/panel/ChartPanelViewController.h"
#include "chart/tradepanel/ChartTradingController.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlternativeButton.h"
#include "controls/buttons/QLButton.h"
#include "controls/buttons/QLTradeButton.h"
#include "controls/keys/HotKeyAction.h"
#include "controls/keys/KeyPress.h"
#include "controls/views/TooltipMenuItem.h"
#include "foundation/locale/LanguageSwitch.h"
#include "market/level2/MarketDepthTableRenderer.h"
#include "market/level2/MarketDepthTableViewController.h"
#include "market/level2/MarketDepthView.h"
#include "market/superdom/panel/SuperDOMViewController.h"
#include "market/watchlist/WatchListTableViewController.h"
#include "platform/SessionBus.h"
#include "platform/TerminalNotices.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/OrderEnums.h"
#include "settings/HotKeyManager.h"
#include "settings/HotKeyTradingPolicy.h"
#include "settings/Settings.h"
#include "shell/MainWindow.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/RowItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableButtonRenderer.h"
#include "trading/NotLiveBanner.h"
#include "trading/Order.h"
#include "trading/TradingMessageLine.h"
#include "trading/form/MainDynBuilderDelegate.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/orderentry/ModifyOrderViewController.h"
#include "trading/orderentry/OrderEntryViewController.h"
#include "trading/orderentry/SimpleOEController.h"
#include "trading/orders/WorkingOrdersTableViewController.h"
#include "trading/positions/ModifyPositionViewController.h"
#include "trading/positions/PositionsTableViewController.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/TabItem.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/main/RootViewController.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quantelo::trading_refusals_sim {
namespace {

using terminal_run::choosable;
using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::shownWindows;
using terminal_run::Step;

constexpr std::int64_t kUnknownOrder = 5002;
// The demo's buy limit order on EUR/USD, an opening order a trader modifies.
constexpr std::int64_t kLimitOrder = 5001;
constexpr const char* kUnknown = "Unknown order";
constexpr const char* kRiskDesk = "Refused by the risk desk";

// The panels of the kind shown in windows of their own, oldest first.
template <class Panel>
std::vector<Panel*> shownPanels() {
    std::vector<Panel*> panels;
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        if (auto* panel = dynamic_cast<Panel*>(window->contentPanel()); panel && panel->isVisible()) {
            panels.push_back(panel);
        }
    }
    return panels;
}

template <class Panel>
Panel* lastShown() {
    const std::vector<Panel*> panels = shownPanels<Panel>();
    return panels.empty() ? nullptr : panels.back();
}

RootViewController* rootView() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* root = dynamic_cast<RootViewController*>(widget)) {
            return root;
        }
    }
    return nullptr;
}

// The texts of the terminal's own notices as each was shown, for the run:
// a notice closes itself after a while, and on a busy machine a step may
// look only after that.
class NoticeWatch : public QObject {
public:
    NoticeWatch() { qApp->installEventFilter(this); }
    ~NoticeWatch() override { qApp->removeEventFilter(this); }

    // How many notices were shown in all.
    std::size_t count() const { return shown_.size(); }

    int saying(const std::string& text) const {
        int count = 0;
        for (const std::string& shown : shown_) {
            count += shown.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* box = qobject_cast<Alert*>(watched); box && box->isWindow()) {
            if (event->type() == QEvent::Show) {
                raised_.erase(box);
            } else if (event->type() == QEvent::ZOrderChange && box->isVisible()) {
                raised_.insert(box);
            }
        }
        if (event->type() == QEvent::Show) {
            if (auto* notice = qobject_cast<TerminalNotice*>(watched); notice && notice->isWindow()) {
                std::string text;
                for (const QLabel* label : notice->findChildren<QLabel*>()) {
                    text += label->text().toStdString() + "\n";
                }
                shown_.push_back(std::move(text));
            }
        }
        return false;
    }

public:
    // Whether the box was raised over the other windows since it showed.
    bool raisedSinceShown(const QObject* box) const { return raised_.count(box) != 0; }

private:
    std::vector<std::string> shown_;
    std::set<const QObject*> raised_;
};

NoticeWatch*& noticeWatch() {
    static NoticeWatch* watch = nullptr;
    return watch;
}

// How many of the run's notices said the text.
int noticesSaying(const std::string& text) { return noticeWatch() ? noticeWatch()->saying(text) : 0; }

// How many notices the run showed.
std::size_t noticesShown() { return noticeWatch() ? noticeWatch()->count() : 0; }

// Every shown box of the terminal, modal or not.
std::vector<Alert*> shownBoxes() {
    std::vector<Alert*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<Alert*>(widget); box && box->isVisible()) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

void savePicture(QWidget& window, const std::string& name) {
    window.grab().save(QString::fromStdString(
        (test::artefactFolder("shell") / ("trading-refusals-" + name + ".png")).string()));
}

// Whether the panel's hot keys hold the key with Shift+Ctrl.
bool bindsKey(BaseViewController& panel, Qt::Key key) {
    const std::shared_ptr<HotKeyManager>& hotKeys = panel.panelContext().hotKeys;
    const QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier | Qt::ControlModifier);
    return hotKeys && hotKeys->hotKeyForEvent(KeyPress::fromEvent(press), &panel) != nullptr;
}

// One panel of every kind the run's registry makes, each in a window of its
// own, as the panels the trader keeps open.
struct OpenedKind {
    std::string kind;
    QPointer<BaseViewController> panel;
};

class TradingRefusalsSimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    void SetUp() override {
        TerminalRunFixture::SetUp();
        notices_ = std::make_unique<NoticeWatch>();
        noticeWatch() = notices_.get();
    }
    void TearDown() override {
        noticeWatch() = nullptr;
        notices_.reset();
        TerminalRunFixture::TearDown();
    }
    std::unique_ptr<NoticeWatch> notices_;

    // The code of the platform's refusal of a cancel: the demo's quiet one
    // by default, which the event log leaves to the panel to tell.
    virtual int cancelRejectCode() const { return 0; }
    // Prices that stand still: no quote makes a form check its order again.
    virtual bool stillPrices() const { return false; }

    sim::Scenario platform() const override {
        return test::scenario(
            "demo.json", [code = cancelRejectCode(), still = stillPrices()](nlohmann::ordered_json& json) {
                if (still) {
                    json["quotes"].erase("randomWalkMilliseconds");
                }
                // The demo's answer to a cancel of an order it does not hold.
                json["rejects"].push_back({{"request", "cancelOrder"},
                                           {"role", "trade"},
                                           {"when", {{"orderId", kUnknownOrder}}},
                                           {"errorCode", code},
                                           {"comment", kUnknown}});
            });
    }

    static void openFromMenu(std::vector<Step>& steps, const char* titleKey, const std::string& what,
                             std::function<std::size_t()> count) {
        auto before = std::make_shared<std::size_t>(0);
        steps.push_back({"the menu item of " + what,
                         [titleKey] { return choosable(menuItemTitled(titleKey)); },
                         [titleKey, before, count] {
                             *before = count();
                             menuItemTitled(titleKey)->trigger();
                         }});
        steps.push_back({"a new " + what, [before, count] { return count() > *before; }, nullptr});
    }

    // The requests of the type the simulator got so far.
    std::size_t requestsOf(MessageID type) const { return receivedCount(type); }

    // A trading hot key pressed in the panel's window as the keyboard gives
    // it, from a timer of its own (a box it opens runs its loop inside the
    // press); a box that opens is refused and counted.
    // A press that `skip` says is not to be made is left out.
    void pressKey(std::vector<Step>& steps, const std::string& what, std::function<QWidget*()> window,
                  Qt::Key key, Qt::KeyboardModifiers modifiers, std::function<bool()> skip = {}) {
        steps.push_back({what + ": its window active",
                         [window, skip] {
                             if (skip && skip()) {
                                 return true;
                             }
                             QWidget* shown = window();
                             if (shown == nullptr || QApplication::activeWindow() == shown) {
                                 return shown != nullptr;
                             }
                             shown->activateWindow();
                             return false;
                         },
                         [this, key, modifiers, skip] {
                             if (skip && skip()) {
                                 return;
                             }
                             pressing_ = true;
                             QTimer::singleShot(0, [this, key, modifiers,
                                                    target = QPointer<QWindow>(
                                                        QApplication::activeWindow()->windowHandle())] {
                                 if (target) {
                                     QTest::keyClick(target, key, modifiers);
                                 }
                                 pressing_ = false;
                             });
                         }});
        steps.push_back({what + ": the press is through",
                         [this] {
                             // Modal or not, each box the press opens is
                             // noted once and shut.
                             for (Alert* box : shownBoxes()) {
                                 ++boxesOpened_;
                                 boxes_.push_back(
                                     {box->style(), box->message.value_or(QString()).toStdString(),
                                      noticeWatch() != nullptr && noticeWatch()->raisedSinceShown(box)});
                                 box->reject();
                             }
                             return !pressing_ && shownBoxes().empty();
                         },
                         nullptr});
    }

    struct BoxSeen {
        AlertStyle style;
        std::string message;
        // Raised over the windows (a notice among them) once shown.
        bool raised = false;
    };
    // What a key's answer is waited for by, and checked against, in a panel.
    struct Answered {
        std::function<bool(BaseViewController& panel)> ready;
        std::function<void(BaseViewController& panel, const std::string& what)> check;
    };
    // Opens one panel of every kind the run's registry makes, each in a
    // window of its own, into `opened`.
    void openEveryKind(std::vector<Step>& steps, std::shared_ptr<std::vector<OpenedKind>> opened);
    // The key (with Shift+Ctrl) pressed in each opened panel's window, its
    // line cleared before; each answer waited for and checked.
    void pressInEveryKind(std::vector<Step>& steps, std::shared_ptr<std::vector<OpenedKind>> opened,
                          Qt::Key key, const Answered& answered);
    bool skipping_ = false;
    int noticesSayingBefore_ = 0;
    std::vector<BoxSeen> boxes_;
    int boxesOpened_ = 0;
    bool pressing_ = false;

    void runARefusedCancel();
};

// The cancel button's rectangle in the row of the order, or none while the
// table draws none.
std::optional<QRectF> cancelButtonOf(WorkingOrdersTableViewController& panel, std::int64_t orderID) {
    QuickTable& table = *panel.quickTable();
    table.grab();
    for (const QuickTableCellRect& image : table.buttonRenderer().cellImgRects) {
        if (image.row && image.row->order() && image.row->order()->orderID == orderID && image.column &&
            image.column->identifier == WorkingOrdersTableViewController::kCancelColumn) {
            return image.rect;
        }
    }
    return std::nullopt;
}

bool showsOrder(WorkingOrdersTableViewController& panel, std::int64_t orderID) {
    for (const Order& order : panel.displayedOrders()) {
        if (order.orderID == orderID) {
            return true;
        }
    }
    return false;
}

// The run of a cancel the platform refuses: its refusal is told beside the
// row's cancel button, on the panel's line and in one notice of the
// terminal's own (the test's bus has no notification service, and a run
// without a bus has no bus at all), and the row stays as it was.
void TradingRefusalsSimulatorTest::runARefusedCancel() {
    std::vector<Step> steps = logOn();
    openFromMenu(steps, "panel.orders", "orders panel",
                 [] { return shownPanels<WorkingOrdersTableViewController>().size(); });
    std::optional<QRectF> button;
    std::optional<OrderStatus> statusBefore;
    steps.push_back({"the cancel button of the order's row",
                     [&] {
                         auto* panel = lastShown<WorkingOrdersTableViewController>();
                         button = panel ? cancelButtonOf(*panel, kUnknownOrder) : std::nullopt;
                         return button.has_value();
                     },
                     [&] {
                         auto* panel = lastShown<WorkingOrdersTableViewController>();
                         for (const Order& order : panel->displayedOrders()) {
                             if (order.orderID == kUnknownOrder) {
                                 statusBefore = order.status;
                             }
                         }
                         QTest::mouseClick(panel->quickTable(), Qt::LeftButton, Qt::NoModifier,
                                           button->center().toPoint());
                     }});
    // The confirmation, when the settings ask for it, is answered Yes.
    steps.push_back({"the cancel sent",
                     [&] {
                         auto* panel = lastShown<WorkingOrdersTableViewController>();
                         if (panel->confirmationAlert && panel->confirmationAlert->isVisible()) {
                             QTest::mouseClick(panel->confirmationAlert->yesButton, Qt::LeftButton);
                             return false;
                         }
                         return requestsOf(MessageID::cancelOrder) == 1;
                     },
                     nullptr});
    steps.push_back({"the refusal told",
                     [&] {
                         auto* panel = lastShown<WorkingOrdersTableViewController>();
                         return panel->messageLine() && panel->messageLine()->message() == kUnknown &&
                                panel->cancelRefusalPopover() != nullptr && noticesSaying(kUnknown) > 0;
                     },
                     [&] {
                         auto* panel = lastShown<WorkingOrdersTableViewController>();
                         EXPECT_EQ(noticesSaying(kUnknown), 1) << "one notice";
                         EXPECT_EQ(noticesShown(), 1u) << "no other notice";
                         EXPECT_TRUE(panel->cancelRefusalPopover()->isVisible());
                         EXPECT_TRUE(showsOrder(*panel, kUnknownOrder)) << "the row stays";
                         for (const Order& order : panel->displayedOrders()) {
                             if (order.orderID == kUnknownOrder) {
                                 EXPECT_EQ(order.status, statusBefore) << "its state stays";
                             }
                         }
                         savePicture(*panel->window(), "refused-cancel");
                     }});
    steps.push_back({"the quit", [] { return true; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

TEST_F(TradingRefusalsSimulatorTest, ARefusedCancelIsToldOnItsRowOnTheLineAndInANoticeAndTheRowStays) {
    runARefusedCancel();
}

// A refusal whose code the event log announces itself ("cannot cancel the
// order") is told in the log's own notice and on the row and the line as
// before: one notice, not the log's and the panel's both.
class TradingRefusalsAnnouncedSimulatorTest : public TradingRefusalsSimulatorTest {
protected:
    int cancelRejectCode() const override { return 2; }
};

TEST_F(TradingRefusalsAnnouncedSimulatorTest, ARefusedCancelTheEventLogAnnouncesIsToldInOneNotice) {
    runARefusedCancel();
}

// Names the session bus address of a child run of the test below; unset in
// the run that ctest starts.
constexpr const char* kNoBusChild = "QUANTELO_TEST_NO_SESSION_BUS_CHILD";

// With no session bus at all, from the start of the run (the keyring's
// client and Qt's included), the terminal still tells a refused cancel in a
// notice of its own. A process that once reached a bus keeps it, so each
// case runs in a child of this program whose environment names, from its
// start, an address where no bus listens, or the address the terminal's
// start gives when it knows no bus.
TEST_F(TradingRefusalsSimulatorTest, WithNoSessionBusAtAllARefusedCancelIsStillToldInANotice) {
    if (const char* address = std::getenv(kNoBusChild)) {
        ASSERT_EQ(std::string(address), std::string(std::getenv("DBUS_SESSION_BUS_ADDRESS")));
        runARefusedCancel();
        EXPECT_FALSE(QDBusConnection::sessionBus().isConnected()) << "a session bus at " << address;
        return;
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::pair<const char*, std::string> cases[] = {
        {"an address where no bus listens", "unix:path=" + folder.filePath("no-bus").toStdString()},
        {"the address of a start that knows no bus", kNoSessionBusAddress},
    };
    for (const auto& [name, address] : cases) {
        SCOPED_TRACE(name);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view held(*entry);
            // The child makes a data home of its own and removes it when it ends.
            if (held.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) != 0 && held.rfind(kNoBusChild, 0) != 0 &&
                held.rfind(std::string(test::kProcessHomeVariable) + "=", 0) != 0) {
                environment.emplace_back(held);
            }
        }
        environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + address);
        environment.push_back(std::string(kNoBusChild) + "=" + address);
        const test::ChildRun run = test::runChild(
            QCoreApplication::applicationFilePath().toStdString(), {test::currentTestFilter()}, environment,
            folder.filePath("output.txt").toStdString(), test::patience(std::chrono::minutes(2)));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
    }
}

TEST_F(TradingRefusalsSimulatorTest, MarketDepthsRefusedHotKeyOrderIsToldOnItsOrderBarsLine) {
    std::vector<Step> steps = logOn();
    steps.push_back({"no confirmation of orders", [] { return rootView() != nullptr; },
                     [] {
                         const std::shared_ptr<Settings> settings =
                             rootView()->openPanels().registry->context().settings;
                         settings->confirmOrderPlacement = false;
                         settings->warnIdenticalOrder = false;
                         settings->warnIfAggressiveOrder = false;
                     }});
    openFromMenu(steps, "panel.level2", "Market Depth",
                 [] { return shownPanels<MarketDepthTableViewController>().size(); });
    std::size_t sent = 0;
    steps.push_back({"the depth's order bar on its instrument",
                     [] {
                         auto* panel = lastShown<MarketDepthTableViewController>();
                         return panel && panel->simpleOE && panel->selectedSymbol();
                     },
                     [&] {
                         sent = requestsOf(MessageID::newOrder);
                         // The action of the "place with quantity" keys, with 13.
                         lastShown<MarketDepthTableViewController>()->performHotKeyAction(
                             HotKeyAction::placeBuyOrderWorkingAmount, 13);
                     }});
    steps.push_back({"the refusal on the order bar's line",
                     [] {
                         auto* panel = lastShown<MarketDepthTableViewController>();
                         return !panel->simpleOE->messageLine->isHidden() &&
                                panel->simpleOE->messageLine->text() == QString::fromLatin1(kRiskDesk);
                     },
                     [&] {
                         EXPECT_EQ(requestsOf(MessageID::newOrder), sent + 1);
                         savePicture(*lastShown<MarketDepthTableViewController>()->window(), "depth-refused");
                     }});
    steps.push_back({"the quit", [] { return true; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

bool drawnDisabled(const QLButton* button) { return button != nullptr && button->isDrawnDisabled(); }

// The form's button of the title the user sees, visible and taking the
// pointer; null without one.
QAbstractButton* visibleButtonTitled(QWidget& form, const QString& title) {
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        if (button->text() == title && button->isVisible() && button->isEnabled()) {
            return button;
        }
    }
    return nullptr;
}

// The order entry's choice of order type, visible and taking the keys: the
// shown choice whose items name the market order type; null without one.
QComboBox* orderTypeChoice(QWidget& form) {
    const QString market =
        QString::fromStdString(LocalizationUtils::orderTypeText(OrderType::market, false, -1, false));
    for (QComboBox* choice : form.findChildren<QComboBox*>()) {
        if (choice->isVisible() && choice->isEnabled() && choice->count() > 1 &&
            choice->findText(market) >= 0) {
            return choice;
        }
    }
    return nullptr;
}

bool bannerShown(QWidget* panel) {
    // The banner is a plain label to Qt's meta-object system (it declares no
    // meta-object of its own), so findChild<NotLiveBanner*> would take any
    // label for it: each label is asked what it is.
    if (panel == nullptr) {
        return false;
    }
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        if (auto* banner = dynamic_cast<NotLiveBanner*>(label)) {
            return banner->isVisibleTo(panel) && banner->isNotLive();
        }
    }
    return false;
}

TEST_F(TradingRefusalsSimulatorTest, AfterLogOutEveryTradingPanelShowsTheBannerAndAPressSaysWhyOnce) {
    const std::string why = NotLiveBanner::noOrderText();
    std::vector<Step> steps = logOn();
    openFromMenu(steps, "panel.level2", "Market Depth",
                 [] { return shownPanels<MarketDepthTableViewController>().size(); });
    openFromMenu(steps, "panel.superDOM", "SuperDOM",
                 [] { return shownPanels<SuperDOMViewController>().size(); });
    steps.push_back({"both panels on their instrument",
                     [] {
                         auto* depth = lastShown<MarketDepthTableViewController>();
                         return depth && depth->simpleOE && depth->selectedSymbol() &&
                                lastShown<SuperDOMViewController>();
                     },
                     [] {
                         EXPECT_FALSE(bannerShown(lastShown<MarketDepthTableViewController>()));
                         // Log out, as the Terminal menu's item does it.
                         menuItemTitled("MainMenu.Item.Connections")->trigger();
                     }});
    std::size_t placed = 0;
    std::size_t cancels = 0;
    steps.push_back({"the depth not live",
                     [] { return bannerShown(lastShown<MarketDepthTableViewController>()); },
                     [&] {
                         placed = requestsOf(MessageID::newOrder);
                         cancels = requestsOf(MessageID::cancelOrder);
                         auto* depth = lastShown<MarketDepthTableViewController>();
                         EXPECT_TRUE(drawnDisabled(depth->simpleOE->buyButton()));
                         EXPECT_TRUE(drawnDisabled(depth->simpleOE->sellButton()));
                         EXPECT_TRUE(bannerShown(lastShown<SuperDOMViewController>()));
                         QTest::mouseClick(depth->simpleOE->buyButton(), Qt::LeftButton);
                     }});
    steps.push_back({"the press told why",
                     [] {
                         auto* depth = lastShown<MarketDepthTableViewController>();
                         return !depth->simpleOE->messageLine->isHidden();
                     },
                     [&] {
                         auto* depth = lastShown<MarketDepthTableViewController>();
                         EXPECT_EQ(depth->simpleOE->messageLine->text().toStdString(), why);
                         EXPECT_TRUE(shownBoxes().empty()) << "no box";
                         depth->simpleOE->messageLine->clear();
                         depth->simpleOE->messageLine->hide();
                         savePicture(*depth->window(), "depth-not-live");
                     }});
    // A price picked in the book makes the bar a limit order there and runs
    // its checks, as any late update after the end does: the buttons stay
    // drawn disabled, and a press still says why. The book may hold no rows
    // any more once its quotes have stopped: then the checks run as a late
    // store update runs them.
    steps.push_back({"a price picked in the book after the end", [] { return true; },
                     [] {
                         auto* depth = lastShown<MarketDepthTableViewController>();
                         depth->marketDepthView->grab();
                         const auto& rows = depth->marketDepthView->marketDepthTableRenderer->rectsBid;
                         if (!rows.empty()) {
                             QTest::mouseClick(depth->marketDepthView, Qt::LeftButton, Qt::NoModifier,
                                               rows.front().rect.center().toPoint());
                         }
                         depth->simpleOE->validate(ValidationLevel::level1);
                         QLButton* buy = depth->simpleOE->buyButton();
                         EXPECT_TRUE(buy->isVisible() && buy->isEnabled());
                         EXPECT_TRUE(drawnDisabled(buy));
                         QTest::mouseClick(buy, Qt::LeftButton);
                     }});
    steps.push_back({"the press after the checks told why",
                     [] {
                         auto* depth = lastShown<MarketDepthTableViewController>();
                         return !depth->simpleOE->messageLine->isHidden();
                     },
                     [&] {
                         auto* depth = lastShown<MarketDepthTableViewController>();
                         EXPECT_EQ(depth->simpleOE->messageLine->text().toStdString(), why);
                         depth->simpleOE->messageLine->clear();
                         depth->simpleOE->messageLine->hide();
                     }});
    // Cancel the last order, from the depth's window and the SuperDOM's.
    pressKey(
        steps, "Shift+Ctrl+1 in the depth",
        [] {
            auto* depth = lastShown<MarketDepthTableViewController>();
            return depth ? depth->window() : nullptr;
        },
        Qt::Key_1, Qt::ShiftModifier | Qt::ControlModifier);
    steps.push_back({"the depth's key told why", [] { return true; },
                     [&] {
                         auto* depth = lastShown<MarketDepthTableViewController>();
                         EXPECT_EQ(depth->simpleOE->messageLine->text().toStdString(), why);
                         EXPECT_FALSE(depth->simpleOE->messageLine->isHidden());
                     }});
    pressKey(
        steps, "Shift+Ctrl+1 in the SuperDOM",
        [] {
            auto* ladder = lastShown<SuperDOMViewController>();
            return ladder ? ladder->window() : nullptr;
        },
        Qt::Key_1, Qt::ShiftModifier | Qt::ControlModifier);
    steps.push_back({"the SuperDOM's key told why", [] { return true; },
                     [&] { EXPECT_EQ(lastShown<SuperDOMViewController>()->messageLine->message(), why); }});

    // Panels opened after the session ended start not live.
    openFromMenu(steps, "panel.newOrderEntry.headerPanel", "order entry",
                 [] { return shownPanels<OrderEntryViewController>().size(); });
    steps.push_back({"the new order entry not live",
                     [] { return bannerShown(lastShown<OrderEntryViewController>()); },
                     [] {
                         auto* entry = lastShown<OrderEntryViewController>();
                         ASSERT_NE(entry->tradeButton, nullptr);
                         EXPECT_TRUE(drawnDisabled(entry->tradeButton));
                         QTest::mouseClick(entry->tradeButton, Qt::LeftButton);
                     }});
    steps.push_back({"the entry's press told why",
                     [] { return lastShown<OrderEntryViewController>()->messageLineText().has_value(); },
                     [&] {
                         auto* entry = lastShown<OrderEntryViewController>();
                         EXPECT_EQ(entry->messageLineText(), std::optional<std::string>(why));
                         savePicture(*entry->window(), "entry-not-live");
                     }});
    // Whatever runs the form's checks after the end (a late update of every
    // level, another instrument), the trade button stays in its place, drawn
    // disabled and taking the pointer, and a press says why once.
    const std::vector<std::pair<std::string, std::function<void(OrderEntryViewController&)>>> changes = {
        {"a click on the other side",
         [](OrderEntryViewController& entry) {
             const MarketOperationType before = entry.builder()->side;
             const QString other = QString::fromStdString(
                 localized(before == MarketOperationType::buy ? "panel.newOrderEntry.sellSideCheckBox"
                                                              : "panel.newOrderEntry.buySideCheckBox"));
             QAbstractButton* radio = visibleButtonTitled(entry, other);
             ASSERT_NE(radio, nullptr) << "the other side's choice";
             QTest::mouseClick(radio, Qt::LeftButton);
             EXPECT_NE(entry.builder()->side, before) << "the side changed";
         }},
        {"another order type from the keyboard",
         [](OrderEntryViewController& entry) {
             const OrderType before = entry.builder()->orderType;
             QComboBox* types = orderTypeChoice(entry);
             ASSERT_NE(types, nullptr) << "the order type's choice";
             types->setFocus(Qt::OtherFocusReason);
             QTest::keyClick(types, types->currentIndex() + 1 < types->count() ? Qt::Key_Down : Qt::Key_Up);
             EXPECT_NE(lastShown<OrderEntryViewController>()->builder()->orderType, before)
                 << "the type changed";
         }},
        {"a late check of every level",
         [](OrderEntryViewController& entry) {
             for (const ValidationLevel level :
                  {ValidationLevel::level0, ValidationLevel::level1, ValidationLevel::level2}) {
                 entry.validate(level);
             }
         }},
        {"another instrument",
         [](OrderEntryViewController& entry) {
             const SymbolPtr now = entry.selectedSymbol();
             for (const SymbolID& id : {SymbolID(1, 1002), SymbolID(1, 1001)}) {
                 if (const SymbolPtr other = entry.panelContext().lookups.symbol(id);
                     other && (!now || other->symbolID() != now->symbolID())) {
                     entry.setSelectedSymbol(other);
                     return;
                 }
             }
             ADD_FAILURE() << "no other instrument";
         }},
    };
    for (const auto& [what, change] : changes) {
        steps.push_back({"the entry after " + what, [] { return true; },
                         [change = change, what = what] {
                             auto* entry = lastShown<OrderEntryViewController>();
                             entry->setMessageLine(std::nullopt);
                             change(*entry);
                             QLButton* button = entry->tradeButton;
                             ASSERT_NE(button, nullptr);
                             EXPECT_TRUE(button->isVisible()) << what << ": the button stays";
                             EXPECT_TRUE(button->isEnabled()) << what << ": it takes the pointer";
                             EXPECT_TRUE(drawnDisabled(button)) << what;
                             EXPECT_FALSE(entry->errorBox && entry->errorBox->isVisible())
                                 << what << ": no check's refusal in its place";
                             QTest::mouseClick(button, Qt::LeftButton);
                         }});
        steps.push_back({"the entry's press after " + what + " told why",
                         [] { return lastShown<OrderEntryViewController>()->messageLineText().has_value(); },
                         [&why, what = what] {
                             auto* entry = lastShown<OrderEntryViewController>();
                             EXPECT_EQ(entry->messageLineText(), std::optional<std::string>(why)) << what;
                             EXPECT_TRUE(shownBoxes().empty()) << what << ": no box";
                         }});
    }
    openFromMenu(steps, "panel.superDOM", "SuperDOM",
                 [] { return shownPanels<SuperDOMViewController>().size(); });
    steps.push_back(
        {"the new SuperDOM not live", [] { return bannerShown(lastShown<SuperDOMViewController>()); },
         [] { savePicture(*lastShown<SuperDOMViewController>()->window(), "superdom-not-live"); }});
    openFromMenu(steps, "panel.level2", "Market Depth",
                 [] { return shownPanels<MarketDepthTableViewController>().size(); });
    steps.push_back({"the new depth not live",
                     [] {
                         auto* depth = lastShown<MarketDepthTableViewController>();
                         return depth && depth->simpleOE && bannerShown(depth);
                     },
                     [&] {
                         auto* depth = lastShown<MarketDepthTableViewController>();
                         EXPECT_TRUE(drawnDisabled(depth->simpleOE->buyButton()));
                         EXPECT_EQ(boxesOpened_, 0) << "no key asked a question";
                         EXPECT_EQ(requestsOf(MessageID::newOrder), placed);
                         EXPECT_EQ(requestsOf(MessageID::cancelOrder), cancels);
                     }});
    // A chart opened after the end: its trade column, shown by its button,
    // starts not live too, and a press of its buy says why on the chart's
    // line.
    openFromMenu(steps, "panel.chart", "chart",
                 [] { return shownPanels<ChartPanelViewController>().size(); });
    steps.push_back(
        {"the new chart's trade column button",
         [] {
             auto* chart = lastShown<ChartPanelViewController>();
             return chart && chart->oeTradingButton && chart->oeTradingButton->isVisible() &&
                    chart->oeTradingButton->isEnabled();
         },
         [] { QTest::mouseClick(lastShown<ChartPanelViewController>()->oeTradingButton, Qt::LeftButton); }});
    steps.push_back({"the new chart's column not live",
                     [] {
                         auto* chart = lastShown<ChartPanelViewController>();
                         return chart->tradingController && chart->tradingController->isVisible() &&
                                chart->tradingController->buyMarketButton &&
                                chart->tradingController->buyMarketButton->isVisible();
                     },
                     [] {
                         auto* chart = lastShown<ChartPanelViewController>();
                         QLButton* buy = chart->tradingController->buyMarketButton;
                         EXPECT_TRUE(buy->isEnabled()) << "it takes the pointer";
                         EXPECT_TRUE(drawnDisabled(buy));
                         chart->messageLine->clearMessage();
                         QTest::mouseClick(buy, Qt::LeftButton);
                     }});
    steps.push_back({"the chart's press told why",
                     [] { return !lastShown<ChartPanelViewController>()->messageLine->message().empty(); },
                     [&] {
                         EXPECT_EQ(lastShown<ChartPanelViewController>()->messageLine->message(), why);
                         EXPECT_TRUE(shownBoxes().empty()) << "no box";
                         EXPECT_EQ(requestsOf(MessageID::newOrder), placed);
                     }});
    steps.push_back({"the quit", [] { return mainWindow() != nullptr; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// Ctrl+Shift+X (close all, cancel all) in each panel that trades with a
// line of its own, asked nothing: the refused cancel is told on the line of
// the panel the key was pressed in and once in a notice, the row stays.
TEST_F(TradingRefusalsSimulatorTest, TheCloseAndCancelAllKeysToldARefusedCancelAndTheRowStays) {
    // Each panel, opened from the Terminal menu, and its line's text.
    struct KeyedPanel {
        const char* titleKey;
        const char* what;
        std::function<QWidget*()> shown;
        std::function<std::string()> line;
    };
    const KeyedPanel panels[] = {
        {"panel.orders", "Working Orders", [] { return lastShown<WorkingOrdersTableViewController>(); },
         [] {
             auto* panel = lastShown<WorkingOrdersTableViewController>();
             return panel && panel->messageLine() ? panel->messageLine()->message() : std::string();
         }},
        {"panel.menu.Chart", "chart", [] { return lastShown<ChartPanelViewController>(); },
         [] {
             auto* panel = lastShown<ChartPanelViewController>();
             return panel && panel->messageLine ? panel->messageLine->message() : std::string();
         }},
        {"panel.superDOM", "SuperDOM", [] { return lastShown<SuperDOMViewController>(); },
         [] {
             auto* panel = lastShown<SuperDOMViewController>();
             return panel && panel->messageLine ? panel->messageLine->message() : std::string();
         }},
    };
    std::vector<Step> steps = logOn();
    steps.push_back({"no confirmation of cancels or closes", [] { return rootView() != nullptr; },
                     [] {
                         const std::shared_ptr<Settings> settings =
                             rootView()->openPanels().registry->context().settings;
                         settings->confirmOrderCancelation = false;
                         settings->confirmPositionClosing = false;
                     }});
    openFromMenu(steps, "panel.orders", "orders panel",
                 [] { return shownPanels<WorkingOrdersTableViewController>().size(); });
    std::optional<OrderStatus> statusBefore;
    steps.push_back({"the order's row",
                     [] {
                         auto* panel = lastShown<WorkingOrdersTableViewController>();
                         return panel && showsOrder(*panel, kUnknownOrder);
                     },
                     [&] {
                         for (const Order& order :
                              lastShown<WorkingOrdersTableViewController>()->displayedOrders()) {
                             if (order.orderID == kUnknownOrder) {
                                 statusBefore = order.status;
                             }
                         }
                     }});
    int notices = 0;
    for (const KeyedPanel& panel : panels) {
        const std::string what = panel.what;
        if (std::string(panel.titleKey) != "panel.orders") {
            openFromMenu(steps, panel.titleKey, what,
                         [&panel] { return panel.shown() != nullptr ? 1u : 0u; });
        }
        steps.push_back({what + ": its line empty before the key",
                         [&panel] { return panel.shown() != nullptr; },
                         [&panel, what] { EXPECT_EQ(panel.line(), "") << what; }});
        pressKey(
            steps, "Ctrl+Shift+X in the " + what,
            [&panel] {
                QWidget* shown = panel.shown();
                return shown ? shown->window() : nullptr;
            },
            Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier);
        steps.push_back(
            {what + ": the refusal told on its line and in a notice",
             [&panel, &notices] { return panel.line() == kUnknown && noticesSaying(kUnknown) > notices; },
             [&, what] {
                 ++notices;
                 EXPECT_EQ(noticesSaying(kUnknown), notices) << what << ": one notice more";
                 EXPECT_EQ(boxesOpened_, 0) << what << ": nothing asked";
                 auto* orders = lastShown<WorkingOrdersTableViewController>();
                 ASSERT_NE(orders, nullptr);
                 EXPECT_TRUE(showsOrder(*orders, kUnknownOrder)) << what << ": the row stays";
                 for (const Order& order : orders->displayedOrders()) {
                     if (order.orderID == kUnknownOrder) {
                         EXPECT_EQ(order.status, statusBefore) << what << ": its state stays";
                     }
                 }
             }});
    }
    steps.push_back({"the quit", [] { return true; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// The single-order key (Shift+Ctrl+1, cancel the last order of the panel's
// account and instrument) in each panel of an account and an instrument
// that trades with a line of its own, asked nothing: the refused cancel is
// told on that panel's line and once in a notice.
TEST_F(TradingRefusalsSimulatorTest, TheCancelLastOrderKeyToldARefusedCancelOnThePanelsLine) {
    struct KeyedPanel {
        const char* titleKey;
        const char* what;
        std::function<BaseViewController*()> shown;
        std::function<std::string()> line;
    };
    const KeyedPanel panels[] = {
        {"panel.menu.Chart", "chart", [] { return lastShown<ChartPanelViewController>(); },
         [] {
             auto* panel = lastShown<ChartPanelViewController>();
             return panel && panel->messageLine ? panel->messageLine->message() : std::string();
         }},
        {"panel.superDOM", "SuperDOM", [] { return lastShown<SuperDOMViewController>(); },
         [] {
             auto* panel = lastShown<SuperDOMViewController>();
             return panel && panel->messageLine ? panel->messageLine->message() : std::string();
         }},
        {"panel.level2", "Market Depth", [] { return lastShown<MarketDepthTableViewController>(); },
         [] {
             auto* panel = lastShown<MarketDepthTableViewController>();
             return panel && panel->simpleOE && !panel->simpleOE->messageLine->isHidden()
                        ? panel->simpleOE->messageLine->text().toStdString()
                        : std::string();
         }},
    };
    // The instrument of the order the platform does not hold: the last one
    // reported on it.
    const SymbolID unknownOrdersInstrument(1, 2001);
    std::vector<Step> steps = logOn();
    steps.push_back(
        {"no confirmation of cancels", [] { return rootView() != nullptr; },
         [] { rootView()->openPanels().registry->context().settings->confirmOrderCancelation = false; }});
    int notices = 0;
    for (const KeyedPanel& panel : panels) {
        const std::string what = panel.what;
        openFromMenu(steps, panel.titleKey, what, [&panel] { return panel.shown() != nullptr ? 1u : 0u; });
        steps.push_back({what + " on the order's instrument", [&panel] { return panel.shown() != nullptr; },
                         [&panel, unknownOrdersInstrument] {
                             BaseViewController* shown = panel.shown();
                             shown->setSelectedSymbol(
                                 shown->panelContext().lookups.symbol(unknownOrdersInstrument));
                         }});
        steps.push_back({what + ": its line empty before the key",
                         [&panel, unknownOrdersInstrument] {
                             return panel.shown()->selectedSymbolID() == unknownOrdersInstrument;
                         },
                         [&panel, what] { EXPECT_EQ(panel.line(), "") << what; }});
        pressKey(
            steps, "Ctrl+Shift+1 in the " + what,
            [&panel] {
                QWidget* shown = panel.shown();
                return shown ? shown->window() : nullptr;
            },
            Qt::Key_1, Qt::ShiftModifier | Qt::ControlModifier);
        steps.push_back(
            {what + ": the refusal told on its line and in a notice",
             [&panel, &notices] { return panel.line() == kUnknown && noticesSaying(kUnknown) > notices; },
             [&, what] {
                 ++notices;
                 EXPECT_EQ(noticesSaying(kUnknown), notices) << what << ": one notice more";
                 EXPECT_EQ(boxesOpened_, 0) << what << ": nothing asked";
             }});
    }
    steps.push_back({"the quit", [] { return true; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// The close button's rectangle in the row of the position, or none while
// the table draws none.
std::optional<QRectF> closeButtonOf(PositionsTableViewController& panel) {
    QuickTable& table = *panel.quickTable();
    table.grab();
    for (const QuickTableCellRect& image : table.buttonRenderer().cellImgRects) {
        if (image.row && image.column && image.column->localizabeStringKey == "panel.positions.close") {
            return image.rect;
        }
    }
    return std::nullopt;
}

// The panel's bar buttons the user sees, each checked as the pointer meets
// it: visible, taking the pointer, drawn disabled.
std::vector<QLButton*> barButtonsNotLive(TableViewController& panel, const std::string& what) {
    std::vector<QLButton*> shown;
    for (QAbstractButton* button : panel.toolBar()->allButtons()) {
        auto* trading = dynamic_cast<QLButton*>(button);
        if (trading == nullptr || !trading->isVisible()) {
            continue;
        }
        EXPECT_TRUE(trading->isEnabled())
            << what << ": " << trading->text().toStdString() << " takes the pointer";
        EXPECT_TRUE(drawnDisabled(trading)) << what << ": " << trading->text().toStdString();
        shown.push_back(trading);
    }
    return shown;
}

bool sessionEnded() {
    RootViewController* root = rootView();
    if (root == nullptr) {
        return false;
    }
    const PanelContext& context = root->openPanels().registry->context();
    return context.connection.status && context.connection.status() == SessionStatus::empty;
}

// Working Orders and Positions after Log out: each shows the banner over the
// rows it last had; every bar button stays in its place, drawn disabled and
// taking the pointer, and its press, a row's cancel or close button and a
// trading key each say the banner's words once, ask nothing and send nothing.
TEST_F(TradingRefusalsSimulatorTest, AfterLogOutWorkingOrdersAndPositionsKeepTheirControlsAndSayWhy) {
    const std::string why = NotLiveBanner::noOrderText();
    std::vector<Step> steps = logOn();
    openFromMenu(steps, "panel.orders", "orders panel",
                 [] { return shownPanels<WorkingOrdersTableViewController>().size(); });
    openFromMenu(steps, "panel.positions", "positions panel",
                 [] { return shownPanels<PositionsTableViewController>().size(); });
    std::size_t placed = 0;
    std::size_t cancels = 0;
    std::size_t closes = 0;
    steps.push_back({"both panels with their rows",
                     [] {
                         auto* orders = lastShown<WorkingOrdersTableViewController>();
                         auto* positions = lastShown<PositionsTableViewController>();
                         return orders && showsOrder(*orders, kUnknownOrder) && positions &&
                                !positions->displayedPositions().empty() && closeButtonOf(*positions);
                     },
                     [] {
                         EXPECT_FALSE(bannerShown(lastShown<WorkingOrdersTableViewController>()));
                         EXPECT_FALSE(bannerShown(lastShown<PositionsTableViewController>()));
                         menuItemTitled("MainMenu.Item.Connections")->trigger();
                     }});
    steps.push_back(
        {"both not live",
         [] {
             return sessionEnded() && bannerShown(lastShown<WorkingOrdersTableViewController>()) &&
                    bannerShown(lastShown<PositionsTableViewController>());
         },
         [&] {
             placed = requestsOf(MessageID::newOrder);
             cancels = requestsOf(MessageID::cancelOrder);
             closes = requestsOf(MessageID::closePosition);
             savePicture(*lastShown<WorkingOrdersTableViewController>()->window(), "orders-not-live");
             savePicture(*lastShown<PositionsTableViewController>()->window(), "positions-not-live");
         }});
    // Every bar button of each, pressed as the pointer gives it.
    const auto pressEachBarButton = [&](KeyedRowsTableViewController& panel, const std::string& what) {
        const std::vector<QLButton*> buttons = barButtonsNotLive(panel, what);
        EXPECT_GE(buttons.size(), 4u) << what << ": its bar shows";
        for (QLButton* button : buttons) {
            const std::string name = what + ": " + button->text().toStdString();
            panel.messageLine()->clearMessage();
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_EQ(panel.messageLine()->message(), why) << name;
            EXPECT_TRUE(button->isVisible() && button->isEnabled() && drawnDisabled(button)) << name;
            EXPECT_TRUE(shownBoxes().empty()) << name << ": no box";
        }
    };
    steps.push_back({"the orders panel's buttons", [] { return true; },
                     [&] { pressEachBarButton(*lastShown<WorkingOrdersTableViewController>(), "orders"); }});
    steps.push_back({"the positions panel's buttons", [] { return true; },
                     [&] { pressEachBarButton(*lastShown<PositionsTableViewController>(), "positions"); }});
    // A row's own button says it beside the click.
    steps.push_back({"the order row's cancel button", [] { return true; },
                     [] {
                         auto* panel = lastShown<WorkingOrdersTableViewController>();
                         const std::optional<QRectF> button = cancelButtonOf(*panel, kUnknownOrder);
                         ASSERT_TRUE(button.has_value()) << "the row keeps its button";
                         QTest::mouseClick(panel->quickTable(), Qt::LeftButton, Qt::NoModifier,
                                           button->center().toPoint());
                     }});
    steps.push_back(
        {"the order row told why",
         [] { return lastShown<WorkingOrdersTableViewController>()->cancelRefusalPopover() != nullptr; },
         [&] {
             auto* panel = lastShown<WorkingOrdersTableViewController>();
             EXPECT_EQ(panel->cancelRefusalPopover()->text().toStdString(), why);
             EXPECT_TRUE(shownBoxes().empty()) << "no box";
         }});
    steps.push_back({"the position row's close button", [] { return true; },
                     [] {
                         auto* panel = lastShown<PositionsTableViewController>();
                         const std::optional<QRectF> button = closeButtonOf(*panel);
                         ASSERT_TRUE(button.has_value()) << "the row keeps its button";
                         QTest::mouseClick(panel->quickTable(), Qt::LeftButton, Qt::NoModifier,
                                           button->center().toPoint());
                     }});
    steps.push_back(
        {"the position row told why",
         [] { return lastShown<PositionsTableViewController>()->closeRefusalPopover() != nullptr; },
         [&] {
             auto* panel = lastShown<PositionsTableViewController>();
             EXPECT_EQ(panel->closeRefusalPopover()->text().toStdString(), why);
             EXPECT_TRUE(shownBoxes().empty()) << "no box";
         }});
    // Close and cancel all, and cancel all, from each panel's window.
    struct Press {
        const char* what;
        std::function<KeyedRowsTableViewController*()> panel;
        Qt::Key key;
    };
    const std::vector<Press> presses = {
        {"orders panel", [] { return lastShown<WorkingOrdersTableViewController>(); }, Qt::Key_X},
        {"orders panel", [] { return lastShown<WorkingOrdersTableViewController>(); }, Qt::Key_O},
        {"positions panel", [] { return lastShown<PositionsTableViewController>(); }, Qt::Key_X},
    };
    for (const Press& press : presses) {
        const std::string what = std::string("Shift+Ctrl+") + char(press.key) + " in the " + press.what;
        steps.push_back({what + ": the line cleared", [] { return true; },
                         [panel = press.panel] { panel()->messageLine()->clearMessage(); }});
        pressKey(
            steps, what,
            [panel = press.panel]() -> QWidget* { return panel() ? panel()->window() : nullptr; }, press.key,
            Qt::ShiftModifier | Qt::ControlModifier);
        steps.push_back({what + ": told why on the line", [] { return true; },
                         [this, what, why, panel = press.panel] {
                             EXPECT_EQ(panel()->messageLine()->message(), why) << what;
                             EXPECT_EQ(boxesOpened_, 0) << what << ": no box";
                         }});
    }
    steps.push_back({"nothing sent", [] { return true; },
                     [&] {
                         EXPECT_EQ(requestsOf(MessageID::newOrder), placed);
                         EXPECT_EQ(requestsOf(MessageID::cancelOrder), cancels);
                         EXPECT_EQ(requestsOf(MessageID::closePosition), closes);
                     }});
    // Logged on again, the buttons are as the panels' checks make them.
    for (Step& step : logOn()) {
        steps.push_back(std::move(step));
    }
    steps.push_back(
        {"both live again",
         [] {
             auto* orders = lastShown<WorkingOrdersTableViewController>();
             auto* positions = lastShown<PositionsTableViewController>();
             return orders && positions && !bannerShown(orders) && !bannerShown(positions) &&
                    showsOrder(*orders, kUnknownOrder) && !positions->displayedPositions().empty() &&
                    orders->cancelAllButton->isEnabled() && positions->closeAllButton->isEnabled();
         },
         [] {
             auto* orders = lastShown<WorkingOrdersTableViewController>();
             auto* positions = lastShown<PositionsTableViewController>();
             for (QAbstractButton* button : orders->toolBar()->allButtons()) {
                 EXPECT_FALSE(drawnDisabled(dynamic_cast<QLButton*>(button))) << button->text().toStdString();
             }
             for (QAbstractButton* button : positions->toolBar()->allButtons()) {
                 EXPECT_FALSE(drawnDisabled(dynamic_cast<QLButton*>(button))) << button->text().toStdString();
             }
             EXPECT_FALSE(orders->cancelSelectedButton->isEnabled()) << "nothing selected";
             EXPECT_FALSE(positions->closeSelectedButton->isEnabled()) << "nothing selected";
             EXPECT_NE(orders->messageLine()->message(), NotLiveBanner::noOrderText());
         }});
    steps.push_back({"the quit", [] { return mainWindow() != nullptr; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// How what the panels show stops being live, as a trader meets it: Log out
// from the Terminal menu, or the platform going away (every connection cut
// and each new one refused) until it comes back; the same on a market whose
// prices stand still, where no quote makes a form open across the return
// check its order again: only the return itself does.
enum class NotLiveRoad { logOut, connectionLost, connectionLostStillPrices };

std::string roadName(const ::testing::TestParamInfo<NotLiveRoad>& info) {
    switch (info.param) {
    case NotLiveRoad::logOut: return "LogOut";
    case NotLiveRoad::connectionLost: return "ConnectionLost";
    case NotLiveRoad::connectionLostStillPrices: return "ConnectionLostStillPrices";
    }
    return "";
}

SessionStatus statusNow() {
    RootViewController* root = rootView();
    if (root == nullptr) {
        return SessionStatus::empty;
    }
    const PanelContext& context = root->openPanels().registry->context();
    return context.connection.status ? context.connection.status() : SessionStatus::empty;
}

template <class Dialog>
Dialog* shownDialog() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* dialog = dynamic_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// The shown menu holding the item, if one is up.
QMenu* shownMenuWith(const QAction* item) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(widget);
            menu && menu->isVisible() && menu->actions().contains(const_cast<QAction*>(item))) {
            return menu;
        }
    }
    return nullptr;
}

// The not-live banner of the panel or form, shown and saying the text.
bool bannerSays(QWidget* panel, const std::string& text) {
    if (panel == nullptr) {
        return false;
    }
    for (QLabel* label : panel->findChildren<QLabel*>()) {
        if (auto* banner = dynamic_cast<NotLiveBanner*>(label)) {
            return banner->isVisibleTo(panel) && banner->text().toStdString() == text;
        }
    }
    return false;
}

// A point in the row of the rectangle (a row's button), at its leading side.
QPoint rowPoint(const QRectF& button) { return QPoint(12, button.toRect().center().y()); }

// The widget's rectangle in its window.
QRect inWindow(const QWidget& widget) {
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

// The whole form in view in its window: each row of its table whole within
// the window and the rows' scroll view, and the banner, the button (or the
// check's refusal in its place) and the message line whole within the
// window, below the rows and clear of each of them and of each other.
void expectWholeFormInView(MarketOperationViewController& form, const std::string& what) {
    QWidget& window = *form.window();
    const QRect frame = window.rect();
    std::vector<std::pair<std::string, QRect>> shown;
    if (QWidget* rows = form.tabViewController ? form.tabViewController->rowStack() : nullptr) {
        const QScrollArea* scroll = form.tabViewController->scrollView();
        const QRect viewport = scroll ? inWindow(*scroll->viewport()) : frame;
        for (QWidget* row : rows->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!row->isVisibleTo(&window) || row->height() == 0) {
                continue;
            }
            const QRect rect = inWindow(*row);
            EXPECT_TRUE(frame.contains(rect) && viewport.contains(rect))
                << what << ": row " << shown.size() << " out of view";
            shown.emplace_back("row " + std::to_string(shown.size()), rect);
        }
        EXPECT_FALSE(shown.empty()) << what << ": its rows";
    }
    const std::size_t rowCount = shown.size();
    for (const auto& [name, control] :
         std::initializer_list<std::pair<const char*, QWidget*>>{{"the banner", form.notLiveBanner},
                                                                 {"the button", form.tradeButton},
                                                                 {"the check's refusal", form.errorBox},
                                                                 {"the message line", form.messageLine}}) {
        if (control == nullptr || !control->isVisibleTo(&window)) {
            continue;
        }
        const QRect rect = inWindow(*control);
        EXPECT_TRUE(frame.contains(rect)) << what << ": " << name << " out of the window";
        for (std::size_t index = 0; index < shown.size(); ++index) {
            EXPECT_FALSE(rect.intersects(shown[index].second))
                << what << ": " << name << " over " << shown[index].first;
        }
        shown.emplace_back(name, rect);
    }
    EXPECT_GT(shown.size(), rowCount) << what << ": its button and line";
}

// The row's menu up (its first item, Modify, shown): not live, none of its
// trading items is offered, each off with its tool tip saying why (an item
// the menu hides for the rows is held too); then the menu is closed.
void menuOffersNoTrading(std::vector<Step>& steps, const std::string& menu,
                         std::function<std::vector<QAction*>()> items, const std::string& why) {
    steps.push_back({menu, [items] { return shownMenuWith(items().front()) != nullptr; },
                     [menu, items, why] {
                         // A pass of the panel's controls due meanwhile runs first.
                         QCoreApplication::sendPostedEvents();
                         for (QAction* item : items()) {
                             ASSERT_NE(item, nullptr) << menu;
                             const std::string name = menu + ": " + item->text().toStdString();
                             EXPECT_FALSE(item->isEnabled()) << name << " offered";
                             EXPECT_EQ(item->toolTip().toStdString(), why) << name;
                         }
                         shownMenuWith(items().front())->close();
                     }});
}

class NotLiveRoadsSimulatorTest : public TradingRefusalsSimulatorTest,
                                  public ::testing::WithParamInterface<NotLiveRoad> {
protected:
    NotLiveReason reason() const {
        return GetParam() == NotLiveRoad::logOut ? NotLiveReason::ended : NotLiveReason::connectionLost;
    }
    bool stillPrices() const override { return GetParam() == NotLiveRoad::connectionLostStillPrices; }
    std::string bannerText() const {
        return localized(reason() == NotLiveReason::ended ? "panel.notLive.banner"
                                                          : "panel.notLive.banner.connectionLost");
    }

    void goNotLive(std::vector<Step>& steps) {
        if (GetParam() == NotLiveRoad::logOut) {
            steps.push_back({"Log out", [] { return choosable(menuItemTitled("MainMenu.Item.Connections")); },
                             [] { menuItemTitled("MainMenu.Item.Connections")->trigger(); }});
            steps.push_back({"the session ended", [] { return sessionEnded(); }, nullptr});
            return;
        }
        // Long enough for every step; the platform comes back when told.
        steps.push_back(
            {"the platform goes away", [] { return true; }, [this] { sim_->outage(std::chrono::hours(1)); }});
        steps.push_back({"the connection lost",
                         [] {
                             const SessionStatus now = statusNow();
                             return now == SessionStatus::prepareReconnect ||
                                    now == SessionStatus::reconnecting;
                         },
                         nullptr});
    }

    void comeBack(std::vector<Step>& steps) {
        if (GetParam() == NotLiveRoad::logOut) {
            for (Step& step : logOn()) {
                steps.push_back(std::move(step));
            }
            return;
        }
        steps.push_back({"the platform back", [] { return true; }, [this] { sim_->endOutage(); }});
        steps.push_back(
            {"the session reconnected", [] { return statusNow() == SessionStatus::ready; }, nullptr});
    }
};

// Every panel and form that trades, on both roads: each shows the banner
// with the road's reason, keeps its trading controls in their place (each
// checked visible, taking the pointer and drawn disabled before its press),
// and a press says why once on the panel's own line (a row's button beside
// it, a menu's item in its tip), asks nothing and sends nothing. The first
// edit of a modify form changes none of that. Live again, the banners go
// and the controls are as the panels' checks make them.
TEST_P(NotLiveRoadsSimulatorTest, EveryTradingPanelKeepsItsControlsAndSaysWhyOnce) {
    const std::string why = NotLiveBanner::noOrderText(reason());
    const std::string banner = bannerText();
    std::vector<Step> steps = logOn();
    openFromMenu(steps, "panel.newOrderEntry.headerPanel", "order entry",
                 [] { return shownPanels<OrderEntryViewController>().size(); });
    openFromMenu(steps, "panel.level2", "Market Depth",
                 [] { return shownPanels<MarketDepthTableViewController>().size(); });
    openFromMenu(steps, "panel.superDOM", "SuperDOM",
                 [] { return shownPanels<SuperDOMViewController>().size(); });
    openFromMenu(steps, "panel.chart", "chart",
                 [] { return shownPanels<ChartPanelViewController>().size(); });
    openFromMenu(steps, "panel.orders", "orders panel",
                 [] { return shownPanels<WorkingOrdersTableViewController>().size(); });
    openFromMenu(steps, "panel.positions", "positions panel",
                 [] { return shownPanels<PositionsTableViewController>().size(); });
    steps.push_back(
        {"every panel on its instrument and rows",
         [] {
             auto* entry = lastShown<OrderEntryViewController>();
             auto* depth = lastShown<MarketDepthTableViewController>();
             auto* ladder = lastShown<SuperDOMViewController>();
             auto* chart = lastShown<ChartPanelViewController>();
             auto* orders = lastShown<WorkingOrdersTableViewController>();
             auto* positions = lastShown<PositionsTableViewController>();
             return entry && entry->tradeButton && depth && depth->simpleOE && depth->selectedSymbol() &&
                    ladder && dynamic_cast<ChartTradingController*>(ladder->tradingView()) && chart &&
                    chart->selectedSymbol() && chart->oeTradingButton &&
                    chart->oeTradingButton->isVisible() && chart->oeTradingButton->isEnabled() && orders &&
                    cancelButtonOf(*orders, kUnknownOrder) && positions && closeButtonOf(*positions);
         },
         [] {
             for (QWidget* panel : std::initializer_list<QWidget*>{
                      lastShown<OrderEntryViewController>(), lastShown<MarketDepthTableViewController>(),
                      lastShown<SuperDOMViewController>(), lastShown<ChartPanelViewController>(),
                      lastShown<WorkingOrdersTableViewController>(),
                      lastShown<PositionsTableViewController>()}) {
                 EXPECT_FALSE(bannerShown(panel)) << panel->metaObject()->className();
             }
             QTest::mouseClick(lastShown<ChartPanelViewController>()->oeTradingButton, Qt::LeftButton);
         }});
    steps.push_back({"the chart's trade column",
                     [] {
                         auto* chart = lastShown<ChartPanelViewController>();
                         return chart->tradingController && chart->tradingController->isVisible() &&
                                chart->tradingController->buyMarketButton &&
                                chart->tradingController->buyMarketButton->isVisible();
                     },
                     nullptr});
    // The two modify forms, opened while live as a trader opens them: the
    // row's menu and its Modify.
    steps.push_back({"the order's menu", [] { return true; },
                     [] {
                         auto* orders = lastShown<WorkingOrdersTableViewController>();
                         QTest::mouseClick(orders->quickTable(), Qt::RightButton, Qt::NoModifier,
                                           rowPoint(*cancelButtonOf(*orders, kLimitOrder)));
                     }});
    steps.push_back({"the order menu's Modify",
                     [] {
                         QAction* modify = lastShown<WorkingOrdersTableViewController>()->modifyItem;
                         return shownMenuWith(modify) && modify->isVisible() && modify->isEnabled();
                     },
                     [] {
                         QAction* modify = lastShown<WorkingOrdersTableViewController>()->modifyItem;
                         QMenu* menu = shownMenuWith(modify);
                         modify->trigger();
                         menu->close();
                     }});
    steps.push_back({"the Modify Order form",
                     [] {
                         auto* form = shownDialog<ModifyOrderViewController>();
                         return form && form->tradeButton && form->tradeButton->isVisible();
                     },
                     [] {
                         auto* positions = lastShown<PositionsTableViewController>();
                         QTest::mouseClick(positions->quickTable(), Qt::RightButton, Qt::NoModifier,
                                           rowPoint(*closeButtonOf(*positions)));
                     }});
    steps.push_back({"the position menu's Modify",
                     [] {
                         QAction* modify = lastShown<PositionsTableViewController>()->modifyItem;
                         return shownMenuWith(modify) && modify->isVisible() && modify->isEnabled();
                     },
                     [] {
                         QAction* modify = lastShown<PositionsTableViewController>()->modifyItem;
                         QMenu* menu = shownMenuWith(modify);
                         modify->trigger();
                         menu->close();
                     }});
    steps.push_back({"the Modify Position form",
                     [] {
                         auto* form = shownDialog<ModifyPositionViewController>();
                         return form && form->tradeButton && form->tradeButton->isVisible();
                     },
                     nullptr});

    // The checks of the order entry and of Modify Position refuse their
    // orders (an account the session does not hold): each refusal shows in
    // its button's place.
    const auto checkedForms = [] {
        return std::vector<std::pair<std::string, MarketOperationViewController*>>{
            {"the order entry", lastShown<OrderEntryViewController>()},
            {"Modify Position", shownDialog<ModifyPositionViewController>()}};
    };
    const auto showsRefusal = [](MarketOperationViewController* form) {
        return form != nullptr && form->errorBox->isVisible() && !form->tradeButton->isVisible();
    };
    auto refusedBefore = std::make_shared<std::map<std::string, std::string>>();
    auto positionsAccount = std::make_shared<std::int64_t>(-1);
    steps.push_back({"the forms' checks refuse", [] { return true; },
                     [checkedForms, positionsAccount] {
                         *positionsAccount =
                             shownDialog<ModifyPositionViewController>()->builder()->accountID;
                         for (const auto& [what, form] : checkedForms()) {
                             form->builder()->accountID = 987654321;
                             form->validate(ValidationLevel::level0);
                         }
                     }});
    steps.push_back({"the refusals in the buttons' places",
                     [checkedForms, showsRefusal] {
                         for (const auto& [what, form] : checkedForms()) {
                             if (!showsRefusal(form)) {
                                 return false;
                             }
                         }
                         return true;
                     },
                     [checkedForms, refusedBefore] {
                         for (const auto& [what, form] : checkedForms()) {
                             (*refusedBefore)[what] = form->errorBox->text().toStdString();
                         }
                     }});

    goNotLive(steps);
    std::size_t placed = 0;
    std::size_t cancels = 0;
    std::size_t closes = 0;
    std::size_t replaces = 0;
    int notices = 0;
    steps.push_back(
        {"every panel and form not live",
         [banner] {
             return bannerSays(lastShown<OrderEntryViewController>(), banner) &&
                    bannerSays(shownDialog<ModifyOrderViewController>(), banner) &&
                    bannerSays(shownDialog<ModifyPositionViewController>(), banner) &&
                    bannerSays(lastShown<MarketDepthTableViewController>(), banner) &&
                    bannerSays(lastShown<SuperDOMViewController>(), banner) &&
                    bannerSays(lastShown<ChartPanelViewController>(), banner) &&
                    bannerSays(lastShown<WorkingOrdersTableViewController>(), banner) &&
                    bannerSays(lastShown<PositionsTableViewController>(), banner);
         },
         [&] {
             // The banner says why nothing goes: a check's refusal gives
             // the button its place back.
             for (const auto& [what, form] : checkedForms()) {
                 EXPECT_TRUE(form->tradeButton->isVisible()) << what << ": the button in its place";
                 EXPECT_FALSE(form->errorBox->isVisible()) << what << ": no check's refusal while not live";
             }
             // Modify Position's own account back, and its rows with it.
             auto* position = shownDialog<ModifyPositionViewController>();
             position->builder()->accountID = *positionsAccount;
             position->rebuildProperties(false);
             placed = requestsOf(MessageID::newOrder);
             cancels = requestsOf(MessageID::cancelOrder);
             closes = requestsOf(MessageID::closePosition);
             replaces = requestsOf(MessageID::replaceOrder);
             notices = static_cast<int>(noticesShown());
             savePicture(*shownDialog<ModifyOrderViewController>()->window(), "modify-order-not-live");
             savePicture(*lastShown<ChartPanelViewController>()->window(), "chart-not-live");
         }});

    // Each trading button as the pointer meets it, and the line its press
    // speaks on. A form's first edit (its stop loss switched on) and a late
    // check of every level come before its press.
    struct Control {
        std::string what;
        std::function<QLButton*()> button;
        std::function<std::string()> line;
        std::function<void()> clearLine;
        std::function<void()> edit;
        // The form the button is on, whose rows stay in view.
        std::function<MarketOperationViewController*()> form;
    };
    const auto formEdit = [](MarketOperationViewController* form) {
        const QString toggle = QStringLiteral("panel.newOrderEntry.stopLossCheckBox_btn");
        if (auto* stopLoss = form->findChild<QAbstractButton*>(toggle);
            stopLoss && stopLoss->isVisible() && stopLoss->isEnabled()) {
            // The switch acts on the press and the rows are built anew:
            // the release goes to the switch only while it is still there.
            const QPointer<QAbstractButton> pressed(stopLoss);
            QTest::mousePress(stopLoss, Qt::LeftButton);
            if (pressed) {
                QTest::mouseRelease(pressed, Qt::LeftButton);
            }
        }
        for (const ValidationLevel level :
             {ValidationLevel::level0, ValidationLevel::level1, ValidationLevel::level2}) {
            form->validate(level);
        }
        EXPECT_FALSE(form->errorBox && form->errorBox->isVisible()) << "no check's refusal in its place";
    };
    const auto formLine = [](MarketOperationViewController* form) {
        return form ? form->messageLineText().value_or(std::string()) : std::string();
    };
    const auto depthLine = [] {
        auto* depth = lastShown<MarketDepthTableViewController>();
        return depth->simpleOE->messageLine->isHidden() ? std::string()
                                                        : depth->simpleOE->messageLine->text().toStdString();
    };
    const auto clearDepth = [] {
        auto* depth = lastShown<MarketDepthTableViewController>();
        depth->simpleOE->messageLine->clear();
        depth->simpleOE->messageLine->hide();
    };
    const auto ladderColumn = [] {
        return dynamic_cast<ChartTradingController*>(lastShown<SuperDOMViewController>()->tradingView());
    };
    const std::vector<Control> controls = {
        {"Modify Order", [] { return shownDialog<ModifyOrderViewController>()->tradeButton; },
         [formLine] { return formLine(shownDialog<ModifyOrderViewController>()); },
         [] { shownDialog<ModifyOrderViewController>()->setMessageLine(std::nullopt); },
         [formEdit] { formEdit(shownDialog<ModifyOrderViewController>()); },
         [] { return shownDialog<ModifyOrderViewController>(); }},
        {"Modify Position", [] { return shownDialog<ModifyPositionViewController>()->tradeButton; },
         [formLine] { return formLine(shownDialog<ModifyPositionViewController>()); },
         [] { shownDialog<ModifyPositionViewController>()->setMessageLine(std::nullopt); },
         [formEdit] { formEdit(shownDialog<ModifyPositionViewController>()); },
         [] { return shownDialog<ModifyPositionViewController>(); }},
        {"order entry", [] { return lastShown<OrderEntryViewController>()->tradeButton; },
         [formLine] { return formLine(lastShown<OrderEntryViewController>()); },
         [] { lastShown<OrderEntryViewController>()->setMessageLine(std::nullopt); },
         [formEdit] { formEdit(lastShown<OrderEntryViewController>()); },
         [] { return lastShown<OrderEntryViewController>(); }},
        {"Market Depth's Buy",
         [] { return lastShown<MarketDepthTableViewController>()->simpleOE->buyButton(); }, depthLine,
         clearDepth, nullptr, nullptr},
        {"Market Depth's Sell",
         [] { return lastShown<MarketDepthTableViewController>()->simpleOE->sellButton(); }, depthLine,
         clearDepth, nullptr, nullptr},
        {"Market Depth's Close all",
         [] { return lastShown<MarketDepthTableViewController>()->simpleOE->closeAllButton; }, depthLine,
         clearDepth, nullptr, nullptr},
        {"Market Depth's Cancel all",
         [] { return lastShown<MarketDepthTableViewController>()->simpleOE->cancelAllButton; }, depthLine,
         clearDepth, nullptr, nullptr},
        {"SuperDOM's Buy Market", [ladderColumn] { return ladderColumn()->buyMarketButton; },
         [] { return lastShown<SuperDOMViewController>()->messageLine->message(); },
         [] { lastShown<SuperDOMViewController>()->messageLine->clearMessage(); }, nullptr, nullptr},
        {"SuperDOM's Sell Market", [ladderColumn] { return ladderColumn()->sellMarketButton; },
         [] { return lastShown<SuperDOMViewController>()->messageLine->message(); },
         [] { lastShown<SuperDOMViewController>()->messageLine->clearMessage(); }, nullptr, nullptr},
        {"the chart column's Buy Market",
         [] { return lastShown<ChartPanelViewController>()->tradingController->buyMarketButton; },
         [] { return lastShown<ChartPanelViewController>()->messageLine->message(); },
         [] { lastShown<ChartPanelViewController>()->messageLine->clearMessage(); }, nullptr, nullptr},
    };
    for (const Control& control : controls) {
        steps.push_back({control.what + ": pressed", [] { return true; },
                         [&control] {
                             control.clearLine();
                             if (control.edit) {
                                 control.edit();
                             }
                             QLButton* button = control.button();
                             ASSERT_NE(button, nullptr) << control.what;
                             EXPECT_TRUE(button->isVisible()) << control.what << ": it stays in its place";
                             EXPECT_TRUE(button->isEnabled()) << control.what << ": it takes the pointer";
                             EXPECT_TRUE(drawnDisabled(button)) << control.what;
                             QTest::mouseClick(button, Qt::LeftButton);
                         }});
        steps.push_back({control.what + ": told why", [&control] { return !control.line().empty(); },
                         [&control, &why, this] {
                             EXPECT_EQ(control.line(), why) << control.what;
                             EXPECT_TRUE(shownBoxes().empty()) << control.what << ": no box";
                         }});
        if (control.form) {
            // The banner, the row the edit switched on and the line shown:
            // the window has grown to hold them, once its layout has run.
            steps.push_back({control.what + ": the whole form in view",
                             [&control] {
                                 QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                                 return true;
                             },
                             [&control] {
                                 MarketOperationViewController* form = control.form();
                                 expectWholeFormInView(*form, control.what);
                                 std::string name = control.what;
                                 std::replace(name.begin(), name.end(), ' ', '-');
                                 savePicture(*form->window(), "not-live-" + name);
                             }});
        }
    }
    // The forms go, as the trader closes them; Modify Position stays open
    // while the connection comes back.
    const bool keepsModifyPosition = GetParam() != NotLiveRoad::logOut;
    steps.push_back({"the modify forms closed", [] { return true; },
                     [keepsModifyPosition] {
                         shownDialog<ModifyOrderViewController>()->close();
                         auto* position = shownDialog<ModifyPositionViewController>();
                         if (!keepsModifyPosition) {
                             position->close();
                             return;
                         }
                         // Its check would refuse again: not live, it says nothing yet.
                         position->builder()->accountID = 987654321;
                         position->validate(ValidationLevel::level0);
                         EXPECT_FALSE(position->errorBox->isVisible()) << "no check's refusal while not live";
                     }});
    steps.push_back({"the modify forms gone",
                     [keepsModifyPosition] {
                         return !shownDialog<ModifyOrderViewController>() &&
                                (keepsModifyPosition || !shownDialog<ModifyPositionViewController>());
                     },
                     nullptr});
    // Working Orders and Positions: every bar button, a row's own button,
    // the double-click of an order and the order's menu.
    for (const auto& [what, panel] :
         std::vector<std::pair<std::string, std::function<KeyedRowsTableViewController*()>>>{
             {"orders", [] { return lastShown<WorkingOrdersTableViewController>(); }},
             {"positions", [] { return lastShown<PositionsTableViewController>(); }}}) {
        steps.push_back({what + ": its bar's buttons", [] { return true; },
                         [&why, what = what, panel = panel] {
                             const std::vector<QLButton*> buttons = barButtonsNotLive(*panel(), what);
                             EXPECT_GE(buttons.size(), 4u) << what << ": its bar shows";
                             for (QLButton* button : buttons) {
                                 const std::string name = what + ": " + button->text().toStdString();
                                 panel()->messageLine()->clearMessage();
                                 QTest::mouseClick(button, Qt::LeftButton);
                                 EXPECT_EQ(panel()->messageLine()->message(), why) << name;
                                 EXPECT_TRUE(shownBoxes().empty()) << name << ": no box";
                             }
                         }});
    }
    steps.push_back({"the order row's cancel button", [] { return true; },
                     [] {
                         auto* orders = lastShown<WorkingOrdersTableViewController>();
                         const std::optional<QRectF> button = cancelButtonOf(*orders, kUnknownOrder);
                         ASSERT_TRUE(button.has_value()) << "the row keeps its button";
                         QTest::mouseClick(orders->quickTable(), Qt::LeftButton, Qt::NoModifier,
                                           button->center().toPoint());
                     }});
    steps.push_back(
        {"the order row told why",
         [] { return lastShown<WorkingOrdersTableViewController>()->cancelRefusalPopover() != nullptr; },
         [&] {
             EXPECT_EQ(
                 lastShown<WorkingOrdersTableViewController>()->cancelRefusalPopover()->text().toStdString(),
                 why);
             EXPECT_TRUE(shownBoxes().empty()) << "no box";
             auto* orders = lastShown<WorkingOrdersTableViewController>();
             orders->messageLine()->clearMessage();
             QTest::mouseDClick(orders->quickTable(), Qt::LeftButton, Qt::NoModifier,
                                rowPoint(*cancelButtonOf(*orders, kUnknownOrder)));
         }});
    steps.push_back(
        {"the order's double-click told why",
         [] { return !lastShown<WorkingOrdersTableViewController>()->messageLine()->message().empty(); },
         [&] {
             auto* orders = lastShown<WorkingOrdersTableViewController>();
             EXPECT_EQ(orders->messageLine()->message(), why);
             EXPECT_TRUE(shownBoxes().empty()) << "no box: nothing asked";
             QTest::mouseClick(orders->quickTable(), Qt::RightButton, Qt::NoModifier,
                               rowPoint(*cancelButtonOf(*orders, kUnknownOrder)));
         }});
    menuOffersNoTrading(
        steps, "the order's menu",
        [] {
            auto* orders = lastShown<WorkingOrdersTableViewController>();
            return std::vector<QAction*>{orders->modifyItem,
                                         orders->cancelForOrderIDItem,
                                         orders->cancelBySymbolForAccountItem,
                                         orders->cancelAllBuysItem,
                                         orders->cancelAllSellsItem,
                                         orders->cancelAllLimitsItem,
                                         orders->cancelAllStopsItem,
                                         orders->cancelAllDaysItem,
                                         orders->cancelAllIGTCsItem,
                                         orders->cancelAllItem,
                                         orders->changeToMarketIDItem,
                                         orders->changeMarketAllItem};
        },
        why);
    steps.push_back({"the position row's close button", [] { return true; },
                     [] {
                         auto* positions = lastShown<PositionsTableViewController>();
                         const std::optional<QRectF> button = closeButtonOf(*positions);
                         ASSERT_TRUE(button.has_value()) << "the row keeps its button";
                         QTest::mouseClick(positions->quickTable(), Qt::LeftButton, Qt::NoModifier,
                                           button->center().toPoint());
                     }});
    steps.push_back(
        {"the position row told why",
         [] { return lastShown<PositionsTableViewController>()->closeRefusalPopover() != nullptr; },
         [&] {
             EXPECT_EQ(lastShown<PositionsTableViewController>()->closeRefusalPopover()->text().toStdString(),
                       why);
             EXPECT_TRUE(shownBoxes().empty()) << "no box";
             auto* positions = lastShown<PositionsTableViewController>();
             QTest::mouseClick(positions->quickTable(), Qt::RightButton, Qt::NoModifier,
                               rowPoint(*closeButtonOf(*positions)));
         }});
    menuOffersNoTrading(
        steps, "the position's menu",
        [] {
            auto* positions = lastShown<PositionsTableViewController>();
            return std::vector<QAction*>{positions->modifyItem,
                                         positions->closeSelectedPositionItem,
                                         positions->closeSymbolForAccountItem,
                                         positions->closeAllLongItem,
                                         positions->closeAllShortItem,
                                         positions->closeAllNegativeItem,
                                         positions->closeAllPositiveItem,
                                         positions->closeAllItem,
                                         positions->clxSymbolForAccountItem,
                                         positions->clxAllItem,
                                         positions->reverseForSelectedPositionItem,
                                         positions->reverseSymbolForAccountItem,
                                         positions->reverseAllItem,
                                         positions->modifyProductTypeItem,
                                         positions->exerciseItem};
        },
        why);
    steps.push_back({"nothing sent, no notice", [] { return true; },
                     [&] {
                         EXPECT_EQ(requestsOf(MessageID::newOrder), placed);
                         EXPECT_EQ(requestsOf(MessageID::cancelOrder), cancels);
                         EXPECT_EQ(requestsOf(MessageID::closePosition), closes);
                         EXPECT_EQ(requestsOf(MessageID::replaceOrder), replaces);
                         EXPECT_EQ(noticesSaying(why), 0) << "said on the panels' lines only";
                         EXPECT_EQ(static_cast<int>(noticesShown()), notices);
                     }});

    comeBack(steps);
    steps.push_back(
        {"every panel live again",
         [] {
             for (QWidget* panel : std::initializer_list<QWidget*>{
                      lastShown<OrderEntryViewController>(), lastShown<MarketDepthTableViewController>(),
                      lastShown<SuperDOMViewController>(), lastShown<ChartPanelViewController>(),
                      lastShown<WorkingOrdersTableViewController>(),
                      lastShown<PositionsTableViewController>()}) {
                 if (panel == nullptr || bannerShown(panel)) {
                     return false;
                 }
             }
             return true;
         },
         [] {
             EXPECT_FALSE(drawnDisabled(lastShown<OrderEntryViewController>()->tradeButton));
             EXPECT_FALSE(drawnDisabled(lastShown<MarketDepthTableViewController>()->simpleOE->buyButton()));
             EXPECT_FALSE(
                 drawnDisabled(lastShown<ChartPanelViewController>()->tradingController->buyMarketButton));
             EXPECT_FALSE(NotLiveBanner::isNoOrderText(
                 lastShown<OrderEntryViewController>()->messageLineText().value_or(std::string())));
             EXPECT_FALSE(
                 NotLiveBanner::isNoOrderText(lastShown<SuperDOMViewController>()->messageLine->message()));
             EXPECT_FALSE(NotLiveBanner::isNoOrderText(
                 lastShown<WorkingOrdersTableViewController>()->messageLine()->message()));
         }});
    // The connection back, the forms' checks run anew on the orders they
    // held: each refusal is back in its button's place. (A new logon gives
    // the order entry the logon's account.)
    if (GetParam() != NotLiveRoad::logOut) {
        steps.push_back({"the forms checked again",
                         [checkedForms, showsRefusal] {
                             for (const auto& [what, form] : checkedForms()) {
                                 if (!showsRefusal(form)) {
                                     return false;
                                 }
                             }
                             return true;
                         },
                         [checkedForms, refusedBefore] {
                             for (const auto& [what, form] : checkedForms()) {
                                 EXPECT_EQ(form->errorBox->text().toStdString(), (*refusedBefore)[what])
                                     << what;
                             }
                             shownDialog<ModifyPositionViewController>()->close();
                         }});
    }
    steps.push_back({"the quit", [] { return mainWindow() != nullptr; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// The lines a panel tells its answers on, as the trader reads them: the
// tables', the chart's and the SuperDOM's message lines, a form's line under
// its button and Market Depth's order bar's line. None for a panel without.
std::vector<QLabel*> answerLinesOf(QWidget& panel) {
    std::vector<QLabel*> lines;
    for (QLabel* label : panel.findChildren<QLabel*>()) {
        // TradingMessageLine declares no meta-object of its own: asked what it is.
        if (dynamic_cast<TradingMessageLine*>(label) != nullptr ||
            label->objectName() == QStringLiteral("MarketOperationMessageLine") ||
            label->objectName() == QStringLiteral("simpleOEMessageLine")) {
            lines.push_back(label);
        }
    }
    return lines;
}

// What the panel's lines say now, one shown line's text after another.
std::string answerLinesText(QWidget& panel) {
    std::string text;
    for (QLabel* line : answerLinesOf(panel)) {
        if (line->isVisibleTo(&panel) && !line->text().isEmpty()) {
            text += (text.empty() ? "" : "\n") + line->text().toStdString();
        }
    }
    return text;
}

void clearAnswerLines(QWidget& panel) {
    for (QLabel* line : answerLinesOf(panel)) {
        if (auto* message = dynamic_cast<TradingMessageLine*>(line)) {
            message->clearMessage();
        } else {
            line->clear();
            line->hide();
        }
    }
}

void TradingRefusalsSimulatorTest::openEveryKind(std::vector<Step>& steps,
                                                 std::shared_ptr<std::vector<OpenedKind>> opened) {
    steps.push_back({"a window of every panel kind the terminal registers",
                     [] { return rootView() != nullptr && rootView()->openPanels().registry != nullptr; },
                     [opened] {
                         const OpenPanels& open = rootView()->openPanels();
                         for (const std::string_view kind : PanelRegistry::panelRegistryNames()) {
                             // The modal dialogs have no window of their own to keep open.
                             std::unique_ptr<BaseViewController> made =
                                 open.registry->factory(kind) ? makePanelController(*open.registry, kind)
                                                              : nullptr;
                             if (!made) {
                                 continue;
                             }
                             made->isNewController = true;
                             const QPointer<BaseViewController> panel = made.release();
                             open.notifications->post(
                                 Notification(TabItem::shouldOpenTabInWindowNotification, panel.data()));
                             opened->push_back({std::string(kind), panel});
                         }
                         EXPECT_GE(opened->size(), 10u) << "the registry's panel kinds";
                     }});
    steps.push_back({"every kind's window shown",
                     [opened] {
                         for (const OpenedKind& one : *opened) {
                             if (!one.panel || !one.panel->isVisible() || !one.panel->window()->isVisible()) {
                                 return false;
                             }
                         }
                         return true;
                     },
                     nullptr});
}

void TradingRefusalsSimulatorTest::pressInEveryKind(std::vector<Step>& steps,
                                                    std::shared_ptr<std::vector<OpenedKind>> opened,
                                                    Qt::Key key, const Answered& answered) {
    // As many presses as kinds: the list is made by the first step.
    for (std::size_t index = 0; index < PanelRegistry::panelRegistryNames().size(); ++index) {
        const auto panel = [opened, index]() -> BaseViewController* {
            return index < opened->size() ? opened->at(index).panel.data() : nullptr;
        };
        const auto what = [opened, index, key] {
            return std::string("Shift+Ctrl+") + char(key) + " in " +
                   (index < opened->size() ? opened->at(index).kind : "no kind");
        };
        steps.push_back({"a line cleared before the key", [] { return true; },
                         [this, panel, index, opened] {
                             skipping_ = index >= opened->size();
                             if (!skipping_) {
                                 ASSERT_NE(panel(), nullptr) << opened->at(index).kind << " went";
                                 clearAnswerLines(*panel());
                                 boxes_.clear();
                                 noticesSayingBefore_ = noticesSaying(kUnknown);
                             }
                         }});
        pressKey(
            steps, "a key in a kind's window",
            [this, panel]() -> QWidget* {
                if (skipping_) {
                    return QApplication::activeWindow() ? QApplication::activeWindow() : mainWindow();
                }
                return panel() ? panel()->window() : nullptr;
            },
            key, Qt::ShiftModifier | Qt::ControlModifier, [this] { return skipping_; });
        // A kind whose hot keys do not hold the key says nothing to it.
        steps.push_back({"the key's answer",
                         [this, panel, answered, key] {
                             return skipping_ || !bindsKey(*panel(), key) || answered.ready(*panel());
                         },
                         [this, panel, what, answered, key] {
                             if (skipping_) {
                                 return;
                             }
                             if (bindsKey(*panel(), key)) {
                                 answered.check(*panel(), what());
                             } else {
                                 EXPECT_EQ(answerLinesText(*panel()), "") << what() << ": not its key";
                                 EXPECT_TRUE(boxes_.empty()) << what() << ": not its key";
                             }
                             boxes_.clear();
                         }});
    }
}

// Every panel kind the terminal registers, on both roads out of live: the
// bulk key (close all and cancel all) and the single-order key (cancel the
// last order) say why once, on the panel's line where it has one (no box),
// else in one information box raised over every window; nothing is asked
// or sent.
TEST_P(NotLiveRoadsSimulatorTest, TheTradingKeysOfEveryPanelKindSayWhyOnceOnItsLine) {
    const std::string why = NotLiveBanner::noOrderText(reason());
    std::vector<Step> steps = logOn();
    auto opened = std::make_shared<std::vector<OpenedKind>>();
    openEveryKind(steps, opened);
    goNotLive(steps);
    std::size_t placed = 0;
    std::size_t cancels = 0;
    std::size_t closes = 0;
    steps.push_back({"the requests so far", [] { return true; },
                     [&] {
                         placed = requestsOf(MessageID::newOrder);
                         cancels = requestsOf(MessageID::cancelOrder);
                         closes = requestsOf(MessageID::closePosition);
                     }});
    const Answered toldWhy{[](BaseViewController&) { return true; },
                           [this, why](BaseViewController& panel, const std::string& what) {
                               if (!answerLinesOf(panel).empty()) {
                                   EXPECT_EQ(answerLinesText(panel), why) << what << ": on its line, once";
                                   EXPECT_TRUE(boxes_.empty()) << what << ": no box";
                                   return;
                               }
                               ASSERT_EQ(boxes_.size(), 1u) << what << ": one box without a line";
                               EXPECT_EQ(boxes_.front().style, AlertStyle::infoStyle)
                                   << what << ": nothing asked";
                               EXPECT_EQ(boxes_.front().message, why) << what;
                               EXPECT_TRUE(boxes_.front().raised) << what << ": above every window";
                           }};
    pressInEveryKind(steps, opened, Qt::Key_X, toldWhy);
    pressInEveryKind(steps, opened, Qt::Key_1, toldWhy);
    steps.push_back({"nothing sent", [] { return true; },
                     [&] {
                         EXPECT_EQ(requestsOf(MessageID::newOrder), placed);
                         EXPECT_EQ(requestsOf(MessageID::cancelOrder), cancels);
                         EXPECT_EQ(requestsOf(MessageID::closePosition), closes);
                         EXPECT_EQ(noticesSaying(why), 0) << "said on the panels' lines and boxes only";
                     }});
    steps.push_back({"the quit", [] { return mainWindow() != nullptr; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

// Every panel kind the terminal registers, live, the questions off: the
// platform refuses the cancel of the order it does not hold. The bulk key's
// refusal is told once in a notice and on the panel's line where it has one;
// the single-order key, in a panel on that order's instrument, likewise,
// and in a panel that has no instrument to cancel on, the hot keys' own
// refusal on its line or, without one, in one box.
TEST_F(TradingRefusalsSimulatorTest, ARefusingPlatformsAnswerToTheKeysOfEveryPanelKindIsOnItsLine) {
    const SymbolID unknownOrdersInstrument(1, 2001);
    std::vector<Step> steps = logOn();
    steps.push_back({"no confirmation of cancels or closes", [] { return rootView() != nullptr; },
                     [] {
                         const std::shared_ptr<Settings> settings =
                             rootView()->openPanels().registry->context().settings;
                         settings->confirmOrderCancelation = false;
                         settings->confirmPositionClosing = false;
                     }});
    auto opened = std::make_shared<std::vector<OpenedKind>>();
    openEveryKind(steps, opened);
    steps.push_back({"every kind on the order's instrument", [] { return true; },
                     [opened, unknownOrdersInstrument] {
                         for (const OpenedKind& one : *opened) {
                             one.panel->setSelectedSymbol(
                                 one.panel->panelContext().lookups.symbol(unknownOrdersInstrument));
                         }
                     }});
    // The platform's refusal: one notice more, and the panel's line says it.
    const auto refusedOnce = [this](BaseViewController& panel, const std::string& what) {
        EXPECT_EQ(noticesSaying(kUnknown) - noticesSayingBefore_, 1) << what << ": one notice more";
        if (!answerLinesOf(panel).empty()) {
            EXPECT_EQ(answerLinesText(panel), kUnknown) << what << ": on its line, once";
        }
        EXPECT_TRUE(boxes_.empty()) << what << ": nothing asked";
    };
    const auto refusalTold = [this](BaseViewController& panel) {
        return noticesSaying(kUnknown) > noticesSayingBefore_ &&
               (answerLinesOf(panel).empty() || !answerLinesText(panel).empty());
    };
    // The bulk key's press is through when the platform has answered all it
    // sent: the refusal told, the positions it closed and the orders it
    // cancelled gone, the refused one aside. The first press cancels the
    // demo's other orders; one still listed when the next panel's key goes
    // is cancelled again there, and the platform, which no longer holds it,
    // refuses that with the same words.
    const Answered bulk{[refusalTold](BaseViewController& panel) {
                            const std::shared_ptr<DataCache> cache = panel.panelContext().lookups.dataCache();
                            if (!cache || !refusalTold(panel) ||
                                !cache->positionsDictionary.allValues().empty()) {
                                return false;
                            }
                            for (const auto& order : cache->ordersDictionary.allValues()) {
                                if (order && order->orderID != kUnknownOrder) {
                                    return false;
                                }
                            }
                            return true;
                        },
                        refusedOnce};
    const Answered single{
        [this, refusalTold, unknownOrdersInstrument](BaseViewController& panel) {
            return panel.selectedSymbolID() != unknownOrdersInstrument || refusalTold(panel);
        },
        [this, refusedOnce, unknownOrdersInstrument](BaseViewController& panel, const std::string& what) {
            if (panel.selectedSymbolID() == unknownOrdersInstrument) {
                refusedOnce(panel, what);
                return;
            }
            const std::string noInstrument = localized(HotKeyTradingPolicy::noInstrumentKey);
            EXPECT_EQ(noticesSaying(kUnknown), noticesSayingBefore_) << what << ": nothing sent";
            if (!answerLinesOf(panel).empty()) {
                EXPECT_EQ(answerLinesText(panel), noInstrument) << what << ": on its line, once";
                EXPECT_TRUE(boxes_.empty()) << what << ": no box";
                return;
            }
            ASSERT_EQ(boxes_.size(), 1u) << what << ": one box without a line";
            EXPECT_EQ(boxes_.front().message, noInstrument) << what;
        }};
    pressInEveryKind(steps, opened, Qt::Key_X, bulk);
    pressInEveryKind(steps, opened, Qt::Key_1, single);
    steps.push_back({"the quit", [] { return mainWindow() != nullptr; }, [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

INSTANTIATE_TEST_SUITE_P(BothRoads, NotLiveRoadsSimulatorTest,
                         ::testing::Values(NotLiveRoad::logOut, NotLiveRoad::connectionLost,
                                           NotLiveRoad::connectionLostStillPrices),
                         roadName);

} // namespace
} // namespace quantelo::trading_refusals_sim
