/*
 * Checks how one price bar gets its time range and how quotes and other bars change its prices.
 * barBounds places a time on the grid of a period with the help of a calendar and the symbol's
 * trading day; the constructors use such ranges, and addQuote decides whether a later quote still
 * fits. fillFromQuote sets a bar from one quote, applyQuote updates it, and merge joins two bars.
 * History type, period and subscription together choose which fields of a quote are read, so most
 * tables vary those three.
 */
#include "history/bars/BaseInterval.h"
#include "history/bars/AggregationBaseInterval.h"
#include "history/bars/BarCalendar.h"
#include "history/bars/BaseIntervalTick.h"

#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SessionTimeZone.h"
#include "instruments/SpreadLevelSource.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"
#include "support/FakeInstrumentDirectory.h"
#include "support/ScopedInstall.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

// Times are in milliseconds, while positive bar periods such as 5 or 1440 count minutes.
constexpr std::int64_t kMinute = 60000;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr std::int64_t kDay = 24 * kHour;

// Milliseconds since 1970 of a UTC calendar time.
constexpr std::int64_t utc(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0, int ms = 0) {
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year.
    y -= m <= 2;
    // Rounds down for negative years too, so the year within the 400-year era stays between 0 and
    // 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Days since 1 March. For 17 December the month term is (153 * 9 + 2) / 5 = 275, and 275 + 17
    // - 1 = 291.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, 400 * 365 + 97. Subtracting 719468 makes 1
    // January 1970 day 0: 4 * 146097 + 135080 - 719468 = 0.
    const std::int64_t days = era * 146097 + doe - 719468;
    return days * kDay + hh * kHour + mm * kMinute + ss * 1000 + ms;
}

// 2026-12-17 is a Thursday, 2026-12-18 a Friday.
constexpr std::int64_t kThursday1037 = utc(2026, 12, 17, 10, 37, 20, 500);

// A trading day that begins at 17:30 UTC on Monday to Friday (none at the
// weekend), for an instrument that aligns its bars to it; and an instrument
// that would align them but whose trade session is unknown.
struct SessionInstrument {
    // Declared before the symbols, so it is built first and destroyed after these members.
    test::FakeDirectory directory;
    std::shared_ptr<SymbolInfo> symbol;
    std::shared_ptr<SymbolInfo> sessionless;

    SessionInstrument() {
        auto session = std::make_shared<TradeSession>();
        // A session clock in UTC lets the expected times be written with utc() and no offset.
        session->calculationTimeZone = SessionTimeZone::named("UTC");
        auto start = std::make_shared<TradeSessionPeriod>();
        for (int day = 1; day <= 5; ++day) {
            start->sessionPeriodTimes[day] = {day, 17 * kHour + 30 * kMinute, 23 * kHour};
        }
        // The trading day and the main session share one period object.
        session->startTradingDaySessionPeriod = start;
        session->startMainSessionPeriod = start;
        // The directory knows session 4 alone, so the symbol made with 5 finds none.
        directory->sessions[4] = session;
        symbol = symbolWithSession(4);
        sessionless = symbolWithSession(5);
    }

    std::shared_ptr<SymbolInfo> symbolWithSession(std::int64_t sessionID) const {
        auto instrument = std::make_shared<Instrument>();
        instrument->setDirectory(directory.directory);
        instrument->tradeSessionID = sessionID;
        // Set for both symbols: what sets the second apart is the missing session, not this
        // switch.
        instrument->useSessionPeriod = true;
        return test::SymbolBuilder().id(SymbolID(1, 100)).instrument(instrument).tickSize(0.01).shared();
    }
};

const BarCalendar& utcCalendar() {
    // Built on the first call and then shared, so the returned reference stays valid for the
    // tests. The 2 makes weeks begin on Monday; Sunday is 1.
    static const BarCalendar calendar("UTC", 2);
    return calendar;
}

TEST(BaseIntervalTest, BarBounds) {
    const SessionInstrument instrument;
    struct Case {
        const char* what;
        std::int64_t time;
        std::int64_t period;
        const SymbolInfo* symbol;
        // True puts an intraday bar on the grid counted from the start of the trading day. False
        // starts it at the time itself, cut to the minute, or to the second for bars of seconds.
        bool exact;
        BarRange range;
    };
    // The period's value also chooses the kind of bar. Zero and negative periods count quotes and
    // have no length, multiples of 10093 are seconds, and 43200 or 525960 follow the calendar when
    // exact. Inexact, the month still starts on the 1st but runs 30 days, so February's ends on 3
    // March. Hours of the 17:30 day begin at half past, and the one from 23:30 on Friday is cut at
    // midnight because Saturday has no trading day.
    const Case cases[] = {
        {"5 minutes",
         kThursday1037,
         5,
         nullptr,
         false,
         {utc(2026, 12, 17, 10, 37), utc(2026, 12, 17, 10, 42)}},
        {"5 seconds",
         kThursday1037,
         5 * 10093,
         nullptr,
         false,
         {utc(2026, 12, 17, 10, 37, 20), utc(2026, 12, 17, 10, 37, 25)}},
        {"ticks", kThursday1037, 0, nullptr, true, {kThursday1037, kThursday1037}},
        {"3 ticks", kThursday1037, -3, nullptr, true, {kThursday1037, kThursday1037}},
        {"range bars",
         kThursday1037,
         2011,
         nullptr,
         true,
         {utc(2026, 12, 17, 10, 37), utc(2026, 12, 17, 10, 37)}},
        {"month exact", utc(2026, 2, 10, 8), 43200, nullptr, true, {utc(2026, 2, 1), utc(2026, 3, 1)}},
        {"month of 30 days", utc(2026, 2, 10, 8), 43200, nullptr, false, {utc(2026, 2, 1), utc(2026, 3, 3)}},
        {"two months exact", utc(2026, 12, 10), 86400, nullptr, true, {utc(2026, 12, 1), utc(2027, 2, 1)}},
        {"year exact", kThursday1037, 525960, nullptr, true, {utc(2026, 1, 1), utc(2027, 1, 1)}},
        {"week from Monday", kThursday1037, 10080, nullptr, true, {utc(2026, 12, 14), utc(2026, 12, 21)}},
        {"hour of a 17:30 day",
         kThursday1037,
         60,
         instrument.symbol.get(),
         true,
         {utc(2026, 12, 17, 10, 30), utc(2026, 12, 17, 11, 30)}},
        {"hour, not exact",
         kThursday1037,
         60,
         instrument.symbol.get(),
         false,
         {utc(2026, 12, 17, 10, 37), utc(2026, 12, 17, 11, 37)}},
        {"last hour of Friday's day ends at Saturday's start",
         utc(2026, 12, 18, 23, 40),
         60,
         instrument.symbol.get(),
         true,
         {utc(2026, 12, 18, 23, 30), utc(2026, 12, 19)}},
        {"no trade session: the plain day",
         kThursday1037,
         60,
         instrument.sessionless.get(),
         true,
         {utc(2026, 12, 17, 10), utc(2026, 12, 17, 11)}},
        {"two days from the day begin",
         kThursday1037,
         2880,
         nullptr,
         true,
         {utc(2026, 12, 17), utc(2026, 12, 19)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BaseInterval::barBounds(c.time, c.period, c.symbol, true, c.exact, utcCalendar()), c.range)
            << c.what;
    }
}

TEST(BaseIntervalTest, CalendarsOfTradingSessions) {
    TradeSession session;
    session.calculationTimeZone = SessionTimeZone::named("Asia/Tokyo");
    session.startOfWeek = 1; // Sunday
    const BarCalendar tokyo = BarCalendar::forSession(&session);
    // 2026-12-17 10:37 UTC is 19:37 in Tokyo; its month and week begin at
    // Tokyo's midnight, nine hours before UTC's.
    EXPECT_EQ(tokyo.startOfMonth(kThursday1037), utc(2026, 12, 1) - 9 * kHour);
    // The 17th is a Thursday, so a week that starts on Sunday began on the 13th.
    EXPECT_EQ(tokyo.startOfWeek(kThursday1037), utc(2026, 12, 13) - 9 * kHour);
    // Midnight UTC is 09:00 in Tokyo; the local time of day is kept and only the year moves.
    EXPECT_EQ(tokyo.addingYears(utc(2026, 1, 1), 1), utc(2027, 1, 1));
    // A copy answers alike.
    const BarCalendar copy = tokyo;
    EXPECT_EQ(copy.startOfMonth(kThursday1037), utc(2026, 12, 1) - 9 * kHour);
    // A count of months far outside the calendar's range gives no value instead of a
    // wrapped-around date.
    EXPECT_FALSE(utcCalendar().addingMonths(0, std::int64_t{1} << 40).has_value());
}

Quote quoteAt(std::int64_t time, const std::shared_ptr<SymbolInfo>& symbol = nullptr) {
    Quote quote(symbol);
    // Both time fields get the same moment, so a bar's time does not depend on which one is read.
    quote.date = Date(std::chrono::milliseconds(time));
    quote.tradeDate = time;
    // Bid 10.0 and ask 10.2 are the base for the expected prices below; the middle is 10.1, which
    // is also the trade price.
    quote.setRealBid(10.0);
    quote.setRealAsk(10.2);
    quote.tradePrice = 10.1;
    quote.tradeSize = 3;
    quote.askSize = 7;
    return quote;
}

TEST(BaseIntervalTest, TheFirstLiveBarLiesOnTheGridOfHistoryBars) {
    const SessionInstrument instrument;
    // A two-hour bar counts from the trading day's start (17:30 the day
    // before), not from the quote's minute.
    const BaseInterval bar(quoteAt(kThursday1037), KXSubscriptionType::quoteLevel1, QuoteBarType::bid, 120,
                           instrument.symbol.get(), true, nullptr, utcCalendar(), std::nullopt);
    // Eight bars of two hours after 17:30 is 09:30. Counting from the quote's minute would give
    // 10:37.
    EXPECT_EQ(bar.leftTimeTicks, utc(2026, 12, 17, 9, 30));
    EXPECT_EQ(bar.rightTimeTicks, utc(2026, 12, 17, 11, 30));
    EXPECT_EQ(bar.open, 10.0);
    EXPECT_EQ(bar.ticks, 1);
}

TEST(BaseIntervalTest, AddQuote) {
    // A live five-minute bar lies on the grid: 10:35 to 10:40.
    BaseInterval bar(quoteAt(utc(2026, 12, 17, 10, 37)), KXSubscriptionType::quoteLevel1, QuoteBarType::bid,
                     5, nullptr, true, nullptr, utcCalendar(), std::nullopt);
    EXPECT_EQ(bar.leftTimeTicks, utc(2026, 12, 17, 10, 35));
    // The result tells where the quote falls: -1 before the bar, 0 taken into it, 1 past its end,
    // where the next bar begins.
    EXPECT_EQ(bar.addQuote(quoteAt(utc(2026, 12, 17, 10, 34)), KXSubscriptionType::quoteLevel1,
                           QuoteBarType::bid, 5, nullptr),
              -1);
    Quote higher = quoteAt(utc(2026, 12, 17, 10, 39));
    higher.setRealBid(10.5);
    EXPECT_EQ(bar.addQuote(higher, KXSubscriptionType::quoteLevel1, QuoteBarType::bid, 5, nullptr), 0);
    EXPECT_EQ(bar.high, 10.5);
    EXPECT_EQ(bar.close, 10.5);
    EXPECT_EQ(bar.low, 10.0);
    // One for the quote that made the bar and one for the higher bid; the refused 10:34 quote was
    // not counted.
    EXPECT_EQ(bar.ticks, 2);
    // 10:40 is the bar's right time, and that moment already belongs to the next bar.
    EXPECT_EQ(bar.addQuote(quoteAt(utc(2026, 12, 17, 10, 40)), KXSubscriptionType::quoteLevel1,
                           QuoteBarType::bid, 5, nullptr),
              1);

    // A bar of three quotes: made by the first, it takes two more.
    BaseInterval threeQuotes(quoteAt(1000), KXSubscriptionType::quoteLevel1, QuoteBarType::bid, -3, nullptr,
                             true, nullptr, utcCalendar(), std::nullopt);
    // Period -3 means three quotes, so the count and not the clock closes this bar. The quote that
    // makes it is the first, and the fourth gets 1.
    EXPECT_EQ(threeQuotes.quoteCounter, 1);
    EXPECT_EQ(threeQuotes.addQuote(quoteAt(2000), KXSubscriptionType::quoteLevel1, QuoteBarType::bid, -3, {}),
              0);
    EXPECT_EQ(threeQuotes.addQuote(quoteAt(3000), KXSubscriptionType::quoteLevel1, QuoteBarType::bid, -3, {}),
              0);
    // A bar of quotes has no planned end; its right time follows the last quote taken in.
    EXPECT_EQ(threeQuotes.rightTimeTicks, 3000);
    EXPECT_EQ(threeQuotes.addQuote(quoteAt(4000), KXSubscriptionType::quoteLevel1, QuoteBarType::bid, -3, {}),
              1);

    // A day-statistics update of trade history without a last date is older than any bar.
    Quote noLastDate = quoteAt(5000);
    EXPECT_EQ(threeQuotes.addQuote(noLastDate, KXSubscriptionType::idbm, QuoteBarType::trade, -3, {}), -1);
}

// A quote with the day's statistics of every side.
Quote dayQuote() {
    Quote quote = quoteAt(utc(2026, 12, 17, 12));
    // Bid, ask and trade differ by a tenth or two, so a price from the wrong side shows. The trade
    // values equal the middle of bid and ask, which is why trade and askBid rows expect the same
    // numbers.
    quote.openBid = 9.0;
    quote.highBid = 11.0;
    quote.lowBid = 8.5;
    quote.openAsk = 9.2;
    quote.highAsk = 11.2;
    quote.lowAsk = 8.7;
    quote.openTrade = 9.1;
    quote.highTrade = 11.1;
    quote.lowTrade = 8.6;
    quote.setLastPrice(10.1);
    quote.volumeTotal = 500;
    quote.lastDate = Date(std::chrono::milliseconds(utc(2026, 12, 17, 12)));
    return quote;
}

TEST(BaseIntervalTest, FillFromQuoteByHistoryTypeAndPeriod) {
    Quote quote = dayQuote();
    // Counted for bid history alone: the daily idbm row for bid expects 42.
    quote.setTickCount(42, QuoteBarType::bid);
    struct Case {
        QuoteBarType barType;
        std::int64_t period;
        KXSubscriptionType subscription;
        double open, high, low, close, volume;
    };
    const double nan = kNaN;
    // Period 0 leaves high and low NaN, and for bid history puts the bid in open and the ask in
    // close. Intraday periods use the current price for all four. From 1440 minutes up, open and
    // extremes come from the day's statistics. 50465 is larger than 1440 but is 5 * 10093, five
    // seconds, so it must be treated as intraday; comparing sizes alone would get it wrong. Trade
    // volume is the trade's size, 3, or the day's 500 under idbm.
    const Case cases[] = {
        {QuoteBarType::trade, 0, KXSubscriptionType::quoteLevel3, 10.1, nan, nan, 10.1, 3},
        {QuoteBarType::trade, 5, KXSubscriptionType::quoteLevel3, 10.1, 10.1, 10.1, 10.1, 3},
        {QuoteBarType::trade, 1440, KXSubscriptionType::quoteLevel3, 9.1, 11.1, 8.6, 10.1, 3},
        {QuoteBarType::trade, 1440, KXSubscriptionType::idbm, 9.1, 11.1, 8.6, 10.1, 500},
        {QuoteBarType::bid, 0, KXSubscriptionType::quoteLevel1, 10.0, nan, nan, 10.2, 1},
        {QuoteBarType::bid, 5, KXSubscriptionType::quoteLevel1, 10.0, 10.0, 10.0, 10.0, 1},
        {QuoteBarType::bid, 1440, KXSubscriptionType::quoteLevel1, 9.0, 11.0, 8.5, 10.0, 1},
        {QuoteBarType::bid, 1440, KXSubscriptionType::idbm, 9.0, 11.0, 8.5, 10.0, 42},
        // Without a tick count of its own the update leaves the count unknown.
        {QuoteBarType::ask, 1440, KXSubscriptionType::idbm, 9.2, 11.2, 8.7, 10.2, -1},
        {QuoteBarType::ask, 50465, KXSubscriptionType::quoteLevel1, 10.2, 10.2, 10.2, 10.2, 1},
        {QuoteBarType::askBid, 5, KXSubscriptionType::quoteLevel1, 10.1, 10.1, 10.1, 10.1, 1},
        {QuoteBarType::askBid, 43200, KXSubscriptionType::quoteLevel1, 9.1, 11.1, 8.6, 10.1, 1},
    };
    // Expected NaN has to match NaN, and the middle of bid and ask is computed, so an exact
    // comparison could miss by a rounding error.
    const auto same = [](double a, double b) {
        return (std::isnan(a) && std::isnan(b)) || std::abs(a - b) < 1e-9;
    };
    for (const Case& c : cases) {
        // A fresh bar per row, so that no price left from the row before can satisfy a check.
        BaseInterval bar(c.period);
        bar.fillFromQuote(quote, c.subscription, c.barType, c.period, nullptr);
        const auto what = ::testing::Message() << static_cast<int>(c.barType) << " " << c.period;
        EXPECT_TRUE(same(bar.open, c.open)) << what << " open " << bar.open;
        EXPECT_TRUE(same(bar.high, c.high)) << what << " high " << bar.high;
        EXPECT_TRUE(same(bar.low, c.low)) << what << " low " << bar.low;
        EXPECT_TRUE(same(bar.close, c.close)) << what << " close " << bar.close;
        EXPECT_TRUE(same(bar.volume, c.volume)) << what << " volume " << bar.volume;
        EXPECT_EQ(bar.ticks, 1) << what;
    }
    BaseInterval nothing(5);
    nothing.fillFromQuote(quote, KXSubscriptionType::quoteLevel1, QuoteBarType::null, 5, nullptr);
    // A history type of null reads no side of the quote, and the close stays as the new bar had
    // it.
    EXPECT_TRUE(std::isnan(nothing.close));
}

TEST(BaseIntervalTest, ApplyQuoteByHistoryTypeAndPeriod) {
    // Starts with 4 ticks and a volume of 4, so an added quote, an added size and a replaced value
    // can be told apart.
    const auto barOf = [](double open, double high, double low, double close) {
        BaseInterval bar(5);
        bar.open = open;
        bar.high = high;
        bar.low = low;
        bar.close = close;
        bar.ticks = 4;
        bar.volume = 4;
        return bar;
    };
    Quote quote = dayQuote();

    // Intraday: the bid widens the bar and counts one quote.
    BaseInterval intraday = barOf(9.9, 9.95, 9.8, 9.9);
    intraday.applyQuote(quote, KXSubscriptionType::quoteLevel1, QuoteBarType::bid, nullptr, 5);
    // The bid of 10.0 is above the high of 9.95 and replaces it, while the low of 9.8 stays.
    EXPECT_EQ(intraday.high, 10.0);
    EXPECT_EQ(intraday.low, 9.8);
    EXPECT_EQ(intraday.close, 10.0);
    EXPECT_EQ(intraday.open, 9.9);
    EXPECT_EQ(intraday.ticks, 5);
    EXPECT_EQ(intraday.volume, 5);

    // A day bar takes the day's open and extremes; an idbm update without a
    // tick count of the history type leaves the count unknown.
    BaseInterval day = barOf(9.9, 12.0, 7.0, 9.9);
    day.applyQuote(quote, KXSubscriptionType::idbm, QuoteBarType::ask, nullptr, 1440);
    EXPECT_EQ(day.open, 9.2);
    // The day's extremes replace the bar's own even when they are narrower: 12.0 becomes 11.2, and
    // the low rises from 7.0 to 8.7.
    EXPECT_EQ(day.high, 11.2);
    EXPECT_EQ(day.low, 8.7);
    EXPECT_EQ(day.close, 10.2);
    EXPECT_EQ(day.ticks, -1);

    // A trade day bar without the day's extremes widens to the last price;
    // the idbm update sets the day's volume.
    Quote noExtremes = dayQuote();
    // With both extremes missing, the last price of 12.5 is compared with the bar's 11.0 and 9.0;
    // it raises the high and leaves the low.
    noExtremes.highTrade = kNaN;
    noExtremes.lowTrade = kNaN;
    noExtremes.setLastPrice(12.5);
    BaseInterval trades = barOf(9.0, 11.0, 9.0, 10.0);
    trades.applyQuote(noExtremes, KXSubscriptionType::idbm, QuoteBarType::trade, nullptr, 1440);
    EXPECT_EQ(trades.high, 12.5);
    EXPECT_EQ(trades.low, 9.0);
    EXPECT_EQ(trades.close, 12.5);
    // The open still comes from the day's statistics, which are present for it.
    EXPECT_EQ(trades.open, 9.1);
    EXPECT_EQ(trades.volume, 500);

    // A trade of intraday history adds its size.
    BaseInterval trade = barOf(10.0, 10.0, 10.0, 10.0);
    trade.applyQuote(quote, KXSubscriptionType::quoteLevel3, QuoteBarType::trade, nullptr, 5);
    // 4 held plus the trade's size of 3.
    EXPECT_EQ(trade.volume, 7);
    EXPECT_EQ(trade.high, 10.1);

    // Mid history is not updated by live quotes.
    BaseInterval mid = barOf(10.0, 10.0, 10.0, 10.0);
    mid.applyQuote(quote, KXSubscriptionType::quoteLevel1, QuoteBarType::askBid, nullptr, 5);
    EXPECT_EQ(mid.close, 10.0);
    // Not even the quote is counted.
    EXPECT_EQ(mid.ticks, 4);

    // A day bar keeps its open when the quote has no day open.
    Quote noOpen = dayQuote();
    // A NaN open must not overwrite the 9.9 the bar already has.
    noOpen.openBid = kNaN;
    BaseInterval keepsOpen = barOf(9.9, 12.0, 7.0, 9.9);
    keepsOpen.applyQuote(noOpen, KXSubscriptionType::quoteLevel1, QuoteBarType::bid, nullptr, 1440);
    EXPECT_EQ(keepsOpen.open, 9.9);
}

TEST(BaseIntervalTest, MergeRules) {
    BaseInterval bar(5);
    bar.open = 10;
    bar.high = 11;
    bar.low = 9;
    bar.close = 10.5;
    bar.volume = 3;
    bar.ticks = 3;

    // Its close is left at NaN, as in a new bar.
    BaseInterval noClose(5);
    noClose.open = 10;
    noClose.high = 12;
    noClose.low = 9.5;
    noClose.volume = 2;
    noClose.ticks = 2;
    bar.merge(noClose, QuoteBarType::bid);
    EXPECT_EQ(bar.close, 10.5); // a NaN close is kept
    // The range grows to cover both bars: the higher of 11 and 12, the lower of 9 and 9.5. Volumes
    // and ticks are added.
    EXPECT_EQ(bar.high, 12);
    EXPECT_EQ(bar.low, 9);
    EXPECT_EQ(bar.volume, 5);
    EXPECT_EQ(bar.ticks, 5);

    // A tick bar of ask history moves the close to its ask and widens the bar.
    const SessionInstrument instrument;
    Quote quote = quoteAt(1000, instrument.symbol);
    // Moves the ask to 13.0 while the bid stays at 10.0, so the two merges below show which side
    // was read.
    quote.setRealAsk(13.0);
    const BaseIntervalTick tick(quote, KXSubscriptionType::quoteLevel1, QuoteBarType::ask, 0, nullptr, true,
                                nullptr, utcCalendar(), std::nullopt);
    EXPECT_EQ(tick.volume, 7); // the quote's ask size
    bar.merge(tick, QuoteBarType::ask);
    EXPECT_EQ(bar.close, 13.0);
    EXPECT_EQ(bar.high, 13.0);
    // 5 + 1 = 6. Adding the tick's own volume of 7 would have given 12.
    EXPECT_EQ(bar.volume, 6); // a tick bar adds its tick count
    // Bid history reads the tick's bid.
    bar.merge(tick, QuoteBarType::bid);
    // The same tick now moves the close from 13.0 to its bid. The low of 9 is below that and
    // stays.
    EXPECT_EQ(bar.close, 10.0);
    EXPECT_EQ(bar.low, 9);
}

TEST(BaseIntervalTest, ValidityDerivedPricesEqualityAndOrder) {
    BaseInterval empty(5);
    // Missing prices are NaN rather than 0, so code that reads a new bar must test for them with
    // isnan.
    EXPECT_TRUE(std::isnan(empty.open) && std::isnan(empty.high));
    EXPECT_EQ(empty.buyerID, -1);
    EXPECT_EQ(empty.rightTimeTicks, 0);
    EXPECT_FALSE(empty.isValid());

    BaseInterval full(5);
    full.open = 10;
    full.high = 12;
    full.low = 8;
    full.close = 11;
    EXPECT_TRUE(full.isValid());
    // From high 12, low 8 and close 11: the median is (12 + 8) / 2, the typical price (12 + 8 +
    // 11) / 3 and the weighted price (12 + 8 + 2 * 11) / 4.
    EXPECT_EQ(full.medianPrice(), 10);
    EXPECT_EQ(full.typicalPrice(), 31.0 / 3);
    EXPECT_EQ(full.weightedPrice(), 10.5);
    full.low = 11.5; // a low above the close
    EXPECT_FALSE(full.isValid());

    // Both times are 500 in each bar made here, so equality and order are decided by open and
    // close.
    const auto tickBar = [](double open, double close) {
        BaseInterval bar(0);
        bar.leftTimeTicks = bar.rightTimeTicks = 500;
        bar.open = open;
        bar.close = close;
        return bar;
    };
    EXPECT_TRUE(tickBar(10, 10.2).isValid());
    // With no high or low to average, a tick bar answers with its close.
    EXPECT_EQ(tickBar(10, 10.2).medianPrice(), 10.2);
    EXPECT_FALSE(tickBar(10, 10.2) == tickBar(10.1, 10.2));
    EXPECT_TRUE(tickBar(10, 10.2) == tickBar(10, 10.2));
    // The open is compared first: 10 comes before 10.1 although its close is the higher one. Equal
    // opens fall back to the close.
    EXPECT_TRUE(tickBar(10, 10.2) < tickBar(10.1, 10.0));
    EXPECT_TRUE(tickBar(10, 10.1) < tickBar(10, 10.2));
    // Bars with different prices but the same times share a hash, so a hash match does not replace
    // the comparison.
    EXPECT_EQ(tickBar(1, 2).hashValue(), tickBar(3, 4).hashValue());

    // History values: period 0 is a tick bar, other periods take the close
    // for a missing high and low.
    const BaseInterval historyTick(0, 1000, 1, 1, nullptr, true, 10, 10.2, 11.0, 9.0, utcCalendar(),
                                   std::nullopt);
    // The high of 11.0 passed in is dropped, because a tick bar keeps none.
    EXPECT_TRUE(std::isnan(historyTick.high));
    const BaseInterval historyBar(5, kThursday1037, 1, 1, nullptr, true, 10, 10.2, std::nullopt, std::nullopt,
                                  utcCalendar(), TradeSessionPeriodType::mainContinuous1);
    EXPECT_EQ(historyBar.high, 10.2);
    EXPECT_EQ(historyBar.low, 10.2);
    EXPECT_EQ(historyBar.sessionPeriodType, TradeSessionPeriodType::mainContinuous1);

    // Gaps: whole periods from the bar (10:37 to 10:42) to the bar of a later
    // time, and the empty bar after them.
    const std::int64_t gap =
        historyBar.periodsUntil(utc(2026, 12, 17, 11, 0, 30), nullptr, true, 5, utcCalendar());
    // The empty bars start at 10:42, 10:47 and 10:52; 11:00:30 lies in the one from 10:57 to
    // 11:02.
    EXPECT_EQ(gap, 3);
    const auto following = historyBar.makeFollowingBar(gap, 5, TradeSessionPeriodType::postContinuous);
    // 10:42 plus three periods of five minutes.
    EXPECT_EQ(following->leftTimeTicks, utc(2026, 12, 17, 10, 57));
    EXPECT_EQ(following->rightTimeTicks, utc(2026, 12, 17, 11, 2));
    EXPECT_EQ(following->sessionPeriodType, TradeSessionPeriodType::postContinuous);

    AggregationBaseInterval brick(5);
    EXPECT_TRUE(brick.complete);
    EXPECT_FALSE(brick.buildFromHistory());
    const auto copy = brick.clone();
    // Copying through clone must keep the derived type; a copy made as the base class would lose
    // its extra state.
    EXPECT_NE(dynamic_cast<AggregationBaseInterval*>(copy.get()), nullptr);
}

// A plan whose level lowers the bid by half a unit and raises the ask as much.
class HalfUnitLevel final : public ISpreadLevel {
public:
    // The shifts and the two price methods describe the same half unit, so the result does not
    // depend on which of them is used.
    double bidShift() const override { return -0.5; }
    double askShift() const override { return 0.5; }
    SpreadMode spreadMode() const override { return SpreadMode::null; }
    SpreadMeasure spreadMeasure() const override { return SpreadMeasure::null; }
    // Takes the ask from the third argument; bidPrice takes the bid from the fourth.
    double askPrice(const SymbolInfo&, bool, double ask, double) const override { return ask + 0.5; }
    double bidPrice(const SymbolInfo&, bool, double, double bid) const override { return bid - 0.5; }
};

TEST(BaseIntervalTest, ABidBarUnderTheLevelOfANamedPlan) {
    const SessionInstrument instrument;
    const HalfUnitLevel level;
    Quote quote = quoteAt(kThursday1037, instrument.symbol);

    BaseInterval bar(quote, KXSubscriptionType::quoteLevel1, QuoteBarType::bid, 5, instrument.symbol.get(),
                     true, &level, utcCalendar(), std::nullopt);
    // 10.0 - 0.5: the plan already applies to the quote that makes the bar.
    EXPECT_EQ(bar.open, 9.5);
    EXPECT_EQ(bar.close, 9.5);
    quote.setRealBid(11.0);
    // The level is passed with each update, and 11.0 - 0.5 = 10.5 becomes close and high.
    bar.applyQuote(quote, KXSubscriptionType::quoteLevel1, QuoteBarType::bid, &level, 5);
    EXPECT_EQ(bar.close, 10.5);
    EXPECT_EQ(bar.high, 10.5);

    // Without a named plan the live update reads the real bid.
    bar.applyQuote(quote, KXSubscriptionType::quoteLevel1, QuoteBarType::bid, nullptr, 5);
    EXPECT_EQ(bar.close, 11.0);

    // A tick bar shows both sides under the plan.
    const BaseInterval tick(quote, KXSubscriptionType::quoteLevel1, QuoteBarType::bid, 0,
                            instrument.symbol.get(), true, &level, utcCalendar(), std::nullopt);
    // The bid goes into open as 11.0 - 0.5 and the ask into close as 10.2 + 0.5.
    EXPECT_EQ(tick.open, 10.5);
    EXPECT_EQ(tick.close, 10.7);
}

} // namespace
} // namespace quantelo
