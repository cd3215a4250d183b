/*
 * Keeps the service name and access group by value, and sends text reads through the byte read, so
 * both kinds of read agree on what is absent.
 */
#include "login/KeychainWrapper.h"

#include <utility>

namespace quantelo {

KeychainWrapper::KeychainWrapper(std::string serviceName, std::optional<std::string> accessGroup)
    : serviceName_(std::move(serviceName)), accessGroup_(std::move(accessGroup)) {}

std::optional<std::string> KeychainWrapper::readData(const std::string& key) const {
    (void)key;
    return std::nullopt;
}

std::optional<std::string> KeychainWrapper::readString(const std::string& key) const { return readData(key); }

} // namespace quantelo
