#pragma once

// The host that shows one panel over the whole screen. Declared here, below
// the shell, so that the panel base can start it without an upward include.
// Its least form: present() keeps the closures and shows nothing; the
// full-screen window comes with the panel toolbar.

#include <QPointer>
#include <QWidget>

#include <functional>

namespace quantelo {

class BaseViewController;

class FSViewController {
public:
    // The full-screen window (nullptr when none could be made).
    using WindowClosure = std::function<void(QWidget* window)>;

    explicit FSViewController(BaseViewController* related) : relatedViewController(related) {}

    // The panel shown; not owned.
    BaseViewController* relatedViewController = nullptr;
    // Runs when the full-screen window has closed.
    WindowClosure onFinishClosure;

    // Would show the panel full screen and run onStart with the window. Keeps
    // the closure and does nothing else yet.
    void present(WindowClosure onStart);
    const WindowClosure& onStartClosure() const { return onStart_; }

private:
    WindowClosure onStart_;
};

} // namespace quantelo
