/*
 * Offers quotes to a QuoteFrameCoalescer from another thread and checks which of them reach the
 * main thread, and when. Bids go from offerFromQueue into the coalescer, and from there through
 * the main thread's event loop to the record handler, which appends them to handed. No hand-over
 * can happen until a test runs that loop, so each test decides how much is offered before it.
 */
#include "trading/quote/QuoteFrameCoalescer.h"

#include "platform/QtMainQueue.h"
#include "support/Patience.h"
#include "support/TestApplication.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;

QuoteSnapshot quoteWithBid(double bid) {
    auto quote = std::make_shared<Quote>();
    quote->setRealBid(bid);
    return quote;
}

// Posted events go out first, then processEvents also serves the timers that are due. It does not
// wait for later ones, so a hand-over at the end of a frame needs repeated calls.
void runMainThread() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Runs the main thread until `done` or two seconds have passed.
bool runMainThreadUntil(const std::function<bool()>& done) {
    const auto end = test::deadlineAfter(2s);
    while (!done() && std::chrono::steady_clock::now() < end) {
        runMainThread();
        std::this_thread::sleep_for(1ms);
    }
    // Asks once more, so that a condition met by the last pass still counts after the deadline.
    return done();
}

class QuoteFrameCoalescerTest : public ::testing::Test {
protected:
    QuoteFrameCoalescerTest() { test::testApplication(); }

    // Offers the bids from another thread, as the quote store's queue does.
    static void offerFromQueue(QuoteFrameCoalescer& coalescer, double from, double to) {
        // The join ends all offers before the main thread goes on: the next runMainThread sees the
        // whole burst, and the captured references stay valid.
        std::thread([&] {
            for (double bid = from; bid <= to; bid += 1) {
                coalescer.offer(quoteWithBid(bid));
            }
        }).join();
    }

    ScopedQtMainQueue mainQueue_;
    std::vector<double> handed;
    QuoteFrameCoalescer::Handler record = [this](const QuoteSnapshot& quote) {
        handed.push_back(quote->realBid());
    };
};

TEST_F(QuoteFrameCoalescerTest, ABurstIsHandedOverOnceAsItsLastQuote) {
    QuoteFrameCoalescer coalescer(record);
    offerFromQueue(coalescer, 1, 200);
    runMainThread();
    EXPECT_EQ(handed, std::vector<double>{200});
}

TEST_F(QuoteFrameCoalescerTest, QuotesWithinTheFrameOfAHandOverFollowAtItsEnd) {
    // A long frame, so that the main thread certainly runs within it.
    QuoteFrameCoalescer coalescer(record, 500ms);
    offerFromQueue(coalescer, 1, 1);
    runMainThread();
    ASSERT_EQ(handed, std::vector<double>{1});
    // These 49 offers fall within the frame that the hand-over of 1 began, so only 50 may follow.
    offerFromQueue(coalescer, 2, 50);
    runMainThread();
    EXPECT_EQ(handed, std::vector<double>{1}) << "handed over within the frame";
    ASSERT_TRUE(runMainThreadUntil([&] { return handed.size() == 2; }));
    EXPECT_EQ(handed.back(), 50);
    EXPECT_EQ(coalescer.handedOver(), 2);
    // Nothing more to hand over: the next frame passes quietly.
    std::this_thread::sleep_for(600ms);
    runMainThread();
    EXPECT_EQ(handed.size(), 2U);
}

TEST_F(QuoteFrameCoalescerTest, NothingIsHandedOverOnceItIsGone) {
    {
        // Destroyed before the main thread runs, so 1 to 3 never reach handed.
        QuoteFrameCoalescer coalescer(record);
        offerFromQueue(coalescer, 1, 3);
    }
    {
        // Gone while its frame's hand-over waits.
        QuoteFrameCoalescer coalescer(record, 100ms);
        // 4 is handed over at once, while 5 and 6 wait for the end of the 100 ms frame. The sleep
        // of 150 ms below passes that end, so a timer left behind would show in handed.
        offerFromQueue(coalescer, 4, 4);
        runMainThread();
        offerFromQueue(coalescer, 5, 6);
        runMainThread();
    }
    std::this_thread::sleep_for(150ms);
    runMainThread();
    EXPECT_EQ(handed, std::vector<double>{4});
}

} // namespace
} // namespace quantelo
