// End to end over the demo platform, as the user runs the terminal: logged
// on through the login window, with the demo workspace's chart and a
// watchlist, the platform goes away for a second (its connections cut, or
// quantelo-sim restarted). The terminal says "Reconnecting", logs on again
// with its tokens, keeps its main window and workspace, and the chart and the
// watchlist go on updating; the login window never comes back.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include "chart/panel/ChartPanelViewController.h"
#include "chart/view/Chart.h"
#include "codec/transport/AsyncSocketSettings.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "history/series/CashItem.h"
#include "instruments/SymbolInfo.h"
#include "login/LoginViewController.h"
#include "login/LoginWindowController.h"
#include "market/watchlist/WatchListManager.h"
#include "market/watchlist/WatchListTableAdapter.h"
#include "market/watchlist/WatchListTableViewController.h"
#include "platform/BundleResources.h"
#include "platform/NotificationCenter.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "session/connection/SessionServer.h"
#include "shell/AppDelegate.h"
#include "shell/ApplicationRoot.h"
#include "shell/InnerIDManager.h"
#include "shell/LoginRoad.h"
#include "shell/MainWindow.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "theme/Colors.h"
#include "theme/branding/KXBrandingSettings.h"
#include "workspace/main/RootWindowController.h"
#include "workspace/panel/PanelRegistry.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

constexpr std::int64_t kReconnectEurUsd = 1001;

class ReconnectSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        SimulatorFixture::SetUp();
        AsyncSocketSettings::reset();
        savedConnections_ = KXBrandingSettings::shared().serverSettings;
        // The demo workspace, as run-demo seeds it: a chart of EUR/USD.
        const std::filesystem::path workspace = sandbox_.data() / "Workspace";
        std::filesystem::create_directories(workspace);
        for (const auto& entry :
             std::filesystem::directory_iterator(test::sourceRoot() / "sim" / "scenarios" / "workspace")) {
            std::filesystem::copy_file(entry.path(), workspace / entry.path().filename());
        }
    }

    void TearDown() override {
        watchList_.reset();
        delegate_.reset();
        test::session().stop(std::nullopt);
        waitFor([] { return test::session().sessionStatus() == SessionStatus::empty; });
        SimulatorFixture::TearDown();
        main_->drain();
        KXBrandingSettings::shared().serverSettings = savedConnections_;
        AsyncSocketSettings::reset();
    }

    bool pump(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s) {
        return waitFor(
            [&] {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
                return condition();
            },
            timeout);
    }

    // The terminal's shell as the application composes it: the login road
    // and the main window's controller.
    void launch() {
        ShellFactories factories;
        factories.loginWindow = [this](ApplicationRoot& root) -> std::unique_ptr<QWidget> {
            LoginRoadHooks hooks;
            hooks.openMainWindow = [this] { delegate_->openMainWindow(); };
            hooks.saveAndCloseMainWindow = [this] { delegate_->saveAndCloseMainWindow(); };
            ++loginWindowsMade_;
            return makeLoginWindow(root, sandbox_.defaults(), std::move(hooks));
        };
        factories.rootWindow = [this](QMainWindow& window, ApplicationRoot& root) {
            RootWindowController::Options options;
            options.startUserInnerVersionNumber = InnerIDManager::startUserInnerVersionNumber();
            options.defaults = &sandbox_.defaults();
            options.registry = &root.registry();
            options.notifications = root.notifications();
            return std::make_unique<RootWindowController>(window, options);
        };
        delegate_ = std::make_unique<AppDelegate>(test::session(), sandbox_.defaults(), std::move(factories));
        delegate_->launch();
    }

    bool loginWindowShown() const {
        const QWidget* login = delegate_->loginWC();
        return login != nullptr && login->isVisible();
    }

    std::optional<double> watchedBid() const {
        const auto* watchList = dynamic_cast<const WatchListTableViewController*>(watchList_.get());
        const auto column =
            watchList->adapter()->columnsDictionary.column(std::string(localizedKey(QuoteInfoData::bid)));
        for (const auto& row : watchList->adapter()->arrayRowItems) {
            if (row->symbolObject()->symbolID().tradableID() == kReconnectEurUsd && column) {
                const std::optional<double> value = row->cellItem(*column)->realValue();
                return value && !std::isnan(*value) ? value : std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Whether the watchlist paints its first row's bid as stale.
    bool stalePainted() const {
        auto& watchList = dynamic_cast<WatchListTableViewController&>(*watchList_);
        const auto column =
            watchList.adapter()->columnsDictionary.column(std::string(localizedKey(QuoteInfoData::bid)));
        if (!column || watchList.adapter()->arrayRowItems.empty()) {
            return false;
        }
        const auto row = watchList.adapter()->arrayRowItems.front();
        return watchList.quickTableCellColors(*watchList.quickTable(), *column, *row).first ==
               std::optional<QColor>(Colors::shared().disabledButtonText());
    }

    static std::optional<double> lastClose(const ChartPanelViewController& panel) {
        const Chart& chart = *panel.chart;
        if (chart.loadingNow || !chart.cashItem || chart.cashItem->bars().count() < 2) {
            return std::nullopt;
        }
        const BaseIntervalHolder bars = chart.cashItem->bars();
        return bars.bar(bars.count() - 1).close;
    }

    void openTerminal();
    void survives(const std::function<void()>& goAway);

    test::ShellSandbox sandbox_;
    // The platform's options: its tokens in a file of the sandbox's.
    sim::SimulatorOptions options_ = [this] {
        sim::SimulatorOptions options = test::simulatorOptions();
        options.tokenFile = sandbox_.root() / "sim-tokens.json";
        options.tokenScope = "demo";
        // A restart takes the same addresses again.
        test::pinPortsBelowTheEphemeralRange(options);
        return options;
    }();
    std::vector<ServerSetting> savedConnections_;
    std::unique_ptr<AppDelegate> delegate_;
    std::unique_ptr<BaseViewController> watchList_;
    QPointer<ChartPanelViewController> chart_;
    int loginWindowsMade_ = 0;
    bool restarted_ = false;
    // Reconnect attempts started after the platform went away.
    int attempts_ = 0;
};

// The terminal logged on through its login window, with the demo
// workspace's chart (in `chart_`) and a watchlist of EUR/USD showing prices.
void ReconnectSimulatorTest::openTerminal() {
    sim_ = std::make_unique<sim::Simulator>(test::scenario("demo.json"), options_);
    KXBrandingSettings::shared().serverSettings = {ServerSetting("Demo (local)", "Demo (local)",
                                                                 sim_->address(sim::SimRole::entryPoint),
                                                                 true, "", "", false, std::nullopt)};
    launch();
    ASSERT_TRUE(loginWindowShown());
    auto* window = dynamic_cast<LoginWindowController*>(delegate_->loginWC());
    ASSERT_NE(window, nullptr);
    LoginViewController& form = *window->contentViewController();
    form.loginField->setText(QStringLiteral("demo"));
    form.passwordField->setText(QStringLiteral("demo"));
    form.login();
    ASSERT_TRUE(pump([&] { return delegate_->mainWindow() && delegate_->mainWindow()->isVisible(); }, 30s));
    ASSERT_TRUE(pump([&] { return test::session().sessionStatus() == SessionStatus::ready; }));
    // The restored chart and a watchlist beside it, both on EUR/USD.
    ASSERT_TRUE(pump([&] {
        const auto charts = delegate_->mainWindow()->findChildren<ChartPanelViewController*>();
        chart_ = charts.isEmpty() ? nullptr : charts.front();
        return chart_ && lastClose(*chart_).has_value();
    })) << "the demo workspace's chart shows its bars";
    ApplicationRoot& root = *delegate_->root();
    root.watchLists()->setCurrentLists({{"Main", {SymbolID(1, kReconnectEurUsd)}}});
    watchList_ = makePanelController(root.registry(), "WatchListTableViewController");
    ASSERT_TRUE(dynamic_cast<WatchListTableViewController*>(watchList_.get()));
    watchList_->resize(480, 300);
    watchList_->show();
    watchList_->loadViewIfNeeded();
    ASSERT_TRUE(pump([&] { return watchedBid().has_value(); }));
}

// Logs on through the login window, opens the panels, lets `goAway` take
// the platform away, and checks that the terminal comes back by itself.
void ReconnectSimulatorTest::survives(const std::function<void()>& goAway) {
    ASSERT_NO_FATAL_FAILURE(openTerminal());
    QLabel* status = delegate_->mainWindow()->connectionStatusLabel();
    QPointer<ChartPanelViewController> chart = chart_;

    std::vector<QString> shown;
    bool loginCameBack = false;
    int reconnects = 0;
    const auto statuses =
        observe(NotificationCenter::defaultCenter(), SessionNotification::connectionStatusDidChanged(),
                [&](const Notification&) { shown.push_back(status->text()); });
    const auto ended = observe(NotificationCenter::defaultCenter(), SessionNotification::endOfReconnect(),
                               [&](const Notification&) { ++reconnects; });
    const auto started =
        observe(NotificationCenter::defaultCenter(), SessionNotification::connectionStartReconnect(),
                [&](const Notification&) { ++attempts_; });
    const int loginWindowsBefore = loginWindowsMade_;
    const std::size_t tokenLogons = receivedCount(MessageID::logon, true);
    const std::size_t passwordLogons = receivedCount(MessageID::logon) - tokenLogons;
    bool paintedStale = false;
    const auto watch = [&] {
        loginCameBack = loginCameBack || loginWindowShown() || loginWindowsMade_ != loginWindowsBefore;
        const SessionStatus now = test::session().sessionStatus();
        if (now == SessionStatus::prepareReconnect || now == SessionStatus::reconnecting) {
            paintedStale = paintedStale || stalePainted();
        }
    };

    goAway();
    // Ready, and the footer told so: the status's notice reaches the main
    // thread after the session is ready, later on a busy machine.
    ASSERT_TRUE(pump(
        [&] {
            watch();
            return reconnects > 0 && test::session().sessionStatus() == SessionStatus::ready &&
                   !shown.empty() && shown.back() == QStringLiteral("Connected");
        },
        40s))
        << "status " << static_cast<int>(test::session().sessionStatus()) << ", the footer last told "
        << (shown.empty() ? std::string("nothing") : shown.back().toStdString());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), QStringLiteral("Reconnecting"));
    EXPECT_EQ(shown.back(), QStringLiteral("Connected"));
    // With the tokens: no password travelled again. (A restarted platform
    // has received nothing before.)
    EXPECT_GT(receivedCount(MessageID::logon, true), restarted_ ? 0 : tokenLogons);
    EXPECT_EQ(receivedCount(MessageID::logon) - receivedCount(MessageID::logon, true),
              restarted_ ? 0 : passwordLogons);

    // Both go on updating with the prices after the reconnect.
    std::optional<double> bid;
    ASSERT_TRUE(pump([&] {
        watch();
        bid = watchedBid();
        return bid.has_value();
    })) << "the watchlist shows a bid again";
    ASSERT_TRUE(pump(
        [&] {
            watch();
            const std::optional<double> now = watchedBid();
            return now && *now != *bid;
        },
        15s))
        << "the watchlist's bid moves again";
    ASSERT_TRUE(chart) << "the workspace's chart is kept";
    std::optional<double> close;
    ASSERT_TRUE(pump([&] {
        watch();
        close = lastClose(*chart);
        return close.has_value();
    })) << "the chart reloads";
    ASSERT_TRUE(pump(
        [&] {
            watch();
            const std::optional<double> now = lastClose(*chart);
            return now && *now != *close;
        },
        15s))
        << "the chart's last bar moves again";
    EXPECT_FALSE(loginCameBack) << "the login window came back";
    EXPECT_TRUE(paintedStale) << "the watchlist's prices were shown stale while it reconnected";
    EXPECT_FALSE(stalePainted());
    EXPECT_EQ(status->text(), QStringLiteral("Connected"));
}

TEST_F(ReconnectSimulatorTest, AOneSecondOutageReconnectsWithoutTheLoginWindow) {
    survives([&] { sim_->outage(1s); });
}

// The platform is away longer than the first countdown: the attempt that
// finds it away waits a longer countdown and the next one gets through.
TEST_F(ReconnectSimulatorTest, AnOutageLongerThanTheCountdownIsWaitedOut) {
    SessionTimings timings = test::session().timings();
    timings.reconnectTimeout = 1s;
    timings.maxReconnectTimeout = 4s;
    test::session().setTimings(timings);
    survives([&] { sim_->outage(2500ms); });
    EXPECT_GE(attempts_, 2);
}

// A frozen quote node (its connection open, nothing coming): within the
// watchdog's own intervals the status line says the prices may be stale and
// the watchlist paints them so; the node speaking again ends both.
TEST_F(ReconnectSimulatorTest, AFrozenPlatformsPricesAreShownStale) {
    ASSERT_NO_FATAL_FAILURE(openTerminal());
    QLabel* status = delegate_->mainWindow()->connectionStatusLabel();
    EXPECT_EQ(status->text(), QStringLiteral("Connected"));
    EXPECT_FALSE(stalePainted());

    int reconnectsStarted = 0;
    const auto started =
        observe(NotificationCenter::defaultCenter(), SessionNotification::connectionStartReconnect(),
                [&](const Notification&) { ++reconnectsStarted; });
    sim_->controls().setSilent(sim::SimRole::quoteNode, true);
    const QString stale = QStringLiteral("Connected, no data: prices may be stale");
    ASSERT_TRUE(pump([&] { return status->text() == stale; }, 25s)) << status->text().toStdString();
    // Told before the timeout that reconnects: the session is still ready
    // and no reconnect has started.
    EXPECT_EQ(reconnectsStarted, 0);
    EXPECT_EQ(test::session().sessionStatus(), SessionStatus::ready);
    EXPECT_TRUE(stalePainted());

    sim_->controls().setSilent(sim::SimRole::quoteNode, false);
    ASSERT_TRUE(pump([&] { return status->text() == QStringLiteral("Connected"); }, 15s));
    EXPECT_FALSE(stalePainted());
    EXPECT_FALSE(loginWindowShown());
}

// quantelo-sim stopped and started again a second later on the same ports,
// with the same scenario and token file: it still knows the terminal's
// tokens.
TEST_F(ReconnectSimulatorTest, ARestartedPlatformTakesTheTerminalBackWithItsTokens) {
    survives([&] {
        sim_.reset();
        pump([] { return false; }, 1s);
        sim_ = std::make_unique<sim::Simulator>(test::scenario("demo.json"), options_);
        restarted_ = true;
    });
}

} // namespace
} // namespace quantelo
