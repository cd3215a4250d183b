#pragma once

#include "controls/WeakDelegate.h"

#include <QDateTimeEdit>

namespace quantelo {

class KXDatePicker;

// Told when a date picker gains and loses the keyboard focus.
class KXDatePickerDelegate {
public:
    virtual ~KXDatePickerDelegate() = default;
    virtual void datePickerDidGainFocus(KXDatePicker& picker) = 0;
    virtual void datePickerDidLoseFocus(KXDatePicker& picker) = 0;
};

// The text-style date picker of the date field: it tells its owner of every
// focus change, also of a request for the focus that the window system
// refused. Main thread only.
class KXDatePicker : public QDateTimeEdit {
    Q_OBJECT
public:
    explicit KXDatePicker(QWidget* parent = nullptr);

    bool isInFocus = false;

    // `delegate` must implement KXDatePickerDelegate; nullptr unsets it.
    void setPickerDelegate(QObject* delegate) { pickerDelegate_.reset(delegate); }

    // Asks for the focus; tells the delegate it was gained whatever the
    // answer, which it returns.
    bool becomeFirstResponder();
    bool resignFirstResponder();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void gained();
    void lost();

    WeakDelegate<KXDatePickerDelegate> pickerDelegate_;
    bool asking_ = false;
};

} // namespace quantelo
