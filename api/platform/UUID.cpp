/*
 * Makes random UUIDs, converts them to and from 36-character dashed text, and hashes them. Parsing
 * accepts hex digits of either case but printing writes capitals, so lower-case text does not come
 * back unchanged.
 */
#include "platform/UUID.h"

#include <sys/random.h>

#include <random>
#include <stdexcept>

namespace quantelo {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool isDashPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

} // namespace

UUID UUID::random() {
    UUID uuid;
    // The kernel's generator, as the system's own UUID tools use: a start
    // makes one for its installation identifier, and OpenSSL's generator
    // would be set up for it first (a twentieth of the work of a start).
    if (getrandom(uuid.bytes.data(), uuid.bytes.size(), 0) != static_cast<ssize_t>(uuid.bytes.size())) {
        // A failed or short read refills every byte, not only the missing ones.
        std::random_device device;
        for (auto& byte : uuid.bytes) {
            byte = static_cast<uint8_t>(device());
        }
    }
    // Marks version 4 in the high half of byte 6 and the variant in the top two bits of byte 8:
    // 0xAB becomes 0x4B, 0xFF becomes 0xBF.
    uuid.bytes[6] = static_cast<uint8_t>((uuid.bytes[6] & 0x0F) | 0x40);
    uuid.bytes[8] = static_cast<uint8_t>((uuid.bytes[8] & 0x3F) | 0x80);
    return uuid;
}

std::optional<UUID> UUID::fromString(std::string_view text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    UUID uuid;
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (isDashPosition(i)) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            ++i;
            continue;
        }
        int high = hexValue(text[i]);
        // Every group has an even number of digits, so pairs never straddle a dash and i lands
        // exactly on each dash position.
        int low = (i + 1 < text.size() && !isDashPosition(i + 1)) ? hexValue(text[i + 1]) : -1;
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        uuid.bytes[out++] = static_cast<uint8_t>(high * 16 + low);
        i += 2;
    }
    return uuid;
}

std::string UUID::uuidString() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Two digits per byte put these dashes at text positions 8, 13, 18 and 23, where
        // fromString() expects them.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        text.push_back(kDigits[bytes[i] >> 4]);
        text.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return text;
}

std::size_t UUIDHash::operator()(const UUID& uuid) const noexcept {
    std::size_t hash = 1469598103934665603ull;
    for (uint8_t byte : uuid.bytes) {
        // Each byte is mixed in before the multiplication, so its position counts too; overflow
        // wraps, as the type is unsigned.
        hash = (hash ^ byte) * 1099511628211ull;
    }
    return hash;
}

} // namespace quantelo
