/*
 * Keeps keychain items in a map, one string per account, under a single mutex that every method
 * takes. While the unavailable flag is set, adding, copying and removing return before they touch
 * the map, so the items are still there once it is cleared.
 */
#include "support/InMemoryKeychain.h"

namespace quantelo::test {

KeychainStatus InMemoryKeychain::add(const std::string& account, const std::string& data) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (unavailable_) {
        return KeychainStatus::unavailable;
    }
    // An existing item is never overwritten: adding "a" with "1" and then with "2" gives
    // duplicateItem and keeps "1".
    return items_.emplace(account, data).second ? KeychainStatus::success : KeychainStatus::duplicateItem;
}

KeychainStatus InMemoryKeychain::copy(const std::string& account, std::string& data) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (unavailable_) {
        return KeychainStatus::unavailable;
    }
    auto found = items_.find(account);
    if (found == items_.end()) {
        return KeychainStatus::itemNotFound;
    }
    // Written on success only; otherwise the caller's string stays as it was.
    data = found->second;
    return KeychainStatus::success;
}

KeychainStatus InMemoryKeychain::remove(const std::string& account) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (unavailable_) {
        return KeychainStatus::unavailable;
    }
    return items_.erase(account) > 0 ? KeychainStatus::success : KeychainStatus::itemNotFound;
}

KeychainStatus InMemoryKeychain::removeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (unavailable_) {
        return KeychainStatus::unavailable;
    }
    // Noted before the clear, which would make the answer itemNotFound every time.
    bool any = !items_.empty();
    items_.clear();
    return any ? KeychainStatus::success : KeychainStatus::itemNotFound;
}

void InMemoryKeychain::setUnavailable(bool unavailable) {
    std::lock_guard<std::mutex> lock(mutex_);
    unavailable_ = unavailable;
}

// Returns a copy, even while the keychain is unavailable.
std::map<std::string, std::string> InMemoryKeychain::items() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_;
}

} // namespace quantelo::test
