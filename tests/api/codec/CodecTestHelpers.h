/*
 * Turns hex text into bytes and back for the codec tests, and runs bare message bodies through the
 * shared coder table. A body starts directly with a field id, without the length that precedes it
 * in a frame.
 */
#pragma once

#include "codec/wire/DataScanner.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/Message.h"
#include "codec/wire/ProtocolVersionSource.h"

#include <cctype>
#include <memory>
#include <string>
#include <string_view>

namespace quantelo::codectest {

// "00 4A 01" -> bytes (spaces ignored).
inline Bytes hex(std::string_view text) {
    Bytes out;
    // -1 means no digit is waiting for its partner. For 4A, 4 is held first, then 4 * 16 + 10
    // gives 74.
    int high = -1;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        const int nibble = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = nibble;
        } else {
            out.push_back(static_cast<uint8_t>(high * 16 + nibble));
            high = -1;
        }
    }
    return out;
}

inline std::string toHex(const Bytes& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i)
            out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

inline Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Reads a message body (fields one after another) into `message`.
inline void readBody(const Bytes& body, FieldOwner& owner) {
    DataScanner scanner(body);
    while (!scanner.atEnd())
        FieldIDCoders::shared().readField(scanner, owner);
}

// An exception from readBody destroys the message, so a test that inspects one after a failure
// calls readBody on its own Message.
inline std::unique_ptr<Message> decodeBody(const Bytes& body) {
    auto message = std::make_unique<Message>();
    readBody(body, *message);
    return message;
}

} // namespace quantelo::codectest
