/*
 * Drives the day-and-time popover the way a user would and checks what its owner is told. The
 * tests fill in the picker's public fields, show it, and then emit the calendar's clicked signal
 * or set the time picker. A recording delegate keeps the moments reported for days and for times
 * in separate lists. One test calls the static conversion from day and wall-clock time directly,
 * on days when Berlin changes its clocks, and the last saves a picture.
 */
#include "controls/pickers/DatePickerViewController.h"
#include "support/ScopedMachineTimeZone.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quantelo {
namespace {

QApplication& datePickerApplication() { return test::testApplication(); }

// Keeps the two callbacks apart, so a test can prove that a picked day did not also count as a
// changed time. In the tests it is declared before the picker and therefore outlives it.
class RecordingDateOwner final : public QObject, public DatePickerViewControllerDelegate {
public:
    void timeChanged(DatePickerViewController&, const QDateTime& date) override { times.push_back(date); }
    void dateChosen(DatePickerViewController&, const QDateTime& date) override { days.push_back(date); }
    std::vector<QDateTime> times;
    std::vector<QDateTime> days;
};

// Takes the zone at the time of the call, so under a ScopedMachineTimeZone the result is in that
// zone.
QDateTime localMoment(int year, int month, int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::systemTimeZone());
}

std::filesystem::path datePickerPictureFolder() {
    const std::filesystem::path folder = test::artefactFolder("controls");
    return folder;
}

TEST(DatePickerViewControllerTest, ADayPickedWithTheTimeShownReturnsThatDayAtTheShownMinute) {
    // Off UTC the time picker still holds the shown minute on any day.
    const test::ScopedMachineTimeZone machineZone("Asia/Tokyo");
    datePickerApplication();
    RecordingDateOwner owner;
    DatePickerViewController picker;
    picker.datePickerElements = DatePickerElement::yearMonthDay | DatePickerElement::hourMinute;
    // The 20 seconds are there to be dropped: the day picked below comes back as 14:35:00, not
    // 14:35:20.
    picker.dateValue = localMoment(2026, 5, 4, 14, 35, 20);
    picker.setDelegate(&owner);

    // Nothing is reported before the popover shows.
    Q_EMIT picker.calendarDatePicker->clicked(QDate(2026, 5, 12));
    EXPECT_TRUE(owner.days.empty());

    picker.show();
    EXPECT_FALSE(picker.timePicker->isHidden());
    // The notch is four pixels wider than the time picker and exactly as high. Without a time
    // picker it is empty, as the next test checks.
    EXPECT_EQ(picker.contentNotch, QSize(picker.timePicker->width() + 4, picker.timePicker->height()));
    EXPECT_EQ(picker.calendarDatePicker->selectedDate(), QDate(2026, 5, 4));
    Q_EMIT picker.calendarDatePicker->clicked(QDate(2026, 5, 12));
    EXPECT_EQ(owner.days, (std::vector<QDateTime>{localMoment(2026, 5, 12, 14, 35)}));
    EXPECT_TRUE(owner.times.empty());

    // A new time goes to timeChanged only; the calendar keeps its day.
    picker.timePicker->setTime(QTime(9, 5));
    // Stops here if nothing was reported, because the next line reads element 0.
    ASSERT_EQ(owner.times.size(), 1u);
    EXPECT_EQ(owner.times[0].toTimeZone(QTimeZone::systemTimeZone()).time(), QTime(9, 5));
    EXPECT_EQ(owner.days.size(), 1u);
    // Emitting clicked by hand does not move the calendar's own selection, so it still holds the
    // 4th although the 12th was reported.
    EXPECT_EQ(picker.calendarDatePicker->selectedDate(), QDate(2026, 5, 4));
    Q_EMIT picker.calendarDatePicker->clicked(QDate(2026, 5, 13));
    // The changed time is carried into later picks: 9:05 replaces 14:35.
    EXPECT_EQ(owner.days.back(), localMoment(2026, 5, 13, 9, 5));

    picker.hide();
    Q_EMIT picker.calendarDatePicker->clicked(QDate(2026, 5, 14));
    // Still two after hiding, the 12th and the 13th; the click on the 14th is not reported.
    EXPECT_EQ(owner.days.size(), 2u);
}

TEST(DatePickerViewControllerTest, WithTheDefaultElementsOnlyTheCalendarShowsAndLimitsApplyAsGiven) {
    datePickerApplication();
    RecordingDateOwner owner;
    DatePickerViewController picker;
    picker.timeZone = QTimeZone::utc();
    picker.dateValue = QDateTime(QDate(2026, 7, 1), QTime(16, 0), QTimeZone::utc());
    picker.minDate = QDateTime(QDate(2026, 6, 20), QTime(0, 0), QTimeZone::utc());
    // Read before show, since no maxDate is set and showing must leave the calendar's own upper
    // limit as it was.
    const QDate latestBefore = picker.calendarDatePicker->maximumDate();
    picker.setDelegate(&owner);
    picker.show();
    EXPECT_TRUE(picker.timePicker->isHidden());
    EXPECT_TRUE(picker.contentNotch.isEmpty());
    EXPECT_EQ(picker.calendarDatePicker->minimumDate(), QDate(2026, 6, 20));
    EXPECT_EQ(picker.calendarDatePicker->maximumDate(), latestBefore);
    // The picked day at the calendar's own time of day.
    Q_EMIT picker.calendarDatePicker->clicked(QDate(2026, 7, 3));
    EXPECT_EQ(owner.days,
              (std::vector<QDateTime>{QDateTime(QDate(2026, 7, 3), QTime(16, 0), QTimeZone::utc())}));
}

TEST(DatePickerViewControllerTest, AWallClockTimeInAGapMovesOnAndARepeatedOneIsTheFirst) {
    const QTimeZone berlin("Europe/Berlin");
    ASSERT_TRUE(berlin.isValid());
    struct Case {
        QDate day;
        QTime time;
        QDateTime expectedUtc;
    };
    // On 29 March Berlin jumps from 2:00 to 3:00, so 2:30 does not exist and the result is 3:00
    // summer time, 1:00 UTC, not 3:30. On 25 October 2:30 comes twice, at 0:30 and 1:30 UTC, and
    // the first is taken. The July row is an ordinary day at UTC+2.
    const Case cases[] = {
        {QDate(2026, 3, 29), QTime(2, 30), QDateTime(QDate(2026, 3, 29), QTime(1, 0), QTimeZone::utc())},
        {QDate(2026, 10, 25), QTime(2, 30), QDateTime(QDate(2026, 10, 25), QTime(0, 30), QTimeZone::utc())},
        {QDate(2026, 7, 1), QTime(14, 35), QDateTime(QDate(2026, 7, 1), QTime(12, 35), QTimeZone::utc())},
    };
    for (const Case& c : cases) {
        const QDateTime moment = DatePickerViewController::dayAtTime(c.day, c.time, berlin);
        EXPECT_EQ(moment.toUTC(), c.expectedUtc) << c.day.toString(Qt::ISODate).toStdString();
    }
}

TEST(DatePickerViewControllerTest, PictureOfThePopoverWithItsTimePicker) {
    datePickerApplication();
    DatePickerViewController picker;
    picker.datePickerElements = DatePickerElement::yearMonthDay | DatePickerElement::hourMinute;
    picker.dateValue = localMoment(2027, 3, 1, 12, 30);
    picker.show();
    const QImage picture = picker.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    picture.save(QString::fromStdString((datePickerPictureFolder() / "date-picker-popover.png").string()));
    picker.hide();
}

} // namespace
} // namespace quantelo
