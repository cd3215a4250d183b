#pragma once

// The host that shows one panel over the whole screen. Declared here, below
// the shell, so that the panel base can start it without an upward include.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;
class QLayout;

namespace quantelo {

class PlaceholderView;

// Shows a panel alone in a full-screen window: the panel's view moves into
// the window and a placeholder of the same size keeps its slot; leaving puts
// both back. While the window is up, key presses in it reach the panel's hot
// keys through an application-wide event filter that goes with the window.
// Main thread only.
class FSViewController : public QObject {
public:
    // The full-screen window (nullptr when none could be made).
    using WindowClosure = std::function<void(QWidget* window)>;

    explicit FSViewController(QWidget* related);
    ~FSViewController() override;

    // The panel shown; not owned.
    QPointer<QWidget> relatedViewController;
    // Runs when the full-screen window is left.
    WindowClosure onFinishClosure;
    // The panel's hot keys, given each key press in the full-screen window
    // that does not go to a text field.
    std::function<void(QKeyEvent& event)> hotKeys;

    // Moves the panel into a new full-screen window and runs onStart with it.
    void present(WindowClosure onStart);
    const WindowClosure& onStartClosure() const { return onStart_; }
    // Puts the panel back in its slot, runs onFinishClosure and closes the
    // window; nothing when not in full screen.
    void leave();

    QWidget* window() const { return window_; }
    // The widget that holds the panel's slot while in full screen.
    QWidget* placeholderSlot() const { return slot_; }
    PlaceholderView* placeholder() const { return placeholder_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class SlotKind { none, layout, splitter, stack, free };

    void putBack();

    WindowClosure onStart_;
    QPointer<QWidget> window_;
    QPointer<QWidget> slot_;
    PlaceholderView* placeholder_ = nullptr;
    SlotKind slotKind_ = SlotKind::none;
    QPointer<QWidget> formerParent_;
    bool leaving_ = false;
    QPointer<QWidget> lastKeyTarget_;
    quint64 lastKeyTime_ = 0;
    int lastKey_ = 0;
    Qt::KeyboardModifiers lastModifiers_;
};

} // namespace quantelo
