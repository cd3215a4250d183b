#pragma once

#include "controls/WeakDelegate.h"
#include "controls/pickers/DatePickerViewController.h"
#include "controls/pickers/DateRangeViewController.h"
#include "controls/pickers/DisplayTimeZone.h"
#include "platform/NotificationCenter.h"

#include <QDateTime>
#include <QJsonObject>
#include <QPointer>
#include <QTimeZone>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quantelo {

class DatePeriodControl;
class KXPopUpButton;
class QLButton;

// Told of every period the control settles: its first and last moment.
class DatePeriodControlDelegate {
public:
    virtual ~DatePeriodControlDelegate() = default;
    virtual void datePeriodChanged(DatePeriodControl& control, const QDateTime& from,
                                   const QDateTime& to) = 0;
};

// The period selector of the panels that load history for a span of days: a
// pop-up of period types, a date button showing the range and a calendar
// button that opens the range popover (range) or the calendar popover (from
// a day to today). Today and whole days are those of datePickerTimeZone; the
// ends are instants, the last one the last second of its day. The control
// writes itself as {"periodType", "dateFrom", "dateTo"} (dates as seconds
// since 1 January 2001 UTC) and reads that back. Main thread only.
class DatePeriodControl : public QWidget,
                          public DateRangeViewControllerDelegate,
                          public DatePickerViewControllerDelegate {
    Q_OBJECT
public:
    enum class PeriodType { daily = 0, range = 1, fromDateTo = 2 };

    static std::vector<PeriodType> defaultPeriods() { return {PeriodType::daily, PeriodType::range}; }

    explicit DatePeriodControl(std::vector<PeriodType> availablePeriods = defaultPeriods(),
                               QTimeZone datePickerTimeZone = displayTimeZone(), QWidget* parent = nullptr);
    ~DatePeriodControl() override;

    // A control restored from its stored record, with the default periods and
    // the display time zone. A record it cannot read (a type outside 0 to 2,
    // a range without "dateTo") gives the first period, with a console line.
    static std::unique_ptr<DatePeriodControl> fromRecord(const QJsonObject& record,
                                                         QWidget* parent = nullptr);
    QJsonObject encode() const;

    KXPopUpButton* popupButton = nullptr;
    QLButton* dateButton = nullptr;
    QLButton* rangeButton = nullptr;
    // The popover opened last (the range or the calendar popover).
    QPointer<QWidget> popover;
    std::unique_ptr<DateRangeViewController> dateRangeViewController;
    std::unique_ptr<DatePickerViewController> datePickerViewController;
    std::vector<PeriodType> availablePeriods;
    // The menu item selected when the view was built.
    int position = 0;
    QTimeZone datePickerTimeZone;
    std::optional<PeriodType> periodType = PeriodType::daily;

    // `delegate` must implement DatePeriodControlDelegate; nullptr unsets it.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }
    // What the range popover's error box plays and opens over; none (as
    // made): it plays nothing and opens on its own.
    void setAlertEnvironment(std::shared_ptr<AlertEnvironment> environment) {
        dateRangeViewController->alertEnvironment = std::move(environment);
    }

    // The localisation key of a type's menu text.
    static const char* titleKey(PeriodType type);

    void setupView(PeriodType type);
    // Both buttons show exactly while the type is range or fromDateTo.
    void updateButtonsVisibility();
    // The period's two moments, computed anew (now: the current moment).
    std::pair<QDateTime, QDateTime> dateInterval(PeriodType type) const;
    std::pair<QDateTime, QDateTime> dateInterval(PeriodType type, const QDateTime& now) const;
    // A menu item was chosen (its index in availablePeriods).
    void selectPeriod(int index);
    void showPopover();
    // The range popover's two days in the short date style.
    QString rangeTitle() const;
    void applyTheme();

    // DateRangeViewControllerDelegate
    void dateRangeApplied(const DateComponents& from, const DateComponents& to) override;
    // DatePickerViewControllerDelegate
    void timeChanged(DatePickerViewController&, const QDateTime&) override {}
    void dateChosen(DatePickerViewController& controller, const QDateTime& date) override;

    // Seconds since 1 January 2001 UTC, the stored dates' form.
    static double referenceSeconds(const QDateTime& date);
    static QDateTime fromReferenceSeconds(double seconds);

private:
    struct Restoring {};
    DatePeriodControl(Restoring, QWidget* parent);
    void addMenuItem(const QString& title);
    void closePopover();

    WeakDelegate<DatePeriodControlDelegate> delegate_;
    ObserverRegistration themeObserver_;
    bool viewBuilt_ = false;
};

} // namespace quantelo
