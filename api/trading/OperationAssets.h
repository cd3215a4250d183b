#pragma once

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "protocol/OrderEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <memory>

namespace quantelo {

class AccountLookups;
class Instrument;

// Which assets (currencies) an operation is counted in: the base and quote
// assets of an instrument and the asset account of an account that an order
// on an instrument works on. Read from a data cache; no state of its own.
namespace OperationAssets {

// The asset types named by the instrument's exp1 (base) and exp2 (quote)
// among the cache's asset types; none for a pseudo instrument or an unknown
// name.
std::shared_ptr<const AssetType> baseAsset(const AccountLookups& cache, const Instrument& instrument);
std::shared_ptr<const AssetType> quoteAsset(const AccountLookups& cache, const Instrument& instrument);

// The asset account whose funds an order of the side on the symbol spends:
// the account's current asset account, except on a multi-asset account, where
// a buy spends the instrument's quote asset (asset id 0 without one) and a sell
// its base asset (the current asset account without one). None for an unknown
// account or symbol, for a missing asset account, and on a multi-asset account
// for a symbol without instrument.
std::shared_ptr<const AssetAccount> resolveAssetAccount(const AccountLookups& cache, std::int64_t accountID,
                                                        const SymbolID& symbolID, MarketOperationType side);

// The asset account an account is counted in when one currency is asked
// for: the current asset account when it is one of the account's asset
// accounts, else the one with the lowest asset id; none without any.
std::shared_ptr<const AssetAccount> primaryAssetAccount(const Account& account);

} // namespace OperationAssets

} // namespace quantelo
