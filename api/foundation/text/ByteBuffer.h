#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace quantelo {

// The library's raw byte buffer.
using Bytes = std::vector<uint8_t>;

// Appends a text in the protocol's text form: the UTF-8 byte count as an
// unsigned 16-bit big-endian number, then the bytes. `text` holds UTF-8.
// Throws MessageCoderError::invalidStringSize (and appends nothing) when the
// text has 32768 bytes or more.
void appendWireText(Bytes& buffer, std::string_view text);

// Appends the bytes of an integer exactly as they lie in memory. No byte order
// conversion: the codec passes values already turned into big-endian order.
void appendRawBytes(Bytes& buffer, uint16_t value);
void appendRawBytes(Bytes& buffer, int16_t value);
void appendRawBytes(Bytes& buffer, uint32_t value);
void appendRawBytes(Bytes& buffer, int32_t value);
void appendRawBytes(Bytes& buffer, uint64_t value);
void appendRawBytes(Bytes& buffer, int64_t value);

} // namespace quantelo
