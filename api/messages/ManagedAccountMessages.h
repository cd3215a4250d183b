#pragma once

// The trade connection's messages about assets and managed accounts: one asset
// (the unit of an asset account), one multi-account-management (MAM) group with
// the fees of its sub-accounts, and the investors of a PAMM account.

#include "messages/AccountGroups.h"
#include "messages/IMessage.h"
#include "protocol/AccountEnums.h"
#include "protocol/AssetEnums.h"
#include "protocol/SymbolID.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// One asset: a currency, shares, a commodity or a crypto-currency.
class AssetTypeMessage : public IMessage {
public:
    // The instrument and route that price the asset; a decoded message has one.
    std::optional<SymbolID> symbolId;
    std::string name;
    std::string overview;
    // The key by which balances and accounts name the asset.
    std::int64_t assetId = 0;
    double minChange = 0.0;
    // Not sent: stays 0.
    std::int64_t precision = 0;
    KXAssetType type = KXAssetType::none;
    double creditForSell = 0.0;
    double liquidityRate = 0.0;
};

// One MAM group and its sub-accounts.
class MamGroupMessage : public IMessage {
public:
    bool isActivateFee = false;
    std::int64_t mamGroupID = 0;
    std::int64_t counterAccountID = 0;
    std::int64_t userID = 0;
    std::int64_t assetID = 0;
    std::vector<MamSubAccountGroup> mamSubgroups;
};

// The investors of one PAMM account.
class PammAccountStatusMessage : public IMessage {
public:
    std::int64_t accountID = 0;
    std::vector<PammInvestorGroup> investors;
    // Whether the investors replace, update or remove those known.
    PammStatusMode mode = PammStatusMode::initial;
    std::string currency;
};

} // namespace quantelo
