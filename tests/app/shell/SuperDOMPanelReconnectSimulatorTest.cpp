// End to end over the demo platform: a SuperDOM panel on the demo future
// whose quote socket drops is subscribed again when the session reconnects,
// and its ladder takes the book's sizes and redraws for quotes again.

#include "QtMainQueueSimulatorFixture.h"
#include "ShellTestSupport.h"
#include "support/TestSession.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/panel/SuperDOMViewController.h"
#include "platform/BundleResources.h"
#include "platform/QtMainQueue.h"
#include "shell/ApplicationRoot.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "trading/TradingPropertyEditors.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace quantelo {
namespace {

// The route and the two ids must name an account and a future of the demo scenario, or the first
// wait below runs out.
constexpr std::int64_t kReconnectAccount = 1001;
constexpr std::int32_t kReconnectRoute = 1;
constexpr std::int64_t kReconnectFuture = 2001;

class SuperDOMPanelReconnectSimulatorTest : public test::QtMainQueueSimulatorFixture {
protected:
    test::ShellSandbox sandbox_;
};

TEST_F(SuperDOMPanelReconnectSimulatorTest, ADroppedQuoteSocketSubscribesTheLadderAgain) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        test::makeDemoTradable(json, kReconnectAccount);
        json["quotes"]["randomWalkMilliseconds"] = 250;
    }));
    ApplicationRoot root(test::session());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    // logOn makes its own assertions, and a fatal one there leaves only logOn, so the macro is
    // what stops the test here.
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "superdom-reconnect-test"));
    const PanelContext& context = root.panelContext();
    const SymbolID future(kReconnectRoute, kReconnectFuture);
    // Both lookups give null until their records have arrived, and the panel is handed the symbol
    // itself further down.
    ASSERT_TRUE(waitFor(
        [&] { return context.lookups.symbol(future) && context.lookups.account(kReconnectAccount); }));
    auto panel = std::make_unique<SuperDOMViewController>(context);
    panel->isNewController = true;
    panel->selectedAccountID = kReconnectAccount;
    panel->resize(500, 800);
    panel->loadViewIfNeeded();
    panel->applyInstrument(context.lookups.symbol(future));
    panel->show();
    SuperDOMView& ladder = *panel->superDOMView;
    // Asks the simulator, not the panel, who holds the future's level 2 subscription.
    const auto depthSubscribers = [&] {
        return sim_->quoteSubscribers(kReconnectRoute, kReconnectFuture, 2);
    };
    // Each call updates the ladder before counting, so a poll sees the book's current sizes
    // without waiting for the panel's own redraw.
    const auto sizedRows = [&] {
        ladder.updateAll();
        int sized = 0;
        for (const auto& row : ladder.series->superDomRows) {
            sized += row->attributedSize ? 1 : 0;
        }
        return sized;
    };
    ASSERT_TRUE(waitFor([&] { return !depthSubscribers().empty(); }));
    ASSERT_TRUE(waitFor([&] { return sizedRows() >= 10; }));
    // Must be taken before the socket closes, as the reconnect is recognised by a list that
    // differs from this one.
    const auto before = depthSubscribers();

    // The quote socket drops: the session reconnects and the panel asks for
    // its instrument's level 2 again, on the new connection.
    for (const auto& connection : sim_->connections()) {
        // Only open quote connections are closed; those of other roles stay up.
        if (connection.open && connection.role == sim::SimRole::quoteNode) {
            sim_->closeConnection(connection.id);
        }
    }
    // Both conditions are needed: between the drop and the new subscription the list can be empty,
    // which already differs from the earlier one.
    ASSERT_TRUE(waitFor(
        [&] {
            const auto now = depthSubscribers();
            return !now.empty() && now != before;
        },
        std::chrono::seconds(20)));
    // Without this, rows sized before the drop could meet the next wait at once.
    ladder.series->clear(false);
    EXPECT_TRUE(waitFor([&] { return sizedRows() >= 10; })) << "the book reaches the ladder again";
    // The baseline is read after the book is back; from 10 redraws, the wait ends at 14.
    const int redraws = panel->redrawRequests();
    EXPECT_TRUE(waitFor([&] { return panel->redrawRequests() > redraws + 3; })) << "quotes redraw it again";
    ASSERT_TRUE(panel->selectedSymbol());
    EXPECT_EQ(panel->selectedSymbol()->symbolID(), future);
    // The ladder reference and the sizedRows lambda dangle from here on, so no later line may use
    // them.
    panel.reset();
}

} // namespace
} // namespace quantelo
