/*
 * Reads numbers, byte runs and texts from the scanned bytes. The reads all take their bytes
 * through readRaw, which checks the bounds and moves the position, so the typed reads only convert
 * what it returns.
 */
#include "codec/wire/DataScanner.h"

#include "codec/wire/MessageCoderError.h"
#include "foundation/text/Utf8.h"

#include <cstring>

namespace quantelo {

namespace {

template <typename U>
U readBigEndian(const uint8_t* p) noexcept {
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
        value = static_cast<U>((value << 8) | p[i]);
    return value;
}

} // namespace

const uint8_t* DataScanner::readRaw(int64_t n) {
    // A negative position needs its own test, because remaining() would then exceed the size.
    // Checking before moving keeps the position on failure.
    if (n < 0 || n > remaining() || pointer_ < 0)
        throw MessageCoderError::incorrectParsingLenght();
    const uint8_t* p = data_ + pointer_;
    pointer_ += n;
    return p;
}

uint8_t DataScanner::readUInt8() { return *readRaw(1); }
int8_t DataScanner::readInt8() { return static_cast<int8_t>(*readRaw(1)); }
uint16_t DataScanner::readUInt16() { return readBigEndian<uint16_t>(readRaw(2)); }
// Assembled unsigned, then reinterpreted: FF FE gives 65534 and becomes -2.
int16_t DataScanner::readInt16() { return static_cast<int16_t>(readBigEndian<uint16_t>(readRaw(2))); }
int32_t DataScanner::readInt32() { return static_cast<int32_t>(readBigEndian<uint32_t>(readRaw(4))); }
int64_t DataScanner::readInt64() { return static_cast<int64_t>(readBigEndian<uint64_t>(readRaw(8))); }

float DataScanner::readFloat() {
    const uint32_t bits = readBigEndian<uint32_t>(readRaw(4));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double DataScanner::readDouble() {
    const uint64_t bits = readBigEndian<uint64_t>(readRaw(8));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

Bytes DataScanner::readBytes(int64_t n) {
    const uint8_t* p = readRaw(n);
    return Bytes(p, p + n);
}

std::string DataScanner::readText() {
    // Check the whole text before moving, so a short buffer leaves the position as it was.
    const int64_t start = pointer_;
    const uint16_t length = readUInt16();
    // With length 5 and 3 bytes left, the position returns to before the length.
    if (length > remaining()) {
        pointer_ = start;
        throw MessageCoderError::incorrectParsingLenght();
    }
    const uint8_t* p = readRaw(length);
    // The bytes are already consumed, so the next read starts after the invalid text.
    if (!isValidUtf8(p, length))
        return std::string();
    return std::string(reinterpret_cast<const char*>(p), length);
}

} // namespace quantelo
