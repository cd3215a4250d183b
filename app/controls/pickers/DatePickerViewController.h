#pragma once

#include <QDateTime>
#include <QFrame>
#include <QPointer>
#include <QTimeZone>

#include <cstdint>
#include <optional>

class QCalendarWidget;
class QDateTimeEdit;

namespace quantelo {

class DatePickerViewController;

// The owner of a date picker popover (held weakly): a time of day typed in
// the time picker, and the moment of a day picked in the calendar.
class DatePickerViewControllerDelegate {
public:
    virtual ~DatePickerViewControllerDelegate() = default;
    virtual void timeChanged(DatePickerViewController& controller, const QDateTime& date) = 0;
    virtual void dateChosen(DatePickerViewController& controller, const QDateTime& date) = 0;
};

// Which parts of a moment the popover offers, as the platform's date picker
// flags: the calendar takes the date part, the time picker the time part.
namespace DatePickerElement {
inline constexpr std::uint32_t hourMinute = 0x000c;
inline constexpr std::uint32_t hourMinuteSecond = 0x000e;
inline constexpr std::uint32_t timeZone = 0x0010;
inline constexpr std::uint32_t yearMonth = 0x00c0;
inline constexpr std::uint32_t yearMonthDay = 0x00e0;
inline constexpr std::uint32_t era = 0x0100;
inline constexpr std::uint32_t dateMask = 0x01e0;
inline constexpr std::uint32_t timeMask = 0x001e;
} // namespace DatePickerElement

// The small popover (a Qt::Popup frame) in which the user picks a day and,
// when asked, a time of day. The owner sets the fields, the delegate and
// shows it; picks are reported only while it is shown, and closing is left
// to the owner. A day picked while the time picker shows joins that day to
// the time's hour and minute in the system's time zone. Main thread only.
class DatePickerViewController : public QFrame {
    Q_OBJECT
public:
    explicit DatePickerViewController(QWidget* parent = nullptr);
    ~DatePickerViewController() override;

    QPointer<QWidget> contentPickerVw;
    QPointer<QCalendarWidget> calendarDatePicker;
    QPointer<QDateTimeEdit> timePicker;
    std::optional<QDateTime> minDate;
    std::optional<QDateTime> maxDate;
    std::optional<QDateTime> dateValue;
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    bool appeared = false;
    std::uint32_t datePickerElements = DatePickerElement::yearMonthDay;
    // The rise of the content's background behind the time picker; empty
    // while the time picker is hidden.
    QSize contentNotch;

    // `delegate` must implement DatePickerViewControllerDelegate; nullptr unsets it.
    void setDelegate(QObject* delegate);

    // Configures both pickers from the fields; the owner calls it once the
    // fields are set (showing the popover does it too, the first time).
    void viewDidLoad();

    // What the pickers propose: a time from the time picker, a day (at the
    // calendar's time of day) from the calendar.
    void timeProposed(const QDateTime& proposed);
    void dayProposed(const QDateTime& proposed);

    // The wall-clock moment of the day at the time in the zone: a time in a
    // gap moves to the first moment after it, a time that occurs twice is
    // the first of the two.
    static QDateTime dayAtTime(QDate day, QTime time, const QTimeZone& zone);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DatePickerViewControllerDelegate* delegate() const;
    void viewDidAppear();

    QPointer<QObject> delegateObject_;
    DatePickerViewControllerDelegate* delegate_ = nullptr;
    bool loaded_ = false;
};

} // namespace quantelo
