#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace quantelo {

// The positions bar's six texts in the market depth snapshot (the record its
// positionsBarTest holds): the break-even and average open prices, the buy,
// sell and buy/sell group quantities and the P/L. Each is empty in a new one.
class PositionsBarTest {
public:
    std::string breakEven;
    std::string avgOpenPrice;
    std::string buyQty;
    std::string sellQty;
    std::string buySellQty;
    std::string pl;

    // "breakEven", "avgOpenPrice", "buyQty", "sellQty", "buySellQty", "pl".
    nlohmann::json toJson() const;
    // All six keys as strings; none when one is missing or not a string.
    static std::optional<PositionsBarTest> fromJson(const nlohmann::json& object);

    bool operator==(const PositionsBarTest&) const = default;
};

} // namespace quantelo
