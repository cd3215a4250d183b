// End to end over the demo scenario: the test symbols panel fills from the
// session's instruments, its bid and ask follow the simulated quote node, a
// search filter and a sort by bid hold while the quotes change, and after a
// dropped socket it subscribes again through updateSubscriptions without
// doubling its rows.

#include "../TableTestSupport.h"
#include "../TestSymbolsPanel.h"

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/inputs/KXTextEdit.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/view/QuickTable.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

constexpr std::int32_t kSymbolsRoute = 1;
constexpr std::int64_t kEurUsdTradable = 1001;
constexpr std::int64_t kSecondTradable = 1002;

// The level 1 subscriptions the quote node received for the tradable.
std::size_t levelOneRequests(const sim::Simulator& simulator, std::int64_t tradable) {
    std::size_t count = 0;
    for (const sim::ReceivedMessage& received : simulator.received()) {
        if (received.role != sim::SimRole::quoteNode ||
            received.message->type() != static_cast<int16_t>(rawValue(MessageID::subscribe)) ||
            getInt8(*received.message, FieldID::subscriptionAction).value_or(0) != 0) {
            continue;
        }
        if (const auto* groups = received.message->groupsForType(GroupType::fieldSubscribe)) {
            for (const auto& group : *groups) {
                if (getInt32(*group, FieldID::subscriptionType).value_or(0) == 1 &&
                    getInt64(*group, FieldID::tradableInstrumentId).value_or(0) == tradable) {
                    ++count;
                }
            }
        }
    }
    return count;
}

class SymbolsPanelSimulatorTest : public test::SimulatorFixture {
protected:
    // The table's own refreshes are Qt events: they run with the main queue.
    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        return SimulatorFixture::waitFor(
            [&] {
                test::drainMainQueue();
                return condition();
            },
            timeout);
    }

    void TearDown() override { SimulatorFixture::TearDown(); }

    static std::optional<double> cellValue(const test::TestSymbolsPanel& panel, std::int64_t tradable,
                                           const char* column) {
        const auto item = panel.adapter->columnsDictionary.column(column);
        for (const auto& row : panel.adapter->arrayRowItems) {
            if (row->symbolObject()->symbolID().tradableID() == tradable) {
                return row->cellItem(*item)->realValue();
            }
        }
        return std::nullopt;
    }
    static std::vector<std::int64_t> shownTradables(const test::TestSymbolsPanel& panel) {
        std::vector<std::int64_t> tradables;
        for (const auto& row : panel.adapter->filteredArrayRowItems) {
            tradables.push_back(row->symbolObject()->symbolID().tradableID());
        }
        return tradables;
    }
};

TEST_F(SymbolsPanelSimulatorTest, TheSymbolsPanelFollowsTheQuoteNodeAndSubscribesAgainAfterAReconnect) {
    test::tablesApplication();
    // Quotes move only when the test moves them.
    startSimulator(test::scenario(
        "demo.json", [](nlohmann::ordered_json& json) { json["quotes"].erase("randomWalkMilliseconds"); }));
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "symbols-panel-test"));
    const auto cache = test::session().dataCache();
    // Instruments, each once (a continuous key shares its symbol).
    const auto symbolCount = [&] {
        const auto symbols = cache->symbolsDictionary.get();
        std::set<const SymbolInfo*> distinct;
        for (const auto& symbol : symbols ? symbols->allValues() : std::vector<DataCache::SymbolPtr>{}) {
            distinct.insert(symbol.get());
        }
        return distinct.size();
    };
    ASSERT_TRUE(waitFor([&] { return symbolCount() >= 2; }));
    // The fixture composed the session; the root gives the panels' context
    // (with one workspace).
    const ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    test::TestSymbolsPanel panel(root.panelContext());
    panel.loadViewIfNeeded();
    EXPECT_EQ(panel.name(), "Symbols (" + QString::number(symbolCount()) + ")");
    ASSERT_TRUE(waitFor([&] {
        return !sim_->quoteSubscribers(kSymbolsRoute, kEurUsdTradable, 1).empty() &&
               !sim_->quoteSubscribers(kSymbolsRoute, kSecondTradable, 1).empty();
    }));

    // Bid and ask follow the node.
    sim_->setQuote(kSymbolsRoute, kEurUsdTradable, 1.1, 1.1002);
    sim_->setQuote(kSymbolsRoute, kSecondTradable, 6000, 6000.5);
    ASSERT_TRUE(waitFor([&] {
        return cellValue(panel, kEurUsdTradable, "panel.watchlist.Bid") == 1.1 &&
               cellValue(panel, kEurUsdTradable, "panel.watchlist.Ask") == 1.1002 &&
               cellValue(panel, kSecondTradable, "panel.watchlist.Bid") == 6000;
    }));

    // A search and a sort by bid, highest first, hold while the quotes change.
    panel.quickTable()->resize(560, 300);
    panel.quickTable()->layoutColumns();
    panel.showSearch();
    panel.toolBar()->filterView()->searchField()->setText("USD");
    panel.quickTable()->sortByColumn("panel.watchlist.Bid", false);
    const std::vector<std::int64_t> filtered = shownTradables(panel);
    ASSERT_FALSE(filtered.empty());
    ASSERT_LT(filtered.size(), panel.adapter->arrayRowItems.size());
    sim_->setQuote(kSymbolsRoute, kEurUsdTradable, 1.2, 1.2002);
    ASSERT_TRUE(waitFor([&] { return cellValue(panel, kEurUsdTradable, "panel.watchlist.Bid") == 1.2; }));
    const std::vector<std::int64_t> after = shownTradables(panel);
    EXPECT_EQ(std::set<std::int64_t>(after.begin(), after.end()),
              std::set<std::int64_t>(filtered.begin(), filtered.end()));
    const auto bidColumn = panel.adapter->columnsDictionary.column("panel.watchlist.Bid");
    for (std::size_t at = 1; at < panel.adapter->filteredArrayRowItems.size(); ++at) {
        const auto higher = panel.adapter->filteredArrayRowItems[at - 1]->cellItem(*bidColumn)->realValue();
        const auto lower = panel.adapter->filteredArrayRowItems[at]->cellItem(*bidColumn)->realValue();
        if (higher && lower) {
            EXPECT_GE(*higher, *lower);
        }
    }

    // A dropped trade socket: after the reconnection the panel subscribes
    // again and lists every instrument once.
    const std::size_t before = levelOneRequests(*sim_, kEurUsdTradable);
    const int updates = panel.subscriptionUpdates;
    for (const auto& connection : sim_->connections()) {
        if (connection.open && connection.role == sim::SimRole::tradeNode) {
            sim_->closeConnection(connection.id);
        }
    }
    ASSERT_TRUE(waitFor([&] { return panel.subscriptionUpdates > updates; }, std::chrono::seconds(20)));
    ASSERT_TRUE(waitFor([&] { return levelOneRequests(*sim_, kEurUsdTradable) > before; }));
    // Each instrument of the cache once: the reload replaced the rows.
    const auto idsOf = [](const std::vector<std::shared_ptr<const SymbolInfo>>& symbols) {
        std::multiset<std::string> ids;
        std::set<const SymbolInfo*> seen;
        for (const auto& symbol : symbols) {
            if (symbol && seen.insert(symbol.get()).second) {
                ids.insert(symbol->symbolID().description());
            }
        }
        return ids;
    };
    std::vector<std::shared_ptr<const SymbolInfo>> rows;
    for (const auto& row : panel.adapter->arrayRowItems) {
        rows.push_back(std::static_pointer_cast<const SymbolInfo>(row->object));
    }
    EXPECT_EQ(rows.size(), idsOf(rows).size());
    EXPECT_EQ(idsOf(rows), idsOf(cache->symbolsDictionary.get()->allValues()));
    sim_->setQuote(kSymbolsRoute, kEurUsdTradable, 1.3, 1.3002);
    EXPECT_TRUE(waitFor([&] { return cellValue(panel, kEurUsdTradable, "panel.watchlist.Bid") == 1.3; }));
}

} // namespace
} // namespace quantelo
