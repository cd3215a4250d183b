#pragma once

namespace quantelo {

// The user rules of an account.
struct AccountRules {
    bool allowAccountLinkedWorkspace = false;
};

} // namespace quantelo
