#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace quantelo {

// A level 1 quote of a symbol. Prices are absent until the server sent them.
struct Quote {
    std::optional<double> ask;
    std::optional<double> bid;
    std::optional<double> last;
    double volume = 0;
    std::optional<double> dailyChange; // absent when unknown

    // The price at which a buy (ask) or a sell (bid) executes for an account of
    // the spread plan (-1 for none); NaN while the side has no price. Spread
    // levels are not applied yet: the plain side price is answered.
    double askPrice(std::int64_t spreadPlanID = -1) const {
        (void)spreadPlanID;
        return ask.value_or(std::numeric_limits<double>::quiet_NaN());
    }
    double bidPrice(std::int64_t spreadPlanID = -1) const {
        (void)spreadPlanID;
        return bid.value_or(std::numeric_limits<double>::quiet_NaN());
    }
};

} // namespace quantelo
