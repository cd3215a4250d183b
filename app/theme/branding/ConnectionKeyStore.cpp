/*
 * Holds the one process-wide pointer to the secret store for connection keys, null until a store
 * is installed.
 */
#include "theme/branding/ConnectionKeyStore.h"

#include <utility>

namespace quantelo {

namespace {

ConnectionKeyStore*& installedConnectionKeyStore() {
    static ConnectionKeyStore* store = nullptr;
    return store;
}

} // namespace

ConnectionKeyStore* ConnectionKeyStore::installed() { return installedConnectionKeyStore(); }

// Returns the store installed before, so a caller can put it back; neither store is deleted here.
ConnectionKeyStore* ConnectionKeyStore::install(ConnectionKeyStore* store) {
    return std::exchange(installedConnectionKeyStore(), store);
}

} // namespace quantelo
