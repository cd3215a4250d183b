#include "shell/KeychainConnectionKeys.h"

#include "login/KeychainWrapper.h"
#include "login/SavedConnections.h"

namespace quantelo {

std::optional<std::string> KeychainConnectionKeys::readKey(const std::string& alias) const {
    return KeychainWrapper(SavedConnections::kKeychainService).readString(alias);
}

void KeychainConnectionKeys::writeKey(const std::string& alias, const std::string& key) {
    (void)alias;
    (void)key;
}

void KeychainConnectionKeys::removeKey(const std::string& alias) { (void)alias; }

} // namespace quantelo
