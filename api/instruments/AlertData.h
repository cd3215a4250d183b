#pragma once

#include <optional>
#include <string>

namespace quantelo {

// A message for the user with an optional title; sounds by default.
struct AlertData {
    std::string message;
    std::optional<std::string> title;
    bool needSound = true;
};

} // namespace quantelo
