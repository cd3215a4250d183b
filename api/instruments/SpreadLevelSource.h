#pragma once

#include "protocol/AssetEnums.h"

#include <cstdint>
#include <memory>

namespace quantelo {

class Instrument;
class SymbolInfo;

// A level of a spread plan as the quote and the depth book use it: the shifts
// it applies and its own computation of the ask and bid shown to the user. The
// trading model's spread level implements it.
class ISpreadLevel {
public:
    virtual ~ISpreadLevel() = default;
    virtual double bidShift() const = 0;
    virtual double askShift() const = 0;
    virtual SpreadMode spreadMode() const = 0;
    virtual SpreadMeasure spreadMeasure() const = 0;
    // The ask (bid) shown under the level, from a real ask and bid; NaN when a
    // needed input is NaN; rounded to the symbol's tick when asked.
    virtual double askPrice(const SymbolInfo& symbol, bool roundToTick, double ask, double bid) const = 0;
    virtual double bidPrice(const SymbolInfo& symbol, bool roundToTick, double ask, double bid) const = 0;
};

// Where quotes find the spread level that an account's spread plan applies to
// an instrument: the session's spread plan store, which its symbols reach
// through their SymbolEnvironment; tests hand their own. Safe from any thread.
class SpreadLevelSource {
public:
    virtual ~SpreadLevelSource() = default;
    // The level of the instrument for the account; -1 stands for no account.
    virtual std::shared_ptr<const ISpreadLevel> spreadLevel(const Instrument& instrument,
                                                            std::int64_t accountID) const = 0;
};

} // namespace quantelo
