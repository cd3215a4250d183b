#include "decoders/trading/MarketOperationDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/SymbolIDDecoder.h"

namespace quantelo {

using namespace decoding;

void MarketOperationDecoder::decode(MarketOperationMessage& operation, const FieldOwner& owner) {
    operation.accountId = read<std::int32_t>(owner, FieldID::accountId);
    operation.amount = read<double>(owner, FieldID::amount);
    operation.price = read<double>(owner, FieldID::price);
    operation.trailingOffset = read<double>(owner, FieldID::trOffset);
    operation.extOrderId = read<std::string>(owner, FieldID::externalOrderID);
    readEnumIfPresent<OrderType, std::int8_t>(owner, FieldID::orderType, operation.orderType);
    readEnumIfPresent<KXPanelId, std::int8_t>(owner, FieldID::clientPanelID, operation.clientPanelID);
    readEnumIfPresent<MarketOperationType, std::int8_t>(owner, FieldID::operationType,
                                                        operation.operationType);
    readEnumIfPresent<ProductType, std::int8_t>(owner, FieldID::productType, operation.productType);
    operation.symbolId = SymbolIDDecoder::decode(owner);
    operation.leverageShort = read<std::int16_t>(owner, FieldID::leverageShort);
}

namespace {

// A trigger that is present reads as ask or bid, anything else as noValue.
void readTrigger(const FieldOwner& owner, FieldID id, std::optional<SLTPTriggerType>& target) {
    if (const auto* raw = owner.getIf<std::int8_t>(id)) {
        const auto trigger = fromRaw<SLTPTriggerType>(*raw);
        target = trigger == SLTPTriggerType::ask || trigger == SLTPTriggerType::bid
                     ? *trigger
                     : SLTPTriggerType::noValue;
    }
}

} // namespace

std::shared_ptr<OrderMessage> OrderMessageDecoder::decode(const Message& message) {
    auto order = std::make_shared<OrderMessage>();
    order->orderId = readOr<std::int64_t>(message, FieldID::orderId, 0);
    order->clientOrderId = read<std::string>(message, FieldID::clientOrderId);
    order->boundToOrderId = read<std::int64_t>(message, FieldID::boundToOrderId);
    order->filledAmount = read<double>(message, FieldID::filledAmount);
    order->lastAmount = read<double>(message, FieldID::lastAmount);
    order->stopPrice = read<double>(message, FieldID::stopPrice);
    order->comment = read<std::string>(message, FieldID::comment);
    order->isCreatedByBroker = read<bool>(message, FieldID::isByBroker);
    order->createdDate = read<std::int64_t>(message, FieldID::createdAt);
    order->isOpen = read<bool>(message, FieldID::isOpen);
    order->expireDate = read<std::int64_t>(message, FieldID::expireAt);
    order->initMargin = read<double>(message, FieldID::initMarginSize);
    order->createdBy = read<std::string>(message, FieldID::login);
    order->positionID = read<std::int64_t>(message, FieldID::positionId);
    order->masterId = read<std::int64_t>(message, FieldID::masterId);
    order->orderGroupId = read<std::int64_t>(message, FieldID::orderGroupId);
    order->timestamp = read<std::int64_t>(message, FieldID::timestamp);
    order->isAutotradeOrder = read<bool>(message, FieldID::isAutotradeOrder);
    order->lastPrice = read<double>(message, FieldID::lastPrice);
    order->stopLossPrice = read<double>(message, FieldID::slPrice);
    order->slLimitPrice = read<double>(message, FieldID::slLimitPrice);
    order->takeProfitPrice = read<double>(message, FieldID::tpPrice);
    order->isActivated = read<bool>(message, FieldID::isActivated);
    order->disclosedAmount = read<double>(message, FieldID::disclosedQuantity);
    order->lackOfMargin = read<double>(message, FieldID::lackOfMargin);
    order->leverageShort = read<std::int16_t>(message, FieldID::leverageShort);
    readTrigger(message, FieldID::slTriggerPrice, order->slTrigger);
    readTrigger(message, FieldID::tpTriggerPrice, order->tpTrigger);
    readTrigger(message, FieldID::slTpTriggerPrice, order->slTpTrigger);
    readEnumIfPresent<OrderStatus, std::int8_t>(message, FieldID::executionType, order->executionType);
    readEnumIfPresent<PriceType, std::int8_t>(message, FieldID::sLPriceType, order->slPriceType);
    readEnumIfPresent<PriceType, std::int8_t>(message, FieldID::tPPriceType, order->tpPriceType);
    readEnumIfPresent<SymbolOptionType, std::int8_t>(message, FieldID::optionType, order->optionType);
    readEnumIfPresent<OrderStatus, std::int32_t>(message, FieldID::orderStatus, order->status);
    readEnumIfPresent<ExternalOrderStatus, std::int32_t>(message, FieldID::externalOrderStatus,
                                                         order->extStatus);
    readEnumIfPresent<OrderValidity, std::int8_t>(message, FieldID::validity, order->validity);
    MarketOperationDecoder::decode(*order, message);
    return order;
}

std::shared_ptr<PositionMessage> PositionMessageDecoder::decode(const Message& message) {
    auto position = std::make_shared<PositionMessage>();
    position->superPositionID = read<std::int64_t>(message, FieldID::superPositionID);
    position->positionID = readOr<std::int64_t>(message, FieldID::positionId, 0);
    position->orderId = readOr<std::int64_t>(message, FieldID::lastOrderId, 0);
    position->orderGroupId = read<std::int64_t>(message, FieldID::orderGroupId);
    position->createdDate = read<std::int64_t>(message, FieldID::date);
    position->takeProfitOrderId = read<std::int64_t>(message, FieldID::tpOrderId);
    position->stopLossOrderId = read<std::int64_t>(message, FieldID::slOrderId);
    position->openPrice = read<double>(message, FieldID::openPrice);
    position->closePrice = read<double>(message, FieldID::previousClosePrice);
    position->commission = read<double>(message, FieldID::commission);
    position->swap = read<double>(message, FieldID::swap);
    position->openCrossPrice = read<double>(message, FieldID::openCrossPrice);
    position->profitUSD = read<double>(message, FieldID::pnl);
    position->netProfitUSD = read<double>(message, FieldID::grossPnl);
    position->uploadedAmount = read<double>(message, FieldID::uploadedAmount);
    position->modifiedAmount = read<double>(message, FieldID::modifiedAmount);
    position->comment = read<std::string>(message, FieldID::comment);
    position->initMarginSize = read<double>(message, FieldID::initMarginSize);
    // The corporate action's byte is unsigned, so a negative byte names no action.
    if (const auto* raw = message.getIf<std::int8_t>(FieldID::caType))
        position->caType = fromRaw<CorporateActionType>(static_cast<std::uint8_t>(*raw));
    readEnumIfPresent<OptionExerciseStatus, std::int8_t>(message, FieldID::optionExerciseStatus,
                                                         position->optionExerciseStatus);
    MarketOperationDecoder::decode(*position, message);
    return position;
}

std::shared_ptr<TradeMessage> TradeMessageDecoder::decode(const Message& message) {
    auto trade = std::make_shared<TradeMessage>();
    trade->tradeId = readOr<std::int64_t>(message, FieldID::tradeId, 0);
    trade->orderId = readOr<std::int64_t>(message, FieldID::orderId, 0);
    trade->grossPl = read<double>(message, FieldID::pnl);
    trade->isBuy = read<bool>(message, FieldID::isBuy);
    trade->createdDate = read<std::int64_t>(message, FieldID::date);
    trade->extId = read<std::string>(message, FieldID::extId);
    trade->login = read<std::string>(message, FieldID::creatorName);
    trade->externalPrice = read<double>(message, FieldID::externalPrice);
    trade->exchange = read<std::string>(message, FieldID::exchange);
    trade->crossPrice = read<double>(message, FieldID::crossPrice);
    trade->rebates = read<double>(message, FieldID::rebates);
    if (const auto* commission = message.getIf<double>(FieldID::commission))
        trade->commission = *commission == 0 ? *commission : -*commission;
    MarketOperationDecoder::decode(*trade, message);
    return trade;
}

} // namespace quantelo
