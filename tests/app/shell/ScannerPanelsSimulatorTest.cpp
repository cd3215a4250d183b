// End to end over the demo scenario: the scanner panels, made by the
// registry over the session's panel context, subscribe to the demo's
// scanners and fill from the quote node's answers (GBP/USD is a symbol the
// user has no market-data rights for). The high and low list keeps its
// exchange choice across a restart and subscribes again after a dropped
// connection.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "codec/wire/MessageID.h"
#include "info/scanners/GainersLosersListViewController.h"
#include "info/scanners/HighLowListViewController.h"
#include "instruments/SymbolInfo.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "shell/ApplicationRoot.h"
#include "shell/PanelContextRoad.h"
#include "shell/PanelKinds.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

class ScannerPanelsSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        SimulatorFixture::SetUp();
        // A subscribed product grants real-time data of EUR/USD and AAPL (not
        // of GBP/USD): the scanner store keeps only rows the user may see.
        // Each scanner answers once with its scripted rows, unless a test
        // repeats them.
        startSimulator(test::scenario("demo.json", [this](nlohmann::ordered_json& json) {
            if (repeatEvery_) {
                test::timedRepliesEvery(json, *repeatEvery_);
            } else {
                test::withoutTimedReplies(json);
            }
            auto& transfer = json["transfer"];
            test::withoutGbpUsdScannerRight(json);
            transfer.push_back(
                {{"type", "productMessage"},
                 {"fields", {{"productID", 601}, {"name", "Real time"}, {"productCategory", "MD"}}},
                 {"groups",
                  {{{"type", "productDefinitionGroup"},
                    {"fields", {{"productBasisType", 2}, {"instrumentIDs", {101, 401}}, {"isL3", true}}}}}}});
            transfer.push_back(
                {{"type", "productSubscriptionManagementResponse"},
                 {"fields", {{"productID", 601}, {"productRequestStatus", 1}, {"productRequestType", 0}}}});
        }));
        composeSession(test::session());
        ASSERT_NO_FATAL_FAILURE(logOn("demo", "scanner-panels-test"));
    }

    // The period of the scanners' repeated rows; none: each answers once.
    std::optional<std::chrono::milliseconds> repeatEvery_;
};

// The demo's scanners as they run: their rows come again on a short period,
// moved by the quote node's walk.
class RepeatingScannerPanelsSimulatorTest : public ScannerPanelsSimulatorTest {
protected:
    RepeatingScannerPanelsSimulatorTest() { repeatEvery_ = std::chrono::milliseconds(100); }
};

std::set<std::string> names(const GainersLosersListViewController& panel, GainersLosersSide side) {
    std::set<std::string> shown;
    for (const auto& info : panel.shownInfos(side)) {
        shown.insert(info->instrumentName);
    }
    return shown;
}

TEST_F(ScannerPanelsSimulatorTest, TheGainersAndLosersPanelFillsFromTheDemoScanner) {
    PanelContextParts parts;
    parts.notifications = std::make_shared<NotificationCenter>();
    PanelRegistry registry;
    registerPanelKinds(registry);
    registry.setContext(std::make_shared<const PanelContext>(makePanelContext(test::session(), parts)));
    // From its template, as the main menu opens it.
    auto made = makePanelController(registry, GainersLosersListViewController::kRegistryName);
    auto* panel = dynamic_cast<GainersLosersListViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(600, 300);
    panel->loadViewIfNeeded();
    EXPECT_EQ(panel->selectedAlgoName(), "SIMDEMO gainers and losers");
    ASSERT_TRUE(waitFor([&] { return receivedCount(MessageID::algorithmSubscribe) >= 1; }, 10s));
    // The answer's exchanges arrive checked; the first rows show with the next rebuild.
    ASSERT_TRUE(waitFor(
        [&] {
            QApplication::processEvents();
            return panel->exchangePicker()->values.size() == 1;
        },
        10s))
        << "the answer's one market-data exchange";
    panel->rebuildBoth();
    EXPECT_TRUE(waitFor(
        [&] {
            QApplication::processEvents();
            return names(*panel, GainersLosersSide::gainers) == std::set<std::string>{"EUR/USD", "AAPL"} &&
                   names(*panel, GainersLosersSide::losers).empty();
        },
        10s))
        << names(*panel, GainersLosersSide::gainers).size() << " gainers, "
        << names(*panel, GainersLosersSide::losers).size() << " losers";
    made.reset();
    QApplication::processEvents();
    registry.setContext(nullptr);
}

std::set<std::string> names(const HighLowListViewController& panel) {
    std::set<std::string> shown;
    for (const HighLowSide side : {HighLowSide::lows, HighLowSide::highs}) {
        for (const auto& info : panel.shownInfos(side)) {
            shown.insert(info->instrumentName);
        }
    }
    return shown;
}

TEST_F(ScannerPanelsSimulatorTest, TheHighLowListFillsRestartsAndResubscribes) {
    PanelRegistry registry;
    registerPanelKinds(registry);
    // The session's own centre: the end of a transfer reaches the panel.
    registry.setContext(std::make_shared<const PanelContext>(makePanelContext(test::session(), {})));
    auto made = makePanelController(registry, HighLowListViewController::kRegistryName);
    auto* panel = dynamic_cast<HighLowListViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(700, 300);
    panel->loadViewIfNeeded();
    // Two high/low scanners share the sides (the latest list of a side wins): AAPL is in both.
    const auto shows = [&](HighLowListViewController& shown, bool aapl) {
        return waitFor(
            [&] {
                QApplication::processEvents();
                return names(shown).contains("AAPL") == aapl && (aapl || names(shown).empty());
            },
            10s);
    };
    ASSERT_TRUE(shows(*panel, true)) << names(*panel).size() << " rows";
    ASSERT_TRUE(waitFor([&] { return panel->allExchanges().size() == 2; }, 10s));
    EXPECT_EQ(panel->allExchanges(), (std::set<std::string>{"NASDAQ", "SIM"}));

    // Saved with every exchange unchecked; restored, the rows stay hidden.
    panel->selectionChanged(*panel->exchangePicker(), {});
    ASSERT_TRUE(shows(*panel, false));
    const nlohmann::ordered_json saved = panel->encoded();
    made.reset();
    QApplication::processEvents();
    const std::size_t before = receivedCount(MessageID::algorithmSubscribe);
    made = decodePanelController(registry, HighLowListViewController::kRegistryName, saved.dump());
    panel = dynamic_cast<HighLowListViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(700, 300);
    panel->loadViewIfNeeded();
    ASSERT_TRUE(waitFor([&] { return receivedCount(MessageID::algorithmSubscribe) > before; }, 10s));
    EXPECT_EQ(panel->selectedExchanges(), std::set<std::string>{});
    EXPECT_EQ(panel->allExchanges(), (std::set<std::string>{"NASDAQ", "SIM"}));
    panel->selectionChanged(*panel->exchangePicker(), {"NASDAQ", "SIM"});
    ASSERT_TRUE(shows(*panel, true)) << "the restored panel's rows refill";

    // A dropped connection: the transfer's end empties the panel, which subscribes again.
    const std::size_t subscribed = receivedCount(MessageID::algorithmSubscribe);
    for (const auto& connection : sim_->connections()) {
        if (connection.open && connection.role == sim::SimRole::tradeNode) {
            sim_->closeConnection(connection.id);
        }
    }
    ASSERT_TRUE(waitFor(
        [&] {
            QApplication::processEvents();
            return receivedCount(MessageID::algorithmSubscribe) > subscribed;
        },
        20s));
    EXPECT_TRUE(shows(*panel, true)) << "filled again after the reconnection";
    made.reset();
    QApplication::processEvents();
    registry.setContext(nullptr);
}

// An open panel fills from the repeated rows on its own (its first delivery
// comes before its exchanges are known) and its rows keep moving, with no
// rebuild or other action.
TEST_F(RepeatingScannerPanelsSimulatorTest, AnOpenGainersPanelsRowsMoveOnTheirOwn) {
    PanelContextParts parts;
    parts.notifications = std::make_shared<NotificationCenter>();
    PanelRegistry registry;
    registerPanelKinds(registry);
    registry.setContext(std::make_shared<const PanelContext>(makePanelContext(test::session(), parts)));
    auto made = makePanelController(registry, GainersLosersListViewController::kRegistryName);
    auto* panel = dynamic_cast<GainersLosersListViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(600, 300);
    panel->loadViewIfNeeded();
    // The shown rows' prices and changes, gainers then losers.
    using Shown = std::map<std::string, std::pair<double, double>>;
    const auto shown = [&] {
        Shown out;
        for (const GainersLosersSide side : {GainersLosersSide::gainers, GainersLosersSide::losers}) {
            for (const auto& info : panel->shownInfos(side)) {
                out[info->instrumentName] = {info->lastPrice.value_or(0), info->changeInPercent.value_or(0)};
            }
        }
        return out;
    };
    Shown first;
    ASSERT_TRUE(waitFor(
        [&] {
            QApplication::processEvents();
            first = shown();
            return first.size() == 2;
        },
        10s))
        << "EUR/USD and AAPL, the rows the user may see: " << first.size();
    Shown later;
    EXPECT_TRUE(waitFor(
        [&] {
            QApplication::processEvents();
            later = shown();
            return later.size() == 2 && later != first;
        },
        10s))
        << "the rows moved";
    for (const auto& [name, priceAndChange] : later) {
        EXPECT_TRUE(first.contains(name)) << name;
        EXPECT_NEAR(priceAndChange.first, first[name].first, first[name].first * 0.05) << name;
    }
    made.reset();
    QApplication::processEvents();
    registry.setContext(nullptr);
}

// A panel that only follows its link.
class LinkedProbe final : public BaseViewController {
public:
    QUANTELO_PROPERTY_HOLDER(LinkedProbe)
    explicit LinkedProbe(const PanelContext& context) : BaseViewController(context) {}
    DynPropertyList getProperties() override { return {}; }
};

// The Top movers scanners: the real-time top 3 of the rows the user may see,
// each range its own historical rows, and a clicked row moves a panel linked
// to the same colour.
TEST_F(ScannerPanelsSimulatorTest, TopMoversRangesAndALinkedPanel) {
    const ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    GainersLosersListViewController panel(root.panelContext());
    panel.isNewController = true;
    panel.resize(600, 300);
    panel.loadViewIfNeeded();
    panel.viewWillAppear();
    panel.chooseAlgorithm("Top movers");
    ASSERT_EQ(panel.selectedAlgoName(), "Top movers");
    const auto changes = [&](GainersLosersSide side) {
        std::map<std::string, double> shown;
        for (const auto& info : panel.shownInfos(side)) {
            shown[info->instrumentName] = info->changeInPercent.value_or(0);
        }
        return shown;
    };
    const auto showsGainers = [&](const std::map<std::string, double>& wanted) {
        return waitFor(
            [&] {
                QApplication::processEvents();
                panel.rebuildBoth();
                QApplication::processEvents();
                return changes(GainersLosersSide::gainers) == wanted;
            },
            10s);
    };
    // GBP/USD has no rights and USD/JPY is no demo instrument: two rows remain.
    ASSERT_TRUE(showsGainers({{"AAPL", 1.35}, {"EUR/USD", 0.62}}))
        << changes(GainersLosersSide::gainers).size();
    ASSERT_EQ(panel.timeRanges().size(), 4U) << "the default, then a day, a week and a month";
    panel.chooseTimeRange(panel.timeRanges()[2].localizedName());
    EXPECT_TRUE(showsGainers({{"AAPL", 2.75}, {"EUR/USD", 1.84}})) << "the week's rows";
    panel.chooseTimeRange(panel.timeRanges()[3].localizedName());
    EXPECT_TRUE(showsGainers({{"AAPL", 6.40}})) << "the month's rise";
    // The losers' side is rebuilt on its own: it may follow a moment later.
    const std::map<std::string, double> monthLosers{{"EUR/USD", -2.30}};
    waitFor(
        [&] {
            QApplication::processEvents();
            panel.rebuildBoth();
            QApplication::processEvents();
            return changes(GainersLosersSide::losers) == monthLosers;
        },
        10s);
    EXPECT_EQ(changes(GainersLosersSide::losers), monthLosers);

    LinkedProbe linked(root.panelContext());
    linked.viewWillAppear();
    for (BaseViewController* each :
         {static_cast<BaseViewController*>(&panel), static_cast<BaseViewController*>(&linked)}) {
        each->linkControl()->setInstrumentLink(LinkColor::red);
        each->instrumentLinkChanged(*each->linkControl());
    }
    const auto aapl = panel.shownInfos(GainersLosersSide::gainers).front();
    panel.rowClicked(aapl);
    ASSERT_TRUE(waitFor([&] {
        QApplication::processEvents();
        return linked.selectedSymbol() != nullptr;
    }));
    EXPECT_EQ(linked.selectedSymbol()->symbolID().tradableID(), 4001);
}

} // namespace
} // namespace quantelo
