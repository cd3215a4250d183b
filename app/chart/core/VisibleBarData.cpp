#include "chart/core/VisibleBarData.h"

#include "chart/core/ChartCashItemSeriesCacheScreenData.h"
#include "foundation/locale/CurrencySymbolFormat.h"
#include "instruments/SymbolInfo.h"

#include <cmath>
#include <cstdint>

namespace quantelo {

namespace {

std::string wholeDigits(double value) {
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(value) || value >= limit || value < -limit) {
        return {};
    }
    return std::to_string(static_cast<std::int64_t>(value));
}

} // namespace

VisibleBarData VisibleBarData::make(const ChartCashItemSeriesCacheScreenData& bar, const SymbolInfo& symbol,
                                    QuoteBarType type, const std::optional<std::string>& locale) {
    const auto price = [&](double value) {
        return symbol.formatPrice(value, true, true, locale, true, CurrencySymbolFormat::full);
    };
    VisibleBarData out;
    out.time = std::to_string(bar.time);
    out.open = price(bar.open);
    out.high = price(bar.high);
    out.low = price(bar.low);
    out.close = price(bar.close);
    if (type == QuoteBarType::trade) {
        out.volume = symbol.formatQuantity(bar.volume).value_or(std::string());
    } else {
        out.volume = wholeDigits(bar.volume);
    }
    return out;
}

nlohmann::ordered_json VisibleBarData::encode() const {
    nlohmann::ordered_json json;
    json["time"] = time;
    json["open"] = open;
    json["high"] = high;
    json["low"] = low;
    json["close"] = close;
    json["volume"] = volume;
    return json;
}

VisibleBarData VisibleBarData::decode(const nlohmann::json& json) {
    VisibleBarData out;
    out.time = json.at("time").get<std::string>();
    out.open = json.at("open").get<std::string>();
    out.high = json.at("high").get<std::string>();
    out.low = json.at("low").get<std::string>();
    out.close = json.at("close").get<std::string>();
    out.volume = json.at("volume").get<std::string>();
    return out;
}

} // namespace quantelo
