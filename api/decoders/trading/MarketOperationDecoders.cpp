#include "decoders/trading/MarketOperationDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/FieldIndex.h"
#include "decoders/framework/SymbolIDDecoder.h"

namespace quantelo {

using namespace decoding;

namespace {

// The fields every market operation is read from, found in one pass.
using OperationFields = FieldIndex<FieldID::accountId, FieldID::amount, FieldID::price, FieldID::trOffset,
                                   FieldID::externalOrderID, FieldID::orderType, FieldID::clientPanelID,
                                   FieldID::operationType, FieldID::productType, FieldID::leverageShort>;

} // namespace

void MarketOperationDecoder::decode(MarketOperationMessage& operation, const FieldOwner& owner) {
    const auto f = OperationFields::of(owner);
    operation.accountId = f.read<FieldID::accountId, std::int32_t>();
    operation.amount = f.read<FieldID::amount, double>();
    operation.price = f.read<FieldID::price, double>();
    operation.trailingOffset = f.read<FieldID::trOffset, double>();
    operation.extOrderId = f.read<FieldID::externalOrderID, std::string>();
    f.readEnumIfPresent<FieldID::orderType, OrderType, std::int8_t>(operation.orderType);
    f.readEnumIfPresent<FieldID::clientPanelID, KXPanelId, std::int8_t>(operation.clientPanelID);
    f.readEnumIfPresent<FieldID::operationType, MarketOperationType, std::int8_t>(operation.operationType);
    f.readEnumIfPresent<FieldID::productType, ProductType, std::int8_t>(operation.productType);
    operation.symbolId = SymbolIDDecoder::decode(owner);
    operation.leverageShort = f.read<FieldID::leverageShort, std::int16_t>();
}

namespace {

// The fields of an order message beyond those of every operation, found in
// one pass.
using OrderFields =
    FieldIndex<FieldID::orderId, FieldID::clientOrderId, FieldID::boundToOrderId, FieldID::filledAmount,
               FieldID::lastAmount, FieldID::stopPrice, FieldID::comment, FieldID::isByBroker,
               FieldID::createdAt, FieldID::isOpen, FieldID::expireAt, FieldID::initMarginSize,
               FieldID::login, FieldID::positionId, FieldID::masterId, FieldID::orderGroupId,
               FieldID::timestamp, FieldID::isAutotradeOrder, FieldID::lastPrice, FieldID::slPrice,
               FieldID::slLimitPrice, FieldID::tpPrice, FieldID::isActivated, FieldID::disclosedQuantity,
               FieldID::lackOfMargin, FieldID::leverageShort, FieldID::slTriggerPrice,
               FieldID::tpTriggerPrice, FieldID::slTpTriggerPrice, FieldID::executionType,
               FieldID::sLPriceType, FieldID::tPPriceType, FieldID::optionType, FieldID::orderStatus,
               FieldID::externalOrderStatus, FieldID::validity>;

// A trigger that is present reads as ask or bid, anything else as noValue.
void readTrigger(const std::int8_t* raw, std::optional<SLTPTriggerType>& target) {
    if (raw) {
        const auto trigger = fromRaw<SLTPTriggerType>(*raw);
        target = trigger == SLTPTriggerType::ask || trigger == SLTPTriggerType::bid
                     ? *trigger
                     : SLTPTriggerType::noValue;
    }
}

} // namespace

std::shared_ptr<OrderMessage> OrderMessageDecoder::decode(const Message& message) {
    const auto f = OrderFields::of(message);
    auto order = std::make_shared<OrderMessage>();
    order->orderId = f.readOr<FieldID::orderId, std::int64_t>(0);
    order->clientOrderId = f.read<FieldID::clientOrderId, std::string>();
    order->boundToOrderId = f.read<FieldID::boundToOrderId, std::int64_t>();
    order->filledAmount = f.read<FieldID::filledAmount, double>();
    order->lastAmount = f.read<FieldID::lastAmount, double>();
    order->stopPrice = f.read<FieldID::stopPrice, double>();
    order->comment = f.read<FieldID::comment, std::string>();
    order->isCreatedByBroker = f.read<FieldID::isByBroker, bool>();
    order->createdDate = f.read<FieldID::createdAt, std::int64_t>();
    order->isOpen = f.read<FieldID::isOpen, bool>();
    order->expireDate = f.read<FieldID::expireAt, std::int64_t>();
    order->initMargin = f.read<FieldID::initMarginSize, double>();
    order->createdBy = f.read<FieldID::login, std::string>();
    order->positionID = f.read<FieldID::positionId, std::int64_t>();
    order->masterId = f.read<FieldID::masterId, std::int64_t>();
    order->orderGroupId = f.read<FieldID::orderGroupId, std::int64_t>();
    order->timestamp = f.read<FieldID::timestamp, std::int64_t>();
    order->isAutotradeOrder = f.read<FieldID::isAutotradeOrder, bool>();
    order->lastPrice = f.read<FieldID::lastPrice, double>();
    order->stopLossPrice = f.read<FieldID::slPrice, double>();
    order->slLimitPrice = f.read<FieldID::slLimitPrice, double>();
    order->takeProfitPrice = f.read<FieldID::tpPrice, double>();
    order->isActivated = f.read<FieldID::isActivated, bool>();
    order->disclosedAmount = f.read<FieldID::disclosedQuantity, double>();
    order->lackOfMargin = f.read<FieldID::lackOfMargin, double>();
    order->leverageShort = f.read<FieldID::leverageShort, std::int16_t>();
    readTrigger(f.getIf<FieldID::slTriggerPrice, std::int8_t>(), order->slTrigger);
    readTrigger(f.getIf<FieldID::tpTriggerPrice, std::int8_t>(), order->tpTrigger);
    readTrigger(f.getIf<FieldID::slTpTriggerPrice, std::int8_t>(), order->slTpTrigger);
    f.readEnumIfPresent<FieldID::executionType, OrderStatus, std::int8_t>(order->executionType);
    f.readEnumIfPresent<FieldID::sLPriceType, PriceType, std::int8_t>(order->slPriceType);
    f.readEnumIfPresent<FieldID::tPPriceType, PriceType, std::int8_t>(order->tpPriceType);
    f.readEnumIfPresent<FieldID::optionType, SymbolOptionType, std::int8_t>(order->optionType);
    f.readEnumIfPresent<FieldID::orderStatus, OrderStatus, std::int32_t>(order->status);
    f.readEnumIfPresent<FieldID::externalOrderStatus, ExternalOrderStatus, std::int32_t>(order->extStatus);
    f.readEnumIfPresent<FieldID::validity, OrderValidity, std::int8_t>(order->validity);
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
