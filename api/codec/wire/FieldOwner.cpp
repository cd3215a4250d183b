/*
 * Stores the fields and nested groups of a wire message, finds them by id, and writes them back
 * out as bytes. An owner may start as a kept body, whose records are made the first time something
 * needs them. Records then sit in fields_ or in detached_, and a lookup either scans both
 * backwards or searches index_, which is sorted by id; reading_ and scanned_ say which. Bulk
 * reading runs from beginReading through addField to finishReading, which chooses between the two.
 * Groups are kept apart in holders_, ordered by type, and encoding, size bounds and descriptions
 * descend through them recursively.
 */
#include "codec/wire/FieldOwner.h"

#include "codec/wire/DataScanner.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/Group.h"
#include "codec/wire/MessageCoderError.h"
#include "codec/wire/ProtocolVersionSource.h"
#include "codec/wire/WireWriter.h"
#include "foundation/concurrency/RecyclingAllocator.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <type_traits>
#include <variant>

namespace quantelo {

namespace {

constexpr int64_t kGroupFieldID = 74;      // group, 2-byte length
constexpr int64_t kLongGroupFieldID = 446; // longGroup, 4-byte length

} // namespace

FieldOwner::~FieldOwner() = default;

// ---- blocks

namespace wire {

namespace {
// The recycled block sizes; a larger block comes from the heap.
constexpr size_t kBlockSizes[] = {256, 512, 1024, 2048, 4096};
constexpr size_t kBlockAlign = alignof(std::max_align_t);

template <size_t Size>
using OwnerBlocks = recycling::BlockPool<Size, kBlockAlign>;
} // namespace

// Picks the smallest recycled size that fits, so 300 bytes come from the 512 pool and 0 bytes from
// the 256 pool. Above 4096 the heap serves the request, and operator new may throw.
void* takeBlock(size_t bytes) {
    if (bytes <= kBlockSizes[0])
        return OwnerBlocks<kBlockSizes[0]>::take();
    if (bytes <= kBlockSizes[1])
        return OwnerBlocks<kBlockSizes[1]>::take();
    if (bytes <= kBlockSizes[2])
        return OwnerBlocks<kBlockSizes[2]>::take();
    if (bytes <= kBlockSizes[3])
        return OwnerBlocks<kBlockSizes[3]>::take();
    if (bytes <= kBlockSizes[4])
        return OwnerBlocks<kBlockSizes[4]>::take();
    return ::operator new(bytes);
}

// The size passed here must fall in the same size class as the one given to takeBlock, because the
// block carries no record of its origin. A block taken for 300 bytes and returned as 200 would
// enter the 256 pool, and one taken from the heap must come back with more than 4096.
void giveBlock(void* block, size_t bytes) noexcept {
    if (bytes <= kBlockSizes[0])
        OwnerBlocks<kBlockSizes[0]>::give(block);
    else if (bytes <= kBlockSizes[1])
        OwnerBlocks<kBlockSizes[1]>::give(block);
    else if (bytes <= kBlockSizes[2])
        OwnerBlocks<kBlockSizes[2]>::give(block);
    else if (bytes <= kBlockSizes[3])
        OwnerBlocks<kBlockSizes[3]>::give(block);
    else if (bytes <= kBlockSizes[4])
        OwnerBlocks<kBlockSizes[4]>::give(block);
    else
        ::operator delete(block);
}

} // namespace wire

// ---- a kept body

void FieldOwner::makeRecords() noexcept {
    // The body was checked when it was kept: reading it cannot fail.
    const uint8_t* body = view_;
    const auto size = static_cast<int64_t>(viewSize_);
    // The view is cleared before the scan starts. The reader receives this owner, and fieldByID
    // tests view_, so a view still set would make a call from the reader start the reading again.
    view_ = nullptr;
    viewSize_ = 0;
    viewIDs_ = 0;
    DataScanner scanner(body, static_cast<size_t>(size));
    FieldIDCoders::shared().readFields(scanner, *this, size);
    finishReading();
}

// ---- fields

const IField& FieldOwner::recordAt(uint32_t slot) const noexcept {
    // A slot is a position in one of two containers. The kDetached bit selects detached_, and the
    // remaining bits are the position there.
    return (slot & kDetached) ? detached_[slot & ~kDetached] : fields_[slot];
}

// Keeps index_ sorted with one entry per id, and the latest slot wins. For ids 8, 35, 35 the first
// two are appended; the third fails the test against the back, finds the entry for 35 and changes
// its slot from 1 to 2.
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
    makeRecordsIfViewed();
    // The id is taken before the record is moved from. While reading_ is set nothing is indexed
    // here; finishReading settles the lookup for the whole list at once.
    const int16_t id = static_cast<int16_t>(record.id());
    fields_.push_back(std::move(record));
    if (!reading_)
        noteAdded(id, static_cast<uint32_t>(fields_.size() - 1));
}

// Call this only after the record has been stored: the count tested here and rebuildIndex both
// rely on it being in its container. A small listed record in scanned mode needs no work, since
// the backward scan already finds it.
void FieldOwner::noteAdded(int16_t id, uint32_t slot) {
    if (!scanned_) {
        indexRecord(id, slot);
    } else if (fields_.size() + detached_.size() > kScanLimit || (slot & kDetached)) {
        // Past the limit, or a record stored beside the list after reading
        // (which may share an id with a listed one): from here on, an index.
        scanned_ = false;
        rebuildIndex();
    }
}

// The size of one block holding the records first and the index entries right after them. The
// assertion makes the address after the last record suitable for an IndexEntry, whatever the
// count.
size_t FieldOwner::storageBytes(size_t fieldCount) noexcept {
    static_assert(alignof(IField) % alignof(IndexEntry) == 0);
    return fieldCount * sizeof(IField) + (fieldCount > kScanLimit ? fieldCount * sizeof(IndexEntry) : 0);
}

// The storage must hold at least storageBytes(fieldCount) bytes for the same count, as both use
// the same kScanLimit test to decide whether index space is present. With no fields the storage is
// not touched, so it may be null.
void FieldOwner::beginReading(void* storage, size_t fieldCount) noexcept {
    reading_ = true;
    if (fieldCount == 0)
        return;
    auto* bytes = static_cast<std::byte*>(storage);
    fields_.lend(bytes, fieldCount);
    if (fieldCount > kScanLimit)
        index_.lend(bytes + fieldCount * sizeof(IField), fieldCount);
}

// Does nothing when no reading is open, so a repeated call is harmless. The choice depends on the
// records actually stored, not on the count announced to beginReading.
void FieldOwner::finishReading() {
    if (!reading_)
        return;
    reading_ = false;
    if (fields_.size() + detached_.size() <= kScanLimit) {
        index_.clear();
        scanned_ = true;
    } else {
        rebuildIndex();
    }
}

void FieldOwner::rebuildIndex() {
    index_.clear();
    index_.reserve(fields_.size() + detached_.size());
    // Ids mostly arrive in ascending order: then the index is the list itself.
    bool ascending = true;
    for (size_t i = 0; i < fields_.size(); ++i) {
        const auto id = static_cast<int16_t>(fields_[i].id());
        // The comparison is strict, so a repeated id also clears the flag and sends the list
        // through sorting and removal of duplicates.
        ascending = ascending && (index_.empty() || index_.back().id < id);
        index_.emplace_back(IndexEntry{id, static_cast<uint32_t>(i)});
    }
    for (size_t i = 0; i < detached_.size(); ++i) {
        index_.emplace_back(
            IndexEntry{static_cast<int16_t>(detached_[i].id()), static_cast<uint32_t>(i) | kDetached});
        ascending = false;
    }
    if (ascending)
        return;
    // By id, then by order of addition (detached records after the list; an id
    // is never in both); the last record of each id is the one that counts.
    const auto before = [](const IndexEntry& a, const IndexEntry& b) {
        return a.id != b.id ? a.id < b.id : a.slot < b.slot;
    };
    // There is at least one entry here, since an empty index leaves the flag set and has returned
    // above. That keeps first + 1 within range.
    IndexEntry* first = index_.begin();
    IndexEntry* last = index_.end();
    if (last - first <= 32) {
        // Nearly sorted as a rule: insertion costs little more than a pass.
        for (IndexEntry* it = first + 1; it < last; ++it) {
            const IndexEntry entry = *it;
            IndexEntry* hole = it;
            while (hole > first && before(entry, hole[-1])) {
                *hole = hole[-1];
                --hole;
            }
            *hole = entry;
        }
    } else {
        // An unstable sort is enough: slots are distinct, so no two entries compare equal.
        std::sort(first, last, before);
    }
    // Keeps the last entry of each run of equal ids. Ids 5, 3, 5 sort to (3, slot 1), (5, slot 0),
    // (5, slot 2) and leave slots 1 and 2. The write position never passes the read position, so
    // compacting in place loses no unread entry.
    size_t kept = 0;
    for (size_t i = 0; i < index_.size(); ++i) {
        if (i + 1 < index_.size() && index_[i + 1].id == index_[i].id)
            continue;
        index_[kept++] = index_[i];
    }
    while (index_.size() > kept)
        index_.pop_back();
}

// Stores the record beside the list: lookups find it, but encodeBody walks fields_ only and does
// not write it. Outside reading, the first such record also ends scanned mode.
void FieldOwner::setFieldByID(IField record) {
    makeRecordsIfViewed();
    const int16_t id = static_cast<int16_t>(record.id());
    detached_.push_back(std::move(record));
    if (!reading_)
        noteAdded(id, static_cast<uint32_t>(detached_.size() - 1) | kDetached);
}

// Replaces every field, detached ones included, and leaves the groups alone. The index is built
// whatever the count, so scanned_ must be off; for a repeated id the later record counts.
void FieldOwner::setFields(std::vector<IField> fields) {
    makeRecordsIfViewed();
    fields_.assign(std::move(fields));
    detached_.clear();
    index_.clear();
    reading_ = false;
    scanned_ = false;
    for (size_t i = 0; i < fields_.size(); ++i)
        indexRecord(static_cast<int16_t>(fields_[i].id()), static_cast<uint32_t>(i));
}

void FieldOwner::reserveFields(size_t count) {
    makeRecordsIfViewed();
    fields_.reserve(count);
    index_.reserve(count);
}

// Returns null for an absent id. The pointer refers to the stored record, so do not keep it across
// a change to the fields. Although const, the call can turn a kept body into records, which
// changes the members.
const IField* FieldOwner::fieldByID(FieldID id) const noexcept {
    if (view_ != nullptr) {
        // An id the kept body does not hold is answered without its records.
        if (!(viewIDs_ & idMaskBit(static_cast<uint16_t>(id))))
            return nullptr;
        const_cast<FieldOwner*>(this)->makeRecords();
    }
    if (scanned_ || reading_) {
        // The last record of the id counts; an id is never both in the list
        // and stored beside it.
        for (size_t i = fields_.size(); i-- > 0;)
            if (fields_[i].id() == id)
                return &fields_[i];
        for (size_t i = detached_.size(); i-- > 0;)
            if (detached_[i].id() == id)
                return &detached_[i];
        return nullptr;
    }
    // The index is ordered by signed 16-bit ids, so the key must be narrowed the same way as the
    // ids stored in it.
    const int16_t key = static_cast<int16_t>(id);
    auto it = std::lower_bound(index_.begin(), index_.end(), key,
                               [](const IndexEntry& e, int16_t k) { return e.id < k; });
    if (it == index_.end() || it->id != key)
        return nullptr;
    return &recordAt(it->slot);
}

// Fills many slots in one pass instead of one lookup per id. Entries of out without a matching
// record are left as they were, so the caller must rely on the returned bits or clear out first.
// If ids 35 maps to slot 2 and occurs twice, out[2] is the later record and the result is 4.
uint64_t FieldOwner::collectFields(const uint8_t* slotByID, size_t slotCount,
                                   const IField** out) const noexcept {
    makeRecordsIfViewed();
    uint64_t set = 0;
    auto take = [&](const IField& record) {
        // A negative wire id becomes a huge unsigned number and fails the range test, so one
        // comparison covers both ends.
        const auto raw = static_cast<uint64_t>(record.wireID());
        if (raw < slotCount && slotByID[raw] != kNoSlot) {
            const uint8_t slot = slotByID[raw];
            out[slot] = &record;
            // A slot from 64 up is still stored in out but has no bit in the result; shifting by
            // that much would be undefined.
            if (slot < 64)
                set |= uint64_t{1} << slot;
        }
    };
    // In order of addition, so that a later record of an id replaces an
    // earlier one; an id is never both in the list and stored beside it.
    for (const IField& record : fields_)
        take(record);
    for (const IField& record : detached_)
        take(record);
    return set;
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
    makeRecordsIfViewed();
    auto it = std::lower_bound(holders_.begin(), holders_.end(), type,
                               [](const GroupsHolder& h, int32_t t) { return h.type() < t; });
    return (it == holders_.end() || it->type() != type) ? nullptr : &*it;
}

void FieldOwner::setGroupByID(std::vector<GroupsHolder> holders) {
    makeRecordsIfViewed();
    // Restores the type order that lookups depend on. Holders of equal type keep their given
    // order, and holderForType returns the first of them.
    std::stable_sort(holders.begin(), holders.end(),
                     [](const GroupsHolder& a, const GroupsHolder& b) { return a.type() < b.type(); });
    holders_ = std::move(holders);
}

// The caller shares ownership of the stored group, so what is added to it afterwards becomes part
// of this owner.
std::shared_ptr<Group> FieldOwner::addGroup(int32_t type) {
    makeRecordsIfViewed();
    auto group = std::make_shared<Group>(type);
    holderFor(type).groups().push_back(group);
    return group;
}

void FieldOwner::attachGroup(std::shared_ptr<Group> group) {
    makeRecordsIfViewed();
    // The group must not be null. Its type is read before the pointer is moved away.
    const int32_t type = group->type();
    holderFor(type).groups().push_back(std::move(group));
}

const std::vector<std::shared_ptr<Group>>* FieldOwner::groupsForType(GroupType type) const noexcept {
    const GroupsHolder* holder = holderForType(rawValue(type));
    return holder ? &holder->groups() : nullptr;
}

// ---- encoding

Bytes FieldOwner::encode(int64_t maxFieldID, const ProtocolVersionSource& version) const {
    Bytes out;
    // Only a starting capacity; groups are not counted, and the buffer grows when needed.
    out.reserve(64 + fields_.size() * 12);
    encodeBody(out, maxFieldID, version);
    return out;
}

// Writes the fields in list order, then the groups by ascending type and, within a type, in order
// of addition. The id limit skips single fields and is passed down to nested groups; the group's
// own field id is not tested against it. If a length is refused, the bytes already appended stay
// in out.
void FieldOwner::encodeBody(Bytes& out, int64_t maxFieldID, const ProtocolVersionSource& version) const {
    makeRecordsIfViewed();
    const FieldIDCoders& coders = FieldIDCoders::shared();
    for (const IField& record : fields_) {
        if (record.wireID() > maxFieldID)
            continue;
        coders.coderFor(record.id()).writeField(record, out);
    }
    for (const GroupsHolder& holder : holders_) {
        for (const auto& group : holder.groups()) {
            // Each group asks the version afresh: it may change between groups.
            const bool longForm = version.isAtMost(1, 14);
            wire::appendFieldID(out, longForm ? kLongGroupFieldID : kGroupFieldID);
            wire::appendBigEndian(out, holder.type());
            // The length is unknown until the body is written, so zeros hold its place. Its
            // position is kept as an offset because appending may move the buffer. The
            // placeholder's integer type sets its width, which must match the patch below.
            const size_t lengthAt = out.size();
            if (longForm)
                wire::appendBigEndian(out, int32_t{0});
            else
                wire::appendBigEndian(out, int16_t{0});
            const size_t bodyStart = out.size();
            group->encodeBody(out, maxFieldID, version);
            // Counts the body alone, without id, type or length field, but including the full
            // frames of nested groups. A 300-byte body in the short form replaces the zeros with
            // 01 2C.
            const size_t bodyLength = out.size() - bodyStart;
            // A length that does not fit its field is refused, never truncated.
            if (longForm) {
                if (bodyLength > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
                    throw MessageCoderError::incorrectParsingLenght();
                wire::patchBigEndian32(out, lengthAt, static_cast<uint32_t>(bodyLength));
            } else {
                // The limit is the signed maximum: 32767 bytes pass and 32768 throw.
                if (bodyLength > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
                    throw MessageCoderError::incorrectParsingLenght();
                wire::patchBigEndian16(out, lengthAt, static_cast<uint16_t>(bodyLength));
            }
        }
    }
}

// True if a listed field is a password by kind or secret by id, or if any nested group answers
// true. The search stops at the first hit.
bool FieldOwner::holdsSecret() const noexcept {
    makeRecordsIfViewed();
    for (const IField& record : fields_) {
        if (record.kind() == IField::Kind::password || isSecretField(record.id()))
            return true;
    }
    for (const GroupsHolder& holder : holders_) {
        for (const auto& group : holder.groups()) {
            if (group && group->holdsSecret())
                return true;
        }
    }
    return false;
}

// Lets a caller size a buffer before encoding, without encoding anything. A 10-byte text counts 16
// + 20 + 64 = 100, and a list of three integers 16 + 72 + 64 = 152.
size_t FieldOwner::encodedSizeBound() const noexcept {
    makeRecordsIfViewed();
    // A field's id and lengths take at most 16 bytes; a text at most twice
    // its bytes (a character the wire writes longer) and a compressed value's
    // frame; a number at most 8 bytes, or 24 written as text in a list.
    constexpr size_t kHead = 16;
    constexpr size_t kSlack = 64;
    size_t bound = 0;
    for (const IField& record : fields_) {
        bound += kHead + std::visit(
                             [](const auto& value) -> size_t {
                                 using T = std::decay_t<decltype(value)>;
                                 if constexpr (std::is_same_v<T, std::string> ||
                                               std::is_same_v<T, std::vector<uint8_t>>) {
                                     return 2 * value.size() + kSlack;
                                 } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
                                     size_t texts = kSlack;
                                     for (const std::string& text : value)
                                         texts += 2 * text.size() + 8;
                                     return texts;
                                 } else if constexpr (std::is_same_v<T, std::vector<int32_t>> ||
                                                      std::is_same_v<T, std::vector<int64_t>>) {
                                     return 24 * value.size() + kSlack;
                                 } else {
                                     return 8;
                                 }
                             },
                             record.value());
    }
    for (const GroupsHolder& holder : holders_) {
        for (const auto& group : holder.groups()) {
            // The head covers the group's own id, type and length; the nested call adds its
            // contents.
            bound += kHead + (group ? group->encodedSizeBound() : 0);
        }
    }
    return bound;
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
    makeRecordsIfViewed();
    std::string out = "{";
    appendJoined(out, fields_, "; ", [](const IField& f) { return f.description(); });
    // Written even when there are no fields or no groups, so an empty owner reads "{; }".
    out += "; ";
    appendJoined(out, holders_, ";", [](const GroupsHolder& h) { return h.description(); });
    out += '}';
    return out;
}

std::string FieldOwner::containerFullDescription() const {
    makeRecordsIfViewed();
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

// The type goes before the braces, so an empty group of type 5 reads "5={; }". Nested groups
// repeat the form inside.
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
