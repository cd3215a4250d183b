#include "decoders/quotes/QuoteMessageDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/SymbolIDDecoder.h"

#include <charconv>

namespace quantelo {

using namespace decoding;

std::shared_ptr<QuoteMessage> QuoteMessageDecoder::decode(const Message& message) {
    auto quote = std::make_shared<QuoteMessage>();
    quote->bid = read<double>(message, FieldID::bid);
    quote->ask = read<double>(message, FieldID::ask);
    quote->bidSize = read<double>(message, FieldID::bidVolume);
    quote->askSize = read<double>(message, FieldID::askVolume);
    quote->date = read<std::int64_t>(message, FieldID::date);
    quote->subID = readOr<std::uint16_t>(message, FieldID::subID, 0);
    quote->symbolId = SymbolIDDecoder::decode(message);
    quote->bidVenue = read<std::int16_t>(message, FieldID::bidVenue);
    quote->askVenue = read<std::int16_t>(message, FieldID::askVenue);
    return quote;
}

Level2QuoteMessage Level2QuoteMessageDecoder::decodeEntry(const FieldOwner& owner) {
    Level2QuoteMessage entry;
    entry.price = read<double>(owner, FieldID::price);
    entry.size = read<double>(owner, FieldID::volume);
    entry.source = read<std::string>(owner, FieldID::source);
    entry.quoteId = readOr<std::string>(owner, FieldID::quoteId, {});
    entry.date = read<std::int64_t>(owner, FieldID::date);
    entry.isClosed = read<bool>(owner, FieldID::isClosed);
    entry.sourceID = read<std::int16_t>(owner, FieldID::sourceId);
    readEnumIfPresent<Level2QuoteSide, std::int8_t>(owner, FieldID::side, entry.side);
    entry.symbolId = SymbolIDDecoder::decode(owner);
    entry.numberOfOrders = read<std::int32_t>(owner, FieldID::numberOfOrders);
    entry.mdOrderId = readOr<std::int32_t>(owner, FieldID::mdOrderId, 0);
    entry.prevMDOrderID = readOr<std::int32_t>(owner, FieldID::prevMdOrderId, -1);
    readEnumIfPresent<MDQuoteType, std::int8_t>(owner, FieldID::quoteType, entry.quoteType);
    return entry;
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
    // One pass over the sides first, so that each list is allocated once.
    std::size_t bidCount = 0;
    std::size_t askCount = 0;
    for (const auto& element : elements) {
        const auto side = readEnum<Level2QuoteSide, std::int8_t>(*element, FieldID::side);
        bidCount += side == Level2QuoteSide::bid;
        askCount += side == Level2QuoteSide::ask;
    }
    package->bids.reserve(bidCount);
    package->asks.reserve(askCount);
    for (const auto& element : elements) {
        Level2QuoteMessage entry = Level2QuoteMessageDecoder::decodeEntry(*element);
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
