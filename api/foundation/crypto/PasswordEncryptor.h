#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// Turns the user's password into the text the logon request carries.
//
// Type 0 mixes the password bytes with the key bytes and the fixed 16 bytes
// (CryptoSettings::passwordFixedBytes), type 1 is AES-CBC with PKCS#7 padding
// and type 2 AES-GCM (cipher text followed by the 16-byte tag), both with the
// key's UTF-8 bytes as the key (16, 24 or 32 bytes) and the fixed bytes as
// the vector. The result is Base64. Any other type answers the password
// unchanged. Nothing comes back when the cipher fails, the key does not fit
// (an empty key for type 0) or the fixed bytes are not configured.
namespace PasswordEncryptor {

std::optional<std::string> encrypt(std::string_view password, std::string_view key, int64_t encryptionType);

} // namespace PasswordEncryptor

} // namespace quantelo
