#include "decoders/quotes/QuoteMessageDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/FieldIndex.h"
#include "decoders/framework/SymbolIDDecoder.h"
#include "foundation/concurrency/RecyclingAllocator.h"

#include <charconv>

namespace quantelo {

using namespace decoding;

namespace {

using QuoteFields = FieldIndex<FieldID::bid, FieldID::ask, FieldID::bidVolume, FieldID::askVolume,
                               FieldID::date, FieldID::subID, FieldID::tradableInstrumentId, FieldID::routeId,
                               FieldID::bidVenue, FieldID::askVenue>;

using Level2Fields = FieldIndex<FieldID::price, FieldID::volume, FieldID::source, FieldID::quoteId,
                                FieldID::date, FieldID::isClosed, FieldID::sourceId, FieldID::side,
                                FieldID::tradableInstrumentId, FieldID::routeId, FieldID::numberOfOrders,
                                FieldID::mdOrderId, FieldID::prevMdOrderId, FieldID::quoteType>;

// The instrument on a route as SymbolIDDecoder reads it.
template <class Records>
SymbolID symbolOf(const Records& fields) {
    return SymbolID(fields.template readOr<FieldID::routeId, std::int32_t>(0),
                    fields.template readOr<FieldID::tradableInstrumentId, std::int64_t>(0), false, -1);
}

Level2QuoteMessage level2Entry(const Level2Fields::Records& fields) {
    Level2QuoteMessage entry;
    entry.price = fields.read<FieldID::price, double>();
    entry.size = fields.read<FieldID::volume, double>();
    entry.source = fields.read<FieldID::source, std::string>();
    if (const auto* quoteId = fields.getIf<FieldID::quoteId, std::string>())
        entry.quoteId = *quoteId;
    entry.date = fields.read<FieldID::date, std::int64_t>();
    entry.isClosed = fields.read<FieldID::isClosed, bool>();
    entry.sourceID = fields.read<FieldID::sourceId, std::int16_t>();
    fields.readEnumIfPresent<FieldID::side, Level2QuoteSide, std::int8_t>(entry.side);
    entry.symbolId = symbolOf(fields);
    entry.numberOfOrders = fields.read<FieldID::numberOfOrders, std::int32_t>();
    entry.mdOrderId = fields.readOr<FieldID::mdOrderId, std::int32_t>(0);
    entry.prevMDOrderID = fields.readOr<FieldID::prevMdOrderId, std::int32_t>(-1);
    fields.readEnumIfPresent<FieldID::quoteType, MDQuoteType, std::int8_t>(entry.quoteType);
    return entry;
}

} // namespace

std::shared_ptr<QuoteMessage> QuoteMessageDecoder::decode(const Message& message) {
    // One per received quote, dropped once delivered: its block is recycled.
    auto quote = makeRecycled<QuoteMessage>();
    const auto fields = QuoteFields::of(message);
    quote->bid = fields.read<FieldID::bid, double>();
    quote->ask = fields.read<FieldID::ask, double>();
    quote->bidSize = fields.read<FieldID::bidVolume, double>();
    quote->askSize = fields.read<FieldID::askVolume, double>();
    quote->date = fields.read<FieldID::date, std::int64_t>();
    quote->subID = fields.readOr<FieldID::subID, std::uint16_t>(0);
    quote->symbolId = symbolOf(fields);
    quote->bidVenue = fields.read<FieldID::bidVenue, std::int16_t>();
    quote->askVenue = fields.read<FieldID::askVenue, std::int16_t>();
    return quote;
}

Level2QuoteMessage Level2QuoteMessageDecoder::decodeEntry(const FieldOwner& owner) {
    return level2Entry(Level2Fields::of(owner));
}

std::shared_ptr<Level2QuoteMessage> Level2QuoteMessageDecoder::decode(const Message& message) {
    return std::make_shared<Level2QuoteMessage>(decodeEntry(message));
}

std::shared_ptr<Level2QuotePackageMessage> Level2QuotePackageMessageDecoder::decode(const Message& message) {
    auto package = std::make_shared<Level2QuotePackageMessage>();
    package->type = fromRaw<Level2GroupType>(readOr<std::int8_t>(message, FieldID::type, 0))
                        .value_or(Level2GroupType::snapshot);
    const SymbolID symbolID = SymbolIDDecoder::decode(message);
    package->symbolId = symbolID;

    const auto elements = groupElements(message, GroupType::price);
    if (elements.empty())
        return package;
    // Each entry's records are found once; a pass over the sides first, so
    // that each list is allocated once.
    std::size_t bidCount = 0;
    std::size_t askCount = 0;
    for (const auto& element : elements) {
        const auto* side = element->getIf<std::int8_t>(FieldID::side);
        const auto parsed = side ? fromRaw<Level2QuoteSide>(*side) : std::nullopt;
        bidCount += parsed == Level2QuoteSide::bid;
        askCount += parsed == Level2QuoteSide::ask;
    }
    package->bids.reserve(bidCount);
    package->asks.reserve(askCount);
    for (const auto& element : elements) {
        Level2QuoteMessage entry = level2Entry(Level2Fields::of(*element));
        if (entry.side != Level2QuoteSide::bid && entry.side != Level2QuoteSide::ask)
            continue;
        entry.symbolId = symbolID;
        (entry.side == Level2QuoteSide::bid ? package->bids : package->asks).push_back(std::move(entry));
    }
    return package;
}

namespace {

// An id of 0 ... 32767; nothing for a half above that.
std::optional<std::int16_t> idOfHalf(std::uint32_t half) {
    if (half > 0x7FFF)
        return std::nullopt;
    return static_cast<std::int16_t>(half);
}

// The whole text as a 16-bit number: digits with an optional minus sign and
// nothing else; nothing for any other text and for numbers out of range.
std::optional<std::int16_t> sourceNumber(const std::string& text) {
    std::int16_t number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return number;
}

} // namespace

std::shared_ptr<Level3QuoteMessage> Level3QuoteMessageDecoder::decode(const Message& message) {
    auto trade = std::make_shared<Level3QuoteMessage>();
    trade->price = read<double>(message, FieldID::price);
    trade->size = read<double>(message, FieldID::volume);
    trade->exchange = read<std::string>(message, FieldID::exchange);
    trade->date = read<std::int64_t>(message, FieldID::date);
    readEnumIfPresent<TradeOperation, std::int8_t>(message, FieldID::type, trade->side);
    if (const auto* packed = message.getIf<std::int32_t>(FieldID::sourceBuyerSellerId)) {
        const auto bits = static_cast<std::uint32_t>(*packed);
        trade->sellerID = idOfHalf(bits & 0xFFFFu);
        trade->buyerID = idOfHalf(bits >> 16);
    }
    trade->symbolId = SymbolIDDecoder::decode(message);
    trade->subID = read<std::uint16_t>(message, FieldID::subID);
    trade->lastVenue = read<std::int16_t>(message, FieldID::venue);
    trade->openInterest = read<std::int64_t>(message, FieldID::openInterest);
    if (const auto* source = message.getIf<std::string>(FieldID::source))
        trade->sourceID = sourceNumber(*source);
    return trade;
}

} // namespace quantelo
