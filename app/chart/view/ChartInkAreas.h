#pragma once

#include "chart/renderers/PixelRun.h"

#include <QFont>
#include <QRect>
#include <QRectF>

#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class ChartBaseRenderer;
class ChartWindow;
class ChartWindowContainerBase;

// Where a chart's renderers tell their last pass put ink, and the pixel
// rectangles worth clearing and composing alone. Main thread only, like the
// renderers it asks.
class ChartInkAreas {
public:
    // Adds where the last pass of `renderer` may have put ink (view points);
    // false for a renderer that does not tell (a subclass may draw more).
    static bool addInkAreas(const ChartBaseRenderer& renderer, std::vector<QRectF>& areas);
    // Adds where the last main-layer pass of `renderer` in `pane` (null for a
    // container without a main pane) may have put ink (view points); false for
    // a renderer that does not tell (a subclass may draw more).
    // Runs of pixels it set straight go to `runs`; without them such a
    // renderer does not tell.
    static bool addMainInkAreas(const ChartBaseRenderer& renderer, const ChartWindow* pane,
                                std::vector<QRectF>& areas, std::vector<PixelRun>* runs = nullptr);
    // Rectangles of pixels that do not overlap and cover every area (view points
    // at `scale`, a pixel to spare round each) cut to `bounds`: in each band of
    // rows the areas' spans, joined where they lie close; a rectangle goes on
    // down while the bands below have the same span. The whole of `bounds` for
    // an area that is not a number.
    static std::vector<QRect> coverInkAreas(const std::vector<QRectF>& areas, double scale,
                                            const QRect& bounds);
    // Whether clearing and composing only `parts` of an image of `bounds` costs
    // less than taking it whole: the whole image is cleared and read in long
    // runs the processor streams, while parts are short runs on each row, each
    // waiting for its memory. Parts pay off when they leave out most of the
    // image in few runs a row (no stroked grid columns crossing every row;
    // the grid's runs of pixels are no parts). A part one pixel wide is not
    // counted as a run: a row reads a pixel of it.
    static bool inkPartsPayOff(const std::vector<QRect>& parts, const QRect& bounds);
    // Keeps of `runs` (apart from each other) the rows that no rectangle of
    // `parts` (apart from each other) covers, cut to `bounds`: what a part
    // covers is cleared and composed with it, the rest as runs.
    static void keepRunsOutside(std::vector<PixelRun>& runs, const std::vector<QRect>& parts,
                                const QRect& bounds);
    // Whether at most kInkRunsPerRow areas reach over half of `height` (view
    // points): with more (the grid's columns) the parts would not pay off, and
    // are not worked out.
    static bool fewTallInkAreas(const std::vector<QRectF>& areas, double height);
    // Where a main-layer pass over `containers` may have put ink, as its
    // renderers tell it; nothing when one does not tell. Each renderer tells its
    // last draw, so one drawn twice (but the indicator storage, which keeps no
    // record) does not tell.
    static std::optional<std::vector<QRectF>>
    mainPassInkAreas(const std::vector<std::shared_ptr<ChartWindowContainerBase>>& containers,
                     const QFont& fallbackFont, std::vector<PixelRun>* runs = nullptr);
};

} // namespace quantelo
