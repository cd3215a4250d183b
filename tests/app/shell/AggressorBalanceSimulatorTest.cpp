// End to end over the demo scenario: the aggressor balance panel, made by
// the registry over the session's panel context, loads today's trade ticks
// of the index future from the history node, names their brokers from the
// quote route's source list, follows the walk's live prints, draws the
// checked brokers in its diagrams and its quantity-time chart and keeps the
// checks across a restart.

#include "PanelSimulatorFixture.h"
#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "info/aggressor/AggressorBalanceViewController.h"
#include "info/aggressor/AggressorChartViewController.h"
#include "info/aggressor/AggressorDataViewController.h"
#include "info/aggressor/AggressorDiagramsViewController.h"
#include "info/aggressor/AggressorTableAdapter.h"
#include "info/aggressor/SimpleQtyTimeChart.h"
#include "instruments/SymbolInfo.h"
#include "market/superdom/AggressorRowItem.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "shell/PanelContextRoad.h"
#include "shell/PanelKinds.h"
#include "workspace/panel/PanelDecoding.h"
#include "workspace/panel/PanelRegistry.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

class AggressorBalanceSimulatorTest : public test::PanelSimulatorFixture {
protected:
    void SetUp() override { startWithPanels(test::scenario("demo.json"), "aggressor-balance-test"); }

    // Quantity bought and sold per broker name.
    static std::map<std::string, double> traded(const AggressorBalanceViewController& panel) {
        std::map<std::string, double> out;
        RecursiveMutexLock lock(panel.calculation()->lockObject);
        for (const auto& [id, object] : panel.calculation()->aggressorObjects) {
            (void)id;
            out[object->brokerName] += object->buyerQty + object->sellerQty;
        }
        return out;
    }
    static std::size_t rows(const AggressorBalanceViewController& panel) {
        return panel.aggressorDataViewController()->adapter()->arrayRowItems.size();
    }
};

TEST_F(AggressorBalanceSimulatorTest, TodaysTradesNameTheRoutesBrokersAndLivePrintsMoveThem) {
    auto made = makePanelController(registry_, AggressorBalanceViewController::kRegistryName);
    auto* panel = dynamic_cast<AggressorBalanceViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(700, 500);
    panel->loadViewIfNeeded();
    panel->show();
    const auto future = test::session().dataCache()->symbolWithID(SymbolID(1, 2001));
    ASSERT_TRUE(future);
    panel->selectSymbol(future);
    const std::set<std::string> venues = {"ALPHA", "BRAVO", "DELTA"};
    ASSERT_TRUE(waitFor(
        [&] {
            QApplication::processEvents();
            std::set<std::string> named;
            for (const auto& [name, quantity] : traded(*panel)) {
                if (quantity > 0) {
                    named.insert(name);
                }
            }
            return rows(*panel) >= 3 && named.count("ALPHA") && named.count("BRAVO") && named.count("DELTA");
        },
        20s))
        << rows(*panel) << " rows";
    // Every tenth tick's seller is no venue of the list: "other".
    EXPECT_TRUE(traded(*panel).count("other"));

    const std::map<std::string, double> loaded = traded(*panel);
    double before = 0;
    for (const auto& [name, quantity] : loaded) {
        if (venues.count(name)) {
            before += quantity;
        }
    }
    ASSERT_TRUE(waitFor(
        [&] {
            QApplication::processEvents();
            double now = 0;
            for (const auto& [name, quantity] : traded(*panel)) {
                if (venues.count(name)) {
                    now += quantity;
                }
            }
            return now > before && !panel->calculation()->needUpdate.load();
        },
        15s));

    // Two brokers checked: both in the diagrams.
    AggressorDataViewController& data = *panel->aggressorDataViewController();
    for (const auto& row : data.adapter()->arrayRowItems) {
        auto* shown = dynamic_cast<AggressorRowItem*>(row.get());
        ASSERT_NE(shown, nullptr);
        if (shown->aggressor()->brokerName == "ALPHA" || shown->aggressor()->brokerName == "BRAVO") {
            shown->isChecked = true;
            data.checkBoxClicked(*shown);
        }
    }
    EXPECT_EQ(panel->aggressorDiagramsViewController()->buyerViews.size(), 2u);
    // ... and as two lines of the chart at its timer's next frames (how
    // soon is the machine's: a benchmark's figure).
    const SimpleQtyTimeChart& chart = *panel->aggressorChartViewController()->simpleChart();
    ASSERT_TRUE(waitFor(
        [&] {
            QApplication::processEvents();
            return chart.frame()->lines.size() == 2u;
        },
        5s));
    EXPECT_FALSE(chart.frame()->noData());

    // A restart keeps the checks: the restored panel's load makes them first.
    const nlohmann::json saved = nlohmann::json::parse(panel->encoded().dump());
    made.reset();
    QApplication::processEvents();
    auto restoredPanel =
        decodedPanel(std::make_unique<AggressorBalanceViewController>(registry_.context()), saved);
    auto* restored = dynamic_cast<AggressorBalanceViewController*>(restoredPanel.get());
    ASSERT_NE(restored, nullptr);
    restored->resize(700, 500);
    restored->loadViewIfNeeded();
    restored->selectSymbol(future);
    ASSERT_TRUE(waitFor(
        [&] {
            QApplication::processEvents();
            return restored->aggressorDiagramsViewController()->buyerViews.size() == 2u;
        },
        20s));
    std::set<std::string> checked;
    for (const auto& view : restored->aggressorDiagramsViewController()->buyerViews) {
        checked.insert(view->name.toStdString());
    }
    EXPECT_EQ(checked, (std::set<std::string>{"ALPHA", "BRAVO"}));
    restoredPanel.reset();
    QApplication::processEvents();
}

} // namespace
} // namespace quantelo
