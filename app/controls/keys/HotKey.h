#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// One user-assignable key combination and the action it stands for. Hot keys
// are shared objects: the group that owns one, its settings row and the
// editor change the same instance. Stored as a JSON object of twelve keys
// (toJson). Main thread.
class HotKey {
public:
    // Modifier bits as the key events carry them.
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

    // A new hot key with the same flags, key code, character and enabled
    // state, and the key name in upper case; every other field its default
    // (no action, no value, no localisation key).
    std::shared_ptr<HotKey> copy() const;

    // The modifier signs "⇧", "⌃", "⌥", "⌘" (each when set, in this order)
    // followed by the key name in upper case; empty when no key is assigned.
    std::string displayString() const;

    // {"keyCode", "modifierFlags", "unichar", "isHidden", "_keyName",
    //  "hasError", "errorString", "value" (left out when absent), "enabled",
    //  "localizedString", "selector" (left out when there is none),
    //  "menuItemEquivalentLocalizedString"}.
    nlohmann::json toJson() const;
    // Needs every key but "value" and "selector" with its JSON type; none
    // (with the reason in `error` when given) otherwise. A "value" of another
    // type reads as absent; "selector" is kept as text.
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
    // The name of the action sent when the hot key fires. Read back as text
    // only: nothing acts on a stored name until the hot key manager maps it
    // through its own table.
    std::optional<std::string> selector;
    std::string menuItemEquivalentLocalizedString;
};

} // namespace quantelo
