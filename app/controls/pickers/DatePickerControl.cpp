/*
 * Shows one moment through two linked widgets, an inline date edit and a calendar popover, and
 * keeps the value only in the edit. Values enter through datePickerReading and leave through
 * momentOfReading, which must use the same timeZone. There is no picker until setToday runs;
 * before that dateValue is empty and setDateValue does nothing. rightButtonPressed builds a new
 * popover from the current value, and its answers return through timeChanged and dateChosen.
 */
#include "controls/pickers/DatePickerControl.h"

#include "controls/inputs/ScrollabelTextEdit.h"
#include "controls/pickers/DisplayTimeZone.h"
#include "platform/NamedImage.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QAbstractButton>
#include <QEvent>
#include <QSignalBlocker>

namespace quantelo {

namespace {

constexpr qint64 millisecondsPerDay = 86'400'000;

// The picker holds the wall clock of its zone as a UTC reading.
QDateTime datePickerReading(const QDateTime& moment, const QTimeZone& zone) {
    // At 12:00 UTC in a zone two hours ahead, local is 14:00 and the result is 14:00 marked as
    // UTC. That is another instant, so it has to pass through momentOfReading before it counts as
    // a moment.
    const QDateTime local = moment.toTimeZone(zone);
    return QDateTime(local.date(), local.time(), QTimeZone::utc());
}

} // namespace

DatePickerControl::DatePickerControl(QRect frame, QWidget* parent)
    : LeftRighthButtonTextEdit(parent), timeZone(displayTimeZone()) {
    setObjectName(QStringLiteral("DatePickerControl"));
    if (!frame.isNull()) {
        setGeometry(frame);
    }
    updateLayout();
}

DatePickerControl::~DatePickerControl() = default;

QDateTime DatePickerControl::startOfUtcDay(qint64 millisecondsSinceEpoch) {
    // Integer division drops the part of the day already gone: 90,000,000 ms is 1 whole day, which
    // gives 86,400,000, midnight of 2 January 1970.
    const qint64 start = millisecondsSinceEpoch / millisecondsPerDay * millisecondsPerDay;
    return QDateTime::fromMSecsSinceEpoch(start, QTimeZone::utc());
}

// Each call starts over: the new picker shows the current moment, an earlier value is lost, and
// without a minimum the former minimumDate_ is cleared.
void DatePickerControl::setToday(bool withMinimum) {
    std::optional<QDateTime> minimum;
    if (withMinimum) {
        minimum = startOfUtcDay(QDateTime::currentMSecsSinceEpoch());
    }
    const QRect edit = textEditFrame();
    KXDatePicker* picker = makeDatePicker(minimum, QRect(edit.x(), 0, edit.width(), height()));
    delete datePicker;
    datePicker = picker;
    picker->show();
}

KXDatePicker* DatePickerControl::makeDatePicker(std::optional<QDateTime> minimum, QRect frame) {
    auto* picker = new KXDatePicker(this);
    picker->setObjectName(QStringLiteral("datePicker"));
    picker->setGeometry(frame);
    picker->setTimeSpec(Qt::UTC);
    const bool withTime = (datePickerElements & DatePickerElement::timeMask) != 0;
    picker->setDisplayFormat(withTime ? QStringLiteral("dd.MM.yyyy HH:mm") : QStringLiteral("dd.MM.yyyy"));
    textEdit->hide();
    picker->setFrame(false);
    picker->setButtonSymbols(QAbstractSpinBox::NoButtons);
    picker->setAttribute(Qt::WA_TranslucentBackground);
    picker->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = picker->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, defaulfTextColor);
    picker->setPalette(palette);
    // Kept as the real instant for the popover's minDate; the picker itself gets it as a
    // wall-clock reading.
    minimumDate_ = minimum;
    if (minimum) {
        picker->setMinimumDateTime(datePickerReading(*minimum, timeZone));
    }
    picker->setPickerDelegate(this);
    picker->setFont(textEdit->font());
    picker->setDateTime(datePickerReading(QDateTime::currentDateTime(), timeZone));
    // A new picker takes on the control's present state here, since setIsEnabled reaches only a
    // picker that already exists.
    picker->setEnabled(isEnabled());
    return picker;
}

std::optional<QDateTime> DatePickerControl::dateValue() const {
    if (datePicker == nullptr) {
        return std::nullopt;
    }
    return momentOfReading(datePicker->dateTime());
}

// Undoes datePickerReading: a reading of 14:00 in a zone two hours ahead names 12:00 UTC.
QDateTime DatePickerControl::momentOfReading(const QDateTime& reading) const {
    return QDateTime(reading.date(), reading.time(), timeZone);
}

void DatePickerControl::setDateValue(const QDateTime& date) {
    if (datePicker != nullptr) {
        datePicker->setDateTime(datePickerReading(date, timeZone));
    }
}

void DatePickerControl::setIsEnabled(bool enabled) {
    LeftRighthButtonTextEdit::setIsEnabled(enabled);
    if (datePicker != nullptr) {
        datePicker->setEnabled(enabled);
    }
}

void DatePickerControl::updateLayout() {
    LeftRighthButtonTextEdit::updateLayout();
    useLeftButton = false;
    leftBtn->hide();
    layoutButtons();
    const QImage calendar = namedImage(QStringLiteral("calendarIcon"));
    rightActiveImage = calendar;
    rightNoActiveImage = calendar;
    rightDisabledImage = calendar;
    rightImage = calendar;
    rightBtn->show();
    update();
}

void DatePickerControl::layoutButtons() {
    LeftRighthButtonTextEdit::layoutButtons();
    if (datePicker != nullptr) {
        const QRect edit = textEditFrame();
        datePicker->setGeometry(edit.x(), 0, edit.width(), height());
    }
}

void DatePickerControl::rightButtonPressed() {
    LeftRighthButtonTextEdit::rightButtonPressed();
    if (popover && popover->isVisible()) {
        return;
    }
    auto controller = std::make_unique<DatePickerViewController>();
    controller->setObjectName(QStringLiteral("datePickerPopover"));
    // These fields must be filled before viewDidLoad below, which copies them into the widgets.
    controller->datePickerElements = datePickerElements;
    controller->minDate = minimumDate_;
    controller->dateValue = dateValue();
    controller->setDelegate(this);
    controller->installEventFilter(this);
    QPalette palette = controller->palette();
    const Colors& colors = Colors::shared();
    palette.setColor(QPalette::Window, colors.calendarBackgroundColor());
    controller->setPalette(palette);
    // The old controller is detached before the assignment below destroys it, because eventFilter
    // compares against popover, which then points to the new one.
    if (popover) {
        popover->removeEventFilter(this);
    }
    popover = std::move(controller);
    // Loading comes before showing so that adjustSize knows whether the time picker is hidden, and
    // the height used for centring is right. For a control 30 high and a popover 200 high, y is 15
    // - 100 = -85 from the control's top.
    popover->viewDidLoad();
    popover->adjustSize();
    // To the right of the control.
    popover->move(mapToGlobal(QPoint(width() + 4, height() / 2 - popover->height() / 2)));
    popover->show();
}

// Catches the popover closing by other routes too, such as a click outside it, and unchecks the
// calendar button.
bool DatePickerControl::eventFilter(QObject* watched, QEvent* event) {
    if (popover && watched == popover.get() && event->type() == QEvent::Hide) {
        popoverDidClose();
    }
    return LeftRighthButtonTextEdit::eventFilter(watched, event);
}

void DatePickerControl::popoverDidClose() {
    rightButtonIsChecked = false;
    updateRightButtonImage();
}

void DatePickerControl::timeChanged(DatePickerViewController&, const QDateTime& date) { setDateValue(date); }

void DatePickerControl::dateChosen(DatePickerViewController&, const QDateTime& date) {
    setDateValue(date);
    // Hidden but not destroyed: the call comes from the popover's own dayProposed, which still has
    // to return.
    if (popover) {
        popover->hide();
    }
    rightButtonIsChecked = false;
    updateRightButtonImage();
}

void DatePickerControl::datePickerDidGainFocus(KXDatePicker& picker) {
    isInFocuse = true;
    update();
    if (auto* owner = dpFocusDelegate_.get()) {
        owner->datePickerDidGainFocus(picker);
    }
}

void DatePickerControl::datePickerDidLoseFocus(KXDatePicker& picker) {
    isInFocuse = false;
    update();
    if (auto* owner = dpFocusDelegate_.get()) {
        owner->datePickerDidLoseFocus(picker);
    }
}

} // namespace quantelo
