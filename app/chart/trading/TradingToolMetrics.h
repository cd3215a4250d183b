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
// The full width of a line's drag handle and the least width of its buttons.
inline constexpr double dragHandleWidth = 9;
inline constexpr double minButtonWidth = 25;
// A child line's label starts this far right of its parent's (at
// orphanChildStart without a parent); its connector leaves the parent's
// label connectorIndent right of the parent's start. A collapsed badge
// stands badgeDistance above or below its anchor, badgeIndent right of it.
inline constexpr double childIndent = 20;
inline constexpr double orphanChildStart = 35;
inline constexpr double connectorIndent = 15;
inline constexpr double badgeDistance = 25;
inline constexpr double badgeIndent = 10;

// The labels' face: the bundled design face at 11 pixels.
const QFont& font();

} // namespace quantelo::TradingToolMetrics
