/*
 * Checks how a trade session turns a moment in time into a day index, a trading-day flag and the
 * start and end of the session. Helpers build periods, which map a day index to an interval
 * counted from the start of the day, and holidays, which can change the index or bring periods of
 * their own. The session's calculation time zone decides which calendar day a moment belongs to,
 * so it has to be set before dates are asked about. Later tests cover missing data, daylight
 * saving changes and the offset of the day's begin.
 */
#include "instruments/TradeSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quantelo {
namespace {

// Dates and interval bounds in this file are all in milliseconds, the dates counted from the Unix
// epoch.
constexpr std::int64_t kHour = 3'600'000;
constexpr std::int64_t kDayMilliseconds = 86'400'000;
// Midnights UTC.
constexpr std::int64_t kMonday2March2026 = 1'772'409'600'000;
constexpr std::int64_t kSaturday28March2026 = 1'774'656'000'000;
constexpr std::int64_t kSunday25October2026 = 1'792'886'400'000;

// Builds one period from day index to (begin, end). Indexes 0 to 6 run from Sunday to Saturday and
// 7 holds the times of a shortened day. An index left out has no entry at all, which is not the
// same as the entry {0, 0} used for a closed day.
std::shared_ptr<TradeSessionPeriod> period(std::map<int, std::pair<std::int64_t, std::int64_t>> times) {
    auto made = std::make_shared<TradeSessionPeriod>();
    for (const auto& [index, interval] : times) {
        made->sessionPeriodTimes[index] = {index, interval.first, interval.second};
    }
    return made;
}

std::shared_ptr<TradeSessionHoliday> holiday(int day, int month, int year, HolidaysDayType type,
                                             TradeSession::PeriodPtr own = nullptr) {
    auto made = std::make_shared<TradeSessionHoliday>();
    made->expDay = day;
    made->expMonth = month;
    made->expYear = year;
    made->dayType = type;
    // A holiday with its own period uses it as the first and last period of both the trading day
    // and the main session. Without one these stay unset, and the session's regular periods apply.
    if (own) {
        made->tradeSessionPeriods = {own};
        made->startTradingDaySessionPeriod = own;
        made->endTradingDaySessionPeriod = own;
        made->startMainSessionPeriod = own;
        made->endMainSessionWithoutClearingPeriod = own;
    }
    return made;
}

// Puts the same shared object into the list and into the map under its key(), so that the two
// views of the holidays agree.
void addHoliday(TradeSession& session, std::shared_ptr<const TradeSessionHoliday> day) {
    session.holidays.push_back(day);
    session.holidaysMap[day->key()] = day;
}

// Weekdays 09:00-17:00 UTC, weekends closed, shortened days 09:00-13:00; in the
// first week of March 2026: Monday closed, Tuesday shortened, Wednesday traded
// 10:00-12:00 on periods of its own, Thursday a working holiday.
TradeSession weekSession() {
    TradeSession session;
    session.calculationTimeZone = SessionTimeZone::named("UTC");
    const auto regular = period({{0, {0, 0}},
                                 {1, {9 * kHour, 17 * kHour}},
                                 {2, {9 * kHour, 17 * kHour}},
                                 {3, {9 * kHour, 17 * kHour}},
                                 {4, {9 * kHour, 17 * kHour}},
                                 {5, {9 * kHour, 17 * kHour}},
                                 {6, {0, 0}},
                                 {7, {9 * kHour, 13 * kHour}}});
    // The single period fills all four marker roles, so the session's start and end come from the
    // same interval of the day.
    session.tradeSessionPeriods = {regular};
    session.startTradingDaySessionPeriod = regular;
    session.endTradingDaySessionPeriod = regular;
    session.startMainSessionPeriod = regular;
    session.endMainSessionWithoutClearingPeriod = regular;
    addHoliday(session, holiday(2, 3, 2026, HolidaysDayType::notWorking));
    addHoliday(session, holiday(3, 3, 2026, HolidaysDayType::shorted));
    addHoliday(session,
               holiday(4, 3, 2026, HolidaysDayType::working, period({{0, {10 * kHour, 12 * kHour}}})));
    addHoliday(session, holiday(5, 3, 2026, HolidaysDayType::working));
    return session;
}

TEST(TradeSessionTest, HolidaysDecideTheDayIndexAndTheTimes) {
    const TradeSession session = weekSession();
    struct Case {
        const char* what;
        int dayOfWeek; // days after Monday 2 March 2026
        int dayIndex;
        bool tradingDay;
        std::int64_t start; // from the day's start
        std::int64_t end;
    };
    const std::vector<Case> cases = {
        {"closed holiday", 0, -1, false, 0, 0},
        {"shorted holiday reads day 7", 1, 7, true, 9 * kHour, 13 * kHour},
        {"holiday with own periods: index 0 and its own markers; trading day tests the regular Sunday", 2, 0,
         false, 10 * kHour, 12 * kHour},
        {"working holiday keeps the weekday", 3, 4, true, 9 * kHour, 17 * kHour},
        {"ordinary Friday", 4, 5, true, 9 * kHour, 17 * kHour},
        {"ordinary Saturday", 5, 6, false, 0, 0},
    };
    for (const auto& c : cases) {
        const std::int64_t dayStart = kMonday2March2026 + c.dayOfWeek * kDayMilliseconds;
        // Noon lies inside or after every start in the table, and the last argument false asks for
        // the day's own start in any case. UTC has no clock changes, so whole days can be added to
        // Monday.
        const std::int64_t noon = dayStart + 12 * kHour;
        EXPECT_EQ(session.dayIndexForDate(noon), c.dayIndex) << c.what;
        EXPECT_EQ(session.isTradingDay(noon), c.tradingDay) << c.what;
        EXPECT_EQ(session.sessionStartTime(noon, true, false), dayStart + c.start) << c.what;
        EXPECT_EQ(session.sessionEndTime(noon, true), dayStart + c.end) << c.what;
    }
    EXPECT_EQ(session.periodsForDate(kMonday2March2026 + 2 * kDayMilliseconds + kHour).size(), 1u);
    // The begin of 10:00 shows that the holiday's own period was returned, since the regular one
    // begins at 09:00. The count of 1 alone would fit both.
    EXPECT_EQ(session.periodsForDate(kMonday2March2026 + 2 * kDayMilliseconds)
                  .front()
                  ->timeForDayIndex(0)
                  ->beginInterval,
              10 * kHour);
    // Friday has no holiday entry, and the lookup answers that with null.
    EXPECT_EQ(session.holidayForDate(kMonday2March2026 + 4 * kDayMilliseconds), nullptr);
}

TEST(TradeSessionTest, SessionStartNotLaterThanTheDate) {
    const TradeSession session = weekSession();
    const std::int64_t friday = kMonday2March2026 + 4 * kDayMilliseconds;
    struct Case {
        std::int64_t date;
        bool notLaterThanDate;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        {friday + 8 * kHour, false, friday + 9 * kHour},
        {friday + 8 * kHour, true,
         friday + 9 * kHour - kDayMilliseconds},        // before today's start: yesterday's schedule
        {friday + 9 * kHour, true, friday + 9 * kHour}, // exactly at the start
        {friday + 10 * kHour, true, friday + 9 * kHour},
    };
    // With the flag set, 08:00 on Friday is before the 09:00 start, so the answer moves back one
    // day. At exactly 09:00 it does not, because a start equal to the date counts as not later.
    for (const auto& c : cases) {
        EXPECT_EQ(session.sessionStartTime(c.date, true, c.notLaterThanDate), c.expected) << c.date;
    }
    // Main session bounds add to the date as given.
    EXPECT_EQ(session.mainSessionStart(friday), friday + 9 * kHour);
    EXPECT_EQ(session.mainSessionEnd(friday), friday + 17 * kHour);
}

TEST(TradeSessionTest, WithoutMarkersTheDayStartAndTheDateStand) {
    TradeSession session;
    session.calculationTimeZone = SessionTimeZone::named("UTC");
    // The period has a Friday entry but none of the start and end markers are set. The session
    // bounds then fall back to the start of the day, and the main session bounds to the date
    // itself.
    session.tradeSessionPeriods = {period({{5, {9 * kHour, 17 * kHour}}})};
    const std::int64_t friday = kMonday2March2026 + 4 * kDayMilliseconds;
    const std::int64_t date = friday + 15 * kHour;
    EXPECT_EQ(session.sessionStartTime(date, true, true), friday);
    EXPECT_EQ(session.sessionEndTime(date, false), friday);
    EXPECT_EQ(session.mainSessionStart(date), date);
    EXPECT_EQ(session.mainSessionEnd(date), date);
    // The trading-day test needs no markers; the Friday interval in the period list is enough.
    EXPECT_TRUE(session.isTradingDay(date));
}

TEST(TradeSessionTest, PeriodTimeFallsBackToAnyTimeOrMinusOne) {
    const std::int64_t mondayNoon = kMonday2March2026 + 12 * kHour;
    const auto onlyWednesday = period({{3, {kHour, 2 * kHour}}});
    // Monday has no entry here, so the only one there is, Wednesday's, is used.
    EXPECT_EQ(onlyWednesday->periodTime(false, mondayNoon).dayIndex, 3);
    // Passing true selects the shortened day at index 7, which ends at 2 h, although Monday has an
    // entry of its own that ends at 3 h.
    EXPECT_EQ(
        period({{1, {kHour, 3 * kHour}}, {7, {kHour, 2 * kHour}}})->periodTime(true, mondayNoon).endInterval,
        2 * kHour);
    // A period without any times answers -1 in all three fields, so a caller can tell it from a
    // real interval beginning at 0.
    const auto none = TradeSessionPeriod().periodTime(false, mondayNoon);
    EXPECT_EQ(none.dayIndex, -1);
    EXPECT_EQ(none.beginInterval, -1);
    EXPECT_EQ(none.endInterval, -1);
}

TEST(TradeSessionTest, HolidaysOrderByDate) {
    // Day 31 and month 12 are both larger than in the next holiday, so the order is right only if
    // the year is compared first, then the month.
    const auto early = holiday(31, 12, 2025, HolidaysDayType::notWorking);
    const auto later = holiday(1, 1, 2026, HolidaysDayType::notWorking);
    const auto sameYearLaterMonth = holiday(1, 2, 2026, HolidaysDayType::notWorking);
    EXPECT_TRUE(later->isLaterThan(*early));
    EXPECT_FALSE(early->isLaterThan(*later));
    EXPECT_TRUE(sameYearLaterMonth->isLaterThan(*later));
    // The order is strict: a holiday is not later than itself.
    EXPECT_FALSE(later->isLaterThan(*later));
}

// In a zone with daylight saving, calendar days are counted in that zone: the
// day of the change is 23 (or 25) hours long and starts at local midnight.
TEST(TradeSessionTest, TradingDayAcrossADaylightSavingChange) {
    TradeSession session;
    // Setting the session's zone also derives the calculation zone, and with no day offset set the
    // two are the same.
    session.updateCurrentTimeZone(SessionTimeZone::named("Europe/Berlin"), kSaturday28March2026);
    ASSERT_TRUE(session.calculationTimeZone);
    EXPECT_EQ(session.calculationTimeZone->identifier(), "Europe/Berlin");
    const auto regular = period({{0, {9 * kHour, 17 * kHour}}, {1, {9 * kHour, 17 * kHour}}});
    session.tradeSessionPeriods = {regular};
    session.startTradingDaySessionPeriod = regular;
    session.endTradingDaySessionPeriod = regular;

    // Sunday 29 March 2026: clocks go forward at 02:00 CET.
    const std::int64_t sundayStart = kSaturday28March2026 + 23 * kHour; // 00:00 CET
    // Sunday loses the hour from 02:00 to 03:00, so the next local midnight comes 23 hours later,
    // not 24.
    const std::int64_t mondayStart = sundayStart + 23 * kHour;          // 00:00 CEST
    const std::int64_t sundayNoonUtc = kSaturday28March2026 + kDayMilliseconds + 12 * kHour;
    // Interval bounds are elapsed time from local midnight, not clock readings. On this day 9
    // hours after 00:00 CET is 08:00 UTC, which Berlin clocks show as 10:00.
    EXPECT_EQ(session.sessionStartTime(sundayNoonUtc, true, false), sundayStart + 9 * kHour);
    EXPECT_EQ(session.sessionEndTime(sundayNoonUtc, true), sundayStart + 17 * kHour);
    EXPECT_EQ(session.sessionStartTime(mondayStart + kHour, true, false), mondayStart + 9 * kHour);
    // 22:30 UTC on Sunday is 00:30 on Monday in Berlin.
    const std::int64_t lateSundayUtc = kSaturday28March2026 + kDayMilliseconds + 22 * kHour + kHour / 2;
    // The UTC date is still Sunday, index 0; the answer 1 shows that the weekday is taken in the
    // session's zone.
    EXPECT_EQ(session.dayIndexForDate(lateSundayUtc), 1);
    // The start is returned although it is still ahead of the date. When the last argument is
    // true, as below, the step back is a flat 24 hours.
    EXPECT_EQ(session.sessionStartTime(lateSundayUtc, true, false), mondayStart + 9 * kHour);
    // Not later than 00:30 Monday: Monday's start lies ahead, so one day back.
    EXPECT_EQ(session.sessionStartTime(lateSundayUtc, true, true),
              mondayStart + 9 * kHour - kDayMilliseconds);

    // Sunday 25 October 2026: clocks go back, the day lasts 25 hours.
    const std::int64_t octoberSundayStart = kSunday25October2026 - 2 * kHour;  // 00:00 CEST
    // Midnight is at 22:00 UTC under summer time and at 23:00 UTC after the change, which gives
    // the 25 hours checked at the end.
    const std::int64_t octoberMondayStart = kSunday25October2026 + 23 * kHour; // 00:00 CET
    EXPECT_EQ(session.sessionStartTime(kSunday25October2026 + 20 * kHour, true, false),
              octoberSundayStart + 9 * kHour);
    EXPECT_EQ(session.sessionStartTime(octoberMondayStart + kHour, true, false),
              octoberMondayStart + 9 * kHour);
    EXPECT_EQ(octoberMondayStart - octoberSundayStart, 25 * kHour);
}

TEST(TradeSessionTest, HolidayDateIsTheCalculationZonesDate) {
    TradeSession session;
    session.calculationTimeZone = SessionTimeZone::named("Asia/Tokyo");
    addHoliday(session, holiday(3, 3, 2026, HolidaysDayType::notWorking));
    // 20:00 UTC on Monday 2 March is already Tuesday 3 March in Tokyo.
    EXPECT_EQ(session.dayIndexForDate(kMonday2March2026 + 20 * kHour), -1);
    // 10:00 UTC is 19:00 on Monday in Tokyo, so the holiday does not apply yet. The weekday index
    // comes back even though the session has no periods.
    EXPECT_EQ(session.dayIndexForDate(kMonday2March2026 + 10 * kHour), 1);
}

TEST(TradeSessionTest, BeginDayTimeOffsetAgainstGmt) {
    struct Case {
        std::optional<std::int64_t> beginDayTime;
        std::optional<SessionTimeZone> zone;
        std::int64_t expected;
    };
    const auto utc = SessionTimeZone::named("UTC");
    // For 22:00 the result is the time left to the next day boundary: 86'400'000 - 79'200'000 =
    // 7'200'000. A fixed zone two hours east gives the same number, so the zone's offset does not
    // enter the result. A missing begin time or a missing zone gives 0.
    const std::vector<Case> cases = {
        {79'200'000, utc, 7'200'000},          // 22:00 UTC
        {kMonday2March2026, utc, -86'400'000}, // exactly at a day boundary
        {79'200'000, SessionTimeZone::fixedOffset(7200), 7'200'000},
        {std::nullopt, utc, 0},
        {79'200'000, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        TradeSession session;
        session.beginDayTime = c.beginDayTime;
        session.calculationTimeZone = c.zone;
        // 123 is none of the expected results, so the rows that expect 0 pass only if the update
        // really writes the field.
        session.beginDayTimeGMTOffset = 123;
        session.updateBeginDayTimeGMTOffset(kMonday2March2026);
        EXPECT_EQ(session.beginDayTimeGMTOffset, c.expected);
    }
}

} // namespace
} // namespace quantelo
