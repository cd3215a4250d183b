// End to end: the launched terminal's session, connected to the simulated
// platform, files the transfer's working orders in the real order store, and
// the main window's status line follows connecting, ready and a dropped socket.

#include "shell/AppDelegate.h"

#include "ShellTestSupport.h"
#include "cache/DataCache.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "shell/MainWindow.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

class MainWindowSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        SimulatorFixture::SetUp();
        SessionTimings timings = test::session().timings();
        timings.reconnectTimeout = 1000ms;
        timings.reconnectTimerInterval = 250ms;
        test::session().setTimings(timings);
    }

    test::ShellSandbox sandbox_;
};

TEST_F(MainWindowSimulatorTest, TheStatusLineFollowsTheSessionAgainstTheSimulatedPlatform) {
    AppDelegate delegate(test::session(), sandbox_.defaults());
    delegate.launch();
    ASSERT_TRUE(delegate.mainWindow());
    QLabel* status = delegate.mainWindow()->connectionStatusLabel();
    EXPECT_EQ(status->text(), QStringLiteral("Disconnected"));

    // Observed after the window, so each entry is what the window shows then.
    std::vector<QString> shown;
    auto recording =
        observe(NotificationCenter::defaultCenter(), SessionNotification::connectionStatusDidChanged(),
                [&](const Notification&) { shown.push_back(status->text()); });

    startSimulator(test::scenario("demo.json"));
    ASSERT_NO_FATAL_FAILURE(logOn("demo"));
    ASSERT_TRUE(waitFor([&] { return !shown.empty() && shown.back() == QStringLiteral("Connected"); }));
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("Connecting"), QStringLiteral("Connected")}));
    EXPECT_EQ(test::session().dataCache()->ordersDictionary.count(), 2u)
        << "the transfer's working orders reached the real order store";

    shown.clear();
    for (const auto& connection : sim_->connections()) {
        if (connection.open && connection.role == sim::SimRole::tradeNode) {
            sim_->closeConnection(connection.id);
        }
    }
    ASSERT_TRUE(waitFor([&] { return !shown.empty() && shown.back() == QStringLiteral("Connected"); }, 20s))
        << "shown: " << shown.size();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front(), QStringLiteral("Reconnecting"));
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end() - 1,
                            [](const QString& text) { return text == QStringLiteral("Reconnecting"); }));
}

} // namespace
} // namespace quantelo
