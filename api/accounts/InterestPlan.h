#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace quantelo {

class InterestsOnBalancePlanMessage;

// The interest rate on the balance in one asset, as a fraction.
struct Interest {
    std::int64_t assetId = 0;
    double interest = 0.0;
};

// A plan of interest paid or charged on balances, per asset.
struct InterestPlan {
    std::int64_t interestPlanId = 0;
    std::int64_t accountId = 0;
    std::string overview;
    std::string name;
    // Rates by asset id.
    std::map<std::int64_t, Interest> interestMap;

    // Takes the message's ids and texts and the rates it lists; assets the
    // message does not list keep their rates.
    void update(const InterestsOnBalancePlanMessage& message);
};

} // namespace quantelo
