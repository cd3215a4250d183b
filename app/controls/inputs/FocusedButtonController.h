#pragma once

#include "controls/WeakDelegate.h"
#include "controls/inputs/FocusedButtonDelegate.h"

#include <QWidget>

namespace quantelo {

// The invisible responder that takes the keyboard focus for a styled control:
// a zero-sized child of the control that swallows key presses and reports key
// releases, focus gain and focus loss to its delegate (held weakly; with none,
// or one that has gone, the focus is still taken and keys still swallowed).
// Qt's own Tab traversal stops here, so Tab reaches the delegate as a release
// and the owning panel moves the focus ("focusNextView"). Main thread only.
class FocusedButtonController : public QWidget {
    Q_OBJECT
public:
    explicit FocusedButtonController(QWidget* parent = nullptr);

    // `delegate` must implement FocusedButtonDelegate; nullptr unsets it.
    void setFocusedButtonDelegate(QObject* delegate) { delegate_.reset(delegate); }
    FocusedButtonDelegate* focusedButtonDelegate() const { return delegate_.get(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    WeakDelegate<FocusedButtonDelegate> delegate_;
};

} // namespace quantelo
