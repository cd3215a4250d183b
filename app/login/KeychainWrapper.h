#pragma once

#include <optional>
#include <string>

namespace quantelo {

// Small values in the secret store under a text key within one service name
// (and, when given, one access group). Only reading is here so far, and it
// finds nothing: nothing in the terminal stores such values yet, so every read
// answers absent, as a missing item does.
class KeychainWrapper {
public:
    explicit KeychainWrapper(std::string serviceName, std::optional<std::string> accessGroup = std::nullopt);

    const std::string& serviceName() const { return serviceName_; }
    const std::optional<std::string>& accessGroup() const { return accessGroup_; }

    // The bytes stored under the key; absent when there is no item.
    std::optional<std::string> readData(const std::string& key) const;
    // The stored bytes as UTF-8 text; absent when there is no item or the bytes
    // are not text.
    std::optional<std::string> readString(const std::string& key) const;
    bool hasItem(const std::string& key) const { return readData(key).has_value(); }

private:
    std::string serviceName_;
    std::optional<std::string> accessGroup_;
};

} // namespace quantelo
