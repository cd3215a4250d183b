/*
 * Stores the toolbar choices as JSON and works out whether the account link is in effect.
 */
#include "workspace/ToolbarPreferences.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "session/Session.h"

namespace quantelo {

namespace {
// A missing key throws from at(). The type test is needed because get() would silently convert a
// fraction, turning 5.7 into 5.
std::int64_t toolbarInteger(const nlohmann::json& json, const char* key) {
    const nlohmann::json& value = json.at(key);
    if (!value.is_number_integer()) {
        throw nlohmann::json::type_error::create(302, std::string(key) + " is not an integer", &value);
    }
    return value.get<std::int64_t>();
}
} // namespace

bool ToolbarPreferences::linkActive(const DataCache* cache) const {
    if (cache == nullptr) {
        return storedLinkActive;
    }
    if (const std::shared_ptr<const Account> main = cache->mainUsersAccount();
        main && main->rules.allowAccountLinkedWorkspace) {
        return true;
    }
    // A stored flag of true with a single known account gives false here, yet the flag itself is
    // kept, so the link returns once a second account appears.
    return storedLinkActive && cache->accountsDictionary.count() > 1;
}

bool ToolbarPreferences::linkActive() const {
    const std::shared_ptr<DataCache> cache = SessionShared().dataCache();
    return linkActive(cache.get());
}

void to_json(nlohmann::json& json, const ToolbarPreferences& preferences) {
    json = nlohmann::json{{"leftWidgetKey", preferences.leftWidgetKey},
                          {"rightWidgetKey", preferences.rightWidgetKey},
                          {"accountID", preferences.widgetAccountID},
                          {"assetID", preferences.assetID},
                          {"linkActiveKey", preferences.storedLinkActive}};
}

void from_json(const nlohmann::json& json, ToolbarPreferences& preferences) {
    // Reading into a local means that a throw halfway leaves the caller's preferences unchanged.
    // An absent or null link flag keeps the default, while one of another type throws.
    ToolbarPreferences read;
    json.at("leftWidgetKey").get_to(read.leftWidgetKey);
    json.at("rightWidgetKey").get_to(read.rightWidgetKey);
    read.widgetAccountID = toolbarInteger(json, "accountID");
    read.assetID = toolbarInteger(json, "assetID");
    if (const auto flag = json.find("linkActiveKey"); flag != json.end() && !flag->is_null()) {
        read.storedLinkActive = flag->get<bool>();
    }
    preferences = std::move(read);
}

} // namespace quantelo
