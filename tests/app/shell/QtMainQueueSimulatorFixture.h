#pragma once

#include "support/SimulatorFixture.h"

#include "platform/QtMainQueue.h"

#include <chrono>
#include <functional>
#include <memory>

namespace quantelo::test {

// Panels of the real terminal against the simulator, on the test program's
// QApplication with Qt's event loop as the main queue, in English and the
// light theme. A wait runs the main queue while it waits.
class QtMainQueueSimulatorFixture : public SimulatorFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    bool waitFor(const std::function<bool()>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
    static void drain();

private:
    std::unique_ptr<ScopedQtMainQueue> mainQueue_;
};

} // namespace quantelo::test
