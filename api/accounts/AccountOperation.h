#pragma once

#include "accounts/EAccountOperationType.h"
#include "foundation/dates/DateUtils.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

struct Account;
struct AssetType;
class AccountOperationMessage;
class AccountLookups;

// One movement of money on an account other than a trade's: a deposit, a
// withdrawal, a swap, a fee, a blocked or released sum, a transfer, funding.
struct AccountOperation {
    std::int64_t accountID = -1;
    std::string accountName;
    std::int64_t tradableID = -1;
    std::string instrumentName;
    std::optional<Date> createdDate;
    EAccountOperationType operationType = EAccountOperationType::Unknown;
    std::int64_t operationTypeID = -1;
    std::int64_t accountOperationID = -1;
    std::optional<double> openPrice;
    std::string strOpenPrice;
    std::optional<double> closePrice;
    std::string strClosePrice;
    std::optional<Date> openTime;
    std::optional<double> amount;
    std::string strAmount;
    std::optional<double> quantity;
    std::string strQuantity;
    std::optional<double> crossPrice;
    std::string strCrossPrice;
    std::string currencyName;
    std::optional<std::int64_t> currencyID;
    std::optional<Date> valueDate;
    std::optional<bool> isBuy;
    bool isRemoved = false;

    // What the account store takes from an operation message: ids, currency,
    // instrument, the creation time, the kind (through its code), prices,
    // amount, quantity, side and the removal flag.
    static AccountOperation fromMessage(const AccountOperationMessage& message);

    // The account of accountID in the cache, else the one named accountName;
    // nullptr for none.
    std::shared_ptr<const Account> account(const AccountLookups& cache) const;
    // The asset type named currencyName; nullptr for none.
    std::shared_ptr<const AssetType> currency(const AccountLookups& cache) const;
};

} // namespace quantelo
