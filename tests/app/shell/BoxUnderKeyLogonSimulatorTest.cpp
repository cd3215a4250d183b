// End to end over the demo platform, as the executable runs the terminal:
// every box a panel, a key, a menu or a toolbar button raises, open while the
// user logs on again from the login window beside it (by Return in the
// password field or by a click on Log in): the hot keys' information box
// after Log out, the bulk key's question, the Connections
// key's question, the Change Password dialog and the Exercise dialog. A box that runs its own event loop does
// so inside the press that opened it; the logon replaces the main window and its panels, and the press goes
// on once the box has closed. Nothing it runs in may be freed before it is over (AddressSanitizer tells a
// freed window's use at once); the terminal goes on with the new window, no box left over.

#include "TerminalRunFixture.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/Alert.h"
#include "controls/views/TooltipMenuItem.h"
#include "login/ChangePasswordViewController.h"
#include "login/FocusSecureTextField.h"
#include "login/KXLoginButton.h"
#include "login/LoginViewController.h"
#include "market/watchlist/WatchListTableViewController.h"
#include "settings/Settings.h"
#include "shell/MainWindow.h"
#include "sim/Simulator.h"
#include "support/FileSizeLimit.h"
#include "support/MessageFactory.h"
#include "tables/engine/model/RowItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableButtonRenderer.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "trading/Position.h"
#include "trading/positions/ExercisePositionViewController.h"
#include "trading/positions/PositionsTableViewController.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/main/RootViewController.h"
#include "workspace/panel/PanelRegistry.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quantelo::box_under_key_logon_sim {
namespace {

using terminal_run::choosable;
using terminal_run::loginForm;
using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::shownWindows;
using terminal_run::Step;

constexpr std::int64_t kAccount = 1001;
// A position on the demo's option, to exercise.
constexpr std::int64_t kToExercise = 7102;

template <class Panel>
Panel* shownPanel() {
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        if (auto* panel = dynamic_cast<Panel*>(window->contentPanel()); panel && panel->isVisible()) {
            return panel;
        }
    }
    return nullptr;
}

RootViewController* rootView() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* root = dynamic_cast<RootViewController*>(widget)) {
            return root;
        }
    }
    return nullptr;
}

// The session the panels trade through has ended (the log out is through).
bool sessionEnded() {
    if (RootViewController* root = rootView()) {
        const PanelContext& context = root->openPanels().registry->context();
        return context.connection.status && context.connection.status() == SessionStatus::empty;
    }
    return false;
}

Alert* shownBox() {
    const std::vector<Alert*> shown = shownWindows<Alert>();
    return shown.empty() ? nullptr : shown.front();
}

template <class Dialog>
Dialog* shownDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = dynamic_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// A point in the position's row, on its first column (away from the row's
// buttons and lists); none while the table draws none.
std::optional<QPoint> rowPoint(QuickTable& table, std::int64_t positionID) {
    table.grab();
    for (const QuickTableCellRect& image : table.buttonRenderer().cellImgRects) {
        if (image.row && image.row->position() && image.row->position()->positionID == positionID) {
            return QPoint(12, image.rect.toRect().center().y());
        }
    }
    return std::nullopt;
}

// The shown context menu that holds the item, or null.
QMenu* menuHolding(QAction* item) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (menu && menu->isVisible() && menu->actions().contains(item)) {
            return menu;
        }
    }
    return nullptr;
}

// Where a box is raised from, how, and which box it is. The user's press
// runs from a timer of its own: a box that runs its loop inside the press
// keeps it running while the steps go on.
struct BoxRoad {
    const char* what;
    // The menu item of the panel the box is raised in; none for the main
    // window.
    const char* menuItem;
    // The window the user presses in.
    std::function<QWidget*()> window;
    // The press, through the window system.
    std::function<void(QWidget& window)> press;
    // The box (or dialog) while it shows; it may take the press's next
    // gesture (a menu's item).
    std::function<QWidget*()> box;
    // Raised only after the user's log out: the login window is already
    // beside it. Else the platform ends the session under the box.
    bool afterLogOut = false;
    // The quit's road: the disk refuses the layout.
    bool refusedSave = false;
};

enum class LogonBy { returnKey, click };

struct BoxAndLogon {
    BoxRoad road;
    LogonBy logon;
};

void PrintTo(const BoxAndLogon& one, std::ostream* out) {
    *out << one.road.what
         << (one.logon == LogonBy::returnKey ? ", a logon by Return" : ", a logon by a click");
}

void pressKey(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window.windowHandle(), key, modifiers);
}

// The position's row right-clicked as the user does: its menu opens.
std::function<void(QWidget&)> rowMenuOf(std::int64_t positionID) {
    return [positionID](QWidget&) {
        auto* positions = shownPanel<PositionsTableViewController>();
        if (positions == nullptr) {
            return;
        }
        QuickTable& table = *positions->quickTable();
        if (const std::optional<QPoint> at = rowPoint(table, positionID)) {
            QTest::mouseClick(&table, Qt::RightButton, Qt::NoModifier, *at);
        }
    };
}

QWidget* positionsWindow() {
    auto* positions = shownPanel<PositionsTableViewController>();
    return positions != nullptr ? positions->window() : nullptr;
}

QWidget* watchListWindow() {
    auto* watchList = shownPanel<WatchListTableViewController>();
    return watchList != nullptr ? watchList->window() : nullptr;
}

std::vector<BoxRoad> boxRoads() {
    return {
        // A panel without a message line answers a trading key in a box.
        {"the hot keys' information box", "panel.watchlist", watchListWindow,
         [](QWidget& window) { pressKey(window, Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier); },
         [] { return static_cast<QWidget*>(shownBox()); }, true},
        {"the bulk key's question", "panel.watchlist", watchListWindow,
         [](QWidget& window) { pressKey(window, Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier); },
         [] { return static_cast<QWidget*>(shownBox()); }},
        {"the Connections key's question", "panel.watchlist", watchListWindow,
         [](QWidget& window) { pressKey(window, Qt::Key_C, Qt::MetaModifier); },
         [] { return static_cast<QWidget*>(shownBox()); }},
        {"the Change Password dialog", nullptr, [] { return static_cast<QWidget*>(mainWindow()); },
         [](QWidget&) {
             if (QAction* item = menuItemTitled("panel.changePassword"); choosable(item)) {
                 item->trigger();
             }
         },
         []() -> QWidget* {
             for (TabWindowController* window : shownWindows<TabWindowController>()) {
                 if (dynamic_cast<ChangePasswordViewController*>(window->contentPanel()) != nullptr) {
                     return window;
                 }
             }
             return nullptr;
         }},
        // The row's menu, then its Exercise item.
        {"the Exercise dialog", "panel.positions", positionsWindow, rowMenuOf(kToExercise),
         []() -> QWidget* {
             auto* positions = shownPanel<PositionsTableViewController>();
             if (positions == nullptr) {
                 return nullptr;
             }
             QAction* item = positions->exerciseItem;
             if (QMenu* menu = menuHolding(item); menu != nullptr && item->isVisible() && item->isEnabled()) {
                 item->trigger();
                 menu->close();
             }
             return shownDialog<ExercisePositionViewController>();
         }},
        // The quit's box under a logon is QuitBoxLogonSimulatorTest's
        // ALogonWhileTheQuitsBoxAsksTakesTheBoxWithTheMainWindow.
    };
}

std::vector<BoxAndLogon> cases() {
    std::vector<BoxAndLogon> all;
    for (const BoxRoad& road : boxRoads()) {
        all.push_back({road, LogonBy::returnKey});
        all.push_back({road, LogonBy::click});
    }
    return all;
}

class BoxUnderKeyLogonSimulatorTest : public terminal_run::TerminalRunFixture,
                                      public ::testing::WithParamInterface<BoxAndLogon> {
protected:
    // The demo, trading, with the two option positions.
    sim::Scenario platform() const override {
        return test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, kAccount);
            json["transfer"].push_back({{"type", "openPosition"},
                                        {"fields",
                                         {{"positionId", kToExercise},
                                          {"lastOrderId", 4993},
                                          {"accountId", kAccount},
                                          {"tradableInstrumentId", 3001},
                                          {"routeId", 1},
                                          {"amount", 1.0},
                                          {"openPrice", 120.5},
                                          {"operationType", 0},
                                          {"date", 1797434400000}}}});
        });
    }

    // The platform ends the session of each logged-on connection.
    void endTheSession() {
        for (const sim::ConnectionInfo& connection : sim_->connections()) {
            if (connection.open && connection.loggedOn) {
                sim_->send(connection.id,
                           test::MessageFactory(MessageID::logout).int16(FieldID::errorCode, 0).build());
            }
        }
    }
};

TEST_P(BoxUnderKeyLogonSimulatorTest, ALogonWhileABoxIsOpenLeavesTheTerminalRunning) {
    const BoxRoad& road = GetParam().road;
    const LogonBy logon = GetParam().logon;
    QPointer<MainWindow> first;
    QPointer<QWidget> box;
    std::optional<test::FileSizeLimit> full;
    bool pressing = false;
    bool pressReturned = false;
    const auto press = [&] {
        pressing = true;
        pressReturned = false;
        QTimer::singleShot(0, [&, target = QPointer<QWidget>(road.window())] {
            if (target) {
                road.press(*target);
            }
            pressing = false;
            pressReturned = true;
        });
    };
    // The window the user presses in, active (the login window shows as a
    // session ends, and takes the keys).
    const auto windowActive = [&] {
        QWidget* window = road.window();
        if (window == nullptr || (road.afterLogOut && (loginForm() == nullptr || !sessionEnded()))) {
            return false;
        }
        if (QApplication::activeWindow() != window) {
            window->activateWindow();
            return false;
        }
        return true;
    };
    std::vector<Step> steps = logOn();
    steps.push_back({"the questions on", [] { return rootView() != nullptr; },
                     [] {
                         const std::shared_ptr<Settings> settings =
                             rootView()->openPanels().registry->context().settings;
                         settings->confirmOrderCancelation = true;
                         settings->confirmPositionClosing = true;
                     }});
    if (road.menuItem != nullptr) {
        steps.push_back({std::string("the item of the panel ") + road.what + " is raised in",
                         [&] { return choosable(menuItemTitled(road.menuItem)); },
                         [&] { menuItemTitled(road.menuItem)->trigger(); }});
    }
    steps.push_back(
        {std::string("the window ") + road.what + " is raised in",
         [&] {
             if (road.window() == nullptr || road.window() == mainWindow()) {
                 return road.window() != nullptr;
             }
             // Its rows in: a positions panel's.
             auto* positions =
                 dynamic_cast<PositionsTableViewController*>(shownPanel<PositionsTableViewController>());
             return positions == nullptr || rowPoint(*positions->quickTable(), kToExercise).has_value();
         },
         [&] { first = mainWindow(); }});
    if (road.afterLogOut) {
        steps.push_back({"Log out", [] { return choosable(menuItemTitled("MainMenu.Item.Connections")); },
                         [] { menuItemTitled("MainMenu.Item.Connections")->trigger(); }});
    }
    steps.push_back({std::string("the window ") + road.what + " is raised in, active", windowActive, [&] {
                         if (road.refusedSave) {
                             // Room for nothing more: the quit's save of the layout is refused.
                             full.emplace(1);
                         }
                         press();
                     }});
    // A press that came while another window had just taken the keys opened
    // nothing: the window takes them again and the press is made again.
    steps.push_back({std::string(road.what) + " open",
                     [&] {
                         if (QWidget* shown = road.box()) {
                             box = shown;
                             return true;
                         }
                         if (!pressing && pressReturned && windowActive()) {
                             press();
                         }
                         return false;
                     },
                     [&] {
                         if (!road.afterLogOut) {
                             endTheSession();
                         }
                     }});
    steps.push_back({"the login window active beside " + std::string(road.what),
                     [&] {
                         LoginViewController* form = loginForm();
                         if (form == nullptr || !sessionEnded()) {
                             return false;
                         }
                         if (QApplication::activeWindow() != form->window()) {
                             form->window()->activateWindow();
                             return false;
                         }
                         return true;
                     },
                     [&] {
                         ASSERT_TRUE(box && box->isVisible()) << road.what << " closed before the logon";
                         LoginViewController& form = *loginForm();
                         ASSERT_TRUE(form.loginField->isVisible() && form.loginField->isEnabled());
                         form.loginField->setText(QStringLiteral("demo"));
                         ASSERT_TRUE(form.passwordField->isVisible() && form.passwordField->isEnabled());
                         form.passwordField->setFocus(Qt::OtherFocusReason);
                         form.passwordField->selectAll();
                         QWindow* window = form.window()->windowHandle();
                         for (const char key : std::string("demo")) {
                             QTest::keyClick(window, key);
                         }
                         if (logon == LogonBy::returnKey) {
                             QTest::keyClick(window, Qt::Key_Return);
                         } else {
                             QPushButton* button = form.loginButton->button();
                             ASSERT_TRUE(button->isVisible() && button->isEnabled());
                             terminal_run::clickThroughTheWindow(*button);
                         }
                     }});
    steps.push_back({"the new main window, the press over",
                     [&] {
                         return pressReturned && loginForm() == nullptr && mainWindow() != nullptr &&
                                mainWindow() != first.data() && choosable(menuItemTitled("panel.watchlist"));
                     },
                     [&] {
                         full.reset();
                         EXPECT_TRUE(!box || !box->isVisible()) << road.what << " outlived its window";
                         // A notice of a refused save may show; nothing asks.
                         for (Alert* left : shownWindows<Alert>()) {
                             EXPECT_EQ(left->windowModality(), Qt::NonModal)
                                 << "a box left over: " << left->message.value_or(QString()).toStdString();
                         }
                         QApplication::quit();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    EXPECT_TRUE(first.isNull()) << "the logon replaced the main window";
}

INSTANTIATE_TEST_SUITE_P(BoxesAndLogons, BoxUnderKeyLogonSimulatorTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<BoxAndLogon>& info) {
                             std::string name;
                             bool upper = true;
                             for (const char c : std::string(info.param.road.what)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     name += upper ? static_cast<char>(std::toupper(c)) : c;
                                     upper = false;
                                 } else if (c == ' ') {
                                     upper = true;
                                 }
                             }
                             return name + (info.param.logon == LogonBy::returnKey ? "ByReturn" : "ByClick");
                         });

} // namespace
} // namespace quantelo::box_under_key_logon_sim
