/*
 * Draws depth tables into images and checks the renderer by the pixels, cell rectangles and text
 * attributes that result. A test sets the columns first, then strips the table with plain where it
 * needs known colours, then sets the colouring, the limits and the levels, and reads rows and
 * pixels after the draw. Palette gives the renderer colours that can be told apart, and seen reads
 * back one cell's fill and text colour. Clicks are tested against the rectangles left by the last
 * draw, and tests that change the theme restore the light one.
 */
#include "market/level2/MarketDepthTableRenderer.h"

#include "../MarketTestApplication.h"
#include "DepthTableFixture.h"
#include "market/level2/MarketDepthRow.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthView.h"
#include "market/level2/MarketDepthViewDelegate.h"
#include "properties/kinds/ColoringRule.h"
#include "tables/engine/model/CustomColumnItem.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

using test::DepthLevel;
using test::DepthTableFixture;

const QColor kBackground(0x20, 0x20, 0x20);
const QColor kText(0xff, 0x00, 0x00);

// Keeps the prices in the order they arrive, so one comparison shows which rows reported, in which
// order, and that no other click did.
class PriceCatcher : public QObject, public MarketDepthViewDelegate {
public:
    std::vector<double> prices;
    void didSelectPrice(double price) override { prices.push_back(price); }
};

// A plain table: one background, red texts, no grid, no colouring.
void plain(DepthTableFixture& f) {
    // Callers that want another colouring method, row colours or grid must set them after this
    // function, since it overwrites them. Column flags and createColumns come before it.
    f.view->backgroundColor = KXColor(kBackground);
    f.view->coloringMethod = ColoringMethod::none;
    f.view->series->textColor = kText;
    MarketDepthTableRenderer& renderer = *f.view->marketDepthTableRenderer;
    // Even and odd rows take the background's colour too, so a pixel that differs from kBackground
    // can be counted as text.
    renderer.rowEvenColor = renderer.rowOddColor = KXColor(kBackground);
    renderer.gridType = GridType::none;
    // The rebuild comes last, when all the settings above are in place.
    f.rebuild();
}

ChartMouseEvent pressAt(QPointF at) {
    ChartMouseEvent event;
    event.location = at;
    return event;
}

// One fixture passes through several states in turn: empty, filled without a delegate, filled with
// one, and emptied without a redraw. The order matters, because the later clicks reuse events and
// rectangles of the earlier draw.
TEST(MarketDepthTableRendererTest, WhatIsDrawnAndWhatAClickHits) {
    DepthTableFixture f;
    plain(f);
    MarketDepthTableRenderer& renderer = *f.view->marketDepthTableRenderer;

    // No rows: the background alone, no hit.
    QImage image = f.draw();
    EXPECT_TRUE(test::near(image.pixel(10, 100), kBackground));
    EXPECT_TRUE(test::near(image.pixel(10, 10), Qt::transparent)) << "the header band is not the table's";
    // The header is 20 pixels high, so y 30 is where the first row would be if there were one.
    ChartMouseEvent miss = pressAt({100, 30});
    EXPECT_FALSE(renderer.processMouseDown(miss));

    // A click in a row without a delegate is handled and goes nowhere.
    f.setLevels({DepthLevel(99.75)}, {DepthLevel(100.25), DepthLevel(100.5)});
    // The draw fills rectsBid and rectsAsk, which clicks are matched against. Without it the new
    // rows could not be hit.
    f.draw();
    // These stop the test on failure, since the rows are indexed below.
    ASSERT_EQ(renderer.rectsBid.size(), 1u);
    ASSERT_EQ(renderer.rectsAsk.size(), 2u);
    ChartMouseEvent ask = pressAt(f.askRow(1).rowRect.center());
    EXPECT_TRUE(renderer.processMouseDown(ask));
    PriceCatcher catcher;
    f.view->setMarketDepthViewDelegate(&catcher, &catcher);
    EXPECT_TRUE(renderer.processMouseDown(ask));
    ChartMouseEvent bid = pressAt(f.bidRow(0).rowRect.center());
    EXPECT_TRUE(renderer.processMouseDown(bid));
    // Two rows of 20 pixels under the header end at y 60, so y 200 is inside the table but under
    // no row.
    ChartMouseEvent below = pressAt({100, 200});
    EXPECT_FALSE(renderer.processMouseDown(below));
    // Exactly two prices: the click made before the delegate was set is not delivered later, and
    // the click below the rows reports nothing.
    EXPECT_EQ(catcher.prices, (std::vector<double>{100.5, 99.75}));
    // The rows as last drawn: a change not yet drawn is not hit.
    f.setLevels({}, {});
    EXPECT_TRUE(renderer.processMouseDown(ask));

    // A renderer of a view that is not a Level 2 view draws nothing and
    // keeps its hit rectangles.
    DepthView other;
    other.resize(400, 220);
    MarketDepthTableRenderer foreign(&other);
    foreign.rectangle = QRectF(0, 20, 400, 200);
    // One rectangle is put in beforehand, so that the count of 1 after the draw shows the list was
    // neither cleared nor rebuilt.
    foreign.rectsBid = renderer.rectsBid;
    QImage blank(400, 220, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    QPainter painter(&blank);
    foreign.draw(painter);
    painter.end();
    EXPECT_EQ(test::inkIn(blank, blank.rect(), Qt::transparent), 0);
    EXPECT_EQ(foreign.rectsBid.size(), 1u);
    // The copied rectangle lies under this click, and still the click is not handled: the kind of
    // view decides before the rectangles do.
    EXPECT_FALSE(foreign.processMouseDown(bid));
}

// Each case builds its own table with one bid and one ask, then looks at two things: the alignment
// stored in the texts, and whether the bid's price, size and source cells contain ink. The
// expected sizes lean towards the middle in a mirrored table, right for bids and left for asks,
// and are centred otherwise.
TEST(MarketDepthTableRendererTest, TextsTheirAlignmentAndWhereARowStops) {
    struct Case {
        const char* name;
        bool mirror;
        bool aggregated;
        // Handed to the fixture's constructor. A column named here is not offered even when its
        // allow flag is set, as the time case shows.
        std::vector<MarketDepthInfoData> forbidden;
        // Taken out of the first bid row before drawing.
        const char* missing;
        Qt::Alignment bidSize;
        Qt::Alignment askSize;
        // Bid cells with ink: price, size, source.
        std::vector<bool> inked;
    };
    const Case cases[] = {
        {"mirrored", true, false, {}, nullptr, Qt::AlignRight, Qt::AlignLeft, {true, true, true}},
        {"not mirrored", false, false, {}, nullptr, Qt::AlignCenter, Qt::AlignCenter, {true, true, true}},
        {"aggregated: no source",
         true,
         true,
         {},
         nullptr,
         Qt::AlignRight,
         Qt::AlignLeft,
         {true, true, false}},
        {"a row without size text stops there",
         true,
         false,
         {},
         "size",
         Qt::AlignRight,
         Qt::AlignLeft,
         {true, false, false}},
        {"a forbidden column",
         false,
         false,
         {MarketDepthInfoData::time},
         nullptr,
         Qt::AlignCenter,
         Qt::AlignCenter,
         {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DepthTableFixture f(c.forbidden);
        // The mirror and time flags are set before createColumns, so that the columns are made
        // with them.
        f.view->mirrorView = c.mirror;
        f.view->allowTimeColumn = true;
        f.view->createColumns();
        plain(f);
        // The price column of the offered list aligns right.
        for (const auto& column : f.view->columnsAll) {
            // Changes the offered column itself. The price check further down expects
            // Qt::AlignRight in every case, which shows that the text takes its alignment from
            // this list.
            if (column->identifier == f.view->identifierPrice) {
                column->alignment = Qt::AlignRight;
            }
        }
        f.setLevels({DepthLevel(99.75, 5)}, {DepthLevel(100.25, 7)});
        // The fixture gives out its rows as const. The cast lets a text be removed from the very
        // row that is drawn next, and the reference is read again after the draw.
        auto& bid = const_cast<MarketDepthRow&>(f.bidRow(0));
        if (c.aggregated) {
            // The text and cell stay as they were; the flag alone hides them.
            f.view->aggregatedSize = true;
        }
        if (c.missing) {
            // Price is drawn before size, and source after it. With the size text gone the price
            // still has ink, while the size and source cells stay empty although the source text
            // exists.
            bid.attributedStrings.erase(c.missing);
        }
        const QImage image = f.draw();
        const auto alignmentOf = [](const MarketDepthRow& row, const std::string& key) {
            return row.attributedStrings.at(key).alignment();
        };
        // The lookup uses at, which throws for a key that is not there, so the case that erased
        // the size text must skip it.
        if (!c.missing) {
            EXPECT_EQ(alignmentOf(bid, "size"), c.bidSize);
        }
        EXPECT_EQ(alignmentOf(f.askRow(0), "size"), c.askSize);
        // Time is the one column that any case forbids, so an empty list means it is offered.
        const bool timeOffered = c.forbidden.empty();
        // Time is offered unless forbidden; price takes its offered column's
        // alignment either way.
        EXPECT_EQ(alignmentOf(f.askRow(0), "price"), Qt::AlignRight);
        if (timeOffered) {
            EXPECT_EQ(alignmentOf(f.askRow(0), "time"), Qt::AlignCenter);
        }
        // In the same order as the inked flags: price, size, source.
        const QRectF* cells[] = {&bid.priceRect, &bid.sizeRect, &bid.sourceRect};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(test::inkIn(image, *cells[i], kBackground) > 0, c.inked[i]) << i;
        }
        if (c.mirror && !c.missing) {
            // Right-aligned: the ink sits in the right half of the cell.
            const QRectF& size = bid.sizeRect;
            // The size is the single digit 5, narrow enough to fit in the right half, so any ink
            // in the left half would mean another alignment.
            EXPECT_EQ(test::inkIn(image, QRectF(size.left(), size.top(), size.width() / 2, size.height()),
                                  kBackground),
                      0);
        }
    }
}

// Two tables: the first checks which cells get a vertical grid line and how far the lines reach,
// the second what happens to a text larger than its cell in both directions.
TEST(MarketDepthTableRendererTest, TallAndWideTextsAndTheVerticalGrid) {
    DepthTableFixture f;
    f.view->allowTimeColumn = f.view->allowCounterCcyTotalValueColumn = f.view->allowNumberOfOrdersColumn =
        true;
    f.view->mirrorView = false;
    f.view->createColumns();
    plain(f);
    const QColor grid(0x00, 0xff, 0x00);
    f.view->gridColor = KXColor(grid);
    f.view->marketDepthTableRenderer->gridType = GridType::vertical;
    f.setLevels({DepthLevel(99.75)}, {DepthLevel(100.25)});
    const QImage image = f.draw();
    // Samples at y 30, the middle of the first row, which spans y 20 to 40.
    const auto lineAt = [&](double x) { return test::near(image.pixel(static_cast<int>(x), 30), grid); };
    const MarketDepthRow& bid = f.bidRow(0);
    const MarketDepthRow& ask = f.askRow(0);
    EXPECT_DOUBLE_EQ(bid.timeRect.left(), 0);
    EXPECT_FALSE(lineAt(0)) << "no line at x 0";
    EXPECT_TRUE(lineAt(bid.priceRect.left()));
    EXPECT_TRUE(lineAt(bid.sizeRect.left()));
    EXPECT_TRUE(lineAt(ask.timeRect.left())) << "the ask time cell has its line";
    EXPECT_TRUE(lineAt(ask.priceRect.left()));
    // These columns are allowed and laid out like the others, but the vertical grid draws no line
    // at their left edges.
    for (const QRectF* none : {&bid.counterCcyTotalValueRect, &bid.numberOfOrdersRect,
                               &ask.counterCcyTotalValueRect, &ask.numberOfOrdersRect}) {
        EXPECT_FALSE(lineAt(none->left())) << none->left();
    }
    // The lines run from the header's lower edge down to the row's bottom.
    const int x = static_cast<int>(bid.priceRect.left());
    // The first and the last pixel line of the single row are green. At y 60 there is no row any
    // more, and so no line.
    EXPECT_TRUE(test::near(image.pixel(x, 20), grid));
    EXPECT_TRUE(test::near(image.pixel(x, 39), grid));
    EXPECT_FALSE(test::near(image.pixel(x, 60), grid));

    // Taller than its cell: drawn from the cell's top; wider: cut.
    DepthTableFixture g;
    plain(g);
    // The larger font is set after plain, so the texts must be built again. The setLevels call
    // below does that.
    g.view->font = g.view->rowFont = QFont(g.view->font.family(), 40);
    g.view->series->textColor = kText;
    g.setLevels({DepthLevel(99.75, 123456789012.0)}, {});
    const QImage big = g.draw();
    const MarketDepthRow& row = g.bidRow(0);
    // Makes sure the text really is taller than the row. The width check further down does the
    // same for the other direction, so neither position check can pass with a text that fits.
    EXPECT_GT(row.attributedStrings.at("size").height(), row.rowRect.height());
    // The digits' feet sit on the baseline, an ascent below the text's top:
    // there when drawn from the cell's top, far higher when centred.
    const double ascent = QFontMetricsF(g.view->rowFont).ascent();
    // The strip is 3 pixels high and ends one pixel above the baseline of a text that starts at
    // the row's top.
    EXPECT_GT(
        test::inkIn(big, QRectF(row.sizeRect.left(), row.rowRect.top() + ascent - 4, row.sizeRect.width(), 3),
                    kBackground),
        0);
    EXPECT_GT(row.attributedStrings.at("size").width(), row.sizeRect.width());
    // Cut at the tail: nothing beyond the cell's text box.
    const QRectF beyond(row.sizeRect.right() - MarketDepthTableRenderer::textPadding + 1, row.rowRect.top(),
                        MarketDepthTableRenderer::textPadding - 1, row.rowRect.height());
    EXPECT_EQ(test::inkIn(big, beyond, kBackground), 0);
}

} // namespace
} // namespace quantelo

namespace quantelo {
namespace {

// Every colour of the renderer told apart.
struct Palette {
    // The greys of the rows and texts and the stronger colours of the fills are all different, so
    // a wrong choice shows up as a wrong colour and not as a chance match.
    QColor even{0x30, 0x30, 0x30};
    QColor odd{0x40, 0x40, 0x40};
    QColor limit{0x00, 0x00, 0xc0};
    QColor limitText{0x11, 0x11, 0x11};
    QColor stop{0xc0, 0x00, 0xc0};
    QColor stopText{0x22, 0x22, 0x22};
    // The five tiers differ in red alone, by 0x10 from one to the next, so the pixel comparison
    // has to tell a difference of 16 apart.
    QColor tier[5] = {
        {0x10, 0x80, 0x00}, {0x20, 0x80, 0x00}, {0x30, 0x80, 0x00}, {0x40, 0x80, 0x00}, {0x50, 0x80, 0x00}};
    QColor tierText{0x33, 0x33, 0x33};
    QColor saturated{0x00, 0xa0, 0xa0};
    QColor saturatedText{0x44, 0x44, 0x44};
    QColor histogram{0x60, 0x00, 0x00};
    QColor histogramText{0x55, 0x55, 0x55};
    QColor bar{0x00, 0x00, 0x60};
    QColor barText{0x66, 0x66, 0x66};

    // Bids and asks get the same colours, so an expected colour does not depend on the side. Call
    // it after plain, which sets the row colours to the background.
    void apply(MarketDepthTableRenderer& r) const {
        r.rowEvenColor = KXColor(even);
        r.rowOddColor = KXColor(odd);
        r.limitOrderBackgroundColor = KXColor(limit);
        r.limitOrderTextColor = KXColor(limitText);
        r.stopOrderBackgroundColor = KXColor(stop);
        r.stopOrderTextColor = KXColor(stopText);
        for (std::size_t i = 0; i < 5; ++i) {
            r.tierBidsBackgroundColor[i] = r.tierOffersBackgroundColor[i] = KXColor(tier[i]);
            r.tierBidsTextColor[i] = r.tierOffersTextColor[i] = KXColor(tierText);
        }
        r.saturatedBidBackgroundColor = r.saturatedAskBackgroundColor = KXColor(saturated);
        r.saturatedBidTextColor = r.saturatedAskTextColor = KXColor(saturatedText);
        r.bidBackgroundColor = r.askBackgroundColor = KXColor(histogram);
        r.bidTextColor = r.askTextColor = KXColor(histogramText);
        r.sizeBackgroundColor = KXColor(bar);
        r.sizeTextColor = KXColor(barText);
        // Grid lines run along the cells' left edges, next to the pixel that seen reads.
        r.gridType = GridType::none;
    }
};

// The fill at a cell's left edge (inside the text inset) and the cell's text colour.
struct Seen {
    QColor fill;
    QColor text;
};

Seen seen(const QImage& image, const MarketDepthRow& row, const QRectF& cell, const std::string& key) {
    // One pixel in from the left and one up from the bottom lies inside the cell but clear of the
    // text, so the pixel shows the fill alone. Its alpha is kept.
    const QRgb pixel = image.pixel(static_cast<int>(cell.left()) + 1, static_cast<int>(cell.bottom()) - 1);
    const auto found = row.attributedStrings.find(key);
    // A cell without text gives an invalid QColor, which equals no real colour, so a comparison
    // fails plainly instead of throwing.
    return {QColor::fromRgba(pixel), found == row.attributedStrings.end() ? QColor() : found->second.color()};
}

// Each case draws bids only and looks at the price cell of one row. The size limits are the same
// for all cases: 10 for the bids, 200 for the step method.
TEST(MarketDepthTableRendererTest, ColouringByMethodAndOwnOrders) {
    const Palette p;
    struct Case {
        const char* name;
        ColoringMethod method;
        std::vector<DepthLevel> bids;
        // The bid row looked at, its price cell's fill and text colour.
        std::size_t row;
        QColor fill;
        QColor text;
    };
    // An own stop or limit order takes its own colours ahead of the method's, except by source and
    // volume, where the limit's text colour stays and its fill is dropped. Price tiers follow the
    // level's tier and not its row: the fifth level at the first price still gets tier[0]. Tier 5
    // starts again at tier[0], and tier -1 falls back to the row's even or odd fill.
    const Case cases[] = {
        {"own stop-limit under price tiers",
         ColoringMethod::byPriceLevel,
         {DepthLevel(99).ownOrder(OrderType::stopLimit)},
         0,
         p.stop,
         p.stopText},
        {"own trailing stop",
         ColoringMethod::none,
         {DepthLevel(99).ownOrder(OrderType::trailingStop)},
         0,
         p.stop,
         p.stopText},
        {"own limit",
         ColoringMethod::sizeHistogram,
         {DepthLevel(99).ownOrder(OrderType::limit)},
         0,
         p.limit,
         p.limitText},
        {"own market: no fill, built colours",
         ColoringMethod::byPriceLevel,
         {DepthLevel(99).ownOrder(OrderType::market)},
         0,
         kBackground,
         kText},
        {"own limit by source: limit text, no fill",
         ColoringMethod::bySourceAndVolume,
         {DepthLevel(99).ownOrder(OrderType::limit)},
         0,
         kBackground,
         p.limitText},
        {"none: even sequence", ColoringMethod::none, {DepthLevel(99), DepthLevel(98)}, 0, p.even, kText},
        {"none: odd sequence", ColoringMethod::none, {DepthLevel(99), DepthLevel(98)}, 1, p.odd, kText},
        {"tiers: five levels of the first price",
         ColoringMethod::byPriceLevel,
         {DepthLevel(99), DepthLevel(99), DepthLevel(99), DepthLevel(99), DepthLevel(99).tier(0)},
         4,
         p.tier[0],
         p.tierText},
        {"tiers: the next price",
         ColoringMethod::byPriceLevel,
         {DepthLevel(99), DepthLevel(98).tier(1)},
         1,
         p.tier[1],
         p.tierText},
        {"tiers: the sixth price",
         ColoringMethod::byPriceLevel,
         {DepthLevel(90).tier(5)},
         0,
         p.tier[0],
         p.tierText},
        {"tiers: a negative level",
         ColoringMethod::byPriceLevel,
         {DepthLevel(90).tier(-1)},
         0,
         p.even,
         kText},
        {"update time all equal: full",
         ColoringMethod::byUpdateTime,
         {DepthLevel(99), DepthLevel(98)},
         1,
         p.saturated,
         p.saturatedText},
        {"relative: the largest full",
         ColoringMethod::relativeToVolume,
         {DepthLevel(99, 10), DepthLevel(98, 0)},
         0,
         p.saturated,
         p.saturatedText},
        {"relative: a size of 0 clear",
         ColoringMethod::relativeToVolume,
         {DepthLevel(99, 10), DepthLevel(98, 0)},
         1,
         kBackground,
         p.saturatedText},
        {"step: above the maximum full",
         ColoringMethod::stepToMaxVolume,
         {DepthLevel(99, 500)},
         0,
         p.saturated,
         p.saturatedText},
        {"histogram: other cells",
         ColoringMethod::sizeHistogram,
         {DepthLevel(99, 4)},
         0,
         p.histogram,
         p.histogramText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DepthTableFixture f;
        plain(f);
        // Set after plain, which resets the method to none.
        f.view->coloringMethod = c.method;
        MarketDepthTableRenderer& renderer = *f.view->marketDepthTableRenderer;
        p.apply(renderer);
        renderer.maxSizeBid = 10;
        // Differs from the bids' 10, so a bid measured by the other side's limit would come out
        // wrong.
        renderer.maxSizeAsk = 4;
        renderer.maxSizeProperty = 200;
        // With both ends at 1000 the time range is zero, the case in which the row is expected to
        // be fully coloured.
        renderer.minTimeBid = renderer.maxTimeBid = 1000;
        f.setLevels(c.bids, {});
        const QImage image = f.draw();
        const MarketDepthRow& row = f.bidRow(c.row);
        const Seen at = seen(image, row, row.priceRect, "price");
        EXPECT_TRUE(test::near(at.fill.rgba(), c.fill)) << at.fill.name().toStdString();
        EXPECT_EQ(at.text, c.text) << at.text.name().toStdString();
    }
}

// Relative to volume, each side is measured by its own largest size: with
// the bids' largest at 10 and the asks' at 4, an ask of 4 is as full as a bid
// of 10, and an ask of 2 as a bid of 5.
TEST(MarketDepthTableRendererTest, RelativeToVolumeMeasuresEachSideByItsOwnLargest) {
    const Palette p;
    DepthTableFixture f;
    plain(f);
    f.view->coloringMethod = ColoringMethod::relativeToVolume;
    MarketDepthTableRenderer& renderer = *f.view->marketDepthTableRenderer;
    p.apply(renderer);
    renderer.maxSizeBid = 10;
    renderer.maxSizeAsk = 4;
    // Far above all the sizes here: measured by it, a bid of 10 would be only a twentieth full.
    renderer.maxSizeProperty = 200;
    f.setLevels({DepthLevel(99, 10), DepthLevel(98, 5)}, {DepthLevel(101, 4), DepthLevel(102, 2)});
    const QImage image = f.draw();
    const auto fillOf = [&](const MarketDepthRow& row) {
        return seen(image, row, row.priceRect, "price").fill;
    };
    EXPECT_TRUE(test::near(fillOf(f.askRow(0)).rgba(), p.saturated))
        << fillOf(f.askRow(0)).name().toStdString();
    EXPECT_TRUE(test::near(fillOf(f.bidRow(0)).rgba(), p.saturated))
        << fillOf(f.bidRow(0)).name().toStdString();
    // 5 of 10 and 2 of 4 are both one half. Palette gives both sides the same full colour and both
    // lie on the same background, so the blended pixels must be exactly equal.
    EXPECT_EQ(fillOf(f.askRow(1)).rgba(), fillOf(f.bidRow(1)).rgba()) << "half of each side's largest";
    // Rules out that the two rows are equal merely because both are fully coloured.
    EXPECT_FALSE(test::near(fillOf(f.askRow(1)).rgba(), p.saturated));
}

// The contrast ratio of two colours (relative luminance, as for text on a
// background: 1 for equal colours, 21 for black on white).
double contrastOf(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            // Undoes the sRGB curve, since luminance is a weighted sum of linear light and not of
            // the stored channel values.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // Taking the larger luminance on top makes the order of the arguments irrelevant. The 0.05
    // keeps the divisor above zero for black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The start colours a panel takes from the palette: the texts read on the
// fills they are drawn on, in both themes, under the methods whose fills are
// the palette's pale or deep tints and on own orders (white on the light
// theme's pale fills did not).
TEST(MarketDepthTableRendererTest, ThePalettesTextsReadOnItsFillsInBothThemes) {
    struct Case {
        const char* name;
        ColoringMethod method;
        std::vector<DepthLevel> bids;
        std::vector<DepthLevel> asks;
    };
    // The cases with own orders leave the asks empty, so only their bid row is checked.
    const Case cases[] = {
        {"no colouring", ColoringMethod::none, {DepthLevel(99)}, {DepthLevel(101)}},
        {"first price tier",
         ColoringMethod::byPriceLevel,
         {DepthLevel(99).tier(0)},
         {DepthLevel(101).tier(0)}},
        {"fifth price tier",
         ColoringMethod::byPriceLevel,
         {DepthLevel(95).tier(4)},
         {DepthLevel(105).tier(4)}},
        {"size histogram", ColoringMethod::sizeHistogram, {DepthLevel(99, 4)}, {DepthLevel(101, 4)}},
        {"own stop", ColoringMethod::sizeHistogram, {DepthLevel(99).ownOrder(OrderType::stop)}, {}},
        {"own limit", ColoringMethod::sizeHistogram, {DepthLevel(99).ownOrder(OrderType::limit)}, {}},
    };
    for (const bool dark : {false, true}) {
        // The theme is applied before the fixture is made and before the palette colours are
        // taken, so both belong to the same theme. There is no call to plain here, since it would
        // replace the colours under test.
        test::applyMarketTheme(dark);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dark ? ", dark" : ", light"));
            DepthTableFixture f;
            MarketDepthTableRenderer& renderer = *f.view->marketDepthTableRenderer;
            // As the panel applies the theme.
            renderer.usePaletteColors();
            f.view->coloringMethod = c.method;
            // With a limit of 10, the histogram's size of 4 fills less than half of the size cell.
            renderer.maxSizeBid = renderer.maxSizeAsk = 10;
            f.setLevels(c.bids, c.asks);
            const QImage image = f.draw();
            const auto check = [&](const MarketDepthRow& row) {
                // Each cell is paired with the row's own key for its text in attributedStrings.
                // The size cell is left out.
                for (const auto& [cell, key] :
                     {std::pair{&row.priceRect, &row.price}, std::pair{&row.sourceRect, &row.source}}) {
                    const Seen at = seen(image, row, *cell, *key);
                    // The image is clear where no fill was drawn: the view's
                    // background shows there.
                    const QColor under = f.view->backgroundColor.currentColor();
                    // Ordinary blending by alpha: at 0 the result is the view's background, at 1
                    // the fill itself, and between them a mix. Without it a clear pixel would
                    // count as black.
                    const double a = at.fill.alphaF();
                    const QColor fill = QColor::fromRgbF(at.fill.redF() * a + under.redF() * (1 - a),
                                                         at.fill.greenF() * a + under.greenF() * (1 - a),
                                                         at.fill.blueF() * a + under.blueF() * (1 - a));
                    EXPECT_GE(contrastOf(fill, at.text), 3.0) << *key << ": " << at.text.name().toStdString()
                                                              << " on " << fill.name().toStdString();
                }
            };
            check(f.bidRow(0));
            // With an empty ask side there is no row 0 to look at.
            if (!c.asks.empty()) {
                check(f.askRow(0));
            }
        }
    }
    test::applyMarketTheme(false);
}

// First the bars of the size histogram, their scale and the side they grow from, then the rules by
// source and size with the whole-row flags.
TEST(MarketDepthTableRendererTest, SizeBarsAndRules) {
    const Palette p;
    // Histogram: one scale for both sides (the larger largest).
    {
        DepthTableFixture f;
        plain(f);
        f.view->coloringMethod = ColoringMethod::sizeHistogram;
        MarketDepthTableRenderer& renderer = *f.view->marketDepthTableRenderer;
        p.apply(renderer);
        renderer.maxSizeBid = 10;
        renderer.maxSizeAsk = 4;
        // The common scale is 10, so the bid of 5 and the ask of 5 both give half a bar. Measured
        // by the asks' own 4, the ask's bar would fill the cell and the check of its right end
        // would fail.
        f.setLevels({DepthLevel(99, 10), DepthLevel(98, 5)}, {DepthLevel(101, 5)});
        const QImage image = f.draw();
        // Looks near one end of the size cell, close to the bottom and away from the text. A half
        // bar covers one end and not the other, which tells where it starts.
        const auto barAt = [&](const MarketDepthRow& row, bool left) {
            const QRectF& cell = row.sizeRect;
            const int x = static_cast<int>(left ? cell.left() + 1 : cell.right() - 2);
            return test::near(image.pixel(x, static_cast<int>(cell.bottom()) - 1), p.bar);
        };
        EXPECT_TRUE(barAt(f.bidRow(0), true) && barAt(f.bidRow(0), false)) << "the largest: the whole cell";
        EXPECT_FALSE(barAt(f.bidRow(1), true));
        EXPECT_TRUE(barAt(f.bidRow(1), false)) << "a bid bar grows from the right";
        EXPECT_TRUE(barAt(f.askRow(0), true)) << "an ask bar grows from the left";
        EXPECT_FALSE(barAt(f.askRow(0), false));
        // The size text has the bar's text colour, while the row's other texts have the
        // histogram's.
        EXPECT_EQ(f.bidRow(1).attributedStrings.at("size").color(), p.barText);
        EXPECT_EQ(f.bidRow(1).attributedStrings.at("price").color(), p.histogramText);
    }

    // Rules by source and size.
    const QColor nyseBack(0xa0, 0x10, 0x10), nyseText(0x01, 0x02, 0x03);
    const QColor laterBack(0xb0, 0x20, 0x20), laterText(0x04, 0x05, 0x06);
    const QColor sizeBack(0x10, 0xb0, 0x10), sizeText(0x07, 0x08, 0x09);
    const ColoringRule nyse{ComparationType::equal, "NYSE", nyseText, nyseBack};
    // A NYSE level is not from ARCA, so it matches this rule as well as the one before it. That
    // gives the first case its two matching rules.
    const ColoringRule notArca{ComparationType::notEqual, "ARCA", laterText, laterBack};
    const ColoringRule large{ComparationType::greater, "5", sizeText, sizeBack};
    struct Case {
        const char* name;
        std::vector<ColoringRule> sourceRules;
        std::vector<ColoringRule> sizeRules;
        // These flags spread the colours of a matching source or size rule over the whole row.
        // With both off, a source rule colours the source cell alone.
        bool wholeBySource;
        bool wholeByVolume;
        bool sourceShown;
        // Fill and text of the price, source and size cells.
        QColor price, priceText, source, sourceTextColor, size;
    };
    // Where both flags are on, the size rule takes the row and the source rule keeps just its own
    // cell. With the source column hidden, its rule still colours the row and the source text,
    // though there is no cell to fill, so the expected fill there is left invalid and not
    // compared. A rule that does not match leaves the even row fill and the built text colour.
    const Case cases[] = {
        {"two matching source rules: the later",
         {nyse, notArca},
         {},
         false,
         false,
         true,
         p.even,
         kText,
         laterBack,
         laterText,
         p.even},
        {"both whole-row flags: the size rule's but the source cell",
         {nyse},
         {large},
         true,
         true,
         true,
         sizeBack,
         sizeText,
         nyseBack,
         nyseText,
         sizeBack},
        {"hidden source column: only the whole row shows",
         {nyse},
         {},
         true,
         false,
         false,
         nyseBack,
         nyseText,
         QColor(),
         nyseText,
         nyseBack},
        {"no match",
         {{ComparationType::equal, "ARCA", laterText, laterBack}},
         {},
         true,
         false,
         true,
         p.even,
         kText,
         p.even,
         kText,
         p.even},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DepthTableFixture f;
        // Must be set before createColumns, which lays out the source column or leaves it out.
        f.view->_allowSourceColumn = c.sourceShown;
        f.view->createColumns();
        plain(f);
        f.view->coloringMethod = ColoringMethod::bySourceAndVolume;
        p.apply(*f.view->marketDepthTableRenderer);
        // The rules are assigned in the order listed, without going through sortedRules, so "the
        // later" means later in this list.
        f.view->sortedSourceRules = c.sourceRules;
        f.view->sortedVolumeRules = c.sizeRules;
        f.view->colorWholeBySource = c.wholeBySource;
        f.view->colorWholeByVolume = c.wholeByVolume;
        // A single level of size 10 from NYSE: it is the first row, hence the even fill, and 10 is
        // greater than the size rule's 5.
        f.setLevels({DepthLevel(99, 10).from("NYSE")}, {});
        const QImage image = f.draw();
        const MarketDepthRow& row = f.bidRow(0);
        const Seen price = seen(image, row, row.priceRect, "price");
        EXPECT_TRUE(test::near(price.fill.rgba(), c.price)) << price.fill.name().toStdString();
        EXPECT_EQ(price.text, c.priceText);
        const Seen source = seen(image, row, row.sourceRect, "source");
        if (c.sourceShown) {
            EXPECT_TRUE(test::near(source.fill.rgba(), c.source)) << source.fill.name().toStdString();
        } else {
            // A hidden column keeps a rectangle of width zero, so there is no fill to compare.
            EXPECT_DOUBLE_EQ(row.sourceRect.width(), 0);
        }
        // Checked for the hidden column too, because the text is built and coloured whether or not
        // its cell is shown.
        EXPECT_EQ(source.text, c.sourceTextColor);
        const Seen size = seen(image, row, row.sizeRect, "size");
        EXPECT_TRUE(test::near(size.fill.rgba(), c.size)) << size.fill.name().toStdString();
    }
}

} // namespace
} // namespace quantelo
