#pragma once

// The global hot keys' dispatcher. Its least form: the panel the user works
// in (the last responder), which tab containers, detached windows and the
// full-screen host set. Key handling comes with the hot-keys package; until
// then lastResponderChanged() only counts. Typed as QWidget so that this
// folder needs nothing of the panels above it. The application root owns the
// run's one; panels reach it through their context. Main thread.

#include <QPointer>
#include <QWidget>

namespace quantelo {

class HotKeyManager {
public:
    QWidget* lastResponder() const { return lastResponder_; }
    void setLastResponder(QWidget* responder) { lastResponder_ = responder; }

    // The last responder changed from `previous`. Does nothing yet.
    void lastResponderChanged(QWidget* previous);

private:
    QPointer<QWidget> lastResponder_;
};

} // namespace quantelo
