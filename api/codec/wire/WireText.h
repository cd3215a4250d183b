#pragma once

#include "foundation/text/ByteBuffer.h"

#include <string_view>

namespace quantelo {

// Appends a text in the protocol's text form: the UTF-8 byte count as an
// unsigned 16-bit big-endian number, then the bytes. `text` holds UTF-8.
// Throws MessageCoderError::invalidStringSize (and appends nothing) when the
// text has 32768 bytes or more.
void appendWireText(Bytes& buffer, std::string_view text);

} // namespace quantelo
