/*
 * Turns a raw bid and ask into the adjusted prices of one spread level. Both calculations first
 * ask unitOf() what one unit of shift or spread is worth, then apply the formula of the level's
 * mode, and finally pass the result through rounded(). With variable tick bands the sums are done
 * in tick counts and converted back to a price, since a tick has no single size there. The two
 * methods mirror each other, so a change to a mode in one usually needs its counterpart in the
 * other.
 */
#include "trading/SpreadLevel.h"

#include "foundation/numbers/NotANumber.h"
#include "foundation/numbers/StepRounding.h"
#include "instruments/SymbolInfo.h"

#include <cmath>
#include <limits>

namespace quantelo {

namespace {

// The unit of the level's numbers on the symbol, and whether they count ticks
// across variable bands.
struct Unit {
    double size = 1.0;
    bool variable = false;
};

Unit unitOf(const SpreadLevel& level, const SymbolInfo& symbol) {
    // Other measures get size 1, so the formulas add shifts and spread directly as price amounts.
    if (level.measure != SpreadMeasure::pips) {
        return {};
    }
    const auto& group = symbol.defaultTickGroup();
    Unit unit;
    // A NaN size carries through the fixed-size formulas and makes their result NaN.
    unit.size = group ? group->tickSize() : kNaN;
    unit.variable = !symbol.variableTickSizes().empty();
    return unit;
}

bool inBasisPoints(SpreadMeasure measure) {
    return measure == SpreadMeasure::basisPoints || measure == SpreadMeasure::basisPointsPostExecution;
}

double rounded(const SymbolInfo& symbol, bool round, double price) {
    if (!round || std::isnan(price)) {
        return price;
    }
    // The band is chosen by the adjusted price, not the raw one; a price without a tick group is
    // returned unrounded.
    const auto* group = symbol.tickGroupForPrice(price);
    return group ? Utils::roundToStep(price, group->tickSize()) : price;
}

} // namespace

double SpreadLevel::calculateAsk(const SymbolInfo& symbol, bool round, double ask, double bid) const {
    const Unit u = unitOf(*this, symbol);
    const double S = spread;
    const double AS = askShiftValue;
    const double BS = bidShiftValue;
    // Stays NaN for a mode value that matches no case.
    double result = kNaN;
    switch (mode) {
    case SpreadMode::limen: {
        if (std::isnan(ask) || std::isnan(bid)) {
            return kNaN;
        }
        if (u.variable) {
            const double tA = symbol.ticksForPrice(ask) + AS;
            const double tB = symbol.ticksForPrice(bid) + BS;
            // d is what the shifted spread has beyond the required one. When negative, the ask
            // rises by half the shortfall and calculateBid lowers the bid by the other half. With
            // tick 0.01, no shifts, spread 4, ask 100.02 and bid 100.00, d is -0.02, so the ask
            // becomes 100.03 and the bid 99.99.
            const double d = tA - tB - S;
            result = symbol.priceForTicks(d < 0 ? tA - d / 2 : tA);
        } else {
            const double a = ask + u.size * AS;
            const double b = bid + u.size * BS;
            const double d = a - b - u.size * S;
            result = d >= 0 ? a : a - d / 2;
        }
        break;
    }
    case SpreadMode::bidAsk:
        if (std::isnan(ask) || std::isnan(bid)) {
            return kNaN;
        }
        // Half the spread above the midpoint of the shifted prices, whatever the raw spread was:
        // 100.02 and 100.00 with spread 4 and tick 0.01 give 100.01 + 0.02 = 100.03.
        result = u.variable ? symbol.priceForTicks(
                                  (symbol.ticksForPrice(ask) + AS + symbol.ticksForPrice(bid) + BS + S) / 2)
                            : (ask + u.size * AS + bid + u.size * BS + u.size * S) / 2;
        break;
    case SpreadMode::bid:
        if (std::isnan(bid)) {
            return kNaN;
        }
        // The ask is built from the bid alone, so a NaN raw ask does no harm in this mode.
        result = u.variable ? symbol.shiftPrice(bid, BS + S) : bid + u.size * BS + u.size * S;
        break;
    case SpreadMode::null:
    case SpreadMode::notFixed:
    case SpreadMode::ask:
        if (std::isnan(ask)) {
            return kNaN;
        }
        if (inBasisPoints(measure)) {
            // One basis point is a ten-thousandth of the price: a shift of 5 on an ask of 200 adds
            // 0.10.
            result = ask + ask * AS / 10000;
        } else {
            result = u.variable ? symbol.shiftPrice(ask, AS) : ask + u.size * AS;
        }
        break;
    }
    return rounded(symbol, round, result);
}

double SpreadLevel::calculateBid(const SymbolInfo& symbol, bool round, double ask, double bid) const {
    const Unit u = unitOf(*this, symbol);
    const double S = spread;
    const double AS = askShiftValue;
    const double BS = bidShiftValue;
    double result = kNaN;
    switch (mode) {
    case SpreadMode::limen: {
        if (std::isnan(ask) || std::isnan(bid)) {
            return kNaN;
        }
        if (u.variable) {
            const double tA = symbol.ticksForPrice(ask) + AS;
            const double tB = symbol.ticksForPrice(bid) + BS;
            const double d = tA - tB - S;
            result = symbol.priceForTicks(d < 0 ? tB + d / 2 : tB);
        } else {
            const double a = ask + u.size * AS;
            const double b = bid + u.size * BS;
            const double d = a - b - u.size * S;
            result = d >= 0 ? b : b + d / 2;
        }
        break;
    }
    case SpreadMode::bidAsk:
        if (std::isnan(ask) || std::isnan(bid)) {
            return kNaN;
        }
        result = u.variable ? symbol.priceForTicks(
                                  (symbol.ticksForPrice(ask) + AS + symbol.ticksForPrice(bid) + BS - S) / 2)
                            : (ask + u.size * AS + bid + u.size * BS - u.size * S) / 2;
        break;
    case SpreadMode::ask:
        if (std::isnan(ask)) {
            return kNaN;
        }
        // Mirror of the bid mode: the ask gets only its shift, and the bid sits the full spread
        // below that.
        result = u.variable ? symbol.shiftPrice(ask, AS - S) : ask + u.size * AS - u.size * S;
        break;
    case SpreadMode::null:
    case SpreadMode::notFixed:
    case SpreadMode::bid:
        if (std::isnan(bid)) {
            return kNaN;
        }
        if (inBasisPoints(measure)) {
            // The bid shift lowers the bid, where the ask shift raises the ask.
            result = bid - bid * BS / 10000;
        } else {
            result = u.variable ? symbol.shiftPrice(bid, BS) : bid + u.size * BS;
        }
        break;
    }
    return rounded(symbol, round, result);
}

} // namespace quantelo
