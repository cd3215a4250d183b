#pragma once

#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace quantelo {

class FullLoggingPopoverViewController;

// The owner of the overflow popover: it hands out the toolbar's overflowing
// views and takes them back when the popover closes.
class FullLoggingPopoverDelegate {
public:
    virtual ~FullLoggingPopoverDelegate() = default;
    virtual std::vector<QWidget*> popoverViews() = 0;
    virtual void popoverWillClose(FullLoggingPopoverViewController& popover) = 0;
};

// The content of the message log's overflow popover: the toolbar's views that
// did not fit, stacked, on the theme's window colours. It borrows the
// views while shown and gives them back (popoverWillClose) before it hides.
// Main thread only.
class FullLoggingPopoverViewController : public QWidget {
    Q_OBJECT
public:
    explicit FullLoggingPopoverViewController(FullLoggingPopoverDelegate* delegate,
                                              QWidget* parent = nullptr);
    ~FullLoggingPopoverViewController() override;

    // Cleared by the owner when it goes first.
    FullLoggingPopoverDelegate* delegate = nullptr;
    QVBoxLayout* contentStackView() const { return contentStackView_; }

    // Takes the delegate's views into the stack.
    void viewDidAppear();
    // Gives them back, once.
    void viewWillDisappear();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QVBoxLayout* contentStackView_ = nullptr;
    bool holdsViews_ = false;
};

} // namespace quantelo
