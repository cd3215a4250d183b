#include "foundation/text/ByteBuffer.h"

#include "codec/wire/MessageCoderError.h"

#include <cstring>

namespace quantelo {

namespace {

constexpr size_t kMaxWireTextBytes = 32767;

template <typename T>
void appendMemory(Bytes& buffer, T value) {
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    buffer.insert(buffer.end(), raw, raw + sizeof(T));
}

} // namespace

void appendWireText(Bytes& buffer, std::string_view text) {
    if (text.size() > kMaxWireTextBytes)
        throw MessageCoderError::invalidStringSize();
    buffer.push_back(static_cast<uint8_t>(text.size() >> 8));
    buffer.push_back(static_cast<uint8_t>(text.size() & 0xFF));
    buffer.insert(buffer.end(), text.begin(), text.end());
}

void appendRawBytes(Bytes& buffer, uint16_t value) { appendMemory(buffer, value); }
void appendRawBytes(Bytes& buffer, int16_t value) { appendMemory(buffer, value); }
void appendRawBytes(Bytes& buffer, uint32_t value) { appendMemory(buffer, value); }
void appendRawBytes(Bytes& buffer, int32_t value) { appendMemory(buffer, value); }
void appendRawBytes(Bytes& buffer, uint64_t value) { appendMemory(buffer, value); }
void appendRawBytes(Bytes& buffer, int64_t value) { appendMemory(buffer, value); }

} // namespace quantelo
