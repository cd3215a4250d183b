#pragma once

#include <QString>

#include <optional>

namespace quantelo {

// One segment of a segmented switch: its key (the owners use the title's
// localisation key), the shown title, its drawn form and an optional tooltip.
struct QLSegment {
    std::optional<QString> key;
    QString title;
    // The title as drawn; makeAttributedTitle fills it.
    QString attributedString;
    std::optional<QString> tooltip;

    // The drawn title: white, centred, cut at the tail (the control draws it).
    void makeAttributedTitle() { attributedString = title; }
};

} // namespace quantelo
