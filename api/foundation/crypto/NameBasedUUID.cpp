#include "foundation/crypto/NameBasedUUID.h"

#include <openssl/evp.h>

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

    std::array<uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    const EVP_MD* algorithm = version == UUIDVersion::v3 ? EVP_md5() : EVP_sha1();
    if (EVP_Digest(input.data(), input.size(), digest.data(), &length, algorithm, nullptr) != 1 ||
        length < 16) {
        return std::nullopt;
    }
    const uint8_t versionBits = version == UUIDVersion::v3 ? 0x30 : 0x50;
    digest[6] = static_cast<uint8_t>((digest[6] & 0x0F) | versionBits);
    digest[8] = static_cast<uint8_t>((digest[8] & 0x3F) | 0x80);

    UUID uuid;
    std::copy(digest.begin(), digest.begin() + 16, uuid.bytes.begin());
    return uuid;
}

} // namespace quantelo
