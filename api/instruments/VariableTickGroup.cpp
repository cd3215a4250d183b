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

const VariableTickGroup::Decimals& VariableTickGroup::zeroDecimals() {
    static const Decimals decimals;
    return decimals;
}

VariableTickGroup::Decimals& VariableTickGroup::editDecimals() {
    // Always a block of its own: other bands, possibly read on other threads,
    // may share the current one (a count of holders read here would not
    // order their reads before this change). Bands change while being made,
    // seldom after.
    decimals_ = std::make_shared<Decimals>(decimals());
    return *decimals_;
}

VariableTickGroup::VariableTickGroup(double lowLimit, double tickSize, double tickCost)
    : lowLimit_(lowLimit), tickSize_(tickSize), tickCost_(tickCost),
      precision_(Utils::decimalPlaces(tickSize)),
      decimals_(std::make_shared<Decimals>(
          Decimals{decimalOf(lowLimit), decimalOf(tickSize), decimalOf(tickCost)})) {}

void VariableTickGroup::setLowLimit(double value) {
    lowLimit_ = value;
    editDecimals().lowLimit = decimalOf(value);
}

void VariableTickGroup::setTickSize(double value) {
    tickSize_ = value;
    editDecimals().tickSize = decimalOf(value);
    precision_ = Utils::decimalPlaces(value);
}

void VariableTickGroup::setTickCost(double value) {
    tickCost_ = value;
    editDecimals().tickCost = decimalOf(value);
}

} // namespace quantelo
