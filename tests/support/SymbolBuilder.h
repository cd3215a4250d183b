#pragma once

#include "foundation/numbers/Decimal.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "instruments/VariableTickGroup.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo::test {

// Builds the SymbolInfo records of tests. The fields start as a default
// SymbolInfo::Fields (no instrument, route, tick group or quote, instrument id
// -1) and each setter sets what its name says:
//
//     auto symbol = SymbolBuilder().id(SymbolID(7, 1001)).name("ACME").tickSize(0.01).quote(q).shared();
//
// A test seeds a symbol's quote through quote() only, so how a symbol holds
// its quote is known here alone.
class SymbolBuilder {
public:
    SymbolBuilder& id(const SymbolID& symbolID);
    // The DefaultInstrumentID's instrument id.
    SymbolBuilder& instrumentID(std::int32_t instrumentID);
    SymbolBuilder& name(std::string name);
    SymbolBuilder& instrument(std::shared_ptr<const Instrument> instrument);
    // The instrument set so far (a blank one when none) with another type.
    SymbolBuilder& instrumentType(KXInstrumentType type);
    SymbolBuilder& route(std::shared_ptr<const Route> route);
    // What the symbol reads of its session (its risk plans, spread levels).
    SymbolBuilder& environment(std::shared_ptr<const SymbolEnvironment> environment);
    // The symbol's level 1 quote.
    SymbolBuilder& quote(const Quote& quote);
    // One tick size for every price, the tick cost equal to it, with the
    // price decimals when given.
    SymbolBuilder& tickSize(double size, std::optional<int> precision = std::nullopt);
    SymbolBuilder& tickGroup(std::optional<VariableTickGroup> group);
    // Tick sizes by price, ascending by their low limits.
    SymbolBuilder& tickBands(std::vector<VariableTickGroup> bands);
    SymbolBuilder& lotSize(Decimal units);
    // The lot size as the price formatting reads it.
    SymbolBuilder& lotSizeValue(double units);
    SymbolBuilder& lotStepPrecision(int decimals);
    SymbolBuilder& tradingMode(TradeMode mode);
    SymbolBuilder& tradeSessionStatusID(std::int64_t statusID);
    // Any other field.
    SymbolBuilder& with(const std::function<void(SymbolInfo::Fields&)>& adjust);

    const SymbolInfo::Fields& fields() const { return fields_; }
    SymbolInfo build() const;
    std::shared_ptr<SymbolInfo> shared() const;

private:
    SymbolInfo::Fields builtFields() const;

    SymbolInfo::Fields fields_;
    std::int32_t instrumentID_ = -1;
    std::optional<Quote> quote_;
};

} // namespace quantelo::test
