/*
 * Covers merging one map into another, where the incoming value wins on a shared key, totalling
 * the elements of lists held in a map, and turning JSON objects into text.
 */
#include "foundation/collections/DictionaryEntries.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace quantelo {
namespace {

TEST(DictionaryEntriesTest, MergeCountAndJson) {
    std::map<std::string, int> target{{"a", 1}, {"b", 2}};
    mergeEntries(target, std::map<std::string, int>{{"b", 20}, {"c", 3}});
    EXPECT_EQ(target, (std::map<std::string, int>{{"a", 1}, {"b", 20}, {"c", 3}}));

    const std::map<int, std::vector<int>> lists{{1, {1, 2, 3}}, {2, {}}, {3, {4}}};
    // Sizes 3, 0 and 1 add up to 4: the empty list counts nothing.
    EXPECT_EQ(totalListCount(lists), 4u);

    const auto json = jsonString(nlohmann::json{{"key", "value"}, {"n", 2}});
    ASSERT_TRUE(json);
    EXPECT_EQ(nlohmann::json::parse(*json), (nlohmann::json{{"key", "value"}, {"n", 2}}));
    EXPECT_NE(json->find('\n'), std::string::npos) << "pretty printed";
    // The bytes FF FE are not valid UTF-8, so no text comes back.
    EXPECT_FALSE(jsonString(nlohmann::json{{"bad", std::string("\xFF\xFE")}}));
    EXPECT_FALSE(jsonString(nlohmann::json::array({1, 2})));
}

} // namespace
} // namespace quantelo
