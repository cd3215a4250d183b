#pragma once

#include "platform/Keychain.h"
#include "platform/KeychainItemOptions.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// Small values in the system's secret store, each under a text key within one
// service name (and, when given, one access group). Items belong to the schema
// "org.quantelo.Quantelo.KeychainWrapper" and carry the attributes "service",
// "account" and "generic" (both the key), "class" and "accessible" (the
// options' texts), and "accessGroup" when the wrapper has one. The options are
// part of an item's address: an item written under other options is found only
// under those options.
//
// Failures are never put in words towards the caller: reads answer absent and
// writes and removals false, for a missing item, a refused call and a secret
// service that did not answer alike (the store prints one console line for the
// last two). No call waits longer than the store's time-out (10 s).
//
// Numbers and flags are stored as a small tagged text ("quantelo-number/int:42",
// "quantelo-number/bool:true"...); a typed reader answers absent for anything
// else, plain text included. A wrapper is cheap: make one per use. Any thread.
class KeychainWrapper {
public:
    static constexpr const char* kSchemaName = "org.quantelo.Quantelo.KeychainWrapper";
    static constexpr const char* kServiceAttribute = "service";
    static constexpr const char* kAccountAttribute = "account";
    static constexpr const char* kGenericAttribute = "generic";
    static constexpr const char* kClassAttribute = "class";
    static constexpr const char* kAccessibleAttribute = "accessible";
    static constexpr const char* kAccessGroupAttribute = "accessGroup";

    using Options = std::optional<KeychainItemOptions>;

    explicit KeychainWrapper(std::string serviceName, std::optional<std::string> accessGroup = std::nullopt);

    // The shared wrapper of the application's own service name (its bundle
    // identifier), without an access group.
    static const KeychainWrapper& defaultWrapper();

    const std::string& serviceName() const { return serviceName_; }
    const std::optional<std::string>& accessGroup() const { return accessGroup_; }

    bool hasItem(const std::string& key, const Options& options = std::nullopt) const;
    std::optional<std::int64_t> readInteger(const std::string& key,
                                            const Options& options = std::nullopt) const;
    std::optional<float> readFloat(const std::string& key, const Options& options = std::nullopt) const;
    std::optional<double> readDouble(const std::string& key, const Options& options = std::nullopt) const;
    std::optional<bool> readBool(const std::string& key, const Options& options = std::nullopt) const;
    // The stored bytes as UTF-8 text; absent when they are not UTF-8.
    std::optional<std::string> readString(const std::string& key,
                                          const Options& options = std::nullopt) const;
    std::optional<std::string> readData(const std::string& key, const Options& options = std::nullopt) const;
    // The Secret Service has no persistent references: always absent.
    std::optional<std::string> readPersistentReference(const std::string& key,
                                                       const Options& options = std::nullopt) const;
    // readData with the store's answer: success, itemNotFound, or unavailable
    // when the secret service refused or did not answer.
    KeychainStatus copyData(const std::string& key, std::string& data,
                            const Options& options = std::nullopt) const;

    // false when the text is not UTF-8.
    bool writeString(const std::string& text, const std::string& key,
                     const Options& options = std::nullopt) const;
    // Adds the item, or replaces its data when it exists under the same
    // options.
    bool writeData(const std::string& data, const std::string& key,
                   const Options& options = std::nullopt) const;
    bool writeInteger(std::int64_t value, const std::string& key,
                      const Options& options = std::nullopt) const;
    bool writeFloat(float value, const std::string& key, const Options& options = std::nullopt) const;
    bool writeDouble(double value, const std::string& key, const Options& options = std::nullopt) const;
    bool writeBool(bool value, const std::string& key, const Options& options = std::nullopt) const;

    // Deletes the key's item under the default options.
    bool removeItem(const std::string& key) const;
    // Deletes every genericPassword item of the service (and access group),
    // whatever its accessibility.
    bool removeAllItems() const;
    // Deletes every item of the wrapper schema, class by class; items of other
    // schemas stay. Answers nothing.
    static void removeItemsOfAllClasses();
    // Replaces the data of the key's item under the default options; false when
    // there is none.
    bool replaceData(const std::string& data, const std::string& key) const;

    // The attributes that address the key's item.
    KeychainAttributes makeQuery(const std::string& key, const Options& options = std::nullopt) const;

    // The store every wrapper uses: the Secret Service under kSchemaName,
    // made on first use. Tests put one of their own in place (another schema
    // name or time-out) and get the previous one back.
    static std::shared_ptr<SecretServiceKeychain> keychain();
    static std::shared_ptr<SecretServiceKeychain>
    setKeychain(std::shared_ptr<SecretServiceKeychain> keychain);
    // A Secret Service store with the wrapper's attributes under `schemaName`.
    static std::shared_ptr<SecretServiceKeychain> makeKeychain(std::string schemaName,
                                                               std::chrono::milliseconds timeout);

private:
    std::string labelFor(const std::string& key) const;

    std::string serviceName_;
    std::optional<std::string> accessGroup_;
};

} // namespace quantelo
