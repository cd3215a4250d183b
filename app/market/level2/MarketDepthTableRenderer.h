#pragma once

#include "market/depth/DepthBaseRenderer.h"
#include "market/depth/DepthText.h"
#include "market/level2/ColoringMethod.h"
#include "market/level2/CustomMDRect.h"
#include "theme/KXColor.h"

#include <QColor>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace quantelo {

class MarketDepthRow;
class MarketDepthView;

// The body of the Level 2 table: the rows the series laid out, bid side then
// ask side, each filled and its texts coloured by the view's colouring
// method, then the grid. The rows it drew last are its hit rectangles: a
// press inside one hands that row's price to the view's delegate. The panel
// writes the extremes the colouring reads (largest sizes, update-time
// ranges, the maximum-volume setting), the colours and the grid; the
// renderer only reads them. Main thread only.
class MarketDepthTableRenderer : public DepthBaseRenderer {
public:
    explicit MarketDepthTableRenderer(DepthView* depthView);

    // The inset of a cell's text on both sides.
    static constexpr double textPadding = 4.0;
    double maxSizeProperty = 0;
    double maxSizeBid = 0;
    double maxSizeAsk = 0;
    std::int64_t maxTimeBid = 0;
    std::int64_t minTimeBid = std::numeric_limits<std::int64_t>::max();
    std::int64_t maxTimeAsk = 0;
    std::int64_t minTimeAsk = std::numeric_limits<std::int64_t>::max();
    KXColor limitOrderBackgroundColor;
    KXColor limitOrderTextColor;
    KXColor stopOrderBackgroundColor;
    KXColor stopOrderTextColor;
    KXColor rowEvenColor;
    KXColor rowOddColor;
    // Price tiers 1 to 5 of each side.
    std::array<KXColor, 5> tierBidsTextColor;
    std::array<KXColor, 5> tierOffersTextColor;
    KXColor saturatedBidTextColor;
    KXColor saturatedAskTextColor;
    KXColor bidTextColor;
    KXColor askTextColor;
    KXColor sizeTextColor;
    std::array<KXColor, 5> tierBidsBackgroundColor;
    std::array<KXColor, 5> tierOffersBackgroundColor;
    KXColor saturatedAskBackgroundColor;
    KXColor saturatedBidBackgroundColor;
    KXColor bidBackgroundColor;
    KXColor askBackgroundColor;
    KXColor sizeBackgroundColor;
    GridType gridType = GridType::vertical;
    // The rows drawn last, in drawing order.
    std::vector<CustomMDRect> rectsBid;
    std::vector<CustomMDRect> rectsAsk;

    // Every colour from the palette in force (white and black texts where
    // the palette names none; the texts on the light theme's pale fills
    // take its column text colour).
    void usePaletteColors();
    // After a switch of the theme: a fill still one theme's palette colour
    // (as restored from settings written under it) follows the palette
    // again; the user's own colours, and every text colour, stay.
    void followPaletteColors();

    // Background, the bid rows then the ask rows (fill, colours, texts),
    // then the grid. A view that is not a Level 2 view draws nothing and
    // keeps the hit rectangles.
    void draw(QPainter& painter) override;
    // A press in a drawn row: the delegate (when set) gets its price; true
    // on any hit, false elsewhere.
    bool processMouseDown(ChartMouseEvent& event) override;
    // The texts of one row in their cells, in column order, each with its
    // column's alignment (the size text mirrored towards the middle); the
    // first shown column without a text ends the row.
    void drawRowTexts(MarketDepthRow& row, QPainter& painter, bool isBid);

private:
    // The row's fill and text colours by the method, and its painted cells.
    void colourRow(const MarketDepthView& view, MarketDepthRow& row, QPainter& painter, ColoringMethod method,
                   bool isBid);
    // Fills the row's cells with the painter's brush (the size cell left
    // out for a market row under the size histogram).
    void fillRowCells(const MarketDepthRow& row, QPainter& painter, ColoringMethod method) const;
    void applyTextColors(MarketDepthRow& row, const QColor& textColor, const QColor& sizeTextColor,
                         ColoringMethod method) const;
    void drawGrid(const MarketDepthView& view, QPainter& painter) const;
    // The layouts of the cell texts drawn lately: most cells of a table
    // drawn again show the texts they showed.
    DepthText::Layouts textLayouts_;
};

} // namespace quantelo
