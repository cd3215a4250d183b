#pragma once

#include <cstdint>
#include <exception>

namespace quantelo {

// The error of the wire codec. Thrown while a message is encoded or decoded;
// the field-carrying kinds (invalidField, incorrectTypeCast) name the protocol
// field id that failed, as a signed number (a received id FF FF is -1).
//  - invalidField: a field id without a coder (received);
//  - incorrectTypeCast: a record whose value its coder cannot write;
//  - incorrectParsingMsgFieldID: message type missing or out of range;
//  - incorrectParsingLenght: a value, group or frame running past its length,
//    a negative length, or a length too large to write;
//  - incorrectDecompression: a compressed field that does not inflate (or
//    inflates past the frame limit), a container without content;
//  - invalidTail: pending bytes over the limit, stray bytes in a container;
//  - invalidStringSize: a text (or signature) too long for its 2-byte length.
struct MessageCoderError : std::exception {
    enum class Kind {
        invalidField,
        incorrectTypeCast,
        incorrectParsingMsgFieldID,
        incorrectParsingLenght,
        incorrectDecompression,
        invalidTail,
        invalidStringSize,
    };

    Kind kind;
    int64_t fieldId = 0;

    explicit MessageCoderError(Kind k, int64_t field = 0) noexcept : kind(k), fieldId(field) {}

    static MessageCoderError invalidField(int64_t field) noexcept {
        return MessageCoderError(Kind::invalidField, field);
    }
    static MessageCoderError incorrectTypeCast(int64_t field) noexcept {
        return MessageCoderError(Kind::incorrectTypeCast, field);
    }
    static MessageCoderError incorrectParsingMsgFieldID() noexcept {
        return MessageCoderError(Kind::incorrectParsingMsgFieldID);
    }
    static MessageCoderError incorrectParsingLenght() noexcept {
        return MessageCoderError(Kind::incorrectParsingLenght);
    }
    static MessageCoderError incorrectDecompression() noexcept {
        return MessageCoderError(Kind::incorrectDecompression);
    }
    static MessageCoderError invalidTail() noexcept { return MessageCoderError(Kind::invalidTail); }
    static MessageCoderError invalidStringSize() noexcept {
        return MessageCoderError(Kind::invalidStringSize);
    }

    const char* what() const noexcept override {
        switch (kind) {
        case Kind::invalidField: return "MessageCoderError.invalidField";
        case Kind::incorrectTypeCast: return "MessageCoderError.incorrectTypeCast";
        case Kind::incorrectParsingMsgFieldID: return "MessageCoderError.incorrectParsingMsgFieldID";
        case Kind::incorrectParsingLenght: return "MessageCoderError.incorrectParsingLenght";
        case Kind::incorrectDecompression: return "MessageCoderError.incorrectDecompression";
        case Kind::invalidTail: return "MessageCoderError.invalidTail";
        case Kind::invalidStringSize: return "MessageCoderError.invalidStringSize";
        }
        return "MessageCoderError";
    }

    friend bool operator==(const MessageCoderError& a, const MessageCoderError& b) noexcept {
        return a.kind == b.kind && a.fieldId == b.fieldId;
    }
};

} // namespace quantelo
