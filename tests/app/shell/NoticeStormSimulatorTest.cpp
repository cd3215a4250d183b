// End to end over the demo platform, as the executable runs the terminal: a
// storm of a thousand notices of each kind that opens a box (risk warnings in
// the transfer, urgent system events of refused quote nodes, exercises the
// platform pushes once the main window is up) leaves one box per kind, each
// counting the rest, and none of them, nor the box that tells of a damaged
// event log, blocks a window: the main window goes on opening panels.

#include "TerminalRunFixture.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/buttons/Alert.h"
#include "controls/buttons/AlertQueue.h"
#include "platform/AppFolders.h"
#include "shell/MainWindow.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/TabWindowController.h"
#include "workspace/panel/BaseViewController.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace quantelo::notice_storm {
namespace {

using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::shownWindows;
using terminal_run::Step;

constexpr int kStorm = 1000;
constexpr std::int32_t kAccount = 1001;
const QString kGathered = QStringLiteral("999 more notices of this kind");

// The boxes made so far, shown or waiting, by object name.
std::map<QString, std::vector<Alert*>> boxesByName() {
    std::map<QString, std::vector<Alert*>> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<Alert*>(widget)) {
            boxes[box->objectName()].push_back(box);
        }
    }
    return boxes;
}

// The one box of the kind with the whole storm counted in it.
bool gatheredWhole(const char* kind) {
    const auto boxes = boxesByName();
    const auto found = boxes.find(QStringLiteral("userNoticeBox.") + QString::fromLatin1(kind));
    return found != boxes.end() && found->second.size() == 1 && found->second.front()->secondMessageLbl &&
           found->second.front()->secondMessageLbl->text() == kGathered;
}

// Nothing modal on screen: every window takes input.
bool nothingBlocks() {
    if (QApplication::activeModalWidget() != nullptr) {
        return false;
    }
    for (const auto& [name, boxes] : boxesByName()) {
        for (const Alert* box : boxes) {
            if (box->isVisible() && box->windowModality() != Qt::NonModal) {
                return false;
            }
        }
    }
    return true;
}

std::size_t shownPanelsOf(const std::string& kind) {
    std::size_t count = 0;
    for (TabWindowController* window : shownWindows<TabWindowController>()) {
        if (BaseViewController* panel = window->contentPanel(); panel && panelClassName(*panel) == kind) {
            ++count;
        }
    }
    return count;
}

class NoticeStormSimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    sim::Scenario platform() const override {
        return test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            // Risk warnings, each of its own text, in the transfer.
            for (int at = 0; at < kStorm; ++at) {
                json["transfer"].push_back({{"type", "riskWarnMessage"},
                                            {"users", {7}},
                                            {"fields",
                                             {{"accountId", kAccount},
                                              {"type", 0},
                                              {"text", "Storm warning " + std::to_string(at)}}}});
            }
            // Quote nodes with no encrypted address: each refused one is an
            // urgent system event of the secure logon.
            for (int at = 0; at < kStorm; ++at) {
                json["logonReply"]["groups"].push_back(
                    {{"type", "clusterNode"},
                     {"fields", {{"nodeId", 100 + at}, {"connectionMode", 1}, {"nodeLoad", 10}}},
                     {"groups",
                      {{{"type", "tradeServerInfo"},
                        {"fields", {{"adressProtocol", 0}, {"value", "${quote.plain}"}}}}}}});
            }
        });
    }

    std::uint64_t tradeConnection() const {
        for (const auto& connection : sim_->connections()) {
            if (connection.open && connection.role == sim::SimRole::tradeNode) {
                return connection.id;
            }
        }
        return 0;
    }

    // Positions the platform reports waiting for exercise, each one new.
    void pushExercises() {
        const std::uint64_t connection = tradeConnection();
        ASSERT_NE(connection, 0U);
        const auto type = static_cast<std::int16_t>(rawValue(MessageID::openPosition));
        for (int at = 0; at < kStorm; ++at) {
            auto position = std::make_shared<Message>(type);
            addMessageType(*position, type);
            setInt64(*position, FieldID::positionId, 90000 + at);
            setInt64(*position, FieldID::lastOrderId, 95000 + at);
            setInt32(*position, FieldID::accountId, kAccount);
            setInt32(*position, FieldID::routeId, 1);
            setInt64(*position, FieldID::tradableInstrumentId, 1002);
            setDouble(*position, FieldID::amount, 1.0);
            setInt8(*position, FieldID::operationType, 0);
            setDouble(*position, FieldID::openPrice, 1.265);
            setInt64(*position, FieldID::date, 1797434400000);
            setInt8(*position, FieldID::optionExerciseStatus, 0);
            sim_->send(connection, position);
        }
    }
};

TEST_F(NoticeStormSimulatorTest, AThousandNoticesOfEachKindLeaveOneBoxPerKindThatBlocksNothing) {
    // The event log an earlier run left cut short: its box comes with the storm.
    std::filesystem::create_directories(logsFolder());
    {
        std::ofstream(logsFolder() + "Logs.xml", std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><eventItems>"
               "<eventItem title=\"Earlier\" eventType=\"8\" date=\"12/15/2026, 10:00:00.000\"/><eventIt";
    }
    std::vector<std::string> shownInTurn;
    bool blockedOnce = false;
    bool overHidden = false;
    std::vector<Step> steps = logOn();
    steps.push_back({"the warnings and urgent events gathered, one box each",
                     [] { return gatheredWhole("warning") && gatheredWhole("systemUrgent"); },
                     [this] { pushExercises(); }});
    steps.push_back({"the exercises gathered into one box", [] { return gatheredWhole("exercise"); },
                     [&blockedOnce] {
                         blockedOnce = blockedOnce || !nothingBlocks();
                         // Trading goes on under the boxes: the order entry opens.
                         menuItemTitled("panel.newOrderEntry.headerPanel")->trigger();
                     }});
    steps.push_back({"the order entry over the boxes",
                     [] { return shownPanelsOf("OrderEntryViewController") == 1; }, nullptr});
    // The boxes, one after the other as the user answers them, each blocking nothing.
    steps.push_back({"every box answered in turn",
                     [&shownInTurn, &blockedOnce, &overHidden] {
                         blockedOnce = blockedOnce || !nothingBlocks();
                         Alert* shown = AlertQueue::application().current();
                         if (shown == nullptr) {
                             return true;
                         }
                         if (!shown->isVisible()) {
                             return false;
                         }
                         // Over a window the user sees: not the login window, hidden once
                         // the main window is up.
                         const QWidget* over = shown->presentingWindow();
                         overHidden = overHidden || over == nullptr || !over->isVisible();
                         const std::string name = shown->objectName().toStdString();
                         if (shownInTurn.empty() || shownInTurn.back() != name) {
                             shownInTurn.push_back(name);
                         }
                         shown->okAction();
                         return false;
                     },
                     [] { mainWindow()->close(); }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);
    EXPECT_FALSE(blockedOnce) << "a box blocked the windows under it";
    EXPECT_FALSE(overHidden) << "a box stayed over a hidden window";
    std::sort(shownInTurn.begin(), shownInTurn.end());
    EXPECT_EQ(shownInTurn, (std::vector<std::string>{"eventLogKeptAside", "userNoticeBox.exercise",
                                                     "userNoticeBox.systemUrgent", "userNoticeBox.warning"}));
}

} // namespace
} // namespace quantelo::notice_storm
