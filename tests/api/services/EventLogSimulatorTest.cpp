// The event log end to end against the simulated platform: a margin call of
// the initial transfer is entered once, after it; a margin warning the
// platform pushes and an alert that fires reach the event log with their
// pop-ups (and the alert's sound).

#include "session/Session.h"

#include "cache/DataCache.h"
#include "cache/StoreNotification.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/SessionQueues.h"
#include "services/EventItem.h"
#include "session/SessionComposition.h"
#include "session/requests/ServerRequests.h"
#include "support/SessionFakes.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "trading/AlortModel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>

namespace quantelo {
namespace {

using sim::SimRole;

constexpr std::int32_t kEventLogRoute = 1;
constexpr std::int64_t kEventLogEurUsd = 1001;

class EventLogSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        // Still prices, none of the demo's own alerts (they would fire on the
        // quotes set here), and a margin call on the main account's dollars
        // inside the transfer.
        startSimulator(test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            json["quotes"].erase("randomWalkMilliseconds");
            auto& transfer = json["transfer"];
            for (auto item = transfer.begin(); item != transfer.end();) {
                item = (*item)["type"] == "alort" ? transfer.erase(item) : item + 1;
            }
            json["transfer"].push_back({{"type", "marginCall"},
                                        {"fields",
                                         {{"accountId", 1001},
                                          {"balance", 900.0},
                                          {"usedMargin", 800.0},
                                          {"assetId", 1},
                                          {"isMarginCall", true},
                                          {"stopoutType", 1}}}});
        }));
        composeSession(test::session());
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }

    static std::vector<std::shared_ptr<const EventItem>> entriesOf(EventType type) {
        std::vector<std::shared_ptr<const EventItem>> out;
        for (const auto& item : test::session().dataCache()->eventItems.get()) {
            if (item->eventType == type) {
                out.push_back(item);
            }
        }
        return out;
    }

    // The log entries of the alerts (the session's own system entries aside):
    // each titled with its text.
    static std::vector<std::shared_ptr<const EventItem>> alortEntries() {
        auto out = entriesOf(EventType::system);
        std::erase_if(out, [](const auto& item) {
            return item->title.empty() || item->informationText != item->title;
        });
        return out;
    }

    std::vector<std::shared_ptr<const EventItem>> popUps() const {
        std::vector<std::shared_ptr<const EventItem>> out;
        for (const auto& entry : log_.named(StoreNotification::userNotification())) {
            if (const auto* item = std::any_cast<std::shared_ptr<const EventItem>>(&entry.object)) {
                out.push_back(*item);
            }
        }
        return out;
    }

    std::uint64_t tradeConnection() const {
        for (const auto& connection : sim_->connections()) {
            if (connection.open && connection.role == SimRole::tradeNode) {
                return connection.id;
            }
        }
        return 0;
    }

    test::NotificationLog log_{{StoreNotification::userNotification(), StoreNotification::soundAlort()}};
};

TEST_F(EventLogSimulatorTest, MarginCallsReachTheLogWithTheirPopUps) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "event-log-test"));
    // The transfer's call, entered after the transfer, once.
    ASSERT_TRUE(waitFor([] { return !entriesOf(EventType::marginCall).empty(); }));
    main_->drain();
    ASSERT_EQ(entriesOf(EventType::marginCall).size(), 1u);
    const auto held = entriesOf(EventType::marginCall).front();
    ASSERT_TRUE(held->rows);
    EXPECT_EQ(held->rows->size(), 6u); // with the stop-out rule

    // A warning the platform pushes.
    auto warning = std::make_shared<Message>(static_cast<std::int16_t>(rawValue(MessageID::marginCall)));
    addMessageType(*warning, static_cast<std::int16_t>(rawValue(MessageID::marginCall)));
    setInt32(*warning, FieldID::accountId, 1001);
    setDouble(*warning, FieldID::balance, 1000.0);
    setDouble(*warning, FieldID::usedMargin, 950.0);
    setInt32(*warning, FieldID::assetId, 1);
    setBool(*warning, FieldID::isMarginCall, false);
    sim_->send(tradeConnection(), warning);
    ASSERT_TRUE(waitFor([] { return entriesOf(EventType::marginCall).size() == 2; }));
    const auto pushed = entriesOf(EventType::marginCall).back();
    ASSERT_TRUE(waitFor([&] {
        const auto shown = popUps();
        return std::find(shown.begin(), shown.end(), pushed) != shown.end();
    }));
    bool heldShown = false;
    for (const auto& shown : popUps()) {
        heldShown = heldShown || shown == held;
    }
    EXPECT_TRUE(heldShown);
}

TEST_F(EventLogSimulatorTest, AFiredAlertIsLoggedWithItsPopUpAndSound) {
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "event-log-test"));
    sim_->setQuote(kEventLogRoute, kEventLogEurUsd, 1.0850, 1.0852);
    AlortModel model;
    model.symbolID = SymbolID(kEventLogRoute, kEventLogEurUsd);
    model.accountID = 1001;
    model.type = AlortType::bid;
    model.action = AlortAction::notify;
    model.value = Decimal::fromDouble(1.09);
    model.message = "EUR above 1.09";
    std::atomic<bool> left{false};
    test::session().requests()->createAlort(
        model, [&left](const std::shared_ptr<Message>&, const std::optional<RequestError>& error) {
            left = !error;
        });
    EXPECT_TRUE(left);
    // Created: logged, no pop-up.
    ASSERT_TRUE(waitFor([] { return !alortEntries().empty(); }));
    sim_->setQuote(kEventLogRoute, kEventLogEurUsd, 1.0950, 1.0952);
    ASSERT_TRUE(waitFor([&] { return !log_.named(StoreNotification::soundAlort()).empty(); }));
    ASSERT_TRUE(waitFor([] { return alortEntries().size() >= 2; }));
    main_->drain();
    std::vector<std::shared_ptr<const AlortModel>> fired;
    for (const auto& shown : popUps()) {
        if (shown->eventType != EventType::alort) {
            continue;
        }
        if (const auto* alort = std::any_cast<std::shared_ptr<const AlortModel>>(&shown->eventObject)) {
            fired.push_back(*alort);
        }
    }
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0]->message, "EUR above 1.09");
    EXPECT_EQ(fired[0]->event, AlortEvent::executed);
    // Created and executed, each logged once; its removal on execution (the
    // model's default) is part of the firing, not an entry of its own.
    ASSERT_TRUE(waitFor([] { return test::session().dataCache()->alortsDictionary.get().empty(); }));
    main_->drain();
    const auto entries = alortEntries();
    EXPECT_EQ(entries.size(), 2u);
}

// A secure cluster whose quote node offers only a plain address: the entry of
// the refused node, logged while the logon runs, is in the log the
// application reads once the transfer has ended.
class EventLogClusterSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        startSimulator(test::scenario("cluster.json", [](nlohmann::ordered_json& json) {
            auto& node = json["logonReply"]["groups"][1];
            node["groups"] = nlohmann::ordered_json::array(
                {{{"type", "tradeServerInfo"},
                  {"fields", {{"adressProtocol", 0}, {"value", "${node.pq}"}}}}});
        }));
        composeSession(test::session());
    }

    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }
};

TEST_F(EventLogClusterSimulatorTest, ARefusedQuoteNodeStaysInTheLogAfterTheTransfer) {
    ASSERT_NO_FATAL_FAILURE(logOn("cluster", "event-log-cluster-test"));
    const auto entries = test::session().dataCache()->eventItems.get();
    const auto refused = std::count_if(entries.begin(), entries.end(), [](const auto& item) {
        return item->title == localized("event_noSecure") &&
               item->informationText == "no encrypted address for the quote node";
    });
    EXPECT_EQ(refused, 1);
}

} // namespace
} // namespace quantelo
