#pragma once

#include "controls/WeakDelegate.h"
#include "controls/inputs/FocusTextFieldDelegate.h"
#include "controls/inputs/FocusTextFieldState.h"

#include <QColor>
#include <QLineEdit>
#include <QRectF>

class QFont;

namespace quantelo {

// The framed text field of the login forms. Its frame shows one of four
// looks: rest, focused (focus taken, typing), error (set by the owner after a
// failed check) and disabled. Leaving by Tab, Backtab or a click elsewhere
// returns it to rest; Return keeps the look. Text is centred vertically.
// Main thread only.
class FocusTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit FocusTextField(QWidget* parent = nullptr);

    QColor borderColor;
    double borderWidth = 1;
    QColor focusColor;
    double focusBorderWidth = 1;
    QColor errorColor;
    double errorBorderWidth = 1;
    QColor disabledColor;
    double disabledBorderWidth = 1;
    double cornerRadius = 0;
    double paddingLeftRight = 3;
    // The frame's fill; none means the palette's windowsBackground.
    QColor backgroundColor;

    // `delegate` must implement FocusTextFieldDelegate; nullptr unsets it.
    void setFocusDelegate(QObject* delegate) { focusDelegate_.reset(delegate); }

    FocusTextFieldState state() const { return state_; }
    FocusTextFieldState previousState() const { return previousState_; }
    void setState(FocusTextFieldState state);
    // Sets the state to rest or disabled first.
    void setFieldEnabled(bool enabled);

    // The frame's colour and width in the current state, and its rectangle.
    QColor frameColor() const;
    double frameWidth() const;
    QRectF frameRect() const;

    // The text rect of r: inset by the padding and centred on the font's
    // height, or unchanged when r is not higher than the font.
    static QRectF centredRect(const QRectF& r, const QFont& font, double paddingLeftRight);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void activate();

    WeakDelegate<FocusTextFieldDelegate> focusDelegate_;
    FocusTextFieldState previousState_ = FocusTextFieldState::normal;
    FocusTextFieldState state_ = FocusTextFieldState::normal;
};

} // namespace quantelo
