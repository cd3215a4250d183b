#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace quantelo::bench {

// The limit decoders' reader: big-endian fields and length-prefixed texts
// straight from the frame's bytes, with a flag instead of errors. A read past
// the end sets `ok` to false and leaves the reader at the end.
struct LimitWireReader {
    const uint8_t* p;
    const uint8_t* end;
    bool ok = true;

    template <typename U>
    U big() {
        if (static_cast<size_t>(end - p) < sizeof(U)) {
            ok = false;
            p = end;
            return 0;
        }
        U v = 0;
        for (size_t i = 0; i < sizeof(U); ++i) {
            v = static_cast<U>((v << 8) | p[i]);
        }
        p += sizeof(U);
        return v;
    }
    double float64() {
        const uint64_t bits = big<uint64_t>();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    void text(std::string& out) {
        const uint16_t n = big<uint16_t>();
        if (static_cast<size_t>(end - p) < n) {
            ok = false;
            p = end;
            return;
        }
        out.assign(reinterpret_cast<const char*>(p), n);
        p += n;
    }
    // A text the decoder does not keep: only its length is checked.
    void skipText() {
        const uint16_t n = big<uint16_t>();
        if (static_cast<size_t>(end - p) < n) {
            ok = false;
            p = end;
            return;
        }
        p += n;
    }
};

} // namespace quantelo::bench
