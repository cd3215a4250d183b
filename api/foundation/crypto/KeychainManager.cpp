#include "foundation/crypto/KeychainManager.h"

#include "foundation/text/Utf8.h"

#include <cstdint>
#include <mutex>

namespace quantelo {

namespace {

std::mutex& storeMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<KeychainStore>& installedStore() {
    static std::shared_ptr<KeychainStore> store;
    return store;
}

std::shared_ptr<KeychainStore> systemStore() {
    static std::shared_ptr<KeychainStore> store = std::make_shared<SecretServiceKeychain>();
    return store;
}

} // namespace

std::shared_ptr<KeychainStore> KeychainManager::store() {
    {
        std::lock_guard<std::mutex> lock(storeMutex());
        if (installedStore()) {
            return installedStore();
        }
    }
    return systemStore();
}

std::shared_ptr<KeychainStore> KeychainManager::setStore(std::shared_ptr<KeychainStore> store) {
    std::lock_guard<std::mutex> lock(storeMutex());
    std::shared_ptr<KeychainStore> former = installedStore();
    installedStore() = std::move(store);
    return former;
}

bool KeychainManager::save(const std::string& text, const std::string& account) {
    if (!isValidUtf8(text)) {
        return false;
    }
    return store()->add(account, text) == KeychainStatus::success;
}

std::optional<std::string> KeychainManager::load(const std::string& account) {
    std::string data;
    if (store()->copy(account, data) != KeychainStatus::success || !isValidUtf8(data)) {
        return std::nullopt;
    }
    return data;
}

bool KeychainManager::deleteItem(const std::string& account) {
    return store()->remove(account) == KeychainStatus::success;
}

} // namespace quantelo
