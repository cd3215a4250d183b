#pragma once

#include <memory>

namespace quantelo {

struct Account;

// An account row of the account lookup tree (a leaf).
class FilteredAccount {
public:
    explicit FilteredAccount(std::shared_ptr<const Account> account) : account(std::move(account)) {}

    const std::shared_ptr<const Account> account;
};

} // namespace quantelo
