#pragma once

#include "controls/inputs/FocusNotification.h"
#include "controls/pickers/DatePickerViewController.h"
#include "foundation/dates/DateUtils.h"
#include "protocol/RouteEnums.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QPushButton;

namespace quantelo {

class DynProperty;

// The validity field of the order forms: a pop-up of the validities the order
// may have, in list order, and beside it a calendar button, shown only while
// the good-till-date item is selected, that opens a date popover for the
// expiry (no day before the current UTC day). Picks go to the validity row
// it edits; a pick with the mouse then asks the focus chain to move on
// ("focusNextView", 200 ms later, with the picked validity's title). Main
// thread only.
class TifPickerView : public QWidget, public DatePickerViewControllerDelegate {
    Q_OBJECT
public:
    // The centre this control posts its focus convention on; none: it posts
    // nothing.
    void setNotifications(std::shared_ptr<NotificationCenter> center) {
        focusNotifications_.setCenter(std::move(center));
    }

    explicit TifPickerView(QWidget* parent = nullptr);
    ~TifPickerView() override;

    QComboBox* popUp = nullptr;
    QPushButton* dateButton = nullptr;
    Date gtdDate{};
    std::vector<OrderValidity> availableTifs;
    std::optional<int> gtdPosiiton;
    // The validity row (a FullTifDynProperty), held weakly.
    std::weak_ptr<DynProperty> delegate;
    // The date popover while one is open.
    QPointer<DatePickerViewController> popover;
    // Milliseconds since 1970; the system clock when empty.
    std::function<std::int64_t()> nowMilliseconds;

    // Selects the position (none below 0): closes an open date popover and
    // shows the calendar button only at the good-till-date position. A
    // position within the list is told to the row; with moveFocus the focus
    // chain is asked to move on 200 ms later.
    void applySelection(int position, bool moveFocus);
    // Opens the date popover on gtdDate, to the right of the picker.
    void openDatePopover();
    // The earliest expiry the popover offers: the start of the current UTC day.
    Date minimumGtdDate() const;

    // DatePickerViewControllerDelegate: a picked day is the new expiry; the
    // validity stays.
    void timeChanged(DatePickerViewController& controller, const QDateTime& date) override;
    void dateChosen(DatePickerViewController& controller, const QDateTime& date) override;

private:
    FocusNotifications focusNotifications_;
    void closePopover();
};

} // namespace quantelo
