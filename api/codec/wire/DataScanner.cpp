#include "codec/wire/DataScanner.h"

#include "codec/wire/DecodeBudget.h"
#include "codec/wire/MessageCoderError.h"
#include "foundation/text/Utf8.h"

namespace quantelo {

void DataScanner::throwShort() { throw MessageCoderError::incorrectParsingLenght(); }

void DataScanner::chargeBudget(int64_t bytes) const { budget_->chargeMemory(bytes); }

Bytes DataScanner::readBytes(int64_t n) {
    const uint8_t* p = readRaw(n);
    chargeMemory(n);
    return Bytes(p, p + n);
}

std::string_view DataScanner::readTextView() {
    // Check the whole text before moving, so a short buffer leaves the position as it was.
    const int64_t start = pointer_;
    const uint16_t length = readUInt16();
    if (length > remaining()) {
        pointer_ = start;
        throw MessageCoderError::incorrectParsingLenght();
    }
    const uint8_t* p = readRaw(length);
    if (!isValidUtf8(p, length))
        return {};
    chargeMemory(length);
    return std::string_view(reinterpret_cast<const char*>(p), length);
}

} // namespace quantelo
