// End to end over the demo platform, as the executable runs the terminal: a
// quit whose workspace save the disk refuses (room for the layout file, not
// for the chart's) says that the layout could not be saved and why, in the
// system's own words, and offers to try again or to quit; a quit by a stop
// signal asks nobody, logs it, and the next start tells it once. Refused
// saves while the terminal runs are told in one notice.

#include "TerminalRunFixture.h"

#include "cache/StoreNotification.h"
#include "chart/panel/ChartPanelViewController.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/MessageID.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlertQueue.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/FocusTextField.h"
#include "foundation/locale/LanguageSwitch.h"
#include "login/FocusSecureTextField.h"
#include "login/KXLoginButton.h"
#include "login/LoginViewController.h"
#include "platform/NotificationPosting.h"
#include "platform/StopNote.h"
#include "platform/UserDefaults.h"
#include "services/EventItem.h"
#include "shell/AppDelegate.h"
#include "shell/MainWindow.h"
#include "sim/Simulator.h"
#include "support/FileSizeLimit.h"
#include "support/MessageFactory.h"
#include "support/TestPaths.h"
#include "workspace/preferences/SettingsTabViewController.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSessionManager>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace quantelo::quit_save_sim {
namespace {

using terminal_run::choosable;
using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::shownWindows;
using terminal_run::Step;

namespace fs = std::filesystem;

// Room for every file of the quit but the chart's.
constexpr rlim_t kRoom = 256 * 1024;
constexpr int kDrawings = 3000;

// The demo workspace, its chart holding so many drawings that its file
// outgrows kRoom; the layout file stays well within it.
void seedWorkspaceWithALargeChart(const fs::path& data) {
    const fs::path folder = data / "Workspace";
    fs::create_directories(folder);
    const fs::path seed = test::sourceRoot() / "sim" / "scenarios" / "workspace";
    fs::copy_file(seed / "WorkspaceManager.json", folder / "WorkspaceManager.json",
                  fs::copy_options::overwrite_existing);
    nlohmann::json chart = nlohmann::json::parse(test::readText(seed / "ChartPanelViewController(1).json"));
    nlohmann::json tools = nlohmann::json::array();
    for (int i = 0; i < kDrawings; ++i) {
        tools.push_back(
            {{"type", "VerticalLineDataCacheTool"},
             {"tool",
              {{"allowOnTopProperty", true},
               {"toolType", 3},
               {"rayType", 0},
               {"selectionMode", 0},
               {"symbolID",
                {{"instrumentID", -1}, {"isContinuous", false}, {"routeID", 1}, {"tradableID", 1001}}},
               {"array", {{1.7e12 + i * 6e4, 1.08}}},
               {"id", "DataCacheTool_" + std::to_string(i)},
               {"chartId", chart.value("chartId", 0)},
               {"properties",
                {{"keyObjectProperties", nlohmann::json::object()},
                 {"keyValueProperties", nlohmann::json::object()}}}}}});
    }
    chart["windowEncoders"][0]["toolViews"] = tools;
    test::writeText(folder / "ChartPanelViewController(1).json", chart.dump(2));
    ASSERT_GT(fs::file_size(folder / "ChartPanelViewController(1).json"), kRoom);
}

// Every file under the folder, by its relative path, with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = test::readText(entry.path());
        }
    }
    return files;
}

// The shown chart, restored with all its drawings.
bool chartShown() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* panel = dynamic_cast<ChartPanelViewController*>(widget);
            panel != nullptr && panel->isVisible()) {
            return true;
        }
    }
    return false;
}

// Whether some file under the folder holds the text.
// The run's own notice of a refused save ("settingsNotSaved"), shown.
int runNoticesOfARefusedSave() {
    int shown = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        shown += widget->objectName() == QStringLiteral("settingsNotSaved") && widget->isVisible() ? 1 : 0;
    }
    return shown;
}

// The end of the desktop session as the application hears it: the
// session manager's request to keep the user's data. No session manager
// runs offscreen, and the terminal reads nothing of the one the signal
// names: it stands in as storage of its size.
void endTheDesktopSession() {
#ifndef QT_NO_SESSIONMANAGER
    alignas(QSessionManager) static std::array<std::byte, sizeof(QSessionManager)> none{};
    Q_EMIT qGuiApp->commitDataRequest(*reinterpret_cast<QSessionManager*>(none.data()));
#endif
}

bool someFileHolds(const fs::path& folder, const std::string& text) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && test::readText(entry.path()).find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Ctrl+Q in the main window once it shows the chart and is active (on a
// busy machine the activation comes late, and is asked for again); `before`
// runs just before the press.
Step ctrlQ(std::function<void()> before) {
    return {"the chart, in the active main window",
            [] {
                MainWindow* window = mainWindow();
                if (!chartShown() || window == nullptr) {
                    return false;
                }
                if (!window->isActiveWindow()) {
                    window->activateWindow();
                    return false;
                }
                return true;
            },
            [before = std::move(before)] {
                before();
                // From the event loop: the quit's box runs while the steps
                // go on.
                QTimer::singleShot(0, QCoreApplication::instance(), [] {
                    QTest::keyClick(mainWindow()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
                });
            }};
}

// Tab until "Quit without saving" has the keys, then Return.
void quitWithoutSavingByTheKeys(Alert& box) {
    const auto onQuit = [&box] {
        const QWidget* focused = QApplication::focusWidget();
        return focused != nullptr && (focused == box.noButton || box.noButton->isAncestorOf(focused));
    };
    for (int presses = 0; presses < 4 && !onQuit(); ++presses) {
        QTest::keyClick(box.windowHandle(), Qt::Key_Tab);
    }
    ASSERT_TRUE(onQuit());
    EXPECT_EQ(box.noButton->text(), QStringLiteral("Quit without saving"));
    QTest::keyClick(box.windowHandle(), Qt::Key_Return);
}

// Tab until "Try again" has the keys, then Return.
void tryAgainByTheKeys(Alert& box) {
    const auto onTry = [&box] {
        const QWidget* focused = QApplication::focusWidget();
        return focused != nullptr && (focused == box.yesButton || box.yesButton->isAncestorOf(focused));
    };
    for (int presses = 0; presses < 4 && !onTry(); ++presses) {
        QTest::keyClick(box.windowHandle(), Qt::Key_Tab);
    }
    ASSERT_TRUE(onTry());
    EXPECT_EQ(box.yesButton->text(), QStringLiteral("Try again"));
    QTest::keyClick(box.windowHandle(), Qt::Key_Return);
}

// The quit's box once it has the keys above every other window.
bool quitSaveBoxWithTheKeys() {
    Alert* box = terminal_run::quitSaveBox();
    if (box == nullptr) {
        return false;
    }
    if (!box->isActiveWindow()) {
        box->activateWindow();
        return false;
    }
    return QApplication::activeModalWidget() == box;
}

// How many of the lines of the text name the file.
int linesNaming(const QString& text, const fs::path& file) {
    int lines = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        lines += line.contains(QString::fromStdString(file.string())) ? 1 : 0;
    }
    return lines;
}

// The user's properties folder made unwritable, as root too: a file in its
// place (the folder kept aside) while alive; then as it was.
class PropertiesFolderBlocked {
public:
    explicit PropertiesFolderBlocked(fs::path folder) : folder_(std::move(folder)) {
        fs::create_directories(folder_);
        fs::rename(folder_, kept());
        test::writeText(folder_, "not a folder");
    }
    ~PropertiesFolderBlocked() {
        fs::remove(folder_);
        fs::rename(kept(), folder_);
    }
    PropertiesFolderBlocked(const PropertiesFolderBlocked&) = delete;
    PropertiesFolderBlocked& operator=(const PropertiesFolderBlocked&) = delete;

private:
    fs::path kept() const { return fs::path(folder_.string() + ".kept"); }

    const fs::path folder_;
};

class QuitSaveSimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    // Starts the terminal again, logs on and quits: its notice of the last
    // stop names the reason, and the stop's record is gone (told once).
    void expectTheNextStartTellsItOnce(const std::string& reason) {
        std::vector<std::string> told;
        std::vector<Step> next = {{"the notice of the last stop",
                                   [&told] {
                                       Alert* shown = AlertQueue::application().current();
                                       if (shown == nullptr || !shown->isVisible()) {
                                           return false;
                                       }
                                       told.push_back(shown->message.value_or(QString()).toStdString());
                                       const bool notice =
                                           shown->objectName() == QStringLiteral("layoutNotSavedAtStop");
                                       shown->okAction();
                                       return notice;
                                   },
                                   nullptr}};
        for (Step& step : logOn()) {
            next.push_back(std::move(step));
        }
        next.push_back(
            {"the main window", [] { return mainWindow() != nullptr; }, [] { mainWindow()->close(); }});
        EXPECT_EQ(runTerminal(std::move(next)), 0);
        ASSERT_FALSE(told.empty());
        EXPECT_NE(told.back().find(reason), std::string::npos) << told.back();
        EXPECT_FALSE(sandbox_.defaults().hasKey(AppDelegate::kLayoutNotSavedKey)) << "told once";
    }
};

// The user's answers: try again while the disk still refuses, then with
// room (the layout is written); or quit at once (the layout as it was stays
// byte for byte). Each box names the refused file and the disk's reason.
TEST_F(QuitSaveSimulatorTest, AQuitWhoseSaveTheDiskRefusesSaysWhyAndOffersToTryAgain) {
    const std::string reason = std::strerror(EFBIG);
    for (const bool tryAgain : {true, false}) {
        SCOPED_TRACE(tryAgain ? "try again" : "quit");
        const fs::path data = sandbox_.data();
        fs::remove_all(data / "Workspace");
        seedWorkspaceWithALargeChart(data);
        const std::map<std::string, std::string> before = filesUnder(data / "Workspace");

        std::optional<test::FileSizeLimit> full;
        std::vector<QString> told;
        const auto answer = [&told](bool again) {
            Alert* box = terminal_run::quitSaveBox();
            told.push_back(box->message.value_or(QString()));
            // The quit's box tells it; the run's notice of a refused save
            // does not tell it a second time.
            EXPECT_EQ(runNoticesOfARefusedSave(), 0);
            ASSERT_NE(box->yesButton, nullptr);
            ASSERT_NE(box->noButton, nullptr);
            EXPECT_EQ(box->yesButton->text(), QStringLiteral("Try again"));
            EXPECT_EQ(box->noButton->text(), QStringLiteral("Quit without saving"));
            (again ? box->yesButton : box->noButton)->click();
        };
        std::vector<Step> steps = logOn();
        steps.push_back({"the chart", [] { return chartShown(); },
                         [&full] {
                             full.emplace(kRoom);
                             terminal_run::closeMainWindowSoon();
                         }});
        if (tryAgain) {
            steps.push_back({"the quit's box", [] { return terminal_run::quitSaveBox() != nullptr; },
                             [&] { answer(true); }});
            steps.push_back({"the quit's box again", [] { return terminal_run::quitSaveBox() != nullptr; },
                             [&] {
                                 full.reset();
                                 answer(true);
                             }});
        } else {
            steps.push_back({"the quit's box", [] { return terminal_run::quitSaveBox() != nullptr; },
                             [&] { answer(false); }});
        }
        EXPECT_EQ(runTerminal(std::move(steps)), 0);
        full.reset();

        ASSERT_EQ(told.size(), tryAgain ? 2U : 1U);
        for (const QString& message : told) {
            EXPECT_TRUE(message.contains(QStringLiteral("layout could not be saved")))
                << message.toStdString();
            EXPECT_TRUE(message.contains(QString::fromStdString(": " + reason))) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("ChartPanelViewController(")))
                << message.toStdString();
        }
        EXPECT_FALSE(fs::exists(data / "Workspace.new"));
        const std::map<std::string, std::string> after = filesUnder(data / "Workspace");
        if (!tryAgain) {
            EXPECT_EQ(after, before) << "the layout as it was";
            continue;
        }
        EXPECT_NE(after, before) << "saved once there was room";
        const nlohmann::json layout = nlohmann::json::parse(after.at("WorkspaceManager.json"));
        const int id = layout["workspace"]["mainWindow"]["tabs"][0]["id"].get<int>();
        const nlohmann::json chart =
            nlohmann::json::parse(after.at("ChartPanelViewController(" + std::to_string(id) + ").json"));
        EXPECT_EQ(chart["windowEncoders"][0]["toolViews"].size(), static_cast<std::size_t>(kDrawings));
    }
}

// The quit's box answered otherwise than by its buttons (Escape, the
// window system's close: its close button or Alt+F4) keeps the terminal
// running, whichever road the quit came by: nothing closes, the layout as
// it was stays byte for byte, and a later quit with room saves it. The box
// shows its warning sign, in the picture too.
TEST_F(QuitSaveSimulatorTest, EscapeOrClosingTheQuitsBoxKeepsTheTerminalRunningAndItsLayout) {
    struct Way {
        const char* what;
        std::function<void(Alert&)> answer;
    };
    const std::vector<Way> ways = {
        {"Escape", [](Alert& box) { QTest::keyClick(box.windowHandle(), Qt::Key_Escape); }},
        {"the window system's close",
         // The platform window's close, as its close button and Alt+F4
         // deliver it.
         [](Alert& box) { box.windowHandle()->close(); }},
    };
    const std::vector<std::pair<const char*, std::function<void()>>> quits = {
        {"the main window's close", [] { terminal_run::closeMainWindowSoon(); }},
        {"the application's quit",
         [] { QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); }); }},
    };
    for (const Way& way : ways) {
        for (const auto& [road, quit] : quits) {
            SCOPED_TRACE(std::string(way.what) + " after " + road);
            const fs::path data = sandbox_.data();
            fs::remove_all(data / "Workspace");
            seedWorkspaceWithALargeChart(data);
            const std::map<std::string, std::string> before = filesUnder(data / "Workspace");

            std::optional<test::FileSizeLimit> full;
            bool keptRunning = false;
            std::vector<Step> steps = logOn();
            steps.push_back({"the chart", [] { return chartShown(); },
                             [&full, quit = quit] {
                                 full.emplace(kRoom);
                                 quit();
                             }});
            // The keys go to the box once it is the active window: on a busy
            // machine the activation comes late, and is asked for again.
            steps.push_back({"the quit's box, active",
                             [] {
                                 Alert* box = terminal_run::quitSaveBox();
                                 if (box == nullptr || box->isActiveWindow()) {
                                     return box != nullptr;
                                 }
                                 box->activateWindow();
                                 return false;
                             },
                             [&] {
                                 Alert& box = *terminal_run::quitSaveBox();
                                 EXPECT_TRUE(box.message.value_or(QString()).contains(
                                     QString::fromStdString(std::strerror(EFBIG))));
                                 EXPECT_EQ(box.iconName(), QStringLiteral("warningIcon"));
                                 ASSERT_FALSE(box.iconImage().isNull()) << "the warning sign is drawn";
                                 ASSERT_NE(box.icon, nullptr);
                                 EXPECT_TRUE(box.icon->isVisible());
                                 box.grab().save(QString::fromStdString(
                                     (test::artefactFolder("shell") / "quit-save-box.png").string()));
                                 way.answer(box);
                             }});
            steps.push_back({"the terminal runs on",
                             [] {
                                 MainWindow* window = mainWindow();
                                 return terminal_run::quitSaveBox() == nullptr && window != nullptr &&
                                        window->isVisible() && chartShown();
                             },
                             [&] {
                                 keptRunning = true;
                                 EXPECT_EQ(filesUnder(data / "Workspace"), before) << "nothing saved yet";
                                 // Room again: the next quit saves.
                                 full.reset();
                                 terminal_run::closeMainWindowSoon();
                             }});
            EXPECT_EQ(runTerminal(std::move(steps)), 0);
            full.reset();
            EXPECT_TRUE(keptRunning);
            const std::map<std::string, std::string> after = filesUnder(data / "Workspace");
            ASSERT_TRUE(after.contains("WorkspaceManager.json"));
            const nlohmann::json layout = nlohmann::json::parse(after.at("WorkspaceManager.json"));
            const int id = layout["workspace"]["mainWindow"]["tabs"][0]["id"].get<int>();
            const nlohmann::json chart =
                nlohmann::json::parse(after.at("ChartPanelViewController(" + std::to_string(id) + ").json"));
            EXPECT_EQ(chart["windowEncoders"][0]["toolViews"].size(), static_cast<std::size_t>(kDrawings))
                << "the later quit saved the run's layout";
            EXPECT_FALSE(sandbox_.defaults().hasKey(AppDelegate::kLayoutNotSavedKey));
        }
    }
}

// Ctrl+Q on a disk that takes no more: the quit's box asks, and a notice of
// another refused save (the event log's, written on its own queue) that
// opens while it asks stays under it: the box keeps the keys, and Tab then
// Return reach "Quit without saving", which quits with the layout as it was.
TEST_F(QuitSaveSimulatorTest, CtrlQOnAFullDiskReachesQuitWithoutSavingByTheKeysAboveAnyNotice) {
    const fs::path data = sandbox_.data();
    seedWorkspaceWithALargeChart(data);
    const std::map<std::string, std::string> before = filesUnder(data / "Workspace");
    std::optional<test::FileSizeLimit> full;
    QPointer<Alert> asked;
    std::vector<Step> steps = logOn();
    steps.push_back(ctrlQ([&full, this] {
        // The disk takes no more than the event log's file holds now (far
        // less than the chart's).
        std::uintmax_t logs = 0;
        for (const auto& entry : fs::recursive_directory_iterator(sandbox_.root())) {
            if (entry.path().filename() == "Logs.xml") {
                logs = fs::file_size(entry.path());
            }
        }
        ASSERT_LT(logs, kRoom);
        full.emplace(static_cast<rlim_t>(logs));
    }));
    steps.push_back({"the quit's box", [] { return terminal_run::quitSaveBox() != nullptr; },
                     [&asked] {
                         asked = terminal_run::quitSaveBox();
                         // An event of the platform comes while the box
                         // asks, as the session's event log posts it: its
                         // write to the event log's file is refused.
                         EventItem::Fields fields;
                         fields.eventType = EventType::event;
                         fields.title = "System";
                         fields.informationText = "While the quit asks";
                         postNotificationWithObject(NotificationCenter::defaultCenter(),
                                                    StoreNotification::eventsUpdated(),
                                                    std::make_shared<const EventItem>(std::move(fields)));
                     }});
    steps.push_back({"a notice while the box asks, the box above it with the keys",
                     [&asked] {
                         return asked && terminal_run::refusedSaveNotice() != nullptr &&
                                asked->isActiveWindow() && QApplication::activeModalWidget() == asked.data();
                     },
                     [&asked] { quitWithoutSavingByTheKeys(*asked); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    full.reset();
    EXPECT_EQ(filesUnder(data / "Workspace"), before) << "the layout as it was";
}

// Ctrl+Q with files still unsaved: the quit's box names every file whose
// last save was refused and that was not written since, each once, with the
// system's reason, whether the layout's own save is refused too or not; a
// file written since is not named; what the disk takes again by the quit is
// written without a question. The hot keys' file is refused by a file in
// place of its folder, which holds as root too; the layout by a file-size
// limit below its chart's file. "Quit without saving" is reached by the keys
// and keeps each file as it was.
TEST_F(QuitSaveSimulatorTest, CtrlQNamesEveryFileStillUnsavedEachOnce) {
    struct Case {
        const char* what;
        // The layout's save is refused at the quit.
        bool layoutRefused;
        // The hot keys' file is written again (room, and a second edit)
        // before the quit.
        bool writtenSince;
        // Room again at the quit for the hot keys' file.
        bool roomAtTheQuit;
        // "Try again" by the keys first, the disk still refusing: the next
        // box names the same files, each once.
        bool triesAgainFirst = false;
    };
    const std::vector<Case> cases = {
        {"refused in the run and at the quit, the layout too", true, false, false},
        {"refused in the run and at the quit, the layout saved", false, false, false},
        {"refused at the quit twice, the layout too", true, false, false, true},
        {"refused at the quit twice, the layout saved", false, false, false, true},
        {"refused in the run, written since, the layout refused", true, true, false},
        // Last: its edit is written, the next case would start from it.
        {"refused in the run, room again by the quit", false, false, true},
    };
    const fs::path hotKeys = sandbox_.data() / "UserProperties" / "PropertiesHotKeyManager.json";
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const fs::path data = sandbox_.data();
        fs::remove_all(data / "Workspace");
        seedWorkspaceWithALargeChart(data);
        const std::map<std::string, std::string> layoutBefore = filesUnder(data / "Workspace");
        std::optional<std::string> hotKeysBefore;
        std::optional<PropertiesFolderBlocked> blocked;
        std::optional<test::FileSizeLimit> full;
        std::optional<QString> told;

        std::vector<Step> steps = logOn();
        for (Step& step : terminal_run::clickOpenChartHotKey(true, [&] {
                 if (fs::exists(hotKeys)) {
                     hotKeysBefore = test::readText(hotKeys);
                 }
                 blocked.emplace(data / "UserProperties");
             })) {
            steps.push_back(std::move(step));
        }
        steps.push_back({"the notice of the hot keys' file",
                         [&hotKeys] {
                             Alert* notice = terminal_run::refusedSaveNotice();
                             if (notice == nullptr || terminal_run::preferencesWindow() != nullptr) {
                                 return false;
                             }
                             const bool named = notice->message.value_or(QString()).contains(
                                 QString::fromStdString(hotKeys.string()));
                             terminal_run::clickThroughTheWindow(*notice->yesButton);
                             return named;
                         },
                         [&] {
                             if (each.writtenSince || each.roomAtTheQuit) {
                                 blocked.reset();
                             }
                         }});
        if (each.writtenSince) {
            for (Step& step : terminal_run::clickOpenChartHotKey(false)) {
                steps.push_back(std::move(step));
            }
        }
        steps.push_back({"every notice answered",
                         [] {
                             if (Alert* notice = terminal_run::refusedSaveNotice()) {
                                 terminal_run::clickThroughTheWindow(*notice->yesButton);
                                 return false;
                             }
                             return terminal_run::preferencesWindow() == nullptr &&
                                    AlertQueue::application().current() == nullptr;
                         },
                         nullptr});
        steps.push_back(ctrlQ([&] {
            if (each.layoutRefused) {
                full.emplace(kRoom);
            }
        }));
        std::optional<QString> toldFirst;
        QPointer<Alert> firstBox;
        if (each.triesAgainFirst) {
            steps.push_back({"the quit's box, with the keys", [] { return quitSaveBoxWithTheKeys(); },
                             [&toldFirst, &firstBox] {
                                 Alert& box = *terminal_run::quitSaveBox();
                                 firstBox = &box;
                                 toldFirst = box.message.value_or(QString());
                                 tryAgainByTheKeys(box);
                             }});
        }
        if (!each.roomAtTheQuit) {
            steps.push_back(
                {"the quit's box, with the keys",
                 [&firstBox] { return quitSaveBoxWithTheKeys() && terminal_run::quitSaveBox() != firstBox; },
                 [&told] {
                     Alert& box = *terminal_run::quitSaveBox();
                     told = box.message.value_or(QString());
                     quitWithoutSavingByTheKeys(box);
                 }});
        }
        EXPECT_EQ(runTerminal(std::move(steps)), 0);
        full.reset();
        blocked.reset();

        if (each.roomAtTheQuit) {
            EXPECT_FALSE(told.has_value());
            ASSERT_TRUE(fs::exists(hotKeys));
            EXPECT_NE(std::optional<std::string>(test::readText(hotKeys)), hotKeysBefore)
                << "the edit written by the quit";
            continue;
        }
        ASSERT_TRUE(told.has_value());
        const std::string message = told->toStdString();
        if (each.triesAgainFirst) {
            // The list under the layout's line (each save names the layout's
            // files afresh, so that line may name another of them).
            const auto listOf = [](const std::string& text) {
                const std::size_t end = text.find("\n\n");
                return end == std::string::npos ? std::string() : text.substr(end);
            };
            EXPECT_EQ(listOf(toldFirst.value_or(QString()).toStdString()), listOf(message))
                << "the second box names what the first did";
        }
        EXPECT_EQ(told->contains(QStringLiteral("layout could not be saved")), each.layoutRefused) << message;
        if (each.layoutRefused) {
            EXPECT_EQ(linesNaming(*told, "ChartPanelViewController("), 1) << message;
            EXPECT_TRUE(told->contains(QString::fromStdString(": " + std::string(std::strerror(EFBIG)))))
                << message;
            EXPECT_EQ(filesUnder(data / "Workspace"), layoutBefore) << "the layout as it was";
        }
        EXPECT_EQ(linesNaming(*told, hotKeys), each.writtenSince ? 0 : 1) << message;
        if (!each.writtenSince) {
            EXPECT_TRUE(
                told->contains(QString::fromStdString(hotKeys.string() + ": " + std::strerror(ENOTDIR))))
                << message;
            EXPECT_EQ(fs::exists(hotKeys) ? std::optional<std::string>(test::readText(hotKeys))
                                          : std::nullopt,
                      hotKeysBefore)
                << "the hot keys' file as it was";
        }
        // Each file once: no line of the list stands twice.
        QStringList lines = told->split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const qsizetype all = lines.size();
        lines.removeDuplicates();
        EXPECT_EQ(lines.size(), all) << message;
    }
}

// A stop signal's quit asks nobody: the layout as it was stays, the error
// log says why, and the next start tells it once.
TEST_F(QuitSaveSimulatorTest, AStopSignalsQuitWhoseSaveFailsIsToldByTheNextStart) {
    const fs::path data = sandbox_.data();
    seedWorkspaceWithALargeChart(data);
    const std::map<std::string, std::string> before = filesUnder(data / "Workspace");
    std::optional<test::FileSizeLimit> full;
    std::vector<Step> steps = logOn();
    steps.push_back({"the chart", [] { return chartShown(); },
                     [&full] {
                         full.emplace(kRoom);
                         std::raise(SIGTERM);
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    full.reset();
    EXPECT_EQ(filesUnder(data / "Workspace"), before);
    const std::optional<std::string> kept = sandbox_.defaults().stringForKey(AppDelegate::kLayoutNotSavedKey);
    ASSERT_TRUE(kept.has_value());
    EXPECT_NE(kept->find(std::strerror(EFBIG)), std::string::npos) << *kept;
    EXPECT_TRUE(someFileHolds(sandbox_.root(), "The quit (signal " + std::to_string(SIGTERM) +
                                                   ") could not save the workspace layout: "))
        << "the error log";

    // The next start tells it, with the reason, and only once.
    expectTheNextStartTellsItOnce(std::strerror(EFBIG));
}

// A disk too full for the preferences too: the stop's note goes into the
// room made for it at the start, and the next start tells it once all the
// same. The disk takes no byte past the note's room (a file-size limit of
// it), and the preferences' file is larger than that. A full disk takes no
// new file's bytes either, which the limit would let through: so the note is
// made by the start (there before the stop, from a home without one) and
// written where it stands (the same file after the stop).
TEST_F(QuitSaveSimulatorTest, AStopSignalsQuitOnADiskTooFullForThePreferencesIsToldByTheNextStart) {
    const fs::path data = sandbox_.data();
    seedWorkspaceWithALargeChart(data);
    const fs::path note = fs::path(sandbox_.defaults().path()).parent_path() / "LastStop.note";
    fs::remove(note);
    const std::map<std::string, std::string> before = filesUnder(data / "Workspace");
    sandbox_.defaults().setString(std::string(4 * StopNote::kRoom, 'x'), "test.roomTaker");
    ASSERT_GT(fs::file_size(sandbox_.defaults().path()), StopNote::kRoom);
    std::optional<test::FileSizeLimit> full;
    std::optional<ino_t> madeAtTheStart;
    const auto inodeOf = [](const fs::path& path) -> std::optional<ino_t> {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? std::optional<ino_t>(info.st_ino) : std::nullopt;
    };
    std::vector<Step> steps = logOn();
    steps.push_back({"the chart", [] { return chartShown(); },
                     [&] {
                         ASSERT_TRUE(fs::exists(note) && fs::file_size(note) >= StopNote::kRoom)
                             << "the start made the note's room";
                         madeAtTheStart = inodeOf(note);
                         full.emplace(StopNote::kRoom);
                         std::raise(SIGTERM);
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    full.reset();
    ASSERT_TRUE(madeAtTheStart.has_value());
    EXPECT_EQ(inodeOf(note), madeAtTheStart) << "the note is written in its room, not made anew";
    EXPECT_EQ(filesUnder(data / "Workspace"), before);
    // The preferences' file was refused: it has no word of the stop. The
    // next process reads the file; this one drops what its store kept.
    std::ifstream preferences(sandbox_.defaults().path());
    const std::string onDisk((std::istreambuf_iterator<char>(preferences)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk.find(AppDelegate::kLayoutNotSavedKey), std::string::npos) << onDisk;
    sandbox_.defaults().removeObject(AppDelegate::kLayoutNotSavedKey);

    expectTheNextStartTellsItOnce(std::strerror(EFBIG));
    // Told once: the note is blank again, its room kept for the next stop.
    EXPECT_EQ(StopNote(note).take(), std::nullopt);
    EXPECT_GE(fs::file_size(note), StopNote::kRoom);
}

// A home from before the stop's note on a disk with no room from the start:
// neither the note's room nor the preferences could be written, and the
// next start tells the stop all the same, in words of its own.
TEST_F(QuitSaveSimulatorTest, AStopSignalsQuitOnADiskWithNoRoomFromTheStartIsToldByTheNextStart) {
    const fs::path data = sandbox_.data();
    seedWorkspaceWithALargeChart(data);
    const fs::path note = fs::path(sandbox_.defaults().path()).parent_path() / "LastStop.note";
    fs::remove(note);
    const std::map<std::string, std::string> before = filesUnder(data / "Workspace");
    {
        test::FileSizeLimit full(0);
        std::vector<Step> steps = logOn();
        steps.push_back({"the chart", [] { return chartShown(); }, [] { std::raise(SIGTERM); }});
        EXPECT_EQ(runTerminal(std::move(steps)), 0);
    }
    EXPECT_EQ(filesUnder(data / "Workspace"), before);
    ASSERT_FALSE(fs::exists(note) && fs::file_size(note) >= StopNote::kRoom) << "no room was made";
    sandbox_.defaults().removeObject(AppDelegate::kLayoutNotSavedKey);

    expectTheNextStartTellsItOnce(localized("files.StopReasonUnknown"));
}

// A quit that comes while the quit's box asks (a kill, the desktop session's
// end) finds nobody to answer it: the box goes, the layout is tried once
// more, and what could not be saved is logged and told by the next start.
// With room by then, the layout is written and nothing is told.
TEST_F(QuitSaveSimulatorTest, AStopWhileTheQuitsBoxAsksSavesOnceMoreAndTheNextStartTellsAFailure) {
    struct Case {
        const char* what;
        // Whether the disk has room again when the stop comes.
        bool room;
        std::function<void()> stop;
        // The error log's line, when the layout is not saved.
        std::string logged;
    };
    const std::vector<Case> cases = {
        {"a stop signal", false, [] { std::raise(SIGTERM); },
         "The quit (signal " + std::to_string(SIGTERM) + ") could not save the workspace layout: "},
        // The desktop session's end quits the application as this does.
        {"the application's quit", false, [] { QCoreApplication::quit(); },
         "The quit could not save the workspace layout: "},
        {"the desktop session's end", false, [] { endTheDesktopSession(); },
         "The quit could not save the workspace layout: "},
        {"a stop signal with room again", true, [] { std::raise(SIGTERM); }, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const fs::path data = sandbox_.data();
        fs::remove_all(data / "Workspace");
        fs::remove_all(sandbox_.root() / "Documents");
        fs::create_directories(sandbox_.root() / "Documents");
        seedWorkspaceWithALargeChart(data);
        const std::map<std::string, std::string> before = filesUnder(data / "Workspace");

        std::optional<test::FileSizeLimit> full;
        std::vector<Step> steps = logOn();
        steps.push_back({"the chart", [] { return chartShown(); },
                         [&full] {
                             full.emplace(kRoom);
                             terminal_run::closeMainWindowSoon();
                         }});
        steps.push_back({"the quit's box", [] { return terminal_run::quitSaveBox() != nullptr; },
                         [&] {
                             if (each.room) {
                                 full.reset();
                             }
                             each.stop();
                         }});
        EXPECT_EQ(runTerminal(std::move(steps)), 0);
        full.reset();
        EXPECT_FALSE(fs::exists(data / "Workspace.new"));

        const std::map<std::string, std::string> after = filesUnder(data / "Workspace");
        const std::optional<std::string> kept =
            sandbox_.defaults().stringForKey(AppDelegate::kLayoutNotSavedKey);
        if (each.room) {
            EXPECT_FALSE(kept.has_value()) << *kept;
            const nlohmann::json layout = nlohmann::json::parse(after.at("WorkspaceManager.json"));
            const int id = layout["workspace"]["mainWindow"]["tabs"][0]["id"].get<int>();
            const nlohmann::json chart =
                nlohmann::json::parse(after.at("ChartPanelViewController(" + std::to_string(id) + ").json"));
            EXPECT_EQ(chart["windowEncoders"][0]["toolViews"].size(), static_cast<std::size_t>(kDrawings));
            continue;
        }
        EXPECT_EQ(after, before) << "the layout as it was";
        ASSERT_TRUE(kept.has_value()) << "kept for the next start";
        EXPECT_NE(kept->find(std::strerror(EFBIG)), std::string::npos) << *kept;
        EXPECT_NE(kept->find("ChartPanelViewController("), std::string::npos) << *kept;
        EXPECT_TRUE(someFileHolds(sandbox_.root() / "Documents", each.logged)) << "the error log";
        expectTheNextStartTellsItOnce(std::strerror(EFBIG));
    }
}

// Closing the main window while the quit's box asks (the Quit of the menu,
// a declined welcome) quits nothing more: the box still asks, and its answer
// is the quit's. The quit that asks came by the main window's close, or by
// the application's quit with the window open (as at the desktop session's
// end).
TEST_F(QuitSaveSimulatorTest, AnotherCloseWhileTheQuitsBoxAsksWaitsForItsAnswer) {
    const std::vector<std::pair<const char*, std::function<void()>>> quits = {
        {"the main window's close", [] { terminal_run::closeMainWindowSoon(); }},
        {"the application's quit",
         [] { QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::quit(); }); }},
    };
    for (const auto& [what, quit] : quits) {
        SCOPED_TRACE(what);
        const fs::path data = sandbox_.data();
        fs::remove_all(data / "Workspace");
        seedWorkspaceWithALargeChart(data);
        std::optional<test::FileSizeLimit> full;
        QPointer<Alert> asked;
        bool closedAgain = false;
        std::vector<Step> steps = logOn();
        steps.push_back({"the chart", [] { return chartShown(); },
                         [&full, quit = quit] {
                             full.emplace(kRoom);
                             quit();
                         }});
        steps.push_back({"the quit's box", [] { return terminal_run::quitSaveBox() != nullptr; },
                         [&] {
                             asked = terminal_run::quitSaveBox();
                             mainWindow()->close();
                             // After whatever the close has posted.
                             QTimer::singleShot(0, QCoreApplication::instance(),
                                                [&closedAgain] { closedAgain = true; });
                         }});
        steps.push_back({"the close's turn", [&closedAgain] { return closedAgain; },
                         [&] {
                             ASSERT_TRUE(asked && asked->isVisible()) << "the box still asks";
                             EXPECT_NE(mainWindow(), nullptr);
                             full.reset();
                             asked->yesButton->click();
                         }});
        EXPECT_EQ(runTerminal(std::move(steps)), 0);
        full.reset();
        EXPECT_FALSE(sandbox_.defaults().hasKey(AppDelegate::kLayoutNotSavedKey));
        const nlohmann::json layout =
            nlohmann::json::parse(test::readText(data / "Workspace" / "WorkspaceManager.json"));
        const int id = layout["workspace"]["mainWindow"]["tabs"][0]["id"].get<int>();
        const nlohmann::json chart = nlohmann::json::parse(test::readText(
            data / "Workspace" / ("ChartPanelViewController(" + std::to_string(id) + ").json")));
        EXPECT_EQ(chart["windowEncoders"][0]["toolViews"].size(), static_cast<std::size_t>(kDrawings))
            << "written on the box's answer";
    }
}

// The main window goes while the quit's box asks: the platform ends the
// session, the login window comes back beside the box (which blocks only the
// main window), and the user logs on again, by Return or by a click on Log
// in, which saves and closes the main window, its box with it. The terminal
// goes on under the new logon and quits as usual.
enum class LogonBy { returnKey, click };

class QuitBoxLogonSimulatorTest : public QuitSaveSimulatorTest,
                                  public ::testing::WithParamInterface<LogonBy> {};

TEST_P(QuitBoxLogonSimulatorTest, ALogonWhileTheQuitsBoxAsksTakesTheBoxWithTheMainWindow) {
    const LogonBy logon = GetParam();
    seedWorkspaceWithALargeChart(sandbox_.data());
    std::optional<test::FileSizeLimit> full;
    QPointer<Alert> asked;
    QPointer<MainWindow> first;
    std::vector<Step> steps = logOn();
    steps.push_back({"the chart", [] { return chartShown(); },
                     [&full] {
                         full.emplace(kRoom);
                         terminal_run::closeMainWindowSoon();
                     }});
    steps.push_back(
        {"the quit's box", [] { return terminal_run::quitSaveBox() != nullptr; },
         [&] {
             asked = terminal_run::quitSaveBox();
             first = mainWindow();
             // The platform ends the session.
             for (const sim::ConnectionInfo& connection : sim_->connections()) {
                 if (connection.open && connection.loggedOn) {
                     sim_->send(connection.id,
                                test::MessageFactory(MessageID::logout).int16(FieldID::errorCode, 0).build());
                 }
             }
         }});
    steps.push_back({"the login window beside the box, taking the keys",
                     [&asked, logon] {
                         LoginViewController* form = terminal_run::loginForm();
                         if (!asked || form == nullptr) {
                             return false;
                         }
                         if (logon == LogonBy::returnKey && QApplication::activeWindow() != form->window()) {
                             form->window()->activateWindow();
                             return false;
                         }
                         return true;
                     },
                     [&asked, logon] {
                         ASSERT_TRUE(asked && asked->isVisible()) << "the box closed before the logon";
                         LoginViewController& form = *terminal_run::loginForm();
                         ASSERT_TRUE(form.loginField->isVisible() && form.loginField->isEnabled());
                         form.loginField->setText(QStringLiteral("demo"));
                         ASSERT_TRUE(form.passwordField->isVisible() && form.passwordField->isEnabled());
                         // Through the window system, which drops the keys and
                         // clicks of a window the box blocks.
                         QWidget* window = form.window();
                         if (logon == LogonBy::returnKey) {
                             form.passwordField->setFocus(Qt::OtherFocusReason);
                             form.passwordField->selectAll();
                             for (const char key : std::string("demo")) {
                                 QTest::keyClick(window->windowHandle(), key);
                             }
                             QTest::keyClick(window->windowHandle(), Qt::Key_Return);
                             return;
                         }
                         form.passwordField->setText(QStringLiteral("demo"));
                         auto* button =
                             form.loginButton->findChild<QPushButton*>(QStringLiteral("LoginLogInBtn"));
                         ASSERT_NE(button, nullptr);
                         ASSERT_TRUE(button->isVisible() && button->isEnabled());
                         QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                           button->mapTo(window, button->rect().center()));
                     }});
    steps.push_back({"the main window of the new logon",
                     [&first] {
                         return !first && terminal_run::loginForm() == nullptr &&
                                choosable(menuItemTitled("panel.watchlist"));
                     },
                     [&] {
                         EXPECT_TRUE(asked.isNull()) << "the box went with its window";
                         full.reset();
                         mainWindow()->close();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
}

INSTANTIATE_TEST_SUITE_P(BothLogons, QuitBoxLogonSimulatorTest,
                         ::testing::Values(LogonBy::returnKey, LogonBy::click),
                         [](const ::testing::TestParamInfo<LogonBy>& info) {
                             return info.param == LogonBy::returnKey ? "ByReturn" : "ByClick";
                         });

// The preferences closed twice on a disk that takes no more: both saves of
// the settings are refused, and each refused file is told once.
TEST_F(QuitSaveSimulatorTest, TwoRefusedSavesOfTheSameFilesTellEachFileOnce) {
    seedWorkspaceWithALargeChart(sandbox_.data());
    std::optional<test::FileSizeLimit> full;
    int notices = 0;
    std::map<std::string, int> told;
    const auto countNotices = [&notices, &told] {
        Alert* shown = AlertQueue::application().current();
        if (shown != nullptr && shown->isVisible()) {
            if (shown->objectName() == QStringLiteral("settingsNotSaved")) {
                ++notices;
                ++told[shown->message.value_or(QString()).toStdString()];
            }
            shown->okAction();
        }
    };
    std::vector<Step> steps = logOn();
    for (int time = 1; time <= 2; ++time) {
        steps.push_back({"the Preferences item",
                         [] { return choosable(menuItemTitled("MainMenu.Item.Preferences")); },
                         [&full] {
                             if (!full) {
                                 full.emplace(0);
                             }
                             menuItemTitled("MainMenu.Item.Preferences")->trigger();
                         }});
        steps.push_back({"the preferences window",
                         [] { return !shownWindows<SettingsTabViewController>().empty(); },
                         [] { shownWindows<SettingsTabViewController>().front()->done(0); }});
        steps.push_back({"the preferences closed",
                         [&] {
                             countNotices();
                             return shownWindows<SettingsTabViewController>().empty() && notices >= 1;
                         },
                         nullptr});
    }
    // Room again for the quit; any notice still to come is counted first.
    steps.push_back({"the notices",
                     [&] {
                         countNotices();
                         return AlertQueue::application().current() == nullptr;
                     },
                     [&full] {
                         full.reset();
                         mainWindow()->close();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    full.reset();
    EXPECT_GE(notices, 1);
    for (const auto& [message, times] : told) {
        EXPECT_EQ(times, 1) << message;
    }
}

} // namespace
} // namespace quantelo::quit_save_sim
