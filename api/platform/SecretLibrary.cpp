#include "platform/SecretLibrary.h"

#include "platform/LibraryBinder.h"

#include <memory>

namespace quantelo {

const SecretLibrary* loadSecretLibrary(const char* file) {
    LibraryBinder binder(file, "The secret store is off", "libsecret");
    if (!binder.opened()) {
        return nullptr;
    }
    auto library = std::make_unique<SecretLibrary>();
    // The GLib, GObject and GIO functions come from the libraries libsecret
    // itself loaded, found through its handle.
#define QUANTELO_SECRET_BIND(name) binder.bind(#name, library->name);
    QUANTELO_SECRET_BIND(secret_value_new)
    QUANTELO_SECRET_BIND(secret_value_get)
    QUANTELO_SECRET_BIND(secret_value_unref)
    QUANTELO_SECRET_BIND(secret_password_store_binary_sync)
    QUANTELO_SECRET_BIND(secret_password_storev_binary_sync)
    QUANTELO_SECRET_BIND(secret_password_lookupv_binary_sync)
    QUANTELO_SECRET_BIND(secret_password_clear_sync)
    QUANTELO_SECRET_BIND(secret_password_clearv_sync)
    QUANTELO_SECRET_BIND(secret_password_searchv_sync)
    QUANTELO_SECRET_BIND(g_hash_table_new)
    QUANTELO_SECRET_BIND(g_hash_table_insert)
    QUANTELO_SECRET_BIND(g_hash_table_unref)
    QUANTELO_SECRET_BIND(g_str_hash)
    QUANTELO_SECRET_BIND(g_str_equal)
    QUANTELO_SECRET_BIND(g_cancellable_new)
    QUANTELO_SECRET_BIND(g_cancellable_cancel)
    QUANTELO_SECRET_BIND(g_object_unref)
    QUANTELO_SECRET_BIND(g_clear_error)
    QUANTELO_SECRET_BIND(g_list_free_full)
    QUANTELO_SECRET_BIND(g_list_length)
#undef QUANTELO_SECRET_BIND
    if (!binder.finish()) {
        return nullptr;
    }
    // Stays loaded for the rest of the run: GLib keeps threads and types of
    // its own once libsecret has run.
    return library.release();
}

const SecretLibrary* secretLibrary() {
    static const SecretLibrary* const library = loadSecretLibrary(kSecretLibraryName);
    return library;
}

} // namespace quantelo
