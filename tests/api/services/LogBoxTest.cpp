// The library's log store without a server: the record splitter, the bounds
// and masking of an upload, the kept file, the recorded-message cache, the
// upload timer and a missing documents folder.

#include "services/LogBox.h"

#include "codec/wire/FieldID.h"
#include "codec/wire/KXMessageWrapper.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/services/LibraryLog.h"
#include "session/requests/ServerRequests.h"
#include "support/SessionFakes.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace quantelo {
namespace {

namespace fs = std::filesystem;

// Points the documents folder at a folder of the test's own (or a missing one).
class ScopedDocumentsFolder {
public:
    explicit ScopedDocumentsFolder(bool create = true)
        : folder_(fs::temp_directory_path() /
                  ("quantelo-logbox-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
        if (const char* old = std::getenv("XDG_DOCUMENTS_DIR")) {
            previous_ = old;
        }
        fs::remove_all(folder_);
        if (create) {
            fs::create_directories(folder_);
        }
        ::setenv("XDG_DOCUMENTS_DIR", folder_.c_str(), 1);
    }
    ~ScopedDocumentsFolder() {
        if (previous_) {
            ::setenv("XDG_DOCUMENTS_DIR", previous_->c_str(), 1);
        } else {
            ::unsetenv("XDG_DOCUMENTS_DIR");
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

private:
    static inline int counter_ = 0;
    fs::path folder_;
    std::optional<std::string> previous_;
};

void writeErrorLog(const std::string& text) {
    std::ofstream out(libraryErrorLogPath(), std::ios::binary | std::ios::trunc);
    out << text;
}

std::string readErrorLog() {
    std::ifstream in(libraryErrorLogPath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> bodiesOf(const std::vector<std::string>& records) {
    std::vector<std::string> bodies;
    for (const auto& record : records) {
        const auto json = nlohmann::json::parse(record, nullptr, false);
        bodies.push_back(json.is_object() ? json.value("msgBody", std::string("<no body>")) : record);
    }
    return bodies;
}

TEST(LogBoxSplitTest, RecordsRunFromTimeStampToTimeStamp) {
    const std::string twoLines = "2026-12-17 10:00:00 first\n  second line of it\n";
    const std::string last = "2026-12-17 10:00:05 last";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> bodies;
    } cases[] = {
        {"leading text dropped, two-line record whole",
         "launch banner\n" + twoLines + last,
         {twoLines, last}},
        {"no time stamp", "just some output\nand more\n", {}},
        {"empty", "", {}},
        {"a tab between date and time", "2026-12-17\t10:00:00 x", {"2026-12-17\t10:00:00 x"}},
        {"a broken stamp is text", "2026-12-17 10:0:00 a\n2026-12-17 10:00:01 b", {"2026-12-17 10:00:01 b"}},
        {"stamps back to back",
         "2026-12-17 10:00:002026-12-17 10:00:01",
         {"2026-12-17 10:00:00", "2026-12-17 10:00:01"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bodiesOf(LogBox::splitLogRecords(c.text, "1.0")), c.bodies) << c.name;
    }
}

TEST(LogBoxSplitTest, RecordIsCompactJSONInFieldOrder) {
    const auto records = LogBox::splitLogRecords("2026-12-17 10:00:00 a \"quoted\"\nb", "4.2");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0],
              R"({"version":"4.2","code":"","header":"","msgBody":"2026-12-17 10:00:00 a \"quoted\"\nb"})");
    // Control characters, backslashes and non-ASCII text come back as written;
    // bytes that are not UTF-8 are replaced, the record still goes.
    const std::string odd = "2026-12-17 10:00:00 \x01\t\\ caf\xC3\xA9 \x7F";
    EXPECT_EQ(bodiesOf(LogBox::splitLogRecords(odd, "")), std::vector<std::string>{odd});
    EXPECT_EQ(bodiesOf(LogBox::splitLogRecords("2026-12-17 10:00:00 \xFF", "")),
              std::vector<std::string>{"2026-12-17 10:00:00 \xEF\xBF\xBD"});
}

TEST(LogBoxSplitTest, JSONOfMoreThan32766CharactersIsReplaced) {
    const std::string stamp = "2026-12-17 10:00:00 ";
    const std::size_t overhead = LogBox::splitLogRecords(stamp, "1.0").at(0).size() - stamp.size();
    const auto recordOf = [&](std::size_t jsonLength, const std::string& fill) {
        std::string body = stamp;
        // Each fill character is one character of JSON text (multi-byte ones too).
        for (std::size_t i = body.size() + overhead; i < jsonLength; ++i) {
            body += fill;
        }
        const auto records = LogBox::splitLogRecords(body, "1.0");
        EXPECT_EQ(records.size(), 1u);
        return records.empty() ? std::string() : records[0];
    };
    EXPECT_EQ(recordOf(32766, "x").size(), 32766u);
    EXPECT_EQ(recordOf(32767, "x"), LogBox::kSkippedRecordText);
    // Characters, not bytes: 32,766 two-byte characters still go.
    EXPECT_NE(recordOf(32766, "\xC3\xA9"), LogBox::kSkippedRecordText);
    EXPECT_EQ(recordOf(32767, "\xC3\xA9"), LogBox::kSkippedRecordText);
}

TEST(LogBoxSplitTest, SecretValuesAreMasked) {
    struct Case {
        const char* text;
        const char* masked;
    } cases[] = {
        {"login failed password=hunter2 for demo", "login failed password=*** for demo"},
        {"{\"accessToken\": \"eyJhbGciOi\", \"user\": 7}", "{\"accessToken\": \"***\", \"user\": 7}"},
        {"API_KEY: abc123; next", "API_KEY: ***; next"},
        {"refresh_token='r-1' and Passwd = p@ss", "refresh_token='***' and Passwd = ***"},
        {"time 10:00:00 and key=a:b:c then", "time 10:00:00 and key=*** then"},
        {"keyboard layout: us", "keyboard layout: us"},
        {"no secrets here: x=1", "no secrets here: x=1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LogBox::maskSecrets(c.text), c.masked) << c.text;
    }
    EXPECT_EQ(bodiesOf(LogBox::splitLogRecords("2026-12-17 10:00:00 password=hunter2\n", "1.0")),
              std::vector<std::string>{"2026-12-17 10:00:00 password=***\n"});
}

TEST(LogBoxSplitTest, BoundKeepsTheNewestRecordsAndSaysHowManyWent) {
    std::vector<std::string> records;
    for (int i = 0; i < 10; ++i) {
        records.push_back(LogBox::splitLogRecords("2026-12-17 10:00:0" + std::to_string(i) + " " +
                                                      std::string(100, 'a' + i),
                                                  "1.0")
                              .at(0));
    }
    const std::size_t each = records[0].size();
    // Room for three records and the note.
    const auto bounded = LogBox::boundRecords(records, 3 * each + 256, "1.0");
    const auto bodies = bodiesOf(bounded);
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(bodies[0], "7 older records were dropped: the error log was over its limit");
    EXPECT_EQ(bodies[1].substr(0, 19), "2026-12-17 10:00:07");
    EXPECT_EQ(bodies[3].substr(0, 19), "2026-12-17 10:00:09");
    // Within the limit nothing changes.
    EXPECT_EQ(LogBox::boundRecords(records, 100 * each, "1.0"), records);
}

TEST(LogBoxFileTest, WithoutServerTheLogIsKept) {
    ScopedDocumentsFolder documents;
    LogBox box(LogBox::Environment{});
    const std::string log = "2026-12-17 10:00:00 something failed\n";
    writeErrorLog(log);
    test::runOnTradeQueue([&] { box.sendErrorLogs(); });
    EXPECT_EQ(readErrorLog(), log);
    EXPECT_EQ(bodiesOf(box.readErrorLogRecords()), std::vector<std::string>{log});
    box.clearErrorLog();
    EXPECT_EQ(readErrorLog(), "");
    EXPECT_TRUE(box.readErrorLogRecords().empty());
}

TEST(LogBoxFileTest, AFileBeyondItsLimitIsReadFromItsEnd) {
    ScopedDocumentsFolder documents;
    LogBox::Environment environment;
    environment.fileLimitBytes = 64;
    LogBox box(environment);
    // The first record's stamp lies before the last 64 bytes.
    writeErrorLog("2026-12-17 10:00:00 " + std::string(80, 'o') + "\n2026-12-17 10:00:01 newest\n");
    const auto bodies = bodiesOf(box.readErrorLogRecords());
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0], "Older records were dropped: the error log was over its limit (its beginning was "
                         "not read)");
    EXPECT_EQ(bodies[1], "2026-12-17 10:00:01 newest\n");
}

TEST(LogBoxFileTest, WithoutDocumentsFolderNothingIsRedirectedAndItIsReportedOnce) {
    ScopedDocumentsFolder documents(false);
    std::vector<std::string> reports;
    LogBox::Environment environment;
    environment.reportError = [&](const std::string& text) { reports.push_back(text); };
    LogBox box(environment);
    EXPECT_FALSE(box.redirectStandardError());
    test::runOnTradeQueue([&] { box.sendErrorLogs(); });
    test::runOnTradeQueue([&] { box.sendErrorLogs(); });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("no documents folder"), std::string::npos);
}

// In a child process (the test process keeps its standard error): standard
// error goes to the error log; an upload takes what was written before it and
// leaves what comes after it for the next one. The run gives its code back
// for the exit, so that its documents folder goes before.
int redirectUploadAndKeepLaterOutputRun() {
    ScopedDocumentsFolder documents;
    auto server = std::make_shared<test::FakeServer>();
    const auto api = test::RecordingApi::make("trade");
    server->tradeApis[1] = api;
    const auto requests = std::make_shared<ServerRequests>(server, ServerRequests::AccountSource{}, nullptr);
    LogBox::Environment environment;
    environment.requests = [requests] { return requests; };
    const auto box = std::make_shared<LogBox>(environment);
    if (!box->redirectStandardError()) {
        return 2;
    }
    std::fprintf(stderr, "2026-12-17 10:00:00 before the upload\n");
    test::runOnTradeQueue([&] { box->sendErrorLogs(); });
    std::fprintf(stderr, "2026-12-17 10:00:01 after it\n");
    const auto sent = api->sentMessages();
    if (sent.size() != 1) {
        return 3;
    }
    const auto content = getStringArray(*sent[0], FieldID::content).value_or(std::vector<std::string>{});
    if (bodiesOf(content) != std::vector<std::string>{"2026-12-17 10:00:00 before the upload\n"}) {
        return 4;
    }
    if (readErrorLog() != "2026-12-17 10:00:01 after it\n") {
        return 5;
    }
    return 0;
}

[[noreturn]] void redirectUploadAndKeepLaterOutput() { std::exit(redirectUploadAndKeepLaterOutputRun()); }

TEST(LogBoxFileTest, StandardErrorGoesToTheLogAndLaterOutputWaits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(redirectUploadAndKeepLaterOutput(), ::testing::ExitedWithCode(0), "");
}

TEST(LogBoxCacheTest, RecordedMessagesAreBoundedOldestFirst) {
    LogBox box(LogBox::Environment{});
    std::vector<LogBox::Record> made;
    for (std::size_t i = 0; i < LogBox::kMaximumCachedLogs + 5; ++i) {
        made.push_back(std::make_shared<KXMessageWrapper>(
            "host", 1, std::make_shared<Message>(static_cast<std::int16_t>(MessageID::ping)),
            KXMessageWrapperDirection::output, "s"));
        box.appendCachedLog(made.back());
    }
    const auto cached = box.cachedLogs();
    ASSERT_EQ(cached.size(), LogBox::kMaximumCachedLogs);
    EXPECT_EQ(cached.front(), made[5]);
    EXPECT_EQ(cached.back(), made.back());
    box.replaceCachedLogs(made);
    EXPECT_EQ(box.cachedLogs().front(), made[5]);
    box.replaceCachedLogs({});
    EXPECT_TRUE(box.cachedLogs().empty());
}

TEST(LogBoxTimerTest, StartReplacesAndStopTwiceDoesNothing) {
    LogBox::Environment timed;
    timed.tradeQueue = test::storeTradeQueue();
    auto box = std::make_shared<LogBox>(timed);
    box->stopSendLogTimer();
    EXPECT_FALSE(box->isSendLogTimerRunning());
    box->startSendLogTimer();
    box->startSendLogTimer();
    EXPECT_TRUE(box->isSendLogTimerRunning());
    box->stopSendLogTimer();
    box->stopSendLogTimer();
    EXPECT_FALSE(box->isSendLogTimerRunning());
}

} // namespace
} // namespace quantelo
