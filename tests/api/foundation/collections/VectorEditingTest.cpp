/*
 * Checks small helpers that edit or read a vector and treat a missing element or an index outside
 * it as an ordinary case: they answer nothing, skip it or leave the vector unchanged.
 */
#include "foundation/collections/VectorEditing.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using Strings = std::vector<std::string>;

TEST(VectorEditingTest, RemoveTakesOnlyTheFirstEqualElement) {
    std::vector<int> values{1, 2, 1, 3};
    EXPECT_EQ(removeElement(values, 1), 1);
    EXPECT_EQ(values, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(removeElement(values, 9), std::nullopt);
    EXPECT_EQ(values.size(), 3u);
}

// Both strings read the same, so a comparison by text would take the first object; asking for the
// second shows that the address decides.
TEST(VectorEditingTest, RemoveFirstIdenticalToUsesIdentity) {
    auto a = std::make_shared<std::string>("same");
    auto b = std::make_shared<std::string>("same");
    std::vector<std::shared_ptr<std::string>> objects{a, b};
    auto removed = removeFirstIdenticalTo(objects, b.get());
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->get(), b.get());
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].get(), a.get());
    EXPECT_EQ(removeFirstIdenticalTo(objects, b.get()), std::nullopt);
}

TEST(VectorEditingTest, ElementAccessors) {
    Strings abc{"a", "b", "c"};
    EXPECT_EQ(elementAt(abc, 3), std::nullopt);
    EXPECT_EQ(elementAt(abc, -1), std::nullopt);
    EXPECT_EQ(elementAt(abc, 2), "c");
    // The answer follows the order of the array, not of the indexes, and a repeated index counts
    // once: 2, 0, 2 gives a, c. Indexes outside are skipped.
    EXPECT_EQ(elementsAt(abc, std::vector<int>{2, 0, 2}), (Strings{"a", "c"}));
    EXPECT_EQ(elementsAt(abc, std::vector<int>{7, -1}), Strings{});
    EXPECT_EQ(offsetsOfElementsIn(abc, std::set<std::string>{"c", "a", "z"}),
              (std::vector<std::size_t>{0, 2}));

    Strings appended;
    appendIfPresent(appended, std::optional<std::string>("x"));
    appendIfPresent(appended, std::optional<std::string>());
    EXPECT_EQ(appended, Strings{"x"});
}

// The destination is the element's index once it has moved: a to 3 ends up last of four. An
// element that is not in the array changes nothing.
TEST(VectorEditingTest, MoveElement) {
    struct Case {
        std::string element;
        std::size_t destination;
        Strings expected;
    };
    const Case cases[] = {
        {"a", 3, {"b", "c", "d", "a"}}, {"a", 1, {"b", "a", "c", "d"}}, {"d", 0, {"d", "a", "b", "c"}},
        {"c", 2, {"a", "b", "c", "d"}}, {"c", 1, {"a", "c", "b", "d"}}, {"z", 0, {"a", "b", "c", "d"}},
        {"a", 9, {"a", "b", "c", "d"}}, // outside the array: unchanged
    };
    for (const auto& c : cases) {
        Strings abcd{"a", "b", "c", "d"};
        moveElement(abcd, c.element, c.destination);
        EXPECT_EQ(abcd, c.expected) << c.element << " to " << c.destination;
    }
}

// Copying only the pointers would let the push into the copy show up in the original list; clone
// copies the lists themselves.
TEST(VectorEditingTest, CloneMakesIndependentCopies) {
    std::vector<std::shared_ptr<Strings>> empty;
    EXPECT_TRUE(clone(empty).empty());
    std::vector<std::shared_ptr<Strings>> lists{std::make_shared<Strings>(Strings{"x"})};
    auto copies = clone(lists);
    ASSERT_EQ(copies.size(), 1u);
    copies[0]->push_back("y");
    EXPECT_EQ(*lists[0], Strings{"x"});
}

} // namespace
} // namespace quantelo
