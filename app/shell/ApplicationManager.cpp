#include "shell/ApplicationManager.h"

#include "foundation/crypto/KeychainManager.h"
#include "foundation/crypto/NameBasedUUID.h"
#include "platform/UserDefaults.h"

#include <memory>

namespace quantelo {

namespace {

std::unique_ptr<ApplicationManager>& sharedApplicationManager() {
    static std::unique_ptr<ApplicationManager> manager;
    return manager;
}

} // namespace

ApplicationManager& ApplicationManager::shared() {
    auto& manager = sharedApplicationManager();
    if (!manager) {
        manager = std::make_unique<ApplicationManager>(UserDefaults::standard());
    }
    return *manager;
}

ApplicationManager& ApplicationManager::makeShared(UserDefaults& defaults) {
    auto& manager = sharedApplicationManager();
    manager = std::make_unique<ApplicationManager>(defaults);
    return *manager;
}

ApplicationManager::ApplicationManager(UserDefaults& defaults)
    : defaults_(defaults), keys_{kHasLaunchedBeforeKey, kName, kKeychainInstallID} {
    installationID();
}

std::string ApplicationManager::installationID() {
    if (installationID_) {
        return *installationID_;
    }
    if (!defaults_.boolForKey(hasLaunchedBeforeKey())) {
        KeychainManager::deleteItem(keychainInstallID());
    }
    if (auto stored = KeychainManager::load(keychainInstallID())) {
        installationID_ = std::move(stored);
        return *installationID_;
    }
    installationID_ = makeInstallationID().uuidString();
    if (KeychainManager::save(*installationID_, keychainInstallID())) {
        // From now on the stored identifier is kept, whether or not the
        // terminal quits cleanly.
        defaults_.setBool(true, hasLaunchedBeforeKey());
    }
    return *installationID_;
}

UUID ApplicationManager::makeInstallationID() const {
    const std::string namespaceText = UUID::random().uuidString();
    if (auto named = nameBasedUUID(UUIDVersion::v5, name(), namespaceText)) {
        return *named;
    }
    return UUID::random();
}

} // namespace quantelo
