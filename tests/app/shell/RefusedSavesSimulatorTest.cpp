// End to end over the demo platform, as the executable runs the terminal on a
// disk that refuses what it is asked to keep: each file whose save is refused
// is told once, with its name and the system's reason, whatever was told
// before; the notice opens above the window the user works in and closes by
// its buttons and keys; a box that asks stays above every notice.

#include "TerminalRunFixture.h"

#include "controls/buttons/Alert.h"
#include "controls/buttons/AlertQueue.h"
#include "controls/buttons/QLButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "shell/MainWindow.h"
#include "support/FileSizeLimit.h"
#include "support/TestPaths.h"
#include "workspace/preferences/SettingsTabViewController.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quantelo::refused_saves_sim {
namespace {

using terminal_run::choosable;
using terminal_run::clickThroughTheWindow;
using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::preferencesWindow;
using terminal_run::refusedSaveNotice;
using terminal_run::shownWindows;
using terminal_run::Step;

namespace fs = std::filesystem;

class RefusedSavesSimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    // A step that answers each notice of a refused save by its OK, keeping
    // its words, until one names the file (and the reason, when given).
    Step noticeNaming(std::string file, std::string reason = {}) {
        return {"the notice naming " + file,
                [this, file, reason] {
                    Alert* notice = refusedSaveNotice();
                    if (notice == nullptr || !notice->yesButton->isVisible() ||
                        !notice->yesButton->isEnabled()) {
                        return false;
                    }
                    const std::string message = notice->message.value_or(QString()).toStdString();
                    told_.push_back(message);
                    clickThroughTheWindow(*notice->yesButton);
                    return message.find(file) != std::string::npos &&
                           (reason.empty() || message.find(reason) != std::string::npos);
                },
                nullptr};
    }

    // The notices that named the file.
    int timesTold(const std::string& file) const {
        int times = 0;
        for (const std::string& message : told_) {
            times += message.find(file) != std::string::npos ? 1 : 0;
        }
        return times;
    }

    std::vector<std::string> told_;
};

// Under a file-size limit of 300 bytes from the start: the start's refusals
// are told, and so, later in the same run, is the refusal of the hot keys'
// file after an edit in Preferences; each file is told once.
TEST_F(RefusedSavesSimulatorTest, TwoRefusedSavesOfTwoFilesInOneRunAreBothTold) {
    // The user's own copy (the factory copy beside it is another file).
    const std::string hotKeysFile = "UserProperties/PropertiesHotKeyManager.json";
    const std::string reason = std::strerror(EFBIG);
    std::optional<test::FileSizeLimit> full(300);
    // The first of the start's refusals, whichever file it names.
    std::vector<Step> steps = {noticeNaming("", reason)};
    for (Step& step : logOn()) {
        steps.push_back(std::move(step));
    }
    for (Step& step : terminal_run::clickOpenChartHotKey(true)) {
        steps.push_back(std::move(step));
    }
    steps.push_back(noticeNaming(hotKeysFile, reason));
    steps.push_back({"the notices answered",
                     [this] {
                         if (Alert* notice = refusedSaveNotice()) {
                             told_.push_back(notice->message.value_or(QString()).toStdString());
                             clickThroughTheWindow(*notice->yesButton);
                             return false;
                         }
                         return preferencesWindow() == nullptr &&
                                AlertQueue::application().current() == nullptr;
                     },
                     [&full] {
                         // Room again for the quit.
                         full.reset();
                         mainWindow()->close();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    full.reset();
    ASSERT_GE(told_.size(), 2U);
    EXPECT_EQ(timesTold(hotKeysFile), 1) << testing::PrintToString(told_);
    for (const std::string& message : told_) {
        EXPECT_EQ(std::count(told_.begin(), told_.end(), message), 1) << "told twice: " << message;
        EXPECT_NE(message.find(": " + reason), std::string::npos) << message;
    }
}

// A preference written at once ("Log in automatically") refused while
// Preferences is open: its notice opens above Preferences, where it can be
// answered, and closes by each of its ways; Preferences stays open.
TEST_F(RefusedSavesSimulatorTest, ANoticeWhilePreferencesIsOpenShowsAboveItAndClosesByItsWays) {
    struct Way {
        const char* what;
        std::function<void(Alert&)> close;
    };
    const std::vector<Way> ways = {
        {"its OK", [](Alert& notice) { clickThroughTheWindow(*notice.yesButton); }},
        {"Return", [](Alert& notice) { QTest::keyClick(notice.windowHandle(), Qt::Key_Return); }},
        {"Escape", [](Alert& notice) { QTest::keyClick(notice.windowHandle(), Qt::Key_Escape); }},
        // As the window system's close button and Alt+F4 deliver it.
        {"the window system's close", [](Alert& notice) { notice.windowHandle()->close(); }},
    };
    const QString autoLogIn = QString::fromStdString(localized("general.settings.autoLogIn"));
    const auto autoLogInBox = [autoLogIn]() -> QCheckBox* {
        SettingsTabViewController* window = preferencesWindow();
        if (window == nullptr) {
            return nullptr;
        }
        for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
            if (box->text() == autoLogIn && box->isVisible() && box->isEnabled()) {
                return box;
            }
        }
        return nullptr;
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        std::optional<test::FileSizeLimit> full;
        QPointer<Alert> shown;
        std::vector<Step> steps = logOn();
        steps.push_back({"the Preferences item",
                         [] { return choosable(menuItemTitled("MainMenu.Item.Preferences")); },
                         [] { menuItemTitled("MainMenu.Item.Preferences")->trigger(); }});
        steps.push_back({"Log in automatically",
                         [&] {
                             SettingsTabViewController* window = preferencesWindow();
                             return window != nullptr && window->isActiveWindow() &&
                                    autoLogInBox() != nullptr;
                         },
                         [&] {
                             full.emplace(0);
                             clickThroughTheWindow(*autoLogInBox());
                         }});
        steps.push_back({"the notice, with the keys",
                         [&] {
                             Alert* notice = refusedSaveNotice();
                             return notice != nullptr && notice->isActiveWindow();
                         },
                         [&] {
                             shown = refusedSaveNotice();
                             SettingsTabViewController* window = preferencesWindow();
                             ASSERT_NE(window, nullptr) << "Preferences stays open";
                             // Above Preferences: a window of its own over it.
                             ASSERT_NE(shown->parentWidget(), nullptr);
                             EXPECT_EQ(shown->parentWidget()->window(), window);
                             EXPECT_EQ(shown->presentingWindow(), window);
                             way.close(*shown);
                         }});
        steps.push_back({"the notice closed, Preferences open",
                         [&] { return shown.isNull() || !shown->isVisible(); },
                         [&] {
                             EXPECT_NE(preferencesWindow(), nullptr);
                             full.reset();
                             QTest::keyClick(preferencesWindow()->windowHandle(), Qt::Key_Escape);
                         }});
        steps.push_back({"Preferences closed", [] { return preferencesWindow() == nullptr; },
                         [] { mainWindow()->close(); }});
        EXPECT_EQ(runTerminal(std::move(steps)), 0);
    }
}

} // namespace
} // namespace quantelo::refused_saves_sim
