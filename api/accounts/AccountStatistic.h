#pragma once

#include <cstdint>
#include <map>

namespace quantelo {

// The sum of one operation-type code over a statistic period.
struct AccountOperationStatistic {
    // The server's operation-type code (not an EAccountOperationType).
    std::int16_t operationType = 0;
    double amount = 0.0;
};

// One statistic of an account over a period: the projected balance at its
// start and the sums of the operations by code.
struct AccountStatistic {
    // The kind of statistic; the account's period return reads type 0.
    std::int8_t type = 0;
    double beginProjectedBalance = 0.0;
    std::map<std::int16_t, AccountOperationStatistic> accountOperations;
};

} // namespace quantelo
