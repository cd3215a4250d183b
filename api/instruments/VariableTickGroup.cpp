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

void VariableTickGroup::Decimals::updateUnitCost() {
    unitCost = tickSize.isZero() ? Decimal::zero() : tickCost.dividing(tickSize);
    unitCostValue = unitCost.doubleValue();
}

VariableTickGroup::VariableTickGroup(double lowLimit, double tickSize, double tickCost)
    : lowLimit_(lowLimit), tickSize_(tickSize), tickCost_(tickCost),
      precision_(Utils::decimalPlaces(tickSize)) {
    auto decimals = std::make_shared<Decimals>();
    decimals->lowLimit = decimalOf(lowLimit);
    decimals->tickSize = decimalOf(tickSize);
    decimals->tickCost = decimalOf(tickCost);
    decimals->updateUnitCost();
    decimals_ = std::move(decimals);
}

void VariableTickGroup::setLowLimit(double value) {
    lowLimit_ = value;
    editDecimals().lowLimit = decimalOf(value);
}

void VariableTickGroup::setTickSize(double value) {
    tickSize_ = value;
    setTickSizeDN(decimalOf(value));
    precision_ = Utils::decimalPlaces(value);
}

void VariableTickGroup::setTickCost(double value) {
    tickCost_ = value;
    setTickCostDN(decimalOf(value));
}

void VariableTickGroup::setTickSizeDN(const Decimal& value) {
    Decimals& decimals = editDecimals();
    decimals.tickSize = value;
    decimals.updateUnitCost();
}

void VariableTickGroup::setTickCostDN(const Decimal& value) {
    Decimals& decimals = editDecimals();
    decimals.tickCost = value;
    decimals.updateUnitCost();
}

} // namespace quantelo
