/*
 * Works out which time range a bar covers and folds quotes and other bars into its prices, volume
 * and tick count. barBounds() rounds an instant to a range by calendar, trading session or plain
 * grid; the constructors and emptyBar() take their times from it. A live bar starts with
 * fillFromQuote(), and addQuote() then either applies a later quote or reports that it lies
 * outside the bar. Times are milliseconds since 1970. NaN means a price that is not known, and a
 * NaN high marks a tick bar, which merging, validity and comparison treat apart.
 */
#include "history/bars/BaseInterval.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

#include "history/bars/BarCalendar.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/SpreadLevelSource.h"
#include "instruments/SymbolInfo.h"
#include "instruments/TradeSession.h"

namespace quantelo {

namespace {

// Periods are minutes except for multiples of the two codes: n * 10093 means n seconds, so 50465
// is 5 seconds, and multiples of 2011 are range periods without a length in time.
constexpr std::int64_t kBarSecondCode = 10093;
constexpr std::int64_t kBarRangeCode = 2011;
constexpr std::int64_t kBarDay = 1440;
constexpr std::int64_t kBarWeek = 10080;
constexpr std::int64_t kBarMonth = 43200;
// 525960 minutes are 365.25 days and the month above is 30 days. Both serve to recognize a period;
// exact bounds come from the calendar.
constexpr std::int64_t kBarYear = 525960;
constexpr std::int64_t kMsPerMinute = 60000;

// Seconds periods are large numbers too (one second is 10093, above 1440), so they must be ruled
// out by the code.
bool isDailyPeriod(std::int64_t period) { return period >= kBarDay && period % kBarSecondCode != 0; }

double zeroWhenNaN(double value) { return std::isnan(value) ? 0 : value; }

// NaN on either side gives NaN, so a mid price needs both bid and ask.
double meanOf(double a, double b) { return (a + b) / 2; }

// max/min that ignore a NaN side.
double largerOf(double a, double b) {
    if (std::isnan(a)) {
        return b;
    }
    if (std::isnan(b)) {
        return a;
    }
    return a > b ? a : b;
}

double smallerOf(double a, double b) {
    if (std::isnan(a)) {
        return b;
    }
    if (std::isnan(b)) {
        return a;
    }
    return a < b ? a : b;
}

} // namespace

// Trades are timed by their trade and bid or ask prices by the quote. An idbm quote without a last
// date gives -1, which addQuote() refuses as too old for a bar that starts at 0 or later.
std::int64_t barQuoteTime(const Quote& quote, KXSubscriptionType subscriptionType, QuoteBarType barType) {
    if (barType == QuoteBarType::trade) {
        if (subscriptionType == KXSubscriptionType::idbm) {
            return quote.lastDate ? quote.lastDate->time_since_epoch().count() : -1;
        }
        return quote.tradeDate;
    }
    return quote.date.time_since_epoch().count();
}

BaseInterval::BaseInterval(std::int64_t period, std::int64_t timeInTicks, double volume, std::int64_t ticks,
                           const SymbolInfo* symbol, bool showExtSession, double open, double close,
                           std::optional<double> high, std::optional<double> low,
                           const BarCalendar& instrumentCalendar,
                           std::optional<TradeSessionPeriodType> sessionPeriodType)
    : open(open), close(close), volume(volume), ticks(ticks) {
    // A bar of period 0 is not given a high or low here, even when the caller passes them;
    // otherwise it would stop being a tick bar.
    if (period != 0) {
        this->high = high.value_or(close);
        this->low = low.value_or(close);
    }
    this->sessionPeriodType = sessionPeriodType.value_or(TradeSessionPeriodType::null);
    // Not exact: a month or year bar ends after its nominal length, and an intraday bar starts at
    // the minute of the time given, not on the session grid.
    const BarRange range = barBounds(timeInTicks, period, symbol, showExtSession, false, instrumentCalendar);
    leftTimeTicks = range.left;
    rightTimeTicks = range.right;
}

BaseInterval::BaseInterval(const Quote& quote, KXSubscriptionType subscriptionType, QuoteBarType barType,
                           std::int64_t period, const SymbolInfo* symbol, bool showExtSession,
                           const ISpreadLevel* spreadLevel, const BarCalendar& instrumentCalendar,
                           std::optional<TradeSessionPeriodType> sessionPeriodType) {
    // Every period is placed exactly, on the grid its history bars have, so
    // that the first live bar agrees with the bars of the next load.
    const std::int64_t time = barQuoteTime(quote, subscriptionType, barType);
    this->sessionPeriodType = sessionPeriodType.value_or(TradeSessionPeriodType::null);
    const BarRange range = barBounds(time, period, symbol, showExtSession, true, instrumentCalendar);
    leftTimeTicks = range.left;
    rightTimeTicks = range.right;
    fillFromQuote(quote, subscriptionType, barType, period, spreadLevel);
    // In a bar that counts quotes, the quote it is made from is the first, so the counter starts
    // at 1 and a period of -10 has room for nine more. Its volume replaces what fillFromQuote()
    // set.
    if (period < 0) {
        quoteCounter = 1;
        volume = barType == QuoteBarType::trade ? quote.tradeSize : 1;
    }
}

// Sets the range and session period and leaves the prices as the plain constructor made them.
std::shared_ptr<BaseInterval>
BaseInterval::emptyBar(std::int64_t timeInTicks, std::int64_t period, const SymbolInfo* symbol,
                       bool showExtSession, bool exact, const BarCalendar& instrumentCalendar,
                       std::optional<TradeSessionPeriodType> sessionPeriodType) {
    auto bar = std::make_shared<BaseInterval>(period);
    bar->sessionPeriodType = sessionPeriodType.value_or(TradeSessionPeriodType::null);
    const BarRange range = barBounds(timeInTicks, period, symbol, showExtSession, exact, instrumentCalendar);
    bar->leftTimeTicks = range.left;
    bar->rightTimeTicks = range.right;
    return bar;
}

std::shared_ptr<BaseInterval> BaseInterval::withRange(std::int64_t leftTimeTicks, std::int64_t rightTimeTicks,
                                                      std::int64_t period) {
    auto bar = std::make_shared<BaseInterval>(period);
    bar->leftTimeTicks = leftTimeTicks;
    bar->rightTimeTicks = rightTimeTicks;
    return bar;
}

// Takes over times and session period but no prices, for use where only the place in time matters.
std::shared_ptr<BaseInterval> BaseInterval::timesOf(const BaseInterval& other) {
    auto bar = withRange(other.leftTimeTicks, other.rightTimeTicks, 0);
    bar->sessionPeriodType = other.sessionPeriodType;
    return bar;
}

Date BaseInterval::leftTime() const { return Date(std::chrono::milliseconds(leftTimeTicks)); }

Date BaseInterval::rightTime() const { return Date(std::chrono::milliseconds(rightTimeTicks)); }

// Tested on the high alone, so as soon as merge() or applyQuote() sets a high the bar counts as a
// full one.
bool BaseInterval::isTickBar() const { return std::isnan(high); }

// A tick bar needs just open and close. A full bar also needs a low that is known and not above
// the close.
bool BaseInterval::isValid() const {
    if (std::isnan(open) || std::isnan(close)) {
        return false;
    }
    return isTickBar() || (!std::isnan(low) && low <= close);
}

double BaseInterval::medianPrice() const { return isTickBar() ? close : (high + low) * 0.5; }

double BaseInterval::typicalPrice() const { return isTickBar() ? close : (high + low + close) / 3; }

// The close counts twice: high 12, low 8 and close 11 give 42 / 4 = 10.5.
double BaseInterval::weightedPrice() const {
    return isTickBar() ? close : (high + low + close + close) * 0.25;
}

// Periods of 0 and below have no length in time and collapse to the instant itself. For the rest
// the order of the tests matters, since one number can be a multiple of several units. Without
// `exact` the right side is left plus the nominal length, which needs neither session nor calendar
// addition.
BarRange BaseInterval::barBounds(std::int64_t time, std::int64_t period, const SymbolInfo* symbol,
                                 bool extendedSession, bool exact, const BarCalendar& calendar) {
    if (period <= 0) {
        return {time, time};
    }
    if (exact && period >= 2 && period <= kBarDay - 1) {
        // Intraday bars count from the trading day's start; without a symbol
        // on the plain grid of the period.
        if (!symbol) {
            // Whole division drops the part inside the bar: with 5 minutes (300000 ms) the time
            // 1000000 gives 900000 to 1200000.
            const std::int64_t length = period * kMsPerMinute;
            const std::int64_t left = time / length * length;
            return {left, left + length};
        }
        return sessionAlignedBounds(time, period, symbol, extendedSession, false);
    }
    // Seconds bars start at the full second of the time, not on a grid of their length: a 5-second
    // bar for 12345 runs from 12000 to 17000.
    if (period % kBarSecondCode == 0) {
        const std::int64_t left = time / 1000 * 1000;
        return {left, left + periodLength(period)};
    }
    // Larger units are tried first. Seven months are 302400 minutes, which is also 30 weeks; the
    // order makes them months.
    const bool years = period % kBarYear == 0;
    const bool months = !years && period % kBarMonth == 0;
    const bool weeks = !years && !months && period % kBarWeek == 0;
    std::optional<std::int64_t> start;
    if (years) {
        start = calendar.startOfYear(time);
    } else if (months) {
        start = calendar.startOfMonth(time);
    } else if (weeks) {
        start = calendar.startOfWeek(time);
    } else {
        start = time / kMsPerMinute * kMsPerMinute;
    }
    BarRange range;
    // When the calendar finds no start, the bar begins at the instant itself.
    range.left = start.value_or(time);
    // A range period ends by price, not by time, so both sides are the same.
    range.right = period % kBarRangeCode == 0 ? range.left : range.left + period * kMsPerMinute;
    if (!exact) {
        return range;
    }
    if (months) {
        // Real calendar months replace the nominal 30 days: a bar of 86400 is two months, and from
        // 1 February it ends on 1 April.
        range.right = calendar.addingMonths(range.left, period / kBarMonth).value_or(0);
        return range;
    }
    if (years) {
        range.right = calendar.addingYears(range.left, period / kBarYear).value_or(0);
        return range;
    }
    // These periods keep the bounds computed above. What remains, such as two-day bars (2880),
    // goes on to the session grid.
    if (period == 1 || period == kBarDay || weeks || period % kBarRangeCode == 0) {
        return range;
    }
    return sessionAlignedBounds(time, period, symbol, extendedSession, true);
}

// Two grids are possible: intraday bars of an instrument that uses session periods count from the
// start of the trading day, and everything else counts from 1970, shifted by the session's day
// offset.
BarRange BaseInterval::sessionAlignedBounds(std::int64_t time, std::int64_t period, const SymbolInfo* symbol,
                                            bool extendedSession, bool multiDay) {
    const std::int64_t length = period * kMsPerMinute;
    if (length <= 0) {
        return {time, time};
    }
    // Seconds and range periods never come here: the length is the period's own.
    const Instrument* instrument = symbol ? symbol->instrument().get() : nullptr;
    const auto session = instrument ? instrument->tradeSession() : nullptr;
    BarRange range;
    if (!multiDay && instrument && instrument->useSessionPeriod && session) {
        const std::int64_t dayStart = session->sessionStartTime(time, extendedSession, true);
        // With a day start of 09:00 and 60-minute bars, 10:25 is 85 minutes in; 85 / 60 is 1, so
        // the bar starts at 10:00.
        range.left = dayStart + (time - dayStart) / length * length;
        range.right = range.left + length;
        // Asking for the session start at the bar's right side shows whether the bar crosses into
        // another trading day.
        const std::int64_t nextStart = session->sessionStartTime(range.right, extendedSession, true);
        const std::int64_t overrun = range.right - nextStart;
        // An overrun below the length means that the next day starts inside this bar. A bar from
        // 17:00 to 18:00 with the next start at 17:30 overruns by 30 minutes and is cut to 17:30.
        // At 0 the bar already ends there.
        if (nextStart != dayStart && overrun >= 1 && overrun < length) {
            // The last bar of a trading day ends where the next day starts.
            range.right = nextStart;
        }
        return range;
    }
    // Multi-day bars start at the trading day's begin; without a trading
    // session (or an instrument that does not align its bars) the plain grid.
    const std::int64_t offset = session ? session->beginDayTimeGMTOffset : 0;
    // Adding the offset before the division and taking it off after moves the grid: with two hours
    // (7200000 ms), two-day bars start at 22:00 GMT. Intraday periods of an instrument with
    // useSessionPeriod off come here as well and get the offset if there is a session.
    range.left = (time + offset) / length * length - offset;
    range.right = range.left + length;
    return range;
}

// Zero means no length in time, so a caller that divides by the result must test for it, as
// periodsUntil() does. Seconds are resolved first: 50465 * 1000 / 10093 = 5000 ms. Months and
// years give their nominal length.
std::int64_t BaseInterval::periodLength(std::int64_t period) {
    if (period < 1) {
        return 0;
    }
    if (period % kBarSecondCode == 0) {
        return period * 1000 / kBarSecondCode;
    }
    if (period % kBarRangeCode == 0) {
        return 0;
    }
    return period * kMsPerMinute;
}

// Expects `other` to be later than this bar, because its close replaces the close while the open
// stays once it is known. Volume and ticks are added even if `other` has no usable price. A bid or
// ask tick adds its tick count in place of its volume.
void BaseInterval::merge(const BaseInterval& other, QuoteBarType barType) {
    volume += !other.isTickBar() || barType == QuoteBarType::trade ? other.volume
                                                                   : static_cast<double>(other.ticks);
    ticks += other.ticks;
    if (!other.isTickBar()) {
        if (std::isnan(high) || high < other.high) {
            high = other.high;
        }
        if (!std::isnan(other.low) && (std::isnan(low) || low > other.low)) {
            low = other.low;
        }
        if (!std::isnan(other.close)) {
            close = other.close;
        }
        if (std::isnan(open)) {
            open = other.open;
        }
        return;
    }
    // A quote tick holds the bid in open and the ask in close. A trade tick has the same price in
    // both, so open serves for it too.
    const double price = barType == QuoteBarType::ask ? other.close : other.open;
    if (std::isnan(price)) {
        return;
    }
    // The first price fills all four fields, and later ones widen the range: ticks at 100 and then
    // 98 give open 100, high 100, low 98, close 98. From the first one on, this is no longer a
    // tick bar.
    if (std::isnan(high) || high < price) {
        high = price;
    }
    if (std::isnan(low) || low > price) {
        low = price;
    }
    close = price;
    if (std::isnan(open)) {
        open = price;
    }
}

// Gives a new bar its first values, and three cases differ: period 0 sets open and close alone, so
// the bar stays a tick bar; shorter periods start all four prices at the quote's price; daily ones
// take the day's open, high and low from the quote.
void BaseInterval::fillFromQuote(const Quote& quote, KXSubscriptionType subscriptionType,
                                 QuoteBarType barType, std::int64_t period, const ISpreadLevel* spreadLevel) {
    const bool daily = isDailyPeriod(period);
    const bool dayStatistics = subscriptionType == KXSubscriptionType::idbm;
    const ISpreadLevel* lv = spreadLevel;
    const auto setAll = [this](double price) { open = high = low = close = price; };
    switch (barType) {
    case QuoteBarType::trade:
        if (period == 0) {
            open = close = quote.tradePrice;
            volume = quote.tradeSize;
        } else if (!daily) {
            setAll(quote.tradePrice);
            volume = quote.tradeSize;
        } else {
            open = quote.openTrade;
            high = quote.highTrade;
            low = quote.lowTrade;
            close = quote.lastPrice();
            // An idbm quote carries the volume of the whole day, while other subscriptions
            // contribute this one trade. An unknown total counts as 0, since a NaN would spoil
            // every later sum.
            volume = dayStatistics ? zeroWhenNaN(quote.volumeTotal) : quote.tradeSize;
        }
        break;
    case QuoteBarType::bid:
    case QuoteBarType::ask:
    case QuoteBarType::askBid: {
        if (period == 0) {
            // Bid goes to open and ask to close; merge() and the quote tick records rely on this
            // order.
            open = quote.bidWithLevel(lv);
            close = quote.askWithLevel(lv);
            volume = 1;
            break;
        }
        const bool ask = barType == QuoteBarType::ask;
        const bool mid = barType == QuoteBarType::askBid;
        if (!daily) {
            const double bid = quote.bidWithLevel(lv);
            setAll(mid ? meanOf(bid, quote.askWithLevel(lv)) : ask ? quote.askWithLevel(lv) : bid);
            volume = 1;
            break;
        }
        if (mid) {
            open = meanOf(quote.openBidWithLevel(lv), quote.openAskWithLevel(lv));
            high = meanOf(quote.highBidWithLevel(lv), quote.highAskWithLevel(lv));
            low = meanOf(quote.lowBidWithLevel(lv), quote.lowAskWithLevel(lv));
            close = meanOf(quote.bidWithLevel(lv), quote.askWithLevel(lv));
        } else if (ask) {
            open = quote.openAskWithLevel(lv);
            high = quote.highAskWithLevel(lv);
            low = quote.lowAskWithLevel(lv);
            close = quote.askWithLevel(lv);
        } else {
            open = quote.openBidWithLevel(lv);
            high = quote.highBidWithLevel(lv);
            low = quote.lowBidWithLevel(lv);
            close = quote.bidWithLevel(lv);
        }
        volume = dayStatistics ? static_cast<double>(quote.tickCount(barType)) : 1;
        break;
    }
    case QuoteBarType::null: break;
    }
    ticks = 1;
}

// Returns 0 when the quote was taken, -1 when it is older than the bar, and 1 when the bar is
// finished and the quote belongs to a later one. The bar is unchanged in the last two cases.
int BaseInterval::addQuote(const Quote& quote, KXSubscriptionType subscriptionType, QuoteBarType barType,
                           std::int64_t period, const ISpreadLevel* spreadLevel) {
    const std::int64_t time = barQuoteTime(quote, subscriptionType, barType);
    if (time < leftTimeTicks) {
        return -1;
    }
    if (period < 0) {
        // The smallest 64-bit number has no positive counterpart, so negating it would overflow;
        // the largest number is used instead.
        const std::int64_t quotesPerBar = period == std::numeric_limits<std::int64_t>::min()
                                              ? std::numeric_limits<std::int64_t>::max()
                                              : -period;
        // With period -3 the constructor has counted one quote, two more are taken here, and the
        // next gives 1.
        if (quoteCounter >= quotesPerBar) {
            return 1;
        }
        applyQuote(quote, subscriptionType, barType, spreadLevel, period);
        ++quoteCounter;
        // A bar that counts quotes has no planned end, so its right side follows the last quote
        // taken.
        rightTimeTicks = time;
        return 0;
    }
    // The right side is exclusive: a quote at exactly that time opens the next bar. With period 0
    // both sides are equal, so no second quote fits.
    if (rightTimeTicks <= time) {
        return 1;
    }
    applyQuote(quote, subscriptionType, barType, spreadLevel, period);
    return 0;
}

void BaseInterval::applyQuote(const Quote& quote, KXSubscriptionType subscriptionType, QuoteBarType barType,
                              const ISpreadLevel* spreadLevel, std::int64_t period) {
    if (barType != QuoteBarType::bid && barType != QuoteBarType::ask && barType != QuoteBarType::trade) {
        return;
    }
    const ISpreadLevel* lv = spreadLevel;
    const bool daily = isDailyPeriod(period);
    // NaN stands for "not given by this quote"; the steps below then leave the bar's own value
    // alone.
    double price = kNaN;
    double candHigh = kNaN;
    double candLow = kNaN;
    double dayOpen = kNaN;
    switch (barType) {
    case QuoteBarType::bid:
        price = quote.bidWithLevel(lv);
        candHigh = daily ? quote.highBidWithLevel(lv) : price;
        candLow = daily ? quote.lowBidWithLevel(lv) : price;
        dayOpen = quote.openBidWithLevel(lv);
        break;
    case QuoteBarType::ask:
        price = quote.askWithLevel(lv);
        candHigh = daily ? quote.highAskWithLevel(lv) : price;
        candLow = daily ? quote.lowAskWithLevel(lv) : price;
        dayOpen = quote.openAskWithLevel(lv);
        break;
    default:
        if (!daily) {
            price = candHigh = candLow = quote.tradePrice;
        } else {
            price = quote.lastPrice();
            // Without a day high in the quote, the bar's own high and the new price decide, so the
            // high is not lost.
            candHigh = std::isnan(quote.highTrade) ? largerOf(high, price) : quote.highTrade;
            candLow = std::isnan(quote.lowTrade) ? smallerOf(low, price) : quote.lowTrade;
        }
        dayOpen = quote.openTrade;
        break;
    }

    // Each subscription counts its own way: quoteLevel1 adds one per bid or ask quote, quoteLevel3
    // adds the size of each trade, and idbm sets a day bar to the day's totals. Adding those
    // totals would count the same trades again with every quote. In other combinations volume and
    // ticks stay as they are.
    const bool bidOrAsk = barType != QuoteBarType::trade;
    if (bidOrAsk && subscriptionType == KXSubscriptionType::quoteLevel1) {
        volume += 1;
        ticks += 1;
    } else if (!bidOrAsk && subscriptionType == KXSubscriptionType::quoteLevel3) {
        volume += quote.tradeSize;
        ticks += 1;
    } else if (subscriptionType == KXSubscriptionType::idbm && period == kBarDay) {
        ticks = quote.tickCount(barType);
        if (!bidOrAsk) {
            volume = zeroWhenNaN(quote.volumeTotal);
        }
    }

    // A day bar opens at the day's open; a quote without one keeps the bar's.
    if (period == kBarDay && !std::isnan(dayOpen)) {
        open = dayOpen;
    }
    // The counts and the day's open above are taken even from a quote without a price; close, high
    // and low are not touched.
    if (std::isnan(price)) {
        return;
    }
    close = price;
    // For a day bar the quote's high and low replace those of the bar, so they can also narrow it:
    // a high of 105 becomes 104 if the quote says so. Other periods can only widen, which is why a
    // week bar keeps the extremes of earlier days.
    if (period == kBarDay) {
        if (!std::isnan(candHigh)) {
            high = candHigh;
        }
        if (!std::isnan(candLow)) {
            low = candLow;
        }
        return;
    }
    if (!std::isnan(candHigh) && (std::isnan(high) || high < candHigh)) {
        high = candHigh;
    }
    if (!std::isnan(candLow) && (std::isnan(low) || low > candLow)) {
        low = candLow;
    }
}

// Counts the whole bars that fit between the end of this bar and `time`; 0 means the next bar. For
// a 5-minute bar ending 10:05 and the time 10:17, the gap is 12 minutes and 12 / 5 gives 2. Range
// periods have length 0 and return before the division.
std::int64_t BaseInterval::periodsUntil(std::int64_t time, const SymbolInfo* symbol, bool showExtSession,
                                        std::int64_t period, const BarCalendar& calendar) const {
    const std::int64_t length = periodLength(period);
    if (period <= 0 || length == 0) {
        return 0;
    }
    const BarRange range = barBounds(time, period, symbol, showExtSession, false, calendar);
    return (range.left - rightTimeTicks) / length;
}

// Offset 0 is the bar directly after this one: from a 5-minute bar at 10:00, offset 2 gives 10:15
// to 10:20. Steps use the nominal length, so neither the cut at the end of a trading day nor real
// month lengths are followed.
std::shared_ptr<BaseInterval>
BaseInterval::makeFollowingBar(std::int64_t offset, std::int64_t period,
                               std::optional<TradeSessionPeriodType> sessionPeriodType) const {
    const std::int64_t length = periodLength(period);
    auto bar = std::make_shared<BaseInterval>(period);
    bar->leftTimeTicks = leftTimeTicks + (offset + 1) * length;
    bar->rightTimeTicks = bar->leftTimeTicks + length;
    if (sessionPeriodType) {
        bar->sessionPeriodType = *sessionPeriodType;
    }
    return bar;
}

// Equal bars share their left time, so they share the hash as well; ticks of the same millisecond
// collide and are told apart by ==.
std::size_t BaseInterval::hashValue() const { return std::hash<std::int64_t>{}(leftTimeTicks); }

// Full bars are the same when they start together, whatever their prices. Several ticks can fall
// into one millisecond, so for them open and close count too.
bool operator==(const BaseInterval& a, const BaseInterval& b) {
    if (a.leftTimeTicks != b.leftTimeTicks) {
        return false;
    }
    return !a.isTickBar() || (a.open == b.open && a.close == b.close);
}

// Uses the same fields as ==: time first, then open and close for ticks, so that two ticks at one
// time with opens 1.1 and 1.2 have a fixed order.
bool operator<(const BaseInterval& a, const BaseInterval& b) {
    if (a.leftTimeTicks != b.leftTimeTicks || !a.isTickBar()) {
        return a.leftTimeTicks < b.leftTimeTicks;
    }
    if (a.open != b.open) {
        return a.open < b.open;
    }
    return a.close < b.close;
}

} // namespace quantelo
