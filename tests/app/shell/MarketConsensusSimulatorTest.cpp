// End to end over the demo scenario: the market consensus panel, made by the
// registry over the session's panel context, subscribes to the demo's two
// consensus scanners, shows them as tabs and fills both sides of the chosen
// one from the quote node's answers; the row of the instrument the demo
// lacks stays out.

#include "PanelSimulatorFixture.h"
#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "controls/views/ColoredView.h"
#include "info/scanners/MarketConsensusViewController.h"
#include "instruments/SymbolInfo.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "shell/PanelContextRoad.h"
#include "shell/PanelKinds.h"
#include "workspace/panel/PanelRegistry.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using Side = MarketConsensusViewController::Side;

class MarketConsensusSimulatorTest : public test::PanelSimulatorFixture {
protected:
    void SetUp() override {
        // Each scanner answers once, with the scripted shares.
        startWithPanels(test::scenario("demo.json", test::withoutTimedReplies), "market-consensus-test");
    }

    // Tradable id and share of each shown row.
    static std::vector<std::pair<std::int64_t, double>> rows(const MarketConsensusViewController& panel,
                                                             Side side) {
        std::vector<std::pair<std::int64_t, double>> out;
        for (const auto& item : panel.items(side)) {
            out.emplace_back(item->symbolID.tradableID(), item->percent);
        }
        return out;
    }
};

TEST_F(MarketConsensusSimulatorTest, BothScannersFillTheirSidesAndTheUnknownInstrumentStaysOut) {
    auto made = makePanelController(registry_, MarketConsensusViewController::kRegistryName);
    auto* panel = dynamic_cast<MarketConsensusViewController*>(made.get());
    ASSERT_NE(panel, nullptr);
    panel->resize(640, 320);
    panel->loadViewIfNeeded();
    panel->show();

    using Rows = std::vector<std::pair<std::int64_t, double>>;
    // The first sorted scanner is shown.
    ASSERT_TRUE(waitFor(
        [&] {
            QApplication::processEvents();
            return panel->sortedNames().size() == 2u && rows(*panel, Side::longs).size() == 2u &&
                   rows(*panel, Side::shorts).size() == 2u;
        },
        10s));
    EXPECT_EQ(panel->sortedNames(),
              (std::vector<std::string>{"SIMDEMO expert consensus", "SIMDEMO market consensus"}));
    EXPECT_FALSE(panel->tabsBackground()->isHidden());
    EXPECT_EQ(panel->selectedName(), "SIMDEMO expert consensus");
    EXPECT_EQ(rows(*panel, Side::longs), (Rows{{1001, 70}, {1002, 55}}));
    EXPECT_EQ(rows(*panel, Side::shorts), (Rows{{1002, 45}, {1001, 30}}));
    EXPECT_TRUE(panel->items(Side::longs)[1]->expertChoice);
    EXPECT_FALSE(panel->items(Side::longs)[0]->expertChoice);
    ASSERT_TRUE(panel->items(Side::longs)[0]->symbol);

    auto pick = std::make_shared<UnderlinedItem>();
    pick->id = QStringLiteral("SIMDEMO market consensus");
    panel->didSelectUnderlinedItem(pick);
    // The other scanner's answer may still be on its way.
    EXPECT_TRUE(waitFor(
        [&] {
            QApplication::processEvents();
            return rows(*panel, Side::longs).size() == 2u && rows(*panel, Side::shorts).size() == 2u;
        },
        10s));
    EXPECT_EQ(rows(*panel, Side::longs), (Rows{{1001, 64}, {1002, 41.5}}));
    EXPECT_EQ(rows(*panel, Side::shorts), (Rows{{1002, 58.5}, {1001, 36}}));
    ASSERT_EQ(panel->items(Side::longs).size(), 2u);
    EXPECT_TRUE(panel->items(Side::longs)[0]->expertChoice);

    // The saved panel names its scanner.
    EXPECT_EQ(panel->encoded()["selectedName"], "SIMDEMO market consensus");
    made.reset();
    QApplication::processEvents();
}

} // namespace
} // namespace quantelo
