#pragma once

#include "protocol/RouteEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

class Level2QuoteMessage;

// One entry of a symbol's market depth (level 2 book).
struct QuoteLevel2 {
    SymbolID symbolId;
    std::string quoteId;
    Level2QuoteSide side = Level2QuoteSide::null;
    // NaN while the entry has no price or size.
    double price = 0;
    double size = 0;
    // Milliseconds since 1970.
    std::optional<std::int64_t> date;
    std::optional<std::string> source;
    std::optional<std::int32_t> numberOfOrders;
    std::int64_t mdOrderId = 0;
    // The entry has left the book.
    bool isClosed = false;

    // Takes the values the message carries; absent ones keep their value.
    void update(const Level2QuoteMessage& message);
};

} // namespace quantelo
