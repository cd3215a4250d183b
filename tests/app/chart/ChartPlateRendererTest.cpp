// The plate row's arrows, scrolling and clicks: selection, removal, the eye,
// the edit area, right clicks, hover and the cursor.
#include "ChartTestApplication.h"
#include "support/GivenBarsCashItem.h"

#include "chart/core/ChartWindow.h"
#include "chart/renderers/ChartPlateRenderer.h"
#include "chart/renderers/ChartWindowContainerBase.h"
#include "platform/SerialQueue.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace quantelo {
namespace {

// A plate laid out by hand: 100 wide from x, cross, eye and edit area inside.
class HandPlate : public PlateBase {
public:
    // With x = 100 the cross covers 102 to 112, the edit area 114 to 174 and the eye 180 to 195.
    // The parts do not overlap, so the centre of one rectangle hits that part alone.
    HandPlate(double x, bool indicator) : indicator(indicator) {
        clientRectangle = QRectF(x, 0, 100, 19);
        closeRectangle = QRectF(x + 2, 2, 10, 15);
        editRectangle = QRectF(x + 14, 0, 60, 19);
        indicatorsRectangle = QRectF(x + 80, 2, 15, 15);
    }
    QString name() const override { return QStringLiteral("MA 14"); }
    bool indicator;
};

// A row 300 wide, filled exactly by three plates at 0, 100 and 200. Plate 0 answers as an overlay,
// plates 1 and 2 as indicators. The row's callbacks only record what they were asked to do, so a
// "removed" or "edited" plate stays in the row and can still be checked afterwards.
class ChartPlateRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::chartApplication();
        row.rectangle = QRectF(0, 0, 300, 19);
        // The client rectangle is given by hand because nothing has been drawn yet; without it the
        // row takes no hits, as the end of the right-click test shows.
        row.clientRectangle = row.rectangle;
        for (int i = 0; i < 3; ++i) {
            auto plate = std::make_shared<HandPlate>(i * 100, i > 0);
            row.platesIndicator.push_back(plate);
        }
        // Must follow the filling of platesIndicator: plate() and the checks read row.plates,
        // which this call brings up to date.
        row.updatePlates();
        row.chart.isIndicatorPlate = [](const PlateBase& plate) {
            // The cast is unchecked and holds only while each plate put in this fixture's row is a
            // HandPlate; plate() below relies on the same.
            return static_cast<const HandPlate&>(plate).indicator;
        };
        row.chart.removePlate = [this](PlateBase& plate) { removed.push_back(&plate); };
        row.chart.editPlate = [this](PlateBase& plate) { edited.push_back(&plate); };
        row.chart.refresh = [this] { ++refreshes; };
    }

    // A left press and release at a point.
    ChartMouseEvent click(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        ChartMouseEvent down;
        down.location = at;
        down.button = button;
        row.processMouseDown(down);
        // The release copies the press, so both have the same place and button. A test that needs
        // a press without a release, or the results of the two calls, sends the events itself.
        ChartMouseEvent up = down;
        row.processMouseUp(up);
        return up;
    }

    HandPlate& plate(int i) { return static_cast<HandPlate&>(*row.plates[i]); }

    ChartPlateRenderer row;
    std::vector<PlateBase*> removed;
    std::vector<PlateBase*> edited;
    int refreshes = 0;
};

TEST_F(ChartPlateRendererTest, ArrowClicksStepTheRowAndStopAtBothEnds) {
    // 410 of plates in a client of 300 leaves 110 hidden, so the offset can run from 0 down to
    // -110.
    row.platesWidth = 410;
    row.leftArrowRectangle = QRectF(400, 40, 12, 19); // out of the client: only the offset is read
    row.rightArrowRectangle = QRectF(420, 40, 12, 19);
    std::vector<double> left;
    for (int i = 0; i < 4; ++i) {
        click(QPointF(405, 45));
        left.push_back(row.scrollX);
    }
    // The left arrow takes 25 off the offset per click. From -75 a plain step would end at -100
    // and leave a remainder of 10 hidden, so the last click goes straight to the end at -110.
    EXPECT_EQ(left, (std::vector<double>{-25, -50, -75, -110}));
    std::vector<double> right;
    for (int i = 0; i < 5; ++i) {
        click(QPointF(425, 45));
        right.push_back(row.scrollX);
    }
    // The way back counts from -110 in steps of 25; from -10 a full step would give 15, so the
    // offset is held at 0.
    EXPECT_EQ(right, (std::vector<double>{-85, -60, -35, -10, 0}));
    EXPECT_FALSE(row.leftArrowPressed);
    EXPECT_FALSE(row.rightArrowPressed);

    // A release on an arrow that was not pressed there moves nothing.
    ChartMouseEvent up;
    // The left arrow is used because it could still move the row from offset 0. The right arrow
    // would leave 0 as it is and prove nothing.
    up.location = QPointF(405, 45);
    up.button = Qt::LeftButton;
    row.processMouseUp(up);
    EXPECT_EQ(row.scrollX, 0);
}

TEST_F(ChartPlateRendererTest, ArrowsShowOnlyWhilePlatesAreHiddenOnTheirSide) {
    struct Case {
        const char* name;
        double platesWidth, scrollX;
        bool left, right;
    };
    // With 410 of plates in 300, offset -50 leaves 50 hidden before the strip and 60 after it, so
    // both arrows show. At 0 only the left arrow has somewhere to move the row, at -110 only the
    // right one.
    const Case cases[] = {
        {"fits", 300, 0, false, false},
        {"fits, offset kept", 200, -40, false, false},
        {"overflow at the start", 410, 0, true, false},
        {"overflow in the middle", 410, -50, true, true},
        {"overflow at the end", 410, -110, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // layoutArrows narrows the client rectangle by the arrows it shows, so each case must
        // start from the full strip and not from the narrowed result of the case before.
        row.clientRectangle = row.rectangle; // the previous drawing's
        row.platesWidth = c.platesWidth;
        row.scrollX = c.scrollX;
        row.layoutArrows();
        EXPECT_EQ(!row.leftArrowRectangle.isNull(), c.left);
        EXPECT_EQ(!row.rightArrowRectangle.isNull(), c.right);
        // Laying out the arrows must not correct the offset: the row that fits with -40 keeps -40.
        EXPECT_EQ(row.scrollX, c.scrollX);
        ASSERT_TRUE(row.clientRectangle);
        // A hidden arrow has a null rectangle of width 0, so one formula covers no arrow, one
        // arrow and both.
        EXPECT_DOUBLE_EQ(row.clientRectangle->width(),
                         300 - row.leftArrowRectangle.width() - row.rightArrowRectangle.width());
    }
}

TEST_F(ChartPlateRendererTest, CrossRemovesAndResetsTheOffsetEyeTogglesEditOpensTheSettings) {
    // An offset other than 0 lets the test tell the eye, which must keep it, from the cross, which
    // must reset it to 0.
    row.scrollX = -40;
    click(plate(1).indicatorsRectangle.center());
    EXPECT_FALSE(plate(1).visibility());
    EXPECT_EQ(row.scrollX, -40) << "the eye keeps the offset";
    // A click on the eye also selects its plate, and selecting one plate clears the mark on the
    // one before; the edit click below shows the same change from plate 1 to plate 2.
    EXPECT_EQ(row.selectedPlate.get(), &plate(1));
    EXPECT_FALSE(plate(0).selected);
    EXPECT_TRUE(plate(1).selected);

    click(plate(2).editRectangle.center());
    EXPECT_EQ(edited, (std::vector<PlateBase*>{&plate(2)}));
    EXPECT_EQ(row.selectedPlate.get(), &plate(2));
    EXPECT_FALSE(plate(1).selected);

    // An overlay plate is neither selected nor removed nor edited.
    click(plate(0).closeRectangle.center());
    // Plate 0 is the overlay. The selection stays on plate 2 and the edit list keeps its single
    // entry from the click above.
    click(plate(0).editRectangle.center());
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(edited.size(), 1u);
    EXPECT_EQ(row.selectedPlate.get(), &plate(2));

    // The cross is tested in two halves, because closePressed is set only between press and
    // release. The removal and the reset of the offset are checked after the release.
    ChartMouseEvent down;
    down.location = plate(2).closeRectangle.center();
    down.button = Qt::LeftButton;
    EXPECT_TRUE(row.processMouseDown(down));
    EXPECT_TRUE(plate(2).closePressed);
    ChartMouseEvent up = down;
    EXPECT_FALSE(row.processMouseUp(up));
    EXPECT_EQ(removed, (std::vector<PlateBase*>{&plate(2)}));
    EXPECT_EQ(row.scrollX, 0);
    EXPECT_FALSE(plate(2).closePressed);
}

TEST_F(ChartPlateRendererTest, RightClicksHoverAndCursor) {
    ChartMouseEvent right;
    right.button = Qt::RightButton;
    right.location = QPointF(150, 10);
    EXPECT_TRUE(row.processMouseDown(right)) << "the strip keeps right clicks";
    right.location = QPointF(150, 40);
    EXPECT_FALSE(row.processMouseDown(right));
    // The copy keeps the right button, so this is a right release on the eye, where a left click
    // would have hidden the plate.
    ChartMouseEvent up = right;
    up.location = plate(1).indicatorsRectangle.center();
    row.processMouseUp(up);
    EXPECT_TRUE(plate(1).visibility()) << "a right release changes nothing";

    ChartMouseEvent move;
    move.location = QPointF(150, 10);
    row.processMouseMove(move);
    // The second move at the same point finds the hover state unchanged and must not ask for
    // another refresh.
    row.processMouseMove(move);
    EXPECT_TRUE(plate(1).hover());
    EXPECT_EQ(refreshes, 1) << "only a change refreshes";
    EXPECT_TRUE(row.getCursor(move).has_value());
    move.location = QPointF(250, 10);
    row.processMouseMove(move);
    EXPECT_FALSE(plate(1).hover());
    EXPECT_TRUE(plate(2).hover());
    // Going from plate 1 to plate 2 changes two hover states, one off and one on, and each asks
    // for its own refresh: 1 + 2 = 3. Leaving the row then switches off one plate, which makes 4.
    EXPECT_EQ(refreshes, 3);
    row.processMouseExit(move);
    EXPECT_FALSE(plate(2).hover());
    EXPECT_EQ(refreshes, 4);
    move.location = QPointF(150, 40);
    EXPECT_FALSE(row.getCursor(move).has_value());

    row.clientRectangle.reset(); // never drawn: nothing is hit
    ChartMouseEvent down;
    down.button = Qt::LeftButton;
    // The point lies on the cross of plate 1, so only the lack of a client rectangle can make the
    // press miss.
    down.location = plate(1).closeRectangle.center();
    EXPECT_FALSE(row.processMouseDown(down));
}

// A plate scrolled in under an arrow lights up only where it shows: the
// pointer on the arrow is the arrow's, on both sides of the arrow's edge.
TEST_F(ChartPlateRendererTest, APlateUnderAnArrowLightsUpOnlyWhereItShows) {
    row.leftArrowRectangle = QRectF(0, 0, 12, 19);
    row.rightArrowRectangle = QRectF(288, 0, 12, 19);
    // The client is what the two arrows leave: 300 - 12 - 12 = 276, starting at 12. Plate 0 still
    // begins at 0 and plate 2 still ends at 300, so both reach under an arrow.
    row.clientRectangle = QRectF(12, 0, 276, 19);
    ChartMouseEvent move;
    const std::pair<QPointF, int> cases[] = {
        {QPointF(6, 10), -1},   // the left arrow, over the first plate
        {QPointF(13, 10), 0},   // just past it
        {QPointF(287, 10), 2},  // the last plate, left of the right arrow
        {QPointF(294, 10), -1}, // the right arrow, over the last plate
    };
    // One row takes the points in turn, so each step also checks that the plate lit before goes
    // dark: at 294 the pointer is still inside plate 2, which was lit at 287. With -1 no index
    // matches, so no plate may be lit.
    for (const auto& [at, lit] : cases) {
        move.location = at;
        row.processMouseMove(move);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(plate(i).hover(), i == lit) << at.x() << ": plate " << i;
        }
    }
}

TEST_F(ChartPlateRendererTest, AnOverflowingRowDrawsItsArrows) {
    // Together with the three from the fixture this makes 15 plates, too many for 300. The width
    // is not set by hand here, so the overflow comes from the row's own measuring.
    for (int i = 0; i < 12; ++i) {
        row.platesIndicator.push_back(std::make_shared<HandPlate>(0, true));
    }
    row.updatePlates();
    ChartWindowContainerBase container;
    QImage image(320, 19, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is used further.
        QPainter painter(&image);
        row.draw(painter, nullptr, container, nullptr);
    }
    EXPECT_GT(row.platesWidth, 300);
    EXPECT_FALSE(row.leftArrowRectangle.isNull());
    EXPECT_TRUE(row.rightArrowRectangle.isNull());
    click(row.leftArrowRectangle.center());
    // The right arrow was absent at offset 0. The click brings the offset to -25, and the drawings
    // below must then show the right arrow, since something is now hidden on the other side.
    EXPECT_EQ(row.scrollX, -25);
    for (ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        ColorManager::applyTheme(theme);
        for (const auto& each : row.plates) {
            // The plates load their style again after the theme has changed, before they are drawn
            // in it.
            each->loadStyle();
        }
        // Three times the size, to be looked at.
        QImage big(960, 57, QImage::Format_ARGB32_Premultiplied);
        big.fill(Colors::shared().color(ColorEntry::chart_headerBackground));
        {
            QPainter painter(&big);
            painter.scale(3, 3);
            row.draw(painter, nullptr, container, nullptr);
        }
        EXPECT_FALSE(row.rightArrowRectangle.isNull());
        const char* name =
            theme == ColorTheme::dark ? "plates-with-arrows-dark.png" : "plates-with-arrows-light.png";
        EXPECT_TRUE(test::keepChartPicture(big, name));
    }
    // The theme is set through a static call and outlasts this test, so it is put back to light
    // for the tests that follow.
    ColorManager::applyTheme(ColorTheme::light);
}

// The strip: its background and lower edge, and the pane's collapse arrow
// by the pane's state; a row without plates draws nothing at all.
TEST_F(ChartPlateRendererTest, TheStripHasItsBackgroundEdgeAndCollapseArrow) {
    const Colors& colors = Colors::shared();
    // A marker colour for pixels nobody drew on; it differs from the red and blue of the two arrow
    // pictures.
    const QColor untouched(255, 0, 255);
    ChartWindowContainerBase container;
    ChartPlateRenderer single;
    single.rectangle = QRectF(0, 0, 300, 19);
    single.colloapserRectangle = QRectF(280, 0, 20, 19);
    // The arrow pictures are plain colours, so a single pixel tells which of them was drawn: red
    // for down, blue for up.
    single.indicatorsArrowDown = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
    single.indicatorsArrowDown.fill(Qt::red);
    single.indicarorsArrowUp = QImage(8, 8, QImage::Format_ARGB32_Premultiplied);
    single.indicarorsArrowUp.fill(Qt::blue);
    const auto drawn = [&](ChartWindow* window) {
        // The image is 30 high and the strip 19, which leaves rows below the strip to show that
        // nothing is drawn past its edge.
        QImage image(300, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(untouched);
        QPainter painter(&image);
        single.draw(painter, window, container, nullptr);
        // Ends the painting before the image is handed out, so no painter is still active on it.
        painter.end();
        return image;
    };
    // The row has no plates yet, so even its background must be missing.
    EXPECT_EQ(drawn(nullptr).pixelColor(150, 5), untouched);

    single.platesIndicator.push_back(std::make_shared<HandPlate>(0, true));
    single.updatePlates();
    ChartWindow pane;
    for (const bool collapsed : {false, true}) {
        SCOPED_TRACE(collapsed ? "collapsed" : "expanded");
        pane.collapsed = collapsed;
        const QImage image = drawn(&pane);
        // The points are chosen by place: 250 lies left of the collapse area that starts at 280, y
        // = 18 is the last pixel row of the strip, y = 25 is below it, and (290, 9) is the middle
        // of the collapse area.
        EXPECT_EQ(image.pixelColor(250, 5), colors.color(ColorEntry::chart_headerBackground));
        EXPECT_EQ(image.pixelColor(150, 18), colors.color(ColorEntry::darkBackgroundColor));
        EXPECT_EQ(image.pixelColor(150, 25), untouched);
        EXPECT_EQ(image.pixelColor(290, 9), collapsed ? QColor(Qt::blue) : QColor(Qt::red));
    }
}

// Counts the hops onto a series' queue that read plate values: all reads
// inside one queue item are one hop.
struct HopCount {
    // Set by the first read in a queue item and cleared when the item ends. It needs no lock as
    // long as only the queue's thread touches it; hops is atomic because the test reads it from
    // outside.
    bool inItem = false; // the queue's thread only
    std::atomic<int> hops{0};
};

// A plate of two lines over a series, printing "bar:line".
class CountingPlate : public PlateBase {
public:
    CountingPlate(std::shared_ptr<CashItem> series, std::shared_ptr<HopCount> count)
        : series(std::move(series)), count(std::move(count)) {}
    QString name() const override { return QStringLiteral("P"); }
    int linesCount() const override { return 2; }
    std::shared_ptr<CashItem> valueSource() const override { return series; }
    // Counting happens as a side effect of reading. The first read in a queue item leaves a task
    // for the item's end, and later reads in the same item find the flag set and add nothing, so
    // eight reads in one item give one hop.
    QString valueText(std::int64_t bar, int line, const ChartCashItemSeriesSettings*) const override {
        if (!count->inItem) {
            count->inItem = true;
            // The task holds its own share of the counter, so the counter lives until the task has
            // run even if the plate is gone by then.
            Task itemEnd = [hop = count] {
                hop->inItem = false;
                ++hop->hops;
            };
            SerialQueue::deferToItemEnd(itemEnd);
        }
        return QStringLiteral("%1:%2").arg(bar).arg(line);
    }
    std::shared_ptr<CashItem> series;
    std::shared_ptr<HopCount> count;
};

TEST(ChartPlateRowsTest, AllRowsReadTheirValuesInOneHopAndAStaleReadingIsNotShown) {
    test::chartApplication();
    const auto series = test::GivenBarsCashItem::make(1);
    const auto count = std::make_shared<HopCount>();
    std::int64_t bar = 7;
    ChartPlateRenderer rows[2];
    for (int r = 0; r < 2; ++r) {
        rows[r].rectangle = QRectF(0, r * 20, 600, 19);
        for (int k = 0; k < 2; ++k) {
            rows[r].platesIndicator.push_back(std::make_shared<CountingPlate>(series, count));
        }
        rows[r].updatePlates();
        // Captured by reference, so a later change of bar is seen by both rows without setting the
        // callback again.
        rows[r].hoverBar = [&bar] { return bar; };
    }
    ChartWindowContainerBase container;
    QImage image(600, 40, QImage::Format_ARGB32_Premultiplied);
    const auto drawBoth = [&] {
        QPainter painter(&image);
        for (ChartPlateRenderer& row : rows) {
            row.draw(painter, nullptr, container, nullptr);
        }
    };
    // Collects the texts last shown, row by row and plate by plate: 2 rows of 2 plates with 2
    // lines give 8 texts.
    const auto shown = [&] {
        std::vector<QString> texts;
        for (const ChartPlateRenderer& row : rows) {
            for (const auto& plate : row.plates) {
                texts.insert(texts.end(), plate->lastTexts.begin(), plate->lastTexts.end());
            }
        }
        return texts;
    };

    ChartPlateRenderer::readRows({&rows[0], &rows[1]});
    drawBoth();
    EXPECT_EQ(count->hops, 1);
    EXPECT_EQ(shown(), (std::vector<QString>{"7:0", "7:1", "7:0", "7:1", "7:0", "7:1", "7:0", "7:1"}));

    // Drawn without the reading: one hop per row.
    drawBoth();
    // A reading serves one drawing only. The first drawBoth used it up, so now both rows read for
    // themselves: 1 + 2 = 3.
    EXPECT_EQ(count->hops, 3);

    // Read for bar 7, drawn at bar 9: each row reads again and shows bar 9.
    ChartPlateRenderer::readRows({&rows[0], &rows[1]});
    bar = 9;
    drawBoth();
    // The shared reading adds one hop and is then out of date for both rows, which add one each: 3
    // + 1 + 2 = 6.
    EXPECT_EQ(count->hops, 6);
    EXPECT_EQ(shown(), (std::vector<QString>{"9:0", "9:1", "9:0", "9:1", "9:0", "9:1", "9:0", "9:1"}));

    // A hidden row is neither read nor drawn.
    rows[1].setVisible(false);
    ChartPlateRenderer::readRows({&rows[0], &rows[1]});
    drawBoth();
    // Only the visible row is read, in one hop, and its drawing uses that reading: 6 + 1 = 7. Had
    // the hidden row been drawn, it would have had to read for itself and the count would be
    // higher.
    EXPECT_EQ(count->hops, 7);
}

TEST(ChartPlateRowsTest, TheStripsEdgeIsTheRowOfPixelsAOnePointPenDraws) {
    test::chartApplication();
    ChartWindowContainerBase container;
    const QColor untouched(1, 2, 3);
    const QColor edge = Colors::shared().color(ColorEntry::darkBackgroundColor);
    // If the edge had the colour of the background, the check of the remaining pixels below could
    // not tell one from the other.
    ASSERT_NE(edge, Colors::shared().color(ColorEntry::chart_headerBackground));
    // The first strip lies on whole pixels; the others have fractional places or sizes, where
    // rounding could put the edge one pixel off. The strip at -3.5 also starts outside the image.
    for (const QRectF strip :
         {QRectF(0, 0, 300, 19), QRectF(0.3, 2.6, 250.7, 18.2), QRectF(-3.5, 1.49, 310.2, 20.51),
          QRectF(10.015625, 0.5, 100.5, 19), QRectF(7.99, 3.01, 150.6, 19),
          QRectF(4.9921875, 1.9921875, 120, 19.0078125), QRectF(6.5, 2, 99.4921875, 18.9921875)}) {
        {
            SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4")
                             .arg(strip.x())
                             .arg(strip.y())
                             .arg(strip.width())
                             .arg(strip.height())
                             .toStdString());
            ChartPlateRenderer row;
            row.rectangle = strip;
            // One plate is needed, because a row without plates draws no strip and so no edge.
            row.platesIndicator.push_back(std::make_shared<HandPlate>(400, true));
            row.updatePlates();
            QImage drawn(320, 30, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(untouched);
            // Copied after the fill and before any painting, so both images start out the same and
            // differ only by what is drawn next.
            QImage pen = drawn;
            {
                QPainter painter(&drawn);
                row.draw(painter, nullptr, container, nullptr);
            }
            {
                QPainter painter(&pen);
                painter.setPen(QPen(edge, 1));
                // The reference line lies one point above the strip's bottom, for the first strip
                // at 19 - 1 = 18. Qt's own rounding decides which pixels it covers, and the row
                // must match that.
                const double y = strip.bottom() - 1;
                painter.drawLine(QPointF(strip.left(), y), QPointF(strip.right(), y));
            }
            // Where the pen drew, the edge is; elsewhere the strip or nothing.
            for (int y = 0; y < pen.height(); ++y) {
                for (int x = 0; x < pen.width(); ++x) {
                    if (pen.pixelColor(x, y) != untouched) {
                        // An assertion that stops the test at the first wrong pixel, so that one
                        // misplaced edge does not report a whole line of failures.
                        ASSERT_EQ(drawn.pixelColor(x, y), pen.pixelColor(x, y)) << x << "," << y;
                    } else {
                        // The other direction: an edge that is too thick, too long or in the wrong
                        // row leaves its colour where the pen drew nothing.
                        ASSERT_NE(drawn.pixelColor(x, y), edge) << x << "," << y;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace quantelo
