/*
 * Checks the heap-based queue, its concurrent form, and a dictionary that answers the value of its
 * highest level. The order of a queue comes entirely from the comparator given to it: the element
 * the comparator puts first is popped first. The plain queue throws when popped or peeked while
 * empty, and the concurrent one adds forms that answer nothing instead, so that a thread need not
 * ask for the count first and then find the element taken by another.
 */
#include "foundation/collections/PriorityQueue.h"
#include "foundation/collections/PriorityDictionary.h"
#include "foundation/collections/PriorityValue.h"
#include "foundation/concurrency/ConcurrentPriorityQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

TEST(PriorityQueueTest, LessThanComparatorPopsSmallestFirst) {
    PriorityQueue<int> queue([](int a, int b) { return a < b; });
    for (int v : {5, 1, 3}) {
        queue.push(v);
    }
    EXPECT_EQ(queue.peek(), 1);
    EXPECT_EQ(queue.pop(), 1);
    EXPECT_EQ(queue.pop(), 3);
    EXPECT_EQ(queue.pop(), 5);
    EXPECT_EQ(queue.count(), 0u);
    EXPECT_THROW(queue.pop(), std::logic_error);
    EXPECT_THROW(queue.peek(), std::logic_error);
}

TEST(PriorityQueueTest, ManyPushesAndPopsKeepHeapOrderAndCount) {
    // Greater-than as the comparator turns the order round, so the largest value comes out first.
    PriorityQueue<int> queue(2, [](int a, int b) { return a > b; });
    std::mt19937 random(7);
    std::vector<int> pushed;
    for (int i = 0; i < 1000; ++i) {
        // A thousand draws from 500 values must repeat some, so equal elements are in the heap as
        // well.
        int v = static_cast<int>(random() % 500);
        queue.push(v);
        pushed.push_back(v);
        ASSERT_EQ(queue.count(), pushed.size());
    }
    // Sorting through reverse iterators leaves the vector in descending order, the order in which
    // the queue must pop.
    std::sort(pushed.rbegin(), pushed.rend());
    for (std::size_t i = 0; i < pushed.size(); ++i) {
        ASSERT_EQ(queue.pop(), pushed[i]);
        ASSERT_EQ(queue.count(), pushed.size() - i - 1);
    }
}

TEST(PriorityQueueTest, ThreeWayCompareUsesOnlyAscending) {
    // This comparator answers one of three results, and the repeated apple produces the same-order
    // case: both copies must still come out, next to each other.
    PriorityQueue<std::string> queue(4, [](const std::string& a, const std::string& b) {
        return a < b ? ComparisonResult::orderedAscending
                     : (a == b ? ComparisonResult::orderedSame : ComparisonResult::orderedDescending);
    });
    for (const char* s : {"pear", "apple", "fig", "apple"}) {
        queue.push(s);
    }
    std::vector<std::string> popped;
    while (queue.count() > 0) {
        popped.push_back(queue.pop());
    }
    EXPECT_EQ(popped, (std::vector<std::string>{"apple", "apple", "fig", "pear"}));
}

TEST(ConcurrentPriorityQueueTest, IfAnyFormsAnswerNothingWhenEmpty) {
    ConcurrentPriorityQueue<int> queue([](int a, int b) { return a < b; });
    EXPECT_EQ(queue.popIfAny(), std::nullopt);
    EXPECT_EQ(queue.peekIfAny(), std::nullopt);
    EXPECT_EQ(queue.count(), 0u);
    queue.push(4);
    queue.push(2);
    EXPECT_EQ(queue.peekIfAny(), 2);
    EXPECT_EQ(queue.peek(), 2);
    EXPECT_EQ(queue.popIfAny(), 2);
    EXPECT_EQ(queue.pop(), 4);
    EXPECT_THROW(queue.pop(), std::logic_error);
    EXPECT_EQ(queue.count(), 0u);
}

// Pushers and poppers at once: every element comes out exactly once.
TEST(ConcurrentPriorityQueueTest, ConcurrentPushAndPopIfAnyLoseNothing) {
    ConcurrentPriorityQueue<int> queue([](int a, int b) { return a < b; });
    constexpr int kPerThread = 2000;
    std::vector<std::thread> threads;
    std::vector<std::vector<int>> popped(4);
    std::atomic<int> pushersDone{0};
    for (int t = 0; t < 4; ++t) {
        // Each pusher has its own range of numbers, thread 1 pushing 2000 to 3999, so the four
        // together push 0 to 7999 without a repeat. The index is captured by value because the
        // loop goes on changing it.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                queue.push(t * kPerThread + i);
            }
            ++pushersDone;
        });
        threads.emplace_back([&, t] {
            for (;;) {
                if (auto v = queue.popIfAny()) {
                    // Each popper writes only to its own list, so the lists need no lock; they are
                    // read after the joins.
                    popped[t].push_back(*v);
                } else if (pushersDone.load() == 4) {
                    // A last element may have been pushed between the failed pop and the reading
                    // of the counter. Once the counter reads 4 no more pushes can come, so only a
                    // second empty answer means that the queue is drained.
                    if (auto last = queue.popIfAny()) {
                        popped[t].push_back(*last);
                        continue;
                    }
                    break;
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    std::vector<int> all;
    for (auto& p : popped) {
        all.insert(all.end(), p.begin(), p.end());
    }
    // After sorting, position i must hold i: a lost element or one popped twice breaks the
    // sequence or the size.
    std::sort(all.begin(), all.end());
    ASSERT_EQ(all.size(), 4u * kPerThread);
    for (int i = 0; i < 4 * kPerThread; ++i) {
        ASSERT_EQ(all[static_cast<std::size_t>(i)], i);
    }
}

TEST(PriorityValueTest, RawValues) {
    EXPECT_EQ(rawValue(PriorityValue::high), 3);
    EXPECT_EQ(rawValue(PriorityValue::medium), 2);
    EXPECT_EQ(rawValue(PriorityValue::low), 1);
    EXPECT_EQ(priorityValueFromRaw(0), std::nullopt);
    EXPECT_EQ(priorityValueFromRaw(4), std::nullopt);
    EXPECT_EQ(priorityValueFromRaw(2), PriorityValue::medium);
}

// The medium value is set while the high one hides it, and shows once high is removed: a hidden
// level is kept, not dropped.
TEST(PriorityDictionaryTest, AnswersTheHighestLevelPresent) {
    PriorityDictionary<PriorityValue, std::string> dict("low value", PriorityValue::low);
    EXPECT_EQ(dict.value(), "low value");
    dict.setValue("high value", PriorityValue::high);
    EXPECT_EQ(dict.value(), "high value");
    dict.setValue("medium value", PriorityValue::medium);
    EXPECT_EQ(dict.value(), "high value");
    dict.removeValue(PriorityValue::high);
    EXPECT_EQ(dict.value(), "medium value");
    dict.removeValue(PriorityValue::medium);
    dict.removeValue(PriorityValue::low);
    EXPECT_EQ(dict.value(), "low value"); // the initial value when nothing is left
}

} // namespace
} // namespace quantelo
