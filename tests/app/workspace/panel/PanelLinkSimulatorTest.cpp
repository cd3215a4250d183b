// End to end over the demo scenario: two panels linked red follow each
// other's instrument and the simulated quote node sees the subscription move;
// after a dropped socket and the reconnect the panels subscribe again without
// unsubscribing first.

#include "workspace/panel/BaseViewController.h"

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/LinkManager.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include "../PanelTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// These ids have to match the demo scenario. 1001 is a tradable here, while the 1001 given to
// makeDemoTradable in the test is an account.
constexpr std::int32_t kDemoRoute = 1;
constexpr std::int64_t kEurUsd = 1001;
constexpr std::int64_t kGbpUsd = 1002;

// One subscription group a quote connection sent: "+1@1001" subscribes
// tradable 1001 to level 1, "-" removes it.
std::vector<std::string> quoteNodeRequests(const sim::Simulator& simulator) {
    // Walks the whole log on each call and keeps its order, so the size of an earlier result can
    // be used to cut off what was already there.
    std::vector<std::string> requests;
    for (const sim::ReceivedMessage& received : simulator.received()) {
        if (received.role != sim::SimRole::quoteNode ||
            received.message->type() != static_cast<int16_t>(rawValue(MessageID::subscribe))) {
            continue;
        }
        // A message without an action field counts as 0, a subscription. In the same way, a
        // missing type or id is written as 0.
        const bool subscribe = getInt8(*received.message, FieldID::subscriptionAction).value_or(0) == 0;
        if (const auto* groups = received.message->groupsForType(GroupType::fieldSubscribe)) {
            for (const auto& group : *groups) {
                requests.push_back(
                    (subscribe ? "+" : "-") +
                    std::to_string(getInt32(*group, FieldID::subscriptionType).value_or(0)) + "@" +
                    std::to_string(getInt64(*group, FieldID::tradableInstrumentId).value_or(0)));
            }
        }
    }
    return requests;
}

class PanelLinkSimulatorTest : public test::SimulatorFixture {
protected:
    void TearDown() override { SimulatorFixture::TearDown(); }

    // Returns null until a symbol whose instrument has this exact name has arrived, which lets the
    // test wait on it after the logon.
    std::shared_ptr<const SymbolInfo> symbolNamed(const std::string& name) const {
        for (const auto& symbol : test::session().dataCache()->symbolsDictionary.get()->allValues()) {
            if (symbol && symbol->instrument() && symbol->instrument()->name == name) {
                return symbol;
            }
        }
        return nullptr;
    }
    // Asks for the node's current level 1 subscribers, whereas quoteNodeRequests tells how that
    // state came about.
    bool subscribed(std::int64_t tradable) const {
        return !sim_->quoteSubscribers(kDemoRoute, tradable, 1).empty();
    }

    test::WorkspaceFolders folders_;
};

TEST_F(PanelLinkSimulatorTest, RedPanelsMoveTheNodesSubscriptionAndRenewItAfterAReconnect) {
    // Every instrument visible to the user's account, so that linking hands it on.
    startSimulator(test::scenario("demo.json",
                                  [](nlohmann::ordered_json& json) { test::makeDemoTradable(json, 1001); }));
    // A fatal failure inside a helper only returns from the helper, so the macro is needed to stop
    // the test here.
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "panel-link-test"));
    ASSERT_TRUE(waitFor([&] { return symbolNamed("EUR/USD") && symbolNamed("GBP/USD"); }));
    // The panels' context over the composed session, with the session's
    // quote store and one workspace.
    const ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    test::ProbePanel first(root.panelContext()), second(root.panelContext());
    for (test::ProbePanel* panel : {&first, &second}) {
        // The kinds are set before the instrument and the appearance, so the panel knows what to
        // subscribe to when it appears.
        panel->kinds = {KXSubscriptionType::quoteLevel1};
        panel->setSelectedSymbol(symbolNamed("EUR/USD"));
        panel->viewWillAppear();
        panel->linkControl()->setInstrumentLink(LinkColor::red);
        // A choice in the colour menu tells the delegate itself; the colour is set directly here,
        // so the panel is told by hand.
        panel->instrumentLinkChanged(*panel->linkControl());
    }
    ASSERT_TRUE(waitFor([&] { return subscribed(kEurUsd); }));

    first.setSelectedSymbol(symbolNamed("GBP/USD"));
    // Linking works within the call, so this needs no wait, unlike the subscription, which has to
    // reach the node.
    EXPECT_EQ(second.selectedSymbol()->symbolID(), symbolNamed("GBP/USD")->symbolID());
    EXPECT_EQ(second.selectorShown.size(), 1u);
    ASSERT_TRUE(waitFor([&] { return subscribed(kGbpUsd) && !subscribed(kEurUsd); }));
    // Taken once the move is complete. Besides the checks below, its size marks where the requests
    // after the reconnect begin.
    const std::vector<std::string> moved = quoteNodeRequests(*sim_);
    EXPECT_NE(std::find(moved.begin(), moved.end(), "+1@" + std::to_string(kGbpUsd)), moved.end());
    EXPECT_NE(std::find(moved.begin(), moved.end(), "-1@" + std::to_string(kEurUsd)), moved.end());

    for (const auto& connection : sim_->connections()) {
        // Only the trade node's sockets are closed, yet the panels must report a reconnect and
        // their quote subscription must be renewed.
        if (connection.open && connection.role == sim::SimRole::tradeNode) {
            sim_->closeConnection(connection.id);
        }
    }
    // subscribed alone could be true from before the drop, so both reconnect counts are part of
    // the condition.
    ASSERT_TRUE(
        waitFor([&] { return first.reconnects >= 1 && second.reconnects >= 1 && subscribed(kGbpUsd); },
                std::chrono::seconds(20)));
    const std::vector<std::string> all = quoteNodeRequests(*sim_);
    // Without this cut, the "+1@1002" from the first move would satisfy the next check even if
    // nothing had been renewed.
    const std::vector<std::string> renewed(all.begin() + static_cast<std::ptrdiff_t>(moved.size()),
                                           all.end());
    EXPECT_NE(std::find(renewed.begin(), renewed.end(), "+1@" + std::to_string(kGbpUsd)), renewed.end());
    // The old instrument's last removals may still trail in; the panels' own
    // instrument is never removed.
    for (const std::string& request : renewed) {
        // Any level counts: "-1@1002" fails, while a late "-1@1001" for the old instrument passes.
        EXPECT_FALSE(request.front() == '-' && request.ends_with("@" + std::to_string(kGbpUsd))) << request;
    }
}

} // namespace
} // namespace quantelo
