/*
 * Checks a stepper's clicks and the geometry of its arrows. Each click case uses a fresh stepper,
 * so no value or connection carries over to the next.
 */
#include "ControlsTestSupport.h"

#include "controls/inputs/CustomStepper.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

TEST(CustomStepperTest, PressesStepByHalvesAndWrapOrStopAtTheLimits) {
    test::controlsApplication();
    struct Case {
        const char* name;
        bool wraps;
        double start;
        bool up;
        double expected;
    };
    // A step adds or takes 2 within 0 to 10. Past a limit, wrapping jumps to the other end (10 up
    // gives 0), while stopping holds the limit: 1 down would be -1 and gives 0.
    const Case cases[] = {
        {"up", true, 4, true, 6},
        {"down", true, 4, false, 2},
        {"up past the maximum wraps", true, 10, true, 0},
        {"down past the minimum wraps", true, 0, false, 10},
        {"up past the maximum stays", false, 10, true, 10},
        {"down past the minimum stays", false, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomStepper stepper;
        stepper.resize(19, 27);
        stepper.maxValue = 10;
        stepper.increment = 2;
        stepper.valueWraps = c.wraps;
        stepper.setValue(c.start);
        std::vector<double> reported;
        QObject::connect(&stepper, &CustomStepper::valueChanged,
                         [&](double value) { reported.push_back(value); });
        // The widget is 27 high, so y = 6 falls in the upper half and y = 21 in the lower.
        QTest::mouseClick(&stepper, Qt::LeftButton, Qt::NoModifier, QPoint(9, c.up ? 6 : 21));
        EXPECT_EQ(stepper.value(), c.expected);
        // One report is expected for each click, even when the value stays at 10. The starting
        // value is not among them, as setValue ran before the connection.
        EXPECT_EQ(reported, std::vector<double>{c.expected});
    }
}

TEST(CustomStepperTest, ArrowsPointAwayFromTheMiddle) {
    test::controlsApplication();
    CustomStepper stepper;
    stepper.resize(19, 27);
    const QRectF plate = stepper.plateRect();
    EXPECT_EQ(plate, QRectF(3, 3, 12, 20));
    const QPainterPath up = stepper.upArrowPath(plate);
    const QPainterPath down = stepper.downArrowPath(plate);
    // Middle point 2.5 beyond the ends, the ends 3 from the middle line, 5 wide.
    EXPECT_EQ(up.elementAt(0).x, 6.5);
    EXPECT_EQ(up.elementAt(0).y, plate.center().y() - 3);
    EXPECT_EQ(up.elementAt(1).y, plate.center().y() - 5.5);
    EXPECT_EQ(up.elementAt(2).x, 11.5);
    EXPECT_EQ(down.elementAt(1).y, plate.center().y() + 5.5);
    test::ScopedTheme dark(ColorTheme::dark);
    test::savePicture(stepper, "custom-stepper.png");
}

} // namespace
} // namespace quantelo
