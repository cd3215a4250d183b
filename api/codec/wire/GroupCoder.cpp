#include "codec/wire/FieldCoders.h"

#include "codec/wire/CodecLimits.h"
#include "codec/wire/DataScanner.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/Group.h"
#include "codec/wire/MessageCoderError.h"

namespace quantelo {

void GroupCoder::readField(FieldID, DataScanner& scanner, FieldOwner& owner) const {
    const int32_t type = scanner.readInt32();
    const int16_t length = scanner.readInt16();
    readGroupFields(scanner, owner, length, type);
}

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
    scanner.chargeMemory(kGroupMemory);
    const FieldIDCoders& coders = FieldIDCoders::shared();
    auto group = std::make_shared<Group>(type);
    const int64_t end = scanner.pointer() + length;
    scanner.setGroupDepth(depth + 1);
    try {
        while (scanner.pointer() < end)
            coders.readField(scanner, *group);
    } catch (...) {
        scanner.setGroupDepth(depth);
        throw;
    }
    scanner.setGroupDepth(depth);
    if (scanner.pointer() > end)
        throw MessageCoderError::incorrectParsingLenght();
    owner.attachGroup(std::move(group));
}

} // namespace quantelo
