#pragma once

#include "controls/WeakDelegate.h"
#include "controls/inputs/FocusNotification.h"

#include <QColor>
#include <QLineEdit>
#include <QPointer>

#include <cstdint>

namespace quantelo {

class KXTextEdit;

// The three looks of KXTextEdit.
enum class KXColoringStyle : std::uint8_t {
    classic,             // the style's own frame and background
    kxColoring,          // a rounded frame in the edit background, stroked in the rest, focus or error colour
    connectionTextField, // 22 high, a rounded frame that follows the colour theme
};

// Told when an edit gains or loses the keyboard focus (held weakly).
class FocusDetectingTextEditDelegate {
public:
    virtual ~FocusDetectingTextEditDelegate() = default;
    virtual void textEditDidGainFocus(KXTextEdit& edit) = 0;
    virtual void textEditDidLoseFocus(KXTextEdit& edit) = 0;
};

// The terminal's single-line text edit. Qt's own Tab traversal is off: a Tab
// released in it posts "focusNextView" (with nextView, or with the edit and
// the user info {"": "self"}) and the owning panel moves the focus. The
// frame of the kxColoring look shows the error colour while isError, else
// the focus colour while in focus; the three colours are read from the
// palette when the edit is made. Text is drawn centred by the centring rule
// (padding 3 in the two drawn looks). Main thread only.
class KXTextEdit : public QLineEdit {
    Q_OBJECT
public:
    // The centre this control posts its focus convention on; none: it posts
    // nothing.
    void setNotifications(std::shared_ptr<NotificationCenter> center) {
        focusNotifications_.setCenter(std::move(center));
    }

    explicit KXTextEdit(KXColoringStyle style, QWidget* parent = nullptr);

    KXColoringStyle style() const { return style_; }

    QWidget* nextView() const { return nextView_; }
    void setNextView(QWidget* view) { nextView_ = view; }
    // A mouse press selects the whole text.
    bool fullSelectable = false;
    // `delegate` must implement FocusDetectingTextEditDelegate; nullptr unsets it.
    void setFocusDelegate(QObject* delegate) { focusDelegate_.reset(delegate); }

    QColor defaultStrokeColor;
    QColor strokeSelectColor;
    QColor strokeErrorColor;

    bool isError() const { return isError_; }
    void setError(bool error);
    bool isInFocus() const { return isInFocus_; }

    // The colour the frame is stroked in now.
    QColor strokeColor() const;

    virtual void applyStyle();
    // Tab released in focus: posts "focusNextView"; other keys nothing.
    virtual void handleTabKey(QKeyEvent& event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    FocusNotifications focusNotifications_;
    void updateTextMargins();

    KXColoringStyle style_;
    QPointer<QWidget> nextView_;
    WeakDelegate<FocusDetectingTextEditDelegate> focusDelegate_;
    bool isError_ = false;
    bool isInFocus_ = false;
};

} // namespace quantelo
