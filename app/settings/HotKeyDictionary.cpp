/*
 * Keeps a settings sub-group's hot keys in two ordered lists that share the HotKey objects, and
 * wraps them in properties for the preferences. Lookups walk the list from the front, so of two
 * entries under one key, or two matching one press, the earlier wins.
 */
#include "settings/HotKeyDictionary.h"

#include "accounts/AccountRules.h"
#include "properties/kinds/HotkeyDynProperty.h"
#include "properties/model/EPropertyGroupID.h"

namespace quantelo {

// Without rules the six panel groups are refused and the default branch still allows the others.
bool panelGroupAllowed(EPropertySubGroupID type, const AccountRules* rules) {
    switch (type) {
    case EPropertySubGroupID::chart: return rules != nullptr && rules->allowChart;
    case EPropertySubGroupID::marketDepth: return rules != nullptr && rules->allowMarketDepth;
    case EPropertySubGroupID::positions: return rules != nullptr && rules->allowPositions;
    case EPropertySubGroupID::watchlist: return rules != nullptr && rules->allowWatchlist;
    case EPropertySubGroupID::workingOrders: return rules != nullptr && rules->allowWorkingOrders;
    case EPropertySubGroupID::matrix: return rules != nullptr && rules->allowSuperDOM;
    default: return true;
    }
}

// Overwrites each hot key's own flag, so a key hidden for a reason of its own has to be hidden
// again after this call.
void HotKeyDictionary::setHidden(bool hidden) {
    isHidden_ = hidden;
    for (const auto& [key, hotkey] : entries_) {
        hotkey->isHidden = hidden;
    }
}

// Does not look for an entry already under the key: appending a second one keeps both.
void HotKeyDictionary::append(const std::shared_ptr<HotKey>& hotkey) {
    entries_.emplace_back(hotkey->localizedString, hotkey);
    defaultEntries_.emplace_back(hotkey->localizedString, hotkey);
}

void HotKeyDictionary::appendContents(const HotKeyDictionary& other) {
    for (const auto& [key, hotkey] : other.entries_) {
        append(hotkey);
    }
}

std::shared_ptr<HotKey> HotKeyDictionary::firstMatch(std::uint64_t rawFlags, std::uint16_t keyCode,
                                                     bool allowZeroKeyCode, HotKeyHelper& helper) const {
    for (const auto& [key, hotkey] : entries_) {
        if (hotkey->matches(rawFlags, keyCode, true, allowZeroKeyCode, helper)) {
            return hotkey;
        }
    }
    return nullptr;
}

std::shared_ptr<HotKey> HotKeyDictionary::hotKey(const std::string& key) const {
    for (const auto& [name, hotkey] : entries_) {
        if (name == key) {
            return hotkey;
        }
    }
    return nullptr;
}

// A replacement touches only `entries_`; `defaultEntries_` keeps the object it was given when the
// key was added.
void HotKeyDictionary::setHotKey(const std::shared_ptr<HotKey>& hotkey, const std::string& key) {
    bool found = false;
    for (auto& [name, held] : entries_) {
        if (name == key) {
            held = hotkey;
            found = true;
        }
    }
    if (!found) {
        entries_.emplace_back(key, hotkey);
        defaultEntries_.emplace_back(key, hotkey);
    }
}

std::vector<std::shared_ptr<HotkeyDynProperty>> HotKeyDictionary::dynProperties(const AccountRules* rules) {
    if (!panelGroupAllowed(type_, rules)) {
        return {};
    }
    return allDynProperties();
}

std::vector<std::shared_ptr<HotkeyDynProperty>> HotKeyDictionary::allDynProperties() {
    std::vector<std::shared_ptr<HotkeyDynProperty>> out;
    // Weak, so that a property which outlives the group does not keep it alive; a change made
    // after that is dropped. It can only be locked when the group is owned by a shared_ptr.
    const std::weak_ptr<HotKeyDictionary> group = weak_from_this();
    for (const auto& [key, hotkey] : entries_) {
        out.push_back(std::make_shared<HotkeyDynProperty>(
            hotkey, EPropertyGroupID::hotkeys, type_, [group](const std::shared_ptr<HotKey>& changed) {
                if (const auto held = group.lock(); held && changed) {
                    held->setHotKey(changed, changed->localizedString);
                }
            }));
    }
    return out;
}

} // namespace quantelo
