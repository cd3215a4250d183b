// libFuzzer target of the branding file's deciphering: the input is the
// enciphered file, deciphered with a key of each accepted length; and, as
// plain bytes, it must come back unchanged through enciphering and sealing.
#include "foundation/crypto/AesCrypto.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* const keys[] = {"0123456789abcdef", "0123456789abcdef01234567",
                                       "0123456789abcdef0123456789abcdef"};
    const quantelo::Bytes input(data, data + size);
    for (const char* key : keys) {
        // The vector and at least one byte of padding are never part of the result.
        if (auto plain = quantelo::aesDecrypt(input, key); plain && plain->size() + 17 > input.size()) {
            __builtin_trap();
        }
    }
    const char* key = keys[size % 3];
    auto sealed = quantelo::aesEncrypt(input, key);
    if (!sealed) {
        __builtin_trap();
    }
    auto opened = quantelo::aesDecrypt(*sealed, key);
    if (!opened || *opened != input) {
        __builtin_trap();
    }
    // The authenticated layout: the input opened as a sealed file, and sealed.
    (void)quantelo::aesOpen(input, key);
    auto authenticated = quantelo::aesSeal(input, key);
    if (!authenticated || quantelo::aesOpen(*authenticated, key) != input) {
        __builtin_trap();
    }
    return 0;
}
