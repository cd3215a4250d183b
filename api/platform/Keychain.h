#pragma once

#include "foundation/concurrency/Mutex.h"

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {

struct SecretLibrary;

enum class KeychainStatus {
    success,
    duplicateItem, // an item for the account exists already
    itemNotFound,
    unavailable, // the secret store could not be reached or refused the call
};

// A store of secrets, one per account name. The library reaches the system's
// secret store through it; tests of its callers put an in-memory store in place.
class KeychainStore {
public:
    virtual ~KeychainStore() = default;

    // Adds an item; an existing item of the account is never replaced.
    virtual KeychainStatus add(const std::string& account, const std::string& data) = 0;
    // Reads the item's bytes into data.
    virtual KeychainStatus copy(const std::string& account, std::string& data) = 0;
    virtual KeychainStatus remove(const std::string& account) = 0;
    // Removes every item of this store, and only those.
    virtual KeychainStatus removeAll() = 0;
};

// The attributes that address items of a schema: attribute name to value, all
// text (UTF-8).
using KeychainAttributes = std::map<std::string, std::string>;

// The system's secret store over the Secret Service (libsecret). Items live
// under a schema of the application's own, keyed by one "account" attribute;
// removeAll() matches that schema only, so another program's items are never
// touched. Every call gives up after the time-out instead of hanging when no
// secret service answers (or one waits for a prompt nobody can see).
//
// A schema may instead declare attributes of its own: its items are then
// addressed by their attribute values through the *Item and *Matching calls
// (an item is the one whose attributes equal the given set). Those calls too
// match the schema's name, and give up after the time-out.
class SecretServiceKeychain final : public KeychainStore {
public:
    static constexpr const char* kDefaultSchema = "org.quantelo.Quantelo.GenericPassword";

    explicit SecretServiceKeychain(std::string schemaName = kDefaultSchema,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // A schema whose items carry the named attributes (at most 32). Values of
    // other attribute names are refused (unavailable, with a message).
    SecretServiceKeychain(std::string schemaName, std::vector<std::string> attributeNames,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));

    KeychainStatus add(const std::string& account, const std::string& data) override;
    KeychainStatus copy(const std::string& account, std::string& data) override;
    KeychainStatus remove(const std::string& account) override;
    KeychainStatus removeAll() override;

    // Attribute-addressed items. `label` is what a keyring viewer shows (never
    // the secret). addItem never replaces: an item with these attributes answers
    // duplicateItem. updateItem replaces the data of an existing item only
    // (itemNotFound otherwise). copyItem reads the data of the item.
    KeychainStatus addItem(const KeychainAttributes& attributes, const std::string& label,
                           const std::string& data);
    KeychainStatus copyItem(const KeychainAttributes& attributes, std::string& data);
    KeychainStatus updateItem(const KeychainAttributes& attributes, const std::string& label,
                              const std::string& data);
    // Removes the item with these attributes; an empty set removes nothing
    // (itemNotFound), so a missing address never becomes "everything".
    KeychainStatus removeItem(const KeychainAttributes& attributes);
    // Removes every item of the schema whose attributes include the given ones;
    // an empty set removes every item of the schema.
    KeychainStatus removeMatching(const KeychainAttributes& attributes);
    // How many items of the schema carry the given attributes.
    KeychainStatus countMatching(const KeychainAttributes& attributes, std::size_t& count);

    const std::string& schemaName() const { return schemaName_; }
    std::chrono::milliseconds timeout() const { return timeout_; }

    // The secret service's message for the last call that ended in unavailable.
    std::string lastError() const;

private:
    // libsecret's functions; null, with the error set, when it did not load.
    const SecretLibrary* library();
    void setError(std::string message);
    bool acceptsAttributes(const KeychainAttributes& attributes);
    KeychainStatus storeItem(const KeychainAttributes& attributes, const std::string& label,
                             const std::string& data);

    const std::string schemaName_;
    const std::vector<std::string> attributeNames_;
    const std::chrono::milliseconds timeout_;
    Mutex addMutex_; // makes look-up-then-store one step within the process
    mutable Mutex errorMutex_;
    std::string lastError_ GUARDED_BY(errorMutex_);
};

} // namespace quantelo
