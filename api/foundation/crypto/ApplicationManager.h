#pragma once

#include <string>

// The library's own nested namespace: the application declares a manager of the
// same name and shape (quantelo::ApplicationManager) that keeps the installation
// identifier in the keychain, and the two must not collide in one program.
namespace quantelo::library {

// The names under which an application keeps its launch flag and installation
// identifier. The library declares the record; the application's manager is the
// one that fills and uses it.
struct ApplicationManager {
    // The user-defaults key of the first-launch flag.
    std::string hasLaunchedBeforeKey;
    // The product name.
    std::string name;
    // The keychain account name of the installation identifier.
    std::string keychainInstallID;

    bool operator==(const ApplicationManager&) const = default;
};

} // namespace quantelo::library
