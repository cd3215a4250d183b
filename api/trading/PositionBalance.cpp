/*
 * Adds up the figures of a set of positions into one long, short and net view. Adding or removing
 * a position changes the map and then reruns a full pass over it, so the totals are not adjusted
 * step by step. The caller chooses server or account currency on each call, and the choice is not
 * stored, so it has to pass the same one each time for comparable totals. The remaining functions
 * are static helpers that filter, value or format a position's profit without touching the totals.
 */
#include "trading/PositionBalance.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "foundation/numbers/NumberFormatting.h"
#include "trading/Position.h"

#include <cmath>
#include <unordered_map>

namespace quantelo {

namespace {

// The per-instrument sums behind the current price.
struct PositionCollector {
    Decimal longQty;
    Decimal shortQty;
    double currentPrice = 0.0;
};

double amountTimesPrice(const Position& position) {
    return position.amount().doubleValue() * position.price().doubleValue();
}

} // namespace

// The entry is found by id alone, so a different copy of the position also removes it. The erase
// may release the last owner of the object passed in, so nothing may read it afterwards.
void PositionBalance::removePosition(const Position& position, bool inServerCurrency) {
    positions.erase(position.positionID);
    if (!positions.empty()) {
        recalculate(inServerCurrency);
    }
}

void PositionBalance::addPosition(const std::shared_ptr<const Position>& position, bool inServerCurrency) {
    // recalculate dereferences each stored pointer without a test, so a null one must not enter
    // the map.
    if (!position) {
        return;
    }
    positions[position->positionID] = position;
    recalculate(inServerCurrency);
}

// addPosition does not apply this test; the caller decides which positions enter the set.
bool PositionBalance::belongsTo(const Position& position, std::int64_t accountID, const SymbolID& symbolID) {
    return position.accountID == accountID && symbolID.isSameTradable(position.symbolID) &&
           position.productType != ProductType::corporateAction;
}

double PositionBalance::grossPlOf(const Position& position, bool inServerCurrency) {
    return inServerCurrency ? position.grossPnLServCurr : position.grossPnL;
}

int PositionBalance::moneyDecimals(const Account* account) {
    return account != nullptr && account->currentAsset
               ? static_cast<int>(account->currentAsset->assetPresission)
               : 2;
}

std::string PositionBalance::moneyPlText(std::optional<double> value, const Account* account,
                                         std::optional<std::string_view> unit) {
    // The nudge keeps binary rounding from costing a step: 0.1 + 0.7 is stored just under 0.8 and
    // would be cut to 0.79 with two decimals. None and NaN go to the formatter unchanged.
    if (value && !std::isnan(*value)) {
        *value += *value >= 0 ? 1e-9 : -1e-9;
    }
    return NumberFormatting::formatFloorToStep(value, std::nullopt, std::nullopt, unit, false,
                                               std::pow(10.0, -moneyDecimals(account)));
}

void PositionBalance::recalculate(bool inServerCurrency) {
    // Sums build up in locals that start at zero, so a rerun replaces the old totals instead of
    // adding to them.
    Decimal longSum;
    Decimal shortSum;
    double gross = 0, value = 0, longExposure = 0, shortExposure = 0, longCost = 0, shortCost = 0;
    double net = 0, ticks = 0;
    std::unordered_map<SymbolID, PositionCollector> collectors;

    for (const auto& [id, position] : positions) {
        (void)id;
        const Position& p = *position;
        const double positionGross = grossPlOf(p, inServerCurrency);
        const double exposure = inServerCurrency ? p.exposureValueServCurr : p.exposure;
        const double positionValueOf = inServerCurrency ? p.positionValueServCurr : p.positionValueAccCurr;
        // A position without a symbol id cannot be grouped by instrument; it
        // still counts in the sums.
        PositionCollector scratch;
        PositionCollector& collector = p.symbolID ? collectors[*p.symbolID] : scratch;
        if (p.operationType == MarketOperationType::buy) {
            collector.longQty = collector.longQty.adding(p.amount());
            // The collector keeps the price of the side that leads so far, and a tie goes to the
            // short side. A buy of 3 at a current price of 10, then a sell of 5 at 11, leaves 11
            // for both quantities.
            if (collector.shortQty < collector.longQty) {
                collector.currentPrice = p.currentPrice;
            }
            longSum = longSum.adding(p.amount());
            longExposure += exposure;
            longCost += amountTimesPrice(p);
        } else {
            collector.shortQty = collector.shortQty.adding(p.amount());
            if (!(collector.shortQty < collector.longQty)) {
                collector.currentPrice = p.currentPrice;
            }
            shortSum = shortSum.adding(p.amount());
            shortExposure += exposure;
            shortCost += amountTimesPrice(p);
        }
        // NaN differs from zero, so a position not valued yet passes this test.
        if (p.grossPnL != 0) {
            gross += positionGross;
        }
        value += positionValueOf;
        if (p.netPnL) {
            net += *p.netPnL;
        }
        if (p.PnLTicks) {
            ticks += *p.PnLTicks;
        }
    }

    longQty = longSum;
    shortQty = shortSum;
    grossPl = gross;
    plTicks = ticks;
    netPl = net;
    shortFullCost = shortCost;
    longFullCost = longCost;
    netPositionQty = longSum.subtracting(shortSum);
    positionValue = value;
    grossExposure = longExposure + shortExposure;

    const double netDouble = netPositionQty->doubleValue();
    // Equal long and short quantities have no breakeven price, and the division would be by zero.
    // Otherwise, 3 bought at 10 and 1 sold at 12 give (30 - 12) / 2 = 9.
    if (netDouble == 0) {
        breakevenPoint.reset();
    } else {
        breakevenPoint = (longCost - shortCost) / netDouble;
    }
    // A side without quantity yields 0 / 0, so its average is NaN rather than none.
    averageLong = longCost / longSum.doubleValue();
    averageShort = shortCost / shortSum.doubleValue();
    netExposure = longExposure - shortExposure;

    double weighted = 0;
    for (const auto& [symbolID, collector] : collectors) {
        (void)symbolID;
        weighted += collector.longQty.doubleValue() * collector.currentPrice +
                    collector.shortQty.doubleValue() * collector.currentPrice;
    }
    currentPrice = weighted / longSum.adding(shortSum).doubleValue();
}

} // namespace quantelo
