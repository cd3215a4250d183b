#pragma once

#include "foundation/concurrency/Mutex.h"
#include "platform/QueueChecker.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class KXMessageWrapper;
class SerialQueue;
class ServerRequests;
class TimerSource;

// The library's own diagnostics: the error log, which receives the process's
// standard error from launch and whose time-stamped records go to the broker
// while the session is ready, and the recorded protocol messages that wait
// for the message-log panel.
//
// Error log upload: at once when the session becomes ready, then every
// sendLogInterval seconds, on "trade_queue". The records (one JSON object
// each: version, code, header, msgBody) go in one information message of kind
// "error report" on a trade connection. The file is emptied only once its
// records went to a connected trade connection: without one, or when the log
// holds no time stamp, the file stays as it is. The upload is bounded: the
// newest records that fit the upload limit go, the older ones are dropped
// with a record that says how many; a file beyond its limit is read from its
// end. Values of passwords, tokens and keys are masked before they leave.
//
// Threads: every operation may be called from any thread; the upload runs on
// "trade_queue". The message cache and the flags are guarded by the store.
class LogBox : public std::enable_shared_from_this<LogBox> {
public:
    using Record = std::shared_ptr<KXMessageWrapper>;

    // The upload period in seconds.
    static constexpr std::int64_t sendLogInterval = 300;
    // A record whose JSON text reaches this many characters is replaced.
    static constexpr std::size_t kMaximumRecordCharacters = 32766;
    static constexpr std::string_view kSkippedRecordText = "text was so long, we skipped it";
    // Recorded protocol messages kept for the message-log panel; the oldest go first.
    static constexpr std::size_t kMaximumCachedLogs = 20000;

    struct Environment {
        // The session's "trade_queue": the upload timer ticks there.
        std::shared_ptr<SerialQueue> tradeQueue;
        // The request senders of the current server; nullptr without one.
        std::function<std::shared_ptr<ServerRequests>()> requests;
        // Where failures nobody waits for go (the session's error report);
        // standard error when empty.
        std::function<void(const std::string& text)> reportError;
        // The upload period and the two bounds (bytes of JSON text in one
        // upload, bytes read of one file).
        std::chrono::milliseconds interval{std::chrono::seconds(sendLogInterval)};
        std::size_t uploadLimitBytes = 1024 * 1024;
        std::size_t fileLimitBytes = 8 * 1024 * 1024;
    };

    explicit LogBox(Environment environment);
    ~LogBox();
    LogBox(const LogBox&) = delete;
    LogBox& operator=(const LogBox&) = delete;

    const std::string infoLogs = "infoLogs.log";
    const std::string errorLogs = "errorLogs.log";

    // The application's short version, sent with every record; empty until set.
    void setVersion(std::string version);
    std::string version() const;

    // --- Recorded protocol messages
    bool loggingEnabled() const { return loggingEnabled_.load(std::memory_order_acquire); }
    void setLoggingEnabled(bool enabled) { loggingEnabled_.store(enabled, std::memory_order_release); }
    // In arrival order; at most kMaximumCachedLogs, the oldest dropped first.
    std::vector<Record> cachedLogs() const;
    void appendCachedLog(Record record);
    void replaceCachedLogs(std::vector<Record> records);

    // --- The error log
    // Prints the info log's and the error log's paths to standard output and
    // reopens standard error on the error log in append mode. Called once at
    // launch by the application. Without a documents folder nothing is
    // redirected (reported once) and the answer is false.
    bool redirectStandardError();
    // The records of the error log as they would be uploaded (bounded,
    // masked); empty when the file cannot be read.
    std::vector<std::string> readErrorLogRecords() const;
    // Empties the error log in place.
    void clearErrorLog();
    // Starts the upload timer (first upload at once), replacing a running
    // one; stopping twice or without a timer does nothing.
    void startSendLogTimer();
    void stopSendLogTimer();
    bool isSendLogTimerRunning() const;
    // One upload, as the timer runs it (on "trade_queue").
    void sendErrorLogs();

    // Cuts a log text into records at its time stamps ("yyyy-MM-dd HH:mm:ss",
    // any white space between date and time): each record runs from its time
    // stamp to the next one or the end; text before the first is no record.
    // Each record becomes the JSON text of {version, code "", header "",
    // msgBody} with secret values masked; a JSON text of more than
    // kMaximumRecordCharacters characters is replaced by kSkippedRecordText.
    static std::vector<std::string> splitLogRecords(std::string_view text, const std::string& version);
    // The text with the values of passwords, tokens, keys and secrets
    // ("password=…", "\"token\": \"…\"") replaced by "***".
    static std::string maskSecrets(std::string_view text);
    // The newest records whose JSON texts fit `limitBytes`, in order; when
    // any is dropped (or `droppedBefore` of earlier ones already were), the
    // first record says how many.
    static std::vector<std::string> boundRecords(std::vector<std::string> records, std::size_t limitBytes,
                                                 const std::string& version, std::size_t droppedBefore = 0);

private:
    // The error log's text as it is read for an upload: its last
    // fileLimitBytes bytes; `truncated` tells whether older bytes were left out.
    std::optional<std::string> readErrorLogText(bool& truncated) const;
    // Reads and empties the error log in one step.
    std::optional<std::string> takeErrorLogText(bool& truncated);
    // Puts a taken text back when its upload failed.
    void restoreErrorLogText(const std::string& text);
    std::vector<std::string> recordsOf(const std::string& text, bool truncated) const;
    bool hasDocumentsFolder() const;
    void reportMissingFolderOnce();
    void report(const std::string& text) const;

    const Environment environment_;
    std::atomic<bool> loggingEnabled_{false};
    std::atomic<bool> redirected_{false};
    std::atomic<bool> reportedMissingFolder_{false};
    mutable Mutex mutex_;
    std::deque<Record> cachedLogs_ GUARDED_BY(mutex_);
    std::string version_ GUARDED_BY(mutex_);
    std::shared_ptr<TimerSource> sendLogTimer_ GUARDED_BY(mutex_);
    // Reading, emptying and restoring the file never overlap.
    mutable Mutex fileMutex_;
    // The queue its entries run on: the one its first entry ran on.
    QueueChecker queueChecker_;
};

} // namespace quantelo
