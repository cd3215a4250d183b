#include "decoders/quotes/QuoteMessageDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/WireFields.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/FieldIndex.h"
#include "decoders/framework/SymbolIDDecoder.h"
#include "foundation/concurrency/RecyclingAllocator.h"

#include <charconv>
#include <memory>
#include <span>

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

using PackageFields = FieldIndex<FieldID::type, FieldID::tradableInstrumentId, FieldID::routeId>;

// The instrument on a route as SymbolIDDecoder reads it.
template <class Records>
SymbolID symbolOf(const Records& fields) {
    return SymbolID(fields.template readOr<FieldID::routeId, std::int32_t>(0),
                    fields.template readOr<FieldID::tradableInstrumentId, std::int64_t>(0), false, -1);
}

template <class Records>
void fillQuote(const Records& fields, QuoteMessage& quote) {
    fields.template readInto<FieldID::bid>(quote.bid);
    fields.template readInto<FieldID::ask>(quote.ask);
    fields.template readInto<FieldID::bidVolume>(quote.bidSize);
    fields.template readInto<FieldID::askVolume>(quote.askSize);
    fields.template readInto<FieldID::date>(quote.date);
    quote.subID = fields.template readOr<FieldID::subID, std::uint16_t>(0);
    quote.symbolId = symbolOf(fields);
    fields.template readInto<FieldID::bidVenue>(quote.bidVenue);
    fields.template readInto<FieldID::askVenue>(quote.askVenue);
}

// Every field of a depth entry but its side.
template <class Records>
void fillLevel2Entry(const Records& fields, Level2QuoteMessage& entry) {
    entry.price = fields.template read<FieldID::price, double>();
    entry.size = fields.template read<FieldID::volume, double>();
    if (const auto source = fields.template readText<FieldID::source>())
        entry.source.emplace(*source);
    if (const auto quoteId = fields.template readText<FieldID::quoteId>())
        entry.quoteId.assign(*quoteId);
    entry.date = fields.template read<FieldID::date, std::int64_t>();
    entry.isClosed = fields.template read<FieldID::isClosed, bool>();
    entry.sourceID = fields.template read<FieldID::sourceId, std::int16_t>();
    entry.symbolId = symbolOf(fields);
    entry.numberOfOrders = fields.template read<FieldID::numberOfOrders, std::int32_t>();
    entry.mdOrderId = fields.template readOr<FieldID::mdOrderId, std::int32_t>(0);
    entry.prevMDOrderID = fields.template readOr<FieldID::prevMdOrderId, std::int32_t>(-1);
    fields.template readEnumIfPresent<FieldID::quoteType, MDQuoteType, std::int8_t>(entry.quoteType);
}

// The book side of a raw side value: bid or ask, else nothing (an entry that
// a package drops).
std::optional<Level2QuoteSide> bookSide(std::optional<std::int8_t> raw) {
    if (raw == static_cast<std::int8_t>(Level2QuoteSide::bid))
        return Level2QuoteSide::bid;
    if (raw == static_cast<std::int8_t>(Level2QuoteSide::ask))
        return Level2QuoteSide::ask;
    return std::nullopt;
}

// Files the entry of one package element under its side, made in its list;
// an element without a bid or ask side is dropped.
template <class Records>
void fileEntry(Level2QuotePackageMessage& package, const Records& fields, const SymbolID& symbolID) {
    const auto side = bookSide(fields.template read<FieldID::side, std::int8_t>());
    if (!side)
        return;
    Level2QuoteMessage& entry = (*side == Level2QuoteSide::bid ? package.bids : package.asks).emplace_back();
    fillLevel2Entry(fields, entry);
    entry.side = side;
    entry.symbolId = symbolID;
}

void countSide(std::optional<std::int8_t> raw, std::size_t& bids, std::size_t& asks) {
    const auto side = bookSide(raw);
    bids += side == Level2QuoteSide::bid;
    asks += side == Level2QuoteSide::ask;
}

// The package's price groups read in place from its kept body.
void readPackageEntries(std::span<const std::uint8_t> body, Level2QuotePackageMessage& package,
                        const SymbolID& symbolID) {
    constexpr auto kPriceGroup = static_cast<std::int32_t>(rawValue(GroupType::price));
    const auto isEntry = [](const wire::WireField& field) {
        return (field.kind == CoderKind::group || field.kind == CoderKind::longGroup) &&
               field.groupType == kPriceGroup;
    };
    // A pass over the sides first, so that each list is allocated once. It
    // reads each element's first side (the last one counts for the entry: an
    // element with more than one may grow a list once more).
    std::size_t bidCount = 0;
    std::size_t askCount = 0;
    constexpr auto kSide = static_cast<std::uint16_t>(FieldID::side);
    wire::forEachWireField(body, [&](const wire::WireField& field) {
        if (isEntry(field))
            countSide(wire::wireValue<std::int8_t>(wire::wireKind(kSide),
                                                   wire::firstWireValue(field.groupBody(), kSide)),
                      bidCount, askCount);
    });
    package.bids.reserve(bidCount);
    package.asks.reserve(askCount);
    wire::forEachWireField(body, [&](const wire::WireField& field) {
        if (isEntry(field))
            fileEntry(package, Level2Fields::ofView(field.groupBody()), symbolID);
    });
}

} // namespace

std::shared_ptr<QuoteMessage> QuoteMessageDecoder::decode(const Message& message) {
    // One per received quote, dropped once delivered: its block is recycled.
    // Default-initialised: every member has an initialiser of its own, so the
    // record need not be zeroed first.
    auto quote = std::allocate_shared_for_overwrite<QuoteMessage>(RecyclingAllocator<QuoteMessage>());
    QuoteFields::readFrom(message, [&](const auto& fields) { fillQuote(fields, *quote); });
    return quote;
}

std::shared_ptr<QuoteMessage> QuoteMessageDecoder::readFrame(std::span<const std::uint8_t> body,
                                                             std::int16_t type, std::uint64_t leftIds) {
    FieldIDCoders::BodyScan scan;
    QuoteFields::WireRecords fields;
    if (!QuoteFields::ofCheckedBody(body, scan, fields) || scan.type != type || (scan.ids & leftIds) != 0)
        return nullptr;
    auto quote = std::allocate_shared_for_overwrite<QuoteMessage>(RecyclingAllocator<QuoteMessage>());
    fillQuote(fields, *quote);
    return quote;
}

Level2QuoteMessage Level2QuoteMessageDecoder::decodeEntry(const FieldOwner& owner) {
    Level2QuoteMessage entry;
    Level2Fields::readFrom(owner, [&entry](const auto& fields) {
        fillLevel2Entry(fields, entry);
        fields.template readEnumIfPresent<FieldID::side, Level2QuoteSide, std::int8_t>(entry.side);
    });
    return entry;
}

std::shared_ptr<Level2QuoteMessage> Level2QuoteMessageDecoder::decode(const Message& message) {
    return std::make_shared<Level2QuoteMessage>(decodeEntry(message));
}

std::shared_ptr<Level2QuotePackageMessage> Level2QuotePackageMessageDecoder::decode(const Message& message) {
    // One per received package, dropped once delivered: its block is recycled
    // (default-initialised, as the quote).
    auto package = std::allocate_shared_for_overwrite<Level2QuotePackageMessage>(
        RecyclingAllocator<Level2QuotePackageMessage>());
    const SymbolID symbolID = PackageFields::readFrom(message, [&](const auto& fields) {
        package->type = fromRaw<Level2GroupType>(fields.template readOr<FieldID::type, std::int8_t>(0))
                            .value_or(Level2GroupType::snapshot);
        return symbolOf(fields);
    });
    package->symbolId = symbolID;
    if (message.hasView()) {
        readPackageEntries(message.viewBody(), *package, symbolID);
        return package;
    }

    const auto elements = groupElements(message, GroupType::price);
    if (elements.empty())
        return package;
    // Each entry's records are found once; a pass over the sides first, so
    // that each list is allocated once.
    std::size_t bidCount = 0;
    std::size_t askCount = 0;
    for (const auto& element : elements)
        countSide(read<std::int8_t>(*element, FieldID::side), bidCount, askCount);
    package->bids.reserve(bidCount);
    package->asks.reserve(askCount);
    for (const auto& element : elements)
        fileEntry(*package, Level2Fields::of(*element), symbolID);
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
