#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quantelo {

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// code points above U+10FFFF).
bool isValidUtf8(const uint8_t* bytes, size_t size) noexcept;
inline bool isValidUtf8(std::string_view text) noexcept {
    return isValidUtf8(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

} // namespace quantelo
