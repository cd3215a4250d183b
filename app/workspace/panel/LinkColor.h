#pragma once

// The colour groups of linked panels. `account` is the toolbar account link's
// own mark and is never offered as an instrument colour.

#include "workspace/panel/LinkType.h"

#include <QColor>
#include <QPixmap>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quantelo {

enum class LinkColor : std::int64_t {
    none = 0,
    red = 1,
    yellow = 2,
    green = 3,
    orange = 4,
    blue = 5,
    purple = 6,
    account = 7
};

inline constexpr std::array<LinkColor, 8> allLinkColors = {
    LinkColor::none,   LinkColor::red,  LinkColor::yellow, LinkColor::green,
    LinkColor::orange, LinkColor::blue, LinkColor::purple, LinkColor::account,
};

// 0 to 7; anything else gives no colour.
std::optional<LinkColor> linkColorFromRaw(std::int64_t raw);

// The string-table key of the colour's name; empty for `account`.
std::string_view titleKey(LinkColor color);
// The localized name; `account` gives "" without a look-up.
QString title(LinkColor color);

// The colour an indicator is painted in (transparent for `none`).
QColor indicatorColor(LinkColor color);

// The 16×16 indicator of the colour for a link of the type, hovered or not.
QPixmap image(LinkColor color, LinkType type, bool hover);

} // namespace quantelo
