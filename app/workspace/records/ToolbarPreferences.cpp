/*
 * Works out which account and asset the toolbar stands for and stores the choices as JSON.
 * linkActive is the base: setWidgetAccountID asks it before a write and before a post, and
 * widgetAccount asks it for the link source; selectedAsset builds on widgetAccount. Accounts are
 * looked up in the cache on each call and not kept, so the same stored ids can give another
 * account once the cache changes.
 */
#include "workspace/records/ToolbarPreferences.h"

#include "foundation/numbers/StoredInteger.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "cache/DataCache.h"
#include "platform/NotificationPosting.h"
#include "settings/Settings.h"

namespace quantelo {

namespace {
// A required id; a number no integer holds (1e300, a fraction) reads as
// `fallback` (no account, no asset), not as a refused workspace.
std::int64_t toolbarInteger(const nlohmann::json& json, const char* key, std::int64_t fallback) {
    // A missing key throws here, and null or a text throws below; only a number that does not fit
    // falls back.
    const nlohmann::json& value = json.at(key);
    if (!value.is_number()) {
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not an integer", &value);
    }
    return storedIntegerOr<std::int64_t>(value, fallback);
}
} // namespace

bool ToolbarPreferences::linkActive(const DataCache* cache) const {
    if (cache == nullptr) {
        return storedLinkActive;
    }
    // This rule comes before the stored flag, so here the link is on even with the flag off and a
    // single account.
    if (const std::shared_ptr<const Account> main = cache->mainUsersAccount();
        main && main->rules.allowAccountLinkedWorkspace) {
        return true;
    }
    return storedLinkActive && cache->accountsDictionary.count() > 1;
}

void ToolbarPreferences::setWidgetAccountID(std::int64_t accountID, bool force, const DataCache* cache,
                                            const std::shared_ptr<NotificationCenter>& notifications) {
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    // The condition of the choice is the whole "main && rule" part. Under the rule linkActive()
    // would be true for each write, so asking it would let unforced ones through; that is why only
    // `force` counts there.
    const bool proceeds =
        main && main->rules.allowAccountLinkedWorkspace ? force : (force || linkActive(cache));
    if (!proceeds) {
        return;
    }
    const bool changed = widgetAccountID != accountID;
    widgetAccountID = accountID;
    // The new id is already stored at this point, so a handler that reads it gets the new account.
    // A forced write with the link off changes the id silently, and writing the same id again
    // posts nothing.
    if (changed && linkActive(cache)) {
        postNotification(notifications, accountLinkChangedNotification);
    }
}

std::shared_ptr<const Account> ToolbarPreferences::widgetAccount(const std::vector<LocalAccountType>& sources,
                                                                 const DataCache* cache,
                                                                 Settings* settings) const {
    if (cache == nullptr) {
        return nullptr;
    }
    const auto lookUp = [cache](std::int64_t accountID) -> std::shared_ptr<const Account> {
        return cache->accountsDictionary.valueForKey(accountID).value_or(nullptr);
    };
    for (const LocalAccountType source : sources) {
        std::shared_ptr<const Account> found;
        switch (source) {
        case LocalAccountType::primary:
            if (const std::shared_ptr<const Account> main = cache->mainUsersAccount()) {
                // The main account is looked up again by its id, so one that is not in the
                // dictionary yields nothing and the next source is tried.
                found = lookUp(main->accountID);
            }
            break;
        case LocalAccountType::link:
            if (linkActive(cache)) {
                found = lookUp(widgetAccountID);
            }
            break;
        case LocalAccountType::widget: found = lookUp(widgetAccountID); break;
        case LocalAccountType::tradingSetting:
            // Repairs the stored setting as a side effect, also with no accounts.
            if (settings != nullptr) {
                found = lookUp(settings->tradingAccount(*cache));
            }
            break;
        }
        // The first hit ends the search, so a tradingSetting source listed later leaves the
        // settings untouched.
        if (found) {
            return found;
        }
    }
    return nullptr;
}

std::shared_ptr<const AssetAccount> ToolbarPreferences::selectedAsset(const DataCache* cache,
                                                                      Settings* settings) const {
    // link and widget look up the same id, so the default trading account is reached only when the
    // toolbar's id finds no account.
    const std::shared_ptr<const Account> account =
        widgetAccount({LocalAccountType::link, LocalAccountType::widget, LocalAccountType::tradingSetting},
                      cache, settings);
    if (!account || account->assetAccounts.empty()) {
        return nullptr;
    }
    if (account->assetAccounts.size() == 1) {
        return account->assetAccounts.begin()->second;
    }
    // With several assets an id left over from another account falls through to the first one:
    // with assets 3 and 7, assetID 7 picks 7, while -1 or 5 picks whichever the container lists
    // first. assetID itself is not corrected.
    if (const auto chosen = account->assetAccounts.find(assetID); chosen != account->assetAccounts.end()) {
        return chosen->second;
    }
    return account->assetAccounts.begin()->second;
}

// Writes the stored flag, not the effective link, so the user's wish survives a time when the rule
// or the number of accounts overrides it.
void to_json(nlohmann::json& json, const ToolbarPreferences& preferences) {
    json = nlohmann::json{{"leftWidgetKey", preferences.leftWidgetKey},
                          {"rightWidgetKey", preferences.rightWidgetKey},
                          {"accountID", preferences.widgetAccountID},
                          {"assetID", preferences.assetID},
                          {"linkActiveKey", preferences.storedLinkActive}};
}

void from_json(const nlohmann::json& json, ToolbarPreferences& preferences) {
    // Reading into a fresh object supplies the defaults and the -1 fallbacks, and a throw halfway
    // leaves the caller's object unchanged.
    ToolbarPreferences read;
    json.at("leftWidgetKey").get_to(read.leftWidgetKey);
    json.at("rightWidgetKey").get_to(read.rightWidgetKey);
    read.widgetAccountID = toolbarInteger(json, "accountID", read.widgetAccountID);
    read.assetID = toolbarInteger(json, "assetID", read.assetID);
    if (const auto flag = json.find("linkActiveKey"); flag != json.end() && !flag->is_null()) {
        read.storedLinkActive = flag->get<bool>();
    }
    preferences = std::move(read);
}

} // namespace quantelo
