#pragma once

#include "foundation/text/ByteBuffer.h"

#include <cstdint>
#include <string>

namespace quantelo {

// The read cursor over received bytes: the bytes (not owned: the caller keeps
// them alive) and the position of the next byte to read. Every read checks that
// its bytes lie inside the data and throws
// MessageCoderError::incorrectParsingLenght otherwise, leaving the position
// where it was; numbers are read big-endian. The position only moves forward.
class DataScanner {
public:
    DataScanner(const uint8_t* data, size_t size, int64_t pointer = 0) noexcept
        : data_(data), size_(static_cast<int64_t>(size)), pointer_(pointer) {}
    explicit DataScanner(const Bytes& data, int64_t pointer = 0) noexcept
        : DataScanner(data.data(), data.size(), pointer) {}

    const uint8_t* data() const noexcept { return data_; }
    int64_t size() const noexcept { return size_; }
    int64_t pointer() const noexcept { return pointer_; }
    void setPointer(int64_t pointer) noexcept { pointer_ = pointer; }
    // Bytes from the position to the end (0 when the position is past it).
    int64_t remaining() const noexcept { return pointer_ < size_ ? size_ - pointer_ : 0; }
    bool atEnd() const noexcept { return pointer_ >= size_; }

    uint8_t readUInt8();
    int8_t readInt8();
    int16_t readInt16();
    uint16_t readUInt16();
    int32_t readInt32();
    int64_t readInt64();
    float readFloat();
    double readDouble();
    // The next n bytes; fails for a negative n as for a short buffer.
    const uint8_t* readRaw(int64_t n);
    Bytes readBytes(int64_t n);
    // A text: 2-byte unsigned length, then that many bytes of UTF-8. Bytes that
    // are not valid UTF-8 give the empty text (no error).
    std::string readText();

    // Nesting of groups being read through this scanner (see kMaxGroupDepth).
    int groupDepth() const noexcept { return groupDepth_; }
    void setGroupDepth(int depth) noexcept { groupDepth_ = depth; }

private:
    const uint8_t* data_;
    int64_t size_;
    int64_t pointer_;
    int groupDepth_ = 0;
};

} // namespace quantelo
