#pragma once

// The one application of a test program that shows widgets: the one another
// test of the program made, else made on first use and kept to the end.

#include <QApplication>

namespace quantelo::test {

inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "quantelo";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* made = qobject_cast<QApplication*>(QCoreApplication::instance());
        return made != nullptr ? made : new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace quantelo::test
