/*
 * Looks up an investor's account by its id and tracks which way a total return last moved.
 */
#include "trading/PortfolioRecords.h"

#include "accounts/AccountLookups.h"

#include <cmath>

namespace quantelo {

std::shared_ptr<const Account> PortfolioInvestor::account(const AccountLookups& cache) const {
    return cache.accountWithID(accountID_);
}

// Starting from NaN, setting 5, 7, 7 gives no direction, then 1, then still 1.
void PortfolioRealtimeData::setTotalReturn(double value) {
    const double old = totalReturn_;
    totalReturn_ = value;
    if (std::isnan(value)) {
        direction_.reset();
    } else if (!std::isnan(old) && old != value) {
        direction_ = value > old ? 1 : -1;
    }
}

} // namespace quantelo
