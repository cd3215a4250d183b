#pragma once

#include "codec/wire/FieldIDFwd.h"
#include "codec/wire/GroupTypeFwd.h"
#include "codec/wire/GroupsHolder.h"
#include "codec/wire/IField.h"
#include "foundation/text/ByteBuffer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class Group;

// A container of numbered fields and nested groups: the base of Message and
// Group. Fields are kept flat, in order of addition (duplicates included), with
// a sorted id index for lookups; groups are kept per raw group type, in
// ascending type order. Containers only grow.
//
// No locks: a container is filled by one thread and then read by one thread at
// a time.
class FieldOwner {
public:
    FieldOwner() = default;
    virtual ~FieldOwner();
    FieldOwner(const FieldOwner&) = delete;
    FieldOwner& operator=(const FieldOwner&) = delete;

    // ---- fields

    // Every record in order of addition; encoding and the texts follow it.
    const std::vector<IField>& fields() const noexcept { return fields_; }
    // Replaces the list; the id lookup is rebuilt from the new list.
    void setFields(std::vector<IField> fields);
    // The record stored under `id` (the one added last), or nullptr.
    const IField* fieldByID(FieldID id) const noexcept;
    // Stores a record under its id for lookups only, without adding it to the
    // ordered list (so it is neither encoded nor shown in the texts).
    void setFieldByID(IField record);
    // Appends the record and stores it under its id, replacing an earlier one.
    void addField(IField record);
    // Room for `count` records, to spare reallocations while filling.
    void reserveFields(size_t count);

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
    const std::vector<GroupsHolder>& groupByID() const noexcept { return holders_; }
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
    // left out (at every level). Throws MessageCoderError when a record cannot be
    // written by its coder or a length does not fit its layout.
    virtual Bytes encode(int64_t maxFieldID) const;
    // As encode, appending to `out`. On failure `out` holds a partial body.
    void encodeBody(Bytes& out, int64_t maxFieldID) const;

    // ---- texts

    virtual std::string description() const;
    virtual std::string fullDescription() const;
    // The container part of the texts: "{" fields "; " holders "}".
    std::string containerDescription() const;
    std::string containerFullDescription() const;

private:
    struct IndexEntry {
        int16_t id;
        uint32_t slot; // index into fields_, or into detached_ when kDetached is set
    };
    static constexpr uint32_t kDetached = 0x80000000u;

    void indexRecord(int16_t id, uint32_t slot);
    const IField& recordAt(uint32_t slot) const noexcept;
    GroupsHolder& holderFor(int32_t type);

    std::vector<IField> fields_;
    std::vector<IField> detached_;
    std::vector<IndexEntry> index_;
    std::vector<GroupsHolder> holders_;
};

} // namespace quantelo
