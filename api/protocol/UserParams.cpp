/*
 * Holds the logon data and controls how long the plain password stays in memory. The full
 * constructor derives the digest from the password, and from then on the two live apart: the
 * digest travels with copies and moves, while the password is wiped at its source whenever it is
 * moved, replaced, cleared or destroyed. Copy assignment goes through move assignment, so the
 * wiping order is written in one place.
 */
#include "protocol/UserParams.h"

#include "foundation/text/WipeSecret.h"

#include <openssl/sha.h>

#include <utility>

namespace quantelo {

// Members are initialised in declaration order, and `passSHA256` is declared before `password`.
// The digest is thus computed while `passwordArg` still holds its text; declaring `password` first
// would hash a moved-from string.
UserParams::UserParams(std::string loginArg, std::string passwordArg, std::optional<std::string> deviceIdArg,
                       std::optional<std::string> fcmTokenArg, std::string brandingKeyArg,
                       std::optional<std::string> customerNoArg, ExtResource extResourceArg,
                       std::optional<std::string> partnerTokenArg, std::string appInstallIDArg)
    : login(std::move(loginArg)), passSHA256(sha256Hex(passwordArg)), deviceId(std::move(deviceIdArg)),
      fcmToken(std::move(fcmTokenArg)), brandingKey(std::move(brandingKeyArg)),
      password(std::move(passwordArg)), customerNo(std::move(customerNoArg)), extResource(extResourceArg),
      partnerToken(std::move(partnerTokenArg)), appInstallID(std::move(appInstallIDArg)) {}

// The password is copied, not moved: a short one lives in the string itself,
// and a move would leave its characters in the source.
UserParams::UserParams(UserParams&& other)
    : login(std::move(other.login)), passSHA256(std::move(other.passSHA256)),
      deviceId(std::move(other.deviceId)), fcmToken(std::move(other.fcmToken)),
      brandingKey(std::move(other.brandingKey)), password(other.password),
      customerNo(std::move(other.customerNo)), extResource(other.extResource),
      partnerToken(std::move(other.partnerToken)), appInstallID(std::move(other.appInstallID)) {
    // Runs after the initialisers, once the new object has its own copy of the password.
    wipeSecret(other.password);
}

UserParams& UserParams::operator=(const UserParams& other) {
    if (this != &other) {
        // The temporary takes the allocations first, so a failed copy leaves this object
        // unchanged. Its password is wiped by the move that follows.
        UserParams copy(other);
        *this = std::move(copy);
    }
    return *this;
}

UserParams& UserParams::operator=(UserParams&& other) {
    // Without this test a self-assignment would wipe the password before copying it from itself.
    if (this != &other) {
        login = std::move(other.login);
        passSHA256 = std::move(other.passSHA256);
        deviceId = std::move(other.deviceId);
        fcmToken = std::move(other.fcmToken);
        brandingKey = std::move(other.brandingKey);
        // The old password is wiped before the assignment: a longer new one could release the old
        // buffer unwiped, and a shorter one could leave the old tail behind.
        wipeSecret(password);
        password = other.password;
        wipeSecret(other.password);
        customerNo = std::move(other.customerNo);
        extResource = other.extResource;
        partnerToken = std::move(other.partnerToken);
        appInstallID = std::move(other.appInstallID);
    }
    return *this;
}

UserParams::~UserParams() { wipeSecret(password); }

void UserParams::clearPassword() { wipeSecret(password); }

std::string UserParams::description() const {
    std::string text = "login: " + login + ", brandingKey: " + brandingKey;
    // An absent customer number prints like an empty one.
    text += ", customerNo: " + customerNo.value_or("");
    text += ", extResource: " + std::to_string(static_cast<long long>(extResource));
    text += ", appInstallID: " + appInstallID;
    return text;
}

std::string UserParams::sha256Hex(std::string_view bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * SHA256_DIGEST_LENGTH);
    // Each byte gives two digits, high half first: 0x3a becomes "3a" and 0x05 becomes "05". Empty
    // input also yields 64 digits.
    for (const unsigned char byte : digest) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0f]);
    }
    return hex;
}

} // namespace quantelo
