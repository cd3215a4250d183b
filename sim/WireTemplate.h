#pragma once

#include "codec/wire/IField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {
class FieldOwner;
class Message;
} // namespace quantelo

namespace quantelo::sim {

// Fills a placeholder: the text for a name such as "trade.tls", or nothing
// when the name is unknown (the placeholder then stays as written).
using Placeholders = std::function<std::optional<std::string>(std::string_view name)>;

// A message or a group as a scenario describes it: its type, its field records
// (made by the codec's coder of each id, in the order written) and its nested
// groups. Texts may hold placeholders "${name}", filled in when the message is
// built, so that a scenario can name addresses that exist only at run time.
struct WireTemplate {
    // The message type, or the group type of a nested group.
    int32_t type = -1;
    std::vector<IField> fields;
    std::vector<WireTemplate> groups;

    // The value of the last record of `id`, or nullptr.
    const IField* field(FieldID id) const noexcept;
    // That record's value as a T; none without the record.
    template <typename T>
    std::optional<T> value(FieldID id) const {
        const IField* found = field(id);
        return found ? found->getValue<T>() : std::nullopt;
    }
};

// A new message of the template's type: its messageType field first, then the
// fields and groups with every placeholder filled in.
std::shared_ptr<Message> buildMessage(const WireTemplate& message, const Placeholders& placeholders);

// Adds the template's fields and groups to an existing message or group.
void appendTemplate(FieldOwner& owner, const WireTemplate& content, const Placeholders& placeholders);

// The text with every "${name}" replaced by the placeholder's value.
std::string fillPlaceholders(std::string_view text, const Placeholders& placeholders);

// The names inside "${...}" of a text, in order.
std::vector<std::string> placeholderNames(std::string_view text);

} // namespace quantelo::sim
