#pragma once

#include "controls/WeakDelegate.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/pickers/DatePickerViewController.h"
#include "controls/pickers/KXDatePicker.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstdint>
#include <memory>
#include <optional>

namespace quantelo {

// The single-date field of the date settings: a text-style date picker in
// the frame of the button text edit, with a calendar button on the right
// that opens the calendar popover. The picker shows the moment in timeZone
// (the display time zone); picking a day in the popover sets it and closes
// the popover, changing a time sets it and keeps the popover open. Focus
// changes of the picker move the edit's focus frame and reach
// dpFocusDelegate. Main thread only.
class DatePickerControl : public LeftRighthButtonTextEdit,
                          public DatePickerViewControllerDelegate,
                          public KXDatePickerDelegate {
    Q_OBJECT
public:
    explicit DatePickerControl(QRect frame = QRect(), QWidget* parent = nullptr);
    ~DatePickerControl() override;

    KXDatePicker* datePicker = nullptr;
    std::uint32_t datePickerElements = DatePickerElement::yearMonthDay;
    std::unique_ptr<DatePickerViewController> popover;
    QTimeZone timeZone;

    // `delegate` must implement KXDatePickerDelegate; nullptr unsets it.
    void setDpFocusDelegate(QObject* delegate) { dpFocusDelegate_.reset(delegate); }

    // Installs a new picker; with a minimum, the earliest moment is the
    // start of the current day in UTC.
    void setToday(bool withMinimum);
    // The start of the UTC day of a moment (milliseconds since 1970).
    static QDateTime startOfUtcDay(qint64 millisecondsSinceEpoch);

    // The picker's moment and minimum (none without a picker).
    std::optional<QDateTime> dateValue() const;
    void setDateValue(const QDateTime& date);
    std::optional<QDateTime> minimumDate() const { return minimumDate_; }
    // The moment a reading of the picker names.
    QDateTime momentOfReading(const QDateTime& reading) const;

    void setIsEnabled(bool enabled) override;
    void updateLayout() override;
    void layoutButtons() override;
    // The calendar button: tells lrbDelegate, then opens the popover unless
    // it is shown.
    void rightButtonPressed() override;
    void popoverDidClose();

    // DatePickerViewControllerDelegate
    void timeChanged(DatePickerViewController& controller, const QDateTime& date) override;
    void dateChosen(DatePickerViewController& controller, const QDateTime& date) override;
    // KXDatePickerDelegate
    void datePickerDidGainFocus(KXDatePicker& picker) override;
    void datePickerDidLoseFocus(KXDatePicker& picker) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KXDatePicker* makeDatePicker(std::optional<QDateTime> minimum, QRect frame);

    WeakDelegate<KXDatePickerDelegate> dpFocusDelegate_;
    std::optional<QDateTime> minimumDate_;
};

} // namespace quantelo
