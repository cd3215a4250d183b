#include "tables/engine/model/RowItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace quantelo {
namespace {

std::vector<RowItemPtr> madeRows(std::size_t count) {
    std::vector<RowItemPtr> rows;
    for (std::size_t at = 0; at < count; ++at) {
        rows.push_back(std::make_shared<RowItem>());
    }
    return rows;
}

// Rows put on top one by one move the others only when the room on top
// runs out, and it grows with the rows: 20,000 rows put on top move the
// rows a few times in all, not once each. The same holds for a list copied
// by a filter pass, and after rows left the top.
TEST(RowItemsTest, RowsPutOnTopMoveTheOthersOnlyAFewTimesInAll) {
    const std::vector<RowItemPtr> made = madeRows(20000);
    struct Case {
        const char* name;
        RowItems start;
    };
    RowItems copied(made.begin(), made.begin() + 1000);
    RowItems copy;
    copy = copied;
    RowItems trimmed(made.begin(), made.begin() + 1000);
    trimmed.erase(trimmed.begin(), trimmed.begin() + 500);
    std::vector<Case> cases;
    cases.push_back({"empty", RowItems()});
    cases.push_back({"copied", copy});
    cases.push_back(
        {"made from a vector", RowItems(std::vector<RowItemPtr>(made.begin(), made.begin() + 1000))});
    cases.push_back({"rows taken off its top", trimmed});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        RowItems& rows = c.start;
        const std::size_t before = rows.size();
        std::vector<RowItemPtr> expected(rows.begin(), rows.end());
        int moves = 0;
        const RowItemPtr* last = rows.empty() ? nullptr : &rows.back();
        for (std::size_t at = 0; at < made.size(); ++at) {
            rows.insert(rows.begin(), made[at]);
            if (last != nullptr && &rows.back() != last) {
                ++moves;
            }
            last = &rows.back();
        }
        EXPECT_LE(moves, 12);
        ASSERT_EQ(rows.size(), before + made.size());
        for (std::size_t at = 0; at < made.size(); ++at) {
            ASSERT_EQ(rows[at], made[made.size() - 1 - at]) << at;
        }
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(),
                               rows.begin() + static_cast<std::ptrdiff_t>(made.size())));
    }
}

// Read and changed as a vector of rows is, in every place, the first row's
// place included; rows taken off the top are let go at once.
TEST(RowItemsTest, ChangesAnywhereLeaveTheRowsAVectorWould) {
    const std::vector<RowItemPtr> made = madeRows(6);
    const auto& [a, b, c, d, e] = std::tie(made[0], made[1], made[2], made[3], made[4]);
    struct Case {
        const char* name;
        void (*change)(RowItems&, std::vector<RowItemPtr>&, const std::vector<RowItemPtr>&);
    };
    const Case cases[] = {
        {"insert on top",
         [](RowItems& rows, std::vector<RowItemPtr>& vector, const std::vector<RowItemPtr>& m) {
             rows.insert(rows.begin(), m[5]);
             vector.insert(vector.begin(), m[5]);
         }},
        {"insert inside",
         [](RowItems& rows, std::vector<RowItemPtr>& vector, const std::vector<RowItemPtr>& m) {
             rows.insert(rows.begin() + 2, m[5]);
             vector.insert(vector.begin() + 2, m[5]);
         }},
        {"insert several on top",
         [](RowItems& rows, std::vector<RowItemPtr>& vector, const std::vector<RowItemPtr>& m) {
             rows.insert(rows.begin(), m.begin() + 4, m.end());
             vector.insert(vector.begin(), m.begin() + 4, m.end());
         }},
        {"push at the end",
         [](RowItems& rows, std::vector<RowItemPtr>& vector, const std::vector<RowItemPtr>& m) {
             rows.push_back(m[5]);
             vector.push_back(m[5]);
         }},
        {"erase the first",
         [](RowItems& rows, std::vector<RowItemPtr>& vector, const std::vector<RowItemPtr>&) {
             rows.erase(rows.begin());
             vector.erase(vector.begin());
         }},
        {"erase inside",
         [](RowItems& rows, std::vector<RowItemPtr>& vector, const std::vector<RowItemPtr>&) {
             rows.erase(rows.begin() + 1, rows.begin() + 3);
             vector.erase(vector.begin() + 1, vector.begin() + 3);
         }},
        {"erase every row",
         [](RowItems& rows, std::vector<RowItemPtr>& vector, const std::vector<RowItemPtr>&) {
             rows.erase(rows.begin(), rows.end());
             vector.clear();
         }},
        {"erase by value",
         [](RowItems& rows, std::vector<RowItemPtr>& vector, const std::vector<RowItemPtr>& m) {
             EXPECT_EQ(erase(rows, m[0]), 1u);
             std::erase(vector, m[0]);
         }},
        {"resize",
         [](RowItems& rows, std::vector<RowItemPtr>& vector, const std::vector<RowItemPtr>&) {
             rows.resize(2);
             vector.resize(2);
         }},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.name);
        // Rows put on top first, so that the list has room there.
        RowItems rows;
        for (const RowItemPtr& row : {d, c, b, a}) {
            rows.push_front(row);
        }
        std::vector<RowItemPtr> vector{a, b, c, d};
        given.change(rows, vector, made);
        EXPECT_EQ(rows, vector);
        EXPECT_EQ(rows.size(), vector.size());
        EXPECT_EQ(rows.toVector(), vector);
        const std::span<const RowItemPtr> span = rows;
        EXPECT_TRUE(std::equal(span.begin(), span.end(), vector.begin(), vector.end()));
    }
    // A row taken off the top is held no more.
    RowItems rows{std::make_shared<RowItem>(), e};
    const std::weak_ptr<RowItem> gone = rows.front();
    rows.erase(rows.begin());
    EXPECT_TRUE(gone.expired());
    EXPECT_THROW(rows.at(1), std::out_of_range);
    // A moved list is empty, and takes rows again.
    RowItems moved = std::move(rows);
    EXPECT_EQ(moved.size(), 1u);
    EXPECT_TRUE(rows.empty()); // NOLINT(bugprone-use-after-move): a moved list is empty
    rows.push_front(a);
    EXPECT_EQ(rows, (std::vector<RowItemPtr>{a}));
}

} // namespace
} // namespace quantelo
