/*
 * Turns an operation message into an AccountOperation and resolves its account and currency on
 * demand. The record keeps ids and names, not pointers, so each lookup answers from whatever the
 * given cache holds at that moment.
 */
#include "accounts/AccountOperation.h"

#include "accounts/Account.h"
#include "accounts/AccountLookups.h"
#include "accounts/AssetType.h"
#include "messages/AccountMessages.h"

namespace quantelo {

AccountOperation AccountOperation::fromMessage(const AccountOperationMessage& message) {
    // Fields not assigned below, such as accountName, openTime and the str texts, keep their
    // defaults.
    AccountOperation operation;
    operation.accountID = message.accountID;
    operation.tradableID = message.tradableID;
    operation.currencyName = message.currency;
    operation.accountOperationID = message.id;
    operation.instrumentName = message.instrumentName;
    // -1 stands for no time.
    if (message.createdDate != -1) {
        // Skipped for -1, which leaves createdDate empty instead of holding a moment just before
        // the epoch.
        operation.createdDate = dateFromMilliseconds(message.createdDate);
    }
    operation.operationType = accountOperationTypeFromCode(message.operationType);
    operation.openPrice = message.openPrice;
    operation.closePrice = message.closePrice;
    operation.amount = message.amount;
    operation.quantity = message.quantity;
    operation.isBuy = message.isBuy;
    operation.isRemoved = message.isRemoved;
    return operation;
}

std::shared_ptr<const Account> AccountOperation::account(const AccountLookups& cache) const {
    // The id takes precedence; the name is tried only when the id finds nothing.
    if (auto byID = cache.accountWithID(accountID)) {
        return byID;
    }
    return cache.accountNamed(accountName);
}

std::shared_ptr<const AssetType> AccountOperation::currency(const AccountLookups& cache) const {
    return cache.assetTypeNamed(currencyName);
}

} // namespace quantelo
