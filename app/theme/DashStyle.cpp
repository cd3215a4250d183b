/*
 * Keeps one table that ties each dash style to its stored text and its lengths at width 1; the
 * style list, both text lookups and the scaled patterns read from it. The table is built on first
 * use and then stays unchanged.
 */
#include "theme/DashStyle.h"

#include <array>
#include <utility>

namespace quantelo {

namespace {

struct StyleRow {
    DashStyle style;
    std::string_view raw;
    std::vector<double> base;
};

// The rows stand in the order of the enumerators, because rowOf takes the enum value as the index.
const std::array<StyleRow, 7>& styleRows() {
    static const std::array<StyleRow, 7> rows{{
        {DashStyle::solid, "solid", {}},
        {DashStyle::dot, "dot", {1, 1}},
        {DashStyle::shaped, "shaped", {4, 5}},
        {DashStyle::isoDot, "isoDot", {2, 4}},
        {DashStyle::dotLine, "dotLine", {2, 2, 10, 2}},
        {DashStyle::shapedDoubleDot, "shapedDoubleDot", {2, 4, 2, 4, 7, 4}},
        {DashStyle::shapedDot, "shapedDot", {2, 4, 7, 4}},
    }};
    return rows;
}

// A value beyond the table gets row 0, solid.
const StyleRow& rowOf(DashStyle style) {
    const auto index = static_cast<std::size_t>(style);
    return styleRows()[index < styleRows().size() ? index : 0];
}

} // namespace

const std::vector<DashStyle>& allDashStyles() {
    static const std::vector<DashStyle> styles = [] {
        std::vector<DashStyle> out;
        for (const StyleRow& row : styleRows()) {
            out.push_back(row.style);
        }
        return out;
    }();
    return styles;
}

std::string_view dashStyleRawValue(DashStyle style) { return rowOf(style).raw; }

std::optional<DashStyle> dashStyleFromRawValue(std::string_view raw) {
    for (const StyleRow& row : styleRows()) {
        if (row.raw == raw) {
            return row.style;
        }
    }
    return std::nullopt;
}

// Scales a copy of the row: dotLine at width 1.5 gives {3, 3, 15, 3}.
std::vector<double> dashPattern(DashStyle style, double width) {
    std::vector<double> lengths = rowOf(style).base;
    for (double& length : lengths) {
        length *= width;
    }
    return lengths;
}

} // namespace quantelo
