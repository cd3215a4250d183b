// End to end over the demo platform, as the executable runs the terminal:
// after Log out a trading hot key pressed in a panel answers in a box, whose
// own event loop runs inside the key press. The user goes to the login
// window and logs on again while that box is open, by Return in the password
// field or by a click on Log in: the logon replaces the main window and its
// panels, and the press that opened the box goes on once the box has closed.
// Nothing it runs in may be freed before it is over (AddressSanitizer tells
// a freed window's use at once); the terminal goes on with the new window.

#include "TerminalRunFixture.h"

#include "controls/buttons/Alert.h"
#include "login/FocusSecureTextField.h"
#include "login/KXLoginButton.h"
#include "login/LoginViewController.h"
#include "market/watchlist/WatchListTableViewController.h"
#include "shell/MainWindow.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/main/RootViewController.h"
#include "workspace/panel/PanelRegistry.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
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

template <class Panel>
Panel* shownPanel() {
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        if (auto* panel = dynamic_cast<Panel*>(window->contentPanel()); panel && panel->isVisible()) {
            return panel;
        }
    }
    return nullptr;
}

// A panel whose trading key, pressed while logged out, answers in a box.
struct BoxRoad {
    const char* what;
    const char* menuItem;
    std::function<QWidget*()> panel;
    Qt::Key key;
};

enum class LogonBy { returnKey, click };

struct BoxAndLogon {
    BoxRoad road;
    LogonBy logon;
};

// A panel with a message line answers there and opens no box (the not-live
// roads' table holds that); the watchlist has none.
std::vector<BoxRoad> boxRoads() {
    return {
        {"watchlist", "panel.watchlist", [] { return shownPanel<WatchListTableViewController>(); },
         Qt::Key_X},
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

// The session the panels trade through has ended (the log out is through).
bool sessionEnded() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* root = dynamic_cast<RootViewController*>(widget)) {
            const PanelContext& context = root->openPanels().registry->context();
            return context.connection.status && context.connection.status() == SessionStatus::empty;
        }
    }
    return false;
}

Alert* shownBox() {
    const std::vector<Alert*> shown = shownWindows<Alert>();
    return shown.empty() ? nullptr : shown.front();
}

class BoxUnderKeyLogonSimulatorTest : public terminal_run::TerminalRunFixture,
                                      public ::testing::WithParamInterface<BoxAndLogon> {};

TEST_P(BoxUnderKeyLogonSimulatorTest, ALogonWhileAKeysBoxIsOpenLeavesTheTerminalRunning) {
    const BoxRoad& road = GetParam().road;
    const LogonBy logon = GetParam().logon;
    QPointer<MainWindow> first;
    bool pressing = false;
    bool pressReturned = false;
    // The key as the keyboard gives it, to the panel's window, from a timer
    // of its own: the box runs its loop inside the press while the steps go
    // on.
    const auto press = [&] {
        pressing = true;
        pressReturned = false;
        QTimer::singleShot(0, [&, target = QPointer<QWindow>(road.panel()->window()->windowHandle())] {
            if (target) {
                QTest::keyClick(target, road.key, Qt::ShiftModifier | Qt::ControlModifier);
            }
            pressing = false;
            pressReturned = true;
        });
    };
    std::vector<Step> steps = logOn();
    steps.push_back({std::string("the item of the ") + road.what,
                     [&] { return choosable(menuItemTitled(road.menuItem)); },
                     [&] { menuItemTitled(road.menuItem)->trigger(); }});
    steps.push_back({std::string("the ") + road.what + " in its window",
                     [&] { return road.panel() != nullptr; }, [&] { first = mainWindow(); }});
    steps.push_back({"Log out", [] { return choosable(menuItemTitled("MainMenu.Item.Connections")); },
                     [] { menuItemTitled("MainMenu.Item.Connections")->trigger(); }});
    steps.push_back({"the panel's window active after the log out",
                     [&] {
                         QWidget* panel = road.panel();
                         if (loginForm() == nullptr || panel == nullptr || !sessionEnded()) {
                             return false;
                         }
                         if (QApplication::activeWindow() != panel->window()) {
                             panel->window()->activateWindow();
                             return false;
                         }
                         return true;
                     },
                     [&] { press(); }});
    // A press that came while another window had just taken the keys (the
    // login window shows as the session ends) opened no box: the panel's
    // window takes them again and the key is pressed again.
    steps.push_back({"the key's box open",
                     [&] {
                         if (pressing && shownBox() != nullptr) {
                             return true;
                         }
                         if (!pressing && pressReturned) {
                             QWidget* panel = road.panel();
                             if (panel != nullptr && QApplication::activeWindow() == panel->window()) {
                                 press();
                             } else if (panel != nullptr) {
                                 panel->window()->activateWindow();
                             }
                         }
                         return false;
                     },
                     nullptr});
    steps.push_back({"the login window active under the box",
                     [] {
                         LoginViewController* form = loginForm();
                         if (form == nullptr) {
                             return false;
                         }
                         if (QApplication::activeWindow() != form->window()) {
                             form->window()->activateWindow();
                             return false;
                         }
                         return true;
                     },
                     [&] {
                         LoginViewController& form = *loginForm();
                         ASSERT_TRUE(form.loginField->isVisible() && form.loginField->isEnabled());
                         form.loginField->setText(QStringLiteral("demo"));
                         ASSERT_TRUE(form.passwordField->isVisible() && form.passwordField->isEnabled());
                         form.passwordField->setFocus(Qt::OtherFocusReason);
                         form.passwordField->selectAll();
                         QTest::keyClicks(form.passwordField, QStringLiteral("demo"));
                         ASSERT_TRUE(pressing) << "the box's press still runs";
                         if (logon == LogonBy::returnKey) {
                             QTest::keyClick(form.passwordField, Qt::Key_Return);
                         } else {
                             QPushButton* button = form.loginButton->button();
                             ASSERT_TRUE(button->isVisible() && button->isEnabled());
                             QTest::mouseClick(button, Qt::LeftButton);
                         }
                     }});
    steps.push_back({"the new main window, the press over",
                     [&] {
                         return pressReturned && loginForm() == nullptr && mainWindow() != nullptr &&
                                mainWindow() != first.data() && choosable(menuItemTitled("panel.watchlist"));
                     },
                     [&] {
                         EXPECT_EQ(shownBox(), nullptr) << "the box outlived its window";
                         QApplication::quit();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    EXPECT_TRUE(first.isNull()) << "the logon replaced the main window";
}

INSTANTIATE_TEST_SUITE_P(BoxesAndLogons, BoxUnderKeyLogonSimulatorTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<BoxAndLogon>& info) {
                             std::string name;
                             for (const char c : std::string(info.param.road.what)) {
                                 if (std::isalnum(static_cast<unsigned char>(c))) {
                                     name += c;
                                 }
                             }
                             return name + (info.param.logon == LogonBy::returnKey ? "ByReturn" : "ByClick");
                         });

} // namespace
} // namespace quantelo::box_under_key_logon_sim
