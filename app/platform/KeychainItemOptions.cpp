#include "platform/KeychainItemOptions.h"

namespace quantelo {

std::string_view keychainItemClassText(KeychainItemClass itemClass) {
    switch (itemClass) {
    case KeychainItemClass::genericPassword: return "genericPassword";
    case KeychainItemClass::internetPassword: return "internetPassword";
    case KeychainItemClass::certificate: return "certificate";
    case KeychainItemClass::key: return "key";
    case KeychainItemClass::identity: return "identity";
    }
    return "genericPassword";
}

std::string_view keychainItemAccessibilityText(KeychainItemAccessibility accessibility) {
    switch (accessibility) {
    case KeychainItemAccessibility::afterFirstUnlock: return "afterFirstUnlock";
    case KeychainItemAccessibility::afterFirstUnlockThisDeviceOnly: return "afterFirstUnlockThisDeviceOnly";
    case KeychainItemAccessibility::always: return "always";
    case KeychainItemAccessibility::whenPasscodeSetThisDeviceOnly: return "whenPasscodeSetThisDeviceOnly";
    case KeychainItemAccessibility::alwaysThisDeviceOnly: return "alwaysThisDeviceOnly";
    case KeychainItemAccessibility::whenUnlocked: return "whenUnlocked";
    case KeychainItemAccessibility::whenUnlockedThisDeviceOnly: return "whenUnlockedThisDeviceOnly";
    }
    return "whenUnlocked";
}

} // namespace quantelo
