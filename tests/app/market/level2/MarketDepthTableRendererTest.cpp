#include "market/level2/MarketDepthTableRenderer.h"

#include "../MarketTestApplication.h"
#include "DepthTableFixture.h"
#include "market/level2/MarketDepthRow.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthView.h"
#include "market/level2/MarketDepthViewDelegate.h"
#include "tables/engine/model/CustomColumnItem.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::DepthLevel;
using test::DepthTableFixture;

const QColor kBackground(0x20, 0x20, 0x20);
const QColor kText(0xff, 0x00, 0x00);

class PriceCatcher : public QObject, public MarketDepthViewDelegate {
public:
    std::vector<double> prices;
    void didSelectPrice(double price) override { prices.push_back(price); }
};

// A plain table: one background, red texts, no grid, no colouring.
void plain(DepthTableFixture& f) {
    f.view->backgroundColor = KXColor(kBackground);
    f.view->coloringMethod = ColoringMethod::none;
    f.view->series->textColor = kText;
    MarketDepthTableRenderer& renderer = *f.view->marketDepthTableRenderer;
    renderer.rowEvenColor = renderer.rowOddColor = KXColor(kBackground);
    renderer.gridType = GridType::none;
    f.rebuild();
}

ChartMouseEvent pressAt(QPointF at) {
    ChartMouseEvent event;
    event.location = at;
    return event;
}

TEST(MarketDepthTableRendererTest, WhatIsDrawnAndWhatAClickHits) {
    DepthTableFixture f;
    plain(f);
    MarketDepthTableRenderer& renderer = *f.view->marketDepthTableRenderer;

    // No rows: the background alone, no hit.
    QImage image = f.draw();
    EXPECT_TRUE(test::near(image.pixel(10, 100), kBackground));
    EXPECT_TRUE(test::near(image.pixel(10, 10), Qt::transparent)) << "the header band is not the table's";
    ChartMouseEvent miss = pressAt({100, 30});
    EXPECT_FALSE(renderer.processMouseDown(miss));

    // A click in a row without a delegate is handled and goes nowhere.
    f.setLevels({DepthLevel(99.75)}, {DepthLevel(100.25), DepthLevel(100.5)});
    f.draw();
    ASSERT_EQ(renderer.rectsBid.size(), 1u);
    ASSERT_EQ(renderer.rectsAsk.size(), 2u);
    ChartMouseEvent ask = pressAt(f.askRow(1).rowRect.center());
    EXPECT_TRUE(renderer.processMouseDown(ask));
    PriceCatcher catcher;
    f.view->setMarketDepthViewDelegate(&catcher, &catcher);
    EXPECT_TRUE(renderer.processMouseDown(ask));
    ChartMouseEvent bid = pressAt(f.bidRow(0).rowRect.center());
    EXPECT_TRUE(renderer.processMouseDown(bid));
    ChartMouseEvent below = pressAt({100, 200});
    EXPECT_FALSE(renderer.processMouseDown(below));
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
    foreign.rectsBid = renderer.rectsBid;
    QImage blank(400, 220, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    QPainter painter(&blank);
    foreign.draw(painter);
    painter.end();
    EXPECT_EQ(test::inkIn(blank, blank.rect(), Qt::transparent), 0);
    EXPECT_EQ(foreign.rectsBid.size(), 1u);
    EXPECT_FALSE(foreign.processMouseDown(bid));
}

TEST(MarketDepthTableRendererTest, TextsTheirAlignmentAndWhereARowStops) {
    struct Case {
        const char* name;
        bool mirror;
        bool aggregated;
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
        {"aggregated: no source", true, true, {}, nullptr, Qt::AlignRight, Qt::AlignLeft, {true, true, false}},
        {"a row without size text stops there", true, false, {}, "size", Qt::AlignRight, Qt::AlignLeft,
         {true, false, false}},
        {"a forbidden column", false, false, {MarketDepthInfoData::time}, nullptr, Qt::AlignCenter,
         Qt::AlignCenter, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DepthTableFixture f(c.forbidden);
        f.view->mirrorView = c.mirror;
        f.view->allowTimeColumn = true;
        f.view->createColumns();
        plain(f);
        // The price column of the offered list aligns right.
        for (const auto& column : f.view->columnsAll) {
            if (column->identifier == f.view->identifierPrice) {
                column->alignment = Qt::AlignRight;
            }
        }
        f.setLevels({DepthLevel(99.75, 5)}, {DepthLevel(100.25, 7)});
        auto& bid = const_cast<MarketDepthRow&>(f.bidRow(0));
        if (c.aggregated) {
            // The text and cell stay as they were; the flag alone hides them.
            f.view->aggregatedSize = true;
        }
        if (c.missing) {
            bid.attributedStrings.erase(c.missing);
        }
        const QImage image = f.draw();
        const auto alignmentOf = [](const MarketDepthRow& row, const std::string& key) {
            return row.attributedStrings.at(key).alignment();
        };
        if (!c.missing) {
            EXPECT_EQ(alignmentOf(bid, "size"), c.bidSize);
        }
        EXPECT_EQ(alignmentOf(f.askRow(0), "size"), c.askSize);
        const bool timeOffered = c.forbidden.empty();
        // Time is offered unless forbidden; price takes its offered column's
        // alignment either way.
        EXPECT_EQ(alignmentOf(f.askRow(0), "price"), Qt::AlignRight);
        if (timeOffered) {
            EXPECT_EQ(alignmentOf(f.askRow(0), "time"), Qt::AlignCenter);
        }
        const QRectF* cells[] = {&bid.priceRect, &bid.sizeRect, &bid.sourceRect};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(test::inkIn(image, *cells[i], kBackground) > 0, c.inked[i]) << i;
        }
        if (c.mirror && !c.missing) {
            // Right-aligned: the ink sits in the right half of the cell.
            const QRectF& size = bid.sizeRect;
            EXPECT_EQ(test::inkIn(image, QRectF(size.left(), size.top(), size.width() / 2, size.height()),
                                  kBackground),
                      0);
        }
    }
}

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
    const auto lineAt = [&](double x) { return test::near(image.pixel(static_cast<int>(x), 30), grid); };
    const MarketDepthRow& bid = f.bidRow(0);
    const MarketDepthRow& ask = f.askRow(0);
    EXPECT_DOUBLE_EQ(bid.timeRect.left(), 0);
    EXPECT_FALSE(lineAt(0)) << "no line at x 0";
    EXPECT_TRUE(lineAt(bid.priceRect.left()));
    EXPECT_TRUE(lineAt(bid.sizeRect.left()));
    EXPECT_TRUE(lineAt(ask.timeRect.left())) << "the ask time cell has its line";
    EXPECT_TRUE(lineAt(ask.priceRect.left()));
    for (const QRectF* none : {&bid.counterCcyTotalValueRect, &bid.numberOfOrdersRect,
                               &ask.counterCcyTotalValueRect, &ask.numberOfOrdersRect}) {
        EXPECT_FALSE(lineAt(none->left())) << none->left();
    }
    // The lines run from the header's lower edge down to the row's bottom.
    const int x = static_cast<int>(bid.priceRect.left());
    EXPECT_TRUE(test::near(image.pixel(x, 20), grid));
    EXPECT_TRUE(test::near(image.pixel(x, 39), grid));
    EXPECT_FALSE(test::near(image.pixel(x, 60), grid));

    // Taller than its cell: drawn from the cell's top; wider: cut.
    DepthTableFixture g;
    plain(g);
    g.view->font = g.view->rowFont = QFont(g.view->font.family(), 40);
    g.view->series->textColor = kText;
    g.setLevels({DepthLevel(99.75, 123456789012.0)}, {});
    const QImage big = g.draw();
    const MarketDepthRow& row = g.bidRow(0);
    EXPECT_GT(row.attributedStrings.at("size").height(), row.rowRect.height());
    // The digits' feet sit on the baseline, an ascent below the text's top:
    // there when drawn from the cell's top, far higher when centred.
    const double ascent = QFontMetricsF(g.view->rowFont).ascent();
    EXPECT_GT(test::inkIn(big, QRectF(row.sizeRect.left(), row.rowRect.top() + ascent - 4, row.sizeRect.width(), 3),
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
