#pragma once

#include "accounts/AccountRules.h"
#include "protocol/AccountEnums.h"

#include <cstdint>
#include <string>

namespace quantelo {

// A trading account. Shared between queues as std::shared_ptr<const Account>:
// not changed once shared.
struct Account {
    // Bit 0 of accountVisibilityFlag: the account is the user's own.
    static constexpr std::int64_t kOwnAccountFlag = 1;

    std::int64_t id = 0;
    std::string name;
    AccountRules rules;
    std::int64_t accountVisibilityFlag = 0;
    AccountTradingStatus tradingStatus = AccountTradingStatus::none;
    StopTradingReason stopTradingReason = StopTradingReason::none;
    // The spread plan that prices this account's quotes; -1 for none.
    std::int64_t spreadPlanID = -1;

    bool isOwnAccount() const { return (accountVisibilityFlag & kOwnAccountFlag) != 0; }
};

} // namespace quantelo
