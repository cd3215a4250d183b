/*
 * Picks the asset or asset account an operation counts in. An instrument's currency name leads to
 * an asset type in the cache, and that type's id then finds the asset account in the account's own
 * map. A lookup that misses gives null, so callers must test the result.
 */
#include "trading/OperationAssets.h"

#include "accounts/AccountLookups.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"

namespace quantelo::OperationAssets {

namespace {

std::shared_ptr<const AssetType> assetNamed(const AccountLookups& cache, const Instrument& instrument,
                                            const std::string& name) {
    if (instrument.isPseudo) {
        return nullptr;
    }
    return cache.assetTypeNamed(name);
}

std::shared_ptr<const AssetAccount> assetAccountWithID(const Account& account, std::int64_t assetID) {
    const auto found = account.assetAccounts.find(assetID);
    return found == account.assetAccounts.end() ? nullptr : found->second;
}

} // namespace

std::shared_ptr<const AssetType> baseAsset(const AccountLookups& cache, const Instrument& instrument) {
    return assetNamed(cache, instrument, instrument.exp1);
}

std::shared_ptr<const AssetType> quoteAsset(const AccountLookups& cache, const Instrument& instrument) {
    return assetNamed(cache, instrument, instrument.exp2);
}

std::shared_ptr<const AssetAccount> resolveAssetAccount(const AccountLookups& cache, std::int64_t accountID,
                                                        const SymbolID& symbolID, MarketOperationType side) {
    const auto account = cache.accountWithID(accountID);
    if (!account) {
        return nullptr;
    }
    // The symbol is checked before the account type, so an unknown symbol gives null even on an
    // account that would use its current asset anyway.
    const auto symbol = cache.symbolWithID(symbolID);
    if (!symbol) {
        return nullptr;
    }
    if (account->accountType != AccountType::multiAsset ||
        (side != MarketOperationType::buy && side != MarketOperationType::sell)) {
        return account->currentAsset;
    }
    const auto& instrument = symbol->instrument();
    if (!instrument) {
        return nullptr;
    }
    // On a multi-asset account, buying EUR/USD (exp1 EUR, exp2 USD) gives the USD account and
    // selling it gives the EUR account.
    if (side == MarketOperationType::buy) {
        const auto quote = quoteAsset(cache, *instrument);
        return assetAccountWithID(*account, quote ? quote->assetID : 0);
    }
    const auto base = baseAsset(cache, *instrument);
    // A missing base asset type falls back to the current asset, but a known base without an entry
    // in the account's map gives null below.
    if (!base) {
        return account->currentAsset;
    }
    return assetAccountWithID(*account, base->assetID);
}

std::shared_ptr<const AssetAccount> primaryAssetAccount(const Account& account) {
    if (account.currentAsset) {
        // Returns the map's entry with the current asset's id, not the currentAsset pointer
        // itself.
        const auto current = assetAccountWithID(account, account.currentAsset->assetID);
        if (current) {
            return current;
        }
    }
    return account.assetAccounts.empty() ? nullptr : account.assetAccounts.begin()->second;
}

} // namespace quantelo::OperationAssets
