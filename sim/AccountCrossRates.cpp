/*
 * Turns the transfer's records and the quote node's cross rates into lookup maps once, in the
 * constructor; the const methods then answer from those maps alone. Currencies are matched by
 * name: a tradable leads to its currency name, an account to an asset id and from there to that
 * asset's name, and a rate is found under the two names joined. moneyAsset picks the asset the
 * conversions aim at, so rate and firstCurrencyIsMoney both depend on it. Lookups that find
 * nothing give an empty optional, while point costs and smallest changes fall back to defaults.
 */
#include "sim/AccountCrossRates.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/MessageID.h"
#include "foundation/numbers/Decimal.h"

#include <cmath>

namespace quantelo::sim {

namespace {

// An integer field whatever width its coder gives it.
std::optional<int64_t> integerOf(const WireTemplate& record, FieldID id) {
    // The widths are tried from the widest down and the first that the record holds wins, so
    // callers need not know how a field was coded.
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

// Instrument types whose price move is worth the tick cost over the tick size
// unless quoted by lot size, and those whose move always is.
constexpr int64_t kFutures = 3, kOptions = 4, kForward = 6, kCfdFutures = 7, kCrypto = 10;
constexpr int64_t kSpreadBet = 11, kSpot = 15;
constexpr int64_t kLotSizeQuoting = 1;

// An absent type counts as quoted by lot size. An absent quoting type compares unequal to
// kLotSizeQuoting, so a future without one is still quoted by tick cost.
bool quotedByTickCost(std::optional<int64_t> type, std::optional<int64_t> quoting) {
    if (!type)
        return false;
    if (*type == kSpreadBet || *type == kSpot)
        return true;
    const bool tickTyped = *type == kFutures || *type == kOptions || *type == kForward ||
                           *type == kCfdFutures || *type == kCrypto;
    return tickTyped && quoting != kLotSizeQuoting;
}

// The worth of a price move of 1 for one lot; none where the record tells
// too little.
std::optional<double> pointCostOf(bool byTickCost, std::optional<int64_t> lotSize,
                                  std::optional<double> tickCost, std::optional<double> tickSize) {
    // With a lot size of 100000 a move of 1 is worth 100000, and without a lot size nothing is
    // known.
    if (!byTickCost)
        return lotSize ? std::optional<double>(static_cast<double>(*lotSize)) : std::nullopt;
    // A tick cost of 12.5 for a tick size of 0.25 gives 50 for a move of 1. The size must be above
    // zero, as it is the divisor.
    if (tickCost && tickSize && *tickSize > 0)
        return *tickCost / *tickSize;
    return std::nullopt;
}

} // namespace

AccountCrossRates::AccountCrossRates(const std::vector<WireTemplate>& transfer,
                                     const std::vector<QuoteCrossRate>& crossRates) {
    // The records may come in any order, since nothing in this loop looks up what another record
    // stored. What needs the asset names waits for the loop over the cross rates.
    for (const WireTemplate& message : transfer) {
        if (isMessage(message, MessageID::assetType)) {
            const auto id = integerOf(message, FieldID::id);
            const auto name = message.value<std::string>(FieldID::name);
            if (id && name)
                assetNames_[*id] = *name;
            // A step of zero or less is not stored, so rounded and cut use the cent for that
            // asset.
            if (const auto step = message.value<double>(FieldID::minChange); id && step && *step > 0)
                minChanges_[*id] = *step;
        } else if (isMessage(message, MessageID::instrument)) {
            const auto currency = message.value<std::string>(FieldID::nameExp2);
            const auto firstCurrency = message.value<std::string>(FieldID::nameExp1);
            const bool byTickCost =
                quotedByTickCost(integerOf(message, FieldID::type), integerOf(message, FieldID::quotingType));
            const auto lotSize = integerOf(message, FieldID::lotSize);
            const auto tickCost = message.value<double>(FieldID::tickCost);
            const auto tickSize = message.value<double>(FieldID::pointSize);
            // Stores just what is known: an absent value leaves whatever an earlier record gave
            // the same tradable, and a present one replaces it.
            const auto note = [&](int64_t tradable, std::optional<double> cost) {
                if (currency)
                    currencies_[tradable] = *currency;
                if (firstCurrency)
                    firstCurrencies_[tradable] = *firstCurrency;
                if (cost)
                    pointCosts_[tradable] = *cost;
            };
            if (const auto tradable = integerOf(message, FieldID::tradableInstrumentId))
                note(*tradable, pointCostOf(byTickCost, lotSize, tickCost, tickSize));
            // Each expiration has a tradable id of its own, which gets the instrument's currencies
            // and lot size. If neither the expiration nor the instrument has a tick size, the size
            // becomes 0, which pointCostOf refuses, so no cost is stored.
            for (const WireTemplate& group : message.groups) {
                if (!isGroup(group, GroupType::expiration))
                    continue;
                // An expiration's own tick cost and size stand before the instrument's.
                if (const auto tradable = integerOf(group, FieldID::tradableInstrumentId))
                    note(*tradable,
                         pointCostOf(byTickCost, lotSize,
                                     group.value<double>(FieldID::tickCost).value_or(tickCost.value_or(0)),
                                     group.value<double>(FieldID::pointSize).value_or(tickSize.value_or(0))));
            }
        } else if (isMessage(message, MessageID::accountStatus)) {
            const auto id = integerOf(message, FieldID::accountId);
            if (!id)
                continue;
            // The entry is made before any asset is read, so an account without asset accounts is
            // known but has an empty list, which moneyAsset checks for. The id is narrowed to the
            // 32 bits the map is keyed by.
            AccountAssets& account = accounts_[static_cast<int32_t>(*id)];
            account.multiAsset = integerOf(message, FieldID::accountType) == kMultiAsset;
            for (const WireTemplate& group : message.groups) {
                if (!isGroup(group, GroupType::assetAccount))
                    continue;
                const auto asset = integerOf(group, FieldID::assetId);
                if (!asset)
                    continue;
                // The order of the transfer is kept because the first asset is the fallback for
                // the account's money. An asset without a balance is listed here all the same, and
                // balance then gives none for it.
                account.assets.push_back(*asset);
                if (const auto balance = group.value<double>(FieldID::balance))
                    account.balances[*asset] = *balance;
            }
        }
    }
    // Runs after the whole transfer is read, because the rates name their assets by id and are
    // stored by name. A rate with an unlisted asset is dropped, as is one not above zero, which
    // keeps the inverse in rateBetween from dividing by zero.
    for (const QuoteCrossRate& rate : crossRates) {
        const auto from = assetNames_.find(rate.asset1);
        const auto to = assetNames_.find(rate.asset2);
        if (from != assetNames_.end() && to != assetNames_.end() && rate.price > 0)
            rates_[from->second + "/" + to->second] = rate.price;
    }
}

// A stored direct rate goes before the inverse of the opposite one. With EUR/USD at 1.25, EUR to
// USD is 1.25 and USD to EUR is 0.8. No path through a third currency is tried.
std::optional<double> AccountCrossRates::rateBetween(const std::string& from, const std::string& to) const {
    if (from == to)
        return 1.0;
    if (const auto direct = rates_.find(from + "/" + to); direct != rates_.end())
        return direct->second;
    if (const auto inverse = rates_.find(to + "/" + from); inverse != rates_.end())
        return 1.0 / inverse->second;
    return std::nullopt;
}

std::optional<int64_t> AccountCrossRates::moneyAsset(int32_t accountId, int64_t tradable) const {
    const auto account = accounts_.find(accountId);
    if (account == accounts_.end() || account->second.assets.empty())
        return std::nullopt;
    const auto currency = currencies_.find(tradable);
    // Assets are compared by name, not id, as the instrument tells its currency as text. When no
    // asset matches, or the instrument's currency is unknown, the first asset is taken below.
    if (account->second.multiAsset && currency != currencies_.end()) {
        for (const int64_t asset : account->second.assets) {
            const auto name = assetNames_.find(asset);
            if (name != assetNames_.end() && name->second == currency->second)
                return asset;
        }
    }
    return account->second.assets.front();
}

std::optional<double> AccountCrossRates::rate(int32_t accountId, int64_t tradable) const {
    const auto currency = currencies_.find(tradable);
    const auto asset = moneyAsset(accountId, tradable);
    if (currency == currencies_.end() || !asset)
        return std::nullopt;
    // The money asset may be an id that no asset type record named, and without a name there is no
    // rate to look up.
    const auto money = assetNames_.find(*asset);
    if (money == assetNames_.end())
        return std::nullopt;
    return rateBetween(currency->second, money->second);
}

std::optional<double> AccountCrossRates::assetRate(int64_t fromAsset, int64_t toAsset) const {
    // Comes before the name lookup, so equal ids give 1 even when the asset is not listed.
    if (fromAsset == toAsset)
        return 1.0;
    const auto from = assetNames_.find(fromAsset);
    const auto to = assetNames_.find(toAsset);
    if (from == assetNames_.end() || to == assetNames_.end())
        return std::nullopt;
    return rateBetween(from->second, to->second);
}

std::optional<std::string> AccountCrossRates::assetName(int64_t assetId) const {
    const auto found = assetNames_.find(assetId);
    if (found == assetNames_.end())
        return std::nullopt;
    return found->second;
}

std::optional<double> AccountCrossRates::balance(int32_t accountId, int64_t assetId) const {
    const auto account = accounts_.find(accountId);
    if (account == accounts_.end())
        return std::nullopt;
    const auto found = account->second.balances.find(assetId);
    if (found == account->second.balances.end())
        return std::nullopt;
    return found->second;
}

double AccountCrossRates::pointCost(int64_t tradable) const {
    const auto found = pointCosts_.find(tradable);
    // The default also covers a listed instrument whose record told too little for pointCostOf.
    return found == pointCosts_.end() ? 1.0 : found->second;
}

bool AccountCrossRates::firstCurrencyIsMoney(int32_t accountId, int64_t tradable) const {
    const auto first = firstCurrencies_.find(tradable);
    const auto asset = moneyAsset(accountId, tradable);
    if (first == firstCurrencies_.end() || !asset)
        return false;
    const auto money = assetNames_.find(*asset);
    return money != assetNames_.end() && money->second == first->second;
}

double AccountCrossRates::rounded(int64_t assetId, double amount) const {
    const auto found = minChanges_.find(assetId);
    const double step = found == minChanges_.end() || !(found->second > 0) ? 0.01 : found->second;
    // Infinity and NaN go back unchanged, before any conversion to Decimal.
    if (!std::isfinite(amount))
        return amount;
    // As decimals, half away from zero: 0.575 is 0.58 however its double
    // falls. The amount is first taken to ten places, so that the binary
    // noise of a sum (0.57499999999999996) does not decide the cent.
    const Decimal value = Decimal::fromDouble(amount).rounded(10, Decimal::RoundingMode::plain);
    const Decimal unit = Decimal::fromDouble(step);
    // Counts whole steps and multiplies back, so steps that are not powers of ten work too: 1.13
    // with a step of 0.05 is 22.6 steps, rounded to 23, which gives 1.15.
    const Decimal steps = value.dividing(unit).rounded(0, Decimal::RoundingMode::plain);
    const Decimal result = steps.multiplying(unit);
    return result.isNaN() ? amount : result.doubleValue();
}

double AccountCrossRates::cut(int64_t assetId, double amount) const {
    const auto found = minChanges_.find(assetId);
    const double step = found == minChanges_.end() || !(found->second > 0) ? 0.01 : found->second;
    if (!std::isfinite(amount) || amount == 0)
        return amount;
    const double moved = amount + (amount >= 0 ? 1e-9 : -1e-9);
    static const Decimal nudge = Decimal::fromString("0.000000001");
    const Decimal unit = Decimal::fromDouble(step);
    // Works on the absolute value, so that rounding down means toward zero on both sides; the sign
    // is put back at the end. With a step of 0.01, 2.579 becomes 2.57 and -2.579 becomes -2.57,
    // where a plain floor would give -2.58.
    const Decimal magnitude = Decimal::fromDouble(std::abs(moved))
                                  .adding(nudge)
                                  .dividing(unit)
                                  .rounded(0, Decimal::RoundingMode::down)
                                  .multiplying(unit);
    if (magnitude.isNaN())
        return amount;
    return moved < 0 ? -magnitude.doubleValue() : magnitude.doubleValue();
}

} // namespace quantelo::sim
