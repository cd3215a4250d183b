#include "codec/wire/Message.h"

#include "codec/wire/MessageCoderError.h"
#include "codec/wire/MessageIDFwd.h"
#include "codec/wire/WireWriter.h"

#include <openssl/crypto.h>

#include <limits>

namespace quantelo {

namespace {
constexpr FieldID kMessageTypeField = static_cast<FieldID>(0); // messageType
} // namespace

int16_t Message::type() const noexcept {
    if (type_ != -1)
        return type_;
    const int16_t* field = getIf<int16_t>(kMessageTypeField);
    type_ = field ? *field : int16_t{-1};
    return type_;
}

Bytes Message::encode(int64_t maxFieldID, const ProtocolVersionSource& version) const {
    // Room for the length first, so the body is not copied behind it.
    Bytes out;
    // A message with a secret is written into room it never outgrows: a
    // growth would free a block holding what was written so far.
    const bool secret = holdsSecret();
    out.reserve(secret ? 4 + encodedSizeBound() : 64 + fields().size() * 12);
    out.resize(4);
    try {
        encodeBody(out, maxFieldID, version);
    } catch (...) {
        // What was written of a secret does not go free unwiped.
        if (secret)
            OPENSSL_cleanse(out.data(), out.size());
        throw;
    }
    const size_t bodyLength = out.size() - 4;
    if (bodyLength > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw MessageCoderError::incorrectParsingLenght();
    wire::patchBigEndian32(out, 0, static_cast<uint32_t>(bodyLength));
    return out;
}

std::string Message::description() const { return std::to_string(type()) + "=" + containerDescription(); }

std::string Message::fullDescription() const {
    const int16_t t = type();
    std::string out(messageIDNameOrNone(t));
    out += '[';
    out += std::to_string(t);
    out += "]=";
    out += containerFullDescription();
    return out;
}

} // namespace quantelo
