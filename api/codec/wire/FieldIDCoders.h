#pragma once

#include "codec/wire/FieldIDFwd.h"
#include "codec/wire/IFieldCoder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quantelo {

class DataScanner;
class FieldOwner;

// The coder of every wire id 0 ... 908 (`fieldMapping[i]` serves wire id i).
// Built once, on first use, and never changed; read from any thread.
class FieldIDCoders {
public:
    static const FieldIDCoders& shared();

    const std::vector<const IFieldCoder*>& fieldMapping() const noexcept { return fieldMapping_; }

    // The coder of a case: the table entry, or an EmptyCoder for `undefined`
    // and `notSupportedIndex`, which have no entry.
    const IFieldCoder& coderFor(FieldID id) const noexcept;

    // Reads one received field at the scanner: the 2-byte id (taken as signed),
    // then the value through its coder into `owner`. An id without a case, or
    // one of the two markers, throws MessageCoderError::invalidField with it.
    void readField(DataScanner& scanner, FieldOwner& owner) const;
    // readField until the scanner's position reaches `end`.
    void readFields(DataScanner& scanner, FieldOwner& owner, int64_t end) const;

    // How many records reading the body [data, data + size) of a frame or
    // group adds to its ordered field list (group members, compressed content
    // and empty fields add none). Counting stops at the first field that does
    // not fit, which reading then reports.
    size_t countFields(const uint8_t* data, size_t size) const noexcept;

    // What scanView finds in a body.
    struct BodyScan {
        size_t records = 0; // as countFields
        int16_t type = -1;  // the last messageType, -1 without one
        uint64_t ids = 0;   // FieldOwner::idMaskBit of every top-level id
    };
    // Whether the body [data, data + size) of a frame holds only numbers,
    // texts and groups of numbers and texts, each whole inside the body and
    // its group, with ids that have a case: a body that reading takes without
    // a failure, which a message may keep as it is (FieldOwner::makeView).
    // False for any other body (reading it may or may not fail).
    bool scanView(const uint8_t* data, size_t size, BodyScan& scan) const noexcept;
    // What fixes the walk over a scanned body of numbers and texts: where each
    // top-level field begins and its id, and for a text where its length is
    // and that length. A body of the same length with the same 16-bit words at
    // the same places scans the same way.
    struct BodyLayout {
        static constexpr size_t kMaxWords = 24;
        static constexpr size_t kMaxLength = 0xFFFF;
        // 0: no layout (a group, an empty field, more than kMaxWords words, a
        // body longer than kMaxLength, or an empty body).
        size_t words = 0;
        // Where the value of the last messageType begins; 0 without one.
        uint16_t typeAt = 0;
        // The first `words` entries (the rest is left as it is).
        std::array<uint16_t, kMaxWords> at;
        std::array<uint16_t, kMaxWords> word;
    };
    // scanView, and in the same pass the value bytes of the top-level fields a
    // reader wants: for each field whose id is below `slotCount` and whose
    // slots[id] is not FieldOwner::kNoSlot, values[slots[id]] takes its value
    // bytes as wire::WireField::value has them (the last field of an id
    // counts; fields without a layout give none). `values` is left as it may be
    // when the answer is false. When `layout` is given, the same pass records
    // the body's layout in it (left as it may be when the answer is false).
    bool scanViewCollecting(const uint8_t* data, size_t size, BodyScan& scan, const uint8_t* slots,
                            size_t slotCount, const uint8_t** values,
                            BodyLayout* layout = nullptr) const noexcept;

    FieldIDCoders(const FieldIDCoders&) = delete;
    FieldIDCoders& operator=(const FieldIDCoders&) = delete;

private:
    FieldIDCoders();
    void readOne(DataScanner& scanner, FieldOwner& owner) const;
    bool scanBody(const uint8_t* data, size_t size, BodyScan* scan) const noexcept;
    template <bool Collect>
    bool scanBodyWith(const uint8_t* data, size_t size, BodyScan* scan, const uint8_t* slots,
                      size_t slotCount, const uint8_t** values, BodyLayout* layout) const noexcept;
    std::vector<const IFieldCoder*> fieldMapping_;
    // Per wire id: the value bytes of a fixed layout, kVariableBytes for the
    // other layouts, kNotReadBytes for ids that are not read.
    static constexpr uint8_t kVariableBytes = 0;
    static constexpr uint8_t kNotReadBytes = 0xFF;
    uint8_t fixedBytes_[kFieldCoderSlots];
};

} // namespace quantelo
