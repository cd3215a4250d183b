#pragma once

#include <libsecret/secret.h>

namespace quantelo {

// The libsecret functions the secret store calls, with the GLib, GObject and
// GIO ones it hands them, from libsecret loaded at their first use
// (secretLibrary()): libsecret brings GIO and its crypto, mount and SELinux
// libraries, which a start would otherwise map and bind though the store is
// read only on its own threads.
struct SecretLibrary {
    decltype(&::secret_value_new) secret_value_new;
    decltype(&::secret_value_get) secret_value_get;
    decltype(&::secret_value_unref) secret_value_unref;
    decltype(&::secret_password_store_binary_sync) secret_password_store_binary_sync;
    decltype(&::secret_password_storev_binary_sync) secret_password_storev_binary_sync;
    decltype(&::secret_password_lookupv_binary_sync) secret_password_lookupv_binary_sync;
    decltype(&::secret_password_clear_sync) secret_password_clear_sync;
    decltype(&::secret_password_clearv_sync) secret_password_clearv_sync;
    decltype(&::secret_password_searchv_sync) secret_password_searchv_sync;
    decltype(&::g_hash_table_new) g_hash_table_new;
    decltype(&::g_hash_table_insert) g_hash_table_insert;
    decltype(&::g_hash_table_unref) g_hash_table_unref;
    decltype(&::g_str_hash) g_str_hash;
    decltype(&::g_str_equal) g_str_equal;
    decltype(&::g_cancellable_new) g_cancellable_new;
    decltype(&::g_cancellable_cancel) g_cancellable_cancel;
    decltype(&::g_object_unref) g_object_unref;
    decltype(&::g_clear_error) g_clear_error;
    decltype(&::g_list_free_full) g_list_free_full;
    decltype(&::g_list_length) g_list_length;
};

// The file the library loads libsecret from (its run-time name).
inline constexpr const char* kSecretLibraryName = "libsecret-1.so.0";

// libsecret's functions, loaded on the first call, from any thread; null when
// it cannot be loaded or lacks one of them, said once on the console: then
// every call of the secret store answers that the store is unavailable.
const SecretLibrary* secretLibrary();

// The same loading from another file (tests): a new load every call, nothing
// kept; null, with one console line, when it fails.
const SecretLibrary* loadSecretLibrary(const char* file);

} // namespace quantelo
