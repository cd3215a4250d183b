#pragma once

#include <optional>
#include <string_view>

namespace quantelo {

// The kind of a stored secret. Every item carries its kind's text in its
// "class" attribute.
enum class KeychainItemClass {
    genericPassword,
    internetPassword,
    certificate,
    key,
    identity,
};

// When a stored secret may be read. The Secret Service has no such rule: the
// text is kept in the item's "accessible" attribute and is part of its address.
enum class KeychainItemAccessibility {
    afterFirstUnlock,
    afterFirstUnlockThisDeviceOnly,
    always,
    whenPasscodeSetThisDeviceOnly,
    alwaysThisDeviceOnly,
    whenUnlocked,
    whenUnlockedThisDeviceOnly,
};

// Every class, in table order.
inline constexpr KeychainItemClass kAllKeychainItemClasses[] = {
    KeychainItemClass::genericPassword, KeychainItemClass::internetPassword,
    KeychainItemClass::certificate,     KeychainItemClass::key,
    KeychainItemClass::identity,
};

// The attribute texts: the case names ("genericPassword", "whenUnlocked"...).
std::string_view keychainItemClassText(KeychainItemClass itemClass);
std::string_view keychainItemAccessibilityText(KeychainItemAccessibility accessibility);

// The class and accessibility of one item. Absent options stand for
// genericPassword and whenUnlocked.
struct KeychainItemOptions {
    KeychainItemClass itemClass = KeychainItemClass::genericPassword;
    KeychainItemAccessibility itemAccessibility = KeychainItemAccessibility::whenUnlocked;

    bool operator==(const KeychainItemOptions&) const = default;

    static KeychainItemOptions orDefault(const std::optional<KeychainItemOptions>& options) {
        return options.value_or(KeychainItemOptions{});
    }
};

} // namespace quantelo
