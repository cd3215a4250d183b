#include "session/settings/SettingsRules.h"

#include "messages/RuleMessages.h"

namespace quantelo {

const std::unordered_map<std::string, SettingsRules::RuleSaver>& SettingsRules::ruleSavers() {
    static const std::unordered_map<std::string, RuleSaver> savers = {
        {"FUNCTION_TRAILING_STOP_BY_PRICE",
         [](SettingsRules& rules, const RuleMessage& rule) {
             rules.allowTrailingStopByPrice = rule.boolValue();
         }},
        {"VALIDATE_MAX_LOT_CLOSE_ORDER",
         [](SettingsRules& rules, const RuleMessage& rule) {
             rules.validateMaxLotCloseOrder = rule.boolValue();
         }},
    };
    return savers;
}

bool SettingsRules::applyRule(const RuleMessage& rule) {
    const auto& savers = ruleSavers();
    const auto found = savers.find(rule.name);
    if (found == savers.end()) {
        return false;
    }
    found->second(*this, rule);
    return true;
}

} // namespace quantelo
