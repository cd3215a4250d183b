#include "foundation/crypto/KeychainManager.h"

#include "foundation/concurrency/Mutex.h"
#include "foundation/text/Utf8.h"

#include <cstdint>

namespace quantelo {

namespace {

// The store installed in place of the system's, if any.
struct InstalledStore {
    Mutex mutex;
    std::shared_ptr<KeychainStore> store GUARDED_BY(mutex);
};

InstalledStore& installed() {
    static InstalledStore slot;
    return slot;
}

// Never destroyed: a thread that still reads the store while the process
// exits (the installation id's reader is one) must not find it freed.
std::shared_ptr<KeychainStore> systemStore() {
    static const auto* store = new std::shared_ptr<KeychainStore>(std::make_shared<SecretServiceKeychain>());
    return *store;
}

} // namespace

std::shared_ptr<KeychainStore> KeychainManager::store() {
    {
        InstalledStore& slot = installed();
        MutexLock lock(slot.mutex);
        if (slot.store) {
            return slot.store;
        }
    }
    return systemStore();
}

std::shared_ptr<KeychainStore> KeychainManager::setStore(std::shared_ptr<KeychainStore> store) {
    InstalledStore& slot = installed();
    MutexLock lock(slot.mutex);
    std::shared_ptr<KeychainStore> former = std::move(slot.store);
    slot.store = std::move(store);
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
