#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quantelo {

// The secrets the library's ciphers need, read in this one place instead of
// being built into the code. Both start from the environment of the process
// ("QUANTELO_PASSWORD_FIXED_BYTES": 32 hexadecimal digits;
// "QUANTELO_BRANDING_KEY": the branding file's key text) and can be replaced
// at start-up, for example from the deployment's configuration.
namespace CryptoSettings {

using FixedBytes = std::array<uint8_t, 16>;

// The 16 bytes that the logon password encryptor mixes with and uses as its
// initialisation vector; the trading platform's servers use the same value.
// Nothing until configured.
std::optional<FixedBytes> passwordFixedBytes();
void setPasswordFixedBytes(std::optional<FixedBytes> bytes);

// The key text of the branding file (32 characters for AES-256); empty until
// configured.
std::string brandingKey();
void setBrandingKey(std::string key);

// 32 hexadecimal digits as 16 bytes; nothing for any other text.
std::optional<FixedBytes> parseFixedBytes(std::string_view hex);

} // namespace CryptoSettings

} // namespace quantelo
