#pragma once

#include "trading/MarketOperation.h"

#include <optional>
#include <string>

namespace quantelo {

// One execution (a fill) of the user's account: the common operation with the
// trade's id, money figures and venue. The order store fills it field by field;
// it keeps no invariants of its own.
class Trade : public MarketOperation {
public:
    std::int64_t tradeID = 0;
    double commission = 0;
    std::optional<double> grossPnL;
    std::string extID;
    std::string login;
    double externalPrice = 0;
    std::string exchange;
    double exposure = 0;
    double crossPrice = 0;
    double rebates = 0;
    Decimal tradeVolume;
    // Gross P/L plus commission when the trade message carries a gross P/L.
    std::optional<double> netPnL;
    std::optional<std::string> execVenue;
};

} // namespace quantelo
