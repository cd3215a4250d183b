#pragma once

// The asset side of an account (asset accounts and asset balances, read inside
// the account state message) and the asset type message.

#include "messages/AccountGroups.h"
#include "messages/ManagedAccountMessages.h"

#include <memory>

namespace quantelo {

class FieldOwner;
class Message;

// One asset account. A missing asset id is -1. The broker's custom items come
// from the key-value groups nested in its key-value group lists, keyed by key,
// a later item of a key replacing an earlier one. The buying-power lists are
// empty when their groups are missing; a missing amount is 0 in an equities
// entry and absent in an options-buy entry.
class AssetAccountGroupDecoder {
public:
    static AssetAccountGroup decode(const FieldOwner& element);
};

// One held asset balance. The calculation method is prevClose for 1 and last
// otherwise; a missing or unknown trading mode is `general`.
class AssetBalanceGroupDecoder {
public:
    // Stamped with the local clock, in seconds since 1970.
    static AssetBalanceGroup decode(const FieldOwner& element);
    // Stamped with `loadTime`, in seconds since 1970.
    static AssetBalanceGroup decode(const FieldOwner& element, double loadTime);
};

// One asset, with the instrument that prices it. A missing type is `currency`,
// an unknown one `none`.
class AssetTypeMessageDecoder {
public:
    static std::shared_ptr<AssetTypeMessage> decode(const Message& message);
};

} // namespace quantelo
