#include "codec/wire/FieldIDCoders.h"

#include "codec/wire/DataScanner.h"
#include "codec/wire/FieldCoders.h"
#include "codec/wire/FieldIDTableData.h"
#include "codec/wire/FieldOwner.h"
#include "codec/wire/MessageCoderError.h"

namespace quantelo {

namespace {

// The coders are stateless: one object per class serves every wire id of its layout.
const BoolCoder kBool;
const ByteCoder kByte;
const ShortCoder kShort;
const UShortCoder kUShort;
const Int32Coder kInt32;
const LongCoder kLong;
const DateCoder kDate;
const DoubleCoder kDouble;
const FloatCoder kFloat;
const StringCoder kString;
const PasswordCoder kPassword;
const ArrayCoder kArray;
const StringArrayCoder kStringArray;
const IntArrayCoder kIntArray;
const LongArrayCoder kLongArray;
const DataCoder kData;
const SignatureCoder kSignature;
const CompressedCoder kCompressed;
const GroupCoder kGroup;
const LongGroupCoder kLongGroup;
const EmptyCoder kEmpty;

const IFieldCoder* coderOfKind(CoderKind kind) noexcept {
    switch (kind) {
    case CoderKind::empty: return &kEmpty;
    case CoderKind::boolean: return &kBool;
    case CoderKind::int8: return &kByte;
    case CoderKind::int16: return &kShort;
    case CoderKind::uint16: return &kUShort;
    case CoderKind::int32: return &kInt32;
    case CoderKind::int64: return &kLong;
    case CoderKind::date: return &kDate;
    case CoderKind::float64: return &kDouble;
    case CoderKind::float32: return &kFloat;
    case CoderKind::string: return &kString;
    case CoderKind::password: return &kPassword;
    case CoderKind::joinedStrings: return &kArray;
    case CoderKind::stringArray: return &kStringArray;
    case CoderKind::int32Array: return &kIntArray;
    case CoderKind::int64Array: return &kLongArray;
    case CoderKind::data: return &kData;
    case CoderKind::signature: return &kSignature;
    case CoderKind::compressed: return &kCompressed;
    case CoderKind::group: return &kGroup;
    case CoderKind::longGroup: return &kLongGroup;
    }
    return &kEmpty;
}

} // namespace

static_assert(fieldtable::kCoderCount == kFieldCoderSlots);

FieldIDCoders::FieldIDCoders() {
    fieldMapping_.reserve(kFieldCoderSlots);
    for (int wireID = 0; wireID < kFieldCoderSlots; ++wireID)
        fieldMapping_.push_back(coderOfKind(fieldtable::kCoderByWireID[wireID]));
}

const FieldIDCoders& FieldIDCoders::shared() {
    // Built once, thread-safe (function-local static).
    static const FieldIDCoders instance;
    return instance;
}

const IFieldCoder& FieldIDCoders::coderFor(FieldID id) const noexcept {
    const int64_t raw = rawValue(id);
    if (raw < 0 || raw >= kFieldCoderSlots)
        return kEmpty;
    return *fieldMapping_[static_cast<size_t>(raw)];
}

void FieldIDCoders::readField(DataScanner& scanner, FieldOwner& owner) const {
    // A record in its owner's list and its index entry, with room for the
    // lists' growth.
    constexpr int64_t kRecordMemory = 2 * static_cast<int64_t>(sizeof(IField) + sizeof(int64_t));
    const int16_t raw = scanner.readInt16();
    if (!isTransmittedFieldID(raw))
        throw MessageCoderError::invalidField(raw);
    scanner.chargeMemory(kRecordMemory);
    fieldMapping_[static_cast<size_t>(raw)]->readField(static_cast<FieldID>(raw), scanner, owner);
}

} // namespace quantelo
