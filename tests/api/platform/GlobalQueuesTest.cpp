/*
 * Eight threads ask for the shared queue set at the same moment, then the main thread checks that
 * they all got one instance, that its four queues carry the expected labels and that no two queues
 * run their work on the same thread.
 */
#include "platform/GlobalQueues.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

TEST(GlobalQueuesTest, FourDistinctNamedSerialQueuesSharedByAllThreads) {
    std::vector<GlobalQueues*> seen(8);
    std::vector<std::thread> threads;
    // Each thread writes its own element, so no lock is needed; the joins below make the writes
    // visible before the comparison.
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] { seen[i] = &GlobalQueues::shared(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (auto* q : seen) {
        EXPECT_EQ(q, &GlobalQueues::shared());
    }
    auto& queues = GlobalQueues::shared();
    EXPECT_EQ(queues.quoteCalculationQueue().label(), "quote_calculation_queue");
    EXPECT_EQ(queues.tradeQueue().label(), "trade_queue");
    EXPECT_EQ(queues.brandingQueue().label(), "branding_queue");
    EXPECT_EQ(queues.historyRequestQueue().label(), "historyRequestQueue");

    std::set<std::thread::id> threadIds;
    for (SerialQueue* q : {&queues.quoteCalculationQueue(), &queues.tradeQueue(), &queues.brandingQueue(),
                           &queues.historyRequestQueue()}) {
        // sync returns after the item has run, so the inserts into the unguarded set come one
        // after another.
        q->sync([&] { threadIds.insert(std::this_thread::get_id()); });
    }
    EXPECT_EQ(threadIds.size(), 4u);
}

} // namespace
} // namespace quantelo
