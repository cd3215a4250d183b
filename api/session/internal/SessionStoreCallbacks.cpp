// Rules: filed in the setup cache, then applied to the settings rules or to
// the account they belong to.
#include "session/Session.h"

#include "cache/DataCache.h"
#include "messages/RuleMessages.h"
#include "platform/SessionQueues.h"
#include "session/settings/SettingsRules.h"

namespace quantelo {

void Session::serverDidLoadRule(const std::shared_ptr<const RuleMessage>& message) {
    tradeQueueChecker_.check();
    const auto setup = setupDataCache();
    const auto ownerType = static_cast<std::int32_t>(message->ownerType);
    auto table = setup->rulesDictionary.modify([ownerType](auto& tables) {
        auto& found = tables[ownerType];
        if (!found) {
            found = std::make_shared<DataCache::RuleOwnerRules>();
        }
        return found;
    });
    // Every writer runs on "trade_queue", so reading and storing back is safe.
    auto rules = table->valueForKey(message->ownerId)
                     .value_or(std::unordered_map<std::string, std::shared_ptr<const RuleMessage>>{});
    rules[message->name] = message;
    table->setValue(std::move(rules), message->ownerId);

    if (SettingsRules::ruleSavers().count(message->name) != 0) {
        auto settings = settingsRules();
        settings.applyRule(*message);
        setSettingsRules(settings);
        return;
    }
    if (!finishLoading() || message->ownerType != OwnerType::OWNER_ACCOUNT) {
        return;
    }
    if (const auto box = stores().accountRuleBox) {
        box->applyAccountRule(*message);
    }
}

} // namespace quantelo
