/*
 * Answers what one risk-plan entry allows by layering its own values over those of its parents and
 * of the symbol. Most settings go through inherited(), which walks the parent chain to the first
 * entry that has a value and otherwise gives the default named in the getter. Lot limits never
 * look at the parent: they fall back from the entry to the symbol. Each lot is held twice, as a
 * plain number and as a Decimal, and the setters write both together.
 */
#include "trading/RiskPlanEntry.h"

#include "instruments/SymbolInfo.h"

#include <cmath>

namespace quantelo {

bool RiskPlanEntry::useSettledCashForStocksForOpenedPositionsInMA() const {
    return inherited(&RiskPlanEntry::_useSettledCashForStocksForOpenedPositionsInMA, bool(true));
}

bool RiskPlanEntry::useSettledCollateralForOpenedPositionsInMA() const {
    return inherited(&RiskPlanEntry::_useSettledCollateralForOpenedPositionsInMA, bool(true));
}

// Reads this entry alone: a value set on a parent has no effect here, unlike the two settled
// settings above.
bool RiskPlanEntry::useUnsettledCollateralInMA() const { return _useUnsettledCollateralInMA.value_or(false); }

bool RiskPlanEntry::useUnsettledCollateralInWA() const { return _useUnsettledCollateralInWA.value_or(false); }

std::int64_t RiskPlanEntry::optionType() const { return _optionType.value_or(-1); }

double RiskPlanEntry::strikePrice() const { return _strikePrice.value_or(0.0); }

// An entry explicitly set to NaN still counts as having a value, so it ends the walk and hides the
// parent's coefficient.
double RiskPlanEntry::marginCoef() const { return inherited(&RiskPlanEntry::_marginCoef, double(kNaN)); }

bool RiskPlanEntry::isShortable() const { return inherited(&RiskPlanEntry::_isShortable, bool(false)); }

InstrumentMarginType RiskPlanEntry::marginType() const {
    return inherited(&RiskPlanEntry::_marginType, InstrumentMarginType(InstrumentMarginType::MT));
}

// The cast matters: a bare -1 would deduce int, which conflicts with the int8_t of the field, and
// the template call would not compile.
std::int8_t RiskPlanEntry::hedgeMargin() const {
    return inherited(&RiskPlanEntry::_hedgeMargin, std::int8_t(-1));
}

double RiskPlanEntry::hedgedMarginCallCoef() const {
    return inherited(&RiskPlanEntry::_hedgedMarginCallCoef, double(kNaN));
}

MarginMode RiskPlanEntry::marginMode() const {
    return inherited(&RiskPlanEntry::_marginMode, MarginMode(MarginMode::useProfitLoss));
}

bool RiskPlanEntry::useOvernightMargin() const {
    return inherited(&RiskPlanEntry::_useOvernightMargin, bool(false));
}

bool RiskPlanEntry::positionCloseOnly() const {
    return inherited(&RiskPlanEntry::_positionCloseOnly, bool(false));
}

bool RiskPlanEntry::useLongShortMargin() const {
    return inherited(&RiskPlanEntry::_useLongShortMargin, bool(false));
}

bool RiskPlanEntry::isOpenPriceInMargin() const {
    return inherited(&RiskPlanEntry::_isOpenPriceInMargin, bool(false));
}

bool RiskPlanEntry::useSameCrossPriceforCloseOpen() const {
    return inherited(&RiskPlanEntry::_useSameCrossPriceforCloseOpen, bool(false));
}

double RiskPlanEntry::minimalLotForSymbol(const SymbolInfo& symbol) const {
    if (!std::isnan(minimalLot_)) {
        return minimalLot_;
    }
    // A symbol lot of zero, below zero or NaN fails the test and counts as absent.
    const auto& own = symbol.minimalLot();
    if (own && *own > 0) {
        return *own;
    }
    return kNaN;
}

// Makes the same choice as minimalLotForSymbol, but also needs the symbol's decimal. When that is
// missing the result is the entry's own decimal, which is NaN if no lot was set.
Decimal RiskPlanEntry::minimalLotBDForSymbol(const SymbolInfo& symbol) const {
    const auto& own = symbol.minimalLot();
    if (std::isnan(minimalLot_) && symbol.minimalLotBD() && own && *own > 0) {
        return *symbol.minimalLotBD();
    }
    return minimalLotBD_;
}

void RiskPlanEntry::setMinimalLot(double value) {
    if (value < 0) {
        minimalLot_ = kNaN;
        minimalLotBD_ = Decimal::notANumber();
        return;
    }
    // Zero is kept as a real lot, so it takes precedence over the symbol's.
    minimalLot_ = value;
    // Rounding drops binary noise: the double nearest 0.1 is slightly above it, and at 10 places
    // it becomes exactly 0.1.
    minimalLotBD_ = Decimal::fromDouble(value).rounded(10, Decimal::RoundingMode::plain);
}

std::int64_t RiskPlanEntry::maxLotForSymbol(const SymbolInfo& symbol) const {
    if (maxLot_ != kNoLimit) {
        return maxLot_;
    }
    const auto& own = symbol.maxLot();
    if (own && *own >= 1) {
        return *own;
    }
    return kNoLimit;
}

Decimal RiskPlanEntry::maxLotBDForSymbol(const SymbolInfo& symbol) const {
    const auto& own = symbol.maxLot();
    if (maxLot_ == kNoLimit && symbol.maxLotBD() && own && *own >= 1) {
        return *symbol.maxLotBD();
    }
    return maxLotBD_;
}

void RiskPlanEntry::setMaxLot(std::int64_t value) {
    // Zero stays a limit of zero; only negative values lift the limit.
    maxLot_ = value < 0 ? kNoLimit : value;
    // Taken from the stored value, not the argument, so after setMaxLot(-1) the decimal is the
    // largest 64-bit integer and no longer NaN.
    maxLotBD_ = Decimal::fromSigned(maxLot_);
}

RiskPlanEntry RiskPlanEntry::copy() const {
    // The copy's optional settings start unset, so inherited getters on it answer from the shared
    // parent, even where this entry has its own value.
    RiskPlanEntry result;
    result.routeID = routeID;
    result.instrumentTypeID = instrumentTypeID;
    result.instrumentID = instrumentID;
    result.tradableID = tradableID;
    result.contractID = contractID;
    result.productType = productType;
    result.allowOvernightTrading = allowOvernightTrading;
    result.parentRiskPlanEntry = parentRiskPlanEntry;
    result.allowWithdrawalUnrealizedProfit = allowWithdrawalUnrealizedProfit;
    return result;
}

bool operator==(const RiskPlanEntry& a, const RiskPlanEntry& b) {
    if (a.routeID != b.routeID || a.instrumentTypeID != b.instrumentTypeID ||
        a.instrumentID != b.instrumentID || a.tradableID != b.tradableID || a.contractID != b.contractID ||
        a.productType != b.productType || a.allowOvernightTrading != b.allowOvernightTrading) {
        return false;
    }
    // The recursion ends here, once either chain runs out; chains of different length are unequal.
    if (!a.parentRiskPlanEntry || !b.parentRiskPlanEntry) {
        return !a.parentRiskPlanEntry && !b.parentRiskPlanEntry;
    }
    return *a.parentRiskPlanEntry == *b.parentRiskPlanEntry;
}

} // namespace quantelo
