/*
 * Stores, reads, counts and removes secrets through libsecret's blocking calls, reached by a table
 * of function pointers that is null when the library did not load. A call that gets that far
 * builds a schema, turns its attributes into a GLib table where one is needed, and runs beside a
 * watcher thread that cancels it at the time-out. Adding and updating hold addMutex_ from look-up
 * to store; the look-up itself does not take that mutex, so it can run inside them. Failures come
 * back as unavailable, with their text kept in lastError_ under a mutex of its own.
 */
#include "platform/Keychain.h"

#include "foundation/concurrency/Mutex.h"
#include "foundation/text/Utf8.h"
#include "platform/SecretLibrary.h"

#include <algorithm>

#include <condition_variable>
#include <cstdio>
#include <thread>

namespace quantelo {

namespace {

// Saved with each account item and used again to find it, so a changed name would leave items
// stored earlier out of reach.
constexpr const char* kAccountAttribute = "account";

// The size of the fixed attribute array in libsecret's SecretSchema. makeSchema and
// acceptsAttributes apply the same cap, so an accepted name is one the schema really declares.
constexpr std::size_t kMaxSchemaAttributes = 32;

// The schema points into `name` and `attributes`, which outlive it. Matching
// the name is on (no SECRET_SCHEMA_DONT_MATCH_NAME): every search and removal
// sees this schema's items only.
SecretSchema makeSchema(const std::string& name, const std::vector<std::string>& attributes) {
    SecretSchema schema{};
    schema.name = name.c_str();
    schema.flags = SECRET_SCHEMA_NONE;
    // Names past the cap are left out, which keeps the loop inside the array: 40 names give 32
    // entries.
    const std::size_t count = std::min(attributes.size(), kMaxSchemaAttributes);
    for (std::size_t i = 0; i < count; ++i) {
        schema.attributes[i].name = attributes[i].c_str();
        schema.attributes[i].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    }
    // A null name ends the list. With the single name "account", entry 0 holds it and entry 1 is
    // the end mark; with 32 names the array is full and has no room for a mark.
    if (count < kMaxSchemaAttributes) {
        schema.attributes[count].name = nullptr;
    }
    return schema;
}

// The attributes as the GLib table libsecret reads (borrowed texts).
class KeychainAttributeTable {
public:
    // The table is made without free functions and stores the maps' own character pointers, so the
    // attributes must outlive it and stay unchanged. The const_casts are there because GLib takes
    // untyped mutable pointers.
    KeychainAttributeTable(const SecretLibrary& secret, const KeychainAttributes& attributes)
        : secret_(secret), table_(secret.g_hash_table_new(secret.g_str_hash, secret.g_str_equal)) {
        for (const auto& [name, value] : attributes) {
            secret_.g_hash_table_insert(table_, const_cast<char*>(name.c_str()),
                                        const_cast<char*>(value.c_str()));
        }
    }
    ~KeychainAttributeTable() { secret_.g_hash_table_unref(table_); }
    KeychainAttributeTable(const KeychainAttributeTable&) = delete;
    KeychainAttributeTable& operator=(const KeychainAttributeTable&) = delete;

    GHashTable* get() const { return table_; }

private:
    const SecretLibrary& secret_;
    GHashTable* table_;
};

// A cancellable that cancels itself when the call outlives the time-out.
class Deadline {
public:
    // Make it just before the blocking call and keep it until the result has been judged: the time
    // runs from the start of the watcher, and the destructor ends the watch.
    Deadline(const SecretLibrary& secret, std::chrono::milliseconds timeout)
        : secret_(secret), cancellable_(secret.g_cancellable_new()) {
        // Started in the body, when the mutex, the condition and both flags already exist, since
        // the thread uses them at once.
        watcher_ = std::thread([this, timeout] {
            const auto deadline = std::chrono::steady_clock::now() + timeout;
            MutexLock lock(mutex_);
            // The deadline is a fixed point in time, so a spurious wake-up goes round the loop
            // without extending the wait. Checking finished_ again after a time-out avoids
            // cancelling for a call that ended just then.
            while (!finished_) {
                if (!lock.waitUntil(wake_, deadline) && !finished_) {
                    // Set before the cancel and under the mutex, so a caller whose call returns
                    // because of the cancel finds expired() true.
                    expired_ = true;
                    secret_.g_cancellable_cancel(cancellable_);
                    return;
                }
            }
        });
    }
    // Ends the watch in a fixed order: set the flag, release the mutex so that the watcher can
    // take it, wake it, join it. The cancellable is released after the join because the watcher
    // may still be using it. When the call returns early, this does not wait for the rest of the
    // time-out.
    ~Deadline() {
        {
            MutexLock lock(mutex_);
            finished_ = true;
        }
        wake_.notify_all();
        watcher_.join();
        secret_.g_object_unref(cancellable_);
    }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    GCancellable* cancellable() const { return cancellable_; }
    bool expired() {
        MutexLock lock(mutex_);
        return expired_;
    }

private:
    const SecretLibrary& secret_;
    GCancellable* cancellable_;
    Mutex mutex_;
    std::condition_variable wake_;
    bool finished_ GUARDED_BY(mutex_) = false;
    bool expired_ GUARDED_BY(mutex_) = false;
    std::thread watcher_;
};

// The time-out is tested first because a cancelled call brings an error that speaks of
// cancellation, not of the cause. With the default of 10 seconds the text ends in "10000 ms". A
// null error, or one without a message, gets a general text.
std::string describe(GError* error, Deadline& deadline, std::chrono::milliseconds timeout) {
    if (deadline.expired()) {
        return "secret service did not answer within " + std::to_string(timeout.count()) + " ms";
    }
    return error != nullptr && error->message != nullptr ? error->message : "unknown secret service error";
}

} // namespace

SecretServiceKeychain::SecretServiceKeychain(std::string schemaName, std::chrono::milliseconds timeout)
    : schemaName_(std::move(schemaName)), attributeNames_{kAccountAttribute}, timeout_(timeout) {}

// The account calls still use the "account" attribute, so with a schema that does not declare it
// add, copy and remove answer unavailable.
SecretServiceKeychain::SecretServiceKeychain(std::string schemaName, std::vector<std::string> attributeNames,
                                             std::chrono::milliseconds timeout)
    : schemaName_(std::move(schemaName)), attributeNames_(std::move(attributeNames)), timeout_(timeout) {}

// Returns a copy, so the text stays valid when another thread records a new error. The separate
// mutex means a reader does not wait for an add that is still talking to the service.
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

// Looks the library up on each call and records the error itself, so callers just return
// unavailable on null.
const SecretLibrary* SecretServiceKeychain::library() {
    const SecretLibrary* secret = secretLibrary();
    if (secret == nullptr) {
        setError("libsecret did not load");
    }
    return secret;
}

KeychainStatus SecretServiceKeychain::add(const std::string& account, const std::string& data) {
    // Held until the function returns, store included; otherwise two threads could both find
    // nothing, and the later store would replace the earlier item.
    MutexLock serial(addMutex_);
    std::string existing;
    // Also vets the account: copy goes through acceptsAttributes, so a name that is not UTF-8 ends
    // here, before anything is stored.
    KeychainStatus found = copy(account, existing);
    if (found == KeychainStatus::success) {
        return KeychainStatus::duplicateItem;
    }
    // Anything but a clear "not found" stops the add, because storing after a failed look-up could
    // overwrite an item that was not seen.
    if (found != KeychainStatus::itemNotFound) {
        return found;
    }
    const SecretLibrary* secret = library();
    if (secret == nullptr) {
        return KeychainStatus::unavailable;
    }
    SecretSchema schema = makeSchema(schemaName_, attributeNames_);
    SecretValue* value =
        secret->secret_value_new(data.data(), static_cast<gssize>(data.size()), "text/plain");
    std::string label = "Quantelo: " + account;
    Deadline deadline(*secret, timeout_);
    GError* error = nullptr;
    // The trailing null ends the variable list of attribute names and values.
    gboolean stored = secret->secret_password_store_binary_sync(
        &schema, SECRET_COLLECTION_DEFAULT, label.c_str(), value, deadline.cancellable(), &error,
        kAccountAttribute, account.c_str(), nullptr);
    // Drops this function's reference whether or not the store succeeded.
    secret->secret_value_unref(value);
    if (!stored) {
        setError(describe(error, deadline, timeout_));
        secret->g_clear_error(&error);
        return KeychainStatus::unavailable;
    }
    return KeychainStatus::success;
}

KeychainStatus SecretServiceKeychain::copy(const std::string& account, std::string& data) {
    return copyItem(KeychainAttributes{{kAccountAttribute, account}}, data);
}

KeychainStatus SecretServiceKeychain::remove(const std::string& account) {
    return removeItem(KeychainAttributes{{kAccountAttribute, account}});
}

KeychainStatus SecretServiceKeychain::removeAll() {
    const SecretLibrary* secret = library();
    if (secret == nullptr) {
        return KeychainStatus::unavailable;
    }
    SecretSchema schema = makeSchema(schemaName_, attributeNames_);
    Deadline deadline(*secret, timeout_);
    GError* error = nullptr;
    // No attributes: every item whose schema name is ours, and nothing else.
    gboolean removed = secret->secret_password_clear_sync(&schema, deadline.cancellable(), &error, nullptr);
    // False without an error means that nothing matched, unless the time ran out. A removal that
    // succeeded just as the deadline passed still counts as success.
    if (error != nullptr || (!removed && deadline.expired())) {
        setError(describe(error, deadline, timeout_));
        secret->g_clear_error(&error);
        return KeychainStatus::unavailable;
    }
    return removed ? KeychainStatus::success : KeychainStatus::itemNotFound;
}

// Checks names and values before a call reaches the library; the first bad one sets the error and
// ends the check. The messages name the attribute but leave out its value. An empty set passes.
bool SecretServiceKeychain::acceptsAttributes(const KeychainAttributes& attributes) {
    const std::size_t declared = std::min(attributeNames_.size(), kMaxSchemaAttributes);
    for (const auto& [name, value] : attributes) {
        // Searches the first 32 names at most, the ones makeSchema declares: of 40 names, the 33rd
        // is refused.
        const auto end = attributeNames_.begin() + static_cast<std::ptrdiff_t>(declared);
        if (std::find(attributeNames_.begin(), end, name) == end) {
            setError("attribute \"" + name + "\" is not one of schema " + schemaName_);
            return false;
        }
        // Attribute values travel to the service as D-Bus strings, which must be UTF-8. The secret
        // itself is sent as bytes and is not checked.
        if (!isValidUtf8(value)) {
            setError("the value of attribute \"" + name + "\" is not UTF-8 text");
            return false;
        }
    }
    return true;
}

// Expects the caller to have checked the attributes and to hold addMutex_, as addItem and
// updateItem do. It replaces without asking, so the choice between adding and updating is made by
// their look-ups.
KeychainStatus SecretServiceKeychain::storeItem(const KeychainAttributes& attributes,
                                                const std::string& label, const std::string& data) {
    const SecretLibrary* secret = library();
    if (secret == nullptr) {
        return KeychainStatus::unavailable;
    }
    SecretSchema schema = makeSchema(schemaName_, attributeNames_);
    KeychainAttributeTable table(*secret, attributes);
    SecretValue* value =
        secret->secret_value_new(data.data(), static_cast<gssize>(data.size()), "application/octet-stream");
    Deadline deadline(*secret, timeout_);
    GError* error = nullptr;
    // The service replaces an item whose attributes equal these.
    gboolean stored =
        secret->secret_password_storev_binary_sync(&schema, table.get(), SECRET_COLLECTION_DEFAULT,
                                                   label.c_str(), value, deadline.cancellable(), &error);
    secret->secret_value_unref(value);
    if (!stored) {
        setError(describe(error, deadline, timeout_));
        secret->g_clear_error(&error);
        return KeychainStatus::unavailable;
    }
    return KeychainStatus::success;
}

KeychainStatus SecretServiceKeychain::addItem(const KeychainAttributes& attributes, const std::string& label,
                                              const std::string& data) {
    if (!acceptsAttributes(attributes)) {
        return KeychainStatus::unavailable;
    }
    MutexLock serial(addMutex_);
    std::string existing;
    const KeychainStatus found = copyItem(attributes, existing);
    if (found == KeychainStatus::success) {
        return KeychainStatus::duplicateItem;
    }
    if (found != KeychainStatus::itemNotFound) {
        return found;
    }
    return storeItem(attributes, label, data);
}

// The mirror of addItem: the store runs only after the look-up succeeded, so it acts as a
// replacement. It shares the mutex with both adds, which keeps their look-ups and stores from
// interleaving.
KeychainStatus SecretServiceKeychain::updateItem(const KeychainAttributes& attributes,
                                                 const std::string& label, const std::string& data) {
    if (!acceptsAttributes(attributes)) {
        return KeychainStatus::unavailable;
    }
    MutexLock serial(addMutex_);
    std::string existing;
    const KeychainStatus found = copyItem(attributes, existing);
    if (found != KeychainStatus::success) {
        return found;
    }
    return storeItem(attributes, label, data);
}

// Changes data on success only; on any other status the caller's string keeps what it had.
KeychainStatus SecretServiceKeychain::copyItem(const KeychainAttributes& attributes, std::string& data) {
    if (!acceptsAttributes(attributes)) {
        return KeychainStatus::unavailable;
    }
    const SecretLibrary* secret = library();
    if (secret == nullptr) {
        return KeychainStatus::unavailable;
    }
    SecretSchema schema = makeSchema(schemaName_, attributeNames_);
    KeychainAttributeTable table(*secret, attributes);
    Deadline deadline(*secret, timeout_);
    GError* error = nullptr;
    SecretValue* value =
        secret->secret_password_lookupv_binary_sync(&schema, table.get(), deadline.cancellable(), &error);
    // A null value has three meanings: with an error the call failed, after the deadline it timed
    // out, and otherwise no item matched, which is handled further down.
    if (error != nullptr || (value == nullptr && deadline.expired())) {
        setError(describe(error, deadline, timeout_));
        secret->g_clear_error(&error);
        if (value != nullptr) {
            secret->secret_value_unref(value);
        }
        return KeychainStatus::unavailable;
    }
    if (value == nullptr) {
        return KeychainStatus::itemNotFound;
    }
    gsize length = 0;
    const gchar* bytes = secret->secret_value_get(value, &length);
    // Copies by length, so secrets with zero bytes stay whole. The bytes belong to value, so the
    // copy must come before the unref.
    data.assign(bytes, length);
    secret->secret_value_unref(value);
    return KeychainStatus::success;
}

KeychainStatus SecretServiceKeychain::removeItem(const KeychainAttributes& attributes) {
    // Stops the empty set here because removeMatching would take it as the whole schema.
    if (attributes.empty()) {
        return KeychainStatus::itemNotFound;
    }
    return removeMatching(attributes);
}

KeychainStatus SecretServiceKeychain::removeMatching(const KeychainAttributes& attributes) {
    if (!acceptsAttributes(attributes)) {
        return KeychainStatus::unavailable;
    }
    const SecretLibrary* secret = library();
    if (secret == nullptr) {
        return KeychainStatus::unavailable;
    }
    SecretSchema schema = makeSchema(schemaName_, attributeNames_);
    KeychainAttributeTable table(*secret, attributes);
    Deadline deadline(*secret, timeout_);
    GError* error = nullptr;
    gboolean removed =
        secret->secret_password_clearv_sync(&schema, table.get(), deadline.cancellable(), &error);
    if (error != nullptr || (!removed && deadline.expired())) {
        setError(describe(error, deadline, timeout_));
        secret->g_clear_error(&error);
        return KeychainStatus::unavailable;
    }
    return removed ? KeychainStatus::success : KeychainStatus::itemNotFound;
}

KeychainStatus SecretServiceKeychain::countMatching(const KeychainAttributes& attributes,
                                                    std::size_t& count) {
    // Cleared first, so a caller reads 0 after any failure.
    count = 0;
    if (!acceptsAttributes(attributes)) {
        return KeychainStatus::unavailable;
    }
    const SecretLibrary* secret = library();
    if (secret == nullptr) {
        return KeychainStatus::unavailable;
    }
    SecretSchema schema = makeSchema(schemaName_, attributeNames_);
    KeychainAttributeTable table(*secret, attributes);
    Deadline deadline(*secret, timeout_);
    GError* error = nullptr;
    // Without SECRET_SEARCH_ALL the search stops at one match and the count could not pass 1. The
    // flags do not ask for the secrets to be loaded, as counting needs the items alone.
    GList* items = secret->secret_password_searchv_sync(&schema, table.get(), SECRET_SEARCH_ALL,
                                                        deadline.cancellable(), &error);
    if (error != nullptr || (items == nullptr && deadline.expired())) {
        setError(describe(error, deadline, timeout_));
        secret->g_clear_error(&error);
        secret->g_list_free_full(items, secret->g_object_unref);
        return KeychainStatus::unavailable;
    }
    count = secret->g_list_length(items);
    // The list and its items belong to the caller, so each item is unreferenced along with its
    // node. A null list is valid here and has length 0, which gives itemNotFound.
    secret->g_list_free_full(items, secret->g_object_unref);
    return count > 0 ? KeychainStatus::success : KeychainStatus::itemNotFound;
}

} // namespace quantelo
