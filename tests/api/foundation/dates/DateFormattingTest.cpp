/*
 * Pins the exact texts and instants that the date code produces, from single formatter calls up to
 * calendar arithmetic. The fixture first sets three pieces of process-wide state: the default zone
 * that the calendar functions count in, the global zone that formatters display in, and the
 * current locale. A test about another place calls use() before it builds dates, because local()
 * reads that state. Results become text through utcText and zoneText, which fix pattern, locale
 * and zone. One sweep compares the formatter with ICU itself, and the last test runs it from
 * several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include <unicode/smpdtfmt.h>

#include "foundation/dates/DateFormatter.h"
#include "foundation/dates/DateIcu.h"
#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"

namespace quantelo {
namespace {

using Style = FormatType::Style;
using Kind = FormatType::DateFormat;

// ICU puts a narrow no-break space before the day period.
#define NNBSP "\xE2\x80\xAF"

// Every test names its zones and locale: the process default zone (the
// current calendar), the global display zone and the current locale.
class DateFormattingTest : public ::testing::Test {
protected:
    // The state outlives a test, so every test starts again from UTC and en_US, whatever the test
    // before it left behind.
    void SetUp() override { use("UTC", "en_US"); }
    // Moves both zones together, so that calendar results and displayed texts refer to the same
    // place. It returns void because the ASSERT macros leave the enclosing function with a plain
    // return.
    static void use(const std::string& zone, const std::string& locale) {
        ASSERT_TRUE(setSystemTimeZone(zone));
        ASSERT_TRUE(FormatType::setGlobalTimeZone(zone));
        FormatType::setCurrentLocale(locale);
    }
    // Local wall time in the process default zone.
    static Date local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        // Adds elapsed time to local midnight, not calendar fields. On a day when the clocks
        // change, a time after the change is shifted: in New York local(2024, 3, 10, 12) shows
        // 13:00, since one hour of that day is skipped. Expectations on such days must allow for
        // this or use a time before the change.
        return FormatType::dateFromComponents(year, month, day) + std::chrono::hours(hour) +
               std::chrono::minutes(minute) + std::chrono::seconds(second);
    }
    // Pattern, locale and zone are all passed explicitly, so the text depends on the instant alone
    // and not on what use() has set. Milliseconds are included because the conversion test checks
    // single ones.
    static std::string utcText(Date date) {
        return FormatType::stringFromDate(date, std::nullopt, "yyyy-MM-dd HH:mm:ss.SSS", Style::none,
                                          Style::none, FormatType::posixLocale, "UTC");
    }
    // The weekday in the text is a second check on the date: a result that is one day off shows a
    // wrong name as well as a wrong number.
    static std::string zoneText(Date date, const std::string& zone) {
        return FormatType::stringFromDate(date, std::nullopt, "EEE yyyy-MM-dd HH:mm:ss", Style::none,
                                          Style::none, FormatType::posixLocale, zone);
    }

    // 2024-03-01 10:20:30.456 UTC, a Friday.
    const Date sample = dateFromMilliseconds(1709288430456);
};

TEST_F(DateFormattingTest, DateFormatKindsRoundTripThroughTheirRawValues) {
    const auto& all = FormatType::allDateFormats();
    // Count, first and last entry pin the list, so adding or moving a kind has to be matched here.
    ASSERT_EQ(all.size(), 17u);
    EXPECT_EQ(all.front(), Kind::yyyy);
    EXPECT_EQ(all.back(), Kind::MMMM);
    for (Kind kind : all) {
        // The raw text is the key in both directions. If two kinds shared one text, the lookup
        // could return only one of them and the other would fail here.
        EXPECT_EQ(FormatType::dateFormatFromRaw(FormatType::rawValue(kind)), kind)
            << FormatType::rawValue(kind);
    }
    EXPECT_STREQ(FormatType::rawValue(Kind::HHmmssSSS), "HHmmssSSS");
    // This would be a usable ICU pattern, but it is not the name of a kind. The lookup accepts
    // exact names only and answers anything else with no value, the empty text included.
    EXPECT_EQ(FormatType::dateFormatFromRaw("yyyy-MM"), std::nullopt);
    EXPECT_EQ(FormatType::dateFormatFromRaw(""), std::nullopt);
}

TEST_F(DateFormattingTest, LocalizedTemplatesFollowTheLocale) {
    struct Case {
        Kind kind;
        const char* locale;
        const char* zone;
        const char* expected;
    };
    // A kind names the fields to show, while the locale decides their order and separators:
    // yyyyMMdd reads 03/01/2024 in en_US and 01.03.2024 in de_DE. The zone can also move the day:
    // Kiritimati is 14 hours ahead of UTC, so 10:20:30 on March 1 becomes 00:20:30 on March 2.
    const Case cases[] = {
        {Kind::yyyyMMdd, "en_US", "UTC", "03/01/2024"},
        {Kind::yyyyMMdd, "de_DE", "UTC", "01.03.2024"},
        {Kind::yyyyMMMd, "en_US", "UTC", "Mar 1, 2024"},
        {Kind::HHmmssSSS, "en_US", "UTC", "10:20:30.456"},
        {Kind::HHmmssSSS, "en_US", "Asia/Tokyo", "19:20:30.456"},
        {Kind::HHmm, "de_DE", "Europe/Berlin", "11:20"},
        {Kind::MMMM, "en_US", "UTC", "March"},
        {Kind::MMMM, "fr_FR", "UTC", "mars"},
        {Kind::ddEEEE, "en_US", "UTC", "01 Friday"},
        {Kind::yyyy, "en_US", "UTC", "2024"},
        {Kind::yyyyMMddHHmmss, "en_US", "Pacific/Kiritimati", "03/02/2024, 00:20:30"},
    };
    for (const Case& c : cases) {
        // Pattern and styles stay unset, so the kind alone selects the output.
        EXPECT_EQ(FormatType::stringFromDate(sample, c.kind, std::nullopt, Style::none, Style::none, c.locale,
                                             c.zone),
                  c.expected)
            << FormatType::rawValue(c.kind) << " " << c.locale << " " << c.zone;
    }
}

TEST_F(DateFormattingTest, PatternsAndStylesUseTheirLocaleAndZone) {
    // An explicit pattern is taken literally, here in a locale whose own date order differs. New
    // York is five hours behind UTC on this date, so 10:20 becomes 05:20.
    EXPECT_EQ(FormatType::stringFromDate(sample, std::nullopt, "yyyy-MM-dd HH:mm", Style::none, Style::none,
                                         "en_US", "America/New_York"),
              "2024-03-01 05:20");
    // Of the two styles the first is for the time and the second for the date. They have the same
    // type, so the compiler doesn't notice a swap; this case and the next one would.
    EXPECT_EQ(FormatType::stringFromDate(sample, std::nullopt, std::nullopt, Style::short_, Style::none,
                                         "en_US", "UTC"),
              "10:20" NNBSP "AM");
    EXPECT_EQ(FormatType::stringFromDate(sample, std::nullopt, std::nullopt, Style::none, Style::medium,
                                         "en_US", "UTC"),
              "Mar 1, 2024");
    EXPECT_EQ(FormatType::stringFromDate(sample, std::nullopt, std::nullopt, Style::medium, Style::none,
                                         "de_DE", "UTC"),
              "10:20:30");
    // No style at all prints nothing.
    EXPECT_EQ(FormatType::stringFromDate(sample, std::nullopt, std::nullopt, Style::none, Style::none,
                                         "en_US", "UTC"),
              "");
}

TEST_F(DateFormattingTest, ConvenienceFormsUseCurrentLocaleAndGlobalZone) {
    // With Berlin one hour ahead of UTC in winter, each time below has to read 11:20 instead of
    // 10:20. That shows the global zone was used, which the UTC set by the fixture could not.
    use("Europe/Berlin", "en_US");
    EXPECT_EQ(FormatType::shortTimeString(sample), "11:20" NNBSP "AM");
    EXPECT_EQ(FormatType::mediumTimeString(sample), "11:20:30" NNBSP "AM");
    EXPECT_EQ(FormatType::mediumDateString(sample), "Mar 1, 2024");
    EXPECT_EQ(FormatType::shortDateTimeString(sample), "3/1/24, 11:20" NNBSP "AM");
    EXPECT_EQ(FormatType::stringFromDateShortDateMediumTime(sample), "3/1/24, 11:20:30" NNBSP "AM");
    // Here the zone comes from the argument and overrides the global one: it is still March 1 in
    // Berlin but already March 2 in Kiritimati. Only the locale is taken from the current state.
    EXPECT_EQ(FormatType::stringFromDateCurrentLocale("Pacific/Kiritimati", sample), "3/2/24");
    EXPECT_EQ(FormatType::mediumTimeFormatter()->string(sample), "11:20:30" NNBSP "AM");
    EXPECT_EQ(FormatType::mediumDateFormatter()->string(sample), "Mar 1, 2024");

    // The locale is read at each call. The forms used above must now give German texts, so a
    // formatter kept from the en_US calls must not be handed out again.
    FormatType::setCurrentLocale("de_DE");
    EXPECT_EQ(FormatType::mediumTimeString(sample), "11:20:30");
    EXPECT_EQ(FormatType::shortDateMediumTimeFormatter()->string(sample), "01.03.24, 11:20:30");
}

TEST_F(DateFormattingTest, CacheKeepsOneFormatterPerDistinctDescription) {
    auto first =
        FormatType::dateFormatter(Kind::HHmm, std::nullopt, Style::none, Style::none, "en_US", "UTC");
    auto again =
        FormatType::dateFormatter(Kind::HHmm, std::nullopt, Style::none, Style::none, "en_US", "UTC");
    auto tokyo =
        FormatType::dateFormatter(Kind::HHmm, std::nullopt, Style::none, Style::none, "en_US", "Asia/Tokyo");
    auto german =
        FormatType::dateFormatter(Kind::HHmm, std::nullopt, Style::none, Style::none, "de_DE", "UTC");
    // These compare pointers, not texts: an equal description has to return the very same
    // formatter object, and a different zone or locale a different one.
    EXPECT_EQ(first, again);
    EXPECT_NE(first, tokyo);
    EXPECT_NE(first, german);
    // Using both after all four exist shows that a later request did not change the zone of a
    // formatter handed out earlier.
    EXPECT_EQ(first->string(sample), "10:20");
    EXPECT_EQ(tokyo->string(sample), "19:20");
}

TEST_F(DateFormattingTest, TheDecidingFieldAloneMakesTheIdentity) {
    // A description is decided by its first set field in the order kind, pattern, styles. Fields
    // after the deciding one have no effect on the output, so they must not split the cache into
    // several entries for the same formatter.
    const FormatType kindOnly(Kind::yyyy, std::nullopt, Style::none, Style::none, "en_US", "UTC");
    const FormatType kindAndMore(Kind::yyyy, "HH:mm", Style::full, Style::short_, "en_US", "UTC");
    EXPECT_EQ(kindOnly, kindAndMore);
    // Equal descriptions must also have equal hashes, otherwise a hash table would look in the
    // wrong bucket and miss the existing entry.
    EXPECT_EQ(kindOnly.hash(), kindAndMore.hash());
    // The formatter is built from the description that also carries a pattern and styles, and
    // still prints just the year.
    EXPECT_EQ(FormatType::makeDateFormatter(kindAndMore)->string(sample), "2024");

    // The same rule one step down: with no kind set, the pattern decides and the differing styles
    // are ignored.
    const FormatType patternA(std::nullopt, "HH:mm", Style::full, Style::none, "en_US", "UTC");
    const FormatType patternB(std::nullopt, "HH:mm", Style::short_, Style::long_, "en_US", "UTC");
    EXPECT_EQ(patternA, patternB);

    // Contents, not hashes, decide: anything that changes the output differs.
    const FormatType styled(std::nullopt, std::nullopt, Style::short_, Style::none, "en_US", "UTC");
    // The same two styles with time and date exchanged. An identity that merged them without
    // regard to position would take a time formatter for a date formatter.
    EXPECT_NE(styled, FormatType(std::nullopt, std::nullopt, Style::none, Style::short_, "en_US", "UTC"));
    EXPECT_NE(styled, FormatType(std::nullopt, std::nullopt, Style::short_, Style::none, "en_GB", "UTC"));
    // UTC and GMT show the same clock time, but the zone is compared by its name, so these are two
    // descriptions.
    EXPECT_NE(styled, FormatType(std::nullopt, std::nullopt, Style::short_, Style::none, "en_US", "GMT"));
    EXPECT_NE(patternA, FormatType(std::nullopt, "HH:mm:ss", Style::full, Style::none, "en_US", "UTC"));
    // A pattern and a kind never match each other, even with locale and zone equal.
    EXPECT_NE(patternA, kindOnly);
}

TEST_F(DateFormattingTest, GlobalZoneChangeReachesOnlyLaterDescriptions) {
    use("UTC", "en_US");
    // The description takes the global zone at the moment it is made. This formatter therefore
    // stays on UTC after the change below, while the next request with the same styles gets a new
    // one for Tokyo.
    auto before = FormatType::styledFormatter(Style::medium, Style::none);
    ASSERT_TRUE(FormatType::setGlobalTimeZone("Asia/Tokyo"));
    EXPECT_EQ(FormatType::globalTimeZone(), "Asia/Tokyo");
    auto after = FormatType::styledFormatter(Style::medium, Style::none);
    EXPECT_NE(before, after);
    EXPECT_EQ(before->string(sample), "10:20:30" NNBSP "AM");
    EXPECT_EQ(after->string(sample), "7:20:30" NNBSP "PM");

    // An unknown name is refused and the previous zone stays in force, so a caller can go on after
    // a false result.
    EXPECT_FALSE(FormatType::setGlobalTimeZone("Nowhere/Atlantis"));
    EXPECT_EQ(FormatType::globalTimeZone(), "Asia/Tokyo");
}

TEST_F(DateFormattingTest, RelativeWordsStayWithTheRelativeCall) {
    // Relative words depend on the real current day, so this test starts from the clock and not
    // from the fixed sample.
    const Date now = dateNow();
    const Date inTwoDays = now + std::chrono::hours(48);
    EXPECT_EQ(FormatType::relativeDateString("en_US", "UTC", Style::none, Style::medium, now), "today");
    EXPECT_EQ(FormatType::relativeDateString("en_US", "UTC", Style::none, Style::medium,
                                             now - std::chrono::hours(24)),
              "yesterday");
    // English has words for yesterday, today and tomorrow but none for two days ahead. The
    // relative call then falls back to the ordinary date, which is computed here because it
    // changes with the day the test runs.
    const std::string plainLater = FormatType::stringFromDate(inTwoDays, std::nullopt, std::nullopt,
                                                              Style::none, Style::medium, "en_US", "UTC");
    EXPECT_EQ(FormatType::relativeDateString("en_US", "UTC", Style::none, Style::medium, inTwoDays),
              plainLater);

    // The same description formats plainly for everyone else afterwards.
    EXPECT_NE(FormatType::stringFromDate(now, std::nullopt, std::nullopt, Style::none, Style::medium, "en_US",
                                         "UTC"),
              "today");
    // Templates have no relative form.
    EXPECT_EQ(FormatType::dateFormatter(Kind::yyyy, std::nullopt, Style::none, Style::none, "en_US", "UTC")
                  ->relativeString(sample),
              "2024");
}

TEST_F(DateFormattingTest, MillisecondConversionsAndOffsets) {
    EXPECT_EQ(utcText(dateFromMilliseconds(0)), "1970-01-01 00:00:00.000");
    // Instants before 1970 are negative and must round towards the past: -1 is the last
    // millisecond of 1969. Cutting towards zero when splitting off the seconds would show 00:00:00
    // instead.
    EXPECT_EQ(utcText(dateFromMilliseconds(-1)), "1969-12-31 23:59:59.999");
    EXPECT_EQ(utcText(dateFromMilliseconds(-86'400'000)), "1969-12-31 00:00:00.000");
    EXPECT_EQ(millisecondsSince1970(dateFromMilliseconds(1709288430456)), 1709288430456);
    // Fractions count: 1.5 hours are 5,400,000 ms, and -0.5 minutes on the next line are -30,000
    // ms. Truncating the amount to whole units first would give one hour and zero minutes.
    EXPECT_EQ(millisecondsSince1970(addingHours(sample, 1.5)), 1709288430456 + 5'400'000);
    EXPECT_EQ(millisecondsSince1970(addingMinutes(sample, -0.5)), 1709288430456 - 30'000);
    // Far beyond the range: saturates instead of wrapping.
    EXPECT_EQ(millisecondsSince1970(addingHours(sample, 1e300)), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(millisecondsInDay.load(), 86'400'000);
    EXPECT_EQ(millisecondsInSecond, 1000);
    // Formatting never fails, also far outside the calendar's range.
    EXPECT_NO_THROW(FormatType::mediumDateString(dateFromMilliseconds(std::numeric_limits<int64_t>::max())));
}

// Components are read in the default zone and out-of-range values roll over. February 2024 has 29
// days, so day 30 is March 1; month 13 is January of the following year. Code that must reject
// such input can't rely on this function, unlike the text parser, which refuses 2024-02-30.
TEST_F(DateFormattingTest, DateFromComponentsIsLocalMidnight) {
    use("America/New_York", "en_US");
    EXPECT_EQ(zoneText(FormatType::dateFromComponents(2024, 3, 1), "America/New_York"),
              "Fri 2024-03-01 00:00:00");
    EXPECT_EQ(zoneText(FormatType::dateFromComponents(2024, 2, 30), "America/New_York"),
              "Fri 2024-03-01 00:00:00");
    EXPECT_EQ(zoneText(FormatType::dateFromComponents(2024, 13, 1), "America/New_York"),
              "Wed 2025-01-01 00:00:00");
}

TEST_F(DateFormattingTest, ServerTextFormsParse) {
    use("America/New_York", "ar_EG"); // local digits and a zone west of UTC must not matter
    struct Case {
        const char* text;
        std::optional<std::string> expected; // New York wall time
    };
    // A day without a time means midnight in the default zone, here New York. The whole text has
    // to match: an impossible day, a trailing character or another field order gives no value.
    const Case dayCases[] = {
        {"2024-03-01", "Fri 2024-03-01 00:00:00"},
        {"1999-12-31", "Fri 1999-12-31 00:00:00"},
        {"2024-02-30", std::nullopt},
        {"2024-03-01x", std::nullopt},
        {"01.03.2024", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : dayCases) {
        auto date = dateFromDayString(c.text);
        // The messages name the input text, as all rows share one line. After this check both
        // optionals agree, so expected holds a value whenever date does, and dereferencing it
        // below is defined.
        ASSERT_EQ(date.has_value(), c.expected.has_value()) << c.text;
        if (date) {
            EXPECT_EQ(zoneText(*date, "America/New_York"), *c.expected) << c.text;
        }
    }
    // These texts carry their own offset, so the default zone only matters for showing the result.
    // The second row is 10:20 at +02:00, which is 08:20 UTC and 03:20 in New York. The expected
    // texts also pin that the seconds are dropped: 30 in the input reads 00. The T between day and
    // time is required.
    const Case isoCases[] = {
        {"2024-03-01T10:20:30Z", "Fri 2024-03-01 05:20:00"},
        {"2024-03-01T10:20:30+02:00", "Fri 2024-03-01 03:20:00"},
        {"2024-03-01 10:20:30Z", std::nullopt},
        {"2024-03-01", std::nullopt},
    };
    for (const Case& c : isoCases) {
        auto date = dateFromISO8601String(c.text);
        ASSERT_EQ(date.has_value(), c.expected.has_value()) << c.text;
        if (date) {
            EXPECT_EQ(zoneText(*date, "America/New_York"), *c.expected) << c.text;
        }
    }
    // The day may have one digit and the zone may be an offset or GMT. Unlike the ISO form, the
    // seconds are kept here, and a text without them is refused.
    const Case rfcCases[] = {
        {"Fri, 01 Mar 2024 10:20:30 +0000", "Fri 2024-03-01 05:20:30"},
        {"Fri, 1 Mar 2024 10:20:30 +0200", "Fri 2024-03-01 03:20:30"},
        {"Fri, 01 Mar 2024 10:20:30 GMT", "Fri 2024-03-01 05:20:30"},
        {"Fri, 01 Mar 2024 10:20 +0000", std::nullopt},
        {"not a date", std::nullopt},
    };
    for (const Case& c : rfcCases) {
        auto date = dateFromRFC822String(c.text);
        ASSERT_EQ(date.has_value(), c.expected.has_value()) << c.text;
        if (date) {
            EXPECT_EQ(zoneText(*date, "America/New_York"), *c.expected) << c.text;
        }
    }
}

TEST_F(DateFormattingTest, WorkdaysSkipWeekends) {
    use("Europe/Berlin", "en_US");
    struct Case {
        Date from;
        int count;
        const char* expected; // Berlin wall time
    };
    // The time of day is kept and only Monday to Friday are counted. From Wednesday March 6, 23
    // workdays are four weeks plus three days: Wednesday April 3, then Thursday, Friday and Monday
    // April 8. It still reads 08:00 although the clocks went forward on March 31, so the steps are
    // calendar days and not 24-hour blocks. A count of zero leaves a Saturday where it is.
    const Case cases[] = {
        {local(2024, 3, 1, 15, 30), 1, "Mon 2024-03-04 15:30:00"}, // Friday + 1
        {local(2024, 3, 4, 9), -1, "Fri 2024-03-01 09:00:00"},     // Monday - 1
        {local(2024, 3, 2, 12), 0, "Sat 2024-03-02 12:00:00"},     // Saturday + 0
        {local(2024, 3, 2, 12), 1, "Mon 2024-03-04 12:00:00"},     // Saturday + 1
        {local(2024, 3, 1, 8), 5, "Fri 2024-03-08 08:00:00"},      // a full week
        {local(2024, 3, 6, 8), 23, "Mon 2024-04-08 08:00:00"},     // weeks, then the rest; across DST
        {local(2024, 3, 6, 8), -23, "Fri 2024-02-02 08:00:00"},
    };
    for (const Case& c : cases) {
        auto result = addingWorkdays(c.from, c.count);
        ASSERT_TRUE(result) << c.count;
        EXPECT_EQ(zoneText(*result, "Europe/Berlin"), c.expected)
            << zoneText(c.from, "Europe/Berlin") << " + " << c.count;
    }
    // Stepping a few workdays at a time agrees with one long jump.
    Date stepped = local(2024, 3, 6, 8);
    for (int i = 0; i < 40; ++i) {
        // Each step of three mixes whole and partial weeks differently, depending on the weekday
        // it starts from. Forty of them make 120 workdays, which is exactly 24 weeks.
        stepped = *addingWorkdays(stepped, 3);
    }
    // An optional compared with a plain date is unequal when it is empty, so this also fails if
    // the long jump returns nothing.
    EXPECT_EQ(addingWorkdays(local(2024, 3, 6, 8), 120), stepped);
    // Beyond what a calendar can reach: no value, and no endless loop.
    EXPECT_FALSE(addingWorkdays(local(2024, 3, 6), std::numeric_limits<int>::max()));
    // The smallest int has no positive counterpart, so an implementation that merely negates a
    // negative count would overflow on it.
    EXPECT_FALSE(addingWorkdays(local(2024, 3, 6), std::numeric_limits<int>::min()));
}

TEST_F(DateFormattingTest, EndOfDayDayOfMonthAndCalendarSteps) {
    use("Europe/Berlin", "en_US");
    // The day's last second, also on the day clocks go forward.
    EXPECT_EQ(zoneText(*endOfDay(local(2024, 3, 31, 1, 30)), "Europe/Berlin"), "Sun 2024-03-31 23:59:59");
    // February 29 is the last day of its month, where a step to the next day has to cross into
    // March before it comes back one second.
    EXPECT_EQ(zoneText(*endOfDay(local(2024, 2, 29)), "Europe/Berlin"), "Thu 2024-02-29 23:59:59");
    // One minute before midnight is still the 29th in Berlin, so the day is read in the default
    // zone.
    EXPECT_EQ(dayOfMonth(local(2024, 2, 29, 23, 59)), 29);
    EXPECT_EQ(dayOfMonth(local(2024, 3, 1)), 1);
    struct Case {
        Date from;
        int months;
        int years;
        const char* expected;
    };
    // A row sets either months or years and leaves the other at zero. The time of day stays the
    // same even across the year's end. A day the target month doesn't have becomes that month's
    // last day: January 31 plus one month is February 29, and not March 2.
    const Case cases[] = {
        {local(2024, 1, 31, 12), 1, 0, "Thu 2024-02-29 12:00:00"},  // past the month's end: its last day
        {local(2024, 1, 15, 12), -2, 0, "Wed 2023-11-15 12:00:00"}, // across the year
        {local(2024, 2, 29, 8), 0, -1, "Tue 2023-02-28 08:00:00"},  // a leap day a year back
        {local(2024, 2, 29, 8), 0, 4, "Tue 2028-02-29 08:00:00"},
    };
    for (const Case& c : cases) {
        // A non-zero years value selects addingYears and months is then ignored, so a row that set
        // both would test only the years.
        const std::optional<Date> moved =
            c.years != 0 ? addingYears(c.from, c.years) : addingMonths(c.from, c.months);
        ASSERT_TRUE(moved) << c.expected;
        EXPECT_EQ(zoneText(*moved, "Europe/Berlin"), c.expected);
    }
}

TEST_F(DateFormattingTest, DayWeekAndMonthStarts) {
    use("America/New_York", "en_US");
    // The functions under test return milliseconds and not a Date, so this turns them into New
    // York wall time for comparison.
    auto ny = [](int64_t ms) { return zoneText(dateFromMilliseconds(ms), "America/New_York"); };

    const Date fridayEvening = local(2024, 3, 1, 18, 45);
    EXPECT_EQ(ny(startOfDayPlusDaysMilliseconds(0, fridayEvening)), "Fri 2024-03-01 00:00:00");
    // The clocks go forward on March 10, so these ten days last 239 hours. Adding 240 hours to
    // midnight of March 1 would give 01:00 on March 11.
    EXPECT_EQ(ny(startOfDayPlusDaysMilliseconds(10, fridayEvening)), "Mon 2024-03-11 00:00:00"); // across DST
    EXPECT_EQ(ny(startOfDayPlusDaysMilliseconds(-1, fridayEvening)), "Thu 2024-02-29 00:00:00");

    // Weeks start on Monday even though the en_US calendar itself starts them on Sunday.
    EXPECT_EQ(ny(weekStartMilliseconds(0, fridayEvening)), "Mon 2024-02-26 00:00:00");
    // Every day of a week, Sunday included, counts from the same Monday.
    for (int day = 26; day <= 29; ++day) {
        EXPECT_EQ(ny(weekStartMilliseconds(1, local(2024, 2, day, 12))), "Mon 2024-03-04 00:00:00") << day;
        EXPECT_EQ(ny(weekStartMilliseconds(-1, local(2024, 2, day, 12))), "Mon 2024-02-19 00:00:00") << day;
    }
    // March 3 is a Sunday and closes the week of February 26. The next week therefore starts one
    // day later, and the previous one 13 days earlier.
    EXPECT_EQ(ny(weekStartMilliseconds(1, local(2024, 3, 3, 12))), "Mon 2024-03-04 00:00:00");
    EXPECT_EQ(ny(weekStartMilliseconds(-1, local(2024, 3, 3, 12))), "Mon 2024-02-19 00:00:00");
    EXPECT_EQ(ny(weekStartMilliseconds(0, local(2024, 2, 26, 0))),
              "Mon 2024-02-26 00:00:00"); // a Monday itself
    // A Sunday belongs to the week of the Monday before, also on the day clocks go forward.
    EXPECT_EQ(ny(weekStartMilliseconds(0, local(2024, 3, 10, 12))), "Mon 2024-03-04 00:00:00");
    // The Monday found here is the first one after the change to daylight time, so its midnight
    // has another offset from UTC than the one in the line above.
    EXPECT_EQ(ny(weekStartMilliseconds(0, local(2024, 3, 12, 12))), "Mon 2024-03-11 00:00:00");
    // New year inside a week.
    EXPECT_EQ(ny(weekStartMilliseconds(0, local(2025, 1, 1, 12))), "Mon 2024-12-30 00:00:00");

    // The day is first set back to the first of the month and months are counted from there. March
    // plus ten is month 13, January 2025; March minus three is December 2023.
    EXPECT_EQ(ny(monthStartMilliseconds(0, fridayEvening)), "Fri 2024-03-01 00:00:00");
    EXPECT_EQ(ny(monthStartMilliseconds(0, local(2024, 3, 31, 23))), "Fri 2024-03-01 00:00:00");
    EXPECT_EQ(ny(monthStartMilliseconds(10, fridayEvening)), "Wed 2025-01-01 00:00:00");
    EXPECT_EQ(ny(monthStartMilliseconds(-3, fridayEvening)), "Fri 2023-12-01 00:00:00");
}

TEST_F(DateFormattingTest, RelativeDaysAndWeekends) {
    // Tokyo has no daylight saving time, so 24 hours before or after now is always the
    // neighbouring calendar day at the same wall time.
    use("Asia/Tokyo", "en_US");
    const Date now = dateNow();
    EXPECT_TRUE(isToday(now));
    EXPECT_FALSE(isYesterday(now));
    EXPECT_TRUE(isYesterday(now - std::chrono::hours(24)));
    EXPECT_TRUE(isTomorrow(now + std::chrono::hours(24)));
    EXPECT_FALSE(isToday(now + std::chrono::hours(48)));

    // The four cases sit on both sides of the weekend's two borders, so being off by a minute or
    // by the zone's nine hours shows up.
    EXPECT_FALSE(isWeekend(local(2024, 3, 1, 23, 59))); // Friday
    EXPECT_TRUE(isWeekend(local(2024, 3, 2, 0, 0)));    // Saturday
    EXPECT_TRUE(isWeekend(local(2024, 3, 3, 23, 59)));  // Sunday
    EXPECT_FALSE(isWeekend(local(2024, 3, 4, 0, 0)));   // Monday
    // The same instant is Saturday in Tokyo but Friday in New York.
    EXPECT_TRUE(isWeekend(local(2024, 3, 2, 8)));
    use("America/New_York", "en_US");
    // This is the same instant as local(2024, 3, 2, 8) in Tokyo above, 23:00 UTC on Friday. Only
    // the default zone has changed.
    EXPECT_FALSE(isWeekend(dateFromMilliseconds(1709334000000))); // 2024-03-01 18:00 New York
    // The week's rules follow the locale, back and forth.
    FormatType::setCurrentLocale("he_IL");
    // In Israel the weekend is Friday and Saturday, so the answers for Friday and Sunday are the
    // reverse of en_US. Switching back below checks that the rules of the earlier locale are not
    // kept.
    EXPECT_TRUE(isWeekend(local(2024, 3, 1, 12)));  // Friday
    EXPECT_FALSE(isWeekend(local(2024, 3, 3, 12))); // Sunday
    FormatType::setCurrentLocale("en_US");
    EXPECT_FALSE(isWeekend(local(2024, 3, 1, 12)));
    EXPECT_TRUE(isWeekend(local(2024, 3, 3, 12)));
}

// What ICU itself prints for the formatter's pattern, locale and zone (an
// unknown zone reads GMT, as in the formatter).
std::string icuText(const DateFormatter& formatter, Date date) {
    // The pattern comes from the formatter under test, already resolved for its locale. The
    // comparison therefore covers how a pattern is printed and not which pattern a kind was turned
    // into.
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(dateicu::toUnicode(formatter.pattern()),
                                 dateicu::makeLocale(formatter.type().locale()), status);
    // An EXPECT is used because an ASSERT can't be placed in a function that returns a value.
    EXPECT_TRUE(U_SUCCESS(status));
    std::unique_ptr<icu::TimeZone> zone = dateicu::makeZone(formatter.type().timeZone());
    // adoptTimeZone takes ownership and deletes the zone later. The unique_ptr has to give its
    // object up, and the GMT zone, which ICU owns and shares, has to be cloned.
    format.adoptTimeZone(zone ? zone.release() : icu::TimeZone::getGMT()->clone());
    icu::UnicodeString out;
    icu::FieldPosition position;
    format.format(dateicu::toUDate(date), out, position, status);
    return dateicu::toUtf8(out);
}

TEST_F(DateFormattingTest, TextsAreICUsOverLocalesZonesAndDates) {
    // Number-only patterns are printed without ICU's number formatters: each
    // text must still be ICU's, for Latin and other digits, other calendars,
    // zones with odd offsets and daylight changes, and the edges of the
    // years printed that way (outside them ICU prints).
    const std::vector<std::string> locales = {"en_US",
                                              "en_GB",
                                              "de_DE",
                                              "fr_CA",
                                              "ja_JP",
                                              "zh_Hans_CN",
                                              "ko_KR",
                                              "ru_RU",
                                              "hi_IN",
                                              "he_IL",
                                              "ar_EG",
                                              "fa_IR",
                                              "bn_BD",
                                              "th_TH",
                                              "en_US_POSIX",
                                              "ar_SA",
                                              "de_DE@numbers=arab",
                                              "en_US@calendar=japanese"};
    const std::vector<std::string> zones = {"UTC",          "Europe/Berlin",       "America/New_York",
                                            "Asia/Kolkata", "Australia/Lord_Howe", "Nowhere/Else"};
    // The list pairs instants on both sides of a border. For example, 253402300799999 is the last
    // millisecond of the year 9999 in UTC and the next value opens the year 10000, where the year
    // needs a fifth digit. Negative values cover dates before 1970.
    const std::vector<std::int64_t> milliseconds = {0,
                                                    -1,
                                                    1709251199999,
                                                    1616893200000,
                                                    1635641999999,
                                                    1000000000007,
                                                    2147483648000,
                                                    253402300799999,
                                                    253402300800000,
                                                    -12219292800000,
                                                    -30610224000001,
                                                    -62198755200000,
                                                    1720000000123};
    // Patterns made of digits and fixed text stand beside others that need names, such as a, EEE
    // and zzz, so both ways of printing are compared. In 'o''clock' the doubled apostrophe stands
    // for one apostrophe inside quoted text.
    const std::vector<std::string> patterns = {"yyyy-MM-dd HH:mm:ss.SSS",
                                               "yy/M/d H:m:s",
                                               "y",
                                               "yyyyy.MM",
                                               "'at' HH 'o''clock'",
                                               "dd.MM.yyyy HH:mm",
                                               "h:mm a",
                                               "EEE yyyy-MM-dd",
                                               "HH:mm:ss zzz",
                                               "SS"};
    int compared = 0;
    for (const auto& locale : locales) {
        for (const auto& zone : zones) {
            std::vector<std::shared_ptr<DateFormatter>> formatters;
            for (const Kind kind : FormatType::allDateFormats()) {
                formatters.push_back(
                    FormatType::dateFormatter(kind, std::nullopt, Style::none, Style::none, locale, zone));
            }
            for (const auto& pattern : patterns) {
                formatters.push_back(
                    FormatType::dateFormatter(std::nullopt, pattern, Style::none, Style::none, locale, zone));
            }
            for (const auto& formatter : formatters) {
                for (const std::int64_t ms : milliseconds) {
                    const Date date = dateFromMilliseconds(ms);
                    // The first difference ends the test, since one mistake could otherwise repeat
                    // over thousands of combinations. The message names the locale, zone, pattern
                    // and instant needed to reproduce it.
                    ASSERT_EQ(formatter->string(date), icuText(*formatter, date))
                        << locale << " " << zone << " '" << formatter->pattern() << "' " << ms;
                    ++compared;
                }
            }
        }
    }
    // 18 locales, 6 zones, 27 formatters and 13 instants make 37,908 comparisons. The lower bound
    // catches a list that became empty, with which the loops would pass without checking anything.
    EXPECT_GT(compared, 10'000);
}

TEST_F(DateFormattingTest, ConcurrentUseIsSafe) {
    // Threads count their mismatches here, and the main thread checks the sum once after joining
    // them.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // The thread number is captured by value because the loop goes on changing t while the
        // thread runs.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                // Neighbouring threads ask for opposite zones in the same round. If they shared
                // one formatter and changed its zone, some would read the other zone's time.
                const std::string zone = (i + t) % 2 ? "UTC" : "Asia/Tokyo";
                const std::string text = FormatType::stringFromDate(sample, Kind::HHmm, std::nullopt,
                                                                    Style::none, Style::none, "en_US", zone);
                if (text != (zone == "UTC" ? "10:20" : "19:20")) {
                    ++wrong;
                }
                if (t == 0) {
                    // Only one thread changes the global zone. The texts compared above name their
                    // zone and must not be affected by it.
                    FormatType::setGlobalTimeZone(zone);
                }
                // These two results are not compared: the first depends on which global zone is
                // set at that moment. The calls are there to use the cache and the relative form
                // at the same time as the others.
                FormatType::styledFormatter(Style::short_, Style::none)->string(sample);
                FormatType::relativeDateString("en_US", "UTC", Style::none, Style::short_, sample);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
} // namespace quantelo
