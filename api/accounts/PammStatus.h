#pragma once

#include "protocol/AccountEnums.h"

#include <cstdint>
#include <map>
#include <string>

namespace quantelo {

// One investor of an investment pool.
struct PammInvestor {
    std::int64_t investorID = 0;
    std::string investorName;
    std::string email;
    // Server time values.
    std::int64_t joinDate = 0;
    std::int64_t exitDate = 0;
    std::int64_t shareCount = 0;
    double joinPrice = 0.0;
    double joinAmount = 0.0;
    double exitPrice = 0.0;
    double exitAmount = 0.0;
    std::int64_t reinvestCycles = 0;
    bool reinvestProfit = false;
};

// The state of an investment pool (a fund account) and its investors.
struct PammStatus {
    std::int64_t accountID = 0;
    // The kind of the last status message.
    PammStatusMode mode = PammStatusMode::null;
    std::string currency;
    // Investors by investorID.
    std::map<std::int64_t, PammInvestor> investors;
};

} // namespace quantelo
