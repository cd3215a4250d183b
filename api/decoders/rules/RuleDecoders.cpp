/*
 * Decodes rules that travel inside property messages, and the margin groups of a margin-check
 * reply. For rules the order of calls matters: carriesRule inspects the message's name first, and
 * decode then splits the value text without repeating that test. A margin reply is decoded top
 * down, from the message to its margin groups and from each of those to its commission entries.
 * Optional amounts stay absent when not sent, while enums fall back to fixed cases.
 */
#include "decoders/rules/RuleDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/SymbolIDDecoder.h"

namespace quantelo {

using namespace decoding;

// The match is exact and case-sensitive, and a message without a name carries no rule.
bool RuleMessageDecoder::carriesRule(const Message& message) {
    const std::string* name = message.getIf<std::string>(FieldID::name);
    return name && *name == kRulePropertyName;
}

std::shared_ptr<RuleMessage> RuleMessageDecoder::decode(const Message& message) {
    auto rule = std::make_shared<RuleMessage>();
    rule->ownerId = readOr<std::int64_t>(message, FieldID::id, 0);
    rule->ownerType = fromRaw<OwnerType>(readOr<std::int32_t>(message, FieldID::ownerType, 0))
                          .value_or(OwnerType::OWNER_SETTINGS);
    std::string text = readOr<std::string>(message, FieldID::value, {});
    // Searching from the front makes the first "=" the divider: "a=b=c" gives name "a" and value
    // "b=c". A text such as "=x" gives an empty name, and "a=" gives the same result as "a".
    const auto equals = text.find('=');
    if (equals == std::string::npos) {
        rule->name = std::move(text);
    } else {
        // The value must be copied out before resize cuts it off, and the name is moved last
        // because the text is not usable for either after that.
        rule->value = text.substr(equals + 1);
        text.resize(equals);
        rule->name = std::move(text);
    }
    return rule;
}

std::shared_ptr<CheckMarginResponse> CheckMarginResponseDecoder::decode(const Message& message) {
    auto response = std::make_shared<CheckMarginResponse>();
    response->marginGroups = decodeGroups(message, GroupType::margin, MarginGroupDecoder::decode);
    return response;
}

namespace {

CommissionResponseGroup decodeCommissionResponse(const FieldOwner& element) {
    CommissionResponseGroup commission;
    // The two cases are kept apart: an unknown type becomes null, while a missing one leaves the
    // member at its initial value.
    if (const auto* raw = element.getIf<std::int8_t>(FieldID::commissionType))
        commission.commissionType = fromRaw<KXCommissionType>(*raw).value_or(KXCommissionType::null);
    commission.amount = read<double>(element, FieldID::amount);
    commission.assetID = read<std::int32_t>(element, FieldID::assetId);
    return commission;
}

} // namespace

MarginGroup MarginGroupDecoder::decode(const FieldOwner& element) {
    MarginGroup group;
    // The instrument key is read from the same element as the fields below, not from a nested
    // group.
    group.symbolID = SymbolIDDecoder::decode(element);
    group.marginID = readOr<std::int64_t>(element, FieldID::id, 0);
    group.accountID = readOr<std::int32_t>(element, FieldID::accountId, 0);
    group.assetID = readOr<std::int32_t>(element, FieldID::assetId, 0);
    // Amounts, margins and prices remain optional, so a margin of 0 can be told from one that was
    // not sent.
    group.amount = read<double>(element, FieldID::amount);
    group.buyInitMargin = read<double>(element, FieldID::buyInit);
    group.sellInitMargin = read<double>(element, FieldID::sellInit);
    group.buySuppMargin = read<double>(element, FieldID::buySupp);
    group.sellSuppMargin = read<double>(element, FieldID::sellSupp);
    group.buyWarnMargin = read<double>(element, FieldID::warnMarginSize);
    group.sellWarnMargin = read<double>(element, FieldID::warnMarginSizeShort);
    group.trailingOffset = read<double>(element, FieldID::trOffset);
    group.stopPrice = read<double>(element, FieldID::stopPrice);
    group.price = read<double>(element, FieldID::price);
    group.availableMargin = read<double>(element, FieldID::availableMargin);
    // Feeding a default of 0 into fromRaw separates missing from unknown. The readEnum form used
    // for the margin mode sends both to the same fallback, so the two forms are not
    // interchangeable.
    group.orderType =
        fromRaw<OrderType>(readOr<std::int8_t>(element, FieldID::orderType, 0)).value_or(OrderType::null);
    // Without a recognised side the member keeps its initial value.
    if (auto side = readEnum<OperationMode, std::int8_t>(element, FieldID::operationMode))
        group.operationMode = *side;
    group.marginMode =
        readEnum<MarginMode, std::int8_t>(element, FieldID::marginMode).value_or(MarginMode::doNotUseProfit);
    group.operationType =
        fromRaw<MarketOperationType>(readOr<std::int8_t>(element, FieldID::operationType, 0))
            .value_or(MarketOperationType::null);
    group.swapBuy = read<double>(element, FieldID::swapBuy);
    group.swapSell = read<double>(element, FieldID::swapSell);
    group.buyingPowerName = read<std::string>(element, FieldID::name);
    group.commissionResponses =
        decodeGroups(element, GroupType::commissionResponse, decodeCommissionResponse);
    return group;
}

} // namespace quantelo
