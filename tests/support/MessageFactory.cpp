/*
 * Builds a message by chained calls that each add one field to the current owner: the root message
 * at first, or a group element inside a group's fill. The nested factory for a group shares the
 * same root, so build() gives the whole message at any depth. throughWire() then encodes and
 * decodes such a message, to give what a receiver would hold.
 */
#include "support/MessageFactory.h"

#include "codec/wire/Group.h"
#include "codec/wire/IField.h"
#include "codec/wire/MessageDecoder.h"

#include <stdexcept>

namespace quantelo::test {

MessageFactory::MessageFactory(MessageID type) : MessageFactory() {
    root_->addField(Field(FieldID::messageType, static_cast<std::int16_t>(rawValue(type))));
}

// owner_ is a plain pointer into the message that root_ keeps alive, so it stays valid in copies
// of the factory as well.
MessageFactory::MessageFactory() : root_(std::make_shared<Message>()), owner_(root_.get()) {}

MessageFactory& MessageFactory::int8(FieldID id, std::int8_t value) {
    owner_->addField(Field(id, value));
    return *this;
}
MessageFactory& MessageFactory::int16(FieldID id, std::int16_t value) {
    owner_->addField(Field(id, value));
    return *this;
}
MessageFactory& MessageFactory::uint16(FieldID id, std::uint16_t value) {
    owner_->addField(Field(id, value));
    return *this;
}
MessageFactory& MessageFactory::int32(FieldID id, std::int32_t value) {
    owner_->addField(Field(id, value));
    return *this;
}
MessageFactory& MessageFactory::int64(FieldID id, std::int64_t value) {
    owner_->addField(Field(id, value));
    return *this;
}
MessageFactory& MessageFactory::float32(FieldID id, float value) {
    owner_->addField(Field(id, value));
    return *this;
}
MessageFactory& MessageFactory::float64(FieldID id, double value) {
    owner_->addField(Field(id, value));
    return *this;
}
MessageFactory& MessageFactory::boolean(FieldID id, bool value) {
    owner_->addField(Field(id, value));
    return *this;
}
MessageFactory& MessageFactory::text(FieldID id, std::string value) {
    owner_->addField(Field(id, std::move(value)));
    return *this;
}
MessageFactory& MessageFactory::data(FieldID id, Bytes value) {
    owner_->addField(Field(id, std::move(value)));
    return *this;
}
MessageFactory& MessageFactory::texts(FieldID id, std::vector<std::string> value) {
    owner_->addField(Field(id, std::move(value)));
    return *this;
}
MessageFactory& MessageFactory::int32s(FieldID id, std::vector<std::int32_t> value) {
    owner_->addField(Field(id, std::move(value)));
    return *this;
}
MessageFactory& MessageFactory::int64s(FieldID id, std::vector<std::int64_t> value) {
    owner_->addField(Field(id, std::move(value)));
    return *this;
}
MessageFactory& MessageFactory::date(FieldID id, std::int64_t milliseconds) {
    owner_->addField(DateField(id, milliseconds));
    return *this;
}
MessageFactory& MessageFactory::secret(FieldID id, std::string value) {
    owner_->addField(PasswordField(id, std::move(value)));
    return *this;
}

// The inner factory writes to the new element and lives only during fill; a reference to it must
// not be kept. The outer factory's owner does not change, so fields chained after group() land
// beside the group, not in it.
MessageFactory& MessageFactory::group(GroupType type, const std::function<void(MessageFactory&)>& fill) {
    const std::shared_ptr<Group> element = owner_->addGroup(rawValue(type));
    MessageFactory inner(root_, *element);
    fill(inner);
    return *this;
}

MessageFactory& MessageFactory::emptyGroup(GroupType type) {
    // An existing holder is left alone, so calling this after group() with the same type keeps the
    // elements already added.
    if (!owner_->holderForType(rawValue(type))) {
        // Works on a copy of the holder list, which takes effect only when it is set back.
        auto holders = owner_->groupByID();
        holders.emplace_back(rawValue(type));
        owner_->setGroupByID(std::move(holders));
    }
    return *this;
}

std::shared_ptr<Message> throughWire(const Message& message) {
    const Bytes frame = message.encode(908, startingProtocolVersion());
    MessageDecoder decoder;
    auto result = decoder.decode(frame);
    if (result.error)
        throw std::runtime_error("the frame does not decode");
    // Leftover bytes in the decoder count as a failure too, so a frame whose stated length and
    // content disagree cannot pass as one good message.
    if (result.messages.size() != 1 || decoder.tailSize() != 0)
        throw std::runtime_error("the frame does not give exactly one message");
    return std::move(result.messages.front());
}

// The values show up a wrong width or sign: 65535 read as signed 16-bit gives -1, and
// 5'000'000'001 cut to 32 bits gives 705'032'705. The date ends in 123 ms, so rounding to seconds
// shows as well.
MessageFactory fullQuote(MessageID type) {
    MessageFactory factory(type);
    factory.float64(FieldID::bid, 1.1)
        .float64(FieldID::ask, 1.2)
        .float64(FieldID::bidVolume, 1000)
        .float64(FieldID::askVolume, 2000)
        .date(FieldID::date, 1'700'000'000'123)
        .uint16(FieldID::subID, 65535)
        .int64(FieldID::tradableInstrumentId, 5'000'000'001)
        .int32(FieldID::routeId, 3)
        .int16(FieldID::bidVenue, 11)
        .int16(FieldID::askVenue, -12);
    return factory;
}

} // namespace quantelo::test
