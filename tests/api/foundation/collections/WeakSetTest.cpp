/*
 * Checks a set that finds its elements by equality alone, as its element type here has no hash or
 * ordering. Elements come back in the order of insertion, and a loop over the set works on the
 * elements present when it began.
 */
#include "foundation/collections/WeakSet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

struct Listener {
    std::string name;
};

// The data cache's element: a weak wrapper whose equality compares the listener.
struct WeakListener {
    std::weak_ptr<Listener> listener;
    // Kept beside the weak pointer so that equality needs no lock and still works after the
    // listener is gone. It is compared, not dereferenced.
    const Listener* identity;
    explicit WeakListener(const std::shared_ptr<Listener>& l) : listener(l), identity(l.get()) {}
    friend bool operator==(const WeakListener& a, const WeakListener& b) { return a.identity == b.identity; }
};

TEST(WeakSetTest, InsertKeepsOneCopyAndAnswersTheStoredElement) {
    auto a = std::make_shared<Listener>(Listener{"a"});
    auto b = std::make_shared<Listener>(Listener{"b"});
    WeakSet<WeakListener> set;
    WeakListener first(a);
    auto [inserted, member] = set.insert(first);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(member.identity, a.get());

    WeakListener again(a);
    auto [insertedAgain, stored] = set.insert(again);
    EXPECT_FALSE(insertedAgain);
    EXPECT_EQ(stored.identity, a.get());
    EXPECT_EQ(set.count(), 1u);

    set.insert(WeakListener(b));
    std::vector<std::string> names;
    for (const auto& e : set) {
        // The locked pointer is used unchecked because a and b keep both listeners alive until the
        // test ends.
        names.push_back(e.listener.lock()->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST(WeakSetTest, RemoveAnswersTheRemovedElementOrNothing) {
    WeakSet<int> set;
    set.insert(1);
    set.insert(2);
    set.insert(3);
    EXPECT_EQ(set.remove(4), std::nullopt);
    EXPECT_EQ(set.count(), 3u);
    EXPECT_EQ(set.remove(2), 2);
    EXPECT_EQ(set.elements(), (std::vector<int>{1, 3}));
    EXPECT_FALSE(set.contains(2));
}

TEST(WeakSetTest, IterationVisitsASnapshot) {
    WeakSet<int> set;
    for (int i = 0; i < 4; ++i) {
        set.insert(i);
    }
    std::vector<int> visited;
    // On visiting 0 the loop removes 1 and adds 100, yet 1 is still visited and 100 is not.
    for (int e : set) {
        visited.push_back(e);
        set.remove(e + 1); // changes made while iterating are not seen
        set.insert(100 + e);
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3}));
    WeakSet<int> empty;
    for ([[maybe_unused]] int e : empty) {
        ADD_FAILURE() << "an empty set has nothing to visit";
    }
}

} // namespace
} // namespace quantelo
