/*
 * Walks the bytes once, taking the sequence length and payload bits from the lead byte, then
 * folding in the continuation bytes and checking the range of the finished code point.
 */
#include "foundation/text/Utf8.h"

namespace quantelo {

bool isValidUtf8(const uint8_t* s, size_t n) noexcept {
    size_t i = 0;
    while (i < n) {
        const uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        uint32_t cp;
        // C0 and C1 could only begin overlong two-byte forms, so starting at C2 spares that length
        // a later range check.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A truncated tail ends here, before s[i + k] could read past n.
        if (n - i <= extra)
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const uint8_t cc = s[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if ((extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace quantelo
