/*
 * Runs FlatHashMap beside a standard map that gets the same changes, and compares the two during
 * and after the run. The random runner is a template over the hash, so the same operations also
 * meet tables where keys collide heavily. The remaining tests use evidence other than a reference
 * map where that shows more: the use count of a shared pointer shows whether values are copied or
 * released, and the address of the first entry shows whether shrinking moved the storage.
 */
#include "foundation/collections/FlatHashMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace quantelo {
namespace {

// Hashes that pile keys into few slots, so that runs are long, wrap around
// the end of the table, and removals must move entries back across them.
struct FlatMapTestConstantHash {
    // All keys share one hash, so the table holds a single run and a lookup has only key equality
    // to tell its entries apart.
    std::size_t operator()(std::int64_t) const { return 7; }
};
struct FlatMapTestFewHomesHash {
    // The remainder keeps the sign of the key: 7 gives 2, but -7 gives -2, which becomes a huge
    // size_t. Keys of both signs therefore share nine hash values.
    std::size_t operator()(std::int64_t key) const { return static_cast<std::size_t>(key % 5); }
};

// Compares in both directions. Walking the map proves that it holds the right entries, once each;
// looking up each reference key proves that find still reaches them, which a walk alone would not
// show after a badly repaired removal.
template <typename Map>
void expectSameEntries(const Map& map, const std::unordered_map<std::int64_t, int>& reference) {
    ASSERT_EQ(map.size(), reference.size());
    std::map<std::int64_t, int> seen;
    for (const auto& [key, value] : map) {
        EXPECT_TRUE(seen.emplace(key, value).second) << "key visited twice: " << key;
    }
    EXPECT_EQ(seen, (std::map<std::int64_t, int>(reference.begin(), reference.end())));
    for (const auto& [key, value] : reference) {
        const auto found = map.find(key);
        ASSERT_NE(found, map.end()) << key;
        EXPECT_EQ(found->second, value);
    }
}

// Applies the same random change to both maps and compares the answers at each step. The fixed
// seed makes a failing run repeatable.
template <typename Hash>
void runRandomOperations(unsigned seed, std::int64_t keyRange, int steps) {
    FlatHashMap<std::int64_t, int, Hash> map;
    std::unordered_map<std::int64_t, int> reference;
    std::mt19937 random(seed);
    for (int step = 0; step < steps; ++step) {
        // Centres the keys on zero so that negative ones occur too: a range of 40 gives -20 to 19.
        const std::int64_t key = static_cast<std::int64_t>(random() % keyRange) - keyRange / 2;
        // A hint, on an empty table too: it changes nothing.
        map.prefetch(key);
        switch (random() % 5) {
        case 0:
        case 1: {
            // The value is the step number, so an insertion that wrongly replaced an existing
            // value would differ from the reference.
            const auto [at, added] = map.try_emplace(key, step);
            const bool referenceAdded = reference.try_emplace(key, step).second;
            ASSERT_EQ(added, referenceAdded);
            ASSERT_EQ(at->first, key);
            break;
        }
        case 2:
            map.insert_or_assign(key, step);
            reference.insert_or_assign(key, step);
            break;
        case 3:
            // Even steps erase by key and odd steps by iterator, so both ways of removing are
            // tried on the same table.
            if (step % 2 == 0) {
                ASSERT_EQ(map.erase(key), reference.erase(key)) << key;
            } else if (const auto found = map.find(key); found != map.end()) {
                map.erase(found);
                reference.erase(key);
            }
            break;
        default: ASSERT_EQ(map.count(key), reference.count(key)) << key;
        }
        // Every key stays reachable after every change, removals above all.
        if (keyRange <= 1'000 && step % 97 == 0) {
            // A comparison walks the whole map, so runs with more than 1'000 keys are compared
            // only after the last step.
            expectSameEntries(map, reference);
        }
    }
    expectSameEntries(map, reference);
    // Drains the map key by key, so removal is also tried at each size down to an empty table.
    while (!reference.empty()) {
        const auto key = reference.begin()->first;
        ASSERT_EQ(map.erase(key), 1u);
        reference.erase(key);
    }
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.begin(), map.end());
}

TEST(FlatHashMapTest, RandomChangesKeepTheSameEntriesAsAnUnorderedMap) {
    // Few keys (tight tables), many keys (growth), and hashes with long runs.
    runRandomOperations<std::hash<std::int64_t>>(1, 40, 5'000);
    runRandomOperations<std::hash<std::int64_t>>(2, 20'000, 60'000);
    runRandomOperations<FlatMapTestConstantHash>(3, 60, 4'000);
    runRandomOperations<FlatMapTestFewHomesHash>(4, 300, 10'000);
}

// The token's use count is one for the local pointer plus one for each map entry sharing it, so a
// leaked, doubled or early released value changes the number.
TEST(FlatHashMapTest, EveryValueIsReleasedOnceWhateverRemovesIt) {
    const auto token = std::make_shared<int>(0);
    {
        FlatHashMap<std::string, std::shared_ptr<int>> map;
        for (int i = 0; i < 1'000; ++i) {
            map.try_emplace("symbol " + std::to_string(i), token);
        }
        EXPECT_EQ(token.use_count(), 1'001); // growing moved the values, copied none
        for (int i = 0; i < 1'000; i += 2) {
            EXPECT_EQ(map.erase("symbol " + std::to_string(i)), 1u);
        }
        EXPECT_EQ(map.erase("symbol 0"), 0u);
        EXPECT_EQ(token.use_count(), 501);
        // Replacing a value must release the old one: 501 becomes 500, the local pointer and 499
        // entries.
        map.insert_or_assign("symbol 1", std::make_shared<int>(1));
        EXPECT_EQ(token.use_count(), 500);

        // The copy shares the 499 remaining tokens, 500 + 499 = 999, and moving it afterwards adds
        // none.
        auto copy = map;
        EXPECT_EQ(token.use_count(), 999);
        EXPECT_EQ(copy, map);
        const auto moved = std::move(copy);
        EXPECT_EQ(token.use_count(), 999);
        EXPECT_EQ(*moved.at("symbol 1"), 1);
        EXPECT_THROW(moved.at("symbol 0"), std::out_of_range);

        // Clearing drops this map's 499 shares, while the moved map still holds its own 499.
        map.clear();
        EXPECT_EQ(token.use_count(), 500);
        map["again"] = token;
        EXPECT_EQ(map.size(), 1u);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(FlatHashMapTest, BuiltFromAListAndFilteredInPlace) {
    FlatHashMap<std::int64_t, std::string> map{{1, "one"}, {2, "two"}, {3, "three"}, {1, "first again"}};
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at(1), "one"); // the first of a repeated key stays, as in a standard map
    map.reserve(10'000);
    EXPECT_EQ(map.at(3), "three");
    EXPECT_EQ(erase_if(map, [](const auto& entry) { return entry.first != 2; }), 2u);
    EXPECT_EQ(map, (FlatHashMap<std::int64_t, std::string>{{2, "two"}}));
}

// Spare room is what was reserved less what is kept: 1'024 less 896 leaves 128, exactly an eighth,
// and stays, while 1'000 less 100 leaves 900 and goes.
TEST(FlatHashMapTest, ShrinkingGivesBackOnlyMuchSpareRoom) {
    struct Case {
        const char* what;
        std::size_t reserved;
        std::int64_t kept;
        bool entriesMove;
    };
    const Case cases[] = {
        {"a little spare room stays, the entries with it", 1'000, 950, false},
        {"exactly an eighth spare stays", 1'024, 896, false},
        {"more than an eighth spare goes", 1'000, 100, true},
        {"an emptied map lets go of everything", 1'000, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FlatHashMap<std::int64_t, int> map;
        map.reserve(c.reserved);
        std::unordered_map<std::int64_t, int> reference;
        for (std::int64_t key = 0; key < c.kept; ++key) {
            map.try_emplace(key * 7, static_cast<int>(key));
            reference.emplace(key * 7, static_cast<int>(key));
        }
        // The address is only compared after shrinking, not read, because the storage behind it
        // may be gone. An empty map has no first entry to take it from.
        const auto* before = c.kept > 0 ? &*map.begin() : nullptr;
        map.shrinkIfSparse();
        if (c.kept > 0) {
            EXPECT_EQ(&*map.begin() != before, c.entriesMove);
        }
        expectSameEntries(map, reference);
        // The map grows again as usual.
        for (std::int64_t key = c.kept; key < c.kept + 500; ++key) {
            map.try_emplace(key * 7, static_cast<int>(key));
            reference.emplace(key * 7, static_cast<int>(key));
        }
        expectSameEntries(map, reference);
    }
}

} // namespace
} // namespace quantelo
