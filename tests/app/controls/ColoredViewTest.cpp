/*
 * Checks the coloured background views and two kinds of scroll bar, mostly by rendering a widget
 * to an image and reading single pixels. The views are tested for their border, their rounded
 * corners and the moment they may tell Qt that they paint every pixel. The scroll bars are tested
 * for the room they take and for what they draw. Pictures that are worth looking at are saved on
 * the way.
 */
#include "ControlsTestSupport.h"

#include "controls/views/ColoredView.h"
#include "controls/views/InvisibleScroller.h"
#include "controls/views/TransparentScroller.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class ColoredViewTest : public ::testing::Test {
protected:
    void SetUp() override { test::controlsApplication(); }
};

TEST_F(ColoredViewTest, ANewViewShowsTheTableBackgroundAndABorderOnlyWhenAsked) {
    ColoredView view;
    view.resize(30, 20);
    EXPECT_EQ(view.backgroundColor(), Colors::shared().tableBackgroundColor());
    EXPECT_EQ(view.borderedColor(), Colors::shared().borderColor());
    EXPECT_EQ(view.borderWidth(), 0);
    view.setBackgroundColor(QColor(10, 200, 10));
    view.setBorderedColor(QColor(200, 10, 10));
    // Pixel (0, 10) lies on the left edge, halfway down the 20 high view: it shows the fill
    // without a border and the border colour with one. Here the border colour is already set, so
    // the fill proves that a colour alone draws no border.
    EXPECT_EQ(view.grab().toImage().pixelColor(0, 10), QColor(10, 200, 10));
    view.setIsBordered(true);
    EXPECT_EQ(view.borderWidth(), 1);
    const QImage bordered = test::savePicture(view, "colored-view-bordered.png");
    EXPECT_EQ(bordered.pixelColor(0, 10), QColor(200, 10, 10));
    // One pixel further in the fill is back, so the border is exactly one pixel wide.
    EXPECT_EQ(bordered.pixelColor(1, 10), QColor(10, 200, 10));
    view.setIsBordered(false);
    EXPECT_EQ(view.borderedColor(), QColor(200, 10, 10));
    EXPECT_EQ(view.grab().toImage().pixelColor(0, 10), QColor(10, 200, 10));
    // Settable by name.
    EXPECT_TRUE(view.setProperty("isBordered", true));
    EXPECT_TRUE(view.isBordered());

    EXPECT_FALSE(view.isOpaque());
    EXPECT_TRUE(OpaqueColoredView().isOpaque());
}

TEST_F(ColoredViewTest, ARoundedViewIsSquareUntilItsRadiusIsSet) {
    QWidget well;
    // The white parent makes the corner readable: where the black child leaves a pixel unpainted,
    // the parent shows through.
    well.setAutoFillBackground(true);
    QPalette palette = well.palette();
    palette.setColor(QPalette::Window, Qt::white);
    well.setPalette(palette);
    well.resize(40, 40);
    // The parent owns the view and deletes it.
    auto* view = new RoundedColoredView(&well);
    view->resize(40, 40);
    view->setBackgroundColor(Qt::black);
    EXPECT_EQ(view->cornerRadius(), 0);
    EXPECT_EQ(well.grab().toImage().pixelColor(0, 0), QColor(Qt::black));
    view->setProperty("cornerRadius", 8.0);
    EXPECT_EQ(view->cornerRadius(), 8.0);
    // With a radius of 8 the curve no longer reaches pixel (0, 0), so the white of the parent
    // appears there.
    EXPECT_EQ(test::savePicture(well, "rounded-view.png").pixelColor(0, 0), QColor(Qt::white));
}

TEST_F(ColoredViewTest, AViewAskedToTellsQtItIsOpaqueOnlyWhileItsFillIsSolid) {
    // Qt paints nothing under a view it is told is opaque: that holds only
    // while the fill covers every pixel (an opaque colour, square corners).
    ColoredView plain;
    plain.setBackgroundColor(QColor(10, 200, 10));
    EXPECT_FALSE(plain.testAttribute(Qt::WA_OpaquePaintEvent)) << "not asked";
    plain.setOpaqueWhenSolid(true);
    EXPECT_TRUE(plain.testAttribute(Qt::WA_OpaquePaintEvent));
    // An alpha of 254 is one step below solid, and that is already enough to withdraw the
    // attribute.
    plain.setBackgroundColor(QColor(10, 200, 10, 254));
    EXPECT_FALSE(plain.testAttribute(Qt::WA_OpaquePaintEvent)) << "translucent";
    plain.setBackgroundColor(QColor(10, 200, 10));
    EXPECT_TRUE(plain.testAttribute(Qt::WA_OpaquePaintEvent));
    plain.setOpaqueWhenSolid(false);
    EXPECT_FALSE(plain.testAttribute(Qt::WA_OpaquePaintEvent)) << "no longer asked";

    RoundedColoredView rounded;
    rounded.setBackgroundColor(Qt::black);
    rounded.setOpaqueWhenSolid(true);
    EXPECT_TRUE(rounded.testAttribute(Qt::WA_OpaquePaintEvent)) << "square until a radius is set";
    // The radius alone must withdraw the attribute, although the colour stays solid black: the
    // corners are no longer painted by the view.
    rounded.setCornerRadius(4);
    EXPECT_FALSE(rounded.testAttribute(Qt::WA_OpaquePaintEvent)) << "rounded";

    // An opaque kind stays opaque, asked or not.
    OpaqueColoredView opaque;
    opaque.setBackgroundColor(QColor(10, 200, 10, 100));
    opaque.setOpaqueWhenSolid(false);
    EXPECT_TRUE(opaque.testAttribute(Qt::WA_OpaquePaintEvent));
}

TEST_F(ColoredViewTest, AnInvisibleScrollerTakesNoRoom) {
    QScrollArea area;
    area.setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the bar.
    area.setVerticalScrollBar(new InvisibleScroller(Qt::Vertical));
    // With the bar always on, an ordinary one would take its width from the viewport, so a full
    // 120 shows that this one takes none.
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget;
    content->setFixedSize(100, 1000);
    area.setWidget(content);
    area.resize(120, 200);
    // The area has to be shown and its events handled before the sizes below are those of the
    // finished layout.
    area.show();
    QApplication::processEvents();
    EXPECT_EQ(area.viewport()->width(), 120);
    EXPECT_EQ(area.verticalScrollBar()->width(), 0);
    // The bar still scrolls: 300 is within the 800 that the 1000 high content exceeds the 200 high
    // area by, and the content moves up by as much.
    area.verticalScrollBar()->setValue(300);
    EXPECT_EQ(content->y(), -300);
}

TEST_F(ColoredViewTest, ATransparentScrollerShowsOnlyAWhiteKnobOnTheWindowBackground) {
    TransparentScroller scroller(Qt::Vertical);
    scroller.resize(15, 200);
    scroller.setRange(0, 100);
    scroller.setPageStep(100);
    const QRectF knob = scroller.knobRect();
    // An empty knob would have no meaningful middle to sample below, so the test stops here in
    // that case.
    ASSERT_FALSE(knob.isEmpty());
    EXPECT_EQ(knob.left(), 3.0);
    const QImage picture = test::savePicture(scroller, "transparent-scroller.png");
    const QPoint middle = knob.center().toPoint();
    EXPECT_EQ(picture.pixelColor(middle), QColor(Qt::white));
    // x = 1 is left of the knob, which starts at 3, so the background is read there; rgb() leaves
    // the alpha out of the comparison.
    EXPECT_EQ(picture.pixelColor(1, middle.y()).rgb(), Colors::shared().windowsBackground().rgb());
}

} // namespace
} // namespace quantelo
