#include "decoders/plans/RiskPlanDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/OptionalGroupLists.h"

namespace quantelo {

using namespace decoding;

std::shared_ptr<RiskPlanMessage> RiskPlanMessageDecoder::decode(const Message& message) {
    auto plan = std::make_shared<RiskPlanMessage>();
    plan->riskPlanID = readOr<std::int64_t>(message, FieldID::riskPlanID, 0);
    plan->name = readOr<std::string>(message, FieldID::name, {});
    plan->overview = readOr<std::string>(message, FieldID::description, {});
    plan->isAllowDeliveryMonthSpreadChange =
        readOr<bool>(message, FieldID::allowDeliveryMonthSpreadChange, false);
    plan->isAllowInterMonthSpread = readOr<bool>(message, FieldID::allowInterMonthSpread, false);
    plan->isAllowInterCommoditySpreadChange =
        readOr<bool>(message, FieldID::allowInterCommoditySpreadChange, false);
    plan->riskPlanEntries =
        decodeGroups(message, GroupType::riskPlanEntryGroup, RiskPlanEntryGroupDecoder::decode);
    return plan;
}

RiskPlanEntryGroup RiskPlanEntryGroupDecoder::decode(const FieldOwner& element) {
    RiskPlanEntryGroup entry;
    entry.maxPositionQtyPerSymbol = read<std::int32_t>(element, FieldID::maxPositionQtyPerSymbol);
    entry.routeID = readOr<std::int32_t>(element, FieldID::routeId, -1);
    entry.instrumentTypeID = readOr<std::int32_t>(element, FieldID::instrumentTypeId, -1);
    entry.instrumentID = readOr<std::int32_t>(element, FieldID::instrumentId, -1);
    entry.tradableID = readOr<std::int64_t>(element, FieldID::tradableInstrumentId, -1);
    entry.contractID = readOr<std::int64_t>(element, FieldID::contractID, -1);
    entry.marginCoef = read<double>(element, FieldID::marginCoef);
    entry.isShortable = read<bool>(element, FieldID::isShortable);
    entry.allowOvernightTrading = read<bool>(element, FieldID::allowOvernightTrading);
    readEnumIfPresent<InstrumentMarginType, std::int32_t>(element, FieldID::marginType, entry.marginType);
    entry.marginCCY = read<std::int32_t>(element, FieldID::currencyID);
    entry.hedgeMargin = read<std::int8_t>(element, FieldID::hedgedMargin);
    entry.hedgedMarginCallCoef = read<double>(element, FieldID::hedgedMarginCallCoefficient);
    // The mode's byte is unsigned, so a negative byte names no mode.
    if (const auto* raw = element.getIf<std::int8_t>(FieldID::marginMode))
        entry.marginMode = fromRaw<MarginMode>(static_cast<std::uint8_t>(*raw));
    entry.positionCloseOnly = read<bool>(element, FieldID::positionCloseOnly);
    entry.isUseOvernightMargin = read<bool>(element, FieldID::useOvernightMargin);
    entry.isUseLongShortMargin = read<bool>(element, FieldID::useLongShortMargin);
    entry.isOpenPriceInMargin = read<bool>(element, FieldID::isOpenPriceInMargin);
    entry.minimalLot = read<double>(element, FieldID::minimalLot);
    entry.maxLot = read<std::int32_t>(element, FieldID::maxLot);
    entry.isUseSameCrossPriceforCloseOpen = read<bool>(element, FieldID::useSameCrosspriceForOpenClose);
    entry.productType = read<std::int8_t>(element, FieldID::productType);
    entry.useUnsettledCollateralInMA = read<bool>(element, FieldID::unsettledCollateralInMa);
    entry.useUnsettledCollateralInWA = read<bool>(element, FieldID::unsettledCollateralInWa);
    entry.allowWithdrawalUnrealizedProfit = read<bool>(element, FieldID::allowWithdrawalUnrealizedProfit);
    entry.useSettledCashForStocksForOpenedPositionsInMA =
        read<bool>(element, FieldID::useSettledCashForStocksForOpenedPositionsInMA);
    entry.useSettledCollateralForOpenedPositionsInMA =
        read<bool>(element, FieldID::useSettledCollateralForOpenedPositionsInMA);
    entry.marginCoefficients =
        decodeGroups(element, GroupType::marginCoefficient, MarginCoefficientGroupDecoder::decode);
    for (const auto& leverage : groupElements(element, GroupType::marginPriceBasedMultipleLeverage)) {
        if (const auto value = read<std::int16_t>(*leverage, FieldID::leverageShort))
            entry.marginLeverageGroups.push_back(MarginPriceBasedMultipleLeverageGroup{value});
    }
    return entry;
}

MarginCoefficientGroup MarginCoefficientGroupDecoder::decode(const FieldOwner& element) {
    MarginCoefficientGroup sizes;
    sizes.expDay = read<std::int8_t>(element, FieldID::expDay);
    sizes.expMonth = read<std::int8_t>(element, FieldID::expMonth);
    sizes.expYear = read<std::int16_t>(element, FieldID::expYear);
    sizes.initMarginCallSize = read<double>(element, FieldID::initMarginSize);
    sizes.warnMarginCallSize = read<double>(element, FieldID::warnMarginSize);
    sizes.holdMarginCallSize = read<double>(element, FieldID::holdMarginSize);
    sizes.initMarginCallSizeShort = read<double>(element, FieldID::initMarginSizeShort);
    sizes.warnMarginCallSizeShort = read<double>(element, FieldID::warnMarginSizeShort);
    sizes.holdMarginCallSizeShort = read<double>(element, FieldID::holdMarginSizeShort);
    sizes.initMarginCallSizeOvernight = read<double>(element, FieldID::initMarginSizeOvernight);
    sizes.warnMarginCallSizeOvernight = read<double>(element, FieldID::warnMarginSizeOvernight);
    sizes.holdMarginCallSizeOvernight = read<double>(element, FieldID::holdMarginSizeOvernight);
    sizes.initMarginCallSizeOvernightShort = read<double>(element, FieldID::initMarginSizeOvernightShort);
    sizes.warnMarginCallSizeOvernightShort = read<double>(element, FieldID::warnMarginSizeOvernightShort);
    sizes.holdMarginCallSizeOvernightShort = read<double>(element, FieldID::holdMarginSizeOvernightShort);
    return sizes;
}

std::shared_ptr<SpreadPlanMessage> SpreadPlanMessageDecoder::decode(const Message& message) {
    auto plan = std::make_shared<SpreadPlanMessage>();
    plan->planID = readOr<std::int64_t>(message, FieldID::id, 0);
    plan->name = readOr<std::string>(message, FieldID::name, {});
    plan->info = readOr<std::string>(message, FieldID::description, {});
    plan->counterAccountId = readOr<std::int32_t>(message, FieldID::counterAccountId, 0);
    plan->spreadLevels =
        decodeGroupsIfPresent(message, GroupType::spreadLevel, [](const FieldOwner& element) {
            SpreadLevelGroup level = SpreadLevelGroupDecoder::decode(element);
            if (level.instrumentId == -1)
                level.instrumentId.reset();
            return level;
        });
    return plan;
}

SpreadLevelGroup SpreadLevelGroupDecoder::decode(const FieldOwner& element) {
    SpreadLevelGroup level;
    level.spreadLevelId = readOr<std::int64_t>(element, FieldID::id, 0);
    level.instrumentTypeId = readOr<std::int32_t>(element, FieldID::instrumentTypeId, 0);
    level.instrumentId = read<std::int32_t>(element, FieldID::instrumentId);
    level.spread = readOr<double>(element, FieldID::spread, 0);
    level.bidShift = readOr<double>(element, FieldID::bidShift, 0);
    level.askShift = readOr<double>(element, FieldID::askShift, 0);
    level.spreadMode =
        fromRaw<SpreadMode>(readOr<std::int32_t>(element, FieldID::spreadMode, 0)).value_or(SpreadMode::null);
    level.spreadMeasure = fromRaw<SpreadMeasure>(readOr<std::int32_t>(element, FieldID::spreadMeasure, 0))
                              .value_or(SpreadMeasure::null);
    return level;
}

std::shared_ptr<FundingRateMarkupPlanMessage>
FundingRateMarkupPlanMessageDecoder::decode(const Message& message) {
    auto plan = std::make_shared<FundingRateMarkupPlanMessage>();
    plan->id = readOr<std::int64_t>(message, FieldID::fundingRateMarkupPlanID, -1);
    plan->name = read<std::string>(message, FieldID::name);
    for (const auto& element : groupElements(message, GroupType::fundingRateMarkupEntryGroup)) {
        const auto type = read<std::int32_t>(*element, FieldID::markupType);
        const auto value = read<double>(*element, FieldID::markupValue);
        if (!type || !value)
            continue;
        FundingRateMarkupEntryGroup entry;
        entry.markupType = *type;
        entry.markupValue = *value;
        entry.instrumentTypeID = read<std::int32_t>(*element, FieldID::instrumentTypeId);
        entry.instrumentID = read<std::int32_t>(*element, FieldID::instrumentId);
        plan->entryGroup.push_back(entry);
    }
    return plan;
}

std::shared_ptr<InterestsOnBalancePlanMessage>
InterestsOnBalancePlanMessageDecoder::decode(const Message& message) {
    auto plan = std::make_shared<InterestsOnBalancePlanMessage>();
    plan->name = readOr<std::string>(message, FieldID::name, {});
    plan->interestsOnBalanceId = readOr<std::int64_t>(message, FieldID::interestsOnBalancePlanID, 0);
    plan->counterAccountID = readOr<std::int32_t>(message, FieldID::counterAccountId, 0);
    plan->overview = readOr<std::string>(message, FieldID::description, {});
    plan->listInterestsOnBalancePlan =
        decodeGroups(message, GroupType::custodyList, [](const FieldOwner& element) {
            InterestsOnBalancePlanGroup entry;
            entry.assetID = readOr<std::int32_t>(element, FieldID::assetId, 0);
            entry.interest = readOr<double>(element, FieldID::interest, 0);
            return entry;
        });
    return plan;
}

} // namespace quantelo
