#pragma once

// The check of the hot keys' combinations: not Shift alone, not a key of text
// editing (copy, paste, cut, select all, undo, redo), not on another hot key
// of the areas it works in, not a system shortcut, not a main-menu item's
// shortcut. The pass over all hot keys marks each valid or failed and
// binds the valid menu-bound ones to their items; it runs after every
// recorded key and when the main menu is built. No state of its own: it works
// on the manager's groups and main menu. Main thread.

#include "settings/HotKeyError.h"

#include <optional>

namespace quantelo {

struct AccountRules;
class HotKey;
class HotKeyManager;
class SymbolicHotKeySource;

class HotKeyValidator {
public:
    // `system` may be none: no system shortcut then.
    HotKeyValidator(HotKeyManager& manager, const SymbolicHotKeySource* system = nullptr);

    // The first failed test, none when valid: Shift alone, an editing key,
    // another hot key (HotKeyManager::conflictingHotKey), a system shortcut,
    // a main-menu item (only when the manager has a main menu).
    std::optional<HotKeyError> validate(const HotKey& hotkey) const;
    // Whether the hot key is on one of this platform's keys for copy, paste,
    // cut, select all, undo or redo: a command there would run instead of
    // the edit (Ctrl+C logging out instead of copying).
    static bool isEditingKey(const HotKey& hotkey);
    // Whether an enabled system shortcut with a key code fires the enabled
    // hot key; the list is read anew at each call.
    bool isTakenBySystem(const HotKey& hotkey) const;
    // Every hot key of every group, hidden ones included: marks it
    // (hasError, errorString), binds a valid one to its menu item, then
    // applies the main account's rules again.
    void validateAll(const AccountRules* rules);

private:
    HotKeyManager& manager_;
    const SymbolicHotKeySource* system_;
};

} // namespace quantelo
