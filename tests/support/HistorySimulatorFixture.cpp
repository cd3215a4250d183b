/*
 * Runs a test session with a chart history loader against the simulator, keeping the loader's
 * files in a temp folder. The optional timeouts are read once, while startWithHistory builds the
 * loader's environment, so a test sets them before that call.
 */
#include "support/HistorySimulatorFixture.h"

#include "history/loader/ChartHistoryLoader.h"
#include "history/loader/HistoryConnection.h"
#include "platform/SerialQueue.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "session/SessionHistoryLoading.h"
#include "support/TestPaths.h"
#include "support/TestSession.h"

#include <memory>
#include <system_error>
#include <utility>

namespace quantelo::test {

HistorySimulatorFixture::HistorySimulatorFixture(const char* folderPrefix)
    : folder_(makeTempDir(folderPrefix)) {}

void HistorySimulatorFixture::startWithHistory(sim::Scenario scenario, const std::string& appInstallID) {
    startSimulator(std::move(scenario));
    // Copied into an object of its own, so the fields changed below are this fixture's alone.
    auto environment =
        std::make_shared<HistoryLoaderEnvironment>(*makeHistoryLoaderEnvironment(test::session()));
    environment->savingMaster = std::make_shared<HistoryFilesSavingMaster>(folder_);
    if (answerTimeout_)
        environment->answerTimeout = *answerTimeout_;
    if (connectBudget_)
        environment->connections =
            protocolHistoryConnections(test::session().connectionObservers(), *connectBudget_);
    SessionParts parts;
    parts.historyLoader = ChartHistoryLoader::factory(environment);
    composeSession(test::session(), std::move(parts));
    logOn("demo", appInstallID);
}

void HistorySimulatorFixture::TearDown() {
    // The base teardown comes first and the main queue is drained next, so work still queued there
    // runs before the folder goes.
    SimulatorFixture::TearDown();
    main_->drain();
    std::error_code ignored;
    // With an error code passed, a failed removal does not throw.
    std::filesystem::remove_all(folder_, ignored);
}

} // namespace quantelo::test
