#include "instruments/VariableTickGroup.h"

#include "foundation/numbers/DecimalPlaces.h"

namespace quantelo {

namespace {
constexpr int kDecimalScale = 10;
}

Decimal VariableTickGroup::decimalOf(double value) {
    // Never throws: an inexact or unrepresentable value rounds or becomes NaN.
    return Decimal::fromDouble(value).rounded(kDecimalScale, Decimal::RoundingMode::plain);
}

void VariableTickGroup::setLowLimit(double value) {
    lowLimit_ = value;
    lowLimitDN_ = decimalOf(value);
}

void VariableTickGroup::setTickSize(double value) {
    tickSize_ = value;
    tickSizeDN_ = decimalOf(value);
    precision_ = Utils::decimalPlaces(value);
}

void VariableTickGroup::setTickCost(double value) {
    tickCost_ = value;
    tickCostDN_ = decimalOf(value);
}

} // namespace quantelo
