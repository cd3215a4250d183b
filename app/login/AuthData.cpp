/*
 * Holds one connection's login fields and password in memory and decides when the password may
 * reach the keychain. The setters write nothing there: they leave a pending change, which
 * takeKeychainChange hands over once and storePassword then carries out. The save flag and the
 * running logon together decide how long the password stays in memory. getProperties offers the
 * remaining fields for saving and loading.
 */
#include "login/AuthData.h"

#include "foundation/locale/LanguageSwitch.h"
#include "foundation/text/Utf8.h"
#include "foundation/text/WipeSecret.h"
#include "platform/KeychainWrapper.h"
#include "platform/XdgPaths.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/BoolDynProperty.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace quantelo {

namespace {

DynProperty::Init authDataPropertyInit(const char* key) {
    DynProperty::Init init;
    init.key = key;
    init.label = localized(key);
    init.groupID = EPropertyGroupID::hidden;
    init.subGroupId = EPropertySubGroupID::view;
    return init;
}

// The record must be alive here, since its present value is read at once. The setter locks again
// because the property may outlive the record. A missing value reads as empty text, and a value
// written back leaves the optional set, even when that value is empty.
std::shared_ptr<DynProperty> authDataTextProperty(const std::weak_ptr<AuthData>& weak, const char* key,
                                                  std::optional<std::string> AuthData::*field) {
    const std::shared_ptr<AuthData> record = weak.lock();
    auto property = std::make_shared<StringDynProperty>(((*record).*field).value_or(std::string{}),
                                                        authDataPropertyInit(key),
                                                        [weak, field](const std::string& value) {
                                                            if (const auto owner = weak.lock()) {
                                                                (*owner).*field = value;
                                                            }
                                                        });
    property->priority = 100;
    return property;
}

} // namespace

std::int64_t AuthData::idForAlias(std::string_view alias) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : alias) {
        // Without the cast a byte above 0x7F could be sign-extended and flip the upper bits too.
        // For "a" (0x61) the first step turns the ending 2325 into 2344; the multiplication then
        // wraps modulo 2^64.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    // Hashes with the top bit set become negative IDs. The ID is the record's key in the saved
    // file and part of its keychain name, so a change to the hash would cut records off from both.
    return static_cast<std::int64_t>(hash);
}

void AuthData::setPassword(std::optional<std::string> password) {
    // A missing and an empty password count as the same. With saving on, going from "abc" to ""
    // asks for removal; with "abc" confirmed, typing "abcd" cancels the pending store, while
    // setting "abc" again keeps it.
    const bool had = password_ && !password_->empty();
    const bool has = password && !password->empty();
    if (password != password_) {
        // A password typed since the logon is not the one to keep.
        if (keychainChange_ == KeychainChange::store) {
            keychainChange_ = KeychainChange::none;
        }
        // The saved password emptied: its item goes.
        if (savePassword_ && had && !has) {
            keychainChange_ = KeychainChange::remove;
        }
    }
    // Wiped before the assignment, because a plain move does not promise to overwrite the old
    // characters.
    wipeSecret(password_);
    password_ = std::move(password);
}

void AuthData::setSavePassword(bool savePassword) {
    const bool turnedOff = savePassword_ && !savePassword;
    savePassword_ = savePassword;
    // The flag is already off at this point, as forgetUnsavedPassword requires. The removal stays
    // pending even if the flag comes back on before the save; only confirmPassword replaces it
    // with a store.
    if (turnedOff) {
        keychainChange_ = KeychainChange::remove;
        forgetUnsavedPassword();
    }
}

void AuthData::confirmPassword() {
    if (savePassword_ && password_ && !password_->empty()) {
        keychainChange_ = KeychainChange::store;
    }
}

// Reading resets the change, so one request leads to one keychain job even if save runs twice.
AuthData::KeychainChange AuthData::takeKeychainChange() {
    const KeychainChange change = keychainChange_;
    keychainChange_ = KeychainChange::none;
    return change;
}

void AuthData::setLogonRunning(bool running) {
    logonRunning_ = running;
    // The state is updated first, since forgetUnsavedPassword keeps the password for as long as a
    // logon runs.
    if (!running) {
        forgetUnsavedPassword();
    }
}

void AuthData::forgetUnsavedPassword() {
    if (!savePassword_ && !logonRunning_) {
        setPassword(std::nullopt);
    }
}

// Needs a record owned by a shared_ptr: weak_from_this is empty otherwise, and the text properties
// read through it.
DynPropertyList AuthData::getProperties() {
    const std::weak_ptr<AuthData> weak = weak_from_this();
    DynPropertyList properties;
    properties.push_back(authDataTextProperty(weak, "alias", &AuthData::serverAlias));
    properties.push_back(authDataTextProperty(weak, "property.name", &AuthData::serverName));
    properties.push_back(
        authDataTextProperty(weak, "login.customerNoFieldPlaceholder", &AuthData::customerNo));
    properties.push_back(authDataTextProperty(weak, "property.account", &AuthData::login));
    auto save = std::make_shared<BoolDynProperty>(
        savePassword_, authDataPropertyInit("property.savePassword"), [weak](bool value) {
            if (const auto owner = weak.lock()) {
                // Goes through the setter, so that switching the flag off here also asks for the
                // removal and wipes the password.
                owner->setSavePassword(value);
            }
        });
    save->priority = 75;
    properties.push_back(std::move(save));
    return properties;
}

std::string AuthData::keychainServiceName() const {
    return std::string("com.Quantelo.") + xdg::kBundleIdentifier + "." + std::to_string(ID.value_or(-1)) +
           ".password";
}

KeychainStatus AuthData::loadPassword() {
    if (!savePassword_) {
        return KeychainStatus::success;
    }
    std::string data;
    const KeychainStatus status = KeychainWrapper(keychainServiceName()).copyData(kPasswordKey, data);
    // Bytes that are not valid UTF-8 are wiped and the password stays as it was, yet the status
    // returned is still success.
    if (status == KeychainStatus::success && isValidUtf8(data)) {
        setPassword(std::move(data));
    } else {
        wipeSecret(data);
    }
    return status;
}

bool AuthData::storePassword(const std::string& serviceName, bool savePassword,
                             const std::optional<std::string>& password) {
    const KeychainWrapper wrapper(serviceName);
    if (savePassword && password && !password->empty()) {
        return wrapper.writeString(*password, kPasswordKey);
    }
    return wrapper.removeItem(kPasswordKey);
}

void AuthData::removePassword() const { KeychainWrapper(keychainServiceName()).removeItem(kPasswordKey); }

} // namespace quantelo
