#pragma once

// The main toolbar's choices of one workspace: the account and asset chosen
// in the toolbar, the keys of the two account values shown beside it, and the
// user's wish that panels follow the toolbar account.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class NotificationCenter;

struct Account;
struct AssetAccount;
class DataCache;
class Settings;

// The sources ToolbarPreferences::widgetAccount tries, in the order a caller
// gives: the main user's account, the toolbar account while the account link
// is active, the toolbar account whatever the link, the default trading
// account of the settings.
enum class LocalAccountType { primary, link, widget, tradingSetting };

// Posted on the main queue, with no object, when the toolbar account changed
// while the account link is active.
inline constexpr const char* accountLinkChangedNotification = "accountLinkChanged";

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

    // Moves the toolbar account. While the main user's account allows an
    // account-linked workspace only a forced write proceeds; otherwise a write
    // proceeds while the link is active or when forced. A changed value with
    // the link active afterwards posts "accountLinkChanged" on `notifications`.
    void setWidgetAccountID(std::int64_t accountID, bool force, const DataCache* cache,
                            const std::shared_ptr<NotificationCenter>& notifications);

    // The first account the sources yield, in the order given; none when none
    // does (always none with no accounts). The trading-setting source first
    // repairs a stale or unset default trading account in the settings (and
    // yields nothing without them).
    std::shared_ptr<const Account> widgetAccount(const std::vector<LocalAccountType>& sources,
                                                 const DataCache* cache, Settings* settings = nullptr) const;

    // The asset account of the toolbar account (link, widget, trading
    // setting): its only one whatever assetID says, else the one under
    // assetID, else its first one; none without account or assets.
    std::shared_ptr<const AssetAccount> selectedAsset(const DataCache* cache,
                                                      Settings* settings = nullptr) const;

    bool operator==(const ToolbarPreferences&) const = default;
};

void to_json(nlohmann::json& json, const ToolbarPreferences& preferences);
// "leftWidgetKey", "rightWidgetKey", "accountID" and "assetID" are required;
// "linkActiveKey" may be absent or null (false). An id that no integer holds
// (1e300, a fraction) reads as none (-1).
void from_json(const nlohmann::json& json, ToolbarPreferences& preferences);

} // namespace quantelo
