// End to end over the demo scenario: the data-source services the shell hands
// the panels offer the widget for an instrument whose product grants its data
// source, and the widget follows the source's walk. A source nobody follows
// yet is subscribed as a data source (and given up when the widget closes);
// a source the session already follows (EUR/USD, whose positions follow it)
// shares that subscription, as every key naming the same source is one key.

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/TypedFieldAccess.h"
#include "controls/datasource/DataSourceButtonView.h"
#include "controls/datasource/DataSourceParentViewDelegate.h"
#include "controls/datasource/DataSourceWidgetView.h"
#include "controls/views/InfoView.h"
#include "instruments/SymbolInfo.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "shell/PanelContextRoad.h"

#include <QLabel>
#include <QObject>
#include <QPointer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {
namespace {

// EUR/USD.DS takes its prices from EUR/USD.SRC (delayed 15), GBP/USD.DS
// from EUR/USD itself.
constexpr std::int64_t kSourced = 1003;
constexpr std::int64_t kSource = 1004;
// The entry is a renamed copy of EUR/USD: its name says GBP/USD, but apart from the ids, the name
// and the source fields it keeps what EUR/USD has.
constexpr std::int64_t kSourcedByFollowed = 1005;
constexpr std::int64_t kFollowedSource = 1001;

// The panel side: its instrument, and a listener that hands data-source
// quotes to the host on the main thread, as a panel's listener does.
class SourcedPanelListener final : public IQuoteListener {
public:
    // A QPointer turns null when the host is destroyed, and the panel with its listener outlives
    // the host in both tests, so the listener is not left holding a dangling address.
    QPointer<DataSourceParentView> host;
    SymbolID symbol;
    std::atomic<int> dataSourceQuotes{0};

    // The count is atomic because quotes may arrive off the thread that reads it. The snapshot
    // itself is not passed on: the host gets just the symbol.
    void dataSourceQuoteUpdated(const QuoteSnapshot&) override {
        ++dataSourceQuotes;
        DataSourceParentView::updateWidgetOnMain(host, symbol);
    }
};

// The host receives this object's address in setDelegate, so the panel must outlive it; the tests
// declare the panel first, so the host is destroyed before it.
class SourcedPanel final : public QObject, public DataSourceParentViewDelegate {
public:
    std::optional<SymbolID> symbol;
    std::shared_ptr<SourcedPanelListener> listener = std::make_shared<SourcedPanelListener>();

    std::optional<SymbolID> currentSymbolID() const override { return symbol; }
    std::shared_ptr<IQuoteListener> dataSourceQuoteListener() override { return listener; }
};

// Whether the subscribe request (action 0) or unsubscribe (1) names the
// source as a data source, for the sourced instrument on subscribe.
bool namesTheSource(const Message& request, std::int8_t action, std::int64_t source, std::int64_t sourced) {
    // A request without the field counts as action 0, a subscribe.
    if (getInt8(request, FieldID::subscriptionAction).value_or(0) != action) {
        return false;
    }
    const auto* groups = request.groupsForType(GroupType::fieldSubscribe);
    if (!groups) {
        return false;
    }
    for (const auto& group : *groups) {
        // The target instrument is compared for action 0 alone. With action 1, source 1004 and
        // sourced 1003, a group that gives up 1004 matches whatever target it names or leaves out.
        if (getInt64(*group, FieldID::tradableInstrumentId) == source &&
            getBool(*group, FieldID::isDataSource).value_or(false) &&
            (action != 0 || getInt64(*group, FieldID::targetTrInstrId) == sourced)) {
            return true;
        }
    }
    return false;
}

class DataSourceRoadSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        SimulatorFixture::SetUp();
        // The lambda edits the scenario's JSON before the simulator starts on it, and the session
        // is composed afterwards, so a test's logon already receives the added instruments, quotes
        // and product.
        startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            test::makeDemoTradable(json, 1001);
            // A walk step every 100 ms leaves room for about a hundred steps within the ten
            // seconds followsTheWalk waits for a change.
            json["quotes"]["randomWalkMilliseconds"] = 100;
            auto& transfer = json["transfer"];
            for (std::size_t i = 0; i < transfer.size(); ++i) {
                if (transfer[i]["type"] != "instrument" ||
                    transfer[i]["fields"].value("name", "") != "EUR/USD") {
                    continue;
                }
                // Makes a full copy of the EUR/USD entry and changes that; the entry itself stays
                // as it was. Without a source the two dataSource fields are not written, as for
                // 1004.
                const auto copy = [&](int instrumentID, std::int64_t tradableID, const char* name,
                                      std::optional<std::int64_t> source) {
                    auto made = transfer[i];
                    made["fields"]["instrumentId"] = instrumentID;
                    made["fields"]["tradableInstrumentId"] = tradableID;
                    made["fields"]["name"] = name;
                    if (source) {
                        made["fields"]["dataSourceTrInstrId"] = *source;
                        made["fields"]["dataSourceRouteId"] = 1;
                    }
                    return made;
                };
                const auto at = transfer.begin() + static_cast<std::ptrdiff_t>(i) + 1;
                // The three copies are complete before insert runs, so it does not matter that
                // inserting may move the element they were copied from. It also makes the iterator
                // stale, and the loop ends right after.
                transfer.insert(at, {copy(103, kSourced, "EUR/USD.DS", kSource),
                                     copy(104, kSource, "EUR/USD.SRC", std::nullopt),
                                     copy(105, kSourcedByFollowed, "GBP/USD.DS", kFollowedSource)});
                break;
            }
            // The source needs a quote entry of its own, as copying the instrument gives it no
            // quotes. Bid 1.0850 and ask 1.0852 lie two steps of 0.0001 apart, and the delay of 15
            // is what the first test looks for in the widget.
            json["quotes"]["instruments"].push_back({{"route", 1},
                                                     {"tradableId", kSource},
                                                     {"bid", 1.0850},
                                                     {"ask", 1.0852},
                                                     {"step", 0.0001},
                                                     {"delayPeriod", 15}});
            // instrumentIDs lists the instrumentId values 103 and 105, not the tradable ids 1003
            // and 1005. The source, 104, is left out, as it has no source of its own.
            transfer.push_back(
                {{"type", "productMessage"},
                 {"fields", {{"productID", 1}, {"isActive", true}, {"name", "Venue data"}}},
                 {"groups",
                  {{{"type", "productDefinitionGroup"},
                    {"fields",
                     {{"productBasisType", 2}, {"instrumentIDs", {103, 105}}, {"isDataSource", true}}}}}}});
            transfer.push_back(
                {{"type", "productSubscriptionManagementResponse"},
                 {"fields", {{"productID", 1}, {"productRequestStatus", 1}, {"productRequestType", 0}}}});
        }));
        composeSession(test::session(), SessionParts{});
    }

    void TearDown() override {
        // Stopping the fixture can leave work queued for the main thread; the drain after it runs
        // that work while the fixture's members still exist.
        SimulatorFixture::TearDown();
        main_->drain();
    }

    // Null while the cache, the dictionary or the instrument is not there yet, which lets waitFor
    // poll it during the transfer. The route is fixed at 1.
    static std::shared_ptr<const SymbolInfo> symbolOf(std::int64_t tradableID) {
        const auto cache = test::session().dataCache();
        const auto symbols = cache ? cache->symbolsDictionary.get() : nullptr;
        return symbols ? symbols->valueForKey(SymbolID(1, tradableID)).value_or(nullptr) : nullptr;
    }

    // Counts requests, not groups, over all that received() holds, so a result above 0 means that
    // such a request has come at some time, not that it is still in force.
    std::size_t requestsNaming(std::int8_t action, std::int64_t source, std::int64_t sourced) const {
        std::size_t count = 0;
        for (const auto& received : sim_->received()) {
            if (received.message->type() == static_cast<std::int16_t>(rawValue(MessageID::subscribe)) &&
                namesTheSource(*received.message, action, source, sourced)) {
                ++count;
            }
        }
        return count;
    }

    // A host over the shell's services for the panel showing the instrument,
    // once the product grants its data source.
    std::unique_ptr<DataSourceButtonView> hostFor(SourcedPanel& panel, const SymbolInfo& symbol) {
        // Panel and listener get the instrument before the host gets its delegate, so a quote
        // cannot find an empty symbol.
        panel.symbol = symbol.symbolID();
        auto host = std::make_unique<DataSourceButtonView>();
        panel.listener->host = host.get();
        panel.listener->symbol = symbol.symbolID();
        host->setServices(makeDataSourceServices(test::session()));
        host->setDelegate(&panel);
        // refresh() is repeated at each poll because the product may arrive after the instrument
        // does.
        const bool offered = waitFor([&] {
            host->refresh();
            return host->isDataSourceAvailable();
        });
        // An EXPECT, as ASSERT cannot be used in a function that returns a value; the tests
        // therefore check isDataSourceAvailable() again.
        EXPECT_TRUE(offered) << "the product grants the data source";
        return host;
    }

    // Waits until the widget's bid shows a price, then until it changes.
    bool followsTheWalk(DataSourceButtonView& host) {
        QLabel* bid = host.widgetVw()->bidPriceLb;
        if (!waitFor([&] { return !bid->text().isEmpty() && bid->text() != "nothing"; },
                     std::chrono::seconds(10))) {
            return false;
        }
        const QString first = bid->text();
        return waitFor([&] { return bid->text() != first; }, std::chrono::seconds(10));
    }
};

TEST_F(DataSourceRoadSimulatorTest, ASourceNobodyFollowsIsSubscribedAsADataSource) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "data-source-test"));
    ASSERT_TRUE(waitFor([] { return symbolOf(kSourced) && symbolOf(kSource); }));
    const auto sourced = symbolOf(kSourced);
    ASSERT_EQ(sourced->dataSourceSymbolID(), SymbolID(1, kSource));
    SourcedPanel panel;
    auto host = hostFor(panel, *sourced);
    ASSERT_TRUE(host->isDataSourceAvailable());

    host->toggleWidget();
    ASSERT_TRUE(host->displayWidget());
    EXPECT_EQ(host->lastSymbolID(), sourced->symbolID());
    ASSERT_TRUE(waitFor([&] { return requestsNaming(0, kSource, kSourced) > 0; }))
        << "the data-source subscribe reaches the quote node";
    EXPECT_TRUE(followsTheWalk(*host)) << "the widget follows the source's walk";
    EXPECT_GT(panel.listener->dataSourceQuotes.load(), 0);
    // isVisibleTo asks whether the label would show if the widget did, so the check does not
    // depend on the widget being on screen.
    EXPECT_TRUE(host->widgetVw()->delayedInfoVw->isVisibleTo(host->widgetVw())) << "the source is delayed";

    host->toggleWidget();
    EXPECT_FALSE(host->displayWidget());
    EXPECT_TRUE(waitFor([&] { return requestsNaming(1, kSource, kSourced) > 0; }))
        << "closing gives the subscription up";
    EXPECT_TRUE(waitFor([&] { return sim_->quoteSubscribers(1, kSource, 1).empty(); }));
    // The host goes before the last drain, so work still queued runs without it while the panel
    // and its listener are still there.
    host.reset();
    main_->drain();
}

TEST_F(DataSourceRoadSimulatorTest, ASourceTheSessionFollowsSharesItsSubscription) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "data-source-test"));
    ASSERT_TRUE(waitFor([] { return symbolOf(kSourcedByFollowed) && symbolOf(kFollowedSource); }));
    // EUR/USD's positions follow its quotes.
    ASSERT_TRUE(waitFor([&] { return !sim_->quoteSubscribers(1, kFollowedSource, 1).empty(); }));
    SourcedPanel panel;
    auto host = hostFor(panel, *symbolOf(kSourcedByFollowed));
    ASSERT_TRUE(host->isDataSourceAvailable());

    host->toggleWidget();
    ASSERT_TRUE(host->displayWidget());
    EXPECT_TRUE(followsTheWalk(*host)) << "the widget follows EUR/USD's walk";
    // Checked after the widget has followed the walk: quotes have come by then, so a count of 0 is
    // not just a request still on its way.
    EXPECT_EQ(requestsNaming(0, kFollowedSource, kSourcedByFollowed), 0u) << "no second subscription";
    EXPECT_FALSE(host->widgetVw()->delayedInfoVw->isVisibleTo(host->widgetVw()));

    host->toggleWidget();
    main_->drain();
    EXPECT_FALSE(sim_->quoteSubscribers(1, kFollowedSource, 1).empty()) << "the positions still follow it";
    host.reset();
    main_->drain();
}

} // namespace
} // namespace quantelo
