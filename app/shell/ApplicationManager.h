#pragma once

#include "foundation/crypto/ApplicationManager.h"
#include "platform/UUID.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class UserDefaults;

// The installation identifier: a UUID kept in the secret store under a fixed
// account name and sent with every login. It is made anew on the first launch
// of an installation, that is while the user default "hasLaunchedBefore" is not
// true, and kept afterwards. The flag is set as soon as a new identifier has
// been stored, so a terminal that is killed instead of quit keeps its
// identifier.
//
// The secret store is read on a thread of its own, started once the launch's
// first window is on screen (startReadingStore()) or with the first question,
// whichever comes first: the launch never waits on it (a desktop without a
// Secret Service answers only after seconds), and loading the store's
// libraries does not hold up the first window. Meanwhile a new identifier is
// kept in memory; installationID() waits a short while for the store and
// otherwise answers that one for the run. Main thread only, but for the
// reading thread.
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
    // Drops the process-wide instance when it is the one over `defaults`, so
    // that it does not outlive them (whoever made it over them, before they go).
    static void dropShared(const UserDefaults& defaults);

    // How long installationID() waits for a store that has not answered yet.
    static constexpr std::chrono::milliseconds kStoreWait{1500};

    explicit ApplicationManager(UserDefaults& defaults);
    ~ApplicationManager();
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
    // Starts reading (and for a new installation storing) the identifier, so
    // that a new installation stores it while the launch goes on; once per
    // manager, later calls do nothing.
    void startReadingStore();
    // Whether the store has answered (the identifier is then the stored one).
    bool hasStoreAnswered();

    // A new identifier: the name-based (SHA-1) UUID of the product name within a
    // random namespace, or a random UUID when that cannot be made.
    UUID makeInstallationID() const;

private:
    struct StoreLookup;
    // Takes the store's answer when there is one, waiting up to `wait`.
    void takeStoreAnswer(std::chrono::milliseconds wait);

    UserDefaults& defaults_;
    const library::ApplicationManager keys_;
    std::optional<std::string> installationID_;
    // The identifier of this run while the store has not answered.
    std::string candidateID_;
    std::shared_ptr<StoreLookup> lookup_;
    bool readingStarted_ = false;
};

} // namespace quantelo
