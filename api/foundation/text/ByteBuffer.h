#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quantelo {

// The library's raw byte buffer.
using Bytes = std::vector<uint8_t>;

// Appends the bytes of an integer exactly as they lie in memory. No byte order
// conversion: the codec passes values already turned into big-endian order.
void appendRawBytes(Bytes& buffer, uint16_t value);
void appendRawBytes(Bytes& buffer, int16_t value);
void appendRawBytes(Bytes& buffer, uint32_t value);
void appendRawBytes(Bytes& buffer, int32_t value);
void appendRawBytes(Bytes& buffer, uint64_t value);
void appendRawBytes(Bytes& buffer, int64_t value);

} // namespace quantelo
