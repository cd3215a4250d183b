/*
 * Splits requested time ranges against stored intervals and checks both results: the holes still
 * to be asked for and the pieces the cache can serve. A second test checks the order in which
 * index entries are sorted.
 */
#include "history/cache/HistoryRequestedInterval.h"
#include "history/cache/FileDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace quantelo {
namespace {

using Intervals = std::vector<HistoryRequestedInterval>;

// One range with the stored intervals, and the two lists expected from them. Stored intervals may
// be unsorted and may reach outside the range.
struct IntervalCase {
    const char* name;
    Intervals stored;
    std::int64_t from;
    std::int64_t to;
    Intervals missing;
    Intervals pieces;
};

// Pieces are clipped to the range: 50 to 120 against 100 to 300 gives 100 to 120. An interval that
// starts or ends exactly on a bound leaves a hole of zero length there, such as 100 to 100, while
// one reaching past the bound leaves none.
TEST(HistoryRequestedIntervalTest, SplitsARangeIntoHolesAndCachedPieces) {
    const IntervalCase cases[] = {
        {"nothing stored", {}, 0, 300, {{0, 300}}, {}},
        {"inside the range", {{100, 200}}, 0, 300, {{0, 100}, {200, 300}}, {{100, 200}}},
        {"exactly the range", {{100, 200}}, 100, 200, {{100, 100}, {200, 200}}, {{100, 200}}},
        {"covers the start", {{50, 150}}, 100, 300, {{150, 300}}, {{100, 150}}},
        {"covers the end", {{250, 400}}, 100, 300, {{100, 250}}, {{250, 300}}},
        {"touches the end only", {{300, 400}}, 100, 300, {{100, 300}}, {}},
        {"covers the whole range", {{0, 1000}}, 100, 300, {}, {{100, 300}}},
        {"two holes, unsorted",
         {{200, 250}, {50, 120}},
         100,
         300,
         {{120, 200}, {250, 300}},
         {{100, 120}, {200, 250}}},
        {"touching intervals",
         {{100, 200}, {200, 300}},
         100,
         300,
         {{100, 100}, {200, 200}, {300, 300}},
         {{100, 200}, {200, 300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HistoryRequestedInterval::missingIntervals(c.stored, c.from, c.to), c.missing);
        EXPECT_EQ(HistoryRequestedInterval::cachedPieces(c.stored, c.from, c.to), c.pieces);
    }
}

TEST(HistoryRequestedIntervalTest, IndexEntriesSortInAStrictTimeOrder) {
    // Overlapping spans and an entry against itself: a strict order, so a
    // sort never sees a contradiction.
    const FileDescription a{"a", 100, 300, 1, 0};
    const FileDescription b{"b", 100, 200, 1, 0};
    const FileDescription c{"c", 150, 160, 1, 0};
    EXPECT_FALSE(FileDescription::inTimeOrder(a, a));
    // Both start at 100, so the earlier end decides: 200 comes before 300.
    EXPECT_TRUE(FileDescription::inTimeOrder(b, a));
    EXPECT_FALSE(FileDescription::inTimeOrder(a, b));
    std::vector<FileDescription> files{c, a, b};
    std::sort(files.begin(), files.end(), FileDescription::inTimeOrder);
    // The start counts first: c goes last although it ends earliest, at 160.
    EXPECT_EQ(files, (std::vector<FileDescription>{b, a, c}));
}

} // namespace
} // namespace quantelo
