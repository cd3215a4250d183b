#include "sim/AccountCrossRates.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/MessageID.h"

namespace quantelo::sim {

namespace {

// An integer field whatever width its coder gives it.
std::optional<int64_t> integerOf(const WireTemplate& record, FieldID id) {
    if (const auto value = record.value<int64_t>(id))
        return value;
    if (const auto value = record.value<int32_t>(id))
        return *value;
    if (const auto value = record.value<int16_t>(id))
        return *value;
    if (const auto value = record.value<int8_t>(id))
        return *value;
    return std::nullopt;
}

bool isMessage(const WireTemplate& record, MessageID type) { return record.type == rawValue(type); }
bool isGroup(const WireTemplate& record, GroupType type) { return record.type == rawValue(type); }

constexpr int64_t kMultiAsset = 1;

} // namespace

AccountCrossRates::AccountCrossRates(const std::vector<WireTemplate>& transfer,
                                     const std::vector<QuoteCrossRate>& crossRates) {
    for (const WireTemplate& message : transfer) {
        if (isMessage(message, MessageID::assetType)) {
            const auto id = integerOf(message, FieldID::id);
            const auto name = message.value<std::string>(FieldID::name);
            if (id && name)
                assetNames_[*id] = *name;
        } else if (isMessage(message, MessageID::instrument)) {
            const auto currency = message.value<std::string>(FieldID::nameExp2);
            if (!currency)
                continue;
            if (const auto tradable = integerOf(message, FieldID::tradableInstrumentId))
                currencies_[*tradable] = *currency;
            for (const WireTemplate& group : message.groups) {
                if (!isGroup(group, GroupType::expiration))
                    continue;
                if (const auto tradable = integerOf(group, FieldID::tradableInstrumentId))
                    currencies_[*tradable] = *currency;
            }
        } else if (isMessage(message, MessageID::accountStatus)) {
            const auto id = integerOf(message, FieldID::accountId);
            if (!id)
                continue;
            AccountAssets& account = accounts_[static_cast<int32_t>(*id)];
            account.multiAsset = integerOf(message, FieldID::accountType) == kMultiAsset;
            for (const WireTemplate& group : message.groups) {
                if (!isGroup(group, GroupType::assetAccount))
                    continue;
                if (const auto asset = integerOf(group, FieldID::assetId))
                    account.assets.push_back(*asset);
            }
        }
    }
    for (const QuoteCrossRate& rate : crossRates) {
        const auto from = assetNames_.find(rate.asset1);
        const auto to = assetNames_.find(rate.asset2);
        if (from != assetNames_.end() && to != assetNames_.end() && rate.price > 0)
            rates_[from->second + "/" + to->second] = rate.price;
    }
}

std::optional<double> AccountCrossRates::rateBetween(const std::string& from, const std::string& to) const {
    if (from == to)
        return 1.0;
    if (const auto direct = rates_.find(from + "/" + to); direct != rates_.end())
        return direct->second;
    if (const auto inverse = rates_.find(to + "/" + from); inverse != rates_.end())
        return 1.0 / inverse->second;
    return std::nullopt;
}

std::optional<double> AccountCrossRates::rate(int32_t accountId, int64_t tradable) const {
    const auto currency = currencies_.find(tradable);
    const auto account = accounts_.find(accountId);
    if (currency == currencies_.end() || account == accounts_.end() || account->second.assets.empty())
        return std::nullopt;
    if (account->second.multiAsset) {
        for (const int64_t asset : account->second.assets) {
            const auto name = assetNames_.find(asset);
            if (name != assetNames_.end() && name->second == currency->second)
                return 1.0;
        }
    }
    const auto money = assetNames_.find(account->second.assets.front());
    if (money == assetNames_.end())
        return std::nullopt;
    return rateBetween(currency->second, money->second);
}

} // namespace quantelo::sim
