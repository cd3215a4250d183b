#pragma once

#include <exception>

namespace quantelo {

// The error of the wire codec. Thrown while a message is encoded or decoded;
// the field-carrying kinds name the protocol field id that failed.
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
    int fieldId = 0;

    explicit MessageCoderError(Kind k, int field = 0) noexcept : kind(k), fieldId(field) {}

    static MessageCoderError invalidField(int field) noexcept { return MessageCoderError(Kind::invalidField, field); }
    static MessageCoderError incorrectTypeCast(int field) noexcept { return MessageCoderError(Kind::incorrectTypeCast, field); }
    static MessageCoderError incorrectParsingMsgFieldID() noexcept { return MessageCoderError(Kind::incorrectParsingMsgFieldID); }
    static MessageCoderError incorrectParsingLenght() noexcept { return MessageCoderError(Kind::incorrectParsingLenght); }
    static MessageCoderError incorrectDecompression() noexcept { return MessageCoderError(Kind::incorrectDecompression); }
    static MessageCoderError invalidTail() noexcept { return MessageCoderError(Kind::invalidTail); }
    static MessageCoderError invalidStringSize() noexcept { return MessageCoderError(Kind::invalidStringSize); }

    const char* what() const noexcept override
    {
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

    friend bool operator==(const MessageCoderError& a, const MessageCoderError& b) noexcept
    {
        return a.kind == b.kind && a.fieldId == b.fieldId;
    }
};

} // namespace quantelo
