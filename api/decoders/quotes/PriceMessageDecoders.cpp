#include "decoders/quotes/PriceMessageDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/FieldIndex.h"
#include "decoders/framework/SymbolIDDecoder.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quantelo {

using namespace decoding;

namespace {

// A whole-number size as a double; absent when not sent.
template <class Raw>
std::optional<double> sizeOf(const FieldOwner& owner, FieldID id) {
    if (const Raw* raw = owner.getIf<Raw>(id))
        return static_cast<double>(*raw);
    return std::nullopt;
}

} // namespace

std::shared_ptr<InstrumentDayPricesMessage>
InstrumentDayPricesMessageDecoder::decode(const Message& message) {
    auto prices = std::make_shared<InstrumentDayPricesMessage>();
    prices->open = read<double>(message, FieldID::open);
    prices->high = read<double>(message, FieldID::high);
    prices->low = read<double>(message, FieldID::low);
    prices->todayClosePrice = read<double>(message, FieldID::todayClosePrice);
    prices->previousClosePrice = read<double>(message, FieldID::previousClosePrice);
    prices->ticks = read<std::int64_t>(message, FieldID::ticks);
    prices->volume = read<double>(message, FieldID::volume);
    prices->openInterest = read<std::int64_t>(message, FieldID::openInterest);
    prices->settlementPrice = read<double>(message, FieldID::settlementPrice);
    prices->prevSettlementPrice = read<double>(message, FieldID::prevSettlementPrice);
    prices->lastPrice = read<double>(message, FieldID::lastPrice);
    prices->lastSize = read<double>(message, FieldID::lastSize);
    prices->lastTradeDate = read<std::int64_t>(message, FieldID::lastTradeDate);
    prices->lastVenue = read<std::int16_t>(message, FieldID::venue);
    readEnumIfPresent<QuoteBarType, std::int8_t>(message, FieldID::instrumentBarType,
                                                 prices->instrumentBarType);
    prices->symbolId = SymbolIDDecoder::decode(message);
    const auto bars = groupElements(message, GroupType::quoteBar);
    if (!bars.empty())
        prices->quoteBarMessage = QuoteBarGroupDecoder::decode(*bars.front());
    prices->fiftyTwoWeekLowPrice = read<double>(message, FieldID::fiftyTwoWeekLowPrice);
    prices->fiftyTwoWeekHighPrice = read<double>(message, FieldID::fiftyTwoWeekHighPrice);
    prices->referencePrice = read<double>(message, FieldID::referencePrice);
    return prices;
}

namespace {

// The fields of a quoteBar element, found in one pass over it: a history
// answer carries many thousands of elements.
enum QuoteBarSlot : std::uint8_t {
    kBarTimestamp,
    kBarOpen,
    kBarHigh,
    kBarLow,
    kBarPrevClose,
    kBarAsk,
    kBarBid,
    kBarPrice,
    kBarSize,
    kBarAskSize,
    kBarBidSize,
    kBarBarsType,
    kBarSessionType,
    kBarTicks,
    kBarVolume,
    kBarBidVolume,
    kBarAskVolume,
    kBarTradeType,
    kBarSessionPeriodType,
    kBarOpenInterest,
    kBarSourceBuyerSellerId,
    kBarSubID,
    kBarSubIDDate,
    kQuoteBarSlotCount
};

constexpr std::pair<FieldID, QuoteBarSlot> kQuoteBarSlots[] = {
    {FieldID::timestamp, kBarTimestamp},
    {FieldID::open, kBarOpen},
    {FieldID::high, kBarHigh},
    {FieldID::low, kBarLow},
    {FieldID::previousClosePrice, kBarPrevClose},
    {FieldID::ask, kBarAsk},
    {FieldID::bid, kBarBid},
    {FieldID::price, kBarPrice},
    {FieldID::size, kBarSize},
    {FieldID::askSize, kBarAskSize},
    {FieldID::bidSize, kBarBidSize},
    {FieldID::barsType, kBarBarsType},
    {FieldID::sessionType, kBarSessionType},
    {FieldID::ticks, kBarTicks},
    {FieldID::volume, kBarVolume},
    {FieldID::bidVolume, kBarBidVolume},
    {FieldID::askVolume, kBarAskVolume},
    {FieldID::type, kBarTradeType},
    {FieldID::sessionPeriodType, kBarSessionPeriodType},
    {FieldID::openInterest, kBarOpenInterest},
    {FieldID::sourceBuyerSellerId, kBarSourceBuyerSellerId},
    {FieldID::subID, kBarSubID},
    {FieldID::subIDDate, kBarSubIDDate},
};

struct QuoteBarSlotTable {
    std::vector<std::uint8_t> slotByID;
    QuoteBarSlotTable() {
        std::size_t size = 0;
        for (const auto& [id, slot] : kQuoteBarSlots)
            size = std::max(size, static_cast<std::size_t>(id) + 1);
        slotByID.assign(size, FieldOwner::kNoSlot);
        for (const auto& [id, slot] : kQuoteBarSlots)
            slotByID[static_cast<std::size_t>(id)] = slot;
    }
};

static_assert(kQuoteBarSlotCount <= 64, "the found slots are bits of one 64-bit word");

// The records of one element by slot; only the slots in `found` are set.
struct QuoteBarFields {
    const IField* records[kQuoteBarSlotCount];
    std::uint64_t found = 0;

    const IField* at(QuoteBarSlot slot) const { return (found >> slot) & 1u ? records[slot] : nullptr; }
};

template <class T>
std::optional<T> quoteBarValue(const QuoteBarFields& fields, QuoteBarSlot slot) {
    const IField* field = fields.at(slot);
    return field ? field->getValue<T>() : std::nullopt;
}

template <class Raw>
std::optional<double> quoteBarSize(const QuoteBarFields& fields, QuoteBarSlot slot) {
    const IField* field = fields.at(slot);
    if (const Raw* raw = field ? field->getIf<Raw>() : nullptr)
        return static_cast<double>(*raw);
    return std::nullopt;
}

// The one build of a record from its fields by slot, whichever way they are
// read: `value<Slot, T>()` reads a field as sent, `size<Slot, Raw>()` a
// whole-number size as a double. Built in place: a default-made record and
// assignments cost a clear of the whole record per element.
template <class Reader>
QuoteBarGroup buildQuoteBar(const Reader& r) {
    return QuoteBarGroup{
        .timestamp = r.template value<kBarTimestamp, std::int64_t>(),
        .open = r.template value<kBarOpen, double>(),
        .high = r.template value<kBarHigh, double>(),
        .low = r.template value<kBarLow, double>(),
        .prevClose = r.template value<kBarPrevClose, double>(),
        .ask = r.template value<kBarAsk, double>(),
        .bid = r.template value<kBarBid, double>(),
        .price = r.template value<kBarPrice, double>(),
        .size = r.template size<kBarSize, std::int64_t>(),
        .askSize = r.template size<kBarAskSize, std::int32_t>(),
        .bidSize = r.template size<kBarBidSize, std::int32_t>(),
        .barsType = r.template value<kBarBarsType, std::int8_t>(),
        .sessionType = r.template value<kBarSessionType, std::int32_t>(),
        .ticks = r.template value<kBarTicks, std::int64_t>(),
        .volume = r.template value<kBarVolume, double>(),
        .bidVolume = r.template value<kBarBidVolume, double>(),
        .askVolume = r.template value<kBarAskVolume, double>(),
        .tradeType = r.template value<kBarTradeType, std::int8_t>(),
        .sessionPeriodType = r.template value<kBarSessionPeriodType, std::int8_t>(),
        .openInterest = r.template value<kBarOpenInterest, std::int64_t>(),
        .sourceBuyerSellerId = r.template value<kBarSourceBuyerSellerId, std::int32_t>(),
        .subID = r.template value<kBarSubID, std::uint16_t>(),
        .subIDDate = r.template value<kBarSubIDDate, std::int64_t>(),
    };
}

// The reader of the records found in an element.
struct FoundQuoteBarReader {
    const QuoteBarFields& fields;

    template <QuoteBarSlot Slot, class T>
    std::optional<T> value() const {
        return quoteBarValue<T>(fields, Slot);
    }
    template <QuoteBarSlot Slot, class Raw>
    std::optional<double> size() const {
        return quoteBarSize<Raw>(fields, Slot);
    }
};

} // namespace

QuoteBarGroup QuoteBarGroupDecoder::decode(const FieldOwner& element) {
    static const QuoteBarSlotTable table;
    // Left uninitialised: clearing the slots of every element costs more than
    // the lookups; only the slots found are read.
    QuoteBarFields fields;
    fields.found = element.collectFields(table.slotByID.data(), table.slotByID.size(), fields.records);
    return buildQuoteBar(FoundQuoteBarReader{fields});
}

namespace {

// The same fields, read in place from a kept element.
using KeptQuoteBarFields =
    FieldIndex<FieldID::timestamp, FieldID::open, FieldID::high, FieldID::low, FieldID::previousClosePrice,
               FieldID::ask, FieldID::bid, FieldID::price, FieldID::size, FieldID::askSize, FieldID::bidSize,
               FieldID::barsType, FieldID::sessionType, FieldID::ticks, FieldID::volume, FieldID::bidVolume,
               FieldID::askVolume, FieldID::type, FieldID::sessionPeriodType, FieldID::openInterest,
               FieldID::sourceBuyerSellerId, FieldID::subID, FieldID::subIDDate>;

// The reader of a kept element; a slot names the field kQuoteBarSlots pairs
// with it.
struct KeptQuoteBarReader {
    const KeptQuoteBarFields::WireRecords& fields;

    template <QuoteBarSlot Slot, class T>
    std::optional<T> value() const {
        return fields.read<kQuoteBarSlots[Slot].first, T>();
    }
    template <QuoteBarSlot Slot, class Raw>
    std::optional<double> size() const {
        if (const std::optional<Raw> raw = value<Slot, Raw>())
            return static_cast<double>(*raw);
        return std::nullopt;
    }
};

// Each slot's place in kQuoteBarSlots is the slot itself.
constexpr bool quoteBarSlotsInOrder() {
    for (std::size_t i = 0; i < std::size(kQuoteBarSlots); ++i) {
        if (static_cast<std::size_t>(kQuoteBarSlots[i].second) != i)
            return false;
    }
    return std::size(kQuoteBarSlots) == kQuoteBarSlotCount;
}
static_assert(quoteBarSlotsInOrder(), "kQuoteBarSlots lists the slots in order");

using HistoryAnswerHeadFields =
    FieldIndex<FieldID::requestId, FieldID::responceEnd, FieldID::quoteHistoryDepthLimitReached>;

} // namespace

QuoteBarGroup QuoteBarGroupDecoder::decodeKept(std::span<const std::uint8_t> element) {
    const auto fields = KeptQuoteBarFields::ofView(element);
    return buildQuoteBar(KeptQuoteBarReader{fields});
}

HistoryAnswerDecoder::Head HistoryAnswerDecoder::decodeHead(const Message& answer) {
    return HistoryAnswerHeadFields::readFrom(answer, [](const auto& fields) {
        return Head{
            .requestId = fields.template readOr<FieldID::requestId, std::int32_t>(0),
            .responceEnd = fields.template readOr<FieldID::responceEnd, bool>(false),
            .depthLimitReached = fields.template readOr<FieldID::quoteHistoryDepthLimitReached, bool>(false),
        };
    });
}

std::shared_ptr<InstrumentPricesMessage> InstrumentPricesMessageDecoder::decode(const Message& message) {
    auto prices = std::make_shared<InstrumentPricesMessage>();
    prices->date = readOr<std::int64_t>(message, FieldID::date, 0);
    prices->indicativeAuctionPrice = read<double>(message, FieldID::indicativeAuctionPrice);
    prices->indicativeAccountVolume = read<double>(message, FieldID::indicativeAccountVolume);
    prices->remainingQty = read<double>(message, FieldID::remainingQty);
    if (const auto side = readEnum<MarketOperationType, std::int32_t>(message, FieldID::remainingQtySide))
        prices->remainingQtySide = side;
    prices->lastTradedTime = read<std::int64_t>(message, FieldID::lastTradedTime);
    prices->avgTradedPrice = read<double>(message, FieldID::avgTradedPrice);
    prices->totalBuyQty = read<double>(message, FieldID::totalBuyQty);
    prices->totalSellQty = read<double>(message, FieldID::totalSellQty);
    prices->auctionNumber = read<std::int16_t>(message, FieldID::auctionNumber);
    prices->auctionStatus = read<std::int16_t>(message, FieldID::auctionStatus);
    prices->initiatorType = read<std::int16_t>(message, FieldID::initiatorType);
    prices->initiatorPrice = read<double>(message, FieldID::initiatorPrice);
    prices->initiatorQty = read<std::int64_t>(message, FieldID::initiatorQty);
    prices->tradedValue = read<double>(message, FieldID::tradeValue);
    prices->offExchangeVolume = read<double>(message, FieldID::offExchangeVolume);
    prices->offExchangeValue = read<double>(message, FieldID::offExchangeValue);
    prices->dayHighOpenInterest = read<std::int64_t>(message, FieldID::hiOpenInterest);
    prices->dayLowOpenInterest = read<std::int64_t>(message, FieldID::lowOpenInterest);
    prices->highExecBand = read<double>(message, FieldID::priceHighLimit);
    prices->lowExecBand = read<double>(message, FieldID::priceLowLimit);
    prices->symbolId = SymbolIDDecoder::decode(message);
    if (const auto* endTime = message.getIf<std::string>(FieldID::auctionEndTime);
        endTime && !endTime->empty())
        prices->auctionEndTime = *endTime;
    prices->fundingRate = read<double>(message, FieldID::fundingRate);
    prices->markPrice = read<double>(message, FieldID::markPrice);
    prices->nextFundingTime = read<std::int64_t>(message, FieldID::nextFundingTime);
    return prices;
}

std::shared_ptr<SubscribeResponseMessage> SubscribeResponseMessageDecoder::decode(const Message& message) {
    auto response = std::make_shared<SubscribeResponseMessage>();
    response->requestId = readOr<std::int32_t>(message, FieldID::requestId, 0);
    response->quoteDelay = readOr<std::int32_t>(message, FieldID::delayPeriod, 0);
    response->isDataSource = readOr<bool>(message, FieldID::isDataSource, false);
    response->group = decodeGroups(message, GroupType::fieldSubscribe, SubscribeResponseGroupDecoder::decode);
    response->date = dateNow();
    return response;
}

SubscribeResponseGroup SubscribeResponseGroupDecoder::decode(const FieldOwner& element) {
    SubscribeResponseGroup result;
    result.groupId = readOr<std::int32_t>(element, FieldID::groupId, 0);
    result.subscriptionType = readEnum<KXSubscriptionType, std::int32_t>(element, FieldID::subscriptionType)
                                  .value_or(KXSubscriptionType::none);
    result.status = readEnum<KXSubscriptionStatus, std::int16_t>(element, FieldID::errorCode)
                        .value_or(KXSubscriptionStatus::ok);
    result.enableSnapshot = readOr<bool>(element, FieldID::isSnapshot, false);
    return result;
}

std::shared_ptr<CrossRatesMessage> CrossRatesMessageDecoder::decode(const Message& message) {
    auto rates = std::make_shared<CrossRatesMessage>();
    rates->crossRatesArray = decodeGroups(message, GroupType::crossRate, [](const FieldOwner& element) {
        CrossRateGroup rate;
        rate.price = readOr<double>(element, FieldID::price, 0);
        rate.assetID1 = readOr<std::int32_t>(element, FieldID::assetId, 0);
        rate.assetID2 = readOr<std::int32_t>(element, FieldID::assetID2, 0);
        return rate;
    });
    return rates;
}

std::shared_ptr<SnapshotMessage> SnapshotMessageDecoder::decode(const Message& message) {
    auto snapshot = std::make_shared<SnapshotMessage>();
    snapshot->tradableInstrumentId = readOr<std::int64_t>(message, FieldID::tradableInstrumentId, -1);
    snapshot->routeID = readOr<std::int32_t>(message, FieldID::routeId, -1);
    snapshot->requestID = readOr<std::int32_t>(message, FieldID::requestId, -1);
    snapshot->realAsk = read<double>(message, FieldID::ask);
    snapshot->realBid = read<double>(message, FieldID::bid);
    snapshot->bidSize = read<double>(message, FieldID::bidVolume);
    snapshot->askSize = read<double>(message, FieldID::askVolume);
    snapshot->lastSize = read<double>(message, FieldID::lastSize);
    snapshot->lastPrice = read<double>(message, FieldID::lastPrice);
    snapshot->high = read<double>(message, FieldID::high);
    snapshot->low = read<double>(message, FieldID::low);
    snapshot->volume = read<double>(message, FieldID::volume);
    snapshot->prevClosePrice = read<double>(message, FieldID::previousClosePrice);
    snapshot->date = dateNow();
    return snapshot;
}

} // namespace quantelo
