// What the server reports to the session that goes straight to a store or to
// the setup cache: rules, trading sessions, properties, snapshots, yields,
// custom lists and asset types.
#include "session/Session.h"

#include "cache/DataCache.h"
#include "foundation/concurrency/GlobalQueues.h"
#include "messages/RuleMessages.h"
#include "platform/QueueAffinity.h"
#include "session/settings/SettingsRules.h"

namespace quantelo {

void Session::serverDidLoadRule(const std::shared_ptr<const RuleMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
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

void Session::serverDidLoadAssetType(const std::shared_ptr<const AssetTypeMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    // Accounts and balances name their asset types, so these are filed at
    // once, during the transfer as after it.
    stores().accountBox->applyAssetTypeMessage(message);
}

void Session::serverDidLoadTradeSession(const std::shared_ptr<const TradeSessionMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (const auto box = stores().tradeSessionBox) {
        box->applyTradeSession(*message);
    }
}

void Session::serverDidLoadTradeSessionStatus(
    const std::shared_ptr<const TradeSessionStatusMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (const auto box = stores().tradeSessionBox) {
        box->applyTradeSessionStatus(*message, finishLoading());
    }
}

void Session::serverDidLoadTradeInstrument(const std::shared_ptr<const TradeInstrumentMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (const auto box = stores().tradeSessionBox) {
        box->applyTradeInstrument(*message);
    }
}

void Session::serverDidLoadTradeSessionSwitch(
    const std::shared_ptr<const TradeSessionSwitchMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (const auto box = stores().tradeSessionBox) {
        box->applyTradeSessionSwitch(*message);
    }
}

void Session::serverDidLoadProperty(const std::string& name, const std::optional<std::string>& value) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (const auto box = stores().snapshotBox) {
        box->applyProperty(name, value.value_or(""));
    }
}

void Session::serverDidLoadSnapshot(const std::shared_ptr<const SnapshotMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (const auto box = stores().snapshotBox) {
        box->applySnapshot(*message);
    }
}

void Session::serverDidLoadYTM(const std::shared_ptr<const YTMMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (const auto box = stores().symbolListBox) {
        box->applyYield(*message);
    }
}

void Session::serverDidLoadCustomList(const std::shared_ptr<const CustomListMessage>& message) {
    assertOnQueue(GlobalQueues::shared().tradeQueue());
    if (const auto box = stores().symbolListBox) {
        box->applyCustomList(*message);
    }
}

} // namespace quantelo
