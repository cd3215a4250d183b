#pragma once

#include "protocol/InstrumentEnums.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace quantelo {

class ChartCashItemSeriesCacheScreenData;
class SymbolInfo;

// The record of one visible bar in the chart's test snapshot: six texts.
struct VisibleBarData {
    std::string time;
    std::string open;
    std::string high;
    std::string low;
    std::string close;
    std::string volume;

    // Prices through the symbol's price format (in `locale`, none for plain
    // digits); the volume through its quantity format for trade histories,
    // else in whole digits; a volume that is not finite or lies outside the
    // 64-bit range gives an empty text.
    static VisibleBarData make(const ChartCashItemSeriesCacheScreenData& bar, const SymbolInfo& symbol,
                               QuoteBarType type, const std::optional<std::string>& locale);

    // The keys "time", "open", "high", "low", "close", "volume" in order.
    nlohmann::ordered_json encode() const;
    // Throws nlohmann::json::exception for a missing key or a non-text value.
    static VisibleBarData decode(const nlohmann::json& json);

    friend bool operator==(const VisibleBarData&, const VisibleBarData&) = default;
};

} // namespace quantelo
