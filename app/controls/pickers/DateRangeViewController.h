#pragma once

#include "controls/WeakDelegate.h"
#include "controls/pickers/DateComponents.h"

#include <QDateTime>
#include <QFrame>
#include <QPointer>
#include <QTimeZone>

#include <memory>
#include <utility>

class QDateTimeEdit;
class QLabel;

namespace quantelo {

class Alert;
class AlertEnvironment;
class DateRangeViewController;
class QLButton;

// The owner of a range popover (held weakly): an applied range, start first,
// each as fields with their calendar.
class DateRangeViewControllerDelegate {
public:
    virtual ~DateRangeViewControllerDelegate() = default;
    virtual void dateRangeApplied(const DateComponents& from, const DateComponents& to) = 0;
};

// The popover (a Qt::Popup frame) in which the user sets a range of days:
// a start and an end date picker, each with a label and, in the date-time
// style, a time picker, and an apply button. The range is kept as two
// moments in the user's calendar; a day picked resets that end to the start
// (00:00:00) or the end (23:59:59) of the day, a time picked keeps the day.
// Apply refuses a range that runs backwards with an error box and hands any
// other to the delegate; the delegate closes the popover. Main thread only.
class DateRangeViewController : public QFrame {
    Q_OBJECT
public:
    enum class DateRangeStyle { dateTime = 0, date = 1 };

    explicit DateRangeViewController(QWidget* parent = nullptr);
    ~DateRangeViewController() override;

    QPointer<QDateTimeEdit> dateFromPicker;
    QPointer<QDateTimeEdit> dateToPicker;
    QPointer<QDateTimeEdit> timeFromPicker;
    QPointer<QDateTimeEdit> timeToPicker;
    QPointer<QLabel> labelFromPicker;
    QPointer<QLabel> labelToPicker;
    QPointer<QLButton> applyButton;
    // The error box shown last.
    std::unique_ptr<Alert> alert;
    // What the error box plays and opens over (the panel's); none: it plays
    // nothing and opens on its own.
    std::shared_ptr<AlertEnvironment> alertEnvironment;
    // Read when the view loads (the first showing).
    DateRangeStyle style = DateRangeStyle::date;
    // The user's calendar: whole days and the pickers' readings are in it.
    QTimeZone calendarTimeZone = QTimeZone::systemTimeZone();

    // `delegate` must implement DateRangeViewControllerDelegate; nullptr unsets it.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }

    // A changed value is shown at once in that end's pickers; an equal one
    // changes nothing.
    const QDateTime& dateFrom() const { return dateFrom_; }
    void setDateFrom(const QDateTime& date);
    const QDateTime& dateTo() const { return dateTo_; }
    void setDateTo(const QDateTime& date);

    // The start moves to 00:00:00, the end to 23:59:59 of its own day (kept
    // when that moment cannot be built).
    void normalizeDateFrom();
    void normalizeDateTo();

    // The range as the delegate receives it: the pickers' values once the
    // view is loaded, else the two dates; in the date style whole days.
    std::pair<DateComponents, DateComponents> rangeComponents() const;

    // A picker proposed a value (the moment its reading names).
    void validateProposedDate(QDateTimeEdit* picker, const QDateTime& proposed);
    // The apply button.
    void apply();
    void applyTheme();

    // Wires the pickers and sets the texts; the first showing runs it.
    void viewDidLoad();
    bool isViewLoaded() const { return loaded_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showDates(QDateTimeEdit* datePicker, QDateTimeEdit* timePicker, const QDateTime& date);
    QDateTime pickerMoment(const QDateTimeEdit* picker) const;

    WeakDelegate<DateRangeViewControllerDelegate> delegate_;
    QDateTime dateFrom_;
    QDateTime dateTo_;
    bool loaded_ = false;
};

} // namespace quantelo
