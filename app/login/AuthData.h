#pragma once

#include "platform/Keychain.h"
#include "properties/model/IProperty.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// The stored login data of one connection: the customer number and login last
// used with it and whether its password is saved. The file of stored logins
// (AuthDataManager) keeps the five properties of getProperties(); the password
// lives only in the record's own keychain item (service keychainServiceName(),
// key "passwordValue").
//
// In memory the password is kept only while savePassword is on or a logon
// runs: with the flag off it is wiped when the record is saved, when the flag
// goes off and when the logon ends. The keychain item is written only for a
// password a logon accepted while the flag was on (confirmPassword), and
// deleted when the flag goes off or the saved password is emptied; a save
// touches the keychain for nothing else. Main thread.
class AuthData : public IProperty, public std::enable_shared_from_this<AuthData> {
public:
    static constexpr const char* kPasswordKey = "passwordValue";

    // What the next save does to the record's keychain item.
    enum class KeychainChange { none, store, remove };

    QUANTELO_PROPERTY_HOLDER(AuthData)

    // A record's identity: the 64-bit FNV-1a hash of the connection alias's
    // bytes, the same on every launch.
    static std::int64_t idForAlias(std::string_view alias);

    std::optional<std::int64_t> ID;
    std::optional<std::string> serverAlias;
    std::optional<std::string> serverName;
    std::optional<std::string> customerNo;
    std::optional<std::string> login;

    const std::optional<std::string>& password() const { return password_; }
    // Takes the typed password as it is; the rule above applies from the next
    // save or the end of the logon.
    void setPassword(std::optional<std::string> password);
    bool savePassword() const { return savePassword_; }
    // Turning the flag off (with no logon running) wipes the password.
    void setSavePassword(bool savePassword);
    bool logonRunning() const { return logonRunning_; }
    // The login screen marks the logon it starts with this record, and its end
    // (finished, refused, cancelled); the end wipes a password not to be saved.
    void setLogonRunning(bool running);
    // Wipes the password unless the flag is on or a logon runs.
    void forgetUnsavedPassword();
    // A logon with the password succeeded: with the flag on, the next save
    // stores it.
    void confirmPassword();
    // The change the next save makes, which is then done with.
    KeychainChange takeKeychainChange();
    KeychainChange pendingKeychainChange() const { return keychainChange_; }

    // "alias", "property.name", "login.customerNoFieldPlaceholder",
    // "property.account" (texts, priority 100) and "property.savePassword" (a
    // flag, priority 75), all hidden; each writes its value back into this
    // record while the record lives.
    DynPropertyList getProperties() override;

    // "com.Quantelo." + bundle identifier + "." + ID (-1 without one) +
    // ".password".
    std::string keychainServiceName() const;

    // With savePassword on, reads the saved password into password() (left as
    // it was when there is none or it is not text). Answers the keychain's
    // answer (success also when nothing was read because the flag is off).
    KeychainStatus loadPassword();
    // Writes the keychain item when savePassword is on and the password is
    // not empty, and deletes it otherwise. Blocking: the manager runs it on
    // its keychain queue with values copied beforehand.
    static bool storePassword(const std::string& serviceName, bool savePassword,
                              const std::optional<std::string>& password);
    void removePassword() const;

private:
    std::optional<std::string> password_;
    bool savePassword_ = false;
    bool logonRunning_ = false;
    KeychainChange keychainChange_ = KeychainChange::none;
};

} // namespace quantelo
