/*
 * Checks how a comma-separated address list becomes a current server that callers can step
 * through, and how that state survives JSON. Parsing fills the server list and selects the first
 * address; nextServer moves the index and the active address together, and host, port and the IPv4
 * test are read from the active address. Decoding restores the stored state directly instead of
 * parsing the list text again. The last tests turn a numeric chart period into a unit and a count,
 * then look that pair up among the aggregations a history node offers.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "history/TimeFrameInfo.h"
#include "protocol/ServerInfo.h"

namespace quantelo {
namespace {

TEST(ServerInfoTest, WalksTheAddressListOnceWithoutWrapping) {
    ServerInfo info("alpha:443,beta:8443", true);
    EXPECT_EQ(info.servers(), (std::vector<std::string>{"alpha:443", "beta:8443"}));
    EXPECT_EQ(info.activeServerStr(), "alpha:443");
    EXPECT_EQ(info.host(), "alpha");
    EXPECT_EQ(info.port(), 443);
    EXPECT_TRUE(info.secure());

    EXPECT_TRUE(info.nextServer());
    EXPECT_EQ(info.activeServerStr(), "beta:8443");
    EXPECT_EQ(info.currentIndex(), 1);
    EXPECT_EQ(info.host(), "beta");
    EXPECT_EQ(info.port(), 8443);

    // At the last address the call reports false and changes nothing, so the current server stays
    // usable after the list runs out.
    EXPECT_FALSE(info.nextServer());
    EXPECT_EQ(info.activeServerStr(), "beta:8443");
    EXPECT_EQ(info.currentIndex(), 1);

    // Parsing again starts over at the first address.
    info.parseServers();
    EXPECT_EQ(info.activeServerStr(), "alpha:443");
    // Success here shows that the index was reset too; had only the address text been restored,
    // index 1 would still be the end of the list.
    EXPECT_TRUE(info.nextServer());
}

TEST(ServerInfoTest, SplitsAtEveryCommaKeepingBlanksAndEmptyParts) {
    ServerInfo single("alpha:443", false);
    EXPECT_EQ(single.servers().size(), 1u);
    EXPECT_FALSE(single.nextServer());

    // Three commas give four parts. Stepping goes from index 0 to " b:2" and then to the empty
    // part, which is still a valid position with an empty host and the default port.
    ServerInfo odd("a:1, b:2,,", false);
    EXPECT_EQ(odd.servers(), (std::vector<std::string>{"a:1", " b:2", "", ""}));
    EXPECT_TRUE(odd.nextServer());
    EXPECT_EQ(odd.host(), " b");
    EXPECT_TRUE(odd.nextServer());
    EXPECT_EQ(odd.host(), "");
    EXPECT_EQ(odd.port(), 80);
}

TEST(ServerInfoTest, PortsOfAddresses) {
    // The text between the first and second colon must be a whole decimal number from 0 to 65535,
    // with an optional sign; otherwise the port is 80. So "-0" gives 0 and "443:9" gives 443,
    // while 65536 falls back to 80 instead of wrapping to 0. Blanks are not trimmed.
    const std::pair<const char*, int> cases[] = {
        {"alpha", 80},
        {"alpha:", 80},
        {"alpha:abc", 80},
        {"alpha:70000", 80},
        {"alpha:+25", 25},
        {"alpha:0", 0},
        {"alpha:65535", 65535},
        {"alpha:65536", 80},
        {"alpha:-0", 0},
        {"alpha:-5", 80},
        {"alpha:+", 80},
        {"alpha: 25", 80},
        {"alpha:25 ", 80},
        {"alpha:443:9", 443},
        {":443", 443},
        {"alpha:0443", 443},
        {"alpha:99999999999999999999", 80},
    };
    for (const auto& [address, port] : cases) {
        ServerInfo info(address, false);
        EXPECT_EQ(info.port(), port) << address;
    }
    EXPECT_EQ(ServerInfo(":443", false).host(), "");
}

TEST(ServerInfoTest, RecognizesDottedIPv4Hosts) {
    const std::pair<const char*, bool> cases[] = {
        {"10.0.0.1:443", true},      {"10.0.0:443", false},    {"alpha.10.0.0.1:443", true},
        {"1.2.3.4.5:443", false},    {"256.1.1.1:443", false}, {"alpha:443", false},
        {"0.0.0.0", true},           {"+1.2.3.4:80", true},    {"1..2.3.4:80", true},
        {"255.255.255.255:1", true}, {"1.2.3.a:80", false},
    };
    for (const auto& [address, expected] : cases) {
        EXPECT_EQ(ServerInfo(address, false).isIPAddress(), expected) << address;
    }
}

TEST(ServerInfoTest, AbsentAddressListHasNoCurrentAddress) {
    // An absent list differs from an empty text part: host and active address are null here, not
    // "". The port is 80 even with SSL on, so the default does not depend on that flag.
    ServerInfo info(std::nullopt, true);
    EXPECT_TRUE(info.servers().empty());
    EXPECT_FALSE(info.activeServerStr());
    EXPECT_FALSE(info.host());
    EXPECT_EQ(info.port(), 80);
    EXPECT_FALSE(info.isIPAddress());
    EXPECT_FALSE(info.nextServer());
    EXPECT_EQ(info.description(), "nil; SSL=true");
    EXPECT_EQ(ServerInfo("a:1,b:2", false).description(), "a:1,b:2; SSL=false");
}

TEST(ServerInfoTest, IdentityIsTheAddressList) {
    ServerInfo plain("alpha:443,beta:8443", false);
    ServerInfo tls("alpha:443,beta:8443", true, {{ExtChartDataType::tick, TimePeriods::tick, 1, 8}});
    // Moving one object to its second address makes the two differ in position as well as in SSL
    // flag and aggregations, yet they must stay equal and hash alike. The order of addresses does
    // count.
    tls.nextServer();
    EXPECT_EQ(plain, tls);
    EXPECT_EQ(plain.hash(), tls.hash());
    EXPECT_NE(plain, ServerInfo("beta:8443,alpha:443", false));
    EXPECT_NE(plain, ServerInfo("alpha:443", false));
}

TEST(ServerInfoTest, KeyedCodingRoundTrip) {
    ServerInfo info("alpha:443,beta:8443", true);
    info.nextServer();
    const nlohmann::json json = info;
    EXPECT_EQ(json,
              nlohmann::json::parse(R"({"servers":["alpha:443","beta:8443"],"serverStr":"alpha:443,beta:8443",
        "activeServerStr":"beta:8443","secure":true,"currentIndex":1})"));
    EXPECT_FALSE(json.contains("hostPortSeparator"));

    auto back = json.get<ServerInfo>();
    // Equality looks only at the address list, so the active address, index and SSL flag each need
    // their own check below.
    EXPECT_EQ(back, info);
    EXPECT_EQ(back.activeServerStr(), "beta:8443");
    EXPECT_EQ(back.currentIndex(), 1);
    EXPECT_TRUE(back.secure());
    EXPECT_EQ(back.hostPortSeparator(), ":");
    EXPECT_FALSE(back.nextServer());

    // Null texts are left out of the JSON rather than written as null, and a missing key decodes
    // to null again.
    const nlohmann::json empty = ServerInfo(std::nullopt, false);
    EXPECT_FALSE(empty.contains("serverStr"));
    EXPECT_FALSE(empty.contains("activeServerStr"));
    const auto emptyBack = empty.get<ServerInfo>();
    EXPECT_FALSE(emptyBack.serverStr());
    EXPECT_FALSE(emptyBack.activeServerStr());
}

TEST(ServerInfoTest, DecodingTakesTheFileAsItIsButKeepsTheIndexInsideTheList) {
    // activeServerStr comes from the file, not from the list; no re-parse.
    auto info =
        nlohmann::json::parse(R"({"servers":["a:1","b:2","c:3"],"serverStr":"x:9","activeServerStr":"b:2",
        "secure":false,"currentIndex":0})")
            .get<ServerInfo>();
    EXPECT_EQ(info.activeServerStr(), "b:2");
    EXPECT_EQ(info.servers().size(), 3u);

    // The stored index is clamped to 0 through 2 for three servers, and stepping on is possible
    // only when the kept index is below 2.
    struct Case {
        int64_t stored;
        int64_t kept;
        bool canAdvance;
    };
    // INT64_MAX must be clamped before any narrowing: cut to 32 bits it would become -1 and end up
    // at 0 instead of 2.
    for (const Case& c : {Case{-5, 0, true}, Case{1, 1, true}, Case{2, 2, false}, Case{7, 2, false},
                          Case{INT64_MAX, 2, false}}) {
        nlohmann::json json = {
            {"servers", {"a:1", "b:2", "c:3"}}, {"secure", true}, {"currentIndex", c.stored}};
        auto decoded = json.get<ServerInfo>();
        EXPECT_EQ(decoded.currentIndex(), c.kept) << c.stored;
        EXPECT_EQ(decoded.nextServer(), c.canAdvance) << c.stored;
    }
    // With no servers the last valid index would be -1, so the kept index has to be 0 as a special
    // case.
    nlohmann::json noServers = {{"servers", nlohmann::json::array()}, {"secure", true}, {"currentIndex", 3}};
    auto none = noServers.get<ServerInfo>();
    EXPECT_EQ(none.currentIndex(), 0);
    EXPECT_FALSE(none.nextServer());
}

TEST(ServerInfoTest, DecodingRejectsMissingOrMistypedKeys) {
    // Each text breaks one requirement and is otherwise well-formed JSON. Keep it so, because
    // parse() throws the same base exception and a typo would pass for the wrong reason. The 1.5
    // row matters because a plain integer get() in nlohmann::json would truncate it to 1.
    const char* bad[] = {
        R"({"secure":true,"currentIndex":0})",
        R"({"servers":["a:1"],"currentIndex":0})",
        R"({"servers":["a:1"],"secure":true})",
        R"({"servers":"a:1","secure":true,"currentIndex":0})",
        R"({"servers":["a:1",2],"secure":true,"currentIndex":0})",
        R"({"servers":["a:1"],"secure":1,"currentIndex":0})",
        R"({"servers":["a:1"],"secure":true,"currentIndex":1.5})",
        R"({"servers":["a:1"],"secure":true,"currentIndex":true})",
        R"({"servers":["a:1"],"serverStr":5,"secure":true,"currentIndex":0})",
        R"(["a:1"])",
    };
    for (const char* text : bad) {
        EXPECT_THROW(nlohmann::json::parse(text).get<ServerInfo>(), nlohmann::json::exception) << text;
    }
}

TEST(ServerInfoTest, SupportedAggregationsOfAHistoryNode) {
    const ServerInfo node("history:9000", true,
                          {{ExtChartDataType::tick, TimePeriods::tick, 1, 8},
                           {ExtChartDataType::time, TimePeriods::minute, 1, 0},
                           {ExtChartDataType::time, TimePeriods::minute, 5, 1},
                           {ExtChartDataType::time, TimePeriods::hour, 4, 2},
                           {ExtChartDataType::time, TimePeriods::second, 10, 3},
                           {ExtChartDataType::renko, TimePeriods::day, 1, 6},
                           {ExtChartDataType::time, TimePeriods::day, 1, 4},
                           {ExtChartDataType::time, TimePeriods::minute, 5, 9}});
    EXPECT_TRUE(node.isAggregationSupported(ExtChartDataType::time, TimePeriods::hour, 4));
    EXPECT_FALSE(node.isAggregationSupported(ExtChartDataType::time, TimePeriods::hour, 5));
    // Data type, unit and count must match in the same entry; tick data and one minute are both
    // offered, but not together.
    EXPECT_FALSE(node.isAggregationSupported(ExtChartDataType::tick, TimePeriods::minute, 1));

    // Two rows depend on the order of the node's list. Five minutes is listed with 1 and later
    // with 9, and 1 is returned. One day is listed first for renko with 6, but 1440 must pass over
    // it and return the time entry's 4.
    const std::pair<int64_t, std::optional<int16_t>> cases[] = {
        {0, 8},             // one tick
        {-1, std::nullopt}, // -1 counts in minutes, and no "minute -1" is offered
        {1, 0},
        {5, 1}, // the first match wins
        {240, 2},
        {100930, 3}, // ten seconds
        {1440, 4},
        {30, std::nullopt},
        {10080, std::nullopt},
    };
    for (const auto& [period, historyPeriodType] : cases) {
        // The count only has meaning together with its unit, so the unit is found first: 240 gives
        // hour, then 240 / 60 = 4.
        const TimePeriods unit = TimeFrameInfo::basePeriodType(period);
        const auto found = node.aggregationForPeriod(unit, TimeFrameInfo::periodCount(unit, period));
        ASSERT_EQ(found.has_value(), historyPeriodType.has_value()) << period;
        if (found) {
            EXPECT_EQ(found->historyPeriodType, *historyPeriodType) << period;
        }
    }
}

TEST(ServerInfoTest, BaseUnitsAndCountsOfPeriods) {
    struct Case {
        int64_t period;
        TimePeriods unit;
        int64_t count;
    };
    // Positive periods are minutes unless they are multiples of 10093, which count seconds: 50465
    // / 10093 = 5. A larger unit is used only when it divides evenly, so 120 is two hours but 2011
    // stays in minutes. Zero is one tick and -5 is five ticks, while -1 is kept apart as minute
    // -1.
    const Case cases[] = {
        {0, TimePeriods::tick, 1},         {-5, TimePeriods::tick, 5},      {-1, TimePeriods::minute, -1},
        {10093, TimePeriods::second, 1},   {50465, TimePeriods::second, 5}, {1, TimePeriods::minute, 1},
        {45, TimePeriods::minute, 45},     {120, TimePeriods::hour, 2},     {2880, TimePeriods::day, 2},
        {10080, TimePeriods::week, 1},     {43200, TimePeriods::month, 1},  {525960, TimePeriods::year, 1},
        {2011, TimePeriods::minute, 2011},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeFrameInfo::basePeriodType(c.period), c.unit) << c.period;
        EXPECT_EQ(TimeFrameInfo::periodCount(c.unit, c.period), c.count) << c.period;
    }
}

} // namespace
} // namespace quantelo
