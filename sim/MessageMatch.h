#pragma once

#include "codec/wire/IField.h"
#include "codec/wire/MessageIDFwd.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace quantelo {
class Message;
}

namespace quantelo::sim {

// Which messages a control or a wait applies to: a message type (any when
// absent) and field values that must all be present and equal.
struct MessageMatch {
    std::optional<int16_t> type;
    std::vector<IField> fields;

    bool matches(const Message& message) const;

    static MessageMatch any() { return {}; }
    static MessageMatch ofType(MessageID type);
    // A message of the type whose `name` field is the text (a property, say).
    static MessageMatch named(MessageID type, std::string name);
    // The property that ends an initial transfer.
    static MessageMatch transferFinished();
};

} // namespace quantelo::sim
