#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace quantelo {

// The named line styles of chart lines, in their stored order.
enum class DashStyle { solid, dot, shaped, isoDot, dotLine, shapedDoubleDot, shapedDot };

// Every style in order.
const std::vector<DashStyle>& allDashStyles();

// The text a style is stored as: "solid", "dot", "shaped", "isoDot",
// "dotLine", "shapedDoubleDot", "shapedDot".
std::string_view dashStyleRawValue(DashStyle style);
// The style stored as exactly this text; none for any other text.
std::optional<DashStyle> dashStyleFromRawValue(std::string_view raw);

// The dash lengths (on, off, on, off, …, in points) of a style at a line
// width: the style's lengths at width 1 times the width; empty for solid.
std::vector<double> dashPattern(DashStyle style, double width);

} // namespace quantelo
