#pragma once

#include "protocol/KXPanelId.h"

#include <functional>
#include <memory>
#include <optional>

namespace quantelo {

struct Account;

// Confirms trades of users whose rules ask for a certificate check. The
// library only calls it; an application that signs trades supplies one.
class ICertificateManager {
public:
    virtual ~ICertificateManager() = default;
    // Asks to sign a trade of the account from the panel; `completion` is run
    // when the trade may go on (on any thread), or never.
    virtual void signTrade(const std::shared_ptr<const Account>& account, std::optional<KXPanelId> panel,
                           std::function<void()> completion) = 0;
    virtual bool isActive() const = 0;
};

} // namespace quantelo
