#include "platform/Keychain.h"

#include "foundation/concurrency/Mutex.h"

#include <libsecret/secret.h>

#include <condition_variable>
#include <cstdio>
#include <thread>

namespace quantelo {

namespace {

constexpr const char* kAccountAttribute = "account";

SecretSchema makeSchema(const std::string& name) {
    SecretSchema schema{};
    schema.name = name.c_str();
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0].name = kAccountAttribute;
    schema.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    schema.attributes[1].name = nullptr;
    return schema;
}

// A cancellable that cancels itself when the call outlives the time-out.
class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds timeout) : cancellable_(g_cancellable_new()) {
        watcher_ = std::thread([this, timeout] {
            const auto deadline = std::chrono::steady_clock::now() + timeout;
            MutexLock lock(mutex_);
            while (!finished_) {
                if (!lock.waitUntil(wake_, deadline) && !finished_) {
                    expired_ = true;
                    g_cancellable_cancel(cancellable_);
                    return;
                }
            }
        });
    }
    ~Deadline() {
        {
            MutexLock lock(mutex_);
            finished_ = true;
        }
        wake_.notify_all();
        watcher_.join();
        g_object_unref(cancellable_);
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    GCancellable* cancellable() const { return cancellable_; }
    bool expired() {
        MutexLock lock(mutex_);
        return expired_;
    }

private:
    GCancellable* cancellable_;
    Mutex mutex_;
    std::condition_variable wake_;
    bool finished_ GUARDED_BY(mutex_) = false;
    bool expired_ GUARDED_BY(mutex_) = false;
    std::thread watcher_;
};

std::string describe(GError* error, Deadline& deadline, std::chrono::milliseconds timeout) {
    if (deadline.expired()) {
        return "secret service did not answer within " + std::to_string(timeout.count()) + " ms";
    }
    return error != nullptr && error->message != nullptr ? error->message : "unknown secret service error";
}

} // namespace

SecretServiceKeychain::SecretServiceKeychain(std::string schemaName, std::chrono::milliseconds timeout)
    : schemaName_(std::move(schemaName)), timeout_(timeout) {}

std::string SecretServiceKeychain::lastError() const {
    MutexLock lock(errorMutex_);
    return lastError_;
}

void SecretServiceKeychain::setError(std::string message) {
    // Never the secret itself: only the service's own message.
    std::fprintf(stderr, "Keychain: %s\n", message.c_str());
    MutexLock lock(errorMutex_);
    lastError_ = std::move(message);
}

KeychainStatus SecretServiceKeychain::add(const std::string& account, const std::string& data) {
    MutexLock serial(addMutex_);
    std::string existing;
    KeychainStatus found = copy(account, existing);
    if (found == KeychainStatus::success) {
        return KeychainStatus::duplicateItem;
    }
    if (found != KeychainStatus::itemNotFound) {
        return found;
    }
    SecretSchema schema = makeSchema(schemaName_);
    SecretValue* value = secret_value_new(data.data(), static_cast<gssize>(data.size()), "text/plain");
    std::string label = "Quantelo: " + account;
    Deadline deadline(timeout_);
    GError* error = nullptr;
    gboolean stored = secret_password_store_binary_sync(&schema, SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                        value, deadline.cancellable(), &error,
                                                        kAccountAttribute, account.c_str(), nullptr);
    secret_value_unref(value);
    if (!stored) {
        setError(describe(error, deadline, timeout_));
        g_clear_error(&error);
        return KeychainStatus::unavailable;
    }
    return KeychainStatus::success;
}

KeychainStatus SecretServiceKeychain::copy(const std::string& account, std::string& data) {
    SecretSchema schema = makeSchema(schemaName_);
    Deadline deadline(timeout_);
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(&schema, deadline.cancellable(), &error,
                                                            kAccountAttribute, account.c_str(), nullptr);
    if (error != nullptr || (value == nullptr && deadline.expired())) {
        setError(describe(error, deadline, timeout_));
        g_clear_error(&error);
        if (value != nullptr) {
            secret_value_unref(value);
        }
        return KeychainStatus::unavailable;
    }
    if (value == nullptr) {
        return KeychainStatus::itemNotFound;
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value, &length);
    data.assign(bytes, length);
    secret_value_unref(value);
    return KeychainStatus::success;
}

KeychainStatus SecretServiceKeychain::remove(const std::string& account) {
    SecretSchema schema = makeSchema(schemaName_);
    Deadline deadline(timeout_);
    GError* error = nullptr;
    gboolean removed = secret_password_clear_sync(&schema, deadline.cancellable(), &error, kAccountAttribute,
                                                  account.c_str(), nullptr);
    if (error != nullptr || (!removed && deadline.expired())) {
        setError(describe(error, deadline, timeout_));
        g_clear_error(&error);
        return KeychainStatus::unavailable;
    }
    return removed ? KeychainStatus::success : KeychainStatus::itemNotFound;
}

KeychainStatus SecretServiceKeychain::removeAll() {
    SecretSchema schema = makeSchema(schemaName_);
    Deadline deadline(timeout_);
    GError* error = nullptr;
    // No attributes: every item whose schema name is ours, and nothing else.
    gboolean removed = secret_password_clear_sync(&schema, deadline.cancellable(), &error, nullptr);
    if (error != nullptr || (!removed && deadline.expired())) {
        setError(describe(error, deadline, timeout_));
        g_clear_error(&error);
        return KeychainStatus::unavailable;
    }
    return removed ? KeychainStatus::success : KeychainStatus::itemNotFound;
}

} // namespace quantelo
