#include "codec/wire/FieldOwner.h"

#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/Group.h"
#include "codec/wire/MessageCoderError.h"
#include "codec/wire/ProtocolVersionSource.h"
#include "codec/wire/WireWriter.h"

#include <algorithm>
#include <limits>

namespace quantelo {

namespace {

constexpr int64_t kGroupFieldID = 74;      // group, 2-byte length
constexpr int64_t kLongGroupFieldID = 446; // longGroup, 4-byte length

} // namespace

FieldOwner::~FieldOwner() = default;

// ---- fields

const IField& FieldOwner::recordAt(uint32_t slot) const noexcept {
    return (slot & kDetached) ? detached_[slot & ~kDetached] : fields_[slot];
}

void FieldOwner::indexRecord(int16_t id, uint32_t slot) {
    // Records mostly arrive in ascending id order: append without searching.
    if (index_.empty() || index_.back().id < id) {
        index_.push_back({id, slot});
        return;
    }
    auto it = std::lower_bound(index_.begin(), index_.end(), id,
                               [](const IndexEntry& e, int16_t key) { return e.id < key; });
    if (it != index_.end() && it->id == id)
        it->slot = slot;
    else
        index_.insert(it, {id, slot});
}

void FieldOwner::addField(IField record) {
    const int16_t id = static_cast<int16_t>(record.id());
    fields_.push_back(std::move(record));
    indexRecord(id, static_cast<uint32_t>(fields_.size() - 1));
}

void FieldOwner::setFieldByID(IField record) {
    const int16_t id = static_cast<int16_t>(record.id());
    detached_.push_back(std::move(record));
    indexRecord(id, static_cast<uint32_t>(detached_.size() - 1) | kDetached);
}

void FieldOwner::setFields(std::vector<IField> fields) {
    fields_ = std::move(fields);
    detached_.clear();
    index_.clear();
    for (size_t i = 0; i < fields_.size(); ++i)
        indexRecord(static_cast<int16_t>(fields_[i].id()), static_cast<uint32_t>(i));
}

void FieldOwner::reserveFields(size_t count) {
    fields_.reserve(count);
    index_.reserve(count);
}

const IField* FieldOwner::fieldByID(FieldID id) const noexcept {
    const int16_t key = static_cast<int16_t>(id);
    auto it = std::lower_bound(index_.begin(), index_.end(), key,
                               [](const IndexEntry& e, int16_t k) { return e.id < k; });
    if (it == index_.end() || it->id != key)
        return nullptr;
    return &recordAt(it->slot);
}

// ---- groups

GroupsHolder& FieldOwner::holderFor(int32_t type) {
    if (holders_.empty() || holders_.back().type() < type) {
        holders_.emplace_back(type);
        return holders_.back();
    }
    auto it = std::lower_bound(holders_.begin(), holders_.end(), type,
                               [](const GroupsHolder& h, int32_t t) { return h.type() < t; });
    if (it == holders_.end() || it->type() != type)
        it = holders_.emplace(it, type);
    return *it;
}

const GroupsHolder* FieldOwner::holderForType(int32_t type) const noexcept {
    auto it = std::lower_bound(holders_.begin(), holders_.end(), type,
                               [](const GroupsHolder& h, int32_t t) { return h.type() < t; });
    return (it == holders_.end() || it->type() != type) ? nullptr : &*it;
}

void FieldOwner::setGroupByID(std::vector<GroupsHolder> holders) {
    std::stable_sort(holders.begin(), holders.end(),
                     [](const GroupsHolder& a, const GroupsHolder& b) { return a.type() < b.type(); });
    holders_ = std::move(holders);
}

std::shared_ptr<Group> FieldOwner::addGroup(int32_t type) {
    auto group = std::make_shared<Group>(type);
    holderFor(type).groups().push_back(group);
    return group;
}

void FieldOwner::attachGroup(std::shared_ptr<Group> group) {
    const int32_t type = group->type();
    holderFor(type).groups().push_back(std::move(group));
}

const std::vector<std::shared_ptr<Group>>* FieldOwner::groupsForType(GroupType type) const noexcept {
    const GroupsHolder* holder = holderForType(rawValue(type));
    return holder ? &holder->groups() : nullptr;
}

// ---- encoding

Bytes FieldOwner::encode(int64_t maxFieldID) const {
    Bytes out;
    out.reserve(64 + fields_.size() * 12);
    encodeBody(out, maxFieldID);
    return out;
}

void FieldOwner::encodeBody(Bytes& out, int64_t maxFieldID) const {
    const FieldIDCoders& coders = FieldIDCoders::shared();
    for (const IField& record : fields_) {
        if (record.wireID() > maxFieldID)
            continue;
        coders.coderFor(record.id()).writeField(record, out);
    }
    for (const GroupsHolder& holder : holders_) {
        for (const auto& group : holder.groups()) {
            // Each group asks the version afresh: it may change between groups.
            const bool longForm = protocolVersionIsAtMost(1, 14);
            wire::appendFieldID(out, longForm ? kLongGroupFieldID : kGroupFieldID);
            wire::appendBigEndian(out, holder.type());
            const size_t lengthAt = out.size();
            if (longForm)
                wire::appendBigEndian(out, int32_t{0});
            else
                wire::appendBigEndian(out, int16_t{0});
            const size_t bodyStart = out.size();
            group->encodeBody(out, maxFieldID);
            const size_t bodyLength = out.size() - bodyStart;
            // A length that does not fit its field is refused, never truncated.
            if (longForm) {
                if (bodyLength > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
                    throw MessageCoderError::incorrectParsingLenght();
                wire::patchBigEndian32(out, lengthAt, static_cast<uint32_t>(bodyLength));
            } else {
                if (bodyLength > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
                    throw MessageCoderError::incorrectParsingLenght();
                wire::patchBigEndian16(out, lengthAt, static_cast<uint16_t>(bodyLength));
            }
        }
    }
}

// ---- texts

namespace {

// Appends the text of every item, with `separator` between them.
template <typename Items, typename Describe>
void appendJoined(std::string& out, const Items& items, const char* separator, Describe describe) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += separator;
        out += describe(items[i]);
    }
}

} // namespace

std::string FieldOwner::containerDescription() const {
    std::string out = "{";
    appendJoined(out, fields_, "; ", [](const IField& f) { return f.description(); });
    out += "; ";
    appendJoined(out, holders_, ";", [](const GroupsHolder& h) { return h.description(); });
    out += '}';
    return out;
}

std::string FieldOwner::containerFullDescription() const {
    std::string out = "{";
    appendJoined(out, fields_, "; ", [](const IField& f) { return f.fullDescription(); });
    out += "; ";
    appendJoined(out, holders_, ";", [](const GroupsHolder& h) { return h.fullDescription(); });
    out += '}';
    return out;
}

std::string FieldOwner::description() const { return containerDescription(); }
std::string FieldOwner::fullDescription() const { return containerFullDescription(); }

// ---- GroupsHolder, Group

std::string GroupsHolder::description() const {
    std::string out;
    appendJoined(out, groups_, "; ", [](const auto& g) { return g->description(); });
    return out;
}

std::string GroupsHolder::fullDescription() const {
    std::string out;
    appendJoined(out, groups_, "; ", [](const auto& g) { return g->fullDescription(); });
    return out;
}

std::string Group::description() const { return std::to_string(type_) + "=" + containerDescription(); }

std::string Group::fullDescription() const {
    std::string out(groupTypeNameOrNone(type_));
    out += '[';
    out += std::to_string(type_);
    out += "])=";
    out += containerFullDescription();
    return out;
}

} // namespace quantelo
