#pragma once

#include "controls/WeakDelegate.h"

#include <QLineEdit>

namespace quantelo {

// Told when a FocusDetectFieldControl takes the focus and when its editing ends.
class FocusDetectFieldDelegate {
public:
    virtual ~FocusDetectFieldDelegate() = default;
    virtual void fieldDidGainFocus(QLineEdit& field) = 0;
    virtual void fieldDidLoseFocus(QLineEdit& field) = 0;
};

// A plain text field that tells its owner when it is asked to take the focus
// (even when the focus does not move to it) and when editing ends. Main
// thread only.
class FocusDetectFieldControl : public QLineEdit {
    Q_OBJECT
public:
    explicit FocusDetectFieldControl(QWidget* parent = nullptr);

    // `delegate` must implement FocusDetectFieldDelegate; nullptr unsets it.
    void setFocusDelegate(QObject* delegate) { focusDelegate_.reset(delegate); }

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Editing ends by Return or by leaving the field.
    void focusOutEvent(QFocusEvent* event) override;

private:
    void reportFocus();
    void reportEnd();

    WeakDelegate<FocusDetectFieldDelegate> focusDelegate_;
};

} // namespace quantelo
