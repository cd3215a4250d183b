/*
 * Gives each integer overload the same body: a shared template that copies the value's bytes onto
 * the end of the buffer.
 */
#include "foundation/text/ByteBuffer.h"

#include <cstring>

namespace quantelo {

namespace {

// sizeof(T) decides how much is added, so the argument's type fixes the width: an int16_t adds 2
// bytes, a uint64_t 8.
template <typename T>
void appendMemory(Bytes& buffer, T value) {
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    buffer.insert(buffer.end(), raw, raw + sizeof(T));
}

} // namespace

void appendRawBytes(Bytes& buffer, uint16_t value) { appendMemory(buffer, value); }
void appendRawBytes(Bytes& buffer, int16_t value) { appendMemory(buffer, value); }
void appendRawBytes(Bytes& buffer, uint32_t value) { appendMemory(buffer, value); }
void appendRawBytes(Bytes& buffer, int32_t value) { appendMemory(buffer, value); }
void appendRawBytes(Bytes& buffer, uint64_t value) { appendMemory(buffer, value); }
void appendRawBytes(Bytes& buffer, int64_t value) { appendMemory(buffer, value); }

} // namespace quantelo
