#pragma once

#include "foundation/text/ByteBuffer.h"

#include <optional>
#include <string_view>

namespace quantelo {

// AES in CBC mode with PKCS#7 padding. The enciphered layout is the 16-byte
// initialisation vector followed by the cipher text. The key text's UTF-8
// bytes are the key; only 16, 24 or 32 bytes are accepted.

// Deciphers the layout; nothing for a key of another length, an input shorter
// than the vector, or an input that does not decipher (wrong key, bad padding).
std::optional<Bytes> aesDecrypt(const Bytes& input, std::string_view key);

// Enciphers with a fresh random vector; nothing for a key of another length or
// when the random generator fails.
std::optional<Bytes> aesEncrypt(const Bytes& input, std::string_view key);

} // namespace quantelo
