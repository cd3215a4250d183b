// A composed session hands its history loader factory to the server it makes
// at logon, so a chart's request reaches the loader through the server.

#include "session/Session.h"

#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/SessionComposition.h"
#include "session/SessionHistoryLoading.h"
#include "session/connection/SessionServer.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {
namespace {

class SessionHistoryLoadingTest : public test::SimulatorFixture {
protected:
    void TearDown() override {
        SimulatorFixture::TearDown();
        main_->drain();
    }
};

// Starts nothing; counts its starts.
class CountingHistoryLoader final : public HistoryLoader {
public:
    CountingHistoryLoader(std::int64_t id, std::atomic<int>& started) : id_(id), started_(started) {}
    std::int64_t uniqueID() const override { return id_; }
    bool hasDelegate() const override { return true; }
    void start() override { ++started_; }

private:
    const std::int64_t id_;
    std::atomic<int>& started_;
};

TEST_F(SessionHistoryLoadingTest, LoadHistoryReachesTheComposedLoaderFactory) {
    startSimulator(test::scenario("demo.json"));
    std::atomic<int> made{0};
    std::atomic<int> started{0};
    SessionParts parts;
    parts.historyLoader = [&made, &started](std::int64_t id, const ServerInfo&, const HistoryLoadRequest&,
                                            std::weak_ptr<const void>,
                                            std::weak_ptr<HistoryLoaderFinisherDelegate>) {
        ++made;
        return std::make_shared<CountingHistoryLoader>(id, started);
    };
    composeSession(test::session(), std::move(parts));
    logOn("demo", "history-loading-test");

    const auto server = test::session().server();
    ASSERT_TRUE(server);
    HistoryLoadRequest request;
    request.symbol = SymbolID(1, 1);
    const auto series = std::make_shared<int>(0);
    const auto id = server->loadHistory(request, series);
    ASSERT_TRUE(id.has_value());
    test::session().queues().historyRequestQueue().sync([] {});
    EXPECT_EQ(made.load(), 1);
    EXPECT_EQ(started.load(), 1);

    // Without an instrument nothing is started.
    EXPECT_FALSE(server->loadHistory(HistoryLoadRequest{}, series).has_value());
    EXPECT_EQ(made.load(), 1);
}

// A chart's loader may start on the history queue after the session it was
// made for has gone (a panel closed as the session ends): what it reads of
// the session is then nothing, and it never reaches the freed session
// (AddressSanitizer watches).
TEST(SessionHistoryLoadingEndTest, ALoaderOutlivingItsSessionReadsNothingOfIt) {
    const auto queues = SessionQueues::create();
    auto session = std::make_unique<Session>(queues);
    const auto environment = makeHistoryLoaderEnvironment(*session);
    session.reset();

    std::optional<bool> known;
    queues->historyRequestQueue().sync([&] {
        EXPECT_EQ(environment->userID(), std::nullopt);
        EXPECT_EQ(environment->quoteRouteID(1), std::nullopt);
        EXPECT_EQ(environment->connectionAlias(), std::string());
        EXPECT_EQ(environment->eventLog(), nullptr);
        environment->reportError("after the end");
        environment->checkHistoryChanged(
            SymbolID(1, 1), QuoteBarType{}, 1, 1, 1,
            [&known](bool answered, std::optional<std::int64_t>) { known = answered; });
    });
    EXPECT_EQ(known, false);
}

} // namespace
} // namespace quantelo
