/*
 * Tests how the ladder's table is painted and how it picks the text and the last price box of a
 * row. Some tests paint the table alone onto a cleared image and read single pixels; others call
 * priceText or lastPriceBox directly and compare the returned pointer with the text it should
 * point to. Rows are added by hand, without the series building them from quotes, so each test
 * controls which texts a row has. The last price box depends on the series, the row and the view
 * together, and the cases change one of these at a time.
 */
#include "market/superdom/SuperDomTableRenderer.h"

#include "LadderFixture.h"
#include "market/superdom/SuperDomSeries.h"
#include "tables/engine/model/CustomColumnItem.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

QImage paintLadderTable(SuperDOMView& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Only the table is drawn, so whatever lies outside it stays transparent; the header check
    // relies on this.
    view.superDomTableRenderer->draw(painter);
    return image;
}

QColor ladderPixel(const QImage& image, QPointF point) { return image.pixelColor(point.toPoint()); }

TEST(SuperDomTableRendererTest, WithoutRowsOnlyTheBackgroundsArePainted) {
    auto view = test::makeLadderView(400, 300);
    view->setBackgroundColor(KXColor(QColor(10, 20, 30)));
    view->buyColumn->backgroundColor = KXColor(QColor(200, 0, 0));
    view->priceColumn->backgroundColor = KXColor(QColor(0, 200, 0));
    view->sellColumn->backgroundColor = KXColor(QColor(0, 0, 200));
    const QImage image = paintLadderTable(*view);
    EXPECT_EQ(ladderPixel(image, view->buyRect.center()), QColor(200, 0, 0));
    EXPECT_EQ(ladderPixel(image, view->priceRect.center()), QColor(0, 200, 0));
    // The size column is given no colour here, so the view's own background has to show through.
    EXPECT_EQ(ladderPixel(image, view->sizeRect.center()), QColor(10, 20, 30));
    EXPECT_EQ(ladderPixel(image, view->sellRect.center()), QColor(0, 0, 200));
    // The header above the table is left alone.
    EXPECT_EQ(qAlpha(image.pixel(10, 5)), 0);
}

TEST(SuperDomTableRendererTest, SpecialRowsShowTheirTextWhereItFits) {
    auto view = test::makeLadderView(400, 300);
    const SuperDomTableRenderer& table = *view->superDomTableRenderer;
    const QColor ink(Qt::black);
    const DepthText wide = test::ladderText(QString(40, QLatin1Char('W')), ink);
    const DepthText narrow = test::ladderText("H 5000.00", ink);
    // Text widths depend on the fonts at hand, so the test first makes sure that its samples
    // really fall on either side of the limit, the column's width less 8.
    ASSERT_GT(wide.width(), view->priceColumn->width - 8);
    ASSERT_LE(narrow.width(), view->priceColumn->width - 8);
    struct Case {
        const char* name;
        const DepthText* longText;
        bool withShort;
        const char* expected; // "long", "short" or "price"
    };
    // The order of choice is the long text if it fits, then the short one, then the plain price. A
    // missing long text is treated like one that is too wide.
    for (const Case& c :
         {Case{"fits", &narrow, true, "long"}, Case{"too wide", &wide, true, "short"},
          Case{"too wide, no short", &wide, false, "price"}, Case{"none", nullptr, true, "short"}}) {
        SCOPED_TRACE(c.name);
        // The view is shared by the cases, so the row of the previous case has to go first.
        view->series->superDomRows.clear();
        SuperDomRow& row = test::addLadderRow(*view, 20000);
        row.rowType = SuperDomRowType::high;
        if (c.longText != nullptr) {
            row.attributedHigh = *c.longText;
        }
        if (c.withShort) {
            row.attributedHighShort = test::ladderText("5000.00", ink);
        }
        const DepthText* shown = table.priceText(row, *view);
        const std::string expected = c.expected;
        if (expected == "long") {
            // priceText returns the address of a text held in the row, so comparing pointers shows
            // which text was picked, even if two read alike. The pointer is good only while the
            // row keeps that text.
            EXPECT_EQ(shown, &*row.attributedHigh);
        } else if (expected == "short") {
            EXPECT_EQ(shown, &*row.attributedHighShort);
        } else {
            EXPECT_EQ(shown, &*row.attributedPrice);
        }
    }
}

TEST(SuperDomTableRendererTest, ASpreadRowAtTheBestBidKeepsTheSpreadOutsideItsBidCell) {
    auto view = test::makeLadderView(400, 300);
    view->spreadBackgroundColor = QColor(1, 100, 1);
    view->bidBackground = KXColor(QColor(1, 1, 150));
    test::addLadderRow(*view, 20001);
    SuperDomRow& row = test::addLadderRow(*view, 20000);
    row.isSpread = true;
    row.rowType = SuperDomRowType::bid;
    // The row has both a spread text and a best bid text; the best bid must win in the price cell,
    // while the spread colour fills the cells beside it.
    row.attributedSpread = test::ladderText("spread", Qt::black);
    row.attributedBestBidPrice = test::ladderText("5000.00", Qt::blue);
    EXPECT_EQ(view->superDomTableRenderer->priceText(row, *view), &*row.attributedBestBidPrice);

    const QImage image = paintLadderTable(*view);
    const double y = row.rowRect.center().y();
    // The samples sit 2 points inside the cell edges, away from text that could cover the
    // background.
    EXPECT_EQ(ladderPixel(image, QPointF(view->buyRect.left() + 2, y)), QColor(1, 100, 1));
    EXPECT_EQ(ladderPixel(image, QPointF(view->sellRect.right() - 2, y)), QColor(1, 100, 1));
    EXPECT_EQ(ladderPixel(image, QPointF(view->priceRect.left() + 2, y)), QColor(1, 1, 150));
    // The row above is a plain row: the buy column keeps its colour.
    EXPECT_EQ(ladderPixel(image, QPointF(view->buyRect.left() + 2,
                                         view->series->superDomRows[0]->rowRect.center().y())),
              view->buyColumn->backgroundColor.currentColor());
}

TEST(SuperDomTableRendererTest, TheLastPriceBoxFallsBackAsRoomShrinks) {
    auto view = test::makeLadderView(400, 300);
    const SuperDomTableRenderer& table = *view->superDomTableRenderer;
    SuperDomSeries& series = *view->series;
    series.lastAttributedString = test::ladderText("Last 5000.25", Qt::white);
    series.lastAttributedStringShort = test::ladderText("5000.25", Qt::white);
    series.lastAttributedStringLittle = test::ladderText(QString::fromUtf8("\u25B2"), Qt::white);
    series.lastInTicks = 20001;
    SuperDomRow& row = test::addLadderRow(*view, 20001);
    const DepthText& rowText = *row.attributedPrice;
    // The room a text needs: its width, the box's 6 and 3 more.
    const auto columnFor = [&](const std::optional<DepthText>& text, double slack) {
        // With slack 0 the text just fits; half a point less must push the choice on to the next
        // shorter text. The 9 is the 6 the box adds to its text plus the 3 beside it.
        return 2 * table.textPadding + rowText.width() + text->width() + 9 + slack;
    };
    struct Case {
        const char* name;
        double priceWidth;
        bool switchOn;
        std::int64_t lastInTicks;
        const std::optional<DepthText>* expected; // null: no box
    };
    const Case cases[] = {
        {"long fits", columnFor(series.lastAttributedString, 0), true, 20001, &series.lastAttributedString},
        {"short", columnFor(series.lastAttributedString, -0.5), true, 20001,
         &series.lastAttributedStringShort},
        {"arrow", columnFor(series.lastAttributedStringShort, -0.5), true, 20001,
         &series.lastAttributedStringLittle},
        {"nothing fits", columnFor(series.lastAttributedStringLittle, -0.5), true, 20001, nullptr},
        {"switch off", 300, false, 20001, nullptr},
        {"another price", 300, true, 20002, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The width is set on the column directly and nothing is laid out again, so lastPriceBox
        // has to read it from the view at each call.
        view->priceColumn->width = c.priceWidth;
        view->showLastPriceIndicator = c.switchOn;
        series.lastInTicks = c.lastInTicks;
        const auto box = table.lastPriceBox(row, &rowText, *view);
        if (c.expected == nullptr) {
            EXPECT_FALSE(box.has_value());
            // A case without a box ends here, since the checks below dereference it.
            continue;
        }
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->text, &**c.expected);
        EXPECT_DOUBLE_EQ(box->box.width(), (*c.expected)->width() + 6);
        // The box stands at the left of the price column, 3 points in from the rounded width of
        // the buy column.
        EXPECT_DOUBLE_EQ(box->box.left(), std::round(view->buyColumn->width) + 3);
    }
}

TEST(SuperDomTableRendererTest, SmallLastPriceBoxesHaveSquareCorners) {
    auto view = test::makeLadderView(400, 300);
    const SuperDomTableRenderer& table = *view->superDomTableRenderer;
    SuperDomSeries& series = *view->series;
    series.lastInTicks = 20001;
    SuperDomRow& row = test::addLadderRow(*view, 20001);
    view->priceColumn->width = 300;
    struct Case {
        const char* name;
        bool withText;
        double rowHeight;
        bool rounded;
    };
    // The box is 4 lower than its row and 6 wider than its text, and a side of 6 is too small for
    // round corners. A row of 10 gives a height of 6 and stays square, a row of 11 gives 7 and is
    // rounded; without a text the width is 6.
    for (const Case& c : {Case{"text, tall row", true, 14, true}, Case{"no text: 6 wide", false, 14, false},
                          Case{"row of 10", true, 10, false}, Case{"row of 11", true, 11, true}}) {
        SCOPED_TRACE(c.name);
        // The text is cleared in each round, or the case without one would still find the text of
        // the case before.
        series.lastAttributedString.reset();
        if (c.withText) {
            series.lastAttributedString = test::ladderText("5000.25", Qt::white);
        }
        view->rowHeight = c.rowHeight;
        const auto box = table.lastPriceBox(row, &*row.attributedPrice, *view);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->rounded, c.rounded);
        EXPECT_DOUBLE_EQ(box->box.height(), c.rowHeight - 4);
    }
}

TEST(SuperDomTableRendererTest, TheLastPriceBoxFollowsTheLastTradeFromRowToRow) {
    // A repaint after the last trade moved draws the box where a first paint
    // at the new price does.
    const auto ladderWithLast = [](std::int64_t lastInTicks) {
        auto view = test::makeLadderView(400, 300);
        view->series->lastAttributedString = test::ladderText("4", Qt::white);
        view->series->lastInTicks = lastInTicks;
        view->series->superDomRows.clear();
        // The higher price is added first and so becomes the upper row, index 0; the first last
        // price, 20001, is in the row below.
        test::addLadderRow(*view, 20002);
        test::addLadderRow(*view, 20001);
        return view;
    };
    auto moved = ladderWithLast(20001);
    const auto& rows = moved->series->superDomRows;
    // The case is worth testing only if there is a box with round corners at the start; value_or
    // keeps a missing box from being dereferenced.
    ASSERT_TRUE(moved->superDomTableRenderer->lastPriceBox(*rows[1], &*rows[1]->attributedPrice, *moved)
                    .value_or(SuperDomTableRenderer::LastPriceBox())
                    .rounded);
    const QImage before = paintLadderTable(*moved);
    moved->series->lastInTicks = 20002;
    const QImage after = paintLadderTable(*moved);
    // The two paints must differ, or a table that draws no box at all would pass the comparison
    // below.
    EXPECT_FALSE(after == before);
    EXPECT_TRUE(after == paintLadderTable(*ladderWithLast(20002)));
}

} // namespace
} // namespace quantelo
