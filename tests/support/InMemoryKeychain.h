#pragma once

#include "platform/Keychain.h"

#include <map>
#include <mutex>
#include <string>

namespace quantelo::test {

// A keychain store in memory, with the system store's answers: adding never
// replaces, deleting a missing item answers itemNotFound. `unavailable` makes
// every call fail as an unreachable secret service would.
class InMemoryKeychain final : public KeychainStore {
public:
    KeychainStatus add(const std::string& account, const std::string& data) override;
    KeychainStatus copy(const std::string& account, std::string& data) override;
    KeychainStatus remove(const std::string& account) override;
    KeychainStatus removeAll() override;

    void setUnavailable(bool unavailable);
    std::map<std::string, std::string> items() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> items_;
    bool unavailable_ = false;
};

} // namespace quantelo::test
