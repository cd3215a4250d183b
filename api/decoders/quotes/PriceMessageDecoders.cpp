#include "decoders/quotes/PriceMessageDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/SymbolIDDecoder.h"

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

QuoteBarGroup QuoteBarGroupDecoder::decode(const FieldOwner& element) {
    QuoteBarGroup bar;
    bar.timestamp = read<std::int64_t>(element, FieldID::timestamp);
    bar.open = read<double>(element, FieldID::open);
    bar.high = read<double>(element, FieldID::high);
    bar.low = read<double>(element, FieldID::low);
    bar.prevClose = read<double>(element, FieldID::previousClosePrice);
    bar.ask = read<double>(element, FieldID::ask);
    bar.bid = read<double>(element, FieldID::bid);
    bar.price = read<double>(element, FieldID::price);
    bar.size = sizeOf<std::int64_t>(element, FieldID::size);
    bar.askSize = sizeOf<std::int32_t>(element, FieldID::askSize);
    bar.bidSize = sizeOf<std::int32_t>(element, FieldID::bidSize);
    bar.barsType = read<std::int8_t>(element, FieldID::barsType);
    bar.sessionType = read<std::int32_t>(element, FieldID::sessionType);
    bar.ticks = read<std::int64_t>(element, FieldID::ticks);
    bar.volume = read<double>(element, FieldID::volume);
    bar.bidVolume = read<double>(element, FieldID::bidVolume);
    bar.askVolume = read<double>(element, FieldID::askVolume);
    bar.tradeType = read<std::int8_t>(element, FieldID::type);
    bar.sessionPeriodType = read<std::int8_t>(element, FieldID::sessionPeriodType);
    bar.openInterest = read<std::int64_t>(element, FieldID::openInterest);
    bar.sourceBuyerSellerId = read<std::int32_t>(element, FieldID::sourceBuyerSellerId);
    bar.subID = read<std::uint16_t>(element, FieldID::subID);
    bar.subIDDate = read<std::int64_t>(element, FieldID::subIDDate);
    return bar;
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
