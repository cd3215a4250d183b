// End to end over the demo platform, as the executable runs the terminal:
// risk warnings that come in the logon's transfer name the user and the
// account they warn of, in their box and in the event log, although the
// transfer stores its accounts after them; one for an account outside the
// transfer is still shown, without names, and reported in the error log.

#include "TerminalRunFixture.h"

#include "controls/buttons/Alert.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/services/LibraryLog.h"
#include "reports/EventLogRowItem.h"
#include "reports/EventLogTableAdapter.h"
#include "reports/EventLogTableViewController.h"
#include "services/EventItem.h"
#include "shell/MainWindow.h"
#include "workspace/containers/TabWindowController.h"

#include <QApplication>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quantelo::risk_warnings {
namespace {

using terminal_run::mainWindow;
using terminal_run::menuItemTitled;
using terminal_run::Step;

constexpr std::int64_t kUsersAccount = 1001;
constexpr std::int64_t kAccountOutsideTheTransfer = 4242;

// The shown box of the session's warnings, or null.
Alert* warningBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<Alert*>(widget);
        if (box != nullptr && box->isVisible() &&
            box->objectName() == QStringLiteral("userNoticeBox.warning")) {
            return box;
        }
    }
    return nullptr;
}

// The risk warnings of the shown Event Log panel, in the session's order.
std::vector<std::shared_ptr<const EventItem>> riskWarnings() {
    std::vector<std::shared_ptr<const EventItem>> warnings;
    for (TabWindowController* window : terminal_run::shownWindows<TabWindowController>()) {
        auto* panel = dynamic_cast<EventLogTableViewController*>(window->contentPanel());
        if (panel == nullptr || panel->loadsInFlight() > 0) {
            continue;
        }
        for (const auto& row : panel->adapter()->arrayRowItems) {
            const EventLogRowItem* item = dynamic_cast<const EventLogRowItem*>(row.get());
            if (item != nullptr && item->sharedEvent()->title == localized("br_risk_rule_warning")) {
                warnings.push_back(item->sharedEvent());
            }
        }
    }
    std::sort(warnings.begin(), warnings.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    return warnings;
}

class RiskWarningsSimulatorTest : public terminal_run::TerminalRunFixture {
protected:
    sim::Scenario platform() const override {
        return test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            // Sent before the transfer's accounts, as the platform sends them.
            auto& transfer = json["transfer"];
            std::ptrdiff_t at = 0;
            for (const auto& [account, text] : {std::pair{kUsersAccount, "Daily loss limit near"},
                                                std::pair{kAccountOutsideTheTransfer, "Not yours"}}) {
                nlohmann::ordered_json warning = nlohmann::ordered_json::object();
                warning["type"] = "riskWarnMessage";
                warning["users"] = {7};
                warning["fields"] = {{"accountId", account}, {"type", 0}, {"text", text}};
                transfer.insert(transfer.begin() + at++, std::move(warning));
            }
        });
    }
};

TEST_F(RiskWarningsSimulatorTest, RiskWarningsOfTheTransferNameTheirUserAndAccount) {
    QString boxText;
    std::vector<std::shared_ptr<const EventItem>> warnings;
    std::vector<Step> steps = logOn();
    steps.push_back({"the warnings' box", [] { return warningBox() != nullptr; },
                     [&boxText] {
                         Alert* box = warningBox();
                         boxText = box->message.value_or(QString());
                         box->okAction();
                         menuItemTitled("panel.EventLog.NamePanel")->trigger();
                     }});
    steps.push_back({"both warnings in the Event Log panel", [] { return riskWarnings().size() == 2; },
                     [&warnings] {
                         warnings = riskWarnings();
                         mainWindow()->close();
                     }});
    EXPECT_EQ(runTerminal(std::move(steps)), 0);

    EXPECT_TRUE(boxText.contains(QStringLiteral("User: demo"))) << boxText.toStdString();
    EXPECT_TRUE(boxText.contains(QStringLiteral("Account: DEMO-1001"))) << boxText.toStdString();
    EXPECT_TRUE(boxText.contains(QStringLiteral("Daily loss limit near"))) << boxText.toStdString();

    ASSERT_EQ(warnings.size(), 2u);
    // The platform's order: the user's account, then the other.
    std::vector<std::pair<std::string, std::string>> rows;
    ASSERT_TRUE(warnings[0]->rows);
    for (const auto& row : *warnings[0]->rows) {
        rows.emplace_back(row.key, row.value.value_or(""));
    }
    EXPECT_EQ(rows,
              (std::vector<std::pair<std::string, std::string>>{{"br_user", "demo"},
                                                                {"br_account", "DEMO-1001"},
                                                                {"br_message", "Daily loss limit near"}}));
    EXPECT_EQ(warnings[0]->informationText.value_or(""),
              "User: demo \nAccount: DEMO-1001 \n\nDaily loss limit near");
    // The account outside the transfer: shown without names, and reported.
    EXPECT_EQ(warnings[1]->informationText.value_or(""), "User:  \nAccount:  \n\nNot yours");
    std::ifstream file(libraryErrorLogPath());
    const std::string errors{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(errors.find("Risk warning for unknown account " + std::to_string(kAccountOutsideTheTransfer)),
              std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("Risk warning for unknown account " + std::to_string(kUsersAccount)),
              std::string::npos)
        << errors;
}

} // namespace
} // namespace quantelo::risk_warnings
