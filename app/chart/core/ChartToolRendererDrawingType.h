#pragma once

namespace quantelo {

// Which run of a pass the drawing tools and indicators are in: under the
// bars (background) or over them (foreground, once the bars are drawn).
enum class ChartToolRendererDrawingType { background, foreground };

} // namespace quantelo
