#pragma once

#include "instruments/SpreadLevelSource.h"
#include "protocol/AssetEnums.h"

#include <cstdint>
#include <optional>

namespace quantelo {

class SymbolInfo;

// One level of a spread plan: how the prices shown and traded are derived
// from the raw bid and ask of an instrument (of an instrument type, or the
// plan's default when instrumentiD is absent).
//
// In `pips` the shifts and the spread count ticks of the symbol's default tick
// group; when the symbol has variable tick bands they count whole ticks across
// the bands. Every other measure works in price units. A symbol without a
// default tick group has no pip size: a `pips` level then answers NaN.
class SpreadLevel final : public ISpreadLevel {
public:
    std::int64_t planID = -1;
    std::int64_t instrTypeID = -1;
    std::optional<std::int32_t> instrumentiD;
    double spread = 0.0;
    double bidShiftValue = 0.0;
    double askShiftValue = 0.0;
    SpreadMode mode = SpreadMode::null;
    SpreadMeasure measure = SpreadMeasure::null;

    // The adjusted ask and bid of the symbol from the raw ask and bid; NaN
    // when an input the mode needs is NaN. With `round` the result is brought
    // to the tick of the symbol's band at that price.
    double calculateAsk(const SymbolInfo& symbol, bool round, double ask, double bid) const;
    double calculateBid(const SymbolInfo& symbol, bool round, double ask, double bid) const;

    // --- ISpreadLevel
    double bidShift() const override { return bidShiftValue; }
    double askShift() const override { return askShiftValue; }
    SpreadMode spreadMode() const override { return mode; }
    SpreadMeasure spreadMeasure() const override { return measure; }
    double askPrice(const SymbolInfo& symbol, bool roundToTick, double ask, double bid) const override {
        return calculateAsk(symbol, roundToTick, ask, bid);
    }
    double bidPrice(const SymbolInfo& symbol, bool roundToTick, double ask, double bid) const override {
        return calculateBid(symbol, roundToTick, ask, bid);
    }
};

} // namespace quantelo
