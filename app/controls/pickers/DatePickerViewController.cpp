/*
 * Offers a day, and optionally a time, in a popup and hands each choice to a delegate; dateValue
 * is read here but not changed. The owner fills the fields, viewDidLoad copies them into the two
 * widgets, and showEvent then lets answers through. timeProposed and dayProposed stay silent
 * unless appeared is set, so a hidden popup reports nothing. The time widget works on wall-clock
 * readings marked as UTC, which become moments of timeZone before they leave.
 */
#include "controls/pickers/DatePickerViewController.h"

#include "controls/pickers/WallClockPicker.h"
#include "theme/Colors.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace quantelo {

namespace {

// Seconds appear only when the whole hourMinuteSecond mask is set; part of its bits gives HH:mm.
QString timeDisplayFormat(std::uint32_t elements) {
    QString format = (elements & DatePickerElement::hourMinuteSecond) == DatePickerElement::hourMinuteSecond
                         ? QStringLiteral("HH:mm:ss")
                         : QStringLiteral("HH:mm");
    if ((elements & DatePickerElement::timeZone) != 0) {
        format += QStringLiteral(" t");
    }
    return format;
}

// The time picker holds the wall clock of the zone as a UTC reading.
QDateTime wallClockIn(const QDateTime& moment, const QTimeZone& zone) {
    const QDateTime local = moment.toTimeZone(zone);
    return QDateTime(local.date(), local.time(), QTimeZone::utc());
}

QDateTime momentOfWallClock(const QDateTime& wall, const QTimeZone& zone) {
    return QDateTime(wall.date(), wall.time(), zone);
}

} // namespace

DatePickerViewController::DatePickerViewController(QWidget* parent) : QFrame(parent, Qt::Popup) {
    auto* content = new QWidget(this);
    contentPickerVw = content;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    auto* time = new QDateTimeEdit(content);
    timePicker = time;
    time->setFixedWidth(90);
    time->setObjectName(QStringLiteral("timePicker"));
    layout->addWidget(time, 0, Qt::AlignLeft);
    auto* calendar = new QCalendarWidget(content);
    calendarDatePicker = calendar;
    calendar->setObjectName(QStringLiteral("calendarDatePicker"));
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(calendar);

    const auto pickDay = [this](QDate day) {
        if (!calendarDatePicker) {
            return;
        }
        // The calendar keeps the time of day of the value it shows.
        const QTime timeOfDay = dateValue ? dateValue->toTimeZone(timeZone).time() : QTime(0, 0);
        // Without a dateValue this is midnight of the day. When the time picker is shown,
        // dayProposed replaces the time with the shown hour and minute.
        dayProposed(QDateTime(day, timeOfDay, timeZone));
    };
    // Enter raises activated but not clicked, so both are connected. A double click can raise
    // both; once the delegate has hidden the popup, appeared is false and the second is dropped.
    connect(calendar, &QCalendarWidget::clicked, this, pickDay);
    connect(calendar, &QCalendarWidget::activated, this, pickDay);
    connect(time, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& wall) { timeProposed(momentOfWallClock(wall, timeZone)); });
}

DatePickerViewController::~DatePickerViewController() = default;

void DatePickerViewController::setDelegate(QObject* delegate) {
    delegateObject_ = delegate;
    delegate_ = dynamic_cast<DatePickerViewControllerDelegate*>(delegate);
}

// delegateObject_ is checked first because delegate_ is a plain pointer that would not notice the
// object's destruction. The result is also null when the object given to setDelegate lacks the
// interface, so callers must test it.
DatePickerViewControllerDelegate* DatePickerViewController::delegate() const {
    return delegateObject_.isNull() ? nullptr : delegate_;
}

void DatePickerViewController::viewDidLoad() {
    loaded_ = true;
    if (calendarDatePicker) {
        const QSignalBlocker blocker(calendarDatePicker);
        // A calendar shows days; a month-only request still picks a day.
        if (minDate) {
            calendarDatePicker->setMinimumDate(minDate->toTimeZone(timeZone).date());
        }
        if (maxDate) {
            calendarDatePicker->setMaximumDate(maxDate->toTimeZone(timeZone).date());
        }
        if (dateValue) {
            calendarDatePicker->setSelectedDate(dateValue->toTimeZone(timeZone).date());
        }
    }
    if (!timePicker) {
        return;
    }
    const std::uint32_t timePart = datePickerElements & DatePickerElement::timeMask;
    if (timePart == 0) {
        // viewDidAppear and dayProposed later test this with isHidden, which does not depend on
        // the popup itself being on screen.
        timePicker->hide();
        return;
    }
    // Filling the picker changes its value; the blocker keeps dateTimeChanged from reporting that
    // as a user's edit.
    const QSignalBlocker blocker(timePicker);
    timePicker->show();
    holdWallClockAsUtc(*timePicker, timeDisplayFormat(timePart));
    if (minDate) {
        timePicker->setMinimumDateTime(wallClockIn(*minDate, timeZone));
    }
    if (maxDate) {
        timePicker->setMaximumDateTime(wallClockIn(*maxDate, timeZone));
    }
    if (dateValue) {
        timePicker->setDateTime(wallClockIn(*dateValue, timeZone));
    }
}

void DatePickerViewController::showEvent(QShowEvent* event) {
    if (!loaded_) {
        viewDidLoad();
    }
    appeared = true;
    QFrame::showEvent(event);
    viewDidAppear();
}

void DatePickerViewController::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    appeared = false;
}

void DatePickerViewController::viewDidAppear() {
    if (timePicker && !timePicker->isHidden()) {
        contentNotch = QSize(timePicker->width() + 4, timePicker->height());
    } else {
        contentNotch = QSize();
    }
    update();
}

void DatePickerViewController::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    if (!contentNotch.isEmpty() && timePicker) {
        // The background rises behind the time picker at the top left.
        const QRect notch(timePicker->geometry().topLeft() - QPoint(2, 2), contentNotch);
        painter.fillRect(notch, palette().color(QPalette::Base));
    }
}

void DatePickerViewController::timeProposed(const QDateTime& proposed) {
    if (!appeared) {
        return;
    }
    if (auto* owner = delegate()) {
        owner->timeChanged(*this, proposed);
    }
}

void DatePickerViewController::dayProposed(const QDateTime& proposed) {
    if (!appeared) {
        return;
    }
    QDateTime date = proposed;
    // With timeZone at UTC, a system zone two hours ahead and 10:30:45 in the picker, shown is
    // 12:30:45 and the joined time 12:30:00 local. If joining fails, the proposed date goes out
    // unchanged.
    if (timePicker && !timePicker->isHidden()) {
        // The day and the shown hour and minute, in the user's own zone.
        const QTime shown = momentOfWallClock(timePicker->dateTime(), timeZone).toLocalTime().time();
        const QDate day = proposed.toLocalTime().date();
        const QDateTime joined =
            dayAtTime(day, QTime(shown.hour(), shown.minute(), 0), QTimeZone::systemTimeZone());
        if (joined.isValid()) {
            date = joined;
        }
    }
    if (auto* owner = delegate()) {
        owner->dateChosen(*this, date);
    }
}

// Returns an invalid QDateTime for an unusable argument, or for a gap whose transition the zone
// cannot name; dayProposed tests for that.
QDateTime DatePickerViewController::dayAtTime(QDate day, QTime time, const QTimeZone& zone) {
    if (!day.isValid() || !time.isValid() || !zone.isValid()) {
        return {};
    }
    // The wall-clock reading taken as UTC, then each offset in force around
    // it tried: the offsets that read back the same wall clock are the
    // moments of that reading.
    const QDateTime wall(day, time, QTimeZone::utc());
    std::vector<QDateTime> moments;
    // Looking a day to either side gives the offsets before and after a nearby clock change; on
    // ordinary days both yield the same moment. Where 03:00 at +2 falls back to 02:00 at +1, 02:30
    // gives 00:30 and 01:30 UTC, and the earlier one is returned.
    for (const qint64 around : {-86400LL, 86400LL}) {
        const int offset = zone.offsetFromUtc(wall.addSecs(around));
        const QDateTime moment = wall.addSecs(-offset);
        if (zone.offsetFromUtc(moment) == offset) {
            moments.push_back(moment);
        }
    }
    if (!moments.empty()) {
        return std::min_element(moments.begin(), moments.end())->toTimeZone(zone);
    }
    // A gap: the first moment after it is the transition.
    const int offsetAfter = zone.offsetFromUtc(wall.addSecs(86400));
    // Where 02:00 at +1 jumps to 03:00 at +2, 02:30 less the later offset is 00:30 UTC, ahead of
    // the change, so the search finds 01:00 UTC, which is 03:00 local. The earlier offset would
    // give 01:30 UTC and miss it.
    const QTimeZone::OffsetData transition = zone.nextTransition(wall.addSecs(-offsetAfter));
    return transition.atUtc.isValid() ? transition.atUtc.toTimeZone(zone) : QDateTime();
}

} // namespace quantelo
