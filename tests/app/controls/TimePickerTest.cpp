/*
 * Checks a time range picker by calling its press, drag and hover methods directly, with points in
 * the bar's own coordinates, instead of sending mouse events. The tests set the public hour and
 * minute fields, call layoutParts to bring the thumb and label rectangles in line with them, and
 * then read back fields, label texts and rectangles. On the bar an hour is 7.56 wide and a quarter
 * 1.89, so 24:00 lies at 181.44; the expected values follow from that scale. Reports to the
 * delegate are collected in a list, and painting is judged by single pixels.
 */
#include "ControlsTestSupport.h"

#include "controls/pickers/TimePicker.h"
#include "controls/views/InfoPopoverViewController.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace quantelo {
namespace {

class SpanOwner final : public QObject, public TimePickerDelegate {
public:
    void timeRangeChanged(int hours1, int minutes1, int hours2, int minutes2) override {
        // Reports are appended, so a test can check the latest one as well as how many came.
        spans.push_back({hours1, minutes1, hours2, minutes2});
    }
    std::vector<std::array<int, 4>> spans;
};

class TimePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        picker.resize(185, 36);
        picker.setTimePickerDelegate(&owner);
        picker.layoutParts();
    }

    // The bar's point at x, on the thumbs' height.
    static QPointF onBar(double x) { return QPointF(x, 6); }

    // Stays the first member: Qt needs the QApplication before any QWidget is built. The owner
    // comes before the picker, so the picker is destroyed while its delegate still exists.
    QApplication& application_ = test::controlsApplication();
    SpanOwner owner;
    TimePicker picker;
};

TEST_F(TimePickerTest, DraggingTheEndThumbTakesQuarterHours) {
    struct Case {
        double x;
        int hours;
        int minutes;
        const char* label;
    };
    for (const Case c : {Case{190, 24, 0, "23:59"}, Case{184, 24, 0, "23:59"}, Case{102, 13, 0, "13:00"},
                         Case{40.5, 5, 0, "05:00"}, Case{9.6, 1, 0, "01:00"}, Case{2, 0, 0, "00:00"},
                         Case{-5, 0, 0, "00:00"}}) {
        SCOPED_TRACE(c.x);
        // Each case starts with the end thumb back at 24:00, because the case before has moved it.
        // The rectangles must be laid out again before slider2.center() tells where to press.
        picker.hours2 = 24;
        picker.minutes2 = 0;
        picker.layoutParts();
        picker.selectThumb(onBar(picker.slider2.center().x()));
        ASSERT_TRUE(picker.slider2Selected);
        // The drag position is x less 2, held within the bar, and only whole quarters count: 102
        // gives 100 / 1.89 = 52.9, so 52 quarters or 13:00. 190 and -5 lie beyond the ends and
        // give 24:00 and 00:00. The end of the day is kept as hour 24 but labelled 23:59.
        picker.dragThumb(onBar(c.x));
        EXPECT_EQ(picker.hours2, c.hours);
        EXPECT_EQ(picker.minutes2, c.minutes);
        EXPECT_EQ(picker.slider2Text, c.label);
        ASSERT_FALSE(owner.spans.empty());
        EXPECT_EQ(owner.spans.back(), (std::array<int, 4>{0, 0, c.hours, c.minutes}));
        picker.endDrag();
    }
    // A quarter past: p = 2.0 gives one quarter and no hour.
    picker.selectThumb(onBar(picker.slider1.center().x()));
    // The last case left the end at 00:00 too, so both thumbs stand at the same place and the
    // press there must still take hold of the start thumb.
    ASSERT_TRUE(picker.slider1Selected);
    picker.dragThumb(onBar(4.0));
    EXPECT_EQ(picker.minutes1, 15);
    EXPECT_EQ(picker.hours1, 0);
    EXPECT_EQ(picker.slider1Text, "00:15");
}

TEST_F(TimePickerTest, APressOutsideTheThumbsSelectsNothingAndADragStillReports) {
    picker.hours1 = 6;
    picker.hours2 = 18;
    picker.layoutParts();
    picker.selectThumb(onBar(90));
    EXPECT_FALSE(picker.slider1Selected);
    EXPECT_FALSE(picker.slider2Selected);
    picker.dragThumb(onBar(150));
    // 06:00 lies at 45.36 and 18:00 at 136.08, so the press at 90 hits neither. The drag that
    // follows moves nothing, yet it sends one report with the unchanged span.
    EXPECT_EQ(owner.spans, (std::vector<std::array<int, 4>>{{6, 0, 18, 0}}));
    // A label is a handle too.
    picker.selectThumb(picker.slider1TextRect.center());
    EXPECT_TRUE(picker.slider1Selected);
}

TEST_F(TimePickerTest, LabelsArePinnedAtBothEnds) {
    struct Case {
        int hours;
        int minutes;
        double labelX;
    };
    // Positions: 00:00 at 0, 02:00 at 15.12, 02:15 at 17.01, 21:45 at 164.43, 22:00 at 166.32.
    for (const Case c : {Case{0, 0, 1}, Case{2, 0, 1}, Case{2, 15, 1.01}, Case{21, 45, 148.43},
                         Case{22, 0, 150}, Case{24, 0, 150}}) {
        SCOPED_TRACE(c.hours * 100 + c.minutes);
        picker.hours1 = c.hours;
        picker.minutes1 = c.minutes;
        picker.layoutParts();
        // The label starts 16 left of the time's position, held between 1 and 150, and the text
        // rectangle 1 further right. 02:15 gives 17.01 - 16 = 1.01; 02:00 would give -0.88 and
        // stays at 1; 22:00 would give 150.32 and stays at 150.
        EXPECT_NEAR(picker.slider1TextRect.x() - 1, c.labelX, 1e-9);
    }
}

// The colour of the bar's middle line at x in a picture of the picker.
QColor barColour(const QImage& picture, const TimePicker& picker, int x) {
    return picture.pixelColor(x, static_cast<int>(picker.widgetRect(QRectF(0, 7, 1, 1)).y()));
}

TEST_F(TimePickerTest, ASpanAcrossMidnightIsDrawnInTwoPieces) {
    const QColor span = Colors::shared().timePickerBarColor();
    struct Case {
        const char* name;
        int hours1;
        int hours2;
        std::vector<int> inSpan;
        std::vector<int> outside;
    };
    // 22:00 lies at 166.32, 06:00 at 45.36, 10:00 at 75.6.
    const Case cases[] = {
        {"22:00 to 06:00", 22, 6, {5, 40, 175, 183}, {60, 120}},
        {"06:00 to 22:00", 6, 22, {60, 120}, {20, 178}},
        {"equal start and end", 10, 10, {5, 70, 90, 150}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        picker.hours1 = c.hours1;
        picker.hours2 = c.hours2;
        // No layoutParts here: the picture has to follow the hour fields by itself. Equal start
        // and end count as the whole day, so that case has no point outside the span.
        const QImage picture = picker.grab().toImage();
        for (const int x : c.inSpan) {
            EXPECT_EQ(barColour(picture, picker, x), span) << x;
        }
        for (const int x : c.outside) {
            EXPECT_NE(barColour(picture, picker, x), span) << x;
        }
    }
}

TEST_F(TimePickerTest, HoverShowsTheThumbsExplanation) {
    QWidget window;
    picker.setParent(&window);
    picker.move(10, 30);
    window.resize(220, 80);
    window.show();
    picker.layoutParts();
    picker.updateHover(picker.slider2TextRect.center());
    EXPECT_TRUE(picker.slider2Hovered);
    ASSERT_NE(picker.infoPopover, nullptr);
    EXPECT_EQ(picker.infoPopover->text(), QString::fromStdString(localized("property.indicator.endDayTime")));
    picker.updateHover(onBar(90));
    EXPECT_FALSE(picker.slider2Hovered);
    EXPECT_EQ(picker.infoPopover, nullptr);
    // The window is a local and would delete its children when it goes. The picker is a member of
    // the fixture, so it has to leave the window first.
    picker.setParent(nullptr);
}

TEST_F(TimePickerTest, PicturesAcrossMidnightAndWithPinnedLabels) {
    QWidget sheet;
    sheet.resize(205, 100);
    QPalette palette = sheet.palette();
    palette.setColor(QPalette::Window, Colors::shared().ecBackgroundColor().darker(140));
    sheet.setPalette(palette);
    sheet.setAutoFillBackground(true);
    TimePicker night(&sheet);
    night.setGeometry(10, 10, 185, 36);
    night.hours1 = 22;
    night.hours2 = 6;
    TimePicker pinned(&sheet);
    pinned.setGeometry(10, 55, 185, 36);
    pinned.hours1 = 1;
    pinned.minutes1 = 30;
    pinned.hours2 = 24;
    pinned.slider1Hovered = true;
    const QImage picture = sheet.grab().toImage();
    // Shown at three times its size, to be read.
    picture.scaled(picture.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .save(QString::fromStdString((test::controlsArtefactFolder() / "time-picker.png").string()));
    {
        test::ScopedTheme dark(ColorTheme::dark);
        const QImage darkPicture = sheet.grab().toImage();
        darkPicture.scaled(darkPicture.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(QString::fromStdString((test::controlsArtefactFolder() / "time-picker-dark.png").string()));
    }
    // 01:30 lies at 11.34 and 24:00 at 181.44, so both labels are held at their limits, 1 and 150,
    // and their text rectangles start 1 further right.
    pinned.layoutParts();
    EXPECT_EQ(pinned.slider1TextRect.x(), 2);
    EXPECT_EQ(pinned.slider2TextRect.x(), 151);
}

} // namespace
} // namespace quantelo
