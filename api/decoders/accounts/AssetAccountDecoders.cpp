/*
 * Decodes the asset side of an account: asset accounts and balances, which the account message
 * decoder reads as group elements, and the separate asset type message. An asset account is mostly
 * a flat copy of optional amounts, followed by two buying-power lists and a map of custom items
 * gathered from nested groups. Balances and asset types use fallbacks instead, so their plain
 * numbers are always set. The only input from outside the wire data is the local clock, used to
 * stamp balances.
 */
#include "decoders/accounts/AssetAccountDecoders.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "decoders/framework/DecoderSupport.h"
#include "decoders/framework/SymbolIDDecoder.h"

#include <chrono>

namespace quantelo {

using namespace decoding;

namespace {

// Walks two levels, the group lists and then the key-value pairs in each, and merges them all into
// one map. Lists {a=1, b=2} and {a=3} give a=3 and b=2. The map is not cleared first, so entries
// already in it stay unless their key comes again.
void readCustomItems(const FieldOwner& element, std::unordered_map<std::string, CustomAccountItem>& items) {
    for (const auto& list : groupElements(element, GroupType::forKeyValueGroupBean)) {
        for (const auto& pair : groupElements(*list, GroupType::keyValueBean)) {
            CustomAccountItem item;
            item.key = readOr<std::string>(*pair, FieldID::key, {});
            item.value = readOr<std::string>(*pair, FieldID::value, {});
            // The key is copied before the item is moved, so the map key and the `key` inside the
            // stored item both keep their text.
            std::string key = item.key;
            items.insert_or_assign(std::move(key), std::move(item));
        }
    }
}

// A missing margin becomes 0 here and cannot be told from a sent 0, though a missing name stays
// absent.
BuyingPowerAvailableFundsForEquitiesGroup decodeEquitiesBuyingPower(const FieldOwner& element) {
    BuyingPowerAvailableFundsForEquitiesGroup entry;
    entry.name = read<std::string>(element, FieldID::name);
    entry.availableMargin = readOr<double>(element, FieldID::availableMargin, 0.0);
    return entry;
}

// Differs from the equities entry only in the margin, which stays absent when not sent, so the two
// functions cannot be merged without changing one result.
BuyingPowerAvailableFundsForOptionsBuyGroup decodeOptionsBuyBuyingPower(const FieldOwner& element) {
    BuyingPowerAvailableFundsForOptionsBuyGroup entry;
    entry.name = read<std::string>(element, FieldID::name);
    entry.availableMargin = read<double>(element, FieldID::availableMargin);
    return entry;
}

} // namespace

// Apart from the asset id, the amounts are optional: a sent 0.0 is stored as 0.0 and a missing one
// is left absent, so test a value before using it in sums.
AssetAccountGroup AssetAccountGroupDecoder::decode(const FieldOwner& element) {
    AssetAccountGroup account;
    account.assetId = readOr<std::int32_t>(element, FieldID::assetId, -1);
    account.balance = read<double>(element, FieldID::balance);
    // Several members take their value from a wire field of another name, so search by the field
    // id when tracing a number: this one comes from `reservedBalance`, `initMargin` from
    // `usedMargin`, and `stocksOrderReq` from `stockReq`.
    account.unsettledCash = read<double>(element, FieldID::reservedBalance);
    account.blockedSum = read<double>(element, FieldID::blockedSum);
    account.blockedForOrders = read<double>(element, FieldID::lockedForOrders);
    account.availableMargin = read<double>(element, FieldID::availableMargin);
    account.maintanceMargin = read<double>(element, FieldID::maintanceMargin);
    account.deficiencyMargin = read<double>(element, FieldID::deficiencyMargin);
    account.surplusMargin = read<double>(element, FieldID::surplusMargin);
    account.beginBalance = read<double>(element, FieldID::beginBalance);
    account.dailyPnL = read<double>(element, FieldID::pnl);
    account.todayFee = read<double>(element, FieldID::todayFees);
    account.creditBalance = read<double>(element, FieldID::creditValue);
    account.casheBalance = read<double>(element, FieldID::cashBalance);
    account.unsettledLossAvailableForWithdrawal =
        read<double>(element, FieldID::unsettledLossAvailableForWithdrawal);
    account.unsettledLoss = read<double>(element, FieldID::unsettledLoss);
    account.unsettledProfit = read<double>(element, FieldID::unsettledProfit);
    account.initMargin = read<double>(element, FieldID::usedMargin);
    account.tradesCount = read<std::int32_t>(element, FieldID::tradeCount);
    account.todayRebates = read<double>(element, FieldID::todayRebates);
    account.stocksOrderReq = read<double>(element, FieldID::stockReq);
    account.tradeAmount = read<double>(element, FieldID::amount);
    account.usedUnsettledNegativePremium = read<double>(element, FieldID::usedUnsettledNegativePremium);
    account.unusedUnsettledNegativePremium = read<double>(element, FieldID::unusedUnsettledNegativePremium);
    account.unsettledPositivePremium = read<double>(element, FieldID::unsettledPositivePremium);
    account.unsettledPremiumFromOpenSell = read<double>(element, FieldID::unsettledPremiumFromOpenSell);
    account.usedPremiumFromOpenSell = read<double>(element, FieldID::usedPremiumFromOpenSell);
    account.unusedPremiumFromOpenSell = read<double>(element, FieldID::unusedPremiumFromOpenSell);
    account.usedUnsettledNegativeCashForStocks =
        read<double>(element, FieldID::usedUnsettledNegativeCashForStocks);
    account.unsettledPositiveCashForStocks = read<double>(element, FieldID::unsettledPositiveCashForStocks);
    account.dailyLoss = read<double>(element, FieldID::currentDailyLoss);
    account.weeklyLoss = read<double>(element, FieldID::currentWeeklyLoss);
    account.trailingDrawdownLevel = read<double>(element, FieldID::trailingDrawdownLevel);
    account.unusedUnsettledNegativeCashForStocks =
        read<double>(element, FieldID::unusedUnsettledNegativeCashForStocks);
    account.optionPremiumReq = read<double>(element, FieldID::optionPremiumReq);
    account.stocksLiquidity = read<double>(element, FieldID::stocksLiquidity);
    account.withdrawableCashForStocks = read<double>(element, FieldID::withdrawableCashForStocks);
    account.withdrowableUnsettledPnL = read<double>(element, FieldID::withdrawableUnsettledPnL);
    account.unsettledCollateral = read<double>(element, FieldID::unsettledCollateral);
    account.withdrawableUnsettledCollateral = read<double>(element, FieldID::withdrawableUnsettledCollateral);
    account.collateral = read<double>(element, FieldID::collateral);
    account.warnMarginReq = read<double>(element, FieldID::warnMarginReq);
    account.beforeWarnMarginReq = read<double>(element, FieldID::beforeWarnMarginReq);
    account.initMarginWithoutWaived = read<double>(element, FieldID::initMarginExclWaived);
    account.unusedSettledCashForStocks = read<double>(element, FieldID::unusedSettledCashForStocks);
    account.unusedSettledCollateral = read<double>(element, FieldID::unusedSettledCollateral);
    account.unusedIntradayInitMargin = read<double>(element, FieldID::unusedIntradayInitMargin);
    account.usedOvernightInitMarginForIntraday =
        read<double>(element, FieldID::usedOvernightInitMarginForIntraday);
    account.accruedDividends = read<double>(element, FieldID::accruedDividends);
    account.withdrawableOptionsPremium = read<double>(element, FieldID::withdrawableOptionPremium);
    account.unsettledDeposit = read<double>(element, FieldID::unsettledDeposit);
    account.withdrawalAvailable = read<double>(element, FieldID::withdrawalAvailable);
    // Both lists are assigned whole from their groups, one entry per element, using the two local
    // functions above.
    account.buyingPowerAvailableFundsForEquities =
        decodeGroups(element, GroupType::buyingPowerAvailableFundsForEquities, decodeEquitiesBuyingPower);
    account.buyingPowerAvailableFundsForOptionsBuy =
        decodeGroups(element, GroupType::buyingPowerAvailableFundsForOptionsBuy, decodeOptionsBuyBuyingPower);
    readCustomItems(element, account.customAccInfoDictionary);
    return account;
}

// `duration<double>` counts seconds and keeps the fraction, so 1500 ms after the epoch would be
// 1.5. The clock is read on each call, so balances decoded in turn may have slightly different
// stamps; use the other overload to give several the same time.
AssetBalanceGroup AssetBalanceGroupDecoder::decode(const FieldOwner& element) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return decode(element, std::chrono::duration<double>(now).count());
}

AssetBalanceGroup AssetBalanceGroupDecoder::decode(const FieldOwner& element, double loadTime) {
    AssetBalanceGroup balance;
    balance.name = readOr<std::string>(element, FieldID::name, {});
    balance.totalQty = readOr<double>(element, FieldID::totalQuantity, 0.0);
    balance.totalQtyForMarginAvailable =
        readOr<double>(element, FieldID::totalQuantityForMarginAvailable, 0.0);
    // The byte is compared directly instead of being converted to an enum. A missing field reads
    // as 0 and so falls to `last`, as does an unknown number such as 2.
    balance.calculationMethod = readOr<std::int8_t>(element, FieldID::calculationMethod, 0) == 1
                                    ? CalculationMethod::prevClose
                                    : CalculationMethod::last;
    balance.todayTradedQty = readOr<double>(element, FieldID::todayTradedQty, 0.0);
    // `readEnum` gives no value both for a missing byte and for one it does not know, so one
    // fallback covers both cases.
    balance.tradingMode = readEnum<AssetTradingMode, std::int8_t>(element, FieldID::assetTradingMode)
                              .value_or(AssetTradingMode::general);
    balance.loadTime = loadTime;
    return balance;
}

std::shared_ptr<AssetTypeMessage> AssetTypeMessageDecoder::decode(const Message& message) {
    auto asset = std::make_shared<AssetTypeMessage>();
    asset->assetId = readOr<std::int64_t>(message, FieldID::id, 0);
    asset->name = readOr<std::string>(message, FieldID::name, {});
    asset->overview = readOr<std::string>(message, FieldID::description, {});
    asset->minChange = readOr<double>(message, FieldID::minChange, 0.0);
    asset->creditForSell = readOr<double>(message, FieldID::creditForSell, 0.0);
    asset->liquidityRate = readOr<double>(message, FieldID::liquidityRate, 0.0);
    // The missing byte is turned into 0 before the conversion, which is what keeps the two cases
    // apart: 0 converts to `currency`, while a number that names no type fails to convert and
    // becomes `none`. Using `readEnum` with `value_or` would give `none` for both.
    asset->type =
        fromRaw<KXAssetType>(readOr<std::int8_t>(message, FieldID::type, 0)).value_or(KXAssetType::none);
    // The instrument is read from the fields of this same message, not from a nested group.
    asset->symbolId = SymbolIDDecoder::decode(message);
    return asset;
}

} // namespace quantelo
