#pragma once

#include "controls/keys/HotKey.h"
#include "properties/model/EPropertySubGroupID.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {

class HotKeyHelper;
class HotkeyDynProperty;
struct AccountRules;

// The hot keys of one settings sub-group in display order, keyed by their
// localisation key. `entries` is the order everywhere (preferences, matching,
// conflicts); `defaultEntries` holds every entry ever appended. Hot keys are
// shared: the group, its properties and the editors change one object.
// Main thread.
class HotKeyDictionary : public std::enable_shared_from_this<HotKeyDictionary> {
public:
    using Entry = std::pair<std::string, std::shared_ptr<HotKey>>;

    explicit HotKeyDictionary(EPropertySubGroupID type) : type_(type) {}

    EPropertySubGroupID type() const { return type_; }
    const std::vector<Entry>& entries() const { return entries_; }
    const std::vector<Entry>& defaultEntries() const { return defaultEntries_; }

    bool isHidden() const { return isHidden_; }
    // Sets the flag of every hot key in `entries` too.
    void setHidden(bool hidden);

    void append(const std::shared_ptr<HotKey>& hotkey);
    void appendContents(const HotKeyDictionary& other);
    // The first enabled hot key in `entries` order matching the press.
    std::shared_ptr<HotKey> firstMatch(std::uint64_t rawFlags, std::uint16_t keyCode, bool allowZeroKeyCode,
                                       HotKeyHelper& helper) const;
    // The hot key of `key`, or none.
    std::shared_ptr<HotKey> hotKey(const std::string& key) const;
    // Adds (key, hot key) at the end of both lists when `key` is new;
    // otherwise replaces every entry of `entries` under `key`.
    void setHotKey(const std::shared_ptr<HotKey>& hotkey, const std::string& key);

    // One hot key property per hot key; a panel group's only when `rules`
    // (the main account's; none before login) allow that panel. Each
    // property's change goes back into this group while it lives.
    std::vector<std::shared_ptr<HotkeyDynProperty>> dynProperties(const AccountRules* rules);
    // The same whatever the rules.
    std::vector<std::shared_ptr<HotkeyDynProperty>> allDynProperties();

private:
    EPropertySubGroupID type_;
    bool isHidden_ = false;
    std::vector<Entry> defaultEntries_;
    std::vector<Entry> entries_;
};

// Whether the account's rules allow the panel of a panel group; true for
// the three global groups.
bool panelGroupAllowed(EPropertySubGroupID type, const AccountRules* rules);

} // namespace quantelo
