/*
 * Checks how a pair of day pickers, with optional time pickers, becomes a range handed to a
 * delegate, and when that range is refused. The fixture sets the calendar to Berlin while the
 * machine runs on Tokyo time, so a mix-up of the two zones shows as a wrong day or hour. Tests set
 * values through the pickers or the setters and then call apply, which either reports the range or
 * opens a modal error box. A helper reads and closes that box from inside its event loop.
 */
#include "ControlsTestSupport.h"

#include "controls/buttons/Alert.h"
#include "controls/pickers/DateRangeViewController.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "support/ScopedMachineTimeZone.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

// Berlin is at UTC+1 on the days used here, 4 to 12 March 2027, as summer time starts on the 28th.
const QTimeZone rangeZone(QByteArrayLiteral("Europe/Berlin"));

QDateTime rangeAt(int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(2027, 3, day), QTime(hour, minute, second), rangeZone);
}

// The wall clock a picker shows for a moment of the calendar.
QDateTime rangeReading(const QDateTime& moment) {
    // The pickers hold the calendar's wall clock labelled as UTC. For example 10:15 in Berlin is
    // the moment 9:15 UTC, yet the reading is 10:15 UTC.
    const QDateTime local = moment.toTimeZone(rangeZone);
    return QDateTime(local.date(), local.time(), QTimeZone::utc());
}

// Stores the components as received; the tests turn them back into moments with date().
class RangeOwner final : public QObject, public DateRangeViewControllerDelegate {
public:
    void dateRangeApplied(const DateComponents& from, const DateComponents& to) override {
        ranges.emplace_back(from, to);
    }
    std::vector<std::pair<DateComponents, DateComponents>> ranges;
};

// Runs apply; an error box it opens is read, kept as a picture when asked, and closed.
std::optional<QString> applyAndReadError(DateRangeViewController& range, const char* picture = nullptr) {
    std::optional<QString> title;
    // Queued before apply is called, because apply does not return while the modal box is open.
    // The timer fires in the box's own event loop, the one place where its title can be read.
    QTimer::singleShot(0, [&title, &range, picture] {
        if (auto* box = qobject_cast<Alert*>(QApplication::activeModalWidget())) {
            title = box->titleLabel->text();
            if (picture != nullptr) {
                // The popover and the box over it, side by side.
                const QImage popover = range.grab().toImage();
                const QImage message = box->grab().toImage();
                // Wide enough for both pictures and a gap of ten pixels, as high as the taller
                // one. A 300 pixel popover and a 200 pixel box give 510.
                QImage both(popover.width() + message.width() + 10,
                            std::max(popover.height(), message.height()), QImage::Format_ARGB32);
                both.fill(Qt::white);
                QPainter painter(&both);
                painter.drawImage(0, 0, popover);
                painter.drawImage(popover.width() + 10, 0, message);
                // Painting must have ended before the image is saved.
                painter.end();
                both.save(QString::fromStdString((test::controlsArtefactFolder() / picture).string()));
            }
            // Closing the box lets the waiting apply call return; without this the test would
            // hang.
            box->okAction();
        }
    });
    range.apply();
    return title;
}

class DateRangeViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The error and label texts are looked up in these resources, so the folder is set before
        // a test asks for one.
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        range.calendarTimeZone = rangeZone;
        range.setDelegate(&owner);
    }

    // A machine far from UTC and from the calendar: the pickers' readings
    // are the calendar's wall clock on any day.
    test::ScopedMachineTimeZone machineZone_{"Asia/Tokyo"};
    // Placed before the range because a widget can't be constructed until the application exists.
    QApplication& application_ = test::controlsApplication();
    // Declared before the range, so it is destroyed after the object that reports to it.
    RangeOwner owner;
    DateRangeViewController range;
};

TEST_F(DateRangeViewControllerTest, DaysPickedGiveWholeDaysAndABackwardsRangeIsRefused) {
    struct Case {
        const char* name;
        int fromDay;
        int toDay;
        bool sent;
    };
    // The pickers are filled in only after loading, so that their edits reach the range.
    range.viewDidLoad();
    for (const Case c : {Case{"5 to 7 March", 5, 7, true}, Case{"the same day", 7, 7, true},
                         Case{"start after end", 8, 7, false}}) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the counts below belong to this apply alone.
        owner.ranges.clear();
        // The user picks the days in the two pickers (at whatever time they hold).
        range.dateFromPicker->setDateTime(rangeReading(rangeAt(c.fromDay, 10, 15)));
        range.dateToPicker->setDateTime(rangeReading(rangeAt(c.toDay, 8, 40)));
        // The times held by the pickers are dropped in this style: 10:15 becomes the start of the
        // day, and 8:40 becomes 23:59:59. That is why the same day twice is still a valid range.
        EXPECT_EQ(range.dateFrom(), rangeAt(c.fromDay, 0, 0, 0));
        EXPECT_EQ(range.dateTo(), rangeAt(c.toDay, 23, 59, 59));
        const std::optional<QString> error = applyAndReadError(range);
        if (c.sent) {
            EXPECT_FALSE(error.has_value());
            ASSERT_EQ(owner.ranges.size(), 1u);
            const auto& [from, to] = owner.ranges[0];
            EXPECT_EQ(from.date(), rangeAt(c.fromDay, 0, 0, 0));
            // The last second of the end day, not a moment of the next day.
            EXPECT_EQ(to.date(), rangeAt(c.toDay, 23, 59, 59));
            EXPECT_EQ(to.day, c.toDay);
        } else {
            EXPECT_EQ(error, QString::fromStdString(localized("general.alert.1stdateHigherThan2nd")));
            // Guards against the lookup handing back the key itself, in which case the comparison
            // above would hold without any real text.
            EXPECT_NE(*error, QStringLiteral("general.alert.1stdateHigherThan2nd")) << "an English text";
            EXPECT_TRUE(owner.ranges.empty());
        }
    }
}

TEST_F(DateRangeViewControllerTest, TheDateTimeStyleKeepsAPickedTimeUntilADayIsPicked) {
    range.style = DateRangeViewController::DateRangeStyle::dateTime;
    // Set before loading, to show that the date and time style starts with the given moments and a
    // visible time picker.
    range.setDateFrom(rangeAt(5, 0, 0));
    range.setDateTo(rangeAt(9, 23, 59, 59));
    range.viewDidLoad();
    EXPECT_FALSE(range.timeFromPicker->isHidden());

    range.timeFromPicker->setTime(QTime(14, 30));
    EXPECT_EQ(range.dateFrom(), rangeAt(5, 14, 30, 0)) << "the day stays, the time is taken";
    // Called without the helper, since the 5th at 14:30 lies before the 9th and no box has to be
    // closed.
    range.apply();
    ASSERT_EQ(owner.ranges.size(), 1u);
    EXPECT_EQ(owner.ranges[0].first.date(), rangeAt(5, 14, 30));

    // The picker still reads 14:30 here, yet the range takes just the day from it and starts at
    // midnight.
    range.dateFromPicker->setDateTime(rangeReading(rangeAt(6, 14, 30)));
    EXPECT_EQ(range.dateFrom(), rangeAt(6, 0, 0, 0)) << "a day picked resets the time";
}

TEST_F(DateRangeViewControllerTest, WithTimesARangeMayStartAtItsEndButNotAfterIt) {
    struct Case {
        const char* name;
        QDateTime from;
        QDateTime to;
        bool sent;
    };
    // Minutes around the limit: equal moments pass, and one minute past the end is refused.
    const Case cases[] = {
        {"start equals end", rangeAt(5, 14, 30), rangeAt(5, 14, 30), true},
        {"start a minute before end", rangeAt(5, 14, 29), rangeAt(5, 14, 30), true},
        {"start a minute after end", rangeAt(5, 14, 31), rangeAt(5, 14, 30), false},
    };
    range.style = DateRangeViewController::DateRangeStyle::dateTime;
    range.viewDidLoad();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.ranges.clear();
        range.setDateFrom(c.from);
        range.setDateTo(c.to);
        const std::optional<QString> error = applyAndReadError(range);
        EXPECT_EQ(error.has_value(), !c.sent);
        // An assertion, not an expectation, because the lines below read element 0.
        ASSERT_EQ(owner.ranges.size(), c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_EQ(owner.ranges[0].first.date(), c.from);
            EXPECT_EQ(owner.ranges[0].second.date(), c.to);
        }
    }
}

TEST_F(DateRangeViewControllerTest, AssigningTheCurrentValueLeavesThePickersAlone) {
    range.setDateFrom(rangeAt(5, 0, 0));
    range.viewDidLoad();
    // The user's edit in progress, not yet a value of the range.
    const QSignalBlocker blocker(range.dateFromPicker);
    range.dateFromPicker->setDateTime(rangeReading(rangeAt(12, 0, 0)));
    // Equal to the value held, so the picker keeps the 12th. The 4th below is a real change and
    // overwrites the edit.
    range.setDateFrom(rangeAt(5, 0, 0));
    EXPECT_EQ(range.dateFromPicker->dateTime(), rangeReading(rangeAt(12, 0, 0)));
    range.setDateFrom(rangeAt(4, 0, 0));
    EXPECT_EQ(range.dateFromPicker->dateTime(), rangeReading(rangeAt(4, 0, 0)));
}

TEST_F(DateRangeViewControllerTest, PictureOfTheRangeWithItsError) {
    // A start on the 9th and an end on the 7th make apply open its error box for the picture.
    range.setDateFrom(rangeAt(9, 0, 0));
    range.setDateTo(rangeAt(7, 23, 59, 59));
    range.show();
    const std::optional<QString> error = applyAndReadError(range, "date-range-popover-error.png");
    EXPECT_TRUE(error.has_value());
    EXPECT_EQ(range.labelFromPicker->text(), QString::fromStdString(localized("DateRange.labelFromPicker")));
    range.hide();
}

} // namespace
} // namespace quantelo
