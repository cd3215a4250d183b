// The tick bands of a symbol: which band a price lies in, and rounding and
// scaling by the tick size. Decimal arithmetic never throws: a missing or zero
// tick gives NaN or leaves the price as it is.
#include "instruments/SymbolInfo.h"

#include "foundation/numbers/NotANumber.h"
#include "foundation/numbers/StepRounding.h"

#include <cmath>
#include <limits>

namespace quantelo {

// The last band whose low limit is not above the price, which relies on the bands being sorted by
// rising low limit. With limits 0, 10 and 100, a price of 10 gives 1 and 250 gives 2. No bands, or
// a positive price below the first band, gives -1. Zero and negative prices give 0 even when there
// are no bands, so a caller must rule out an empty list before it indexes with the result.
int SymbolInfo::tickGroupIndex(double price) const {
    if (price <= 0) {
        return 0;
    }
    const auto& bands = fields_.variableTickSizes;
    if (bands.empty() || bands.front().lowLimit() > price) {
        return -1;
    }
    for (std::size_t j = 1; j < bands.size(); ++j) {
        if (bands[j].lowLimit() > price) {
            return static_cast<int>(j) - 1;
        }
    }
    return static_cast<int>(bands.size()) - 1;
}

// The pointer refers into the symbol's own fields, so it must not outlive them or a change to
// them. It is null when the price has no band and the symbol has no default group.
const VariableTickGroup* SymbolInfo::tickGroupForPrice(double price) const {
    const auto& bands = fields_.variableTickSizes;
    const VariableTickGroup* fallback = fields_.defaultTickGroup ? &*fields_.defaultTickGroup : nullptr;
    // Both tests must precede the index lookup: an empty list could still yield index 0, and NaN
    // fails every comparison there and would end in the last band.
    if (bands.empty() || std::isnan(price)) {
        return fallback;
    }
    const int index = tickGroupIndex(price);
    // A price below the first band has no band of its own.
    if (index < 0) {
        return fallback;
    }
    return &bands[static_cast<std::size_t>(index)];
}

// Finds the band like tickGroupForPrice but treats low prices differently: a negative price gets
// the default group here, while the double version gives it the first band.
const VariableTickGroup* SymbolInfo::tickGroupForDecimalPrice(const Decimal& price) const {
    const auto& bands = fields_.variableTickSizes;
    const VariableTickGroup* fallback = fields_.defaultTickGroup ? &*fields_.defaultTickGroup : nullptr;
    if (bands.empty() || price.isNaN() || price < Decimal::zero()) {
        return fallback;
    }
    if (price < bands.front().lowLimitDN()) {
        return fallback;
    }
    for (std::size_t j = 1; j < bands.size(); ++j) {
        if (bands[j].lowLimitDN() > price) {
            return &bands[j - 1];
        }
    }
    return &bands.back();
}

// Rounds to the nearest multiple of the tick size, counted from zero and not from the band's low
// limit: 10.13 with a tick of 0.05 is 202.6 steps, rounded to 203, so 10.15. The band is chosen
// from the price before rounding.
std::optional<Decimal> SymbolInfo::roundDecimalPrice(const std::optional<Decimal>& price,
                                                     bool useVariableTicks) const {
    if (!price || price->isNaN()) {
        return price;
    }
    const VariableTickGroup* group = useVariableTicks
                                         ? tickGroupForDecimalPrice(*price)
                                         : (fields_.defaultTickGroup ? &*fields_.defaultTickGroup : nullptr);
    if (!group) {
        return price;
    }
    const Decimal& step = group->tickSizeDN();
    if (step.isNaN() || step.isZero() || price->isZero()) {
        return price;
    }
    return price->dividing(step).rounded(0, Decimal::RoundingMode::plain).multiplying(step);
}

// Scales by the default group alone; the variable bands play no part, so the result does not
// depend on a price level.
Decimal SymbolInfo::multiplyByTickSize(const Decimal& value) const {
    if (!fields_.defaultTickGroup) {
        return Decimal::notANumber();
    }
    return value.multiplying(fields_.defaultTickGroup->tickSizeDN());
}

Decimal SymbolInfo::divideByTickSize(const Decimal& value) const {
    if (!fields_.defaultTickGroup) {
        return Decimal::notANumber();
    }
    return value.dividing(fields_.defaultTickGroup->tickSizeDN());
}

Decimal SymbolInfo::ticksToPoints(const Decimal& ticks) const { return multiplyByTickSize(ticks); }

// Gives a fractional count when the points are not a multiple of the tick: 0.6 points at a tick of
// 0.25 are 2.4 ticks.
Decimal SymbolInfo::pointsToTicks(const Decimal& points) const {
    if (fields_.defaultTickGroup && fields_.defaultTickGroup->tickSizeDN().isZero()) {
        return Decimal::notANumber();
    }
    return divideByTickSize(points);
}

} // namespace quantelo

namespace quantelo {

namespace {

Decimal roundedToWhole(const Decimal& value) { return value.rounded(0, Decimal::RoundingMode::plain); }

} // namespace

// Without a group for the price, the precision is that of a default-constructed VariableTickGroup.
int SymbolInfo::pricePrecision(double price) const {
    const VariableTickGroup* group = tickGroupForPrice(price);
    return group ? group->precision() : VariableTickGroup().precision();
}

int SymbolInfo::pricePrecisionOrZero(std::optional<double> price) const {
    return price ? pricePrecision(*price) : 0;
}

double SymbolInfo::roundPrice(double price, bool useVariableTicks) const {
    const VariableTickGroup* group = useVariableTicks
                                         ? tickGroupForPrice(price)
                                         : (fields_.defaultTickGroup ? &*fields_.defaultTickGroup : nullptr);
    // A tick size of 0 offers no step to round to, so the price is returned as it came.
    if (!group || group->tickSize() == 0) {
        return price;
    }
    return Utils::roundToStep(price, group->tickSize());
}

// Counts the whole ticks below a price by walking down from its band to the first one, each
// stretch divided by that band's own tick. With bands from 0 (tick 0.5) and from 10 (tick 1), a
// price of 13 gives 3 + 20 = 23.
double SymbolInfo::ticksForPrice(double price) const {
    if (std::isnan(price)) {
        return kNaN;
    }
    const auto& bands = fields_.variableTickSizes;
    if (bands.empty()) {
        if (!fields_.defaultTickGroup) {
            return kNaN;
        }
        // The small addend lifts a quotient that binary arithmetic left just under a half, so that
        // it rounds up.
        return std::round((price + 1e-12) / fields_.defaultTickGroup->tickSize());
    }
    const int index = tickGroupIndex(price);
    if (index < 0) {
        return 0;
    }
    double total = 0;
    double x = price;
    for (int k = index; k >= 0; --k) {
        const auto& band = bands[static_cast<std::size_t>(k)];
        // Raising the dividend and shrinking the divisor both push the quotient slightly up
        // against binary error. The tick size must stay far above 1e-12 for this to be negligible.
        // Rounding waits until the sum is complete, so the fractions of the bands are not rounded
        // one by one.
        total += ((x - band.lowLimit()) + 1e-12) / (band.tickSize() - 1e-12);
        x = band.lowLimit();
    }
    return std::round(total);
}

// Walks the bands as ticksForPrice does but without the nudges and the final rounding, so a price
// between ticks keeps its fraction: 13.5 in that example gives 23.5.
double SymbolInfo::exactTicksForPrice(double price) const {
    if (std::isnan(price)) {
        return kNaN;
    }
    const auto& bands = fields_.variableTickSizes;
    if (bands.empty()) {
        return fields_.defaultTickGroup ? price / fields_.defaultTickGroup->tickSize() : kNaN;
    }
    const int index = tickGroupIndex(price);
    if (index < 0) {
        return 0;
    }
    double total = 0;
    double x = price;
    for (int k = index; k >= 0; --k) {
        const auto& band = bands[static_cast<std::size_t>(k)];
        total += (x - band.lowLimit()) / band.tickSize();
        x = band.lowLimit();
    }
    return total;
}

// Turns a tick count back into a price by using up the bands from the lowest. With bands from 0
// (tick 0.5) and from 10 (tick 1), 23 ticks fill the 20 of the first band, and the other 3 lead to
// 13.
double SymbolInfo::priceForTicks(double ticks) const {
    const auto& bands = fields_.variableTickSizes;
    if (bands.empty()) {
        return fields_.defaultTickGroup ? fields_.defaultTickGroup->tickSize() * ticks : kNaN;
    }
    double total = 0;
    double remaining = ticks;
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const auto& band = bands[k];
        if (k + 1 < bands.size()) {
            const auto& next = bands[k + 1];
            // The number of ticks the band spans.
            const double span =
                std::round(((next.lowLimit() - band.lowLimit()) + 1e-9) / (band.tickSize() - 1e-9));
            // A count that exactly fills the band ends here, at the next band's low limit. A
            // negative count also ends here, in the first band, and extends its tick size
            // downwards.
            if (span >= remaining) {
                return total + remaining * band.tickSize();
            }
            remaining -= span;
            total = next.lowLimit();
        } else if (remaining > 0) {
            // The last band has no upper limit, so it takes whatever count is left.
            total += remaining * band.tickSize();
        }
    }
    return total;
}

// Going through the tick count lets a shift cross bands of different tick size: with bands from 0
// (tick 0.5) and from 10 (tick 1), 9.5 plus 3 ticks is 19 + 3 = 22 ticks, which is 12. The count
// is whole, so a price between ticks is also moved onto a tick.
double SymbolInfo::shiftPrice(double price, double ticks) const {
    return priceForTicks(ticksForPrice(price) + ticks);
}

// Sums the bands upwards instead of down from the price's band, and needs no nudges because the
// arithmetic is decimal. Only the final sum is rounded to a whole tick.
Decimal SymbolInfo::ticksForDecimalPrice(const Decimal& price) const {
    if (price.isNaN()) {
        return Decimal::notANumber();
    }
    const auto& bands = fields_.variableTickSizes;
    if (bands.empty()) {
        if (!fields_.defaultTickGroup) {
            return Decimal::notANumber();
        }
        return roundedToWhole(price.dividing(fields_.defaultTickGroup->tickSizeDN()));
    }
    Decimal total = Decimal::zero();
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const auto& band = bands[k];
        if (k + 1 < bands.size()) {
            const auto& next = bands[k + 1];
            // A price equal to the next low limit is finished in the lower band; the count is the
            // same as if the next band had been entered with nothing left.
            if (!(next.lowLimitDN() < price)) {
                return roundedToWhole(
                    total.adding(price.subtracting(band.lowLimitDN()).dividing(band.tickSizeDN())));
            }
            total =
                total.adding(next.lowLimitDN().subtracting(band.lowLimitDN()).dividing(band.tickSizeDN()));
        } else if (band.lowLimitDN() < price) {
            total = total.adding(price.subtracting(band.lowLimitDN()).dividing(band.tickSizeDN()));
        }
    }
    return roundedToWhole(total);
}

Decimal SymbolInfo::decimalPriceForTicks(const Decimal& ticks) const {
    if (ticks.isNaN()) {
        return Decimal::notANumber();
    }
    const auto& bands = fields_.variableTickSizes;
    if (bands.empty()) {
        return fields_.defaultTickGroup ? ticks.multiplying(fields_.defaultTickGroup->tickSizeDN())
                                        : Decimal::notANumber();
    }
    Decimal total = Decimal::zero();
    Decimal remaining = ticks;
    for (std::size_t k = 0; k < bands.size(); ++k) {
        const auto& band = bands[k];
        if (k + 1 < bands.size()) {
            const auto& next = bands[k + 1];
            const Decimal span = next.lowLimitDN().subtracting(band.lowLimitDN()).dividing(band.tickSizeDN());
            // A span that cannot be computed, as with a zero tick size, ends the walk here instead
            // of spreading into the remaining count.
            if (span.isNaN()) {
                return Decimal::notANumber();
            }
            // The span is compared unrounded, unlike in priceForTicks, so a band whose width is
            // not a whole number of ticks counts with its fraction.
            if (!(span < remaining)) {
                return total.adding(remaining.multiplying(band.tickSizeDN()));
            }
            remaining = remaining.subtracting(span);
            total = next.lowLimitDN();
        } else if (remaining > Decimal::zero()) {
            total = total.adding(remaining.multiplying(band.tickSizeDN()));
        }
    }
    return total;
}

// The price is first rounded to a whole tick count, so even a shift by 0 can move it: at a tick of
// 0.5, 9.7 is 19.4 ticks, becomes 19 and returns as 9.5.
Decimal SymbolInfo::shiftDecimalPrice(const Decimal& price, const Decimal& ticks) const {
    if (price.isNaN() || ticks.isNaN()) {
        return Decimal::notANumber();
    }
    return decimalPriceForTicks(ticksForDecimalPrice(price).adding(ticks));
}

// The size of the move without its sign, measured from the price as given and not from its rounded
// tick. At a tick of 0.5, 9.7 shifted by 1 tick becomes 10, so the distance is 0.3.
Decimal SymbolInfo::priceDistance(const Decimal& price, const Decimal& ticks) const {
    if (price.isNaN() || ticks.isNaN()) {
        return Decimal::notANumber();
    }
    const Decimal shifted = shiftDecimalPrice(price, ticks);
    if (shifted.isNaN()) {
        return shifted;
    }
    return shifted < price ? price.subtracting(shifted) : shifted.subtracting(price);
}

} // namespace quantelo
