#pragma once

namespace quantelo {

// The user rules of an account.
struct AccountRules {
    bool allowAccountLinkedWorkspace = false;
    // The user may choose which price triggers a stop-loss or take-profit.
    bool userAllowCustomSLTPTrigerPrice = false;
};

} // namespace quantelo
