#pragma once

#include "foundation/text/ByteBuffer.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace quantelo {

class DecodeBudget;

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

    uint8_t readUInt8() { return *readRaw(1); }
    int8_t readInt8() { return static_cast<int8_t>(*readRaw(1)); }
    int16_t readInt16() { return static_cast<int16_t>(readBigEndian<uint16_t>()); }
    uint16_t readUInt16() { return readBigEndian<uint16_t>(); }
    int32_t readInt32() { return static_cast<int32_t>(readBigEndian<uint32_t>()); }
    int64_t readInt64() { return static_cast<int64_t>(readBigEndian<uint64_t>()); }
    float readFloat() { return std::bit_cast<float>(readBigEndian<uint32_t>()); }
    double readDouble() { return std::bit_cast<double>(readBigEndian<uint64_t>()); }
    // The next n bytes; fails for a negative n as for a short buffer.
    const uint8_t* readRaw(int64_t n) {
        if (n < 0 || pointer_ < 0 || n > remaining()) [[unlikely]]
            throwShort();
        const uint8_t* p = data_ + pointer_;
        pointer_ += n;
        return p;
    }
    Bytes readBytes(int64_t n);
    // A text: 2-byte unsigned length, then that many bytes of UTF-8. Bytes that
    // are not valid UTF-8 give the empty text (no error).
    std::string readText() { return std::string(readTextView()); }
    // As readText, viewing the scanned bytes.
    std::string_view readTextView();

    // Nesting of groups being read through this scanner (see kMaxGroupDepth).
    int groupDepth() const noexcept { return groupDepth_; }
    void setGroupDepth(int depth) noexcept { groupDepth_ = depth; }

    // The budget of the received frame these bytes belong to (none: only the
    // per-field limits apply). With countsMemory, what is read is charged to
    // the budget's memory: the texts and byte runs by readText and readBytes,
    // records, groups and list elements by their readers (chargeMemory).
    void setBudget(DecodeBudget* budget, bool countsMemory) noexcept {
        budget_ = budget;
        countsMemory_ = countsMemory;
    }
    DecodeBudget* budget() const noexcept { return budget_; }
    // Whether chargeMemory charges anything.
    bool chargesMemory() const noexcept { return countsMemory_ && budget_ != nullptr; }
    // Throws MessageCoderError::incorrectDecompression when the budget is spent.
    void chargeMemory(int64_t bytes) const {
        if (countsMemory_ && budget_ != nullptr)
            chargeBudget(bytes);
    }

private:
    template <typename U>
    U readBigEndian() {
        const uint8_t* p = readRaw(static_cast<int64_t>(sizeof(U)));
        U value;
        std::memcpy(&value, p, sizeof value);
        if constexpr (std::endian::native == std::endian::little)
            value = byteSwap(value);
        return value;
    }
    template <typename U>
    static U byteSwap(U value) noexcept {
        if constexpr (sizeof(U) == 2)
            return static_cast<U>(__builtin_bswap16(value));
        else if constexpr (sizeof(U) == 4)
            return static_cast<U>(__builtin_bswap32(value));
        else
            return static_cast<U>(__builtin_bswap64(value));
    }
    [[noreturn]] static void throwShort();
    void chargeBudget(int64_t bytes) const;

    const uint8_t* data_;
    int64_t size_;
    int64_t pointer_;
    int groupDepth_ = 0;
    DecodeBudget* budget_ = nullptr;
    bool countsMemory_ = false;
};

} // namespace quantelo
