#include "decoders/instruments/InstrumentMessageDecoder.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/OptionalGroupLists.h"
#include "decoders/instruments/OptionChainDecoders.h"
#include "decoders/shared/SharedGroupReaders.h"

#include <limits>

namespace quantelo {

using namespace decoding;

namespace {

std::optional<double> readFloat(const FieldOwner& owner, FieldID id) {
    if (const float* value = owner.getIf<float>(id))
        return static_cast<double>(*value);
    return std::nullopt;
}

std::optional<std::int64_t> readWideInt32(const FieldOwner& owner, FieldID id) {
    if (const std::int32_t* value = owner.getIf<std::int32_t>(id))
        return *value;
    return std::nullopt;
}

} // namespace

std::shared_ptr<InstrumentMessage> InstrumentMessageDecoder::decode(const Message& message) {
    auto instrument = std::make_shared<InstrumentMessage>();
    auto& m = *instrument;
    if (const auto* raw = message.getIf<std::int8_t>(FieldID::type))
        m.type = fromRaw<KXInstrumentType>(*raw).value_or(KXInstrumentType::unknown);
    m.minimalLot = read<double>(message, FieldID::minimalLot);
    m.maxLot = read<std::int32_t>(message, FieldID::maxLot);
    m.instrumentID = readOr<std::int32_t>(message, FieldID::instrumentId, -1);
    m.tradableID = read<std::int64_t>(message, FieldID::tradableInstrumentId);
    m.groupId = read<std::int32_t>(message, FieldID::instrumentTypeId);
    m.name = read<std::string>(message, FieldID::name);
    m.overview = read<std::string>(message, FieldID::description);
    m.infoRouteIDs = read<std::vector<std::int32_t>>(message, FieldID::routeIDs);
    m.tradeRouteIDs = read<std::vector<std::int32_t>>(message, FieldID::tradeRouteIDs);
    m.tickSize = read<double>(message, FieldID::pointSize);
    m.lotSize = read<std::int64_t>(message, FieldID::lotSize);
    m.lotStep = read<double>(message, FieldID::lotStep);
    readEnumIfPresent<QuoteBarType, std::int8_t>(message, FieldID::barsType, m.barType);
    readEnumIfPresent<QuoteBarType, std::int8_t>(message, FieldID::barsTypeChart, m.chartBarType);
    m.baseInstrumentID = read<std::int32_t>(message, FieldID::baseInstrumentID);
    m.tickCost = read<double>(message, FieldID::tickCost);
    m.valueDateBasis = read<std::int8_t>(message, FieldID::valuedDateBasis);
    readEnumIfPresent<TradeMode, std::int8_t>(message, FieldID::tradeMode, m.tradeMode);
    m.exp1 = read<std::string>(message, FieldID::nameExp1);
    m.exp2 = read<std::string>(message, FieldID::nameExp2);
    m.swapBuy = read<double>(message, FieldID::swapBuy);
    m.swapSell = read<double>(message, FieldID::swapSell);
    readEnumIfPresent<SwapMeasureType, std::int32_t>(message, FieldID::swapMeasure, m.swapMeasure);
    m.tradeSessionId = read<std::int32_t>(message, FieldID::tradeSessionId);
    m.highLimitPrice = read<double>(message, FieldID::priceHighLimit);
    m.lowLimitPrice = read<double>(message, FieldID::priceLowLimit);
    readEnumIfPresent<PriceLimitMeasure, std::int8_t>(message, FieldID::priceLimitMesure, m.limitMeasure);
    m.expirationTemplate = read<std::int32_t>(message, FieldID::derivativeExpirationTemplate);
    readEnumIfPresent<DeliveryMethod, std::int8_t>(message, FieldID::deliveryMethodId, m.deliveryMethodId);
    m.tradingEx = read<std::string>(message, FieldID::tradingExchange);
    m.marketDataEx = read<std::string>(message, FieldID::marketDataExchange);
    readEnumIfPresent<TradingPositionType, std::int8_t>(message, FieldID::tradingPositionType,
                                                        m.tradingPositionType);
    readEnumIfPresent<PriceForRiskType, std::int8_t>(message, FieldID::priceTypeForRisk, m.priceTypeForRisk);
    readEnumIfPresent<InstrumentQuotingType, std::int8_t>(message, FieldID::quotingType, m.quotingType);
    readEnumIfPresent<OptionTradingStyle, std::int8_t>(message, FieldID::optionTradingStyle,
                                                       m.optionTradingStyle);
    m.maturityDateValue = read<std::int64_t>(message, FieldID::maturityDateValue);
    m.faceValue = read<std::int64_t>(message, FieldID::faceValue);
    m.couponRateValue =
        readFloat(message, FieldID::couponRateValue).value_or(std::numeric_limits<double>::quiet_NaN());
    readEnumIfPresent<CouponCycle, std::int32_t>(message, FieldID::couponCycleValue, m.couponCycleValue);
    m.yieldRateValue = readFloat(message, FieldID::yieldRateValue);
    m.accruedInterest = read<double>(message, FieldID::accruedInterest);
    m.issueDate = read<std::int64_t>(message, FieldID::issueDate);
    m.tradeSessionStatusId = read<std::int32_t>(message, FieldID::tradeSessionStatusId);
    m.exchangeSessionName = read<std::string>(message, FieldID::exchangeSessionName);
    m.lastTradeDateValue = readOr<std::int64_t>(message, FieldID::lastTradeDateValue, -1);
    m.ISIN = read<std::string>(message, FieldID::iSIN);
    m.oldSupportIndustry = read<std::string>(message, FieldID::instrumentIndustry);
    m.industryID = readWideInt32(message, FieldID::valueInstrumentIndustryCustomListId);
    m.oldSupportSector = read<std::string>(message, FieldID::instrumentSector);
    m.sectorID = readWideInt32(message, FieldID::valueInstrumentSectorCustomListId);
    m.countryID = read<std::int32_t>(message, FieldID::countryId);
    m.instrumentLogoAddress = read<std::string>(message, FieldID::instrumentLogoAddress);
    readEnumIfPresent<ExerciseStyle, std::int8_t>(message, FieldID::exerciseStyle, m.exerciseStyle);
    m.shortPositionInterest = read<double>(message, FieldID::shortPositionInterest);
    m.dailyAvalilableForShort = read<double>(message, FieldID::dailyAvailableForShort);
    m.useSessionPeriod = read<bool>(message, FieldID::useSessionPeriod);
    m.dataSourceTrInstrId = read<std::int64_t>(message, FieldID::dataSourceTrInstrId);
    m.dataSourceRouteId = read<std::int32_t>(message, FieldID::dataSourceRouteId);
    m.isFractionTrading = read<bool>(message, FieldID::allowFractionalTrading);
    m.marketCap = read<double>(message, FieldID::marketCap);
    m.assetName = read<std::string>(message, FieldID::assetName);
    m.allowCustomSlTpTriggerPrice = read<bool>(message, FieldID::allowCustomSlTpTriggerPrice);
    m.enablePriceHighLimit = read<bool>(message, FieldID::priceHighLimitEnabled);
    m.enablePriceLowLimit = read<bool>(message, FieldID::priceLowLimitEnabled);
    m.allowExerciseForITMOption = read<bool>(message, FieldID::allowExerciseForItmOption);

    readExtendedFields(message, m.extendedFields);
    m.expirationGroups =
        decodeGroupsIfAny(message, GroupType::expiration, ExpirationDateGroupDecoder::decode);
    m.localizationMap = readLocalizationMap(message);
    m.optionContracts =
        decodeGroupsIfAny(message, GroupType::optionContract, OptionContractGroupDecoder::decode);
    m.variableTickSizes =
        decodeGroupsIfAny(message, GroupType::variableTickGroup, VariableTickGroupDecoder::decode);
    m.warningForChangeFromLastPriceGroups =
        decodeGroupsIfAny(message, GroupType::warningForChangeFromLastPriceGroup,
                          WarningForChangeFromLastPriceGroupDecoder::decode);
    m.optionsForUnderlier = decodeGroupsIfAny(message, GroupType::optionsForUnderlierGroup,
                                              OptionForUnderlierGroupDecoder::decode);
    return instrument;
}

WarningForChangeFromLastPriceGroup
WarningForChangeFromLastPriceGroupDecoder::decode(const FieldOwner& element) {
    WarningForChangeFromLastPriceGroup warning;
    warning.lastPriceRange = readOr<double>(element, FieldID::priceLowLimit, 0.0);
    warning.lastChangePercent = readOr<double>(element, FieldID::lastChange, 0.0);
    return warning;
}

} // namespace quantelo
