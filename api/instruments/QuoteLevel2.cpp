#include "instruments/QuoteLevel2.h"

#include "foundation/numbers/StepRounding.h"
#include "instruments/InstrumentDirectory.h"
#include "instruments/SourceInfo.h"
#include "instruments/SpreadLevelSource.h"
#include "instruments/SymbolInfo.h"
#include "messages/QuoteMessages.h"

#include <cmath>

namespace quantelo {

QuoteLevel2::QuoteLevel2(const Level2QuoteMessage& message, const SymbolID& id,
                         const InstrumentDirectory& directory)
    : symbolID(id), price(message.price.value_or(std::numeric_limits<double>::quiet_NaN())),
      side(message.side.value_or(Level2QuoteSide::ask)), size(message.size.value_or(0)),
      source(message.source.value_or(std::string())), quoteID(message.quoteId),
      date(message.date.value_or(-1)), isClosed(message.isClosed.value_or(false)),
      numberOfOrders(message.numberOfOrders.value_or(0)), mdOrderId(message.mdOrderId),
      quoteType(message.quoteType.value_or(MDQuoteType::none)) {
    applySourceName(message, directory);
}

QuoteLevel2 QuoteLevel2::copyWithoutPosition(const QuoteLevel2& other) {
    QuoteLevel2 copy = other;
    copy.numberOfOrders = 0;
    copy.mdOrderId = -1;
    return copy;
}

void QuoteLevel2::updateFromMessage(const Level2QuoteMessage& message, const SymbolID& id,
                                    const InstrumentDirectory& directory) {
    symbolID = id;
    if (message.price) {
        price = *message.price;
    }
    if (message.side) {
        side = *message.side;
    }
    if (message.size) {
        size = *message.size;
    }
    if (message.source) {
        source = *message.source;
    }
    if (message.date) {
        date = *message.date;
    }
    if (message.isClosed) {
        isClosed = *message.isClosed;
    }
    if (message.numberOfOrders) {
        numberOfOrders = *message.numberOfOrders;
    }
    if (message.quoteType) {
        quoteType = *message.quoteType;
    }
    applySourceName(message, directory);
    quoteID = message.quoteId;
    mdOrderId = message.mdOrderId;
}

void QuoteLevel2::applySourceName(const Level2QuoteMessage& message, const InstrumentDirectory& directory) {
    if (!message.sourceID) {
        return;
    }
    // Sources are listed under the quote route of the record's route.
    std::int32_t routeID = symbolID.routeID();
    auto route = directory.route(routeID);
    if (!route) {
        route = directory.setupRoute(routeID);
    }
    if (route && route->quoteRouteID != route->routeID) {
        routeID = route->quoteRouteID;
    }
    if (const auto info = directory.source(routeID, *message.sourceID)) {
        source = info->name();
    }
}

namespace {

double shiftOfSide(Level2QuoteSide side, const ISpreadLevel& level) {
    switch (side) {
    case Level2QuoteSide::bid: return level.bidShift();
    case Level2QuoteSide::ask: return level.askShift();
    case Level2QuoteSide::null: return 0;
    }
    return 0;
}

} // namespace

double QuoteLevel2::spreadPrice(const SymbolInfo& symbol, std::optional<double> bestBid,
                                std::optional<double> bestAsk, const ISpreadLevel* level) const {
    if (!level) {
        return price;
    }
    double shifted = price;
    switch (level->spreadMode()) {
    case SpreadMode::ask:
    case SpreadMode::bid:
    case SpreadMode::bidAsk:
    case SpreadMode::limen:
        shifted = spreadPriceByBestPrice(symbol, level->spreadMeasure() == SpreadMeasure::pips, bestBid,
                                         bestAsk, level);
        break;
    case SpreadMode::null:
    case SpreadMode::notFixed:
        switch (level->spreadMeasure()) {
        case SpreadMeasure::basisPoints:
        case SpreadMeasure::basisPointsPostExecution:
            shifted = side == Level2QuoteSide::bid ? price - price * level->bidShift() / 10000
                                                   : price + price * level->askShift() / 10000;
            break;
        case SpreadMeasure::pips: shifted = symbol.shiftPrice(price, shiftOfSide(side, *level)); break;
        default: shifted = price + shiftOfSide(side, *level); break;
        }
        break;
    }
    const VariableTickGroup* group = symbol.tickGroupForPrice(shifted);
    if (!group || group->tickSize() == 0) {
        return shifted;
    }
    return Utils::roundToStep(shifted, group->tickSize());
}

double QuoteLevel2::spreadPriceByBestPrice(const SymbolInfo& symbol, bool inPips,
                                           std::optional<double> bestBid, std::optional<double> bestAsk,
                                           const ISpreadLevel* level) const {
    if (side == Level2QuoteSide::null || (side == Level2QuoteSide::bid && !bestBid) ||
        (side == Level2QuoteSide::ask && !bestAsk)) {
        return 0;
    }
    const double reference = side == Level2QuoteSide::bid ? *bestBid : *bestAsk;
    if (!level) {
        return price;
    }
    if (inPips) {
        return symbol.shiftPrice(price, spreadShiftInTicks(symbol, bestBid, bestAsk, level, reference));
    }
    double shift = 0;
    if (side == Level2QuoteSide::bid) {
        const double ask = bestAsk ? *bestAsk : symbol.quote()->askWithLevel(level);
        shift = level->bidPrice(symbol, false, ask, reference) - reference;
    } else {
        const double bid = bestBid ? *bestBid : symbol.quote()->bidWithLevel(level);
        shift = level->askPrice(symbol, false, reference, bid) - reference;
    }
    return price + shift;
}

double QuoteLevel2::spreadShiftInTicks(const SymbolInfo& symbol, std::optional<double> bestBid,
                                       std::optional<double> bestAsk, const ISpreadLevel* level,
                                       double reference) const {
    if (!level) {
        return 0;
    }
    double shown = reference;
    if (side == Level2QuoteSide::ask) {
        const double bid = bestBid ? *bestBid : symbol.quote()->bidWithLevel(level);
        shown = level->askPrice(symbol, true, reference, bid);
    } else {
        const double ask = bestAsk ? *bestAsk : symbol.quote()->askWithLevel(level);
        shown = level->bidPrice(symbol, true, ask, reference);
    }
    return symbol.ticksForPrice(shown) - symbol.ticksForPrice(reference);
}

} // namespace quantelo
