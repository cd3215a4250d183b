// A session's life holds it for work on threads it does not wait for: its
// end waits for the uses under way and lets none begin after; the bar
// series' environment, which such work calls, then reads nothing of it.

#include "session/SessionLife.h"

#include "history/series/CashItemEnvironment.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionBarSeries.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

TEST(SessionLifeTest, TheEndWaitsForAUseUnderWayAndLetsNoneBeginAfter) {
    SessionLife life;
    auto held = std::make_unique<SessionLife::Use>(life.use());
    ASSERT_TRUE(*held);
    std::atomic<bool> ended{false};
    std::thread ending([&] {
        life.end();
        ended = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(ended.load()) << "the end did not wait for the use";
    held.reset();
    ending.join();
    EXPECT_TRUE(ended.load());
    EXPECT_FALSE(life.use());
}

// A chart series may ask its environment from its own queue after the
// session has gone (a chart still loading as the application quits): every
// answer is then empty, and nothing reaches the freed session
// (AddressSanitizer watches).
TEST(SessionLifeTest, ABarSeriesOutlivingItsSessionReadsNothingOfIt) {
    const auto queues = SessionQueues::create();
    auto session = std::make_unique<Session>(queues);
    const auto environment = makeCashItemEnvironment(*session);
    session.reset();

    const SymbolID symbol(1, 1);
    EXPECT_EQ(environment->symbol(symbol), nullptr);
    EXPECT_FALSE(environment->hasServer());
    EXPECT_FALSE(environment->supportsPeriod(60));
    EXPECT_EQ(environment->startHistoryLoad(ReloadHistoryParams{}, {}), nullptr);
    EXPECT_EQ(environment->subscribe(symbol, {}), nullptr);
    EXPECT_EQ(environment->quoteDelayMinutes(symbol), 0);
    environment->released();
}

} // namespace
} // namespace quantelo
