// The tick bands of a symbol: which band a price lies in, and rounding and
// scaling by the tick size. Decimal arithmetic never throws: a missing or zero
// tick gives NaN or leaves the price as it is.
#include "instruments/SymbolInfo.h"

#include <cmath>

namespace quantelo {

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

const VariableTickGroup* SymbolInfo::tickGroupForPrice(double price) const {
    const auto& bands = fields_.variableTickSizes;
    const VariableTickGroup* fallback = fields_.defaultTickGroup ? &*fields_.defaultTickGroup : nullptr;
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

} // namespace quantelo
