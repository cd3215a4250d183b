#pragma once

#include <QDataStream>
#include <array>

#include <cstdint>
#include <string_view>

namespace quantelo {

// The drawing styles of the main price series.
enum class ChartDrawingType : std::int64_t {
    line = 0,
    bar = 1,
    candle = 2,
    dot = 3,
    dotLine = 4,
    forest = 5,
    solid = 6,
    ticTac = 7,
    kagi = 8,
    linesBreak = 9,
    cluster = 10,
    profile = 11,
};

// The styles drawn as bars with an open and a close, whose points drawing
// tools snap to; line, dot, dot-line, forest and solid charts do not.
inline bool drawsBarBodies(ChartDrawingType type) {
    switch (type) {
    case ChartDrawingType::bar:
    case ChartDrawingType::candle:
    case ChartDrawingType::ticTac:
    case ChartDrawingType::kagi:
    case ChartDrawingType::linesBreak:
    case ChartDrawingType::cluster:
    case ChartDrawingType::profile: return true;
    default: return false;
    }
}

// The localization key of a style's title.
constexpr std::string_view localizationKey(ChartDrawingType type) {
    switch (type) {
    case ChartDrawingType::line: return "chart.tool.line";
    case ChartDrawingType::bar: return "chart.tool.bar";
    case ChartDrawingType::candle: return "chart.tool.candle";
    case ChartDrawingType::dot: return "chart.tool.dots";
    case ChartDrawingType::dotLine: return "chart.tool.dottedLine";
    case ChartDrawingType::forest: return "chart.tool.forest";
    case ChartDrawingType::solid: return "chart.tool.area";
    case ChartDrawingType::ticTac: return "chart.tool.tictac";
    case ChartDrawingType::kagi: return "chart.tool.kagi";
    case ChartDrawingType::linesBreak: return "chart.tool.threelines";
    case ChartDrawingType::cluster: return "chart.tool.cluster";
    case ChartDrawingType::profile: return "chart.tool.profile";
    }
    return {};
}

// The styles the chart menus offer, in order.
inline constexpr std::array<ChartDrawingType, 7> kMenuStyles = {
    ChartDrawingType::line,    ChartDrawingType::bar,    ChartDrawingType::candle, ChartDrawingType::dot,
    ChartDrawingType::dotLine, ChartDrawingType::forest, ChartDrawingType::solid};
constexpr const std::array<ChartDrawingType, 7>& menuStyles() { return kMenuStyles; }

// A style as a QVariant streams it (as a chart action's details): by its raw
// value, which Qt's stream has no operator for as it stands.
inline QDataStream& operator<<(QDataStream& stream, ChartDrawingType type) {
    return stream << static_cast<qint64>(type);
}
inline QDataStream& operator>>(QDataStream& stream, ChartDrawingType& type) {
    qint64 raw = 0;
    stream >> raw;
    type = static_cast<ChartDrawingType>(raw);
    return stream;
}

} // namespace quantelo
