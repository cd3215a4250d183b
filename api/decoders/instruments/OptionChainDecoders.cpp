#include "decoders/instruments/OptionChainDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/shared/SharedGroupReaders.h"
#include "foundation/numbers/NotANumber.h"

#include <limits>

namespace quantelo {

using namespace decoding;

namespace {

PriceLimitMeasure readLimitMeasure(const FieldOwner& element) {
    return fromRaw<PriceLimitMeasure>(readOr<std::int8_t>(element, FieldID::priceLimitMesure, -1))
        .value_or(PriceLimitMeasure::disable);
}

} // namespace

std::shared_ptr<InstrumentListResponseMessage>
InstrumentListResponseMessageDecoder::decode(const Message& message) {
    auto response = std::make_shared<InstrumentListResponseMessage>();
    response->optionContracts =
        decodeGroups(message, GroupType::optionContract, OptionContractGroupDecoder::decode);
    response->instrumentInfoGroups =
        decodeGroups(message, GroupType::instrumentInfoGroup, InstrumentInfoGroupDecoder::decode);
    return response;
}

std::shared_ptr<InstrumentStrikeResponse> InstrumentStrikeResponseDecoder::decode(const Message& message) {
    auto response = std::make_shared<InstrumentStrikeResponse>();
    response->contractID = readOr<std::int64_t>(message, FieldID::contractID, 0);
    response->optionContracts =
        decodeGroups(message, GroupType::optionContract, OptionContractGroupDecoder::decode);
    return response;
}

InstrumentInfoGroup InstrumentInfoGroupDecoder::decode(const FieldOwner& element) {
    InstrumentInfoGroup instrument;
    instrument.tradableID = readOr<std::int64_t>(element, FieldID::tradableInstrumentId, 0);
    instrument.instrumentID = readOr<std::int32_t>(element, FieldID::instrumentId, 0);
    instrument.instrumentGroupID = readOr<std::int32_t>(element, FieldID::instrumentTypeId, 0);
    instrument.type =
        readEnum<KXInstrumentType, std::int8_t>(element, FieldID::type).value_or(KXInstrumentType::unknown);
    instrument.tradingEx = readOr<std::string>(element, FieldID::tradingExchange, {});
    instrument.marketDataEx = readOr<std::string>(element, FieldID::marketDataExchange, {});
    instrument.name = readOr<std::string>(element, FieldID::name, {});
    instrument.overview = readOr<std::string>(element, FieldID::description, {});
    instrument.tickSize = readOr<double>(element, FieldID::pointSize, 0.0);
    instrument.baseInstrumentID = read<std::int32_t>(element, FieldID::baseInstrumentID);
    instrument.underlier = readOr<std::string>(element, FieldID::underlier, {});
    instrument.underlierCountryID = read<std::int32_t>(element, FieldID::underlierCountryID);
    instrument.underlierDescription = read<std::string>(element, FieldID::underlierDescription);
    instrument.underlierTradingExchange = read<std::string>(element, FieldID::underlierTradingExchange);
    instrument.countryID = read<std::int32_t>(element, FieldID::countryId);
    instrument.expirationGroupBeans =
        decodeGroups(element, GroupType::expiration, ExpirationDateGroupDecoder::decode);
    const auto routes = groupElements(element, GroupType::routeId);
    instrument.routeIDs.reserve(routes.size());
    for (const auto& route : routes) {
        if (const auto* id = route->getIf<std::int32_t>(FieldID::routeId))
            instrument.routeIDs.push_back(*id);
    }
    instrument.localizationMap = readLocalizationMap(element);
    return instrument;
}

ExpirationDateGroup ExpirationDateGroupDecoder::decode(const FieldOwner& element) {
    ExpirationDateGroup expiration;
    expiration.tradableID = readOr<std::int64_t>(element, FieldID::tradableInstrumentId, -1);
    expiration.isUseExpireDateOnTicker = readOr<bool>(element, FieldID::useExpiredDateOnTicker, false);
    expiration.tradingMode = readEnum<TradeMode, std::int8_t>(element, FieldID::tradeMode);
    expiration.contractMonthDate = readOr<std::int64_t>(element, FieldID::contractMonthDate, -1);
    expiration.lastTradeDate = readOr<std::int64_t>(element, FieldID::lastTradeDate, -1);
    expiration.settlementDate = readOr<std::int64_t>(element, FieldID::settlementDate, -1);
    expiration.noticeDate = readOr<std::int64_t>(element, FieldID::noticeDate, -1);
    expiration.firstTradeDate = readOr<std::int64_t>(element, FieldID::firstTradeDate, -1);
    expiration.autoCloseDate = readOr<std::int64_t>(element, FieldID::autoCloseDate, -1);
    expiration.underlierDate = readOr<std::int64_t>(element, FieldID::underlierDate, -1);
    expiration.maturityDate = readOr<std::int64_t>(element, FieldID::maturityDate, -1);
    expiration.deliveryStatus =
        fromRaw<DeliveryStatus>(readOr<std::int32_t>(element, FieldID::deliveryStatus, 0))
            .value_or(DeliveryStatus::null);
    expiration.contractID = readOr<std::int64_t>(element, FieldID::contractID, 0);
    expiration.limitMeasure = readLimitMeasure(element);
    expiration.highLimitPrice = read<double>(element, FieldID::priceHighLimit);
    expiration.lowLimitPrice = read<double>(element, FieldID::priceLowLimit);
    expiration.name = readOr<std::string>(element, FieldID::name, {});
    expiration.lotSize = readOr<std::int64_t>(element, FieldID::lotSize, 0);
    expiration.lotStep = readOr<double>(element, FieldID::lotStep, kNaN);
    expiration.tickSize = readOr<double>(element, FieldID::pointSize, kNaN);
    expiration.tickCost = readOr<double>(element, FieldID::tickCost, kNaN);
    expiration.isContinious = readOr<bool>(element, FieldID::isContiniousContract, false);
    expiration.tradeSessionStatusId = readOr<std::int32_t>(element, FieldID::tradeSessionStatusId, 0);
    expiration.exchangeSessionName = readOr<std::string>(element, FieldID::exchangeSessionName, {});
    expiration.minimalLot = read<double>(element, FieldID::minimalLot);
    expiration.maxLot = read<std::int32_t>(element, FieldID::maxLot);
    expiration.ISIN = read<std::string>(element, FieldID::iSIN);
    expiration.overview = read<std::string>(element, FieldID::description);
    expiration.underlierContractTradableID =
        read<std::int64_t>(element, FieldID::underlierContractTradableInstrumentID);
    expiration.underlier = read<std::string>(element, FieldID::underlier);
    expiration.assetName = read<std::string>(element, FieldID::assetName);
    expiration.enablePriceHighLimit = read<bool>(element, FieldID::priceHighLimitEnabled);
    expiration.enablePriceLowLimit = read<bool>(element, FieldID::priceLowLimitEnabled);
    readExtendedFields(element, expiration.extendedFields);
    expiration.variableTickSizes =
        decodeGroups(element, GroupType::variableTickGroup, VariableTickGroupDecoder::decode);
    return expiration;
}

std::shared_ptr<OptionContractGroup> OptionContractGroupDecoder::decode(const FieldOwner& element) {
    auto contract = std::make_shared<OptionContractGroup>();
    contract->tradingMode = readEnum<TradeMode, std::int8_t>(element, FieldID::tradeMode);
    contract->tradableID = read<std::int64_t>(element, FieldID::tradableInstrumentId);
    contract->name = readOr<std::string>(element, FieldID::name, {});
    contract->strikePrice = readOr<double>(element, FieldID::strikePrice, 0.0);
    contract->optionType = readEnum<SymbolOptionType, std::int8_t>(element, FieldID::optionType)
                               .value_or(SymbolOptionType::undefined);
    contract->contractID = readOr<std::int64_t>(element, FieldID::contractID, 0);
    contract->tradeSessionStatusId = readOr<std::int32_t>(element, FieldID::tradeSessionStatusId, 0);
    contract->optionContractId = readOr<std::int64_t>(element, FieldID::optionContractId, 0);
    contract->exchangeSessionName = readOr<std::string>(element, FieldID::exchangeSessionName, {});
    contract->minimalLot = read<double>(element, FieldID::minimalLot);
    contract->maxLot = read<std::int32_t>(element, FieldID::maxLot);
    contract->ISIN = read<std::string>(element, FieldID::iSIN);
    contract->overview = read<std::string>(element, FieldID::description);
    contract->limitMeasure = readLimitMeasure(element);
    contract->highLimitPrice = read<double>(element, FieldID::priceHighLimit);
    contract->lowLimitPrice = read<double>(element, FieldID::priceLowLimit);
    contract->assetName = read<std::string>(element, FieldID::assetName);
    contract->enablePriceHighLimit = read<bool>(element, FieldID::priceHighLimitEnabled);
    contract->enablePriceLowLimit = read<bool>(element, FieldID::priceLowLimitEnabled);
    readExtendedFields(element, contract->extendedFields);
    return contract;
}

OptionForUnderlierGroup OptionForUnderlierGroupDecoder::decode(const FieldOwner& element) {
    OptionForUnderlierGroup option;
    option.instrumentID = read<std::int32_t>(element, FieldID::instrumentId);
    option.instrumentName = read<std::string>(element, FieldID::name);
    return option;
}

} // namespace quantelo
