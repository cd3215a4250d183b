#include "cache/DataCache.h"

namespace quantelo {

DataCache::DataCache()
    : symbolsDictionary(std::make_shared<ConcurrentDictionary<SymbolID, SymbolPtr>>()),
      responceSymbolIDsDictionary(std::make_shared<ConcurrentDictionary<std::int32_t, SymbolID>>()),
      customInstrumentsDictionary(
          std::make_shared<ConcurrentDictionary<std::int64_t, std::shared_ptr<const CustomListMessage>>>()),
      userRules(std::make_shared<UserRules>()),
      dataSourceSymbolIDsDictionary(
          std::make_shared<ConcurrentDictionary<SymbolID, std::unordered_set<SymbolID>>>()) {}

void DataCache::takeOverData(const DataCache& old, bool allowFastReconnect) {
    if (&old == this) {
        return;
    }
    subscribeCounter.set(old.subscribeCounter.get());
    infoSubscribeCounter.set(old.infoSubscribeCounter.get());
    newsFeedByRouteID.set(old.newsFeedByRouteID.get());
    if (!allowFastReconnect) {
        return;
    }
    symbolsDictionary.set(old.symbolsDictionary.get());
    symbolByName.set(old.symbolByName.get());
    symbolsByTradableID.set(old.symbolsByTradableID.get());
    symbolsByTradeSessionID.set(old.symbolsByTradeSessionID.get());
    availableExchanges.set(old.availableExchanges.get());
    instrumentsDictionary.set(old.instrumentsDictionary.get());
    instrumentsByNameDictionary.set(old.instrumentsByNameDictionary.get());
    availableInstrumentTypes.set(old.availableInstrumentTypes.get());
    rulesDictionary.set(old.rulesDictionary.get());
    optionSeriesByContractID.set(old.optionSeriesByContractID.get());
    fakeOptionSeriesByContractID.set(old.fakeOptionSeriesByContractID.get());
    optionSymbolsByContractID.set(old.optionSymbolsByContractID.get());
    demoOptionSymbolsByContractID.set(old.demoOptionSymbolsByContractID.get());
    responceSymbolIDsDictionary.set(old.responceSymbolIDsDictionary.get());
    customInstrumentsDictionary.set(old.customInstrumentsDictionary.get());
    userRules.set(old.userRules.get());
    commissionPlanDictionary.set(old.commissionPlanDictionary.get());
    riskPlanDictionary.set(old.riskPlanDictionary.get());
    availableProductTypes.set(old.availableProductTypes.get());
    dataSourceSymbolIDsDictionary.set(old.dataSourceSymbolIDsDictionary.get());
}

} // namespace quantelo
