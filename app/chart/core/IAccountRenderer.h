#pragma once

#include <memory>

namespace quantelo {

struct Account;

// A renderer that follows the chart's account: the chart hands it the
// model's account whenever the account changes.
class IAccountRenderer {
public:
    virtual ~IAccountRenderer() = default;
    virtual void setAccount(std::shared_ptr<const Account> account) = 0;
};

} // namespace quantelo
