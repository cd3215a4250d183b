#pragma once

#include "instruments/Instrument.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "support/DecimalLiteral.h"
#include "support/SymbolBuilder.h"

#include <functional>
#include <memory>

namespace quantelo::testing_trading {

using test::dec;

// A quote with the given ask and bid (none: no price on that side).
inline Quote quoteOf(std::optional<double> ask, std::optional<double> bid, std::optional<double> last = {}) {
    Quote quote;
    quote.setRealAsk(ask.value_or(Quote::kNaN));
    quote.setRealBid(bid.value_or(Quote::kNaN));
    quote.setLastPrice(last.value_or(Quote::kNaN));
    return quote;
}

// The equities symbol ACME (in USD) on route 7 with one tick size (0.01 unless
// given) and a tick cost equal to it, for the caller to set up further.
inline test::SymbolBuilder acmeSymbol(double tickSize = 0.01) {
    auto instrument = std::make_shared<Instrument>();
    instrument->name = "ACME";
    instrument->exp1 = "ACME";
    instrument->exp2 = "USD";
    instrument->type = KXInstrumentType::equities;
    test::SymbolBuilder symbol;
    symbol.id(SymbolID(7, 1001)).name("ACME").instrument(instrument).tickSize(tickSize);
    return symbol;
}

// acmeSymbol() with the quote.
inline std::shared_ptr<const SymbolInfo> makeSymbol(double tickSize = 0.01, const Quote& quote = {}) {
    return acmeSymbol(tickSize).quote(quote).shared();
}

// The symbol's instrument priced for risk by the given prices.
inline void pricedForRisk(SymbolInfo::Fields& fields, std::optional<PriceForRiskType> type) {
    auto instrument = std::make_shared<Instrument>(*fields.instrument);
    instrument->priceTypeForRisk = type;
    fields.instrument = instrument;
}

// A route that allows the given validities for one order type.
inline std::shared_ptr<const Route> routeAllowing(OrderType type, std::vector<OrderValidity> validities) {
    auto route = std::make_shared<Route>();
    route->routeID = 7;
    route->validitiesForOrderTypes[type] = std::move(validities);
    return route;
}

} // namespace quantelo::testing_trading
