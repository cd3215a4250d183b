#pragma once

#include "instruments/InstrumentDirectory.h"
#include "protocol/MarketDataEnums.h"
#include "protocol/RouteEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace quantelo {

class ISpreadLevel;
class Level2QuoteMessage;
class SymbolInfo;

// One price level (or one order) of a depth book, made from a level 2 quote
// message. Books hold records as shared_ptr<const QuoteLevel2>: a change makes
// a new record, so a record a reader holds never changes under it.
class QuoteLevel2 {
public:
    SymbolID symbolID;
    double price = std::numeric_limits<double>::quiet_NaN();
    Level2QuoteSide side = Level2QuoteSide::ask;
    double size = 0;
    // The market-data source (venue).
    std::string source;
    // The record's identity within its side of a keyed book.
    std::string quoteID;
    std::int64_t date = -1;
    bool isClosed = false;
    std::int32_t numberOfOrders = 0;
    // In a positional book, the record's position in its side.
    std::int64_t mdOrderId = -1;
    MDQuoteType quoteType = MDQuoteType::none;

    QuoteLevel2() = default;
    // Absent values of the message take the defaults above; a source id that
    // names a source the directory knows on the symbol's quote route replaces
    // the source.
    QuoteLevel2(const Level2QuoteMessage& message, const SymbolID& symbolID,
                const InstrumentDirectory& directory = *InstrumentDirectory::empty());

    // A copy without the order count (0) and the position (-1).
    static QuoteLevel2 copyWithoutPosition(const QuoteLevel2& other);

    // Values the message carries replace the held ones; quoteID and mdOrderId
    // always take the message's value. Source ids as in the constructor.
    void updateFromMessage(const Level2QuoteMessage& message, const SymbolID& symbolID,
                           const InstrumentDirectory& directory = *InstrumentDirectory::empty());

    // The price shown under the account's spread level: the stored price
    // without a level; otherwise shifted by the level's mode and measure and
    // rounded to the tick of the shifted price's band.
    double spreadPrice(const SymbolInfo& symbol, std::optional<double> bestBid, std::optional<double> bestAsk,
                       const ISpreadLevel* level) const;
    // The price moved by the shift that the level applies to the best price of
    // the record's side: 0 for a record without side or without that best
    // price.
    double spreadPriceByBestPrice(const SymbolInfo& symbol, bool inPips, std::optional<double> bestBid,
                                  std::optional<double> bestAsk, const ISpreadLevel* level) const;
    // The ticks between the best price under the level and the reference; 0
    // without a level.
    double spreadShiftInTicks(const SymbolInfo& symbol, std::optional<double> bestBid,
                              std::optional<double> bestAsk, const ISpreadLevel* level,
                              double reference) const;

private:
    void applySourceName(const Level2QuoteMessage& message, const InstrumentDirectory& directory);
};

} // namespace quantelo
