/*
 * Drives the line-style editor through its real widgets and checks both what it shows and what it
 * reports. A style pick, a width or a colour changes the control's pen, which goes out whole
 * through the delegate; with a property attached it travels on to the property's callback. Values
 * set from code take the opposite path, from the property to the editor. The recorded pens pile up
 * within a test and each step starts from the pen the last one left, so the steps cannot be
 * reordered. One test leaves the control aside and reads the pixels of a single sample.
 */
#include "properties/editors/LineStyleControl.h"

#include "controls/inputs/CustomStepper.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "properties/editors/KXColorWell.h"
#include "properties/kinds/AlignmentDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "support/TestApplication.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

// Keeps every reported pen in order, so a test can check how many reports came as well as what
// they held.
class RecordingPenOwner final : public LineStyleControlDelegate {
public:
    void setPen(const Pen& pen) override { pens.push_back(pen); }
    std::vector<Pen> pens;
};

// Gives the first sample with the style, still owned by the control, or null. Callers use the
// result at once, so the style must be among the control's samples.
PenView* sampleOf(LineStyleControl& control, DashStyle style) {
    for (PenView* sample : control.lineStylePopUpButton->samples()) {
        if (sample->pen().dashStyle == style) {
            return sample;
        }
    }
    return nullptr;
}

TEST(LineStyleControlTest, ShowsTheWidthWholeAndReportsPensWithTheirPattern) {
    test::testApplication();
    // A width between whole numbers separates the two values at play: the field and samples show 3
    // while the pen itself stays at 2.5.
    Pen half = Pen::make(Qt::blue, 2.5, DashStyle::solid);
    LineStyleControl control(half, QRect(0, 0, 130, 22));
    RecordingPenOwner owner;
    control.lineStyleDelegate = &owner;

    // 2.5 shows as 3 in the field, and the samples are drawn at 3.
    EXPECT_EQ(control.stripeControl->value.doubleValue(), 3);
    EXPECT_EQ(control.lineStylePopUpButton->lineWidth(), 3);
    ASSERT_EQ(control.lineStylePopUpButton->samples().size(), 7U);
    for (PenView* sample : control.lineStylePopUpButton->samples()) {
        EXPECT_EQ(sample->pen().lineWidth, 3);
        // Dash lengths depend on the width as well as the style, so a sample redrawn at a new
        // width needs a new pattern too.
        EXPECT_EQ(sample->pen().linePattern, dashPattern(sample->pen().dashStyle, 3));
    }
    EXPECT_TRUE(owner.pens.empty()) << "showing a pen reports nothing";

    // Picking a style keeps the pen's own width.
    sampleOf(control, DashStyle::dot)->pick();
    ASSERT_EQ(owner.pens.size(), 1U);
    EXPECT_EQ(owner.pens[0].lineWidth, 2.5);
    EXPECT_EQ(owner.pens[0].dashStyle, DashStyle::dot);
    // The pattern is worked out for 2.5, not for the 3 at which the picked sample was drawn.
    EXPECT_EQ(owner.pens[0].linePattern, dashPattern(DashStyle::dot, 2.5));
    EXPECT_EQ(control.lineStylePopUpButton->selectedDashStyle(), DashStyle::dot);

    // A width entered is taken whole; the samples follow.
    control.stripeTextFieldValueChanged(*control.stripeControl, Decimal::fromSigned(4));
    ASSERT_EQ(owner.pens.size(), 2U);
    EXPECT_EQ(owner.pens[1].lineWidth, 4);
    // The dot style comes from the pick above: a new width replaces the width and pattern and
    // leaves the style alone.
    EXPECT_EQ(owner.pens[1].linePattern, dashPattern(DashStyle::dot, 4));
    for (PenView* sample : control.lineStylePopUpButton->samples()) {
        EXPECT_EQ(sample->pen().lineWidth, 4);
        EXPECT_EQ(sample->pen().linePattern, dashPattern(sample->pen().dashStyle, 4));
    }

    // A colour picked in the well.
    control.color1->color->setColor(Qt::green);
    ASSERT_EQ(owner.pens.size(), 3U);
    EXPECT_EQ(owner.pens[2].color, QColor(Qt::green));
    // The width entered before survives the colour change.
    EXPECT_EQ(owner.pens[2].lineWidth, 4);
}

TEST(LineStyleControlTest, AHoveredSampleIsDrawnWhiteOnTheSelectionColour) {
    test::testApplication();
    ColorManager::applyTheme(ColorTheme::dark);
    PenView view(Pen::make(Qt::black, 1, DashStyle::solid), QRect(0, 0, 120, 20));
    // The highlighted pen is there from the start, before anything is selected.
    ASSERT_TRUE(view.selectedPen().has_value());
    EXPECT_EQ(view.selectedPen()->color, QColor(Qt::white));

    // Takes a point in the view's coordinates and scales it to the picture's: at a ratio of 2,
    // (60, 10) reads pixel (120, 20). Each call grabs again and so sees the current state.
    const auto pixelAt = [&view](int x, int y) {
        const QImage picture = view.grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        return picture.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
    };
    // The middle of a view 120 by 20, where the line runs.
    EXPECT_EQ(pixelAt(60, 10), QColor(Qt::black));
    EXPECT_NE(pixelAt(2, 10), QColor(Qt::black)) << "the line starts 5 points in";

    view.setSelected(true);
    EXPECT_EQ(pixelAt(60, 10), QColor(Qt::white));
    // Seven points above the middle the line, 1 wide, is out of the way and the background shows.
    // Comparing rgb() leaves out alpha and the way a QColor stores its value.
    EXPECT_EQ(pixelAt(60, 3).rgb(), Colors::shared().tableSelectedRowBackgroundColor().rgb());

    view.setSelected(false);
    EXPECT_EQ(pixelAt(60, 10), QColor(Qt::black));
}

// The property and its editor together.
TEST(LineStyleControlTest, ThePropertyShowsCopiedPensAndHearsEachReportOnce) {
    test::testApplication();
    // Declared before the property, so it outlives the callback that writes to it.
    std::vector<Pen> heard;
    auto property = std::make_shared<LineStyleDynProperty>(
        Pen::make(Qt::blue, 1, DashStyle::solid), "property.lineStyle", "", std::nullopt,
        EPropertyGroupID::view, EPropertySubGroupID::view,
        [&heard](const Pen& pen) { heard.push_back(pen); });
    EXPECT_TRUE(heard.empty()) << "construction calls nothing";
    EXPECT_EQ(property->innerView(), nullptr) << "nor builds the editor";

    // Shown builds the editor; hidden again keeps it.
    property->setHidden(true);
    // Hiding a row that was never shown does not build an editor either.
    EXPECT_EQ(property->innerView(), nullptr);
    property->setHidden(false);
    auto* control = dynamic_cast<LineStyleControl*>(property->innerView());
    ASSERT_NE(control, nullptr);
    property->setHidden(true);
    // The same object, so the pointer taken above stays good for the rest of the test.
    EXPECT_EQ(property->innerView(), control);
    // Object names are the property's key plus a suffix for each part, which lets other tests find
    // the widgets by name.
    EXPECT_EQ(control->color1->color->objectName(), "property.lineStyle_color");
    EXPECT_EQ(control->stripeControl->numericField->objectName(), "property.lineStyle_numeric");
    EXPECT_EQ(control->stripeControl->stepper->objectName(), "property.lineStyle_stepper");

    // Has no callback of its own, so what is heard next can come only from the property copied
    // into.
    LineStyleDynProperty stored(Pen::make(Qt::red, 3, DashStyle::dot), "property.lineStyle", "", std::nullopt,
                                EPropertyGroupID::view, EPropertySubGroupID::view);
    property->copyValue(stored);
    // Copying counts as a change: it is reported once and also brings the open editor up to date.
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0], stored.pen());
    EXPECT_EQ(control->color1->color->color(), QColor(Qt::red));
    EXPECT_EQ(control->stripeControl->value.doubleValue(), 3);
    EXPECT_EQ(control->lineStylePopUpButton->selectedDashStyle(), DashStyle::dot);

    // Another kind changes nothing.
    AlignmentDynProperty other(TextAlignment::left, "a", std::nullopt, EPropertyGroupID::view,
                               EPropertySubGroupID::view);
    property->copyValue(other);
    EXPECT_EQ(heard.size(), 1U);
    EXPECT_EQ(property->pen(), stored.pen());

    // A user change reaches the property once: its echo does not come back.
    sampleOf(*control, DashStyle::shaped)->pick();
    ASSERT_EQ(heard.size(), 2U);
    EXPECT_EQ(property->pen().dashStyle, DashStyle::shaped);
    // The width of 3 came with the copied pen; the property was built with 1.
    EXPECT_EQ(property->pen().linePattern, dashPattern(DashStyle::shaped, 3));
    control->color1->color->setColor(Qt::yellow);
    ASSERT_EQ(heard.size(), 3U);
    EXPECT_EQ(property->pen().color, QColor(Qt::yellow));
}

} // namespace
} // namespace quantelo
