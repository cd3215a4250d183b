#pragma once

#include "foundation/concurrency/Mutex.h"

#include <chrono>
#include <memory>
#include <string>

namespace quantelo {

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

// The system's secret store over the Secret Service (libsecret). Items live
// under a schema of the application's own, keyed by one "account" attribute;
// removeAll() matches that schema only, so another program's items are never
// touched. Every call gives up after the time-out instead of hanging when no
// secret service answers (or one waits for a prompt nobody can see).
class SecretServiceKeychain final : public KeychainStore {
public:
    static constexpr const char* kDefaultSchema = "org.quantelo.Quantelo.GenericPassword";

    explicit SecretServiceKeychain(std::string schemaName = kDefaultSchema,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(10));

    KeychainStatus add(const std::string& account, const std::string& data) override;
    KeychainStatus copy(const std::string& account, std::string& data) override;
    KeychainStatus remove(const std::string& account) override;
    KeychainStatus removeAll() override;

    // The secret service's message for the last call that ended in unavailable.
    std::string lastError() const;

private:
    void setError(std::string message);

    const std::string schemaName_;
    const std::chrono::milliseconds timeout_;
    Mutex addMutex_; // makes look-up-then-store one step within the process
    mutable Mutex errorMutex_;
    std::string lastError_ GUARDED_BY(errorMutex_);
};

} // namespace quantelo
