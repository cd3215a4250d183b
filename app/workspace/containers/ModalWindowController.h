#pragma once

// A titled, closable window that holds a view for one modal run over the
// whole application (lookups, chart dialogs, the watchlist's dialogs). The
// caller keeps the view: the window only borrows it and gives it back,
// unparented, when the window goes. Closing the window ends the run. Main
// thread only.

#include <QDialog>
#include <QPointer>

namespace quantelo {

class ModalWindowController : public QDialog {
    Q_OBJECT
public:
    // The modal dialogs' window level.
    static constexpr int windowLevel = 25;

    // The view becomes the window's content; the window takes its size.
    explicit ModalWindowController(QWidget& view);
    ~ModalWindowController() override;

    ModalWindowController(const ModalWindowController&) = delete;
    ModalWindowController& operator=(const ModalWindowController&) = delete;

    QWidget* contentView() const { return view_; }

    // Shows the window and runs it modally for the application until it is
    // closed; answers the dialog's result. With a control, the window opens
    // at it: under its left corner, whole on the control's screen. Closed,
    // it gives the keys back to the control's window (without a control, to
    // the window that had them when the run began).
    int runModal(const QWidget* control = nullptr);

private:
    QPointer<QWidget> view_;
};

} // namespace quantelo
