#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/dates/DateUtils.h"
#include "foundation/numbers/NotANumber.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/MarketDataEnums.h"
#include "protocol/OrderEnums.h"
#include "protocol/TradingSessionEnums.h"

namespace quantelo {

class BarCalendar;
class ISpreadLevel;
class Quote;
class SymbolInfo;

// The time range of a bar: [left, right) in milliseconds since 1970.
struct BarRange {
    std::int64_t left = 0;
    std::int64_t right = 0;

    friend bool operator==(const BarRange&, const BarRange&) = default;
};

// One bar of a bar series: open, close, high and low, volume, tick count and
// the time range [leftTimeTicks, rightTimeTicks) it covers, in milliseconds
// since 1970. A full bar has a high and a low; a tick bar (high NaN) is one
// quote or trade, whose open and close carry the bid and ask of the quote (or
// the trade price twice). NaN is "no price".
//
// Periods in the codes of Periods: 0 a tick series, -N bars of N quotes, a
// multiple of 10093 seconds, a multiple of 2011 range bars (no fixed
// length), any other positive value minutes.
//
// A bar takes no lock: its series changes it on its own queue, and hands
// other threads copies.
class BaseInterval {
public:
    // The fields a history record holds come first, so that coding a bar
    // touches as few cache lines as it can.
    double open = kNaN;
    double close = kNaN;
    // NaN marks a tick bar.
    double high = kNaN;
    double low = kNaN;
    // Traded volume, or the number of quote updates where history has no volume.
    double volume = 0;
    std::int64_t leftTimeTicks = 0;
    std::int64_t rightTimeTicks = 0;
    // Quotes or trades in the bar; -1 when a day-statistics update left it unknown.
    std::int64_t ticks = 0;
    TradeSessionPeriodType sessionPeriodType = TradeSessionPeriodType::null;
    std::int64_t openInterest = 0;
    TradeOperation tradeOperationtype = TradeOperation::null;
    TradeOperation aggressorFlag = TradeOperation::null;
    // Quotes applied to a bar of N quotes; base bars merged into an aggregate.
    std::int64_t quoteCounter = 0;
    std::int16_t buyerID = -1;
    std::int16_t sellerID = -1;
    // Begins a new run: never merged into an aggregate that holds a bar.
    bool separator = false;

    // An empty bar: prices NaN, range 0..0.
    explicit BaseInterval(std::int64_t /*period*/) {}
    // A bar of history values holding `timeInTicks`. Period 0 sets open and
    // close only (a tick bar); other periods set high and low to the given
    // ones, else to the close. The range is barBounds(..., exact false, ...).
    BaseInterval(std::int64_t period, std::int64_t timeInTicks, double volume, std::int64_t ticks,
                 const SymbolInfo* symbol, bool showExtSession, double open, double close,
                 std::optional<double> high, std::optional<double> low, const BarCalendar& instrumentCalendar,
                 std::optional<TradeSessionPeriodType> sessionPeriodType);
    // A bar from a live quote: its range is the bar of the period holding the
    // quote's time (on the grid of history bars), its prices the quote's, under
    // the level of the time frame's named spread plan (nullptr: none).
    BaseInterval(const Quote& quote, KXSubscriptionType subscriptionType, QuoteBarType barType,
                 std::int64_t period, const SymbolInfo* symbol, bool showExtSession,
                 const ISpreadLevel* spreadLevel, const BarCalendar& instrumentCalendar,
                 std::optional<TradeSessionPeriodType> sessionPeriodType);
    BaseInterval(const BaseInterval&) = default;
    BaseInterval& operator=(const BaseInterval&) = default;
    virtual ~BaseInterval() = default;

    // An empty bar (prices NaN) whose range is barBounds of the inputs.
    static std::shared_ptr<BaseInterval> emptyBar(std::int64_t timeInTicks, std::int64_t period,
                                                  const SymbolInfo* symbol, bool showExtSession, bool exact,
                                                  const BarCalendar& instrumentCalendar,
                                                  std::optional<TradeSessionPeriodType> sessionPeriodType);
    // An empty bar with the given range.
    static std::shared_ptr<BaseInterval> withRange(std::int64_t leftTimeTicks, std::int64_t rightTimeTicks,
                                                   std::int64_t period);
    // An empty bar with the range and session period type of another.
    static std::shared_ptr<BaseInterval> timesOf(const BaseInterval& other);

    // The ask-side volume: the volume itself, except in a tick bar of BaseIntervalTick.
    virtual double askVolume() const { return volume; }
    virtual void setAskVolume(double value) { volume = value; }

    Date leftTime() const;
    Date rightTime() const;
    bool isTickBar() const;
    // Open and close present and, for a full bar, a low not above the close.
    bool isValid() const;
    // (H + L) / 2, (H + L + C) / 3, (H + L + 2C) / 4; the close for a tick bar.
    double medianPrice() const;
    double typicalPrice() const;
    double weightedPrice() const;

    // The range of the bar of `period` that holds `time`. With `exact` the
    // range follows the calendar and the trading session: hour bars count
    // from the trading day's start, months and years have their calendar
    // length, multi-day bars start at the trading day's begin.
    static BarRange barBounds(std::int64_t time, std::int64_t period, const SymbolInfo* symbol,
                              bool extendedSession, bool exact, const BarCalendar& calendar);
    // The range on the grid of the instrument's trading days (multiDay: of its
    // day begin); the plain grid of the period without a trading session.
    static BarRange sessionAlignedBounds(std::int64_t time, std::int64_t period, const SymbolInfo* symbol,
                                         bool extendedSession, bool multiDay);
    // Milliseconds of one period: seconds and minutes by their count, 0 for
    // ranges and tick periods.
    static std::int64_t periodLength(std::int64_t period);

    // Folds a history bar or a tick bar into this one.
    void merge(const BaseInterval& other, QuoteBarType barType);
    // Sets the prices, volume and ticks of a new bar from a quote.
    void fillFromQuote(const Quote& quote, KXSubscriptionType subscriptionType, QuoteBarType barType,
                       std::int64_t period, const ISpreadLevel* spreadLevel);
    // Offers a live quote to this (last) bar: -1 the quote is older (ignore
    // it), 1 it belongs to a later bar, 0 the bar absorbed it.
    int addQuote(const Quote& quote, KXSubscriptionType subscriptionType, QuoteBarType barType,
                 std::int64_t period, const ISpreadLevel* spreadLevel);
    // The absorbing step of addQuote.
    void applyQuote(const Quote& quote, KXSubscriptionType subscriptionType, QuoteBarType barType,
                    const ISpreadLevel* spreadLevel, std::int64_t period);
    // Whole periods between this bar's end and the start of the bar holding
    // `time`; 0 for tick periods and ranges.
    std::int64_t periodsUntil(std::int64_t time, const SymbolInfo* symbol, bool showExtSession,
                              std::int64_t period, const BarCalendar& calendar) const;
    // The empty bar `offset` periods after the one following this bar.
    std::shared_ptr<BaseInterval>
    makeFollowingBar(std::int64_t offset, std::int64_t period,
                     std::optional<TradeSessionPeriodType> sessionPeriodType) const;

    // A copy of the same class, for another thread or another series.
    virtual std::shared_ptr<BaseInterval> clone() const {
        return std::shared_ptr<BaseInterval>(new BaseInterval(*this));
    }

    // Bars hash by their left time; a tick bar also compares its open and close.
    std::size_t hashValue() const;
    friend bool operator==(const BaseInterval& a, const BaseInterval& b);
    friend bool operator<(const BaseInterval& a, const BaseInterval& b);
};

// The time of a quote as a bar of the history type reads it: the trade time
// for trade history (for a day-statistics update the last date, -1 without
// one), the quote's date otherwise.
std::int64_t barQuoteTime(const Quote& quote, KXSubscriptionType subscriptionType, QuoteBarType barType);

} // namespace quantelo
