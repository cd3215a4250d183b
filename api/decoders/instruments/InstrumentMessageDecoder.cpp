#include "decoders/instruments/InstrumentMessageDecoder.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/FieldIndex.h"
#include "decoders/framework/OptionalGroupLists.h"
#include "decoders/instruments/OptionChainDecoders.h"
#include "decoders/shared/SharedGroupReaders.h"

#include <limits>

namespace quantelo {

using namespace decoding;

namespace {

// The fields an instrument message is read from, found in one pass.
using InstrumentFields = FieldIndex<
    FieldID::type, FieldID::minimalLot, FieldID::maxLot, FieldID::instrumentId, FieldID::tradableInstrumentId,
    FieldID::instrumentTypeId, FieldID::name, FieldID::description, FieldID::routeIDs, FieldID::tradeRouteIDs,
    FieldID::pointSize, FieldID::lotSize, FieldID::lotStep, FieldID::barsType, FieldID::barsTypeChart,
    FieldID::baseInstrumentID, FieldID::tickCost, FieldID::valuedDateBasis, FieldID::tradeMode,
    FieldID::nameExp1, FieldID::nameExp2, FieldID::swapBuy, FieldID::swapSell, FieldID::swapMeasure,
    FieldID::tradeSessionId, FieldID::priceHighLimit, FieldID::priceLowLimit, FieldID::priceLimitMesure,
    FieldID::derivativeExpirationTemplate, FieldID::deliveryMethodId, FieldID::tradingExchange,
    FieldID::marketDataExchange, FieldID::tradingPositionType, FieldID::priceTypeForRisk,
    FieldID::quotingType, FieldID::optionTradingStyle, FieldID::maturityDateValue, FieldID::faceValue,
    FieldID::couponRateValue, FieldID::couponCycleValue, FieldID::yieldRateValue, FieldID::accruedInterest,
    FieldID::issueDate, FieldID::tradeSessionStatusId, FieldID::exchangeSessionName,
    FieldID::lastTradeDateValue, FieldID::iSIN, FieldID::instrumentIndustry,
    FieldID::valueInstrumentIndustryCustomListId, FieldID::instrumentSector,
    FieldID::valueInstrumentSectorCustomListId, FieldID::countryId, FieldID::instrumentLogoAddress,
    FieldID::exerciseStyle, FieldID::shortPositionInterest, FieldID::dailyAvailableForShort,
    FieldID::useSessionPeriod, FieldID::dataSourceTrInstrId, FieldID::dataSourceRouteId,
    FieldID::allowFractionalTrading, FieldID::marketCap, FieldID::assetName,
    FieldID::allowCustomSlTpTriggerPrice, FieldID::priceHighLimitEnabled, FieldID::priceLowLimitEnabled,
    FieldID::allowExerciseForItmOption>;

std::optional<double> readFloat(const float* value) {
    if (value)
        return static_cast<double>(*value);
    return std::nullopt;
}

std::optional<std::int64_t> readWideInt32(const std::int32_t* value) {
    if (value)
        return *value;
    return std::nullopt;
}

} // namespace

std::shared_ptr<InstrumentMessage> InstrumentMessageDecoder::decode(const Message& message) {
    const auto f = InstrumentFields::of(message);
    auto instrument = std::make_shared<InstrumentMessage>();
    auto& m = *instrument;
    if (const auto* raw = f.getIf<FieldID::type, std::int8_t>())
        m.type = fromRaw<KXInstrumentType>(*raw).value_or(KXInstrumentType::unknown);
    m.minimalLot = f.read<FieldID::minimalLot, double>();
    m.maxLot = f.read<FieldID::maxLot, std::int32_t>();
    m.instrumentID = f.readOr<FieldID::instrumentId, std::int32_t>(-1);
    m.tradableID = f.read<FieldID::tradableInstrumentId, std::int64_t>();
    m.groupId = f.read<FieldID::instrumentTypeId, std::int32_t>();
    m.name = f.read<FieldID::name, std::string>();
    m.overview = f.read<FieldID::description, std::string>();
    m.infoRouteIDs = f.read<FieldID::routeIDs, std::vector<std::int32_t>>();
    m.tradeRouteIDs = f.read<FieldID::tradeRouteIDs, std::vector<std::int32_t>>();
    m.tickSize = f.read<FieldID::pointSize, double>();
    m.lotSize = f.read<FieldID::lotSize, std::int64_t>();
    m.lotStep = f.read<FieldID::lotStep, double>();
    f.readEnumIfPresent<FieldID::barsType, QuoteBarType, std::int8_t>(m.barType);
    f.readEnumIfPresent<FieldID::barsTypeChart, QuoteBarType, std::int8_t>(m.chartBarType);
    m.baseInstrumentID = f.read<FieldID::baseInstrumentID, std::int32_t>();
    m.tickCost = f.read<FieldID::tickCost, double>();
    m.valueDateBasis = f.read<FieldID::valuedDateBasis, std::int8_t>();
    f.readEnumIfPresent<FieldID::tradeMode, TradeMode, std::int8_t>(m.tradeMode);
    m.exp1 = f.read<FieldID::nameExp1, std::string>();
    m.exp2 = f.read<FieldID::nameExp2, std::string>();
    m.swapBuy = f.read<FieldID::swapBuy, double>();
    m.swapSell = f.read<FieldID::swapSell, double>();
    f.readEnumIfPresent<FieldID::swapMeasure, SwapMeasureType, std::int32_t>(m.swapMeasure);
    m.tradeSessionId = f.read<FieldID::tradeSessionId, std::int32_t>();
    m.highLimitPrice = f.read<FieldID::priceHighLimit, double>();
    m.lowLimitPrice = f.read<FieldID::priceLowLimit, double>();
    f.readEnumIfPresent<FieldID::priceLimitMesure, PriceLimitMeasure, std::int8_t>(m.limitMeasure);
    m.expirationTemplate = f.read<FieldID::derivativeExpirationTemplate, std::int32_t>();
    f.readEnumIfPresent<FieldID::deliveryMethodId, DeliveryMethod, std::int8_t>(m.deliveryMethodId);
    m.tradingEx = f.read<FieldID::tradingExchange, std::string>();
    m.marketDataEx = f.read<FieldID::marketDataExchange, std::string>();
    f.readEnumIfPresent<FieldID::tradingPositionType, TradingPositionType, std::int8_t>(
        m.tradingPositionType);
    f.readEnumIfPresent<FieldID::priceTypeForRisk, PriceForRiskType, std::int8_t>(m.priceTypeForRisk);
    f.readEnumIfPresent<FieldID::quotingType, InstrumentQuotingType, std::int8_t>(m.quotingType);
    f.readEnumIfPresent<FieldID::optionTradingStyle, OptionTradingStyle, std::int8_t>(m.optionTradingStyle);
    m.maturityDateValue = f.read<FieldID::maturityDateValue, std::int64_t>();
    m.faceValue = f.read<FieldID::faceValue, std::int64_t>();
    m.couponRateValue = readFloat(f.getIf<FieldID::couponRateValue, float>())
                            .value_or(std::numeric_limits<double>::quiet_NaN());
    f.readEnumIfPresent<FieldID::couponCycleValue, CouponCycle, std::int32_t>(m.couponCycleValue);
    m.yieldRateValue = readFloat(f.getIf<FieldID::yieldRateValue, float>());
    m.accruedInterest = f.read<FieldID::accruedInterest, double>();
    m.issueDate = f.read<FieldID::issueDate, std::int64_t>();
    m.tradeSessionStatusId = f.read<FieldID::tradeSessionStatusId, std::int32_t>();
    m.exchangeSessionName = f.read<FieldID::exchangeSessionName, std::string>();
    m.lastTradeDateValue = f.readOr<FieldID::lastTradeDateValue, std::int64_t>(-1);
    m.ISIN = f.read<FieldID::iSIN, std::string>();
    m.oldSupportIndustry = f.read<FieldID::instrumentIndustry, std::string>();
    m.industryID = readWideInt32(f.getIf<FieldID::valueInstrumentIndustryCustomListId, std::int32_t>());
    m.oldSupportSector = f.read<FieldID::instrumentSector, std::string>();
    m.sectorID = readWideInt32(f.getIf<FieldID::valueInstrumentSectorCustomListId, std::int32_t>());
    m.countryID = f.read<FieldID::countryId, std::int32_t>();
    m.instrumentLogoAddress = f.read<FieldID::instrumentLogoAddress, std::string>();
    f.readEnumIfPresent<FieldID::exerciseStyle, ExerciseStyle, std::int8_t>(m.exerciseStyle);
    m.shortPositionInterest = f.read<FieldID::shortPositionInterest, double>();
    m.dailyAvalilableForShort = f.read<FieldID::dailyAvailableForShort, double>();
    m.useSessionPeriod = f.read<FieldID::useSessionPeriod, bool>();
    m.dataSourceTrInstrId = f.read<FieldID::dataSourceTrInstrId, std::int64_t>();
    m.dataSourceRouteId = f.read<FieldID::dataSourceRouteId, std::int32_t>();
    m.isFractionTrading = f.read<FieldID::allowFractionalTrading, bool>();
    m.marketCap = f.read<FieldID::marketCap, double>();
    m.assetName = f.read<FieldID::assetName, std::string>();
    m.allowCustomSlTpTriggerPrice = f.read<FieldID::allowCustomSlTpTriggerPrice, bool>();
    m.enablePriceHighLimit = f.read<FieldID::priceHighLimitEnabled, bool>();
    m.enablePriceLowLimit = f.read<FieldID::priceLowLimitEnabled, bool>();
    m.allowExerciseForITMOption = f.read<FieldID::allowExerciseForItmOption, bool>();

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
