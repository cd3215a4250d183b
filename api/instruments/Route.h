#pragma once

#include <cstdint>
#include <string>

namespace quantelo {

// A trading route.
struct Route {
    // The route's trade-mode option set; bit value 2 is the trading flag.
    static constexpr std::uint64_t kTradingFlag = 2;

    std::string name;
    std::uint64_t tradeMode = 0;

    bool allowsTrading() const { return (tradeMode & kTradingFlag) != 0; }
};

} // namespace quantelo
