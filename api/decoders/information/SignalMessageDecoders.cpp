#include "decoders/information/SignalMessageDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecimalReading.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/SymbolIDDecoder.h"

namespace quantelo {

using namespace decoding;

std::shared_ptr<IPOsMessage> IPOsMessageDecoder::decode(const Message& message) {
    auto ipos = std::make_shared<IPOsMessage>();
    ipos->requestID = readOr<std::int32_t>(message, FieldID::requestId, 0);
    ipos->generalGroups =
        decodeGroups(message, GroupType::ipoResponseGeneral, IPOGeneralGroupDecoder::decode);
    return ipos;
}

IPOGeneralGroup IPOGeneralGroupDecoder::decode(const FieldOwner& element) {
    IPOGeneralGroup offering;
    offering.description = read<std::string>(element, FieldID::description);
    offering.extName = read<std::string>(element, FieldID::extName);
    offering.tradableID = read<std::int64_t>(element, FieldID::tradableInstrumentId);
    offering.exchangeName = read<std::string>(element, FieldID::exchange);
    offering.high = read<double>(element, FieldID::high);
    offering.low = read<double>(element, FieldID::low);
    offering.currency = read<std::string>(element, FieldID::currency);
    offering.listingDate = read<std::int64_t>(element, FieldID::date);
    offering.rankingGroups =
        decodeGroups(element, GroupType::ipoResponseRanking, IPORankingGroupDecoder::decode);
    return offering;
}

IPORankingGroup IPORankingGroupDecoder::decode(const FieldOwner& element) {
    IPORankingGroup ranking;
    ranking.routeID = read<std::int32_t>(element, FieldID::routeId);
    ranking.firstDayChange = read<double>(element, FieldID::firstDayChange);
    ranking.ranking30Day = read<double>(element, FieldID::ranking30Day);
    ranking.ranking60Day = read<double>(element, FieldID::ranking60Day);
    ranking.ranking120Day = read<double>(element, FieldID::ranking120Day);
    return ranking;
}

std::shared_ptr<DividendsResponseMessage> DividendResponseMessageDecoder::decode(const Message& message) {
    auto dividends = std::make_shared<DividendsResponseMessage>();
    dividends->calendarGroups =
        decodeGroups(message, GroupType::dividendCalendarGroup, DividendCalendarGroupDecoder::decode);
    return dividends;
}

DividendCalendarGroup DividendCalendarGroupDecoder::decode(const FieldOwner& element) {
    DividendCalendarGroup dividend;
    dividend.announcementDate = read<std::int64_t>(element, FieldID::announcementDate);
    dividend.declarationDate = read<std::int64_t>(element, FieldID::declarationDate);
    dividend.recordDate = read<std::int64_t>(element, FieldID::recordDate);
    dividend.exDividendDate = read<std::int64_t>(element, FieldID::exDate);
    dividend.paymentDate = read<std::int64_t>(element, FieldID::paymentDate);
    dividend.amount = read<double>(element, FieldID::amount);
    dividend.unit = read<std::string>(element, FieldID::unit);
    dividend.instrumentName = read<std::string>(element, FieldID::name);
    dividend.description = read<std::string>(element, FieldID::description);
    dividend.tradableInstrumentId = read<std::int64_t>(element, FieldID::tradableInstrumentId);
    dividend.exchange = read<std::string>(element, FieldID::tradingExchange);
    dividend.country = read<std::int32_t>(element, FieldID::countryId);
    dividend.taxationDetailRate = read<double>(element, FieldID::taxationDetailRate);
    return dividend;
}

std::shared_ptr<TradingSignalMessage> TradingSignalMessageDecoder::decode(const Message& message) {
    auto signal = std::make_shared<TradingSignalMessage>();
    signal->signalID = readOr<std::int64_t>(message, FieldID::tradingSignalId, 0);
    signal->strategyID = readOr<std::int64_t>(message, FieldID::tradingSystemId, 0);
    signal->symbolID = SymbolIDDecoder::decode(message);
    signal->price = readDecimal(message, FieldID::openPrice);
    signal->slPriceType = readEnum<PriceType, std::int8_t>(message, FieldID::sLPriceType);
    signal->tpPriceType = readEnum<PriceType, std::int8_t>(message, FieldID::tPPriceType);
    signal->stopLossPrice = readDecimal(message, FieldID::slPrice);
    signal->slLimitPrice = readDecimal(message, FieldID::slLimitPrice);
    signal->takeProfitPrice = readDecimal(message, FieldID::tpPrice);
    signal->tradingSignalLifetime = read<std::int64_t>(message, FieldID::tradingSignalExpTime);
    signal->tradingSignalTime = read<std::int64_t>(message, FieldID::tradingSignalTime);
    signal->validity = readEnum<OrderValidity, std::int8_t>(message, FieldID::validity);
    if (const auto* expireAt = message.getIf<std::int64_t>(FieldID::expireAt))
        signal->expireAtDate = dateFromMilliseconds(*expireAt);
    if (const auto* orderType = message.getIf<std::int8_t>(FieldID::orderType))
        signal->orderType = fromRaw<OrderType>(*orderType);
    else
        signal->orderType = OrderType::manual;
    signal->operationType = readEnum<MarketOperationType, std::int8_t>(message, FieldID::operationType);
    signal->screenAddress = read<std::string>(message, FieldID::tradingSignalScreenAddress);
    signal->attachmentAddress = read<std::string>(message, FieldID::tradingSignalAttachmentAddress);
    signal->title = read<std::string>(message, FieldID::tradingSignalTitle);
    signal->comment = read<std::string>(message, FieldID::comment);
    signal->isNotSeen = read<bool>(message, FieldID::isTradingSignalNotSeen);
    signal->productType = readEnum<ProductType, std::int8_t>(message, FieldID::productType);
    return signal;
}

std::shared_ptr<TradingStrategyMessage> TradingStrategyMessageDecoder::decode(const Message& message) {
    auto strategy = std::make_shared<TradingStrategyMessage>();
    strategy->strategyID = readOr<std::int64_t>(message, FieldID::tradingSystemId, -1);
    strategy->analystLogin = read<std::string>(message, FieldID::login);
    strategy->analystFullName = read<std::string>(message, FieldID::name);
    strategy->compatyName = read<std::string>(message, FieldID::tradingSystemCompanyName);
    strategy->riskDisclosure = read<std::string>(message, FieldID::tradingSystemRiskDisclosure);
    strategy->userLogo = read<Bytes>(message, FieldID::rawBytes);
    return strategy;
}

std::shared_ptr<SubscriptionStrategyMessage>
SubscriptionStrategyMessageDecoder::decode(const Message& message) {
    auto subscription = std::make_shared<SubscriptionStrategyMessage>();
    subscription->strategyID = readOr<std::int64_t>(message, FieldID::tradingSystemId, -1);
    switch (readOr<std::int8_t>(message, FieldID::tradingStrategySubscriptionStatus, -1)) {
    case 0: subscription->subscriptionStatus = TradingStrategySubscriptionStatus::needConfirmation; break;
    case 1: subscription->subscriptionStatus = TradingStrategySubscriptionStatus::needSubsribed; break;
    default: subscription->subscriptionStatus = TradingStrategySubscriptionStatus::removed; break;
    }
    return subscription;
}

std::shared_ptr<TradingSystemRemoveMessage>
TradingSystemRemoveMessageDecoder::decode(const Message& message) {
    auto removal = std::make_shared<TradingSystemRemoveMessage>();
    removal->tradingSystemID = readOr<std::int64_t>(message, FieldID::tradingSystemId, -1);
    return removal;
}

std::shared_ptr<SeenTradingSignalMessage> SeenTradingSignalMessageDecoder::decode(const Message& message) {
    auto seen = std::make_shared<SeenTradingSignalMessage>();
    seen->tradingSignalID = readOr<std::int64_t>(message, FieldID::tradingSignalId, -1);
    return seen;
}

std::shared_ptr<CancelTradingSignalMessage>
CancelTradingSignalMessageDecoder::decode(const Message& message) {
    auto cancel = std::make_shared<CancelTradingSignalMessage>();
    cancel->tradingSignalId = readOr<std::int64_t>(message, FieldID::tradingSignalId, 0);
    return cancel;
}

} // namespace quantelo
