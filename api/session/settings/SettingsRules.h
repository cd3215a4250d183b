#pragma once

#include <functional>
#include <string>
#include <unordered_map>

namespace quantelo {

class RuleMessage;

// The rules of the user's settings that the library consults when it writes
// trading requests. A value the session holds and replaces whole.
struct SettingsRules {
    using RuleSaver = std::function<void(SettingsRules&, const RuleMessage&)>;

    // "FUNCTION_TRAILING_STOP_BY_PRICE" and "VALIDATE_MAX_LOT_CLOSE_ORDER",
    // each true exactly for the value "1".
    static const std::unordered_map<std::string, RuleSaver>& ruleSavers();
    // Runs the saver of the rule's name; false (nothing changed) when it has none.
    bool applyRule(const RuleMessage& rule);

    bool validateMaxLotCloseOrder = false;
    // Set from the server property "PROTECTIVE_ORDERS", not by a rule.
    bool allowProtectiveOrders = false;
    // A trailing stop may carry the price at which it starts trailing.
    bool allowTrailingStopByPrice = false;
};

} // namespace quantelo
