/*
 * Paints the rows a series has laid out: cell fills by the chosen colouring method, then the
 * texts, then the grid. For each row colourRow picks the fills and writes text colours into the
 * row object, and drawRowTexts paints with them, so the order of the two matters. Those colours
 * stay in the row until a build replaces it. draw also records the row rectangles, from which
 * processMouseDown finds the clicked price. The maximum sizes and time ranges the colouring
 * divides by are only read here, so they have to be set before drawing.
 */
#include "market/level2/MarketDepthTableRenderer.h"

#include "market/level2/MarketDepthRow.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthView.h"
#include "market/level2/MarketDepthViewDelegate.h"
#include "properties/kinds/ColoringRule.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "theme/Colors.h"
#include "theme/ThemedColor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string>

namespace quantelo {

namespace {

// An alpha as the colouring computes it, kept within 0 to 1; not a number
// (a size and a maximum of 0) shows nothing.
double clampedAlpha(double alpha) {
    // Has to precede the clamp, which would pass a NaN through. 0 / 0 ends here, while 5 / 0 is
    // infinite and is clamped to full colour.
    if (std::isnan(alpha)) {
        return 0;
    }
    return std::clamp(alpha, 0.0, 1.0);
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(clampedAlpha(alpha)));
    return color;
}

// The cells of a row in column order.
std::array<const QRectF*, 10> cellsOf(const MarketDepthRow& row) {
    return {&row.timeRect,
            &row.priceRect,
            &row.sizeRect,
            &row.sourceRect,
            &row.mpidRect,
            &row.totalSizeRect,
            &row.vwapRect,
            &row.counterCcyValueRect,
            &row.counterCcyTotalValueRect,
            &row.numberOfOrdersRect};
}

bool isStopKind(OrderType type) {
    return type == OrderType::stop || type == OrderType::stopLimit || type == OrderType::trailingStop;
}

// The latest rule (walking from the last) the text satisfies.
const ColoringRule* matchingRule(const std::vector<ColoringRule>& rules, const std::string& text) {
    // A later rule outranks an earlier one, so the order of the list is part of the result. The
    // pointer leads into the given list and is good until that list changes; null means that no
    // rule matched.
    for (auto rule = rules.rbegin(); rule != rules.rend(); ++rule) {
        if (compare(rule->comparationType, text, rule->condition)) {
            return &*rule;
        }
    }
    return nullptr;
}

std::string plainText(const MarketDepthRow& row, const std::string& key) {
    const auto found = row.attributedStrings.find(key);
    return found == row.attributedStrings.end() ? std::string() : found->second.text().toStdString();
}

void setTextColor(MarketDepthRow& row, const std::string& key, const QColor& color) {
    const auto found = row.attributedStrings.find(key);
    if (found != row.attributedStrings.end()) {
        found->second.setColor(color);
    }
}

} // namespace

// The invalid colours only give each KXColor something to start from; usePaletteColors overwrites
// them all before the constructor ends. A new colour member has to be set there or listed in
// forEachPaletteFill, or it stays invalid.
MarketDepthTableRenderer::MarketDepthTableRenderer(DepthView* depthView)
    : DepthBaseRenderer(depthView), limitOrderBackgroundColor(QColor()), limitOrderTextColor(QColor()),
      stopOrderBackgroundColor(QColor()), stopOrderTextColor(QColor()), rowEvenColor(QColor()),
      rowOddColor(QColor()), tierBidsTextColor{KXColor(QColor()), KXColor(QColor()), KXColor(QColor()),
                                               KXColor(QColor()), KXColor(QColor())},
      tierOffersTextColor{KXColor(QColor()), KXColor(QColor()), KXColor(QColor()), KXColor(QColor()),
                          KXColor(QColor())},
      saturatedBidTextColor(QColor()), saturatedAskTextColor(QColor()), bidTextColor(QColor()),
      askTextColor(QColor()),
      sizeTextColor(QColor()), tierBidsBackgroundColor{KXColor(QColor()), KXColor(QColor()),
                                                       KXColor(QColor()), KXColor(QColor()),
                                                       KXColor(QColor())},
      tierOffersBackgroundColor{KXColor(QColor()), KXColor(QColor()), KXColor(QColor()), KXColor(QColor()),
                                KXColor(QColor())},
      saturatedAskBackgroundColor(QColor()), saturatedBidBackgroundColor(QColor()),
      bidBackgroundColor(QColor()), askBackgroundColor(QColor()), sizeBackgroundColor(QColor()) {
    usePaletteColors();
}

namespace {

// The fills the palette names, with the entry each starts from.
template <typename F>
void forEachPaletteFill(MarketDepthTableRenderer& renderer, F&& f) {
    // Both usePaletteColors and followPaletteColors walk this one list, which keeps member and
    // palette entry paired the same way in the two.
    f(renderer.limitOrderBackgroundColor, ColorEntry::limitOrderBackgroundColor);
    f(renderer.stopOrderBackgroundColor, ColorEntry::stopOrderBackgroundColor);
    f(renderer.rowEvenColor, ColorEntry::tableCellBackgroundColor);
    f(renderer.rowOddColor, ColorEntry::tableCellAlternativeBackgroundColor);
    f(renderer.sizeTextColor, ColorEntry::sizeTextColor);
    static constexpr ColorEntry bidTiers[] = {
        ColorEntry::tierBids1BackgroundColor, ColorEntry::tierBids2BackgroundColor,
        ColorEntry::tierBids3BackgroundColor, ColorEntry::tierBids4BackgroundColor,
        ColorEntry::tierBids5BackgroundColor};
    static constexpr ColorEntry offerTiers[] = {
        ColorEntry::tierOffers1BackgroundColor, ColorEntry::tierOffers2BackgroundColor,
        ColorEntry::tierOffers3BackgroundColor, ColorEntry::tierOffers4BackgroundColor,
        ColorEntry::tierOffers5BackgroundColor};
    for (std::size_t tier = 0; tier < renderer.tierBidsBackgroundColor.size(); ++tier) {
        f(renderer.tierBidsBackgroundColor[tier], bidTiers[tier]);
        f(renderer.tierOffersBackgroundColor[tier], offerTiers[tier]);
    }
    f(renderer.saturatedAskBackgroundColor, ColorEntry::saturatedAskBackgroundColor);
    f(renderer.saturatedBidBackgroundColor, ColorEntry::saturatedBidBackgroundColor);
    f(renderer.bidBackgroundColor, ColorEntry::bidBackgroundColor);
    f(renderer.askBackgroundColor, ColorEntry::askBackgroundColor);
    f(renderer.sizeBackgroundColor, ColorEntry::sizeBackgroundColor);
}

} // namespace

// Sets every fill and text colour anew and so discards colours chosen before; followPaletteColors
// is the call that takes the present fills into account.
void MarketDepthTableRenderer::usePaletteColors() {
    const KXColor white{QColor(Qt::white)};
    // White reads on the dark theme's fills of the tiers, the bid and ask
    // rows and the stop orders, not on the light theme's pale ones: there
    // those texts take the palette's column text colour. The limit orders'
    // black reads on the light fill only: white on the dark one.
    KXColor onPaleFill = white;
    onPaleFill.light = themedColor(ColorEntry::columnTextColor).light;
    KXColor limitText = white;
    limitText.light = QColor(Qt::black);
    limitOrderTextColor = limitText;
    stopOrderTextColor = onPaleFill;
    tierBidsTextColor.fill(onPaleFill);
    tierOffersTextColor.fill(onPaleFill);
    saturatedBidTextColor = saturatedAskTextColor = white;
    bidTextColor = askTextColor = onPaleFill;
    // Each fill as the palette's pair of both themes, so that it follows a
    // switch of the theme by itself.
    forEachPaletteFill(*this, [](KXColor& fill, ColorEntry entry) { fill = themedColor(entry); });
}

void MarketDepthTableRenderer::followPaletteColors() {
    // Each fill goes in with its palette entry and is replaced by what followingPalette returns.
    // The text colours that usePaletteColors sets by hand are not in the list and stay as they
    // are.
    forEachPaletteFill(*this, [](KXColor& fill, ColorEntry entry) { fill = followingPalette(fill, entry); });
}

void MarketDepthTableRenderer::draw(QPainter& painter) {
    auto* view = qobject_cast<MarketDepthView*>(depthView());
    if (!view) {
        return;
    }
    painter.save();
    // The first row can begin above the table when the scroll position is fractional; the clip
    // keeps it off the header.
    painter.setClipRect(rectangle);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rectangle, view->backgroundColor.currentColor());
    // Cleared before the series is tested, so a view that has lost its series no longer answers
    // clicks on old rows.
    rectsBid.clear();
    rectsAsk.clear();
    if (!view->series) {
        painter.restore();
        return;
    }
    const ColoringMethod method = view->coloringMethod;
    // The series may lay the rows out again while they are drawn (never
    // today); the pass holds its own references.
    const std::vector<std::shared_ptr<MarketDepthRow>> bids = view->series->mdRowsBid;
    const std::vector<std::shared_ptr<MarketDepthRow>> asks = view->series->mdRowsAsk;
    for (const auto& row : bids) {
        rectsBid.push_back({row->rowRect, row});
        colourRow(*view, *row, painter, method, true);
        drawRowTexts(*row, painter, true);
    }
    for (const auto& row : asks) {
        rectsAsk.push_back({row->rowRect, row});
        colourRow(*view, *row, painter, method, false);
        drawRowTexts(*row, painter, false);
    }
    // Drawn last, so that the fills do not cover the lines.
    drawGrid(*view, painter);
    painter.restore();
}

// Rows made from orders are settled first and never reach the methods' own colours. For the others
// the method decides both fill and text colours, except that none sets only the fill and leaves
// the text colours as they are in the row.
void MarketDepthTableRenderer::colourRow(const MarketDepthView& view, MarketDepthRow& row, QPainter& painter,
                                         ColoringMethod method, bool isBid) {
    const auto fill = [&](const QColor& color) {
        painter.setBrush(color);
        fillRowCells(row, painter, method);
    };
    if (row.createdFromOrder) {
        QColor background(Qt::transparent);
        // An order type that is neither a stop kind nor a limit keeps the transparent background
        // and its present text colours.
        const OrderType type = row.orderType.value_or(OrderType::null);
        if (isStopKind(type)) {
            background = stopOrderBackgroundColor.currentColor();
            applyTextColors(row, stopOrderTextColor.currentColor(), QColor(), method);
        } else if (type == OrderType::limit) {
            background = limitOrderBackgroundColor.currentColor();
            applyTextColors(row, limitOrderTextColor.currentColor(), QColor(), method);
        }
        if (method != ColoringMethod::bySourceAndVolume) {
            fill(background);
        }
        return;
    }
    // Parity comes from the level's index in the book and not from its place on screen, so a
    // stripe moves along with its level while scrolling.
    const QColor parity = (row.sequenceNumber % 2 != 0 ? rowOddColor : rowEvenColor).currentColor();
    switch (method) {
    case ColoringMethod::none: fill(parity); return;
    case ColoringMethod::byPriceLevel: {
        if (row.priceLevel < 0) {
            // No tier: the plain row colour.
            fill(rowEvenColor.currentColor());
            return;
        }
        // Tiers repeat after five: price level 7 uses tier 2. Negative levels have to be gone
        // before this, since their remainder could be negative and would turn into a huge index.
        const auto tier = static_cast<std::size_t>(row.priceLevel % 5);
        const auto& backgrounds = isBid ? tierBidsBackgroundColor : tierOffersBackgroundColor;
        const auto& texts = isBid ? tierBidsTextColor : tierOffersTextColor;
        applyTextColors(row, texts[tier].currentColor(), QColor(), method);
        fill(backgrounds[tier].currentColor());
        return;
    }
    case ColoringMethod::relativeToVolume:
    case ColoringMethod::stepToMaxVolume: {
        // relativeToVolume measures against the largest size of the row's own side,
        // stepToMaxVolume against one value for both. A size of 300 against 1200 gives an alpha of
        // 0.25; a size above the maximum is clamped to 1.
        double maximum = maxSizeProperty;
        if (method == ColoringMethod::relativeToVolume) {
            maximum = isBid ? maxSizeBid : maxSizeAsk;
        }
        const KXColor& background = isBid ? saturatedBidBackgroundColor : saturatedAskBackgroundColor;
        applyTextColors(row, (isBid ? saturatedBidTextColor : saturatedAskTextColor).currentColor(), QColor(),
                        method);
        fill(withAlpha(background.currentColor(), row.sizeValue / maximum));
        return;
    }
    case ColoringMethod::byUpdateTime: {
        const std::int64_t minimum = isBid ? minTimeBid : minTimeAsk;
        const std::int64_t maximum = isBid ? maxTimeBid : maxTimeAsk;
        // Differences of millisecond stamps stay exact in a double, and an
        // unset range (minimum above maximum) cannot overflow.
        const double span = static_cast<double>(maximum) - static_cast<double>(minimum);
        // In a range from 1000 to 3000 a stamp of 2500 gives 0.75, so newer levels are coloured
        // more strongly.
        double alpha = (static_cast<double>(row.timeStamp) - static_cast<double>(minimum)) / span;
        // When all stamps are equal the division is 0 / 0 and the row is shown at full strength.
        // This has to be settled here, because withAlpha would turn NaN into an invisible fill.
        if (std::isnan(alpha)) {
            alpha = 1;
        }
        const KXColor& background = isBid ? saturatedBidBackgroundColor : saturatedAskBackgroundColor;
        applyTextColors(row, (isBid ? saturatedBidTextColor : saturatedAskTextColor).currentColor(), QColor(),
                        method);
        fill(withAlpha(background.currentColor(), alpha));
        return;
    }
    case ColoringMethod::sizeHistogram: {
        // One maximum for both sides lets the bars of bids and asks be compared with each other.
        const double largest = std::max(maxSizeBid, maxSizeAsk);
        const QRectF& cell = row.sizeRect;
        // A size of 30 against a largest of 120 fills 20 of a cell 80 wide. Bid bars grow
        // leftwards from the cell's right edge, ask bars rightwards from its left.
        double width = largest > 0 ? row.sizeValue / largest * cell.width() : 0;
        width = std::isnan(width) ? 0 : std::clamp(width, 0.0, cell.width());
        const QRectF bar = isBid ? QRectF(cell.right() - width, cell.top(), width, cell.height())
                                 : QRectF(cell.left(), cell.top(), width, cell.height());
        painter.fillRect(bar, sizeBackgroundColor.currentColor());
        applyTextColors(row, (isBid ? bidTextColor : askTextColor).currentColor(),
                        sizeTextColor.currentColor(), method);
        // fillRowCells leaves the size cell out of this fill, which would otherwise cover the bar
        // just drawn.
        fill((isBid ? bidBackgroundColor : askBackgroundColor).currentColor());
        return;
    }
    case ColoringMethod::bySourceAndVolume: {
        painter.setBrush(parity);
        fillRowCells(row, painter, method);
        // The rules see the displayed texts, so a size is compared as formatted, in lots if the
        // panel shows lots.
        const ColoringRule* sourceRule = matchingRule(view.sortedSourceRules, plainText(row, row.source));
        const ColoringRule* sizeRule = matchingRule(view.sortedVolumeRules, plainText(row, row.size));
        if (sourceRule && view.colorWholeBySource) {
            painter.setBrush(sourceRule->backgroundColor);
            fillRowCells(row, painter, method);
            applyTextColors(row, sourceRule->textColor, QColor(), method);
        }
        // Coming after the source rule, the volume rule wins where both colour the whole row.
        if (sizeRule && view.colorWholeByVolume) {
            painter.setBrush(sizeRule->backgroundColor);
            fillRowCells(row, painter, method);
            applyTextColors(row, sizeRule->textColor, QColor(), method);
        }
        // The two cells get their own rule last, so the source cell keeps the source colours even
        // in a row coloured whole by volume. A hidden column's rectangle has no width, so nothing
        // is painted for it.
        if (sourceRule) {
            painter.fillRect(row.sourceRect, sourceRule->backgroundColor);
            setTextColor(row, row.source, sourceRule->textColor);
        }
        if (sizeRule) {
            painter.fillRect(row.sizeRect, sizeRule->backgroundColor);
            setTextColor(row, row.size, sizeRule->textColor);
        }
        return;
    }
    }
}

// Paints with the brush already on the painter, so the caller has to set it first.
void MarketDepthTableRenderer::fillRowCells(const MarketDepthRow& row, QPainter& painter,
                                            ColoringMethod method) const {
    const QBrush brush = painter.brush();
    // Order rows have no size bar, so their size cell is filled like the others even in the
    // histogram.
    const bool skipSize = method == ColoringMethod::sizeHistogram && !row.createdFromOrder;
    for (const QRectF* cell : cellsOf(row)) {
        if (skipSize && cell == &row.sizeRect) {
            continue;
        }
        if (cell->width() > 0) {
            painter.fillRect(*cell, brush);
        }
    }
}

void MarketDepthTableRenderer::applyTextColors(MarketDepthRow& row, const QColor& textColor,
                                               const QColor& sizeColor, ColoringMethod method) const {
    for (auto& [key, text] : row.attributedStrings) {
        (void)key;
        text.setColor(textColor);
    }
    // sizeColor counts only here; the other methods pass an invalid colour that is never applied.
    if (method == ColoringMethod::sizeHistogram && !row.createdFromOrder) {
        setTextColor(row, row.size, sizeColor);
    }
}

void MarketDepthTableRenderer::drawRowTexts(MarketDepthRow& row, QPainter& painter, bool isBid) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    auto* view = qobject_cast<MarketDepthView*>(depthView());
    if (!view) {
        return;
    }
    struct Cell {
        const std::string& key;
        const QRectF& box;
        bool shown;
        const std::string& identifier;
    };
    const Cell cells[] = {
        {row.time, row.timeRect, view->allowTimeColumn, view->identifierTime},
        {row.price, row.priceRect, view->allowPriceColumn, view->identifierPrice},
        {row.size, row.sizeRect, view->allowSizeColumn, view->identifierSize},
        {row.source, row.sourceRect, view->allowSourceColumn(), view->identifierSource},
        {row.mpid, row.mpidRect, view->allowMpidColumn, view->identifierMpid},
        {row.totalSize, row.totalSizeRect, view->allowTotalSizeColumn, view->identifierTotalSize},
        {row.vwap, row.vwapRect, view->allowVwapColumn, view->identifierVwap},
        {row.counterCcy, row.counterCcyValueRect, view->allowCounterCcyValueColumn,
         view->identifierCounterCcy},
        {row.counterCcyTotal, row.counterCcyTotalValueRect, view->allowCounterCcyTotalValueColumn,
         view->identifierCounterCcyTotal},
        {row.numberOfOrders, row.numberOfOrdersRect, view->allowNumberOfOrdersColumn,
         view->idenrifierNumberOfOrders},
    };
    // One save and restore for the row's texts: each text sets only the
    // face and colour that differ from the one before (a save and restore
    // for each text cost a fifth of a frame).
    painter.save();
    for (const Cell& cell : cells) {
        if (!cell.shown) {
            continue;
        }
        const auto found = row.attributedStrings.find(cell.key);
        if (found == row.attributedStrings.end()) {
            // The build makes a text for each column shown at that time, so a missing one means
            // that the columns have changed since. The row's remaining texts are then left to the
            // next build.
            break;
        }
        Qt::Alignment alignment = Qt::AlignLeft;
        // The alignment is read at drawing time from the column with the same identifier, so a
        // change shows without a new build; a column that sets none is left-aligned.
        const auto item =
            std::find_if(view->columnsAll.begin(), view->columnsAll.end(),
                         [&](const auto& column) { return column->identifier == cell.identifier; });
        if (item != view->columnsAll.end() && (*item)->alignment) {
            alignment = *(*item)->alignment;
        }
        // The mirrored view overrides the column's alignment for sizes only: to the right for bids
        // and to the left for asks, the same edges from which the histogram bars grow.
        if (&cell.key == &row.size && view->mirrorView) {
            alignment = isBid ? Qt::AlignRight : Qt::AlignLeft;
        }
        DepthText& text = found->second;
        textLayouts_.share(text);
        text.setAlignment(alignment);
        // toAlignedRect widens to whole pixels, so a span from 10.4 to 49.6 becomes 10 to 50 and
        // the texts start on a pixel.
        const QRect box = QRectF(cell.box.left() + textPadding, cell.box.top(),
                                 cell.box.width() - 2 * textPadding, cell.box.height())
                              .toAlignedRect();
        const double height = text.height();
        // A text 14 high in a box of 20 starts 3 down; one higher than its box starts at the box's
        // top instead of above it.
        const double offset = std::max(0.0, (box.height() - height) / 2);
        text.paint(painter, QRectF(box.left(), box.top() + offset, box.width(), height));
    }
    painter.restore();
}

void MarketDepthTableRenderer::drawGrid(const MarketDepthView& view, QPainter& painter) const {
    if (gridType == GridType::none || !view.series) {
        return;
    }
    const bool horizontal = gridType == GridType::horizontal || gridType == GridType::verticalHorizontal;
    const bool vertical = gridType == GridType::vertical || gridType == GridType::verticalHorizontal;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(view.gridColor.currentColor(), 1));
    // Screen y grows downwards: the vertical lines run from the header's
    // lower edge down to each row's bottom, the horizontal ones along it.
    const double top = rectangle.top();
    // Lines are drawn row by row, so the grid ends with the last row and an empty side has none.
    const auto side = [&](const std::vector<std::shared_ptr<MarketDepthRow>>& rows, bool isBid) {
        for (const auto& row : rows) {
            const QRectF& frame = row->rowRect;
            if (horizontal) {
                painter.drawLine(QPointF(frame.left(), frame.bottom()),
                                 QPointF(frame.right(), frame.bottom()));
            }
            if (!vertical) {
                continue;
            }
            const QRectF* edges[] = {isBid ? nullptr : &row->timeRect,
                                     &row->priceRect,
                                     &row->sizeRect,
                                     &row->sourceRect,
                                     &row->mpidRect,
                                     &row->totalSizeRect,
                                     &row->vwapRect,
                                     &row->counterCcyValueRect};
            // A cell that starts at 0 gets no line, as it would lie on the view's own left edge.
            for (const QRectF* cell : edges) {
                if (cell && cell->left() > 0) {
                    painter.drawLine(QPointF(cell->left(), top), QPointF(cell->left(), frame.bottom()));
                }
            }
        }
    };
    side(view.series->mdRowsBid, true);
    side(view.series->mdRowsAsk, false);
}

// Answers from the rectangles of the last draw, so a click meets the row the user sees even if the
// series has been rebuilt since. A hit counts as handled even without a delegate, and the price
// passed on is priceValue and not the shown text.
bool MarketDepthTableRenderer::processMouseDown(ChartMouseEvent& event) {
    auto* view = qobject_cast<MarketDepthView*>(depthView());
    if (!view) {
        return false;
    }
    for (const auto* list : {&rectsBid, &rectsAsk}) {
        for (const CustomMDRect& drawn : *list) {
            if (drawn.rect.contains(event.location)) {
                if (MarketDepthViewDelegate* delegate = view->marketDepthViewDelegate()) {
                    delegate->didSelectPrice(drawn.row->priceValue);
                }
                return true;
            }
        }
    }
    return false;
}

} // namespace quantelo
