#include "foundation/crypto/NameBasedUUID.h"

// The digests below are OpenSSL's low-level functions, deprecated in favour
// of EVP's: EVP sets up OpenSSL's providers at its first call, some 6 million
// instructions, and a start makes its installation identifier here before
// anything else needs OpenSSL.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/md5.h>
#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace quantelo {

std::optional<UUIDVersion> uuidVersionFromRawValue(int rawValue) {
    switch (rawValue) {
    case 3: return UUIDVersion::v3;
    case 5: return UUIDVersion::v5;
    default: return std::nullopt;
    }
}

std::optional<UUID> nameBasedUUID(UUIDVersion version, std::string_view name,
                                  std::string_view namespaceText) {
    std::optional<UUID> space = UUID::fromString(namespaceText);
    if (!space) {
        return std::nullopt;
    }
    std::vector<uint8_t> input(space->bytes.begin(), space->bytes.end());
    input.insert(input.end(), name.begin(), name.end());

    std::array<uint8_t, SHA_DIGEST_LENGTH> digest{};
    static_assert(SHA_DIGEST_LENGTH >= MD5_DIGEST_LENGTH && MD5_DIGEST_LENGTH >= 16);
    if (version == UUIDVersion::v3) {
        MD5_CTX context;
        if (MD5_Init(&context) != 1 || MD5_Update(&context, input.data(), input.size()) != 1 ||
            MD5_Final(digest.data(), &context) != 1) {
            return std::nullopt;
        }
    } else {
        SHA_CTX context;
        if (SHA1_Init(&context) != 1 || SHA1_Update(&context, input.data(), input.size()) != 1 ||
            SHA1_Final(digest.data(), &context) != 1) {
            return std::nullopt;
        }
    }
    const uint8_t versionBits = version == UUIDVersion::v3 ? 0x30 : 0x50;
    digest[6] = static_cast<uint8_t>((digest[6] & 0x0F) | versionBits);
    digest[8] = static_cast<uint8_t>((digest[8] & 0x3F) | 0x80);

    UUID uuid;
    std::copy(digest.begin(), digest.begin() + 16, uuid.bytes.begin());
    return uuid;
}

} // namespace quantelo
