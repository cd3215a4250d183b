#pragma once

#include <QColor>

#include <optional>
#include <string>

namespace quantelo {

// The display of one quote field: its text, its colour (none: the caller's
// own) and, for callers that need it, its number.
struct ValueData {
    std::string value;
    std::optional<QColor> color;
    std::optional<double> realValue;

    bool operator==(const ValueData&) const = default;
};

} // namespace quantelo
