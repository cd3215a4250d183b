#include "codec/wire/FieldCoders.h"

#include "codec/wire/DataScanner.h"
#include "codec/wire/FieldOwner.h"
#include "codec/wire/MessageCoderError.h"
#include "codec/wire/WireText.h"
#include "codec/wire/WireWriter.h"

#include <algorithm>
#include <limits>

namespace quantelo {

namespace {

using wire::appendBigEndian;
using wire::appendFieldID;

template <typename T>
const T& valueFor(const IField& record) {
    const T* value = record.getIf<T>();
    if (!value)
        throw MessageCoderError::incorrectTypeCast(record.wireID());
    return *value;
}

template <typename T>
void writeNumber(const IField& record, Bytes& out) {
    const T value = valueFor<T>(record);
    appendFieldID(out, record.wireID());
    appendBigEndian(out, value);
}

void checkCount(size_t count) {
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw MessageCoderError::incorrectParsingLenght();
}

// A 4-byte signed count that must not be negative nor promise more elements
// than the remaining bytes can hold (elementSize bytes each at least).
int32_t readCount(DataScanner& scanner, int64_t elementSize) {
    const int64_t start = scanner.pointer();
    const int32_t count = scanner.readInt32();
    if (count < 0 || static_cast<int64_t>(count) * elementSize > scanner.remaining()) {
        scanner.setPointer(start);
        throw MessageCoderError::incorrectParsingLenght();
    }
    return count;
}

} // namespace

IField IFieldCoder::makeField(FieldID id, FieldValue value) const {
    return IField(id, std::move(value), IField::Kind::field);
}

void BoolCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    owner.addField(Field(id, s.readUInt8() == 1));
}
void BoolCoder::writeField(const IField& record, Bytes& out) const {
    const bool value = valueFor<bool>(record);
    appendFieldID(out, record.wireID());
    out.push_back(value ? 1 : 0);
}

void ByteCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    owner.addField(Field(id, s.readInt8()));
}
void ByteCoder::writeField(const IField& record, Bytes& out) const { writeNumber<int8_t>(record, out); }

void ShortCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    owner.addField(Field(id, s.readInt16()));
}
void ShortCoder::writeField(const IField& record, Bytes& out) const { writeNumber<int16_t>(record, out); }

void UShortCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    owner.addField(Field(id, s.readUInt16()));
}
void UShortCoder::writeField(const IField& record, Bytes& out) const { writeNumber<uint16_t>(record, out); }

void Int32Coder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    owner.addField(Field(id, s.readInt32()));
}
void Int32Coder::writeField(const IField& record, Bytes& out) const { writeNumber<int32_t>(record, out); }

void LongCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    owner.addField(Field(id, s.readInt64()));
}
void LongCoder::writeField(const IField& record, Bytes& out) const { writeNumber<int64_t>(record, out); }

IField DateCoder::makeField(FieldID id, FieldValue value) const {
    const int64_t* ms = std::get_if<int64_t>(&value);
    return DateField(id, ms ? *ms : 0);
}
void DateCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    owner.addField(DateField(id, s.readInt64()));
}
void DateCoder::writeField(const IField& record, Bytes& out) const { writeNumber<int64_t>(record, out); }

void DoubleCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    owner.addField(Field(id, s.readDouble()));
}
void DoubleCoder::writeField(const IField& record, Bytes& out) const { writeNumber<double>(record, out); }

void FloatCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    owner.addField(Field(id, s.readFloat()));
}
void FloatCoder::writeField(const IField& record, Bytes& out) const { writeNumber<float>(record, out); }

void StringCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    owner.addField(Field(id, s.readText()));
}
void StringCoder::writeField(const IField& record, Bytes& out) const {
    const std::string& text = valueFor<std::string>(record);
    appendFieldID(out, record.wireID());
    appendWireText(out, text);
}

IField PasswordCoder::makeField(FieldID id, FieldValue value) const {
    std::string* text = std::get_if<std::string>(&value);
    return PasswordField(id, text ? std::move(*text) : std::string());
}
void PasswordCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    owner.addField(PasswordField(id, s.readText()));
}
void PasswordCoder::writeField(const IField& record, Bytes& out) const {
    const std::string& text = valueFor<std::string>(record);
    appendFieldID(out, record.wireID());
    appendWireText(out, text);
}

void ArrayCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    const std::string text = s.readText();
    s.chargeMemory(
        static_cast<int64_t>((std::count(text.begin(), text.end(), ';') + 1) * sizeof(std::string)));
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(';', start);
        if (end == std::string::npos) {
            parts.emplace_back(text, start);
            break;
        }
        parts.emplace_back(text, start, end - start);
        start = end + 1;
    }
    owner.addField(Field(id, std::move(parts)));
}
void ArrayCoder::writeField(const IField& record, Bytes& out) const {
    const auto& list = valueFor<std::vector<std::string>>(record);
    std::string joined;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i)
            joined += ';';
        joined += list[i];
    }
    appendFieldID(out, record.wireID());
    appendWireText(out, joined);
}

void StringArrayCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    const int32_t count = readCount(s, 2);
    s.chargeMemory(count * static_cast<int64_t>(sizeof(std::string)));
    std::vector<std::string> list;
    list.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        list.push_back(s.readText());
    owner.addField(Field(id, std::move(list)));
}
void StringArrayCoder::writeField(const IField& record, Bytes& out) const {
    const auto& list = valueFor<std::vector<std::string>>(record);
    checkCount(list.size());
    appendFieldID(out, record.wireID());
    appendBigEndian(out, static_cast<int32_t>(list.size()));
    for (const std::string& text : list)
        appendWireText(out, text);
}

void IntArrayCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    const int32_t count = readCount(s, 4);
    s.chargeMemory(count * static_cast<int64_t>(sizeof(int32_t)));
    std::vector<int32_t> list(static_cast<size_t>(count));
    for (auto& v : list)
        v = s.readInt32();
    owner.addField(Field(id, std::move(list)));
}
void IntArrayCoder::writeField(const IField& record, Bytes& out) const {
    const auto& list = valueFor<std::vector<int32_t>>(record);
    checkCount(list.size());
    appendFieldID(out, record.wireID());
    appendBigEndian(out, static_cast<int32_t>(list.size()));
    for (int32_t v : list)
        appendBigEndian(out, v);
}

void LongArrayCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    const int32_t count = readCount(s, 8);
    s.chargeMemory(count * static_cast<int64_t>(sizeof(int64_t)));
    std::vector<int64_t> list(static_cast<size_t>(count));
    for (auto& v : list)
        v = s.readInt64();
    owner.addField(Field(id, std::move(list)));
}
void LongArrayCoder::writeField(const IField& record, Bytes& out) const {
    const auto& list = valueFor<std::vector<int64_t>>(record);
    checkCount(list.size());
    appendFieldID(out, record.wireID());
    appendBigEndian(out, static_cast<int32_t>(list.size()));
    for (int64_t v : list)
        appendBigEndian(out, v);
}

void DataCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    const int64_t start = s.pointer();
    const int32_t length = s.readInt32();
    if (length < 0 || length > s.remaining()) {
        s.setPointer(start);
        throw MessageCoderError::incorrectParsingLenght();
    }
    owner.addField(Field(id, s.readBytes(length)));
}
void DataCoder::writeField(const IField& record, Bytes& out) const {
    const auto& bytes = valueFor<std::vector<uint8_t>>(record);
    checkCount(bytes.size());
    appendFieldID(out, record.wireID());
    appendBigEndian(out, static_cast<int32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void SignatureCoder::readField(FieldID id, DataScanner& s, FieldOwner& owner) const {
    const int64_t start = s.pointer();
    const uint16_t length = s.readUInt16();
    if (length > s.remaining()) {
        s.setPointer(start);
        throw MessageCoderError::incorrectParsingLenght();
    }
    owner.addField(Field(id, s.readBytes(length)));
}
void SignatureCoder::writeField(const IField& record, Bytes& out) const {
    const auto& bytes = valueFor<std::vector<uint8_t>>(record);
    // The length is written as a signed 16-bit number.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        throw MessageCoderError::invalidStringSize();
    appendFieldID(out, record.wireID());
    appendBigEndian(out, static_cast<int16_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void EmptyCoder::readField(FieldID, DataScanner&, FieldOwner&) const {}
void EmptyCoder::writeField(const IField&, Bytes&) const {}

} // namespace quantelo
