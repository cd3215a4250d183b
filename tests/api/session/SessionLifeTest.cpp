// A session's life holds it for work on threads it does not wait for: its
// end waits for the uses under way and lets none begin after; the bar
// series' environment, which such work calls, then reads nothing of it.

#include "session/SessionLife.h"

#include "codec/transport/ConnectionObservers.h"
#include "codec/transport/MessageLogSink.h"
#include "codec/transport/SocketEvents.h"
#include "codec/wire/ProtocolVersionSource.h"
#include "history/series/CashItemEnvironment.h"
#include "instruments/InstrumentDirectory.h"
#include "instruments/OrderTypeSettings.h"
#include "instruments/SymbolEnvironment.h"
#include "platform/SessionQueues.h"
#include "protocol/LocalizationSettings.h"
#include "session/Session.h"
#include "session/SessionBarSeries.h"
#include "trading/TradingContext.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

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

// What the session hands to records, tables and connections is read on
// threads it does not wait for, up to the moment it goes and after: a read
// under way as it goes holds it, and a read after answers as no session
// (AddressSanitizer and ThreadSanitizer watch the reads that race the end).
TEST(SessionLifeTest, WhatTheSessionHandsOutIsReadSafelyAsItGoesAndAfter) {
    const auto queues = SessionQueues::create();
    for (int round = 0; round < 40; ++round) {
        auto session = std::make_unique<Session>(queues);
        const auto environment = session->symbolEnvironment();
        const auto trading = environment->trading();
        const auto orderTypes = environment->orderTypes();
        const auto directory = environment->directory();
        const auto localization = session->localizationSettings();
        const ConnectionObservers observers = session->connectionObservers();

        std::atomic<bool> reading{true};
        std::atomic<int> reads{0};
        std::vector<std::thread> readers;
        for (int reader = 0; reader < 2; ++reader) {
            readers.emplace_back([&] {
                while (reading.load()) {
                    (void)trading->isReady();
                    (void)trading->crossRate("EUR", "USD");
                    (void)trading->account(1);
                    (void)orderTypes->useStopLimitInsteadStop();
                    (void)directory->instrument(1);
                    (void)localization->futuresInsteadOfSpot();
                    (void)observers.messageLog->loggingMode();
                    (void)observers.protocolVersion->isAtMost(1, 14);
                    ++reads;
                }
            });
        }
        while (reads.load() < 2) {
            std::this_thread::yield();
        }
        session.reset();
        reading = false;
        for (auto& reader : readers) {
            reader.join();
        }

        EXPECT_FALSE(trading->isReady());
        EXPECT_FALSE(trading->isTradingUnlocked());
        EXPECT_EQ(trading->account(1), nullptr);
        EXPECT_FALSE(orderTypes->useStopLimitInsteadStop());
        EXPECT_EQ(directory->instrument(1), nullptr);
        EXPECT_FALSE(localization->futuresInsteadOfSpot());
        EXPECT_FALSE(observers.messageLog->loggingMode());
        observers.pinningFailure->pinningFailed();
    }
}

} // namespace
} // namespace quantelo
