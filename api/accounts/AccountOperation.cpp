#include "accounts/AccountOperation.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "messages/AccountMessages.h"

namespace quantelo {

AccountOperation AccountOperation::fromMessage(const AccountOperationMessage& message) {
    AccountOperation operation;
    operation.accountID = message.accountID;
    operation.tradableID = message.tradableID;
    operation.currencyName = message.currency;
    operation.accountOperationID = message.id;
    operation.instrumentName = message.instrumentName;
    // -1 stands for no time.
    if (message.createdDate != -1) {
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

std::shared_ptr<const Account> AccountOperation::account(const DataCache& cache) const {
    if (auto byID = cache.accountsDictionary.valueForKey(accountID).value_or(nullptr)) {
        return byID;
    }
    return cache.accountsByNameDictionary.read([&](const auto& accounts) -> std::shared_ptr<const Account> {
        const auto found = accounts.find(accountName);
        return found == accounts.end() ? nullptr : found->second;
    });
}

std::shared_ptr<const AssetType> AccountOperation::currency(const DataCache& cache) const {
    return cache.assetTypeByNameDictionary.valueForKey(currencyName).value_or(nullptr);
}

} // namespace quantelo
