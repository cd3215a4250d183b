#include "codec/wire/WireText.h"

#include "codec/wire/MessageCoderError.h"

#include <cstddef>

namespace quantelo {

namespace {

constexpr std::size_t kMaxWireTextBytes = 32767;

} // namespace

void appendWireText(Bytes& buffer, std::string_view text) {
    if (text.size() > kMaxWireTextBytes)
        throw MessageCoderError::invalidStringSize();
    buffer.push_back(static_cast<uint8_t>(text.size() >> 8));
    buffer.push_back(static_cast<uint8_t>(text.size() & 0xFF));
    buffer.insert(buffer.end(), text.begin(), text.end());
}

} // namespace quantelo
