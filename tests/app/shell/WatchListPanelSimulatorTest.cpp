// End to end over the demo platform: a watchlist panel over the application
// root's context shows the quote node's prices in its bid and ask columns; a
// symbol added before its instrument arrived gets its row with the transfer;
// after a dropped quote socket the panel is subscribed again and keeps one
// row per instrument.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/concurrency/Mutex.h"
#include "instruments/SymbolInfo.h"
#include "market/watchlist/WatchListManager.h"
#include "market/watchlist/WatchListTableAdapter.h"
#include "market/watchlist/WatchListTableViewController.h"
#include "platform/AppFolders.h"
#include "platform/QtMainQueue.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableRenderer.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <thread>

namespace quantelo {
namespace {

constexpr std::int32_t kDemoRoute = 1;
constexpr std::int64_t kEurUsd = 1001;
constexpr std::int64_t kFuture = 1002;

// The level 1 subscriptions the quote node received for the tradable.
std::size_t levelOneSubscriptions(const sim::Simulator& simulator, std::int64_t tradable) {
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

class WatchListPanelSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        // The session's notices and the panel's hand-offs run on the GUI
        // thread, where the test drives the panel.
        mainQueue_ = std::make_unique<ScopedQtMainQueue>();
        SimulatorFixture::SetUp();
        std::filesystem::create_directories(dataFolder());
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        drain();
        mainQueue_.reset();
    }

    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return SimulatorFixture::waitFor(
            [&] {
                for (int pass = 0; pass < 5; ++pass) {
                    QCoreApplication::sendPostedEvents();
                    QCoreApplication::processEvents();
                }
                return condition();
            },
            timeout);
    }

    static std::optional<double> cell(const WatchListTableViewController& panel, std::int64_t tradable,
                                      QuoteInfoData field) {
        const auto column = panel.adapter()->columnsDictionary.column(std::string(localizedKey(field)));
        for (const auto& row : panel.adapter()->arrayRowItems) {
            if (row->symbolObject()->symbolID().tradableID() == tradable) {
                return row->cellItem(*column)->realValue();
            }
        }
        return std::nullopt;
    }

    static std::multiset<std::int64_t> rows(const WatchListTableViewController& panel) {
        std::multiset<std::int64_t> tradables;
        for (const auto& row : panel.adapter()->arrayRowItems) {
            tradables.insert(row->symbolObject()->symbolID().tradableID());
        }
        return tradables;
    }

    // Whether the node has a level 1 subscriber for each of `count`
    // instruments from `first`. The node sends no quote on a subscribe,
    // so a row subscribed after a burst has none to show; and the
    // subscriptions need not reach it in the list's order.
    bool everyRowSubscribed(std::int64_t first, std::int64_t count) const {
        for (std::int64_t at = 0; at < count; ++at) {
            if (sim_->quoteSubscribers(kDemoRoute, first + at, 1).empty()) {
                return false;
            }
        }
        return true;
    }

    void drain() {
        for (int pass = 0; pass < 5; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    test::ShellSandbox sandbox_;
    std::unique_ptr<ScopedQtMainQueue> mainQueue_;
};

TEST_F(WatchListPanelSimulatorTest, ThePanelFollowsTheQuoteNodeAndSubscribesAgainAfterADroppedSocket) {
    // Prices move only when the test moves them.
    startSimulator(test::scenario(
        "demo.json", [](nlohmann::ordered_json& json) { json["quotes"].erase("randomWalkMilliseconds"); }));
    const ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_TRUE(root.panelContext().watchLists);

    // Before the logon the cache holds no instrument: the symbol waits.
    root.watchLists()->setCurrentLists({{"Main", {SymbolID(kDemoRoute, kFuture)}}});
    WatchListTableViewController panel(root.panelContext());
    panel.loadViewIfNeeded();
    panel.resize(900, 300);
    // The columns a user shows (hidden cells are not refreshed).
    for (const QuoteInfoData field :
         {QuoteInfoData::symbol, QuoteInfoData::bid, QuoteInfoData::ask, QuoteInfoData::last}) {
        if (const auto column = panel.adapter()->columnsDictionary.column(std::string(localizedKey(field)))) {
            column->hidden = false;
        }
    }
    panel.quickTable()->layoutColumns();
    ASSERT_TRUE(waitFor([&] { return panel.currentListName() == "Main"; }));
    panel.addSymbols({SymbolID(kDemoRoute, kEurUsd)});
    EXPECT_EQ(panel.waitingSymbols(), std::vector<SymbolID>{SymbolID(kDemoRoute, kEurUsd)});
    EXPECT_TRUE(rows(panel).empty());

    ASSERT_NO_FATAL_FAILURE(logOn("demo", "watchlist-panel-test"));
    // The transfer brings the instruments: the waiting symbol is stored and
    // gets its row; the reconnection's reload shows the stored one.
    ASSERT_TRUE(waitFor([&] {
        return rows(panel) == std::multiset<std::int64_t>{kEurUsd, kFuture};
    })) << rows(panel).size()
        << " rows, " << panel.waitingSymbols().size() << " waiting";
    EXPECT_TRUE(panel.waitingSymbols().empty());
    EXPECT_EQ(root.watchLists()->currentLists().at("Main").size(), 2u);
    ASSERT_TRUE(waitFor([&] {
        return !sim_->quoteSubscribers(kDemoRoute, kEurUsd, 1).empty() &&
               !sim_->quoteSubscribers(kDemoRoute, kFuture, 1).empty();
    }));

    // Bid and ask follow the node.
    sim_->setQuote(kDemoRoute, kEurUsd, 1.1, 1.1002);
    sim_->setQuote(kDemoRoute, kFuture, 6000, 6000.5);
    ASSERT_TRUE(waitFor([&] {
        return cell(panel, kEurUsd, QuoteInfoData::bid) == 1.1 &&
               cell(panel, kEurUsd, QuoteInfoData::ask) == 1.1002 &&
               cell(panel, kFuture, QuoteInfoData::bid) == 6000;
    }));

    // A dropped quote socket: subscribed again, one row per instrument.
    const std::size_t before = levelOneSubscriptions(*sim_, kEurUsd);
    for (const auto& connection : sim_->connections()) {
        if (connection.open && connection.role == sim::SimRole::quoteNode) {
            sim_->closeConnection(connection.id);
        }
    }
    ASSERT_TRUE(
        waitFor([&] { return levelOneSubscriptions(*sim_, kEurUsd) > before; }, std::chrono::seconds(20)));
    EXPECT_EQ(rows(panel), (std::multiset<std::int64_t>{kEurUsd, kFuture}));
    sim_->setQuote(kDemoRoute, kEurUsd, 1.2, 1.2002);
    EXPECT_TRUE(waitFor([&] { return cell(panel, kEurUsd, QuoteInfoData::bid) == 1.2; }));
}

// The day's change stands on the previous close the feed sends with the
// day's prices: every traded row of the demo shows one.
TEST_F(WatchListPanelSimulatorTest, EveryTradedRowShowsItsChangeSinceThePreviousClose) {
    startSimulator(test::scenario("demo.json"));
    const ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "watchlist-change-test"));
    constexpr std::int64_t kIndexFuture = 2001;
    constexpr std::int64_t kStock = 4001;
    root.watchLists()->setCurrentLists({{"Main",
                                         {SymbolID(kDemoRoute, kEurUsd), SymbolID(kDemoRoute, kIndexFuture),
                                          SymbolID(kDemoRoute, kStock)}}});
    WatchListTableViewController panel(root.panelContext());
    panel.loadViewIfNeeded();
    panel.resize(900, 300);
    for (const QuoteInfoData field :
         {QuoteInfoData::symbol, QuoteInfoData::last, QuoteInfoData::changePercent}) {
        if (const auto column = panel.adapter()->columnsDictionary.column(std::string(localizedKey(field)))) {
            column->hidden = false;
        }
    }
    panel.quickTable()->layoutColumns();
    const auto changed = [&](std::int64_t tradable) {
        const auto change = cell(panel, tradable, QuoteInfoData::changePercent);
        return change && !std::isnan(*change);
    };
    EXPECT_TRUE(waitFor([&] { return changed(kEurUsd) && changed(kIndexFuture) && changed(kStock); },
                        std::chrono::seconds(15)))
        << rows(panel).size() << " rows; " << cell(panel, kEurUsd, QuoteInfoData::changePercent).value_or(-1)
        << " " << cell(panel, kIndexFuture, QuoteInfoData::changePercent).value_or(-1) << " "
        << cell(panel, kStock, QuoteInfoData::changePercent).value_or(-1) << " last "
        << cell(panel, kEurUsd, QuoteInfoData::last).value_or(-1);
}

// The seeded "Demo" list, as a new watchlist panel of a login without lists
// of its own shows it: every row's change is its last price's since the
// previous close the scenario gives its instrument (a row whose instrument
// lost its day prices showed none, and no test saw it).
TEST_F(WatchListPanelSimulatorTest, EveryRowOfTheSeededDemoListShowsItsChangeSinceThePreviousClose) {
    const std::filesystem::path seed = test::sourceRoot() / "sim/scenarios/data/WatchListSymbols.json";
    std::filesystem::copy_file(seed, std::filesystem::path(dataFolder()) / seed.filename());
    const nlohmann::json lists = nlohmann::json::parse(test::readText(seed));
    std::vector<SymbolID> seeded;
    for (const auto& entry : lists["DefaultList"]["Demo"]) {
        seeded.push_back(
            SymbolID(entry["routeID"].get<std::int32_t>(), entry["tradableID"].get<std::int64_t>()));
    }
    ASSERT_GE(seeded.size(), 4u);
    // The previous closes of the scenario's day prices, by tradable.
    const nlohmann::json demo =
        nlohmann::json::parse(test::readText(test::sourceRoot() / "sim/scenarios/demo.json"));
    std::map<std::int64_t, double> previousClose;
    for (const auto& quoted : demo["quotes"]["instruments"]) {
        if (quoted.contains("dayPrices")) {
            previousClose[quoted["tradableId"].get<std::int64_t>()] =
                quoted["dayPrices"]["previousClose"].get<double>();
        }
    }

    startSimulator(test::scenario("demo.json"));
    const ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "watchlist-seeded-test"));
    WatchListTableViewController panel(root.panelContext());
    panel.loadViewIfNeeded();
    panel.resize(900, 300);
    for (const QuoteInfoData field :
         {QuoteInfoData::symbol, QuoteInfoData::last, QuoteInfoData::changePercent}) {
        if (const auto column = panel.adapter()->columnsDictionary.column(std::string(localizedKey(field)))) {
            column->hidden = false;
        }
    }
    panel.quickTable()->layoutColumns();
    std::multiset<std::int64_t> listed;
    for (const SymbolID& symbol : seeded) {
        listed.insert(symbol.tradableID());
    }
    ASSERT_TRUE(waitFor([&] { return rows(panel) == listed; })) << rows(panel).size() << " rows";

    // Each row's change against its last price, read from the row at once.
    const auto wrong = [&] {
        std::ostringstream out;
        for (const SymbolID& symbol : seeded) {
            const std::int64_t tradable = symbol.tradableID();
            const auto close = previousClose.find(tradable);
            const auto last = cell(panel, tradable, QuoteInfoData::last);
            const auto change = cell(panel, tradable, QuoteInfoData::changePercent);
            if (close == previousClose.end()) {
                out << tradable << ": the scenario gives no previous close; ";
            } else if (!last || std::isnan(*last) || !change || std::isnan(*change)) {
                out << tradable << ": last " << (last ? *last : -1) << ", change " << (change ? *change : -1)
                    << "; ";
            } else if (std::abs(*change - (*last - close->second) * 100 / close->second) > 1e-9) {
                out << tradable << ": a change of " << *change << " at " << *last << " from " << close->second
                    << "; ";
            }
        }
        return out.str();
    };
    EXPECT_TRUE(waitFor([&] { return wrong().empty(); }, std::chrono::seconds(15))) << wrong();
}

TEST_F(WatchListPanelSimulatorTest, AfterABurstEveryRowShowsTheFeedsLastPrice) {
    startSimulator(test::scenario("watchlist.json"));
    const ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "watchlist-burst-test"));
    constexpr int kRows = 200;
    constexpr std::int64_t kFirstGenerated = 600001;
    ASSERT_TRUE(waitFor([&] {
        return test::session().dataCache()->mainUsersAccount() != nullptr &&
               root.panelContext().lookups.symbol(SymbolID(kDemoRoute, kFirstGenerated + kRows - 1)) !=
                   nullptr;
    }));
    WatchListTableViewController panel(root.panelContext());
    panel.loadViewIfNeeded();
    if (const auto bid =
            panel.adapter()->columnsDictionary.column(std::string(localizedKey(QuoteInfoData::bid)))) {
        bid->hidden = false;
    }
    drain();
    std::vector<SymbolID> symbols;
    for (std::int64_t at = 0; at < kRows; ++at) {
        symbols.push_back(SymbolID(kDemoRoute, kFirstGenerated + at));
    }
    // The scenario's rule allows 1200 rows.
    panel.addSymbols(symbols);
    ASSERT_TRUE(waitFor([&] { return rows(panel).size() == static_cast<std::size_t>(kRows); }));
    ASSERT_TRUE(waitFor([&] { return everyRowSubscribed(kFirstGenerated, kRows); }));

    // A second at 5000 quotes a second: 25 quotes per row.
    sim_->controls().setQuoteRate(5000.0);
    const auto sequence = [&] { return sim_->lastQuote(kDemoRoute, kFirstGenerated)->sequence; };
    ASSERT_TRUE(waitFor([&] { return sequence() >= 20; }));
    sim_->controls().setQuoteRate(std::nullopt);
    const auto settled = [&] {
        for (std::int64_t at = 0; at < kRows; ++at) {
            const auto last = sim_->lastQuote(kDemoRoute, kFirstGenerated + at);
            if (!last || cell(panel, kFirstGenerated + at, QuoteInfoData::bid) != last->bid) {
                return false;
            }
        }
        return true;
    };
    // The burst leaves some thousands of quotes to work through: well under a
    // second in the debug build, a few seconds under AddressSanitizer, more
    // while other programs share the cores.
    EXPECT_TRUE(waitFor(settled, std::chrono::seconds(20)));
}

// The latency from a quote leaving the node to its cell on the painted page,
// at 50,000 quotes a second over 1,000 rows for 10 seconds; a minute's run,
// so only with QUANTELO_WATCHLIST_LATENCY set. The node's bid size carries
// each quote's sequence number: the page's bid-size cells say which quote
// each visible row paints. Goal: p99 within the store's throttle, the panel's
// timer and one frame (300 + 300 + 16.7 ms).
TEST_F(WatchListPanelSimulatorTest, LatencyFromTheNodeToThePaintedCell) {
    if (std::getenv("QUANTELO_WATCHLIST_LATENCY") == nullptr) {
        GTEST_SKIP() << "set QUANTELO_WATCHLIST_LATENCY to run it";
    }
    using Clock = std::chrono::steady_clock;
    constexpr int kRows = 1000;
    constexpr std::int64_t kFirstGenerated = 600001;
    startSimulator(test::scenario("watchlist.json"));
    const ApplicationRoot root(test::session(), ApplicationRoot::Options::composedElsewhere());
    root.workspaces()->workspaces = {std::make_shared<Workspace>()};
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "watchlist-latency-test"));
    ASSERT_TRUE(waitFor([&] {
        return root.panelContext().lookups.symbol(SymbolID(kDemoRoute, kFirstGenerated + kRows - 1)) !=
               nullptr;
    }));
    WatchListTableViewController panel(root.panelContext());
    panel.resize(1400, 800);
    panel.loadViewIfNeeded();
    const QuoteInfoData shown[] = {
        QuoteInfoData::symbol, QuoteInfoData::bid,     QuoteInfoData::ask,           QuoteInfoData::last,
        QuoteInfoData::change, QuoteInfoData::bidSize, QuoteInfoData::askSize,       QuoteInfoData::lastSize,
        QuoteInfoData::volume, QuoteInfoData::high,    QuoteInfoData::changePercent, QuoteInfoData::low};
    for (const QuoteInfoData field : shown) {
        panel.adapter()->columnsDictionary.column(std::string(localizedKey(field)))->hidden = false;
    }
    std::vector<SymbolID> symbols;
    for (std::int64_t at = 0; at < kRows; ++at) {
        symbols.push_back(SymbolID(kDemoRoute, kFirstGenerated + at));
    }
    panel.addSymbols(symbols);
    panel.reloadCurrentList();
    panel.show();
    ASSERT_TRUE(waitFor([&] { return rows(panel).size() == static_cast<std::size_t>(kRows); }));
    ASSERT_TRUE(waitFor([&] { return everyRowSubscribed(kFirstGenerated, kRows); }));

    // When each quote left the node, by instrument and sequence number.
    Mutex sentMutex;
    std::vector<std::vector<Clock::time_point>> sent(kRows);
    sim_->setQuoteSendObserver([&](std::int32_t, std::int64_t tradable, std::uint64_t sequence) {
        const auto at = static_cast<std::size_t>(tradable - kFirstGenerated);
        if (at >= sent.size()) {
            return;
        }
        MutexLock lock(sentMutex);
        auto& times = sent[at];
        if (times.size() <= sequence) {
            times.resize(sequence + 1);
        }
        times[sequence] = Clock::now();
    });
    const auto bidSize =
        panel.adapter()->columnsDictionary.column(std::string(localizedKey(QuoteInfoData::bidSize)));
    QImage page(panel.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> latencies;
    std::map<std::int64_t, double> painted;
    // The rate: the variable's number when it has one.
    const double rate = std::max(1.0, std::atof(std::getenv("QUANTELO_WATCHLIST_LATENCY")));
    sim_->controls().setQuoteRate(rate > 1.0 ? rate : 50000.0);
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(10)) {
        const auto frame = Clock::now() + std::chrono::microseconds(16667);
        drain();
        panel.render(&page);
        const auto paintedAt = Clock::now();
        // The rows of the page: those the renderer laid out.
        const std::size_t visible = std::min<std::size_t>(panel.quickTable()->renderer().rowRects.size(),
                                                          panel.adapter()->filteredArrayRowItems.size());
        for (std::size_t index = 0; index < visible; ++index) {
            const auto& row = panel.adapter()->filteredArrayRowItems[index];
            const std::int64_t tradable = row->symbolObject()->symbolID().tradableID();
            const std::optional<double> sequence = row->cellItem(*bidSize)->realValue();
            if (!sequence || painted[tradable] == *sequence) {
                continue;
            }
            painted[tradable] = *sequence;
            MutexLock lock(sentMutex);
            const auto& times = sent[static_cast<std::size_t>(tradable - kFirstGenerated)];
            const auto at = static_cast<std::size_t>(*sequence);
            if (at < times.size() && times[at] != Clock::time_point()) {
                latencies.push_back(std::chrono::duration<double, std::milli>(paintedAt - times[at]).count());
            }
        }
        std::this_thread::sleep_until(frame);
    }
    sim_->controls().setQuoteRate(std::nullopt);
    sim_->setQuoteSendObserver(nullptr);
    ASSERT_FALSE(latencies.empty());
    std::sort(latencies.begin(), latencies.end());
    const double p50 = latencies[latencies.size() / 2];
    const double p99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    std::printf(
        "watchlist latency: %zu painted quotes, p50 %.1f ms, p99 %.1f ms, sequence of the first row %llu\n",
        latencies.size(), p50, p99,
        static_cast<unsigned long long>(sim_->lastQuote(kDemoRoute, kFirstGenerated)->sequence));
    RecordProperty("p50_ms", std::to_string(p50));
    RecordProperty("p99_ms", std::to_string(p99));
    EXPECT_LE(p99, 300 + 300 + 16.7);
    // After the burst every row shows the node's last price.
    const auto settled = [&] {
        for (std::int64_t at = 0; at < kRows; ++at) {
            const auto last = sim_->lastQuote(kDemoRoute, kFirstGenerated + at);
            if (!last || cell(panel, kFirstGenerated + at, QuoteInfoData::bid) != last->bid) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(waitFor(settled, std::chrono::seconds(20)));
}

} // namespace
} // namespace quantelo
