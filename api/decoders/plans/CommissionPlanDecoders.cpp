#include "decoders/plans/CommissionPlanDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"

#include <limits>

namespace quantelo {

using namespace decoding;

std::shared_ptr<CommissionPlanMessage> CommissionPlanMessageDecoder::decode(const Message& message) {
    auto plan = std::make_shared<CommissionPlanMessage>();
    plan->planId = readOr<std::int32_t>(message, FieldID::commissionPlanId, 0);
    plan->name = readOr<std::string>(message, FieldID::name, {});
    plan->info = readOr<std::string>(message, FieldID::description, {});
    plan->counterAccountId = readOr<std::int32_t>(message, FieldID::counterAccountId, -1);
    plan->commissionForTransfer = readOr<double>(message, FieldID::commissionForTransferValue, 0);
    // The kind's byte is unsigned, so a negative byte names no kind.
    if (const auto* raw = message.getIf<std::int8_t>(FieldID::comissionTypeForWithdrawal))
        plan->comissionTypeForWithdrawal = fromRaw<TransferCommissionType>(static_cast<std::uint8_t>(*raw));
    plan->withdrawalCommissionPercentage = read<double>(message, FieldID::withdrawalCommissionPercentage);
    plan->withdrawalCommissionFixedFee = read<double>(message, FieldID::withdrawalCommissionFixedFee);
    plan->withdrawalCommissionMinFee = read<double>(message, FieldID::withdrawalCommissionMinFee);
    plan->withdrawalCommissionMaxFee = read<double>(message, FieldID::withdrawalCommissionMaxFee);
    plan->withdrawalCommissionCurrencyId =
        read<std::int32_t>(message, FieldID::withdrawalCommissionCurrencyId);
    plan->withdrawalCommissionCounterAccountId =
        read<std::int32_t>(message, FieldID::withdrawalCommissionCounterAccountId);
    plan->commissionLevels = decodeGroups(message, GroupType::commissionLevel, [](const FieldOwner& element) {
        CommissionLevelGroup level = CommissionLevelGroupDecoder::decode(element);
        if (level.instrumentId == -1)
            level.instrumentId.reset();
        return level;
    });
    return plan;
}

CommissionLevelGroup CommissionLevelGroupDecoder::decode(const FieldOwner& element) {
    CommissionLevelGroup level;
    level.instrumentTypeId = readOr<std::int32_t>(element, FieldID::instrumentTypeId, 0);
    level.instrumentId = read<std::int32_t>(element, FieldID::instrumentId);
    level.specifiedCurrency = readOr<std::string>(element, FieldID::currency, {});
    level.shortDescription = read<std::string>(element, FieldID::description);
    if (const auto* raw = element.getIf<std::int8_t>(FieldID::type))
        level.type = fromRaw<AccountOperationType>(*raw).value_or(AccountOperationType::ACC_OP_NULL);
    level.assetID = readOr<std::int32_t>(element, FieldID::assetId, 0);
    level.commissionGroups = decodeGroups(element, GroupType::commission, CommissionGroupDecoder::decode);
    return level;
}

CommissionGroup CommissionGroupDecoder::decode(const FieldOwner& element) {
    CommissionGroup commission;
    if (const auto* raw = element.getIf<std::int8_t>(FieldID::commissionType))
        commission.type = fromRaw<KXCommissionType>(*raw).value_or(KXCommissionType::null);
    commission.paymentType =
        fromRaw<CommissionPaymentType>(readOr<std::int8_t>(element, FieldID::commissionPaymentType, 0))
            .value_or(CommissionPaymentType::null);
    commission.counterAccountID = readOr<std::int32_t>(element, FieldID::counterAccountId, 0);
    commission.isActivateIb = readOr<bool>(element, FieldID::commissionActivateIb, false);
    commission.applyOperationType = readOr<std::string>(element, FieldID::applyOpertionType, {});
    commission.values =
        decodeGroups(element, GroupType::commissionValue, CommissionValueGroupDecoder::decode);
    return commission;
}

CommissionValueGroup CommissionValueGroupDecoder::decode(const FieldOwner& element) {
    constexpr double kNotSet = std::numeric_limits<double>::quiet_NaN();
    CommissionValueGroup value;
    value.operationType =
        readEnum<OperationType, std::int8_t>(element, FieldID::operationType).value_or(OperationType::null);
    value.fromAmount = readOr<std::int32_t>(element, FieldID::fromAmount, 0);
    value.toAmount = readOr<std::int32_t>(element, FieldID::toAmount, 0);
    value.minValue = readOr<double>(element, FieldID::commissionMinValue, kNotSet);
    value.maxValue = readOr<double>(element, FieldID::commissionMaxValue, kNotSet);
    value.minTradeValue = readOr<double>(element, FieldID::comissionMinTradedValue, 0);
    value.finalValue = readOr<double>(element, FieldID::comissionFinalValue, 0);
    value.value = readOr<double>(element, FieldID::commissionValue, 0);
    return value;
}

std::shared_ptr<CrossRatePlanMessage> CrossRatePlanMessageDecoder::decode(const Message& message) {
    auto plan = std::make_shared<CrossRatePlanMessage>();
    plan->planId = readOr<std::int64_t>(message, FieldID::id, 0);
    plan->accountName = readOr<std::string>(message, FieldID::name, {});
    plan->info = readOr<std::string>(message, FieldID::description, {});
    plan->counterAccountID = readOr<std::int32_t>(message, FieldID::counterAccountId, 0);
    plan->markupEntryGroups = decodeGroups(message, GroupType::markupEntry, MarkupEntryGroupDecoder::decode);
    return plan;
}

MarkupEntryGroup MarkupEntryGroupDecoder::decode(const FieldOwner& element) {
    MarkupEntryGroup entry;
    entry.instrumentTypeID = readOr<std::int32_t>(element, FieldID::instrumentTypeId, 0);
    entry.markupFormulaType = readEnum<MarkupFormulaType, std::int8_t>(element, FieldID::markupFormulaType)
                                  .value_or(MarkupFormulaType::none);
    entry.crossPlans = decodeGroups(element, GroupType::crossMarkupGroup, [](const FieldOwner& cross) {
        CrossPlanEntryGroup plan;
        plan.markup = readOr<double>(cross, FieldID::crossMarkup, 0);
        plan.exp1 = readOr<std::string>(cross, FieldID::nameExp1, {});
        plan.exp2 = readOr<std::string>(cross, FieldID::nameExp2, {});
        return plan;
    });
    return entry;
}

std::shared_ptr<CustodialPlanMessage> CustodialPlanMessageDecoder::decode(const Message& message) {
    auto plan = std::make_shared<CustodialPlanMessage>();
    plan->planID = readOr<std::int64_t>(message, FieldID::custodialPlanID, 0);
    plan->name = readOr<std::string>(message, FieldID::name, {});
    plan->groups = decodeGroups(message, GroupType::custodialPlanId, [](const FieldOwner& element) {
        CustodialGroup entry;
        entry.instrumentTypeId = read<std::int32_t>(element, FieldID::instrumentTypeId);
        entry.instrumentId = read<std::int32_t>(element, FieldID::instrumentId);
        entry.fee = readOr<double>(element, FieldID::custodialFee, 0);
        entry.measureType = readOr<std::int32_t>(element, FieldID::custodialMeasure, -1) == 0
                                ? CustodialMeasureType::basicPoint
                                : CustodialMeasureType::none;
        return entry;
    });
    return plan;
}

} // namespace quantelo
