#include "instruments/Instrument.h"

#include "foundation/locale/AppLocale.h"
#include "instruments/CustomInstrumentList.h"
#include "instruments/InstrumentDirectory.h"
#include "instruments/TradeSession.h"
#include "messages/InstrumentMessages.h"

namespace quantelo {

namespace {

template <typename T, typename U>
void take(T& field, const std::optional<U>& value) {
    if (value) {
        field = *value;
    }
}

// For optional fields: a carried value replaces, an absent one keeps.
template <typename T>
void takeOptional(std::optional<T>& field, const std::optional<T>& value) {
    if (value) {
        field = value;
    }
}

} // namespace

void Instrument::initDefaults() { *this = Instrument(); }

void Instrument::merge(const InstrumentMessage& message) {
    takeOptional(exchangeSessionName, message.exchangeSessionName);
    take(tradeSessionStatusId, message.tradeSessionStatusId);
    take(shortPositionInterest, message.shortPositionInterest);
    take(dailyAvalilableForShort, message.dailyAvalilableForShort);
    take(exerciseStyle, message.exerciseStyle);
    // A message without a tradable id keeps the known one.
    take(tradableID, message.tradableID);
    take(optionTradingStyle, message.optionTradingStyle);
    isPseudo = false;
    take(name, message.name);
    take(overview, message.overview);
    take(exp1, message.exp1);
    take(exp2, message.exp2);
    take(infoRouteIDs, message.infoRouteIDs);
    take(tradeRouteIDs, message.tradeRouteIDs);
    if (message.tradeRouteIDs) {
        routeIDs.insert(message.tradeRouteIDs->begin(), message.tradeRouteIDs->end());
    }
    if (message.infoRouteIDs) {
        routeIDs.insert(message.infoRouteIDs->begin(), message.infoRouteIDs->end());
    }
    take(iLotSize, message.lotSize);
    take(iLotStep, message.lotStep);
    takeOptional(swapBuy, message.swapBuy);
    takeOptional(swapSell, message.swapSell);
    take(swapMeasure, message.swapMeasure);
    take(instrumentGroupID, message.groupId);
    take(barType, message.barType);
    take(chartBarType, message.chartBarType);
    instrumentID = message.instrumentID;
    takeOptional(baseInstrumentID, message.baseInstrumentID);
    take(tradeSessionID, message.tradeSessionId);
    takeOptional(lowLimitPrice, message.lowLimitPrice);
    takeOptional(highLimitPrice, message.highLimitPrice);
    take(tradingPositionType, message.tradingPositionType);
    takeOptional(priceTypeForRisk, message.priceTypeForRisk);
    take(deliveryMethodID, message.deliveryMethodId);
    take(type, message.type);
    take(limitMeasure, message.limitMeasure);
    take(tradingEx, message.tradingEx);
    take(marketDataEx, message.marketDataEx);
    takeOptional(valueDateBasis, message.valueDateBasis);
    takeOptional(iVariableTickSizes, message.variableTickSizes);
    take(iTickCost, message.tickCost);
    take(iTickSize, message.tickSize);
    take(quotingType, message.quotingType);
    take(maturityDateValue, message.maturityDateValue);
    takeOptional(faceValue, message.faceValue);
    couponRateValue = message.couponRateValue;
    take(couponCycleValue, message.couponCycleValue);
    takeOptional(yieldRateValue, message.yieldRateValue);
    take(issueDate, message.issueDate);
    takeOptional(accuredInterest, message.accruedInterest);
    lastTradeDateValue = message.lastTradeDateValue;
    takeOptional(minimalLot, message.minimalLot);
    takeOptional(maxLot, message.maxLot);
    takeOptional(localizationMap, message.localizationMap);
    takeOptional(ISIN, message.ISIN);
    takeOptional(instrumentLogoAddress, message.instrumentLogoAddress);
    takeOptional(oldSupportIndustry, message.oldSupportIndustry);
    takeOptional(industryID, message.industryID);
    takeOptional(oldSupportSector, message.oldSupportSector);
    takeOptional(sectorID, message.sectorID);
    takeOptional(countryID, message.countryID);
    take(tradeMode, message.tradeMode);
    take(useSessionPeriod, message.useSessionPeriod);
    take(optionsForUnderlier, message.optionsForUnderlier);
    takeOptional(dataSourceTrInstrId, message.dataSourceTrInstrId);
    takeOptional(dataSourceRouteId, message.dataSourceRouteId);
    take(isFractionTrading, message.isFractionTrading);
    takeOptional(marketCap, message.marketCap);
    takeOptional(assetName, message.assetName);
    takeOptional(warningForChangeFromLastPriceGroups, message.warningForChangeFromLastPriceGroups);
    take(allowCustomSlTpTriggerPrice, message.allowCustomSlTpTriggerPrice);
    take(enablePriceHighLimit, message.enablePriceHighLimit);
    take(enablePriceLowLimit, message.enablePriceLowLimit);
    take(allowExerciseForITMOption, message.allowExerciseForITMOption);
    for (const auto& [fieldName, value] : message.extendedFields) {
        extendedFields.set(fieldName, value);
    }

    if (message.expirationGroups) {
        for (const auto& received : *message.expirationGroups) {
            ExpirationDateGroup group = received;
            const auto held = expirationGroupsByContractID.find(group.contractID);
            if (held != expirationGroupsByContractID.end()) {
                group.optionContractDictionary = held->second.optionContractDictionary;
            }
            expirationGroupsByContractID.insert_or_assign(group.contractID, std::move(group));
        }
    }
    if (message.optionContracts) {
        for (const auto& contract : *message.optionContracts) {
            if (!contract) {
                continue;
            }
            const auto group = expirationGroupsByContractID.find(contract->contractID);
            if (group != expirationGroupsByContractID.end()) {
                group->second.optionContractDictionary.insert_or_assign(contract->optionContractId, contract);
            }
        }
    }
}

Instrument Instrument::pseudo(const InstrumentInfoGroup& record) {
    Instrument instrument;
    instrument.isPseudo = true;
    instrument.tradableID = record.tradableID;
    instrument.instrumentID = record.instrumentID.value_or(0);
    instrument.instrumentGroupID = record.instrumentGroupID;
    instrument.tradingEx = record.tradingEx;
    instrument.marketDataEx = record.marketDataEx;
    instrument.type = record.type;
    instrument.name = record.name;
    instrument.overview = record.overview;
    instrument.baseInstrumentID = record.baseInstrumentID;
    instrument.countryID = record.countryID;
    instrument.localizationMap = record.localizationMap;
    instrument.setBaseInstrumentName(record.underlier);
    instrument.setBaseInstrumentDescription(record.underlierDescription);
    instrument.setBaseInstrumentCountryID(record.underlierCountryID);
    instrument.setBaseInstrumentExchange(record.underlierTradingExchange);
    return instrument;
}

void Instrument::setDirectory(std::shared_ptr<const InstrumentDirectory> directory) {
    directory_ = std::move(directory);
}

const std::shared_ptr<const InstrumentDirectory>& Instrument::directory() const {
    return directory_ ? directory_ : InstrumentDirectory::empty();
}

std::shared_ptr<const Instrument> Instrument::baseInstrument() const {
    auto cached = cache_.get().instrument;
    if (!baseInstrumentID || cached) {
        return cached;
    }
    // Looked up outside the lock: the directory may read other instruments.
    auto found = directory()->instrument(*baseInstrumentID);
    cache_.change([&](BaseCache& cache) {
        if (!cache.instrument) {
            cache.instrument = found;
        }
        found = cache.instrument;
    });
    return found;
}

std::string Instrument::baseInstrumentName() const {
    if (auto cached = cache_.get().name) {
        return *cached;
    }
    const auto base = baseInstrument();
    if (!base) {
        return {};
    }
    cache_.change([&](BaseCache& cache) { cache.name = base->name; });
    return base->name;
}

std::optional<std::string> Instrument::baseInstrumentDescription() const {
    if (auto cached = cache_.get().description) {
        return cached;
    }
    const auto base = baseInstrument();
    if (!base) {
        return std::nullopt;
    }
    cache_.change([&](BaseCache& cache) { cache.description = base->overview; });
    return base->overview;
}

std::optional<std::int32_t> Instrument::baseInstrumentCountryID() const {
    if (auto cached = cache_.get().countryID) {
        return cached;
    }
    const auto base = baseInstrument();
    if (!base) {
        return std::nullopt;
    }
    cache_.change([&](BaseCache& cache) { cache.countryID = base->countryID; });
    return base->countryID;
}

std::optional<std::string> Instrument::baseInstrumentExchange() const {
    if (auto cached = cache_.get().exchange) {
        return cached;
    }
    const auto base = baseInstrument();
    if (!base) {
        return std::nullopt;
    }
    cache_.change([&](BaseCache& cache) { cache.exchange = base->tradingEx; });
    return base->tradingEx;
}

void Instrument::setBaseInstrument(std::shared_ptr<const Instrument> instrument) {
    cache_.change([&](BaseCache& cache) { cache.instrument = std::move(instrument); });
}

void Instrument::setBaseInstrumentName(std::optional<std::string> value) {
    cache_.change([&](BaseCache& cache) { cache.name = std::move(value); });
}

void Instrument::setBaseInstrumentDescription(std::optional<std::string> value) {
    cache_.change([&](BaseCache& cache) { cache.description = std::move(value); });
}

void Instrument::setBaseInstrumentCountryID(std::optional<std::int32_t> value) {
    cache_.change([&](BaseCache& cache) { cache.countryID = value; });
}

void Instrument::setBaseInstrumentExchange(std::optional<std::string> value) {
    cache_.change([&](BaseCache& cache) { cache.exchange = std::move(value); });
}

namespace {

std::optional<std::string> customListName(const InstrumentDirectory& directory,
                                          const std::optional<std::int64_t>& listID,
                                          const std::optional<std::string>& oldSupportName) {
    if (!listID) {
        return oldSupportName;
    }
    const auto list = directory.customInstrumentList(*listID);
    if (!list) {
        return std::nullopt;
    }
    const auto localized = list->localizationMap.find(std::string(AppLocale::current().code()));
    if (localized != list->localizationMap.end()) {
        return localized->second.name();
    }
    return list->name;
}

} // namespace

std::optional<std::string> Instrument::industry() const {
    return customListName(*directory(), industryID, oldSupportIndustry);
}

std::optional<std::string> Instrument::sector() const {
    return customListName(*directory(), sectorID, oldSupportSector);
}

std::shared_ptr<const TradeSession> Instrument::tradeSession() const {
    return directory()->tradeSession(tradeSessionID);
}

} // namespace quantelo
