#pragma once

#include "ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "platform/NotificationCenter.h"
#include "session/SessionComposition.h"
#include "shell/PanelContextRoad.h"
#include "shell/PanelKinds.h"
#include "workspace/panel/PanelRegistry.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace quantelo::test {

// A simulator test of panels made as the shell makes them: the simulator
// started on a scenario, the session logged on as demo, every panel kind
// registered with a context of that session. The context goes before the
// session does.
class PanelSimulatorFixture : public SimulatorFixture {
protected:
    void startWithPanels(sim::Scenario platform, const std::string& appInstallID) {
        shellApplication();
        SimulatorFixture::SetUp();
        startSimulator(std::move(platform));
        composeSession(session());
        ASSERT_NO_FATAL_FAILURE(logOn("demo", appInstallID));
        PanelContextParts parts;
        parts.notifications = std::make_shared<NotificationCenter>();
        registerPanelKinds(registry_);
        registry_.setContext(std::make_shared<const PanelContext>(makePanelContext(session(), parts)));
    }

    void TearDown() override {
        QApplication::processEvents();
        registry_.setContext(nullptr);
        SimulatorFixture::TearDown();
    }

    PanelRegistry registry_;
};

} // namespace quantelo::test
