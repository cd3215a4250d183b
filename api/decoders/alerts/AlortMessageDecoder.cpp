#include "decoders/alerts/AlortMessageDecoder.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecimalReading.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/SymbolIDDecoder.h"

namespace quantelo {

using namespace decoding;

namespace {

// A kind read as Int8 when present: its case, or `fallback` when it names none.
// Left at the record's default when absent.
template <class E>
void readKind(const FieldOwner& owner, FieldID id, E& target, E fallback) {
    if (const auto* raw = owner.getIf<std::int8_t>(id))
        target = fromRaw<E>(*raw).value_or(fallback);
}

OrderRecord decodeOrder(const FieldOwner& group) {
    OrderRecord order;
    order.tradingSignalID = read<std::int64_t>(group, FieldID::tradingSignalId);
    readKind(group, FieldID::productType, order.productType, ProductType::general);
    readKind(group, FieldID::clientPanelID, order.clientPanelID, KXPanelId::server_Other);
    if (auto clientOrderID = read<std::string>(group, FieldID::clientOrderId))
        order.clientOrderID = std::move(*clientOrderID);
    readKind(group, FieldID::operationType, order.operationType, MarketOperationType::null);
    readKind(group, FieldID::orderType, order.orderType, OrderType::null);
    readKind(group, FieldID::validity, order.validity, OrderValidity::null);
    if (const auto* expireAt = group.getIf<std::int64_t>(FieldID::expireAt))
        order.expireAtDate = dateFromMilliseconds(*expireAt);
    order.amount = readDecimal(group, FieldID::amount).value_or(Decimal::zero());
    order.disclosedAmount = readDecimal(group, FieldID::disclosedQuantity);
    order.isOpen = readOr<bool>(group, FieldID::isOpen, true);
    order.price = readDecimal(group, FieldID::price).value_or(Decimal::zero());
    order.price2 = readDecimal(group, FieldID::stopPrice);
    order.trailingOffset = readDecimal(group, FieldID::trOffset);
    order.createdByBroker = readOr<bool>(group, FieldID::isByBroker, false);
    order.comment = readOr<std::string>(group, FieldID::comment, {});
    order.accountID = readOr<std::int32_t>(group, FieldID::accountId, -1);
    order.stopLossPrice = readDecimal(group, FieldID::slPrice);
    readKind(group, FieldID::sLPriceType, order.slPriceType, PriceType::null);
    order.slLimitPrice = readDecimal(group, FieldID::slLimitPrice);
    order.takeProfitPrice = readDecimal(group, FieldID::tpPrice);
    readKind(group, FieldID::tPPriceType, order.tpPriceType, PriceType::null);
    order.symbolID = SymbolIDDecoder::decode(group, -1);
    const auto positions = groupElements(group, GroupType::orderId);
    order.positionID =
        positions.empty() ? -1 : readOr<std::int64_t>(*positions.front(), FieldID::orderId, -1);
    return order;
}

} // namespace

std::shared_ptr<AlortMessage> AlortMessageDecoder::decode(const Message& message) {
    auto alort = std::make_shared<AlortMessage>();
    alort->tradableInstrumentId = readOr<std::int64_t>(message, FieldID::tradableInstrumentId, -1);
    alort->routeID = readOr<std::int32_t>(message, FieldID::routeId, -1);
    alort->alortID = readOr<std::int64_t>(message, FieldID::alortId, -1);
    alort->value = read<double>(message, FieldID::alortValue);
    alort->date = read<std::int64_t>(message, FieldID::date);
    alort->message = read<std::string>(message, FieldID::text);
    alort->accountID = readOr<std::int32_t>(message, FieldID::accountId, -1);
    alort->type = readEnum<AlortType, std::int8_t>(message, FieldID::alortType);
    alort->condition = readEnum<AlortCondition, std::int8_t>(message, FieldID::alortCondition);
    alort->importance = readEnum<AlortImportance, std::int8_t>(message, FieldID::alortImportance);
    alort->afterEx = readEnum<AlortAfterEx, std::int8_t>(message, FieldID::alortAfterEx);
    alort->action = readEnum<AlortAction, std::int8_t>(message, FieldID::alortAction);
    if (const auto* mask = message.getIf<std::int32_t>(FieldID::alortNotification))
        alort->notifyTypes = AlortNotifyType(static_cast<std::uint64_t>(static_cast<std::int64_t>(*mask)));
    alort->event = readEnum<AlortEvent, std::int8_t>(message, FieldID::alortEvent);
    alort->status = readEnum<AlortStatus, std::int8_t>(message, FieldID::alortStatus);
    const auto orders = groupElements(message, GroupType::order);
    if (!orders.empty())
        alort->orderParametrs = decodeOrder(*orders.front());
    return alort;
}

} // namespace quantelo
