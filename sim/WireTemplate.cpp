#include "sim/WireTemplate.h"

#include "codec/wire/Group.h"
#include "codec/wire/Message.h"
#include "codec/wire/TypedFieldAccess.h"

#include <algorithm>

namespace quantelo::sim {

const IField* WireTemplate::field(FieldID id) const noexcept {
    for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
        if (it->id() == id)
            return &*it;
    }
    return nullptr;
}

std::vector<std::string> placeholderNames(std::string_view text) {
    std::vector<std::string> names;
    size_t at = 0;
    while ((at = text.find("${", at)) != std::string_view::npos) {
        const size_t end = text.find('}', at + 2);
        if (end == std::string_view::npos)
            break;
        names.emplace_back(text.substr(at + 2, end - at - 2));
        at = end + 1;
    }
    return names;
}

std::string fillPlaceholders(std::string_view text, const Placeholders& placeholders) {
    std::string out;
    size_t at = 0;
    while (true) {
        const size_t open = text.find("${", at);
        const size_t close = open == std::string_view::npos ? open : text.find('}', open + 2);
        if (close == std::string_view::npos) {
            out.append(text.substr(at));
            return out;
        }
        out.append(text.substr(at, open - at));
        const std::string_view name = text.substr(open + 2, close - open - 2);
        std::optional<std::string> value = placeholders ? placeholders(name) : std::nullopt;
        if (value)
            out += *value;
        else
            out.append(text.substr(open, close + 1 - open));
        at = close + 1;
    }
}

namespace {

IField filled(const IField& record, const Placeholders& placeholders) {
    const auto holds = [](const std::string& text) { return text.find("${") != std::string::npos; };
    if (const std::string* text = record.getIf<std::string>()) {
        if (!holds(*text))
            return record;
        return IField(record.id(), FieldValue(fillPlaceholders(*text, placeholders)), record.kind());
    }
    // A list of texts, such as the cells of a report line.
    const auto* texts = record.getIf<std::vector<std::string>>();
    if (!texts || std::none_of(texts->begin(), texts->end(), holds))
        return record;
    std::vector<std::string> out;
    out.reserve(texts->size());
    for (const std::string& text : *texts)
        out.push_back(holds(text) ? fillPlaceholders(text, placeholders) : text);
    return IField(record.id(), FieldValue(std::move(out)), record.kind());
}

} // namespace

void appendTemplate(FieldOwner& owner, const WireTemplate& content, const Placeholders& placeholders) {
    for (const IField& record : content.fields)
        owner.addField(filled(record, placeholders));
    for (const WireTemplate& group : content.groups)
        appendTemplate(*owner.addGroup(group.type), group, placeholders);
}

std::shared_ptr<Message> buildMessage(const WireTemplate& message, const Placeholders& placeholders) {
    auto built = std::make_shared<Message>(static_cast<int16_t>(message.type));
    addMessageType(*built, static_cast<int16_t>(message.type));
    appendTemplate(*built, message, placeholders);
    return built;
}

} // namespace quantelo::sim
