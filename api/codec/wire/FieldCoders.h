#pragma once

#include "codec/wire/CodecLimits.h"
#include "codec/wire/IFieldCoder.h"

namespace quantelo {

// The value layouts of the protocol, one class each. All big-endian.

// 1 byte: 01 is true, anything else false. Value: bool.
class BoolCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// 1 byte, signed. Value: int8_t.
class ByteCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// 2 bytes, signed. Value: int16_t.
class ShortCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// 2 bytes, unsigned. Value: uint16_t.
class UShortCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// 4 bytes, signed. Value: int32_t.
class Int32Coder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// 8 bytes, signed. Value: int64_t.
class LongCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// 8 bytes: milliseconds since 1970 UTC. Makes DateField records (int64_t value,
// anything else becomes 0).
class DateCoder final : public IFieldCoder {
public:
    IField makeField(FieldID id, FieldValue value) const override;
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// 8-byte IEEE double. Value: double.
class DoubleCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// 4-byte IEEE float. Value: float.
class FloatCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// Text: 2-byte length, UTF-8 bytes. Value: std::string.
class StringCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// Text as StringCoder, in clear on the wire. Makes PasswordField records (a
// std::string value, anything else becomes the empty text).
class PasswordCoder final : public IFieldCoder {
public:
    IField makeField(FieldID id, FieldValue value) const override;
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// A list of texts joined by ";" into one text. Value: std::vector<std::string>.
class ArrayCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// 4-byte count, then that many texts. Value: std::vector<std::string>.
class StringArrayCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// 4-byte count, then that many 4-byte integers. Value: std::vector<int32_t>.
class IntArrayCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// 4-byte count, then that many 8-byte integers. Value: std::vector<int64_t>.
class LongArrayCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// 4-byte length, then raw bytes. Value: std::vector<uint8_t>.
class DataCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// 2-byte length, then raw bytes. Value: std::vector<uint8_t>.
class SignatureCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

// 4-byte length N, algorithm byte (0 zlib, anything else zstd), N compressed
// bytes. Reading stores the inflated bytes under the id only (not in the
// ordered field list); writing always deflates (zlib, header 78 5E).
class CompressedCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;

    // The inflating and deflating steps on their own. Inflated content above
    // `limit` bytes fails with incorrectDecompression. Reading a field takes
    // the limit from the scanner's budget (kMaxFrameBytes without one).
    static Bytes inflateZlib(const uint8_t* payload, size_t size, int64_t limit = kMaxFrameBytes);
    static Bytes decompressZstd(const uint8_t* payload, size_t size, int64_t limit = kMaxFrameBytes);
    static Bytes deflateZlib(const uint8_t* data, size_t size);
};

// A group value: 4-byte type, 2-byte signed length, the group's fields. Writes
// nothing: groups are written by the encode walk of their owner.
class GroupCoder : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;

    // Reads `length` bytes of fields into a new group of `type` and files it in
    // `owner` once all of them have been read.
    virtual void readGroupFields(DataScanner& scanner, FieldOwner& owner, int32_t length, int32_t type) const;
};

// As GroupCoder with a 4-byte signed length.
class LongGroupCoder final : public GroupCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
};

// No bytes at all, read or written.
class EmptyCoder final : public IFieldCoder {
public:
    void readField(FieldID id, DataScanner& scanner, FieldOwner& owner) const override;
    void writeField(const IField& record, Bytes& buffer) const override;
};

} // namespace quantelo
