#include "codec/wire/FieldIDCoders.h"

#include "codec/wire/DataScanner.h"
#include "codec/wire/FieldCoders.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/FieldIDTableData.h"
#include "codec/wire/FieldOwner.h"
#include "codec/wire/MessageCoderError.h"
#include "codec/wire/WireFields.h"

#include <bit>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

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
    // Value bytes of the fixed layouts, by kind; 0 for the others.
    static constexpr uint8_t kFixedBytes[] = {0, 1, 1, 2, 2, 4, 8, 8, 8, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    static_assert(std::size(kFixedBytes) == static_cast<size_t>(CoderKind::longGroup) + 1);
    for (int wireID = 0; wireID < kFieldCoderSlots; ++wireID) {
        const CoderKind kind = fieldtable::kCoderByWireID[wireID];
        fieldMapping_.push_back(coderOfKind(kind));
        fixedBytes_[wireID] =
            isTransmittedFieldID(wireID) ? kFixedBytes[static_cast<size_t>(kind)] : kNotReadBytes;
    }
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

inline void FieldIDCoders::readOne(DataScanner& scanner, FieldOwner& owner) const {
    // A record in its owner's list and its index entry, with room for the
    // lists' growth (charged only inside containers, see DataScanner::setBudget).
    constexpr int64_t kRecordMemory = 2 * static_cast<int64_t>(sizeof(IField) + sizeof(int64_t));
    const int16_t raw = scanner.readInt16();
    if (!isTransmittedFieldID(raw))
        throw MessageCoderError::invalidField(raw);
    scanner.chargeMemory(kRecordMemory);
    const auto id = static_cast<FieldID>(raw);
    using Kind = IField::Kind;
    // The simple layouts are read here, without a call through the coder; the
    // rest go to their coder class (final, so not through the table).
    switch (fieldtable::kCoderByWireID[raw]) {
    case CoderKind::empty: return;
    case CoderKind::boolean: owner.emplaceField<bool>(id, Kind::field, scanner.readUInt8() == 1); return;
    case CoderKind::int8: owner.emplaceField<int8_t>(id, Kind::field, scanner.readInt8()); return;
    case CoderKind::int16: owner.emplaceField<int16_t>(id, Kind::field, scanner.readInt16()); return;
    case CoderKind::uint16: owner.emplaceField<uint16_t>(id, Kind::field, scanner.readUInt16()); return;
    case CoderKind::int32: owner.emplaceField<int32_t>(id, Kind::field, scanner.readInt32()); return;
    case CoderKind::int64: owner.emplaceField<int64_t>(id, Kind::field, scanner.readInt64()); return;
    case CoderKind::date: owner.emplaceField<int64_t>(id, Kind::date, scanner.readInt64()); return;
    case CoderKind::float64: owner.emplaceField<double>(id, Kind::field, scanner.readDouble()); return;
    case CoderKind::float32: owner.emplaceField<float>(id, Kind::field, scanner.readFloat()); return;
    case CoderKind::string: owner.emplaceField<std::string>(id, Kind::field, scanner.readTextView()); return;
    case CoderKind::password:
        owner.emplaceField<std::string>(id, Kind::password, scanner.readTextView());
        return;
    case CoderKind::joinedStrings: kArray.readField(id, scanner, owner); return;
    case CoderKind::stringArray: kStringArray.readField(id, scanner, owner); return;
    case CoderKind::int32Array: kIntArray.readField(id, scanner, owner); return;
    case CoderKind::int64Array: kLongArray.readField(id, scanner, owner); return;
    case CoderKind::data: kData.readField(id, scanner, owner); return;
    case CoderKind::signature: kSignature.readField(id, scanner, owner); return;
    case CoderKind::compressed: kCompressed.readField(id, scanner, owner); return;
    case CoderKind::group: kGroup.readField(id, scanner, owner); return;
    case CoderKind::longGroup: kLongGroup.readField(id, scanner, owner); return;
    }
}

void FieldIDCoders::readField(DataScanner& scanner, FieldOwner& owner) const { readOne(scanner, owner); }

void FieldIDCoders::readFields(DataScanner& scanner, FieldOwner& owner, int64_t end) const {
    if (scanner.chargesMemory()) {
        while (scanner.pointer() < end)
            readOne(scanner, owner);
        return;
    }
    // A record of a fixed layout whose id and value lie whole inside the
    // scanner's bytes is read here with one bounds check, from a local cursor;
    // everything else (texts, lists, groups, ids that fail) goes through
    // readOne, which reports failures exactly as it always does.
    const uint8_t* const data = scanner.data();
    const int64_t size = scanner.size();
    int64_t at = scanner.pointer();
    using Kind = IField::Kind;
    while (at < end) {
        if (at >= 0 && size - at >= 2) {
            const uint8_t* p = data + at;
            const auto raw = static_cast<uint16_t>(p[0] << 8 | p[1]);
            const uint8_t fixed = raw < kFieldCoderSlots ? fixedBytes_[raw] : kNotReadBytes;
            if (fixed != kVariableBytes && fixed != kNotReadBytes && size - at - 2 >= fixed) {
                const auto id = static_cast<FieldID>(raw);
                p += 2;
                // Each case moves the cursor by its own constant, not by the
                // width read from the table: the next record's bytes can then
                // be read before this one's width is known.
                switch (fieldtable::kCoderByWireID[raw]) {
                case CoderKind::boolean:
                    owner.emplaceField<bool>(id, Kind::field, p[0] == 1);
                    at += 3;
                    continue;
                case CoderKind::int8:
                    owner.emplaceField<int8_t>(id, Kind::field, static_cast<int8_t>(p[0]));
                    at += 3;
                    continue;
                case CoderKind::int16:
                    owner.emplaceField<int16_t>(id, Kind::field,
                                                static_cast<int16_t>(wire::detail::loadBig<uint16_t>(p)));
                    at += 4;
                    continue;
                case CoderKind::uint16:
                    owner.emplaceField<uint16_t>(id, Kind::field, wire::detail::loadBig<uint16_t>(p));
                    at += 4;
                    continue;
                case CoderKind::int32:
                    owner.emplaceField<int32_t>(id, Kind::field,
                                                static_cast<int32_t>(wire::detail::loadBig<uint32_t>(p)));
                    at += 6;
                    continue;
                case CoderKind::float32:
                    owner.emplaceField<float>(id, Kind::field,
                                              std::bit_cast<float>(wire::detail::loadBig<uint32_t>(p)));
                    at += 6;
                    continue;
                case CoderKind::int64:
                    owner.emplaceField<int64_t>(id, Kind::field,
                                                static_cast<int64_t>(wire::detail::loadBig<uint64_t>(p)));
                    at += 10;
                    continue;
                case CoderKind::date:
                    owner.emplaceField<int64_t>(id, Kind::date,
                                                static_cast<int64_t>(wire::detail::loadBig<uint64_t>(p)));
                    at += 10;
                    continue;
                case CoderKind::float64:
                    owner.emplaceField<double>(id, Kind::field,
                                               std::bit_cast<double>(wire::detail::loadBig<uint64_t>(p)));
                    at += 10;
                    continue;
                default: break;
                }
            }
        }
        scanner.setPointer(at);
        readOne(scanner, owner);
        at = scanner.pointer();
    }
    scanner.setPointer(at);
}

namespace {

uint64_t bigEndianAt(const uint8_t* p, size_t bytes) noexcept {
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; ++i)
        value = (value << 8) | p[i];
    return value;
}

} // namespace

size_t FieldIDCoders::countFields(const uint8_t* data, size_t size) const noexcept {
    size_t count = 0;
    size_t at = 0;
    while (size - at >= 2) {
        // Unsigned: a negative id lands past the table as well.
        const auto raw = static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
        if (raw >= kFieldCoderSlots)
            break;
        at += 2;
        const size_t left = size - at;
        const uint8_t fixed = fixedBytes_[raw];
        if (fixed != kVariableBytes) {
            if (fixed == kNotReadBytes)
                break;
            ++count;
            if (fixed > left)
                break;
            at += fixed;
            continue;
        }
        // Bytes of a value with a length of `prefix` bytes after `offset`
        // bytes; 0 when the length does not fit or is negative.
        auto prefixed = [&](size_t offset, size_t prefix) -> size_t {
            if (left < offset + prefix)
                return 0;
            const uint64_t length = bigEndianAt(data + at + offset, prefix);
            if (prefix == 4 && (length & 0x80000000u))
                return 0;
            return offset + prefix + static_cast<size_t>(length);
        };
        size_t bytes = 0;
        bool record = true;
        const CoderKind kind = fieldtable::kCoderByWireID[raw];
        switch (kind) {
        case CoderKind::empty: record = false; break;
        case CoderKind::boolean:
        case CoderKind::int8: bytes = 1; break;
        case CoderKind::int16:
        case CoderKind::uint16: bytes = 2; break;
        case CoderKind::int32:
        case CoderKind::float32: bytes = 4; break;
        case CoderKind::int64:
        case CoderKind::date:
        case CoderKind::float64: bytes = 8; break;
        case CoderKind::string:
        case CoderKind::password:
        case CoderKind::joinedStrings:
        case CoderKind::signature: bytes = prefixed(0, 2); break;
        case CoderKind::data: bytes = prefixed(0, 4); break;
        case CoderKind::compressed:
            record = false; // stored beside the list
            bytes = prefixed(0, 4);
            bytes = bytes ? bytes + 1 : 0; // the algorithm byte
            break;
        case CoderKind::group:
            record = false;
            bytes = left >= 6 && !(data[at + 4] & 0x80) ? prefixed(4, 2) : 0;
            break;
        case CoderKind::longGroup:
            record = false;
            bytes = prefixed(4, 4);
            break;
        case CoderKind::int32Array:
        case CoderKind::int64Array:
            if (left >= 4 && !(data[at] & 0x80))
                bytes = 4 + static_cast<size_t>(bigEndianAt(data + at, 4)) *
                                (kind == CoderKind::int32Array ? 4 : 8);
            break;
        case CoderKind::stringArray:
            if (left >= 4 && !(data[at] & 0x80)) {
                auto n = static_cast<size_t>(bigEndianAt(data + at, 4));
                bytes = 4;
                while (n-- > 0 && left >= bytes + 2)
                    bytes += 2 + static_cast<size_t>(bigEndianAt(data + at + bytes, 2));
            }
            break;
        }
        if (record)
            ++count;
        if ((bytes == 0 && kind != CoderKind::empty) || bytes > left)
            break; // reading fails here
        at += bytes;
    }
    return count;
}

bool FieldIDCoders::scanView(const uint8_t* data, size_t size, BodyScan& scan) const noexcept {
    scan = BodyScan{};
    return scanBody(data, size, &scan);
}

bool FieldIDCoders::scanViewCollecting(const uint8_t* data, size_t size, BodyScan& scan, const uint8_t* slots,
                                       size_t slotCount, const uint8_t** values,
                                       BodyLayout* layout) const noexcept {
    scan = BodyScan{};
    return scanBodyWith<true>(data, size, &scan, slots, slotCount, values, layout);
}

bool FieldIDCoders::scanBody(const uint8_t* data, size_t size, BodyScan* scan) const noexcept {
    return scanBodyWith<false>(data, size, scan, nullptr, 0, nullptr, nullptr);
}

template <bool Collect>
bool FieldIDCoders::scanBodyWith(const uint8_t* data, size_t size, BodyScan* scan, const uint8_t* slots,
                                 size_t slotCount, const uint8_t** values,
                                 BodyLayout* layout) const noexcept {
    // `scan` is null inside a group: its records are the group's, and groups
    // do not nest here. The fixed-width fields go by their width, each moving
    // by its own constant, so that the next id can be read before this one's
    // width is known. The findings are kept in locals (the bytes may alias
    // `scan`) and stored at the end.
    BodyScan found;
    // The layout is recorded while every field is a number or a text: each
    // id, and each text's length, as a word at its place.
    bool recordsLayout = Collect && layout != nullptr && size <= BodyLayout::kMaxLength;
    size_t words = 0;
    [[maybe_unused]] const auto recordWord = [&](size_t where, uint16_t word) {
        if (!recordsLayout)
            return;
        if (words == BodyLayout::kMaxWords) {
            recordsLayout = false; // more words than a layout holds
            return;
        }
        layout->at[words] = static_cast<uint16_t>(where);
        layout->word[words] = word;
        ++words;
    };
    uint16_t typeAt = 0;
    size_t at = 0;
    while (at < size) {
        if (size - at < 2)
            return false;
        const auto raw = static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
        if (raw >= kFieldCoderSlots)
            return false;
        if constexpr (Collect)
            recordWord(at, raw);
        at += 2;
        const size_t left = size - at;
        // Where this field's value bytes go, when a reader wants them (only
        // top-level fields: `scan` is null inside a group).
        const uint8_t** wanted = nullptr;
        if constexpr (Collect) {
            if (raw < slotCount && slots[raw] != FieldOwner::kNoSlot)
                wanted = values + slots[raw];
        }
        switch (fixedBytes_[raw]) {
        case 1:
            if (left < 1)
                return false;
            at += 1;
            break;
        case 2:
            if (left < 2)
                return false;
            if (raw == static_cast<uint16_t>(FieldID::messageType)) { // an int16
                found.type = static_cast<int16_t>(bigEndianAt(data + at, 2));
                typeAt = static_cast<uint16_t>(at);
            }
            at += 2;
            break;
        case 4:
            if (left < 4)
                return false;
            at += 4;
            break;
        case 8:
            if (left < 8)
                return false;
            at += 8;
            break;
        case kVariableBytes: {
            const CoderKind kind = fieldtable::kCoderByWireID[raw];
            if (kind == CoderKind::string || kind == CoderKind::password) {
                if (left < 2)
                    return false;
                const size_t bytes = 2 + static_cast<size_t>(bigEndianAt(data + at, 2));
                if (bytes > left)
                    return false;
                if constexpr (Collect) {
                    if (wanted != nullptr)
                        *wanted = data + at + 2;
                    wanted = nullptr;
                    // Its length fixes where the next field begins.
                    recordWord(at, static_cast<uint16_t>(bytes - 2));
                }
                at += bytes;
                break;
            }
            if constexpr (Collect)
                recordsLayout = false; // a group or an empty field
            if (kind == CoderKind::group || kind == CoderKind::longGroup) {
                const size_t prefix = kind == CoderKind::group ? 2 : 4;
                if (scan == nullptr || left < 4 + prefix || (data[at + 4] & 0x80))
                    return false;
                const auto length = static_cast<size_t>(bigEndianAt(data + at + 4, prefix));
                if (length > left - 4 - prefix || !scanBody(data + at + 4 + prefix, length, nullptr))
                    return false;
                if constexpr (Collect) {
                    if (wanted != nullptr)
                        *wanted = data + at + 4 + prefix;
                }
                at += 4 + prefix + length;
            } else if (kind != CoderKind::empty) {
                return false;
            }
            found.ids |= FieldOwner::idMaskBit(raw);
            continue; // a group or an empty field: no record
        }
        default: return false; // an id that is not read
        }
        if constexpr (Collect) {
            // A fixed layout: its value bytes end where `at` now is.
            if (wanted != nullptr)
                *wanted = data + at - fixedBytes_[raw];
        }
        found.ids |= FieldOwner::idMaskBit(raw);
        ++found.records;
    }
    if (scan != nullptr)
        *scan = found;
    if constexpr (Collect) {
        if (layout != nullptr) {
            layout->words = recordsLayout ? words : 0;
            layout->typeAt = typeAt;
        }
    }
    return true;
}

} // namespace quantelo
