#pragma once

// Builds received messages for decoder tests: every field stored with exactly
// the width it is given (int8 is an Int8 field, not a number that a coder may
// widen), groups nested to any depth, and a trip through the wire.

#include "codec/wire/FieldID.h"
#include "codec/wire/GroupType.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "foundation/text/ByteBuffer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo::test {

class MessageFactory {
public:
    // A message of `type`: its first field is messageType.
    explicit MessageFactory(MessageID type);
    // A message without a messageType field.
    MessageFactory();

    MessageFactory& int8(FieldID id, std::int8_t value);
    MessageFactory& int16(FieldID id, std::int16_t value);
    MessageFactory& uint16(FieldID id, std::uint16_t value);
    MessageFactory& int32(FieldID id, std::int32_t value);
    MessageFactory& int64(FieldID id, std::int64_t value);
    MessageFactory& float32(FieldID id, float value);
    MessageFactory& float64(FieldID id, double value);
    MessageFactory& boolean(FieldID id, bool value);
    MessageFactory& text(FieldID id, std::string value);
    MessageFactory& data(FieldID id, Bytes value);
    MessageFactory& texts(FieldID id, std::vector<std::string> value);
    MessageFactory& int32s(FieldID id, std::vector<std::int32_t> value);
    MessageFactory& int64s(FieldID id, std::vector<std::int64_t> value);
    // An instant in milliseconds since 1970, as a date record.
    MessageFactory& date(FieldID id, std::int64_t milliseconds);
    // A secret text, as a password record.
    MessageFactory& secret(FieldID id, std::string value);

    // One element of a group of `type` in the message or group being filled,
    // filled by `fill` (which may add groups of its own).
    MessageFactory& group(GroupType type, const std::function<void(MessageFactory&)>& fill);
    // A holder of groups of `type` with no element, as a sender may leave it
    // (no wire frame carries one).
    MessageFactory& emptyGroup(GroupType type);

    // The message (the whole message, also when called inside a group's fill).
    std::shared_ptr<Message> build() const { return root_; }

private:
    MessageFactory(std::shared_ptr<Message> root, FieldOwner& owner)
        : root_(std::move(root)), owner_(&owner) {}

    std::shared_ptr<Message> root_;
    FieldOwner* owner_;
};

// The message as the other side receives it: encoded into a frame and cut
// from the bytes by the connection's decoder. Throws std::runtime_error when
// the frame cannot be made or does not give exactly one message.
std::shared_ptr<Message> throughWire(const Message& message);

// A quote of the given type with every level-1 field set, each at an edge
// of its width (an unsigned 16-bit sub id, a 64-bit tradable id, a negative
// venue).
MessageFactory fullQuote(MessageID type);

} // namespace quantelo::test
