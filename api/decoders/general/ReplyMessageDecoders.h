#pragma once

// The business reject, the broker's branding rules and files.

#include "messages/ReplyMessages.h"

#include <memory>

namespace quantelo {

class Message;

class RejectMessageDecoder {
public:
    // A reject code that is missing or names no case gives the first code.
    static std::shared_ptr<RejectMessage> decode(const Message& message);
};

class BrandingRulesResponseDecoder {
public:
    // One rule per distinct key of the keyValueBean groups: a later element
    // replaces an earlier one of the same key; a missing key or value reads as
    // the empty text.
    static std::shared_ptr<BrandingRulesResponse> decode(const Message& message);
};

class FileMessageDecoder {
public:
    static std::shared_ptr<FileMessage> decode(const Message& message);
};

} // namespace quantelo
