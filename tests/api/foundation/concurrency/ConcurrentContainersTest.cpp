/*
 * Checks the locked array and dictionary first on one thread, for their answers and edge cases,
 * then under many threads. Reading calls hand back copies, so a caller can go through a result
 * while others change the container. A change that depends on the old value goes through a closure
 * given to update or updateValue, because a separate read and write would let another thread in
 * between. The threaded tests rely on this: one counts increments, the other checks that each copy
 * is a state the writer really made.
 */
#include "foundation/concurrency/ConcurrentArray.h"
#include "foundation/concurrency/ConcurrentDictionary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

TEST(ConcurrentArrayTest, ElementAtAnswersNothingOutsideTheArray) {
    ConcurrentArray<int> empty;
    EXPECT_EQ(empty.element(0), std::nullopt);

    ConcurrentArray<int> one(std::vector<int>{42});
    // The index is signed, so -1 stays below the range and answers nothing instead of wrapping to
    // a large position.
    EXPECT_EQ(one.element(-1), std::nullopt);
    EXPECT_EQ(one.element(1), std::nullopt);
    EXPECT_EQ(one.element(0), 42);
}

TEST(ConcurrentArrayTest, OperationsFollowThePlainArray) {
    ConcurrentArray<std::string> array;
    for (const char* s : {"a", "b", "c", "d", "e"}) {
        array.append(s);
    }
    EXPECT_EQ(array.count(), 5u);
    EXPECT_EQ(array.removeAt(1), "b");
    EXPECT_EQ(array.elements(), (std::vector<std::string>{"a", "c", "d", "e"}));
    EXPECT_EQ(array.removeFirst(), "a");
    // Takes c and d off the front together, leaving only e.
    array.removeFirst(2);
    EXPECT_EQ(array.elements(), (std::vector<std::string>{"e"}));
    array.set(0, "x");
    EXPECT_EQ(array[0], "x");
    array.update(0, [](const std::string& s) { return s + "y"; });
    EXPECT_EQ(array.at(0), "xy");
    array.removeAll(true);
    EXPECT_TRUE(array.isEmpty());
    array.setElements({"p", "q"});
    EXPECT_EQ(array.count(), 2u);
}

// Index 2 is the first one past the two elements, the closest wrong index. Unlike element, these
// calls throw, and so does removing more elements than there are.
TEST(ConcurrentArrayTest, BrokenPreconditionsThrowInsteadOfCorrupting) {
    ConcurrentArray<int> array(std::vector<int>{1, 2});
    EXPECT_THROW(array.removeAt(2), std::out_of_range);
    EXPECT_THROW(array.at(5), std::out_of_range);
    EXPECT_THROW(array.set(2, 0), std::out_of_range);
    EXPECT_THROW(array.update(2, [](int v) { return v; }), std::out_of_range);
    EXPECT_THROW(array.removeFirst(3), std::out_of_range);
    array.removeAll();
    EXPECT_THROW(array.removeFirst(), std::out_of_range);
    // The lock was released on every throw.
    array.append(7);
    EXPECT_EQ(array.elements(), std::vector<int>{7});
}

TEST(ConcurrentArrayTest, ReturnedCopiesDoNotFollowLaterChanges) {
    ConcurrentArray<int> array(std::vector<int>{1, 2, 3});
    auto copy = array.elements();
    array.append(4);
    array.set(0, 9);
    EXPECT_EQ(copy, (std::vector<int>{1, 2, 3}));
}

TEST(ConcurrentDictionaryTest, MissingKeysAreNeverAnError) {
    ConcurrentDictionary<std::string, int> dict;
    // Assigning nothing to a key that is absent must not create an entry for it.
    dict.assign("absent", std::nullopt);
    EXPECT_TRUE(dict.isEmpty());

    bool called = false;
    // The closure must not run for a missing key, as there is no old value to hand it.
    EXPECT_FALSE(dict.updateValue("absent", [&](int v) {
        called = true;
        return v + 1;
    }));
    EXPECT_FALSE(called);
    EXPECT_FALSE(dict.containsKey("absent"));
    EXPECT_EQ(dict.valueForKey("absent"), std::nullopt);
    EXPECT_EQ(dict.firstElement(), std::nullopt);

    // The value comes first and the key second: this stores 5 under k.
    dict.setValue(5, "k");
    EXPECT_EQ(dict.removeValue("k"), 5);
    EXPECT_EQ(dict.removeValue("k"), std::nullopt);
}

TEST(ConcurrentDictionaryTest, SetAssignAndUpdate) {
    ConcurrentDictionary<int, std::string> dict;
    dict.setValue("one", 1);
    dict.setValue("uno", 1);
    dict.assign(2, std::string("two"));
    EXPECT_EQ(dict.count(), 2u);
    EXPECT_EQ(dict.valueForKey(1), "uno");
    EXPECT_TRUE(dict.updateValue(2, [](const std::string& s) { return s + "!"; }));
    EXPECT_EQ(dict.valueForKey(2), "two!");
    // Assigning nothing to a key that is present removes it.
    dict.assign(2, std::nullopt);
    EXPECT_FALSE(dict.containsKey(2));

    // update inserts, changes and removes in one step.
    dict.update(3, [](std::optional<std::string>& slot) {
        // A missing key arrives as an empty slot; filling the slot inserts the entry.
        EXPECT_FALSE(slot.has_value());
        slot = "three";
    });
    // update passes on what the closure returns, here the length of three3, which is 6.
    int length = dict.update(3, [](std::optional<std::string>& slot) {
        *slot += "3";
        return static_cast<int>(slot->size());
    });
    EXPECT_EQ(length, 6);
    EXPECT_EQ(dict.valueForKey(3), "three3");
    dict.update(3, [](std::optional<std::string>& slot) { slot.reset(); });
    EXPECT_FALSE(dict.containsKey(3));
    // Key 1 is the only entry left by now, so the first element does not depend on the order of
    // the dictionary.
    auto first = dict.firstElement();
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->first, 1);
}

TEST(ConcurrentDictionaryTest, KeysAndValuesAreCopies) {
    ConcurrentDictionary<int, int> dict;
    // Stores 10 under key 1, the value being the first argument; the copy is later asked for key 1
    // and answers 10.
    dict.setValue(10, 1);
    dict.setValue(20, 2);
    auto keys = dict.allKeys();
    auto values = dict.allValues();
    auto all = dict.elements();
    dict.removeAll();
    dict.setValue(30, 3);
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_EQ(values.size(), 2u);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(all.at(1), 10);
}

// Increments from many threads through updateValue and update: none is lost.
TEST(ConcurrentDictionaryTest, ConcurrentCompoundUpdatesLoseNothing) {
    ConcurrentDictionary<int, long> dict;
    // Key 1 needs a starting zero because updateValue skips missing keys. Key 2 needs none: its
    // closure takes an empty slot as zero.
    dict.setValue(0, 1);
    constexpr int kThreads = 8;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                dict.updateValue(1, [](long v) { return v + 1; });
                dict.update(2, [](std::optional<long>& slot) { slot = slot.value_or(0) + 1; });
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    // Eight threads of 2000 rounds make 16000 for each key; a lost update would leave less.
    EXPECT_EQ(dict.valueForKey(1), kThreads * kRounds);
    EXPECT_EQ(dict.valueForKey(2), kThreads * kRounds);
}

// One writer and eight readers: every snapshot a reader takes is one the writer
// actually produced (a prefix 0..n-1, keys matching values).
TEST(ConcurrentContainersTest, EightReadersOneWriterSeeConsistentSnapshots) {
    ConcurrentArray<int> array;
    ConcurrentDictionary<int, int> dict;
    constexpr int kWrites = 3000;
    std::atomic<bool> done{false};
    std::atomic<int> badSnapshots{0};
    std::atomic<long> reads{0};

    std::vector<std::thread> readers;
    for (int r = 0; r < 8; ++r) {
        readers.emplace_back([&] {
            // Each reader reads at least once, however soon the writer ends.
            do {
                auto items = array.elements();
                for (std::size_t i = 0; i < items.size(); ++i) {
                    // The writer appends 0, 1, 2 and so on, so in a proper snapshot each element
                    // equals its index. One bad element is enough to count the snapshot.
                    if (items[i] != static_cast<int>(i)) {
                        ++badSnapshots;
                        break;
                    }
                }
                auto map = dict.elements();
                for (const auto& [k, v] : map) {
                    // The writer stores twice the key as the value. Missing keys are not counted
                    // as bad, since the writer also removes some.
                    if (v != k * 2) {
                        ++badSnapshots;
                    }
                }
                // This is a later read than the snapshot, but the array only grows, so the
                // snapshot's last index still holds the same number. For an empty snapshot the
                // index is -1 and nothing is answered.
                if (auto last = array.element(static_cast<std::ptrdiff_t>(items.size()) - 1)) {
                    if (*last != static_cast<int>(items.size()) - 1) {
                        ++badSnapshots;
                    }
                }
                ++reads;
            } while (!done.load());
        });
    }
    std::thread writer([&] {
        for (int i = 0; i < kWrites; ++i) {
            array.append(i);
            dict.setValue(i * 2, i);
            if (i % 3 == 0) {
                // Removes a key already written, such as 3 when i is 6, so readers also meet a
                // dictionary that shrinks.
                dict.removeValue(i / 2);
            }
        }
        // Set after the last write; a reader finishes its current pass before it sees the flag and
        // stops.
        done = true;
    });
    writer.join();
    for (auto& t : readers) {
        t.join();
    }
    EXPECT_EQ(badSnapshots.load(), 0);
    EXPECT_GE(reads.load(), 8);
    EXPECT_EQ(array.count(), static_cast<std::size_t>(kWrites));
}

} // namespace
} // namespace quantelo
