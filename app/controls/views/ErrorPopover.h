#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace quantelo {

// A small frameless pop-up that shows one error text next to the control it
// concerns. It ignores the mouse; its owner closes it. The text can be set
// before or after it is shown. Main thread only.
class ErrorPopover : public QWidget {
    Q_OBJECT
public:
    ErrorPopover();

    // A popover of this class showing the message (the title is shown nowhere).
    template <typename Popover = ErrorPopover>
    static Popover* make(const QString& title, const QString& message) {
        auto* popover = new Popover;
        popover->setMessage(title, message);
        return popover;
    }

    virtual void setMessage(const QString& title, const QString& message);
    QString message() const { return message_; }
    QLabel* messageLabel() const { return label_; }

    // Shows it at the right edge of the control, vertically centred on it,
    // kept on the control's screen.
    void showRelativeTo(QWidget* control);
    // The same within `bounds` (global coordinates, a dialog's frame say):
    // where the right of the control has no room, under the control (over it
    // when there is no room under it), as wide as the bounds allow; always
    // on the control's screen.
    void showRelativeTo(QWidget* control, const QRect& bounds);

protected:
    QLabel* label_ = nullptr;
    QString message_;
};

// The variant whose label fits itself to the text.
class InlineErrorPopover : public ErrorPopover {
    Q_OBJECT
public:
    InlineErrorPopover();
    void setMessage(const QString& title, const QString& message) override;
};

} // namespace quantelo
