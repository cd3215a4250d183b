// The error log upload against the simulated platform: the session's log store
// follows the session status as the application makes it, uploads at once
// when the session becomes ready, and empties the file only once its records
// went to the trade node.

#include "services/LogBox.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/services/LibraryLog.h"
#include "platform/NotificationCenter.h"
#include "platform/SessionQueues.h"
#include "session/Session.h"
#include "session/connection/SessionNotification.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <any>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class LogUploadSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        SimulatorFixture::SetUp();
        documents_ = fs::temp_directory_path() / ("quantelo-upload-" + std::to_string(::getpid()));
        fs::remove_all(documents_);
        fs::create_directories(documents_);
        ::setenv("XDG_DOCUMENTS_DIR", documents_.c_str(), 1);
        // As the application does: the upload timer follows the session status.
        statusObserver_ =
            observe(NotificationCenter::defaultCenter(), SessionNotification::connectionStatusDidChanged(),
                    [](const Notification& note) {
                        const auto* status = std::any_cast<SessionStatus>(&note.object);
                        if (status && *status == SessionStatus::ready) {
                            test::session().logBox().startSendLogTimer();
                        } else {
                            test::session().logBox().stopSendLogTimer();
                        }
                    });
        startSimulator(test::scenario("demo.json"));
    }

    void TearDown() override {
        test::session().logBox().stopSendLogTimer();
        SimulatorFixture::TearDown();
        ::unsetenv("XDG_DOCUMENTS_DIR");
        std::error_code ignored;
        fs::remove_all(documents_, ignored);
    }

    static void writeErrorLog(const std::string& text) {
        std::ofstream out(libraryErrorLogPath(), std::ios::binary | std::ios::trunc);
        out << text;
    }

    static std::string readErrorLog() {
        std::ifstream in(libraryErrorLogPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The message bodies of the uploads the trade node received, in order.
    std::vector<std::vector<std::string>> uploads() const {
        std::vector<std::vector<std::string>> result;
        for (const auto& received : sim_->received()) {
            if (received.message->type() != static_cast<std::int16_t>(MessageID::informationMessage)) {
                continue;
            }
            EXPECT_EQ(received.role, sim::SimRole::tradeNode);
            EXPECT_EQ(getString(*received.message, FieldID::infoMsgType), "error report");
            std::vector<std::string> bodies;
            for (const auto& record :
                 getStringArray(*received.message, FieldID::content).value_or(std::vector<std::string>{})) {
                bodies.push_back(nlohmann::json::parse(record).at("msgBody").get<std::string>());
            }
            result.push_back(bodies);
        }
        return result;
    }

    fs::path documents_;
    ObserverRegistration statusObserver_;
};

TEST_F(LogUploadSimulatorTest, BecomingReadyUploadsAtOnceMaskedAndEmptiesTheFile) {
    writeErrorLog("startup noise\n2026-12-17 09:00:00 logon refused, password=hunter2\n"
                  "2026-12-17 09:00:01 retrying\n  with the saved token: tk-123\n");
    logOn("demo", "log-upload-test");
    ASSERT_TRUE(sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::informationMessage),
                                     test::patience(5s), sim::SimRole::tradeNode));
    const auto sent = uploads();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0],
              (std::vector<std::string>{"2026-12-17 09:00:00 logon refused, password=***\n",
                                        "2026-12-17 09:00:01 retrying\n  with the saved token: ***\n"}));
    EXPECT_EQ(readErrorLog(), "");
    EXPECT_TRUE(test::session().logBox().isSendLogTimerRunning());

    // A log without time stamps is no record: nothing goes, the file stays.
    writeErrorLog("output without any stamp\n");
    test::runOn(test::session().queues().tradeQueue(), [] { test::session().logBox().sendErrorLogs(); });
    EXPECT_EQ(uploads().size(), 1u);
    EXPECT_EQ(readErrorLog(), "output without any stamp\n");
}

TEST_F(LogUploadSimulatorTest, ALogOverTheCapLosesItsOldestRecordsFirst) {
    logOn("demo", "log-upload-cap-test");
    test::session().logBox().stopSendLogTimer();
    // The session's own upload may already be running on the trade queue (it
    // starts when the session becomes ready); let it end before the log is
    // written, or it takes the records this box is to cap.
    test::runOn(test::session().queues().tradeQueue(), [] {});
    std::string log;
    for (int i = 0; i < 50; ++i) {
        log += "2026-12-17 09:00:" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " " +
               std::string(200, 'r') + "\n";
    }
    writeErrorLog(log);
    LogBox::Environment environment;
    environment.requests = [] { return test::session().requests(); };
    environment.uploadLimitBytes = 4096;
    const auto box = std::make_shared<LogBox>(environment);
    test::runOn(test::session().queues().tradeQueue(), [&] { box->sendErrorLogs(); });
    ASSERT_TRUE(sim_->waitForMessage(sim::MessageMatch::ofType(MessageID::informationMessage),
                                     test::patience(5s), sim::SimRole::tradeNode));
    const auto sent = uploads();
    ASSERT_FALSE(sent.empty());
    const auto& bodies = sent.back();
    ASSERT_GE(bodies.size(), 2u);
    const std::size_t kept = bodies.size() - 1;
    EXPECT_EQ(bodies[0],
              std::to_string(50 - kept) + " older records were dropped: the error log was over its limit");
    EXPECT_EQ(bodies[1].substr(0, 19), "2026-12-17 09:00:" + std::to_string(50 - kept));
    EXPECT_EQ(bodies.back().substr(0, 19), "2026-12-17 09:00:49");
    EXPECT_EQ(readErrorLog(), "");
}

} // namespace
} // namespace quantelo
