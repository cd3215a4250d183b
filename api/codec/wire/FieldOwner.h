#pragma once

#include "codec/wire/FieldIDFwd.h"
#include "codec/wire/GroupTypeFwd.h"
#include "codec/wire/GroupsHolder.h"
#include "codec/wire/IField.h"
#include "codec/wire/LentArray.h"
#include "codec/wire/ProtocolVersionSource.h"
#include "foundation/text/ByteBuffer.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quantelo {

class Group;

// A container of numbered fields and nested groups: the base of Message and
// Group. Fields are kept flat, in order of addition (duplicates included), with
// a sorted id index for lookups; groups are kept per raw group type, in
// ascending type order. Containers only grow.
//
// A received container is made for reading (Message::createForReading,
// Group::createForReading): its records live in the same allocation as the
// container, sized from the frame, and the index is built once when reading
// ends (finishReading) instead of record by record.
//
// A received message of a frequent type may instead keep its body's bytes
// (FieldOwner::makeView, see MessageDecoder): its records are made from them
// on first use, by any reading or changing call, so reading it answers what a
// message read record by record answers. Until then typed decoders may read
// the bytes in place (viewBody()).
//
// No locks: a container is filled by one thread and then read by one thread at
// a time (making the records of a kept body is part of reading).
class FieldOwner {
public:
    FieldOwner() = default;
    virtual ~FieldOwner();
    FieldOwner(const FieldOwner&) = delete;
    FieldOwner& operator=(const FieldOwner&) = delete;

    // ---- fields

    // Every record in order of addition; encoding and the texts follow it.
    using FieldList = LentArray<IField>;
    const FieldList& fields() const noexcept {
        makeRecordsIfViewed();
        return fields_;
    }
    // Replaces the list; the id lookup is rebuilt from the new list.
    void setFields(std::vector<IField> fields);
    // The record stored under `id` (the one added last), or nullptr.
    const IField* fieldByID(FieldID id) const noexcept;
    // Several lookups in one pass: for every record whose wire id has a slot
    // in `slotByID` (indexed by wire id, `slotCount` entries; kNoSlot for ids
    // not wanted), out[slot] becomes that record, the one added last as with
    // fieldByID. Slots without a record are left as they are. Returns the
    // slots set below 64 as bits (bit n for slot n), so that a caller may
    // leave `out` uninitialised and read only those.
    static constexpr uint8_t kNoSlot = 0xFF;
    uint64_t collectFields(const uint8_t* slotByID, size_t slotCount, const IField** out) const noexcept;
    // Stores a record under its id for lookups only, without adding it to the
    // ordered list (so it is neither encoded nor shown in the texts).
    void setFieldByID(IField record);
    // Appends the record and stores it under its id, replacing an earlier one.
    void addField(IField record);
    // Room for `count` records, to spare reallocations while filling.
    void reserveFields(size_t count);
    // Appends a record built in place (as addField).
    template <typename T, typename... Args>
    void emplaceField(FieldID id, IField::Kind kind, Args&&... args) {
        makeRecordsIfViewed();
        fields_.emplace_back(id, kind, std::in_place_type<T>, std::forward<Args>(args)...);
        if (!reading_)
            noteAdded(static_cast<int16_t>(id), static_cast<uint32_t>(fields_.size() - 1));
    }
    // Ends reading: from here on lookups use an id index, built once from
    // everything read; a small container is searched directly instead.
    void finishReading();

    // The value of `id` when it is exactly of type T, else nullptr / nothing.
    template <typename T>
    const T* getIf(FieldID id) const noexcept {
        const IField* record = fieldByID(id);
        return record ? record->getIf<T>() : nullptr;
    }
    template <typename T>
    std::optional<T> getValue(FieldID id) const {
        if (const T* value = getIf<T>(id))
            return *value;
        return std::nullopt;
    }

    // ---- groups

    // The holders, one per raw group type, in ascending type order.
    const std::vector<GroupsHolder>& groupByID() const noexcept {
        makeRecordsIfViewed();
        return holders_;
    }
    void setGroupByID(std::vector<GroupsHolder> holders);
    const GroupsHolder* holderForType(int32_t type) const noexcept;
    // Makes an empty group of the raw type, files it and hands it out for filling.
    virtual std::shared_ptr<Group> addGroup(int32_t type);
    // Files a finished group under its own type (used by the group reader).
    void attachGroup(std::shared_ptr<Group> group);
    // The groups of a type in order of addition, or nullptr when there is none.
    const std::vector<std::shared_ptr<Group>>* groupsForType(GroupType type) const noexcept;

    // ---- encoding

    // The fields and groups as bytes. Fields with a wire id above maxFieldID are
    // left out (at every level); each group is laid out as `version` answers
    // when it is written. Throws MessageCoderError when a record cannot be
    // written by its coder or a length does not fit its layout.
    virtual Bytes encode(int64_t maxFieldID, const ProtocolVersionSource& version) const;
    // As encode, appending to `out`. On failure `out` holds a partial body.
    void encodeBody(Bytes& out, int64_t maxFieldID, const ProtocolVersionSource& version) const;
    // Whether a record here or in a group holds a secret (isSecretField).
    bool holdsSecret() const noexcept;
    // Bytes the body takes at most, whatever the version: room that an
    // encoding never outgrows, so that no growth leaves a part of it behind.
    size_t encodedSizeBound() const noexcept;

    // ---- texts

    virtual std::string description() const;
    virtual std::string fullDescription() const;
    // The container part of the texts: "{" fields "; " holders "}".
    std::string containerDescription() const;
    std::string containerFullDescription() const;

    // A received container of type Owner (made from `args`) with room for
    // `fieldCount` records in its own allocation, in reading mode.
    template <typename Owner, typename... Args>
    static std::shared_ptr<Owner> makeForReading(size_t fieldCount, Args&&... args);

    // ---- a kept body

    // A received container of type Owner that keeps a copy of the body
    // [body, body + size) in its own allocation, with room for the
    // `recordCount` records reading it makes. The body must be one that
    // reading takes without a failure (FieldIDCoders::scanView), and `ids` the
    // mask of its top-level ids (idMaskBit).
    template <typename Owner>
    static std::shared_ptr<Owner> makeView(const uint8_t* body, size_t size, size_t recordCount,
                                           uint64_t ids);
    // The mask bit of a wire id in a kept body's set of ids.
    static constexpr uint64_t idMaskBit(uint64_t raw) noexcept { return uint64_t{1} << (raw & 63); }
    // The kept body while no record has been made from it; empty otherwise.
    std::span<const uint8_t> viewBody() const noexcept { return {view_, view_ ? viewSize_ : 0}; }
    bool hasView() const noexcept { return view_ != nullptr; }

protected:
    // Bytes to lend for `fieldCount` records and their index.
    static size_t storageBytes(size_t fieldCount) noexcept;
    // Reading mode with the storage of `storageBytes(fieldCount)` bytes at
    // `storage` (aligned for IField), which outlives the container.
    void beginReading(void* storage, size_t fieldCount) noexcept;
    // Makes the records of a kept body, once; a no-op for other containers.
    void makeRecordsIfViewed() const noexcept {
        if (view_ != nullptr) [[unlikely]]
            const_cast<FieldOwner*>(this)->makeRecords();
    }

private:
    struct IndexEntry {
        int16_t id;
        uint32_t slot; // index into fields_, or into detached_ when kDetached is set
    };
    static constexpr uint32_t kDetached = 0x80000000u;

    // Containers of at most this many records are searched directly: a pass
    // over a few ids costs less than sorting them.
    static constexpr size_t kScanLimit = 32;

    void makeRecords() noexcept;
    void rebuildIndex();
    void noteAdded(int16_t id, uint32_t slot);

    void indexRecord(int16_t id, uint32_t slot);
    const IField& recordAt(uint32_t slot) const noexcept;
    GroupsHolder& holderFor(int32_t type);

    FieldList fields_;
    std::vector<IField> detached_;
    LentArray<IndexEntry> index_;
    std::vector<GroupsHolder> holders_;
    const uint8_t* view_ = nullptr; // the kept body, while its records are not made
    uint32_t viewSize_ = 0;
    uint64_t viewIDs_ = 0; // idMaskBit of every top-level id of the kept body
    bool reading_ = false; // records are being read: no index yet
    bool scanned_ = false; // no index: lookups search the records
};

namespace wire {

// Blocks for received containers: small ones come from recycled blocks of a
// few sizes (a quote's message is made and dropped at a high rate), larger
// ones from the heap. giveBlock takes the size takeBlock was asked for.
void* takeBlock(size_t bytes);
void giveBlock(void* block, size_t bytes) noexcept;

// Allocates an object with `extra` bytes after it in the same block and tells
// where they begin. Used once, by std::allocate_shared, for its control block
// with the object inside.
template <typename T>
class TrailingAllocator {
public:
    using value_type = T;

    TrailingAllocator(void** trailing, size_t extra) noexcept : trailing_(trailing), extra_(extra) {}
    template <typename U>
    TrailingAllocator(const TrailingAllocator<U>& other) noexcept
        : trailing_(other.trailing_), extra_(other.extra_) {}

    T* allocate(size_t n) {
        auto* block = static_cast<std::byte*>(takeBlock(head(n) + extra_));
        *trailing_ = block + head(n);
        return reinterpret_cast<T*>(block);
    }
    void deallocate(T* p, size_t n) noexcept { giveBlock(p, head(n) + extra_); }

    template <typename U>
    bool operator==(const TrailingAllocator<U>&) const noexcept {
        return true;
    }

private:
    template <typename U>
    friend class TrailingAllocator;
    static constexpr size_t head(size_t n) noexcept {
        constexpr size_t kAlign = alignof(std::max_align_t);
        return (n * sizeof(T) + kAlign - 1) / kAlign * kAlign;
    }
    void** trailing_;
    size_t extra_;
};

} // namespace wire

template <typename Owner, typename... Args>
std::shared_ptr<Owner> FieldOwner::makeForReading(size_t fieldCount, Args&&... args) {
    void* storage = nullptr;
    auto owner = std::allocate_shared<Owner>(
        wire::TrailingAllocator<Owner>(&storage, storageBytes(fieldCount)), std::forward<Args>(args)...);
    static_cast<FieldOwner&>(*owner).beginReading(storage, fieldCount);
    return owner;
}

template <typename Owner>
std::shared_ptr<Owner> FieldOwner::makeView(const uint8_t* body, size_t size, size_t recordCount,
                                            uint64_t ids) {
    void* storage = nullptr;
    const size_t records = storageBytes(recordCount);
    auto owner = std::allocate_shared<Owner>(wire::TrailingAllocator<Owner>(&storage, records + size));
    FieldOwner& base = *owner;
    base.beginReading(storage, recordCount);
    auto* copy = static_cast<uint8_t*>(storage) + records;
    std::memcpy(copy, body, size);
    base.view_ = copy;
    base.viewSize_ = static_cast<uint32_t>(size);
    base.viewIDs_ = ids;
    return owner;
}

} // namespace quantelo
