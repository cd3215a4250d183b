#pragma once

#include "foundation/crypto/ApplicationManager.h"
#include "platform/UUID.h"

#include <optional>
#include <string>

namespace quantelo {

class UserDefaults;

// The installation identifier: a UUID kept in the secret store under a fixed
// account name and sent with every login. It is made anew on the first launch
// of an installation, that is while the user default "hasLaunchedBefore" is not
// true, and kept afterwards. The flag is set as soon as a new identifier has
// been stored, so a terminal that is killed instead of quit keeps its
// identifier. Main thread only.
class ApplicationManager {
public:
    static constexpr const char* kHasLaunchedBeforeKey = "hasLaunchedBefore";
    static constexpr const char* kName = "Quantelo";
    // Fourteen printable characters, the same in every installation.
    static constexpr const char* kKeychainInstallID = "QuanteloInstID";

    // The process-wide instance: the one the launch made, or else one over the
    // standard user defaults, made on first use.
    static ApplicationManager& shared();
    // Makes the process-wide instance over the terminal's user defaults (the
    // launch does, once), replacing an earlier one.
    static ApplicationManager& makeShared(UserDefaults& defaults);

    // Computes the identifier at once, so that a new installation stores it
    // when the manager is made (the launch makes it).
    explicit ApplicationManager(UserDefaults& defaults);
    ApplicationManager(const ApplicationManager&) = delete;
    ApplicationManager& operator=(const ApplicationManager&) = delete;

    // The names of the launch flag, the product and the identifier's account,
    // as the library's record holds them.
    const library::ApplicationManager& keys() const { return keys_; }
    const std::string& hasLaunchedBeforeKey() const { return keys_.hasLaunchedBeforeKey; }
    const std::string& name() const { return keys_.name; }
    const std::string& keychainInstallID() const { return keys_.keychainInstallID; }

    // The identifier, canonical upper-case text. Worked out on the first call
    // and kept for the run: while "hasLaunchedBefore" is not true the stored
    // item is deleted first; a stored text is taken as it is; otherwise a new
    // one is made and stored (used for this run even when storing fails).
    std::string installationID();

    // A new identifier: the name-based (SHA-1) UUID of the product name within a
    // random namespace, or a random UUID when that cannot be made.
    UUID makeInstallationID() const;

private:
    UserDefaults& defaults_;
    const library::ApplicationManager keys_;
    std::optional<std::string> installationID_;
};

} // namespace quantelo
