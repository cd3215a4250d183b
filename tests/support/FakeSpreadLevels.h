#pragma once

#include "instruments/Instrument.h"
#include "instruments/SpreadLevelSource.h"
#include "instruments/SymbolInfo.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace quantelo {

// A spread level that adds its ask shift to the ask and takes its bid shift
// off the bid, in price units, rounded to the symbol's tick when asked.
class FakeSpreadLevel final : public ISpreadLevel {
public:
    double bidShiftValue = 0;
    double askShiftValue = 0;
    SpreadMode mode = SpreadMode::notFixed;
    SpreadMeasure measure = SpreadMeasure::currency;

    double bidShift() const override { return bidShiftValue; }
    double askShift() const override { return askShiftValue; }
    SpreadMode spreadMode() const override { return mode; }
    SpreadMeasure spreadMeasure() const override { return measure; }
    double askPrice(const SymbolInfo& symbol, bool roundToTick, double ask, double) const override {
        const double price = ask + askShiftValue;
        return roundToTick ? symbol.roundPrice(price, true) : price;
    }
    double bidPrice(const SymbolInfo& symbol, bool roundToTick, double, double bid) const override {
        const double price = bid - bidShiftValue;
        return roundToTick ? symbol.roundPrice(price, true) : price;
    }
};

// Levels by account id; every look-up is recorded.
class FakeSpreadLevelSource final : public SpreadLevelSource {
public:
    std::map<std::int64_t, std::shared_ptr<const ISpreadLevel>> levels;
    mutable std::vector<std::int64_t> askedAccounts;

    std::shared_ptr<const ISpreadLevel> spreadLevel(const Instrument&,
                                                    std::int64_t accountID) const override {
        askedAccounts.push_back(accountID);
        const auto found = levels.find(accountID);
        return found == levels.end() ? nullptr : found->second;
    }
};

} // namespace quantelo
