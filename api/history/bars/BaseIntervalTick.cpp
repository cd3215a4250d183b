/*
 * Builds a tick bar from a live quote: the base constructor sets the range and prices, then the
 * body replaces volume and ticks.
 */
#include "history/bars/BaseIntervalTick.h"

#include "instruments/Quote.h"

namespace quantelo {

BaseIntervalTick::BaseIntervalTick(const Quote& quote, KXSubscriptionType subscriptionType,
                                   QuoteBarType barType, std::int64_t period, const SymbolInfo* symbol,
                                   bool showExtSession, const ISpreadLevel* spreadLevel,
                                   const BarCalendar& instrumentCalendar,
                                   std::optional<TradeSessionPeriodType> sessionPeriodType)
    : BaseInterval(quote, subscriptionType, barType, period, symbol, showExtSession, spreadLevel,
                   instrumentCalendar, sessionPeriodType) {
    // Assigned in the body because both are base class members, which this constructor's
    // initializer list cannot name.
    volume = quote.askSize;
    ticks = 1;
}

} // namespace quantelo
