/*
 * Derives figures from the server's numbers for one asset: told amounts are carried along with the
 * open profit, and the risk plan's margin turns into buying power and leverage. The carrying
 * methods need just the told figure and their argument. The plan methods look the plan up again at
 * each call and answer from the first entry that fits, so the order of entries matters.
 */
#include "accounts/AssetAccount.h"

#include "accounts/Account.h"
#include "accounts/AccountLookups.h"
#include "foundation/numbers/NotANumber.h"
#include "messages/PlanMessages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

// An entry of the plan for every instrument: no route, instrument type,
// tradable, instrument or contract of its own.
bool isDefaultEntry(const RiskPlanEntryGroup& entry) {
    return entry.routeID == -1 && entry.instrumentTypeID == -1 && entry.tradableID == -1 &&
           entry.instrumentID == -1 && entry.contractID == -1;
}

// The first initial margin of the entry's coefficients; NaN without one.
double initialMargin(const RiskPlanEntryGroup& entry) {
    if (entry.marginCoefficients.empty()) {
        return kNaN;
    }
    // An unset margin gives NaN too, which passes the callers' test for 0.0 and carries through
    // their division.
    return entry.marginCoefficients.front().initMarginCallSize.value_or(kNaN);
}

} // namespace

std::optional<double> AssetAccount::availableFundsAt(double grossPL) const {
    if (!toldAvailableFunds) {
        return std::nullopt;
    }
    const ToldFigure& told = *toldAvailableFunds;
    // Told 1000 at an open profit of 50, a profit of 30 now gives 1000 + (30 - 50) = 980.
    return told.valued() ? told.value + (grossPL - told.atGrossPL) : told.value;
}

std::optional<double> AssetAccount::withdrawalAt(double grossPL) const {
    if (!toldWithdrawal) {
        return std::nullopt;
    }
    const ToldFigure& told = *toldWithdrawal;
    if (!told.valued()) {
        return told.value;
    }
    // Both profits are capped at 0 before subtracting: told 500 at +20, a loss of 30 gives 500 +
    // (-30 - 0) = 470, while a rise to +60 leaves 500.
    return std::max(0.0, told.value + (std::min(grossPL, 0.0) - std::min(told.atGrossPL, 0.0)));
}

std::optional<double> AssetAccount::buyingPower(const Account& account, const AccountLookups& cache) const {
    const auto plan = cache.riskPlanWithID(account.riskPlanID);
    if (!plan) {
        return std::nullopt;
    }
    for (const auto& entry : plan->riskPlanEntries) {
        if (!isDefaultEntry(entry)) {
            continue;
        }
        // Tested before the margin is read, so an account without funds gets 0 even where the
        // margin is missing.
        if (availableFunds == 0.0) {
            return 0.0;
        }
        // A margin of 0 buys no finite amount: NaN rather than infinity.
        const double margin = initialMargin(entry);
        return margin == 0.0 ? kNaN : availableFunds / margin;
    }
    return std::nullopt;
}

std::optional<double> AssetAccount::leverage(const Account& account, const AccountLookups& cache) const {
    const auto plan = cache.riskPlanWithID(account.riskPlanID);
    if (!plan) {
        return std::nullopt;
    }
    for (const auto& entry : plan->riskPlanEntries) {
        // Unlike buyingPower, this also demands product type 0, and an entry with no product type
        // counts as 0. A margin of 0.05 then gives 20.
        if (!isDefaultEntry(entry) || entry.productType.value_or(0) != 0) {
            continue;
        }
        const double margin = initialMargin(entry);
        return margin == 0.0 ? kNaN : 1.0 / margin;
    }
    return std::nullopt;
}

} // namespace quantelo
