/*
 * Checks a date field with a button that opens a calendar popover. The fixture's control starts
 * with today as its minimum and reports button presses to an owner; tests that need other limits
 * change them first. Presses go through the real button, while days and times from the popover are
 * handed straight to the control's own methods. Focus is followed from the inner picker to the
 * field's frame and the focus delegate.
 */
#include "ControlsTestSupport.h"

#include "controls/pickers/DatePickerControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

class CalendarButtonOwner final : public QObject, public LeftRighthButtonTextEditDelegate {
public:
    void leftButtonClicked(LeftRighthButtonTextEdit&) override {}
    void rightButtonClicked(LeftRighthButtonTextEdit&) override { ++presses; }
    int presses = 0;
};

class PickerFocusOwner final : public QObject, public KXDatePickerDelegate {
public:
    void datePickerDidGainFocus(KXDatePicker&) override { events.push_back("gain"); }
    void datePickerDidLoseFocus(KXDatePicker&) override { events.push_back("lose"); }
    std::vector<const char*> events;
};

QDateTime utcAt(int day, int hour, int minute) {
    return QDateTime(QDate(2027, 3, day), QTime(hour, minute), QTimeZone::utc());
}

class DatePickerControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        control.resize(165, 22);
        control.setToday(true);
        control.setLrbDelegate(&buttonOwner);
    }

    void pressCalendar() { control.rightBtn->click(); }

    // The order of these members matters: the application must exist before the widgets, and the
    // button owner, declared before the control, outlives the control that reports to it.
    QApplication& application_ = test::controlsApplication();
    CalendarButtonOwner buttonOwner;
    // Destroyed after the control it may hold.
    QWidget window;
    DatePickerControl control;
};

TEST_F(DatePickerControlTest, TheMinimumIsTheStartOfTheUtcDay) {
    struct Case {
        QDateTime now;
        QDateTime minimum;
    };
    // Half an hour before and after midnight fall on different days, the 14th and the 15th, and
    // midnight itself already belongs to the day it starts.
    for (const Case& c : {Case{utcAt(14, 23, 30), utcAt(14, 0, 0)}, Case{utcAt(15, 0, 30), utcAt(15, 0, 0)},
                          Case{utcAt(15, 0, 0), utcAt(15, 0, 0)}}) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DatePickerControl::startOfUtcDay(c.now.toMSecsSinceEpoch()), c.minimum);
    }
    // For a user far from UTC the picker's own minimum is still the UTC day's start.
    DatePickerControl far;
    // This zone is 14 hours ahead of UTC: at 12:00 UTC on the 14th it is 02:00 on the 15th there.
    // A minimum taken from the local day would therefore often be another moment.
    far.timeZone = QTimeZone(QByteArrayLiteral("Pacific/Kiritimati"));
    far.setToday(true);
    const QDateTime before = DatePickerControl::startOfUtcDay(QDateTime::currentMSecsSinceEpoch());
    ASSERT_TRUE(far.minimumDate().has_value());
    EXPECT_EQ(*far.minimumDate(), before);
    // The inner picker holds its minimum as a reading, so it is turned back into a moment before
    // it is compared.
    EXPECT_EQ(far.momentOfReading(far.datePicker->minimumDateTime()), before);
    DatePickerControl open;
    open.setToday(false);
    EXPECT_FALSE(open.minimumDate().has_value());
}

TEST_F(DatePickerControlTest, TheCalendarOpensOnceAndPickingADayClosesIt) {
    // The control joins the window before show(), which shows its children too; a child added to a
    // visible window stays hidden until it is shown itself.
    control.setParent(&window);
    window.resize(300, 60);
    window.show();
    control.datePickerElements = DatePickerElement::yearMonthDay | DatePickerElement::hourMinute;
    // Lifts the minimum set in SetUp, which depends on the current day, as the dates here are
    // fixed.
    control.setToday(false);
    control.setDateValue(QDateTime(QDate(2027, 3, 9), QTime(8, 15), control.timeZone));

    pressCalendar();
    ASSERT_NE(control.popover, nullptr);
    // Kept to compare addresses: a second press must leave the same popover in place instead of
    // making another.
    DatePickerViewController* first = control.popover.get();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->dateValue, control.dateValue());
    pressCalendar();
    EXPECT_EQ(control.popover.get(), first) << "no second popover";
    EXPECT_EQ(buttonOwner.presses, 2) << "the edit's delegate hears both presses";

    // A time changed in the popover is taken and the popover stays.
    const QDateTime later(QDate(2027, 3, 9), QTime(10, 45), control.timeZone);
    // Only the time differs, 10:45 instead of 8:15. Unlike dateChosen below, this must not close
    // the popover.
    control.timeChanged(*first, later);
    EXPECT_EQ(control.dateValue(), later);
    EXPECT_TRUE(first->isVisible());

    // A day picked is taken, closes the popover and unchecks the button.
    control.rightButtonIsChecked = true;
    const QDateTime picked(QDate(2027, 3, 20), QTime(10, 45), control.timeZone);
    control.dateChosen(*first, picked);
    EXPECT_EQ(control.dateValue(), picked);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(control.rightButtonIsChecked);

    // Closed by a click outside: the button is unchecked too.
    pressCalendar();
    ASSERT_TRUE(control.popover->isVisible());
    control.rightButtonIsChecked = true;
    // Hiding the popover directly stands for the click outside; no day is chosen on this path.
    control.popover->hide();
    EXPECT_FALSE(control.rightButtonIsChecked);
}

TEST_F(DatePickerControlTest, DisablingReachesThePickerAndFocusIsReportedEvenWhenRefused) {
    control.setIsEnabled(false);
    EXPECT_FALSE(control.datePicker->isEnabled());
    control.setIsEnabled(true);
    EXPECT_TRUE(control.datePicker->isEnabled());

    PickerFocusOwner focusOwner;
    control.setDpFocusDelegate(&focusOwner);
    // Not shown: the window system refuses the focus.
    EXPECT_FALSE(control.datePicker->becomeFirstResponder());
    // The picker records the focus although becomeFirstResponder has just answered false, and
    // resigning undoes it, so the delegate hears one gain and one loss.
    EXPECT_TRUE(control.datePicker->isInFocus);
    EXPECT_TRUE(control.isInFocuse) << "the focus frame follows the picker";
    control.datePicker->resignFirstResponder();
    EXPECT_FALSE(control.datePicker->isInFocus);
    EXPECT_FALSE(control.isInFocuse);
    EXPECT_EQ(focusOwner.events, (std::vector<const char*>{"gain", "lose"}));
}

TEST_F(DatePickerControlTest, PictureWithTheCalendarOpen) {
    control.setParent(&window);
    control.move(10, 10);
    window.resize(185, 42);
    window.show();
    control.setDateValue(QDateTime(QDate(2027, 3, 9), QTime(12, 0), control.timeZone));
    pressCalendar();
    ASSERT_TRUE(control.popover && control.popover->isVisible());
    QApplication::processEvents();
    const QImage field = window.grab().toImage();
    const QImage calendar = control.popover->grab().toImage();
    // Field and calendar stand side by side with a gap of 4 pixels, and the taller one sets the
    // height.
    QImage picture(field.width() + calendar.width() + 4, std::max(field.height(), calendar.height()),
                   QImage::Format_ARGB32);
    picture.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter painter(&picture);
    painter.drawImage(0, 0, field);
    painter.drawImage(field.width() + 4, 0, calendar);
    // Ends painting on the image before it is saved.
    painter.end();
    picture.save(
        QString::fromStdString((test::controlsArtefactFolder() / "date-picker-control-open.png").string()));
    control.popover->hide();
}

} // namespace
} // namespace quantelo
