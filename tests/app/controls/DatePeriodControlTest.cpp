/*
 * Checks the control that offers a period by type: the current day, a range, or a picked day up to
 * now. The tests follow a choice from selectPeriod through the popover it opens to the interval
 * that the delegate receives, and see when the delegate must hear nothing. Stored records are read
 * back and written again, including incomplete ones. Intervals are compared as whole days, from
 * 00:00:00 to 23:59:59, in a zone that differs from the machine's.
 */
#include "ControlsTestSupport.h"

#include "controls/buttons/QLButton.h"
#include "controls/inputs/KXPopUpButton.h"
#include "controls/pickers/DatePeriodControl.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QJsonDocument>
#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

using Period = DatePeriodControl::PeriodType;

// A zone other than the machine's, so that whole days are seen to be its own.
QTimeZone periodZone() {
    // On a machine set to Tokyo the zone becomes New York, so a control that used the system zone
    // by mistake would give other moments and fail.
    const QByteArray tokyo = QByteArrayLiteral("Asia/Tokyo");
    return QTimeZone(QTimeZone::systemTimeZoneId() == tokyo ? QByteArrayLiteral("America/New_York") : tokyo);
}

QDateTime periodAt(QDate day, QTime time) { return QDateTime(day, time, periodZone()); }

class PeriodOwner final : public QObject, public DatePeriodControlDelegate {
public:
    void datePeriodChanged(DatePeriodControl&, const QDateTime& from, const QDateTime& to) override {
        periods.emplace_back(from, to);
    }
    std::vector<std::pair<QDateTime, QDateTime>> periods;
};

class DatePeriodControlTest : public ::testing::Test {
protected:
    void SetUp() override { LanguageSwitch::setResourceRoot(bundleResourceFolder()); }

    // Initialised while the fixture is constructed, so the application exists before SetUp and
    // before a test makes its first widget.
    QApplication& application_ = test::controlsApplication();
    PeriodOwner owner;
};

TEST_F(DatePeriodControlTest, EachTypeGivesWholeDaysOfItsZone) {
    DatePeriodControl control({Period::daily, Period::range, Period::fromDateTo}, periodZone());
    // If both zones were the same, the cases below could not tell which one the control uses.
    ASSERT_NE(periodZone(), QTimeZone::systemTimeZone());
    const QDate today(2027, 3, 10);
    const QDateTime now = periodAt(today, QTime(10, 30));
    const QDate picked(2027, 2, 20);
    struct Case {
        const char* name;
        Period type;
        std::optional<QDateTime> pickedDay; // fromDateTo's picked day
        QDateTime from;
        QDateTime to;
    };
    // The time of day never survives: now at 10:30 ends at 23:59:59, and a day picked at 18:05
    // starts at 00:00. The picked day moves only the start, so 20 February gives a period from
    // there to the end of 10 March.
    const Case cases[] = {
        {"daily at 10:30", Period::daily, std::nullopt, periodAt(today, QTime(0, 0)),
         periodAt(today, QTime(23, 59, 59))},
        {"fromDateTo without a picked day", Period::fromDateTo, now, periodAt(today, QTime(0, 0)),
         periodAt(today, QTime(23, 59, 59))},
        {"fromDateTo from a picked day", Period::fromDateTo, periodAt(picked, QTime(18, 5)),
         periodAt(picked, QTime(0, 0)), periodAt(today, QTime(23, 59, 59))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        control.datePickerViewController->dateValue = c.pickedDay;
        // Passing a fixed moment as now keeps the expected intervals independent of the day the
        // test runs.
        const auto [from, to] = control.dateInterval(c.type, now);
        EXPECT_EQ(from, c.from);
        EXPECT_EQ(to, c.to);
    }

    // A day picked in the calendar popover is the period the owner hears.
    control.setDelegate(&owner);
    // The argument is a position in the list given to the constructor; 2 is fromDateTo here.
    control.selectPeriod(2);
    ASSERT_EQ(control.popover, control.datePickerViewController.get());
    EXPECT_TRUE(control.popover->isVisible());
    EXPECT_FALSE(control.rangeButton->isHidden());
    // Calls the control directly in the way a picked day reaches it, without clicking in the
    // calendar.
    control.dateChosen(*control.datePickerViewController, periodAt(picked, QTime(9, 0)));
    ASSERT_EQ(owner.periods.size(), 1u);
    // Only the start is compared, because this path takes no fixed now and the end therefore
    // follows the real clock.
    EXPECT_EQ(owner.periods[0].first, periodAt(picked, QTime(0, 0)));
    EXPECT_FALSE(control.popover->isVisible());
}

TEST_F(DatePeriodControlTest, ARangeClosedWithoutApplyingSendsNothing) {
    DatePeriodControl control({Period::daily, Period::range}, periodZone());
    control.setDelegate(&owner);
    // Daily needs no further input, so it is reported without a popover; this first report is the
    // baseline for the counts below.
    control.selectPeriod(0);
    EXPECT_EQ(owner.periods.size(), 1u) << "daily is sent at once";
    EXPECT_TRUE(control.rangeButton->isHidden());

    control.selectPeriod(1);
    EXPECT_EQ(control.periodType, Period::range);
    ASSERT_EQ(control.popover, control.dateRangeViewController.get());
    EXPECT_FALSE(control.rangeButton->isHidden());
    EXPECT_FALSE(control.dateButton->isHidden());
    // Hiding the popover stands for closing it without applying. The type stays range and the
    // interval still comes from the range view, but the owner's count must remain 1.
    control.popover->hide();
    EXPECT_EQ(owner.periods.size(), 1u);
    EXPECT_EQ(control.periodType, Period::range);
    const auto [from, to] = control.dateInterval(Period::range);
    EXPECT_EQ(from, control.dateRangeViewController->dateFrom());
    EXPECT_EQ(to, control.dateRangeViewController->dateTo());

    // Applied, the range reaches the owner and titles the date button.
    control.dateRangeViewController->apply();
    // apply works although the popover is already hidden, and adds exactly one report to the one
    // from daily.
    ASSERT_EQ(owner.periods.size(), 2u);
    EXPECT_EQ(owner.periods[1].second, control.dateRangeViewController->dateTo());
    EXPECT_TRUE(control.dateButton->text().contains(QStringLiteral(" - ")));
}

TEST_F(DatePeriodControlTest, StoredRecordsReadBackAndBadOnesGiveTheFirstPeriod) {
    // QDateTime compares moments and not zones, so these values can be checked against restored
    // ones whatever zone those carry.
    const QDateTime from(QDate(2027, 3, 5), QTime(0, 0), QTimeZone::systemTimeZone());
    const QDateTime to(QDate(2027, 3, 7), QTime(23, 59, 59), QTimeZone::systemTimeZone());
    const QDateTime picked(QDate(2027, 2, 20), QTime(0, 0), QTimeZone::utc());
    // Records hold the moments as numbers of seconds. Three decimals keep milliseconds, and as
    // these moments are whole seconds the text loses nothing.
    const QString fromText = QString::number(DatePeriodControl::referenceSeconds(from), 'f', 3);
    const QString toText = QString::number(DatePeriodControl::referenceSeconds(to), 'f', 3);
    const QString pickedText = QString::number(DatePeriodControl::referenceSeconds(picked), 'f', 3);
    struct Case {
        const char* name;
        QString record;
        Period type;
        int position;
    };
    // Type and position are restored separately. The record with type 2 keeps fromDateTo, yet its
    // position is 0 because the menu offers only daily and range. A missing or unknown type, or a
    // range without its end, falls back to daily at position 0.
    const Case cases[] = {
        {"daily", R"({"periodType": 0})", Period::daily, 0},
        {"range", QStringLiteral(R"({"periodType": 1, "dateFrom": %1, "dateTo": %2})").arg(fromText, toText),
         Period::range, 1},
        {"fromDateTo with only daily and range offered",
         QStringLiteral(R"({"periodType": 2, "dateFrom": %1})").arg(pickedText), Period::fromDateTo, 0},
        {"a range without dateTo", QStringLiteral(R"({"periodType": 1, "dateFrom": %1})").arg(fromText),
         Period::daily, 0},
        {"a type of 7", R"({"periodType": 7})", Period::daily, 0},
        {"no type", R"({})", Period::daily, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto control =
            DatePeriodControl::fromRecord(QJsonDocument::fromJson(c.record.toUtf8()).object());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->periodType, c.type);
        EXPECT_EQ(control->position, c.position);
        ASSERT_NE(control->popupButton, nullptr) << "the view is built";
        EXPECT_EQ(control->popupButton->count(), 2);
        EXPECT_EQ(control->popupButton->currentIndex(), c.position);
        const QJsonObject written = control->encode();
        // The default of -1 keeps a missing entry from passing as daily, whose stored number is 0.
        EXPECT_EQ(written.value("periodType").toInt(-1), static_cast<int>(c.type));
        if (c.type == Period::daily) {
            EXPECT_EQ(written.size(), 1) << "daily is its type alone";
        }
        if (c.type == Period::range) {
            // Both directions are checked: the record has filled the range view, and the numbers
            // written again turn back into the same moments.
            EXPECT_EQ(control->dateRangeViewController->dateFrom(), from);
            EXPECT_EQ(control->dateRangeViewController->dateTo(), to);
            EXPECT_EQ(DatePeriodControl::fromReferenceSeconds(written.value("dateTo").toDouble()), to);
            EXPECT_EQ(DatePeriodControl::fromReferenceSeconds(written.value("dateFrom").toDouble()), from);
        }
        if (c.type == Period::fromDateTo) {
            EXPECT_EQ(control->datePickerViewController->dateValue, picked)
                << "the stored start day comes back";
            EXPECT_EQ(written.value("dateFrom").toDouble(), DatePeriodControl::referenceSeconds(picked));
        }
    }
}

TEST_F(DatePeriodControlTest, NoPeriodsGiveAnEmptyMenu) {
    DatePeriodControl control({}, periodZone());
    EXPECT_EQ(control.popupButton->count(), 0);
    EXPECT_EQ(control.position, 0);
    // Position 0 does not exist in an empty list; the call must be harmless and leave the type at
    // daily.
    control.selectPeriod(0);
    EXPECT_EQ(control.periodType, Period::daily);
}

TEST_F(DatePeriodControlTest, PicturesOfEachType) {
    QWidget window;
    window.resize(900, 300);
    std::vector<std::unique_ptr<DatePeriodControl>> controls;
    for (int index = 0; index < 3; ++index) {
        // Each control has both a parent and a unique_ptr. This works because the vector is
        // declared after the window and so destroyed first: a deleted child leaves its parent, and
        // the window finds nothing to delete twice.
        auto control = std::make_unique<DatePeriodControl>(
            std::vector<Period>{Period::daily, Period::range, Period::fromDateTo}, periodZone(), &window);
        control->setGeometry(10 + 290 * index, 10, 280, 24);
        controls.push_back(std::move(control));
    }
    window.show();
    // The range is set before its type is selected, so that the popover opens with fixed days.
    controls[1]->dateRangeViewController->setDateFrom(QDateTime(QDate(2027, 3, 5), QTime(0, 0)));
    controls[1]->dateRangeViewController->setDateTo(QDateTime(QDate(2027, 3, 7), QTime(23, 59, 59)));
    for (int index = 0; index < 3; ++index) {
        controls[index]->popupButton->setCurrentIndex(index);
        controls[index]->selectPeriod(index);
    }
    QApplication::processEvents();
    // Each control with the popover its type opens.
    const QImage range = controls[1]->dateRangeViewController->grab().toImage();
    controls[1]->dateRangeViewController->hide();
    const QImage calendar = controls[2]->datePickerViewController->grab().toImage();
    controls[2]->datePickerViewController->hide();
    // The top 40 pixels hold the row of controls and the rest fits the taller popover. The
    // popovers are drawn at x 300 and 590, where controls 1 and 2 start (10 + 290 * index). The
    // image is filled first because a new QImage has undefined contents.
    QImage picture(900, 40 + std::max(range.height(), calendar.height()), QImage::Format_ARGB32);
    picture.fill(QColor(0xf0, 0xf0, 0xf0));
    QPainter painter(&picture);
    painter.drawImage(0, 0, window.grab(QRect(0, 0, 900, 40)).toImage());
    painter.drawImage(300, 40, range);
    painter.drawImage(590, 40, calendar);
    // Painting has to be finished before the image is saved.
    painter.end();
    picture.save(
        QString::fromStdString((test::controlsArtefactFolder() / "date-period-control-types.png").string()));
    EXPECT_FALSE(controls[1]->dateButton->text().isEmpty());
    EXPECT_TRUE(controls[0]->dateButton->isHidden());
}

} // namespace
} // namespace quantelo
