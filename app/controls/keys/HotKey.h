#pragma once

#include "controls/keys/HotKeyAction.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QKeyEvent;

namespace quantelo {

struct FunctionKey;
class HotKeyHelper;
struct KeyPress;

// One user-assignable key combination and the action it stands for. Hot keys
// are shared objects: the group that owns one, its settings row and the
// editor change the same instance. Stored as a JSON object of twelve keys
// (toJson). Main thread.
class HotKey {
public:
    // Modifier bits as the key events carry them. On this platform the
    // Control bit is the Ctrl key, Option the Alt key and Command the Meta
    // key (KeyPress::fromEvent).
    static constexpr std::uint64_t shiftFlag = 0x20000;
    static constexpr std::uint64_t controlFlag = 0x40000;
    static constexpr std::uint64_t optionFlag = 0x80000;
    static constexpr std::uint64_t commandFlag = 0x100000;
    // The key code of F1, the key of a hot key made from the defaults.
    static constexpr std::uint16_t f1KeyCode = 122;

    // Every other field takes its default.
    HotKey(std::uint64_t modifierFlags, std::string keyName, std::uint16_t keyCode, std::string unichar);
    // The F1 key without modifiers.
    static std::shared_ptr<HotKey> makeDefault();

    // A hot key standing for a main-menu command (its item titled by the
    // localised `menuItemKey`), on a function key or on a named key. The
    // action is the menu item's once bound; until then there is none.
    static std::shared_ptr<HotKey> forMenuFunctionKey(const std::string& menuItemKey, std::uint64_t flags,
                                                      const FunctionKey& key,
                                                      const std::string& localizationKey);
    static std::shared_ptr<HotKey> forMenuKey(const std::string& menuItemKey, std::uint64_t flags,
                                              const std::string& keyName, const std::string& localizationKey);
    // A hot key sending `action`. The key code of a named key comes from the
    // layout (0 when it has none); an empty name gives an unassigned hot key.
    static std::shared_ptr<HotKey> forFunctionKey(std::uint64_t flags, const FunctionKey& key,
                                                  const std::string& localizationKey,
                                                  std::optional<HotKeyAction> action, bool enabled = true);
    static std::shared_ptr<HotKey> forKey(std::uint64_t flags, const std::string& keyName,
                                          const std::string& localizationKey,
                                          std::optional<HotKeyAction> action, bool enabled = true);

    // Takes the key and modifiers of a key-down: a function-flagged key only
    // when it is in the function key table, else the layout's character on
    // the key, else what the key types. The same combination again, or a
    // key that gives no name, changes nothing. True when the key changed.
    bool assignFromEvent(const KeyPress& press, HotKeyHelper& helper);
    bool assignFromEvent(const QKeyEvent& event);

    // Whether a key-down with these raw flags and key code fires this hot key
    // in the wanted enabled state: equal normalised flags; F1 to F20 only on
    // their own key, other keys on every key typing the same character; key
    // code 0 only when allowed.
    bool matches(std::uint64_t rawFlags, std::uint16_t eventKeyCode, bool wantedEnabled,
                 bool allowZeroKeyCode, HotKeyHelper& helper) const;
    bool matches(std::uint64_t rawFlags, std::uint16_t eventKeyCode, bool wantedEnabled,
                 bool allowZeroKeyCode) const;

    // A new hot key with the same flags, key code, character and enabled
    // state, and the key name in upper case; every other field its default
    // (no action, no value, no localisation key).
    std::shared_ptr<HotKey> copy() const;

    // The combination as this platform writes it, the menus' way: "Ctrl+Shift+P",
    // "Alt+1", "Meta+C", "Ctrl+Backspace" (Meta, Ctrl, Alt, Shift, then the key
    // name in upper case); empty when no key is assigned.
    std::string displayString() const;

    // {"keyCode", "modifierFlags", "unichar", "isHidden", "_keyName",
    //  "hasError", "errorString", "value" (left out when absent), "enabled",
    //  "localizedString", "selector" (left out when there is none),
    //  "menuItemEquivalentLocalizedString"}.
    nlohmann::json toJson() const;
    // Needs every key but "value" and "selector" with its JSON type; none
    // (with the reason in `error` when given) otherwise. A special key stored
    // under an earlier version's sign ("⌫") reads under its name. A "value" of another
    // type reads as absent, as does a "selector" the action table lacks.
    static std::shared_ptr<HotKey> fromJson(const nlohmann::json& in, std::string* error = nullptr);

    std::uint16_t keyCode = 0;
    std::uint64_t modifierFlags = 0;
    std::string unichar;
    bool isHidden = false;
    // The key's name as shown, stored as "_keyName"; empty when unassigned.
    std::string keyName;
    bool hasError = false;
    std::string errorString;
    // The argument sent with the action.
    std::optional<std::int64_t> value = -1;
    bool enabled = true;
    // The localisation key naming the action; the hot key's key in its group
    // and in the settings.
    std::string localizedString;
    // The action sent when the hot key fires. Stored by name; a stored name
    // outside the action table reads as none.
    std::optional<HotKeyAction> selector;
    std::string menuItemEquivalentLocalizedString;
};

} // namespace quantelo
