/*
 * Keeps the cipher secrets in one process-wide store, filled from the environment on first use and
 * replaceable afterwards. Getters and setters take the same mutex, and getters hand out copies, so
 * a caller's value is unaffected by a later change.
 */
#include "foundation/crypto/CryptoSettings.h"

#include "foundation/concurrency/Mutex.h"
#include "foundation/text/HexEscapes.h"

#include <cstdlib>
#include <string_view>

namespace quantelo::CryptoSettings {

namespace {

struct Store {
    Mutex mutex;
    std::optional<FixedBytes> fixedBytes GUARDED_BY(mutex);
    std::string brandingKey GUARDED_BY(mutex);

    // Runs once, inside the static's initialisation. An unset variable leaves its member empty, as
    // does hexadecimal text that does not parse.
    Store() {
        if (const char* hex = std::getenv("QUANTELO_PASSWORD_FIXED_BYTES"))
            fixedBytes = parseFixedBytes(hex);
        if (const char* key = std::getenv("QUANTELO_BRANDING_KEY"))
            brandingKey = key;
    }
};

Store& store() {
    static Store instance;
    return instance;
}

} // namespace

std::optional<FixedBytes> parseFixedBytes(std::string_view hex) {
    // With exactly 32 characters, the highest index read below, 2 * 15 + 1 = 31, is in range.
    if (hex.size() != 32)
        return std::nullopt;
    FixedBytes bytes{};
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = hexDigitValue(hex[2 * i]);
        const int low = hexDigitValue(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        // The first digit is the high half: "1f" gives 1 * 16 + 15 = 31.
        bytes[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return bytes;
}

std::optional<FixedBytes> passwordFixedBytes() {
    Store& s = store();
    MutexLock lock(s.mutex);
    return s.fixedBytes;
}

void setPasswordFixedBytes(std::optional<FixedBytes> bytes) {
    Store& s = store();
    MutexLock lock(s.mutex);
    s.fixedBytes = bytes;
}

std::string brandingKey() {
    Store& s = store();
    MutexLock lock(s.mutex);
    return s.brandingKey;
}

void setBrandingKey(std::string key) {
    Store& s = store();
    MutexLock lock(s.mutex);
    s.brandingKey = std::move(key);
}

} // namespace quantelo::CryptoSettings
