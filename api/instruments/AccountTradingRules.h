#pragma once

namespace quantelo {

// The rules of an account that decide what a symbol lets it trade. The
// account model fills them from the account's rule set.
struct AccountTradingRules {
    bool allowTradingOutOfSession = false;
    bool allowTrailing = false;
    bool allowOCOOrders = false;
};

} // namespace quantelo
