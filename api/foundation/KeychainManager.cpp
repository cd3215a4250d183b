/*
 * Saves, loads and deletes texts by account through whichever store is current: the one given to
 * setStore(), or else a system store created on first need. Text must be valid UTF-8 both on the
 * way in and on the way out, so a malformed item loads as nothing. The mutex guards only the
 * installed pointer; calls on the store itself run outside it.
 */
#include "foundation/KeychainManager.h"

#include <cstdint>
#include <mutex>
#include <string_view>

namespace quantelo {

namespace {

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<uint8_t>(text[i]);
        std::size_t extra = 0;
        uint32_t point = 0;
        if (byte < 0x80) {
            ++i;
            continue;
        } else if ((byte & 0xE0) == 0xC0) {
            extra = 1;
            point = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            extra = 2;
            point = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            extra = 3;
            point = byte & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the last byte needed, so a sequence cut off by the end fails
        // before the loop could read past it.
        if (i + extra >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            point = (point << 6) | (next & 0x3F);
        }
        static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses overlong forms, surrogates and values beyond Unicode's range: C0 80 decodes to
        // 0, below the 0x80 a two-byte form must reach, while E2 82 AC gives 0x20AC and passes.
        if (point < kSmallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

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
            // The caller's own shared_ptr keeps this store alive even if setStore() replaces it
            // during the call.
            return installedStore();
        }
    }
    return systemStore();
}

std::shared_ptr<KeychainStore> KeychainManager::setStore(std::shared_ptr<KeychainStore> store) {
    std::lock_guard<std::mutex> lock(storeMutex());
    std::shared_ptr<KeychainStore> former = installedStore();
    // A null store brings the system store back into use; the former one is null if none was
    // installed.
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
