/*
 * Builds byte frames for decoder tests, from whole messages through the real encoder or from raw
 * bytes through rawFrame, which can therefore also produce bodies that no message would encode to.
 */
#pragma once

#include "codec/wire/FieldID.h"
#include "codec/wire/IField.h"
#include "codec/wire/Message.h"
#include "foundation/text/ByteBuffer.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace quantelo::test {

// Frames for decoder tests, built with the message model's own encoder.
inline std::shared_ptr<Message> makeMessage(int16_t type, std::initializer_list<IField> fields = {}) {
    auto m = std::make_shared<Message>();
    // The type record goes in first, so it precedes the other fields in the message.
    m->addField(Field(FieldID::messageType, type));
    for (const IField& f : fields) {
        m->addField(f);
    }
    return m;
}

inline Bytes frameOf(const Message& m) { return m.encode(909, startingProtocolVersion()); }

inline Bytes frameOf(int16_t type, std::initializer_list<IField> fields = {}) {
    return frameOf(*makeMessage(type, fields));
}

// A compressed container (type 432) of the given frames.
inline Bytes containerOf(const Bytes& content) {
    return frameOf(432, {Field(FieldID::compressedData, content)});
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

inline Bytes bigEndian32(int32_t v) {
    // The shifts work on the unsigned value and each cast keeps the low eight bits: 300 gives 0,
    // 0, 1, 44, and -1 gives four bytes of 255.
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8),
            static_cast<uint8_t>(u)};
}

// A frame of raw body bytes.
inline Bytes rawFrame(const Bytes& body) {
    // The prefix counts the body alone, without its own four bytes, so an empty body gives a frame
    // of four zero bytes.
    return concat({bigEndian32(static_cast<int32_t>(body.size())), body});
}

} // namespace quantelo::test
