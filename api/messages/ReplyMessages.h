#pragma once

// Three general replies of the servers: the business reject, which any
// connection can receive in answer to any request, the broker's branding rules
// and a file sent on request.

#include "foundation/text/ByteBuffer.h"
#include "messages/IMessage.h"
#include "protocol/KXEBusinessReject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

namespace quantelo {

// The server's refusal of a request.
class RejectMessage : public IMessage {
public:
    // The id the server gives with the reject.
    std::int64_t messageId = 0;
    std::int64_t sequenceId = 0;
    // The number of the request the reject answers.
    std::int32_t requestId = 0;
    // The server's text of the reject.
    std::string comment;
    KXEBusinessReject errorCode = KXEBusinessReject::ZANDOR_UNKNOWN_ERROR;
};

// The broker's branding rules.
class BrandingRulesResponse : public IMessage {
public:
    std::optional<std::int32_t> brandingID;
    std::optional<std::string> name;
    std::optional<std::string> overview;
    // Rule name to rule value.
    std::unordered_map<std::string, std::string> rulesMap;
};

// A file, or the answer to a file request.
class FileMessage : public IMessage {
public:
    // The number of the file request this answers.
    std::int32_t requestID = 0;
    std::optional<std::int32_t> mode;
    std::optional<std::int64_t> size;
    std::optional<std::int64_t> pointer;
    std::optional<std::string> comment;
    std::optional<std::string> name;
    // The file's bytes.
    std::optional<Bytes> data;
};

} // namespace quantelo
