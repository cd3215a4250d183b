#pragma once

#include "instruments/Quote.h"
#include "protocol/InstrumentEnums.h"

#include <cstdint>
#include <optional>

namespace quantelo {

class InstrumentDayPricesMessage;
class InstrumentPricesMessage;
class Level3QuoteMessage;
class QuoteMessage;

// How market-data messages change a symbol's quote: merging, the open, high
// and low of each price side, the last price derived from bid and ask for
// instruments whose bars are not built from trades, and the tick counts.
class QuoteUpdateRules {
public:
    // What the rules need to know of the quote's symbol and of the message's route.
    struct Context {
        // The quote belongs to a known symbol; without one the level 1 and day
        // price rules leave it alone.
        bool hasSymbol = true;
        // The side the instrument's bars are built from; none without instrument.
        std::optional<QuoteBarType> barType;
        // The route of the message's symbol: absent when the cache does not hold
        // it, else its dayBarUpdateMode.
        std::optional<bool> dayBarUpdateMode;
        // Now, in milliseconds since 1970.
        std::int64_t now = 0;
    };

    static void updateQuote(Quote& quote, const QuoteMessage& message, const Context& context);
    static void updateQuote(Quote& quote, const Level3QuoteMessage& trade, const Context& context);
    static void updateQuote(Quote& quote, const InstrumentPricesMessage& prices);
    static void updateQuote(Quote& quote, const InstrumentDayPricesMessage& dayPrices,
                            const Context& context);
    static void updateLastFromBidAsk(Quote& quote, std::optional<QuoteBarType> barType);

    QuoteUpdateRules() = delete;
};

} // namespace quantelo
