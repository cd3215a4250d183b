/*
 * Turns one scanner result into the texts of its table cells. Symbol, change and price texts come
 * from the shared scannerCells helpers, which are handed services_, while time and volume are put
 * together here. Symbol and volume may yield no value at all; the other cells always return a
 * string.
 */
#include "info/scanners/HighLowListInfoMaker.h"

#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "info/scanners/ScannerCellTexts.h"
#include "instruments/SymbolInfo.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace quantelo {

namespace {

// The shortest text that reads back to the same number; whole numbers keep one decimal.
std::string volumeText(double value) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (error != std::errc()) {
        return {};
    }
    std::string text(buffer, end);
    // 1500 is written as "1500" and becomes "1500.0", while 0.5 and 1e+23 stay as they are. The
    // finite test keeps the suffix off infinity and NaN.
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

} // namespace

std::optional<std::string> HighLowListInfoMaker::symbol(const AlgorithmInfo& info) const {
    return scannerCells::instrumentName(info, services_);
}

std::string HighLowListInfoMaker::change(const AlgorithmInfo& info) const {
    return scannerCells::priceDecimals(info.absoluteChange, info, services_);
}

std::string HighLowListInfoMaker::changePercent(const AlgorithmInfo& info) const {
    return scannerCells::twoDecimals(info.changeInPercent, services_);
}

std::string HighLowListInfoMaker::price(const AlgorithmInfo& info) const {
    return scannerCells::priceDecimals(info.lastPrice, info, services_);
}

std::string HighLowListInfoMaker::time(const AlgorithmInfo& info) const {
    // lastTradeDate is taken as a count of milliseconds; the text depends on the current locale
    // and the global time zone.
    const Date date{std::chrono::milliseconds(info.lastTradeDate)};
    return FormatType::stringFromDate(date, std::nullopt, std::nullopt, FormatType::Style::medium,
                                      FormatType::Style::none, FormatType::currentLocale(),
                                      FormatType::globalTimeZone());
}

std::optional<std::string> HighLowListInfoMaker::volume(const AlgorithmInfo& info) const {
    // A total that is zero or below falls back to the last trade's size, which needs the cached
    // symbol for its format. No cached symbol gives no value, whereas a failed format gives an
    // empty string.
    if (info.volumeTotal > 0) {
        return volumeText(info.volumeTotal);
    }
    const auto cached = scannerCells::cachedSymbol(info, services_);
    if (!cached) {
        return std::nullopt;
    }
    return cached->formatQuantity(info.lastSize).value_or(std::string());
}

} // namespace quantelo
