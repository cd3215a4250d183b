/*
 * Supplies the checks, comparison and text form of time and sales rows. Raw numbers become enum
 * cases only when in range, and row equality builds on the price tolerance of isSamePrice().
 */
#include "trading/TimeSales.h"

#include <charconv>
#include <cmath>

namespace quantelo {

namespace {

constexpr double kSamePrice = 1e-9;

std::string_view sideName(TradeOperation side) {
    switch (side) {
    case TradeOperation::null: return "null";
    case TradeOperation::buy: return "buy";
    case TradeOperation::sell: return "sell";
    case TradeOperation::crossTrade: return "crossTrade";
    case TradeOperation::auction: return "auction";
    case TradeOperation::RLP: return "RLP";
    }
    return "null";
}

// The shortest text that reads back to the same double.
std::string shortest(double value) {
    // The longest shortest-form double takes 24 characters, so the conversion cannot run out of
    // room and its error code needs no check.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

std::optional<TimeSalesType> timeSalesTypeFromRaw(std::int64_t raw) {
    // The bounds repeat the enum's first and last values; a new case stays rejected until they are
    // widened.
    if (raw < 0 || raw > 1) {
        return std::nullopt;
    }
    return static_cast<TimeSalesType>(raw);
}

std::optional<TimeSalesTradePresentType> timeSalesTradePresentTypeFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 5) {
        return std::nullopt;
    }
    return static_cast<TimeSalesTradePresentType>(raw);
}

std::optional<TimeSalesQuotePresentType> timeSalesQuotePresentTypeFromRaw(std::int64_t raw) {
    if (raw < 0 || raw > 3) {
        return std::nullopt;
    }
    return static_cast<TimeSalesQuotePresentType>(raw);
}

bool TimeSales::isSamePrice(const TimeSales* other) const {
    // A NaN price matches nothing, not even itself.
    return other && std::fabs(price - other->price) < kSamePrice;
}

std::string TimeSales::description() const {
    std::string text = "time: ";
    text += time ? *time : "--";
    text += " price:" + shortest(price);
    text += ", buyer:" + buyer;
    text += " seller:" + seller;
    text += " side:";
    text += sideName(side);
    return text;
}

// The price tolerance makes this equality non-transitive: prices 0, 0.6e-9 and 1.2e-9 match
// pairwise as neighbours, but the first and last differ. It therefore does not suit hashing or
// grouping.
bool operator==(const TimeSales& a, const TimeSales& b) {
    return a.isSamePrice(&b) && a.bid == b.bid && a.ask == b.ask && a.bidSize == b.bidSize &&
           a.askSize == b.askSize && a.type == b.type && a.tradePresentType == b.tradePresentType &&
           a.bidPresentType == b.bidPresentType && a.askPresentType == b.askPresentType;
}

} // namespace quantelo
