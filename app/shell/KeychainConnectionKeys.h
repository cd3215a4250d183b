#pragma once

#include "theme/branding/ConnectionKeyStore.h"

namespace quantelo {

// The branding keys of the user's connections in the secret store, under the
// saved connections' service name (the same items the saved-connections
// reader reads).
class KeychainConnectionKeys final : public ConnectionKeyStore {
public:
    std::optional<std::string> readKey(const std::string& alias) const override;
    void writeKey(const std::string& alias, const std::string& key) override;
    void removeKey(const std::string& alias) override;
};

} // namespace quantelo
