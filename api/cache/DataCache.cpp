#include "cache/DataCache.h"

#include "messages/LogonMessage.h"

namespace quantelo {

DataCache::DataCache()
    : symbolsDictionary(std::make_shared<SymbolDictionary>()),
      responceSymbolIDsDictionary(std::make_shared<ConcurrentDictionary<std::int32_t, SymbolID>>()),
      customInstrumentsDictionary(
          std::make_shared<ConcurrentDictionary<std::int64_t, std::shared_ptr<const CustomListMessage>>>()),
      userRules(std::make_shared<UserRules>()),
      dataSourceSymbolIDsDictionary(
          std::make_shared<ConcurrentDictionary<SymbolID, std::unordered_set<SymbolID>>>()) {}

std::shared_ptr<const Account> DataCache::accountWithID(std::int64_t accountID) const {
    return accountsDictionary.valueForKey(accountID).value_or(nullptr);
}

std::shared_ptr<const Account> DataCache::accountNamed(const std::string& name) const {
    return accountsByNameDictionary.read([&](const auto& accounts) -> std::shared_ptr<const Account> {
        const auto found = accounts.find(name);
        return found == accounts.end() ? nullptr : found->second;
    });
}

std::vector<std::shared_ptr<const Account>> DataCache::allAccounts() const {
    return accountsDictionary.allValues();
}

std::shared_ptr<const AssetType> DataCache::assetTypeNamed(const std::string& name) const {
    return assetTypeByNameDictionary.valueForKey(name).value_or(nullptr);
}

std::shared_ptr<const SymbolInfo> DataCache::symbolWithID(const SymbolID& symbolID) const {
    const auto symbols = symbolsDictionary.get();
    return symbols ? symbols->valueForKey(symbolID).value_or(nullptr) : nullptr;
}

std::vector<std::int32_t> DataCache::routesServedBy(std::int32_t infoRouteID) const {
    return routeByInfoRouteDictionary.read([&](const auto& routes) {
        const auto entry = routes.find(infoRouteID);
        return entry == routes.end() ? std::vector<std::int32_t>{} : entry->second;
    });
}

std::optional<std::int64_t> DataCache::loggedOnUserID() const {
    const auto found = user.get();
    return found ? std::optional<std::int64_t>(found->userId) : std::nullopt;
}

std::shared_ptr<const InterestPlan> DataCache::interestPlanWithID(std::int64_t planID) const {
    return interestsOnBalancePlans.valueForKey(planID).value_or(nullptr);
}

std::shared_ptr<const RiskPlanMessage> DataCache::riskPlanWithID(std::int64_t riskPlanID) const {
    return riskPlanMessageDictionary.read([&](const auto& plans) -> std::shared_ptr<const RiskPlanMessage> {
        const auto found = plans.find(riskPlanID);
        return found == plans.end() ? nullptr : found->second;
    });
}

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
    custodialPlanDictionary.set(old.custodialPlanDictionary.get());
    crossRatePlanDictionary.set(old.crossRatePlanDictionary.get());
    fundingRateMarkupPlanDictionary.set(old.fundingRateMarkupPlanDictionary.get());
    riskPlanDictionary.set(old.riskPlanDictionary.get());
    riskPlanMessageDictionary.set(old.riskPlanMessageDictionary.get());
    availableProductTypes.set(old.availableProductTypes.get());
    dataSourceSymbolIDsDictionary.set(old.dataSourceSymbolIDsDictionary.get());
}

void DataCache::takeOverEventItems(const DataCache& old) {
    if (&old == this) {
        return;
    }
    auto earlier = old.eventItems.get();
    if (earlier.empty()) {
        return;
    }
    eventItems.modify([&](std::vector<std::shared_ptr<const EventItem>>& list) {
        earlier.insert(earlier.end(), list.begin(), list.end());
        list = std::move(earlier);
    });
}

} // namespace quantelo
