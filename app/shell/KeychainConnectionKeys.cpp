/*
 * Reads, writes and removes one string per connection alias in the secret store, making a wrapper
 * for the saved connections' service name at each call, so the object itself holds no state.
 */
#include "shell/KeychainConnectionKeys.h"

#include "login/SavedConnections.h"
#include "platform/KeychainWrapper.h"

namespace quantelo {

std::optional<std::string> KeychainConnectionKeys::readKey(const std::string& alias) const {
    return KeychainWrapper(SavedConnections::kKeychainService).readString(alias);
}

void KeychainConnectionKeys::writeKey(const std::string& alias, const std::string& key) {
    KeychainWrapper(SavedConnections::kKeychainService).writeString(key, alias);
}

void KeychainConnectionKeys::removeKey(const std::string& alias) {
    KeychainWrapper(SavedConnections::kKeychainService).removeItem(alias);
}

} // namespace quantelo
