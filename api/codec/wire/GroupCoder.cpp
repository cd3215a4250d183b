/*
 * Reads a nested group from a received body and files it with the owner being filled. Both
 * readField variants take a raw type and a byte length, 16 or 32 bits wide, then share
 * readGroupFields, which has FieldIDCoders fill a new Group up to the computed end. Nesting depth
 * is kept in the scanner.
 */
#include "codec/wire/FieldCoders.h"

#include "codec/wire/CodecLimits.h"
#include "codec/wire/DataScanner.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/Group.h"
#include "codec/wire/MessageCoderError.h"

#include <algorithm>

namespace quantelo {

void GroupCoder::readField(FieldID, DataScanner& scanner, FieldOwner& owner) const {
    const int32_t type = scanner.readInt32();
    const int16_t length = scanner.readInt16();
    readGroupFields(scanner, owner, length, type);
}

// Writes nothing: groups sit in the owner's holders, not in its records.
void GroupCoder::writeField(const IField&, Bytes&) const {}

void LongGroupCoder::readField(FieldID, DataScanner& scanner, FieldOwner& owner) const {
    const int32_t type = scanner.readInt32();
    const int32_t length = scanner.readInt32();
    readGroupFields(scanner, owner, length, type);
}

void GroupCoder::readGroupFields(DataScanner& scanner, FieldOwner& owner, int32_t length,
                                 int32_t type) const {
    const int depth = scanner.groupDepth();
    if (depth >= kMaxGroupDepth)
        throw MessageCoderError::incorrectParsingLenght();
    // The group, its control block and its place in the holder's list.
    constexpr int64_t kGroupMemory = static_cast<int64_t>(sizeof(Group)) + 64;
    // Charged before allocating, so that empty groups count too.
    scanner.chargeMemory(kGroupMemory);
    const FieldIDCoders& coders = FieldIDCoders::shared();
    const int64_t end = scanner.pointer() + length;
    // The count sizes the group's storage; it looks no further than the bytes remaining, and a
    // zero or negative length gives 0.
    const size_t count =
        length > 0 ? coders.countFields(scanner.data() + scanner.pointer(),
                                        static_cast<size_t>(std::min<int64_t>(length, scanner.remaining())))
                   : 0;
    auto group = FieldOwner::makeForReading<Group>(count, type);
    scanner.setGroupDepth(depth + 1);
    try {
        coders.readFields(scanner, *group, end);
    } catch (...) {
        // Restored on failure as well, so the scanner's depth matches the enclosing group.
        scanner.setGroupDepth(depth);
        throw;
    }
    scanner.setGroupDepth(depth);
    // A field may run past the group's declared end.
    if (scanner.pointer() > end)
        throw MessageCoderError::incorrectParsingLenght();
    group->finishReading();
    owner.attachGroup(std::move(group));
}

} // namespace quantelo
