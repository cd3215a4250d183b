// Reading one feed's answer: which element fills which field, the date rule,
// and the documents that give no items (nor fetch anything).

#include "NewsTestSupport.h"

#include "foundation/dates/FormatType.h"
#include "messages/news/RssFeedParser.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScopedMachineTimeZone.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <chrono>

namespace quantelo {
namespace {

// Built in UTC, so the expected moments do not shift with the time zone of the machine.
Date newsUtc(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    const QDateTime moment(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
    return Date(std::chrono::milliseconds(moment.toMSecsSinceEpoch()));
}

// The three items differ in what they leave out: the first has everything, the second no category
// or link, the third no date.
TEST(RssFeedParserTest, EveryItemFillsItsFieldsInDocumentOrder) {
    // Hours of a calendar at UTC; the world shows times in UTC.
    const test::ScopedMachineTimeZone machineZone("UTC");
    test::NewsWorld world;
    const std::string body = test::rssDocument(
        "Wire &amp; Co", {{"First",
                           "<![CDATA[<b>bold</b> text]]>",
                           "Tue, 10 Jun 2003 04:25:36 +0000",
                           {"Rates", "Bonds"},
                           "http://example.com/1"},
                          {"Second", "plain", "Tue, 10 Jun 2003 04:25:36 -0130", {}, std::nullopt},
                          {"Third", "no date", std::nullopt, {"Stocks"}, "example.com/3"}});
    // The second argument is the text an item without a date shows as received, as the third item
    // proves.
    const std::vector<RssItem> items = RssFeedParser("Markets", "none").parse(body);
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(items[0].received, FormatType::stringFromDateShortDateMediumTime(newsUtc(2003, 6, 10, 4)));
    // The line above formats both sides with the same formatter; this one checks the visible text,
    // with 04:25:36 cut to the hour.
    EXPECT_NE(items[0].received.find("4:00:00"), std::string::npos) << items[0].received;
    EXPECT_EQ(items[0].rssFeed, "Markets");
    EXPECT_EQ(items[0].source, "Wire & Co");
    EXPECT_EQ(items[0].subject, "First");
    EXPECT_EQ(items[0].content, "<b>bold</b> text");
    // Of the two categories given, the first is kept.
    EXPECT_EQ(items[0].category, "Rates");
    EXPECT_EQ(items[0].link, "http://example.com/1");
    // 05:55:36 UTC, cut to 05:00.
    EXPECT_EQ(items[1].received, FormatType::stringFromDateShortDateMediumTime(newsUtc(2003, 6, 10, 5)));
    EXPECT_EQ(items[1].category, "");
    EXPECT_EQ(items[1].link, "");
    EXPECT_EQ(items[2].received, "none");
    // The channel's title is the source of later items too, not just of the first.
    EXPECT_EQ(items[2].source, "Wire & Co");
}

TEST(RssFeedParserTest, OnlyTheFeedDateFormatGivesADate) {
    const test::ScopedMachineTimeZone machineZone("UTC");
    // The zone above is set because dates are cut in the machine's calendar. For example, 23:59:59
    // at +0200 is 21:59:59 UTC and becomes 21:00. The refused texts each break one point: no
    // weekday, a month spelled out, a day or hour that does not exist, a trailing space, another
    // format.
    const std::pair<const char*, std::optional<Date>> cases[] = {
        {"Tue, 10 Jun 2003 04:25:36 +0000", newsUtc(2003, 6, 10, 4)},
        {"Tue, 10 Jun 2003 04:25:36 GMT", newsUtc(2003, 6, 10, 4)},
        {"Sat, 1 Mar 2025 23:59:59 +0200", newsUtc(2025, 3, 1, 21)},
        {"", std::nullopt},
        {"10 Jun 2003 04:25:36 +0000", std::nullopt},
        {"Tue, 10 June 2003 04:25:36 +0000", std::nullopt},
        {"Tue, 31 Feb 2003 04:25:36 +0000", std::nullopt},
        {"Tue, 10 Jun 2003 24:25:36 +0000", std::nullopt},
        {"Tue, 10 Jun 2003 04:25:36 +0000 ", std::nullopt},
        {"2003-06-10T04:25:36Z", std::nullopt},
    };
    for (const auto& [text, date] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RssFeedParser::parseDate(text), date);
    }
}

// A zone with a half-hour offset is needed here: with whole hours, cutting in local time and
// cutting in UTC give the same moment, and the test could not tell them apart.
TEST(RssFeedParserTest, TheDateIsCutToTheWholeHourOfTheMachinesCalendar) {
    // 04:25:36 UTC is 09:55:36 in Kolkata (UTC+5:30): its whole hour, 09:00,
    // is 03:30 UTC.
    const std::pair<const char*, Date> cases[] = {
        {"UTC", newsUtc(2003, 6, 10, 4)},
        {"Asia/Kolkata", newsUtc(2003, 6, 10, 3, 30)},
    };
    for (const auto& [zone, cut] : cases) {
        SCOPED_TRACE(zone);
        // Set inside the loop so that it is in force when parseDate() reads the machine's
        // calendar.
        const test::ScopedMachineTimeZone machineZone(zone);
        EXPECT_EQ(RssFeedParser::parseDate("Tue, 10 Jun 2003 04:25:36 +0000"), cut);
    }
}

TEST(RssFeedParserTest, DocumentsThatAreNotRssGiveNothingAndFetchNothing) {
    test::LoopbackHttpServer server;
    // The entity points at the test's own server, so a fetch would show in the request count.
    const std::string outside = server.url("/entity");
    const std::string withEntity = "<?xml version=\"1.0\"?><!DOCTYPE rss [<!ENTITY outside SYSTEM \"" +
                                   outside +
                                   "\">]><rss><channel><title>T</title><item><title>a&outside;b</title>"
                                   "</item></channel></rss>";
    // The HTML page and the Atom feed are well-formed XML and fail only for not being RSS. The
    // last text holds one complete item before it breaks off, and even that one is not returned: a
    // document that does not parse to its end gives nothing.
    const std::pair<const char*, std::string> empty[] = {
        {"empty", ""},
        {"not XML", "{\"items\": []}"},
        {"an HTML page", "<html><body><h1>Internal Server Error</h1></body></html>"},
        {"an Atom feed",
         "<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry><title>x</title></entry></feed>"},
        {"cut short", "<rss><channel><item><title>x</title></item><item><tit"},
    };
    const RssFeedParser parser("Feed", "none");
    for (const auto& [what, body] : empty) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(parser.parse(body).empty());
    }
    // An entity from outside the document reads as nothing and is not fetched.
    const std::vector<RssItem> items = parser.parse(withEntity);
    ASSERT_EQ(items.size(), 1U);
    // The text on both sides of the entity survives and joins up, so the item is kept rather than
    // refused.
    EXPECT_EQ(items[0].subject, "ab");
    EXPECT_EQ(server.requestCount("/entity"), 0);
}

} // namespace
} // namespace quantelo
