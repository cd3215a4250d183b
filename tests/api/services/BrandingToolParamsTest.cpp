// The parameter block of a broker's tool: defaults for what is missing or of
// the wrong type, the tab table, the broker id's text, aliases, and texts that
// are no JSON object.

#include "services/BrandingToolParams.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(BrandingToolParamsTest, AnEmptyObjectGivesTheDefaults) {
    const auto params = BrandingToolParams::decode("{}");
    ASSERT_TRUE(params);
    EXPECT_EQ(params->clientTab, ClientTab::customTab);
    EXPECT_EQ(params->clientTabName, "Custom");
    EXPECT_EQ(params->brokerId, "-1");
    EXPECT_TRUE(params->aliases.empty());
    EXPECT_TRUE(params->token.empty());
    EXPECT_TRUE(params->tcrpUrl.empty());
    EXPECT_TRUE(params->secretKey.empty());
    EXPECT_FALSE(params->availableUntil);
    EXPECT_FALSE(params->liveStream);
}

TEST(BrandingToolParamsTest, TabsBrokerIdsAndKindsOfValue) {
    struct Case {
        const char* json;
        ClientTab tab;
        const char* tabName;
        const char* brokerId;
    };
    const Case cases[] = {
        {R"({"clientTab": "Tools", "brokerId": 42})", ClientTab::tools, "Tools", "42"},
        {R"({"clientTab": "tools"})", ClientTab::customTab, "tools", "-1"},
        {R"({"clientTab": "Research", "brokerId": "42"})", ClientTab::customTab, "Research", "-1"},
        {R"({"clientTab": 3, "brokerId": 2147483648})", ClientTab::customTab, "Custom", "-1"},
        {R"({"clientTab": "Help", "brokerId": -2147483648})", ClientTab::help, "Help", "-2147483648"},
        {R"({"clientTab": "More", "brokerId": 4.5})", ClientTab::more, "More", "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto params = BrandingToolParams::decode(c.json);
        ASSERT_TRUE(params);
        EXPECT_EQ(params->clientTab, c.tab);
        EXPECT_EQ(params->clientTabName, c.tabName);
        EXPECT_EQ(params->brokerId, c.brokerId);
    }
}

TEST(BrandingToolParamsTest, AliasesKeepTheLastOfALanguageOrNoneWhenOneIsIncomplete) {
    const auto twice = BrandingToolParams::decode(R"({"aliases": [
        {"lang": "de", "toolName": "Erste", "tabName": "Werkzeuge"},
        {"lang": "fr", "toolName": "Outil", "tabName": "Outils"},
        {"lang": "de", "toolName": "Zweite", "tabName": "Extras"}]})");
    ASSERT_TRUE(twice);
    ASSERT_EQ(twice->aliases.size(), 2u);
    EXPECT_EQ(twice->aliases.at("de"), (BrandingAlias{"de", "Zweite", "Extras"}));

    const auto incomplete = BrandingToolParams::decode(R"({"aliases": [
        {"lang": "fr", "toolName": "Outil", "tabName": "Outils"},
        {"lang": "de", "toolName": "Werkzeug"}], "token": "t"})");
    ASSERT_TRUE(incomplete);
    EXPECT_TRUE(incomplete->aliases.empty());
    EXPECT_EQ(incomplete->token, "t");
}

TEST(BrandingToolParamsTest, VideoFieldsAndWrongTypes) {
    const auto params = BrandingToolParams::decode(
        R"({"availableUntil": 1700000000000, "liveStream": true, "token": 5, "secretKey": "s"})");
    ASSERT_TRUE(params);
    EXPECT_EQ(params->availableUntil, 1700000000000);
    EXPECT_EQ(params->liveStream, true);
    EXPECT_TRUE(params->token.empty());
    EXPECT_EQ(params->secretKey, "s");

    const auto wrong = BrandingToolParams::decode(R"({"availableUntil": "soon", "liveStream": 1})");
    ASSERT_TRUE(wrong);
    EXPECT_FALSE(wrong->availableUntil);
    EXPECT_FALSE(wrong->liveStream);
}

TEST(BrandingToolParamsTest, OnlyAJsonObjectDecodes) {
    for (const char* text : {"", "not json", "[1, 2]", "\"text\"", "{\"token\": "}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(BrandingToolParams::decode(text));
    }
}

} // namespace
} // namespace quantelo
