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

// The sealed layout adds authentication to the enciphered one: the 8 bytes
// "QTLSEAL1", a 32-byte HMAC-SHA256 tag over the vector and the cipher text
// (its key derived from the key text, never the cipher key itself), then the
// enciphered layout. Its length is 8 past a multiple of 16, an enciphered
// layout's a multiple of 16, so the two are never taken for each other.

// Enciphers with a fresh vector and seals; nothing as for aesEncrypt.
std::optional<Bytes> aesSeal(const Bytes& input, std::string_view key);

// A sealed layout is deciphered only once its tag checks: a wrong key or a
// changed byte gives nothing. Any other input is read as the plain enciphered
// layout (aesDecrypt), which files sealed before the tag existed still use.
std::optional<Bytes> aesOpen(const Bytes& input, std::string_view key);

// Whether the input has the sealed layout's length and prefix.
bool isAesSealed(const Bytes& input) noexcept;

} // namespace quantelo
