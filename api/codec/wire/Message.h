#pragma once

#include "codec/wire/FieldOwner.h"

namespace quantelo {

// One whole protocol message.
class Message : public FieldOwner {
public:
    Message() = default;
    // A request of a known type: the stored type is set, the messageType field is not.
    explicit Message(int16_t type) noexcept : type_(type) {}

    // The message type: the stored one, else the messageType field read once
    // (as int16_t) and stored; -1 when there is none. Reading may store, so a
    // message is read by one thread at a time.
    int16_t type() const noexcept;
    // The stored type, -1 while unknown.
    int16_t _type() const noexcept { return type_; }
    void setType(int16_t type) noexcept { type_ = type; }

    // The number the connection gave the message when sending it; 0 before.
    int64_t sequenceID() const noexcept { return sequenceID_; }
    void setSequenceID(int64_t id) noexcept { sequenceID_ = id; }

    // The frame: the body length as 4 big-endian bytes, then the body.
    Bytes encode(int64_t maxFieldID, const ProtocolVersionSource& version) const override;

    // type "=" container text.
    std::string description() const override;
    // name "[" type "]=" long container text.
    std::string fullDescription() const override;

private:
    mutable int16_t type_ = -1;
    int64_t sequenceID_ = 0;
};

} // namespace quantelo
