#pragma once

#include "platform/Keychain.h"

#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// One text per account name in the secret store (the application keeps its
// installation identifier there). Operations of the type; no instance state.
class KeychainManager {
public:
    // Stores the text for the account. An existing item is never replaced: the
    // answer is then false and the old text stays. False also when the text is
    // not valid UTF-8 or the store fails.
    static bool save(const std::string& text, const std::string& account);

    // The account's text, or nothing when there is no item, the store fails or
    // the stored bytes are not valid UTF-8.
    static std::optional<std::string> load(const std::string& account);

    // Deletes the account's item; true only when one was deleted (a missing
    // item answers false). Named so because `delete` is a C++ keyword.
    static bool deleteItem(const std::string& account);

    // The store in use: the system's secret store unless another was installed.
    static std::shared_ptr<KeychainStore> store();
    // Installs a store (tests install an in-memory one); nullptr restores the
    // system's. Answers the store installed before.
    static std::shared_ptr<KeychainStore> setStore(std::shared_ptr<KeychainStore> store);
};

} // namespace quantelo
