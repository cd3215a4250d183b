/*
 * Checks reading, comparing and writing of server connection settings. A JSON array is decoded as
 * a whole: either every entry is good and comes back in order, marked as read from JSON, or the
 * result is a single default setting. Identity rests on the alias alone, for both equality and
 * hash. Encoding writes a setting in a fixed key order that the list reader accepts again, but
 * leaves the password out, so a round trip loses it on purpose.
 */
#include "protocol/ServerSetting.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace quantelo {
namespace {

// The smallest entry that decodes: login, password, externalResource and fromJson are left out and
// are therefore optional.
const char* kLive = R"({"alias":"Live","serverName":"live","serverUrl":"live.example:443","serverSsl":true,
  "brandingKey":"k","brandingUrl":"branding.example:8888","brandingSsl":true})";

// Joins raw entry texts into a JSON array. The length is 1 while only the bracket is present, so
// the first entry gets no comma. Entries are not checked, which lets the tests insert broken ones.
std::string list(std::initializer_list<std::string> entries) {
    std::string out = "[";
    for (const auto& entry : entries)
        out += (out.size() > 1 ? "," : "") + entry;
    return out + "]";
}

TEST(ServerSettingTest, ListsDecodeInOrderAndAreMarkedAsFromJson) {
    const std::string demo =
        R"({"alias":"Demo","serverName":"demo","serverUrl":"demo.example:443","serverSsl":false,
      "brandingKey":"k","brandingUrl":"b:1","brandingSsl":false,"exploreLogin":"guest",
      "explorePassword":"guest-password","externalResource":5,"fromJson":false})";
    const auto settings = ServerSetting::listFromJson(list({kLive, demo}));
    ASSERT_EQ(settings.size(), 2u);
    EXPECT_EQ(settings[0].alias, "Live");
    EXPECT_EQ(settings[0].serverUrl, "live.example:443");
    EXPECT_TRUE(settings[0].serverSsl);
    EXPECT_FALSE(settings[0].hasExploreLogin());
    EXPECT_FALSE(settings[0].externalResource);
    EXPECT_EQ(settings[1].exploreLogin, "guest");
    EXPECT_EQ(settings[1].explorePassword, "guest-password");
    // The number is looked up as a raw enum value: 5 is a known case, while 4 in the next test is
    // not and spoils the whole list.
    EXPECT_EQ(settings[1].externalResource, ExtResource::dravik);
    EXPECT_TRUE(settings[1].hasExploreLogin());
    // "fromJson": false in the text still reads true after the list is read.
    for (const auto& setting : settings)
        EXPECT_EQ(setting.fromJson, true);
}

TEST(ServerSettingTest, AnythingMalformedGivesOneDefaultSetting) {
    const std::string noUrl = R"({"alias":"Demo","serverName":"demo","serverSsl":true,"brandingKey":"k",
      "brandingUrl":"b:1","brandingSsl":true})";
    const std::string textSsl = R"({"alias":"Demo","serverName":"demo","serverUrl":"d:1","serverSsl":"yes",
      "brandingKey":"k","brandingUrl":"b:1","brandingSsl":true})";
    const std::string badResource = R"({"alias":"Demo","serverName":"demo","serverUrl":"d:1","serverSsl":true,
      "brandingKey":"k","brandingUrl":"b:1","brandingSsl":true,"externalResource":4})";
    const std::string numberLogin = R"({"alias":"Demo","serverName":"demo","serverUrl":"d:1","serverSsl":true,
      "brandingKey":"k","brandingUrl":"b:1","brandingSsl":true,"exploreLogin":7})";
    // An optional key may be missing but not mistyped, as the numeric login shows. The last three
    // texts fail at the outer level: not an array, not JSON, and an array whose element is not an
    // object.
    const std::string cases[] = {
        list({kLive, noUrl}), // a bad second entry loses the good first one too
        list({kLive, textSsl}),
        list({kLive, badResource}),
        list({numberLogin}),
        "{}",
        "not json",
        list({"1"}),
    };
    for (const std::string& text : cases) {
        const auto settings = ServerSetting::listFromJson(text);
        ASSERT_EQ(settings.size(), 1u) << text;
        EXPECT_EQ(settings[0].alias, "") << text;
        // This flag tells the fallback from real data, since decoded entries read true even when
        // their text says false.
        EXPECT_EQ(settings[0].fromJson, false) << text;
        EXPECT_EQ(settings[0].serverUrl, "") << text;
    }
    // An empty array is valid input and gives an empty list, so it can be told apart from a
    // failure, which gives one setting.
    EXPECT_TRUE(ServerSetting::listFromJson("[]").empty());
}

TEST(ServerSettingTest, SameAliasIsTheSameConnection) {
    // The second setting differs from the first in everything but the alias, and the third matches
    // the first in everything but the alias.
    ServerSetting a("Live", "live", "a.example:1", true, "k", "b:1", true, std::nullopt);
    ServerSetting b("Live", "other", "b.example:2", false, "k2", "c:2", false, ExtResource::quillon);
    ServerSetting c("Demo", "live", "a.example:1", true, "k", "b:1", true, std::nullopt);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(ServerSettingHash()(a), ServerSettingHash()(b));
    // The second setting is dropped as a duplicate and the first stays, so the set keeps the first
    // one's address, not the latest.
    std::unordered_set<ServerSetting, ServerSettingHash> set{a, b, c};
    EXPECT_EQ(set.size(), 2u);
}

TEST(ServerSettingTest, EncodingKeepsTheDemoPasswordOut) {
    ServerSetting setting("Demo", "demo", "d:1", true, "k", "b:1", false, ExtResource::tarvex);
    setting.exploreLogin = "guest";
    setting.explorePassword = "guest-password";
    const std::string text = setting.toJson();
    EXPECT_EQ(text.find("guest-password"), std::string::npos) << text;
    // The exact text is compared, so reordering the written keys breaks this test even though the
    // JSON would mean the same.
    EXPECT_EQ(text,
              R"({"alias":"Demo","serverName":"demo","serverUrl":"d:1","serverSsl":true,"brandingKey":"k",)"
              R"("brandingUrl":"b:1","brandingSsl":false,"exploreLogin":"guest","externalResource":8,)"
              R"("fromJson":false})");
    // What is written reads back (without the password).
    const auto back = ServerSetting::listFromJson("[" + text + "]");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].alias, "Demo");
    EXPECT_EQ(back[0].externalResource, ExtResource::tarvex);
    EXPECT_FALSE(back[0].explorePassword);
}

} // namespace
} // namespace quantelo
