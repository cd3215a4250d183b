#pragma once

// The kinds of the Trading Central analysis service's replies, the terms of a
// technical analysis and the kinds of an alert's indicators.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

enum class TCAlertIndicatorType { trend, volatility, momentum, strength };

// Which of the three requests a reply or an error belongs to.
enum class TradingCentralType { alerts, technicalAnalysis, candlestick };

// "tradingCentral.alerts", "tradingCentral.technicalAnalysis", "tradingCentral.candlestick".
std::string_view tradingCentralTypeKey(TradingCentralType type);
// The key's localized text.
std::string tradingCentralTypeDescription(TradingCentralType type);

enum class TradingCentralTerm : std::int32_t { all = 0, intraday = 1, shortTerm = 2, middleTerm = 3 };

const std::array<TradingCentralTerm, 4>& allTradingCentralTerms();
// 0 to 3 only.
std::optional<TradingCentralTerm> tradingCentralTermFromRaw(std::int64_t raw);
// "All", "Intraday", "Short term", "Middle term"; also the localization keys.
std::string_view tradingCentralTermTitle(TradingCentralTerm term);
// What a request sends: "NULL", "INTRADAY", "ST", "MT".
std::string_view tradingCentralTermRequestValue(TradingCentralTerm term);
// The title's localized text.
std::string tradingCentralTermDescription(TradingCentralTerm term);
// The term a reply names: "INTRADAY", "ST" or "MT" exactly; none otherwise.
std::optional<TradingCentralTerm> tradingCentralTermFromReply(std::string_view text);

} // namespace quantelo
