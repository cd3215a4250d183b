// Request operations end to end against the simulated platform: the request
// leaves on the connection its rule picks, and the platform's answer, or its
// refusal, ends it.

#include "session/requests/ServerRequests.h"

#include "cache/DataCache.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/concurrency/Mutex.h"
#include "session/Session.h"
#include "sim/MessageMatch.h"
#include "sim/Scenario.h"
#include "sim/Simulator.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

// The ends of requests, as the trade queue delivers them.
class Ends {
public:
    // The callback takes its own copy of the name but captures this, so the object must outlive
    // every request that still holds a completion. The lock is needed because an end can arrive on
    // another thread while the test is polling.
    RequestCompletion completion(std::string name) {
        return [this, name](const std::shared_ptr<Message>& reply, const std::optional<RequestError>& error) {
            MutexLock lock(mutex_);
            ends_.push_back({name, reply, error});
        };
    }
    struct End {
        std::string name;
        std::shared_ptr<Message> reply;
        std::optional<RequestError> error;
    };
    // Returns a copy, since a reference into the vector could dangle once the lock is released and
    // another end is appended. An empty result means the request has not ended yet, which lets the
    // wait below use it as a condition.
    std::optional<End> named(const std::string& name) const {
        MutexLock lock(mutex_);
        for (const auto& end : ends_) {
            if (end.name == name) {
                return end;
            }
        }
        return std::nullopt;
    }

private:
    // Mutable so that the const lookup can lock it.
    mutable Mutex mutex_;
    std::vector<End> ends_ GUARDED_BY(mutex_);
};

class ServerRequestsSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        // The added reply answers the history request on the trade role with a message that has no
        // fields, so the test can check only its type.
        startSimulator(test::scenario("symbols.json", [](nlohmann::ordered_json& json) {
            json["replies"].push_back(
                {{"request", "brokerMessageHistoryRequest"},
                 {"role", "trade"},
                 {"reply",
                  {{"type", "brokerMessageHistoryResponse"}, {"fields", nlohmann::ordered_json::object()}}}});
        }));
    }
};

TEST_F(ServerRequestsSimulatorTest, AnsweredRequestsEndWithThePlatformsReplyOrRefusal) {
    // A fatal failure inside a helper returns from the helper only; the wrapper makes it end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(logOn("symbols", "requests-test"));
    auto& session = test::session();
    const auto requests = session.requests();
    ASSERT_TRUE(requests);
    const auto main = session.dataCache()->mainUsersAccount();
    ASSERT_TRUE(main);

    Ends ends;
    requests->requestInstrumentList(main->accountID, std::string("DAX"), {}, {}, std::nullopt, 41,
                                    std::nullopt, ends.completion("DAX"));
    requests->requestInstrumentList(main->accountID, std::string("REFUSED"), {}, {}, std::nullopt, 42,
                                    std::nullopt, ends.completion("REFUSED"));
    requests->requestBrokerMessageHistory(7, ends.completion("history"));
    // This call takes no completion, so it has no entry in the wait below and is checked by what
    // the simulator received.
    requests->requestInstrumentById(30);
    // Ends are only ever appended, so once this holds, the three lookups below find a value and
    // can be dereferenced.
    ASSERT_TRUE(waitFor([&] { return ends.named("DAX") && ends.named("REFUSED") && ends.named("history"); }));

    const auto dax = ends.named("DAX");
    EXPECT_FALSE(dax->error);
    ASSERT_TRUE(dax->reply);
    EXPECT_EQ(dax->reply->type(), static_cast<std::int16_t>(MessageID::instrumentListResponse));
    const auto refused = ends.named("REFUSED");
    // A refusal comes through the error argument, with the platform's text kept, and not as an
    // ordinary reply.
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->kind, RequestError::Kind::rejected);
    EXPECT_EQ(refused->error->text, "search refused");
    const auto history = ends.named("history");
    ASSERT_TRUE(history->reply);
    EXPECT_EQ(history->reply->type(), static_cast<std::int16_t>(MessageID::brokerMessageHistoryResponse));

    // The instrument asked for by id arrives on the incoming road.
    const auto instrumentRequest = sim_->waitForMessage(
        sim::MessageMatch::ofType(MessageID::instrumentRequest), test::patience(5s), sim::SimRole::tradeNode);
    ASSERT_TRUE(instrumentRequest);
    EXPECT_EQ(getInt32(*instrumentRequest->message, FieldID::instrumentId), 30);
    const auto historyRequest =
        sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::brokerMessageHistoryRequest),
                             test::patience(5s), sim::SimRole::tradeNode);
    ASSERT_TRUE(historyRequest);
    // The 7 handed to the history call must leave as the user id of the message.
    EXPECT_EQ(getInt32(*historyRequest->message, FieldID::userId), 7);
}

} // namespace
} // namespace quantelo
