#pragma once

#include <QFont>

namespace quantelo::TradingToolMetrics {

// The label metrics every chart trading line shares, in points.
inline constexpr double labelHeight = 22;
// The label's start right of the pane's left edge.
inline constexpr double labelLeftMargin = 10;
// Half the label height: a label moves, and a child draws a connector to its
// anchor, only past this distance.
inline constexpr double labelThreshold = labelHeight / 2;
inline constexpr double blockCornerRadius = 2;
// Margin left and right of a block's text and image.
inline constexpr double textMargin = 3;

// The labels' face: the bundled design face at 11 pixels.
const QFont& font();

} // namespace quantelo::TradingToolMetrics
