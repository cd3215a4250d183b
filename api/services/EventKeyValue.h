#pragma once

#include <optional>
#include <string>

namespace quantelo {

// One detail line of an event-log entry: a label and its value.
struct EventKeyValue {
    // A localization key that the reader localizes, or an already localized text.
    std::string key;
    std::optional<std::string> value;
    // Spare identifier of the line; empty except on a few lines.
    std::optional<std::string> accesibilityKey;
    // The line may be shown under the broker's branding.
    bool allowedInBranding = true;
};

// A line with a label and a value that may be absent.
inline EventKeyValue eventRow(std::string key, std::optional<std::string> value) {
    return EventKeyValue{std::move(key), std::move(value), std::nullopt, true};
}

} // namespace quantelo
