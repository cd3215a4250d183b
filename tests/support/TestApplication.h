#pragma once

// The one application of a test program that shows widgets: the one another
// test of the program made, else made on first use and kept to the end; at
// the end of each test it deletes the windows the test left to be deleted
// later, before the test's session goes.

#include "support/TestSession.h"

#include <QApplication>
#include <QEvent>

namespace quantelo::test {

inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "quantelo";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* made = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (made == nullptr) {
            // As the terminal starts: a web engine view shares its drawing
            // contexts with the widgets.
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
            made = new QApplication(argc, argv);
            // The windows a test left to be deleted later go before its session.
            beforeEachSessionEnds(
                [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
        }
        return made;
    }();
    return *app;
}

} // namespace quantelo::test
