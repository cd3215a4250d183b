#pragma once

#include <cstdint>
#include <map>

namespace quantelo {

// One sub-account of a managed-account group and its fees.
struct MammSubAccount {
    // The server's code of the kind of management fee.
    std::int8_t managmentFeeType = 0;
    std::int64_t accountID = 0;
    double managmentFee = 0.0;
    double performanceFee = 0.0;
};

// A managed-account group: a counter account with fee-paying sub-accounts.
struct MammGroup {
    bool activateFee = false;
    std::int64_t mamGroupID = 0;
    std::int64_t counterAccountID = 0;
    std::int64_t userID = 0;
    std::int64_t assetID = 0;
    // Sub-accounts by account id.
    std::map<std::int64_t, MammSubAccount> mammSubAccounts;
};

} // namespace quantelo
