// What a logon against the simulated platform leaves in the session besides
// the trading data: the setup cache's groups, reports, sources and limits,
// the instruments the initial-data requests list, the trading-signals request
// at the end of the transfer, the wiped credentials, and the report of a
// node the secure logon leaves out.

#include "session/Session.h"

#include "cache/DataCache.h"
#include "cache/IQuoteListener.h"
#include "cache/QuoteBox.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Group.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "messages/InstrumentMessages.h"
#include "messages/ReportMessages.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/connection/Server.h"
#include "session/internal/ClusterSessionServer.h"
#include "sim/MessageMatch.h"
#include "support/MessageFactory.h"
#include "support/Patience.h"
#include "support/SessionFakes.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <set>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using sim::SimRole;
using test::MessageFactory;

nlohmann::ordered_json message(const std::string& type, nlohmann::ordered_json fields,
                               nlohmann::ordered_json groups = nlohmann::ordered_json::array()) {
    nlohmann::ordered_json json{{"type", type}, {"fields", std::move(fields)}};
    if (!groups.empty())
        json["groups"] = std::move(groups);
    return json;
}

class NoQuotes final : public IQuoteListener {};

class SessionTransferSimulatorTest : public test::SimulatorFixture {
protected:
    void TearDown() override { SimulatorFixture::TearDown(); }

    // The instrument ids and names of an initial-data request.
    static std::pair<std::set<std::int32_t>, std::set<std::string>> listed(const Message& request) {
        std::set<std::int32_t> ids;
        std::set<std::string> names;
        if (const auto* outer = request.groupsForType(GroupType::initDataRequestInstrumentGroup)) {
            for (const auto& group : *outer) {
                if (const auto* byID = group->groupsForType(GroupType::forKeyValueGroupBean))
                    for (const auto& entry : *byID)
                        ids.insert(getInt32(*entry, FieldID::instrumentId).value_or(-1));
                if (const auto* byName = group->groupsForType(GroupType::instrumentNamesGroup))
                    for (const auto& entry : *byName)
                        names.insert(getString(*entry, FieldID::name).value_or(""));
            }
        }
        return {ids, names};
    }

    std::vector<std::shared_ptr<const Message>> initialDataRequests() const {
        std::vector<std::shared_ptr<const Message>> out;
        for (const auto& received : sim_->received())
            if (received.role == SimRole::tradeNode &&
                received.message->type() == static_cast<std::int16_t>(MessageID::initDataRequest))
                out.push_back(received.message);
        return out;
    }

    std::optional<std::uint64_t> tradeConnection() const {
        for (const auto& connection : sim_->connections())
            if (connection.open && connection.role == SimRole::tradeNode)
                return connection.id;
        return std::nullopt;
    }
};

// Each of the five kinds fills its field of the setup cache, in the transfer
// and after it.
TEST_F(SessionTransferSimulatorTest, GroupsReportsSourcesAndLimitsFillTheSetupCache) {
    startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
        auto& transfer = json["transfer"];
        transfer.push_back(
            message("instrumentGroup", {{"instrumentTypeId", 12}, {"superId", 3}, {"name", "FX"}}));
        transfer.push_back(message("property", {{"name", "_REPORTKEY_trades"}}));
        transfer.push_back(
            message("sourceList", {{"routeId", 1}},
                    {message("source", {{"source", "Bank A"}, {"sourceId", 4}, {"sourceExtId", "BNKA"}})}));
        transfer.push_back(message("report", {{"name", "Trades"}, {"id", 77}, {"type", 1}}));
        transfer.push_back(message("priceLimits", {{"tradableInstrumentId", 1001}, {"priceHighLimit", 1.2}}));
        // Limits that name no instrument are dropped.
        transfer.push_back(message("priceLimits", {{"priceLowLimit", 0.9}}));
    }));
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "transfer-cache-test"));
    auto cache = test::session().dataCache();

    const auto groups = cache->instrumentGroupDicitonary.get();
    ASSERT_EQ(groups.count(12), 1u);
    EXPECT_EQ(groups.at(12)->name, "FX");
    EXPECT_EQ(groups.at(12)->superID, 3);
    EXPECT_EQ(cache->allowedReports.get(), (std::set<std::string>{"trades"}));
    const auto sources = cache->sourceDictionary.get();
    ASSERT_TRUE(sources.count(1) && sources.at(1).count(4));
    EXPECT_EQ(sources.at(1).at(4).name(), "Bank A");
    EXPECT_EQ(sources.at(1).at(4).extID(), "BNKA");
    const auto byExtID = cache->sourceByExtID.get();
    ASSERT_TRUE(byExtID.count(1) && byExtID.at(1).count("BNKA"));
    EXPECT_EQ(byExtID.at(1).at("BNKA").id(), 4);
    // The demo's three reports and the one added.
    ASSERT_EQ(cache->reportMessages.get().size(), 4u);
    ASSERT_EQ(cache->reportMessageByReportName.get().count("Trades"), 1u);
    EXPECT_EQ(cache->reportMessageByReportName.get().at("Trades")->reportID, 77);
    EXPECT_EQ(cache->priceLimitsByTradableID.count(), 1u);
    const auto limits = cache->priceLimitsByTradableID.valueForKey(1001).value_or(nullptr);
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ(limits->high, 1.2);

    // After the transfer the same messages still land in the cache.
    const auto trade = tradeConnection();
    ASSERT_TRUE(trade);
    sim_->send(
        *trade,
        MessageFactory(MessageID::report).text(FieldID::name, "Trades").int64(FieldID::id, 78).build());
    sim_->send(*trade, MessageFactory(MessageID::property).text(FieldID::name, "_REPORTKEY_orders").build());
    ASSERT_TRUE(waitFor([&] { return cache->allowedReports.get().count("orders") == 1; }));
    EXPECT_EQ(cache->reportMessages.get().size(), 5u);
    EXPECT_EQ(cache->reportMessageByReportName.get().at("Trades")->reportID, 78);
}

// The initial-data request of every trade connection lists the session's
// initial instruments; a reconnect's adds those with live subscriptions.
TEST_F(SessionTransferSimulatorTest, InitialDataRequestsListTheInitialAndTheSubscribedInstruments) {
    startSimulator(test::scenario("demo.json"));
    auto& session = test::session();
    session.setInitialInstrumentIDs({4242});
    session.setInitialInstrumentNames({"XAU/USD"});
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "initial-data-test"));
    auto requests = initialDataRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(listed(*requests[0]),
              (std::pair<std::set<std::int32_t>, std::set<std::string>>{{4242}, {"XAU/USD"}}));

    // EUR/USD (instrument 101) is watched when the session reconnects.
    auto listener = std::make_shared<NoQuotes>();
    session.quoteBox().subscribeQuotes(SymbolID(1, 1001), std::nullopt, listener);
    test::session().queues().tradeQueue().sync([] {});
    session.reconnect(true);
    ASSERT_TRUE(waitFor([&] { return initialDataRequests().size() == 2; }, 10s));
    EXPECT_EQ(listed(*initialDataRequests()[1]),
              (std::pair<std::set<std::int32_t>, std::set<std::string>>{{101, 4242}, {"XAU/USD"}}));
    ASSERT_TRUE(waitFor([&] { return session.sessionStatus() == SessionStatus::ready; }, 10s));
    session.quoteBox().unsubscribeQuotes(SymbolID(1, 1001), std::nullopt, listener);
}

// The main account may have investing ideas: the end of the transfer asks the
// trade node for the trading signals, and the platform takes it in stride.
// The server's copy of the login details keeps no password.
TEST_F(SessionTransferSimulatorTest, TheTransferEndAsksForSignalsAndLeavesNoPasswordBehind) {
    startSimulator(test::scenario("demo.json"));
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "signals-test"));
    EXPECT_TRUE(sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::tradingSignalsRequest),
                                     test::patience(5s), SimRole::tradeNode));
    EXPECT_EQ(test::session().sessionStatus(), SessionStatus::ready);
    EXPECT_TRUE(tradeConnection());

    const auto cluster = std::dynamic_pointer_cast<ClusterSessionServer>(test::session().server());
    ASSERT_NE(cluster, nullptr);
    EXPECT_EQ(cluster->server()->userParams().password, "");
    EXPECT_EQ(test::session().userParams()->password, "");
}

// A quote node that offers only a plain address is left out of a secure
// logon, and the user hears it while the logon is still under way.
TEST_F(SessionTransferSimulatorTest, AQuoteNodeWithoutATlsAddressIsReportedWhileConnecting) {
    startSimulator(test::scenario("cluster.json", [](nlohmann::ordered_json& json) {
        auto& node = json["logonReply"]["groups"][1];
        node["groups"] = nlohmann::ordered_json::array(
            {message("tradeServerInfo", {{"adressProtocol", 0}, {"value", "${node.pq}"}})});
        // The transfer never ends: the session stays connecting.
        json["finishTransfer"] = false;
    }));
    auto journal = std::make_shared<test::StoreJournal>();
    auto events = std::make_shared<test::RecordingEventLog>(journal);
    auto& session = test::session();
    session.setEventLogBox(events);
    UserParams user;
    user.login = "demo";
    user.password = "demo";
    user.appInstallID = "plain-node-test";
    session.connect(user, ServerInfo(sim_->address(SimRole::entryPoint), sim_->isSecure()), "cluster");
    const std::string reason = "no encrypted address for the quote node";
    ASSERT_TRUE(waitFor([&] { return session.lastErrorReport() == reason; }, 10s));
    EXPECT_EQ(session.sessionStatus(), SessionStatus::connecting);
    const auto told = events->events();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].information, reason);
    EXPECT_EQ(told[0].eventType, SessionEvent::kSystemUrgent);
    for (const auto& connection : sim_->connections())
        EXPECT_NE(connection.node, "pq") << "the plain node was reached";
}

} // namespace
} // namespace quantelo
