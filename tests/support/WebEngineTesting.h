#pragma once

// What the tests of web engine views share: why the engine cannot start in
// this process (a test skips then, saying so), and a wait that lets the
// engine's own processes answer.

#include "controls/web/WebEngineHtmlView.h"
#include "support/Patience.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace quantelo::test {

inline std::optional<std::string> webEngineSkipReason() {
    if (const std::optional<QString> why = WebEngineHtmlView::whyEngineCannotStart()) {
        return "the web engine cannot start here: " + why->toStdString() + " (scripts/run-tests sets it)";
    }
    return std::nullopt;
}

// Runs the event loop until `done` answers true or the time is up.
inline bool waitForWebEngine(const std::function<bool()>& done,
                             std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > patience(timeout).count()) {
            return false;
        }
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace quantelo::test
