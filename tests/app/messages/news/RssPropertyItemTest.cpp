// The stored feed list: what round-trips, what refuses the whole file (and
// keeps it aside so that a later save cannot overwrite it), what is ignored.

#include "NewsTestSupport.h"

#include "messages/news/RssPropertyItem.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quantelo {
namespace {

// A file that cannot be opened reads as empty text, so a missing file shows up as a failed
// comparison and not as an exception.
std::string readNewsFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RssPropertyItemTest, TheListRoundTripsWithEmptyAndNonAsciiTexts) {
    test::NewsWorld world;
    const RssPropertyItems feeds = {
        RssPropertyItem(true, "Börse 株式", "https://example.com/ä?q=ü"),
        RssPropertyItem(false, "", "http://example.com/off"),
        RssPropertyItem(true, "no address", ""),
    };
    world.writeFeeds(feeds);
    // A refused load gives no list and so cannot equal the feeds: the comparison also checks that
    // the file loaded.
    EXPECT_EQ(loadRssPropertiesFile(), feeds);
    // Pretty-printed, the keys in their order.
    const std::string text = readNewsFile(world.feedsFile());
    // The text searched for starts at a line break and pins the indent of four, the key order
    // active, name, url, and the non-ASCII name written as it is, not escaped.
    EXPECT_NE(
        text.find("\n    {\n        \"active\": true,\n        \"name\": \"Börse 株式\",\n        \"url\""),
        std::string::npos)
        << text;
}

TEST(RssPropertyItemTest, AFeedThatDoesNotDecodeRefusesTheWholeFileAndKeepsItAside) {
    struct Case {
        const char* what;
        const char* text;
    };
    // The first case puts a valid feed before the broken one: the load must give no list at all,
    // not a list of one.
    const Case cases[] = {
        {"no active", R"([{"active": true, "name": "a", "url": "u"}, {"name": "b", "url": "v"}])"},
        {"active as text", R"([{"active": "true", "name": "a", "url": "u"}])"},
        {"no url", R"([{"active": true, "name": "a"}])"},
        {"name as number", R"([{"active": true, "name": 1, "url": "u"}])"},
        {"not an array", R"({"active": true, "name": "a", "url": "u"})"},
        {"not JSON", R"([{"active": tru)"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        test::NewsWorld world;
        world.writeFeedsText(entry.text);
        EXPECT_FALSE(loadRssPropertiesFile());
        EXPECT_FALSE(std::filesystem::exists(world.feedsFile()));
        const std::filesystem::path aside = world.feedsFile().string() + ".bad";
        // The text kept aside is the stored one unchanged, also where the JSON is cut short.
        EXPECT_EQ(readNewsFile(aside), entry.text);
    }
}

TEST(RssPropertyItemTest, AnExtraKeyIsIgnoredAndNoFileGivesNoList) {
    test::NewsWorld world;
    EXPECT_FALSE(loadRssPropertiesFile());
    world.writeFeedsText(R"([{"url": "http://a", "colour": "red", "name": "A", "active": false}])");
    EXPECT_EQ(loadRssPropertiesFile(), (RssPropertyItems{RssPropertyItem(false, "A", "http://a")}));
}

} // namespace
} // namespace quantelo
