#pragma once

// The main toolbar's choices of one workspace: the account and asset chosen
// in the toolbar, the keys of the two account values shown beside it, and the
// user's wish that panels follow the toolbar account.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace quantelo {

class DataCache;

class ToolbarPreferences {
public:
    static constexpr std::string_view jsonTypeText = "ToolbarPreferences";

    std::string leftWidgetKey = "panel.accounts.Balance";
    std::string rightWidgetKey = "panel.accounts.Profit";
    std::int64_t widgetAccountID = -1; // stored under "accountID"
    std::int64_t assetID = -1;
    // The stored link flag ("linkActiveKey"); the effective link is linkActive().
    bool storedLinkActive = false;

    // The effective account link: always on when the main user's account
    // allows an account-linked workspace; otherwise the stored flag, and only
    // while the cache knows more than one account. Without a cache the stored
    // flag alone.
    bool linkActive(const DataCache* cache) const;
    bool linkActive() const;

    bool operator==(const ToolbarPreferences&) const = default;
};

void to_json(nlohmann::json& json, const ToolbarPreferences& preferences);
// "leftWidgetKey", "rightWidgetKey", "accountID" and "assetID" are required;
// "linkActiveKey" may be absent or null (false).
void from_json(const nlohmann::json& json, ToolbarPreferences& preferences);

} // namespace quantelo
