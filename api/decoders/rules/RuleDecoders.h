#pragma once

// The rules of the user's rule set and the reply to a margin check.

#include "messages/MarginGroups.h"
#include "messages/RuleMessages.h"

#include <memory>
#include <string_view>

namespace quantelo {

class FieldOwner;
class Message;

// One rule, from a property message named "RULE".
class RuleMessageDecoder {
public:
    // The name of the property messages that carry rules.
    static constexpr std::string_view kRulePropertyName = "RULE";

    // Whether a property message carries a rule (its name is "RULE"); the
    // handler runs the decoder only then.
    static bool carriesRule(const Message& message);

    // The value field holds "name=value": the name is the text before the
    // first "=", the value everything after it ("=" included, so JSON, base64
    // and address values stay whole). A text without "=" is all name, with an
    // empty value. An owner type that names no case, like a missing one, is
    // the settings owner.
    static std::shared_ptr<RuleMessage> decode(const Message& message);
};

class CheckMarginResponseDecoder {
public:
    static std::shared_ptr<CheckMarginResponse> decode(const Message& message);
};

// One side of an order under a margin check. The side is buy when the group
// names neither buy nor sell; the margin mode is the group's own margin-mode
// field (doNotUseProfit when missing or unknown); the order type is manual
// when missing and null when unknown; the operation type is buy when missing
// and null when unknown.
class MarginGroupDecoder {
public:
    static MarginGroup decode(const FieldOwner& element);
};

} // namespace quantelo
