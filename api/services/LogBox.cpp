/*
 * Moves the process's standard error into the error log file and uploads that file's text to the
 * server from a repeating timer on the trade queue. An upload first peeks at the file, then takes
 * its text out, cuts it at the time stamps into records, masks secret values, bounds the total
 * size and sends the result as one message; text that could not be sent is appended to the file
 * again. Two locks keep separate state: mutex_ covers the version, the cached records and the
 * timer, while fileMutex_ makes the operations on the error log file exclude one another.
 * Redirecting standard error decides how a later take empties the file, by switching files or by
 * truncating in place.
 */
#include "services/LogBox.h"

#include "codec/requests/MessageBuilder.h"
#include "codec/wire/KXMessageWrapper.h"
#include "codec/wire/Message.h"
#include "foundation/services/LibraryLog.h"
#include "foundation/text/Utf8.h"
#include "platform/SerialQueue.h"
#include "platform/TimerSource.h"
#include "platform/XdgPaths.h"
#include "session/connection/Api.h"
#include "session/requests/ServerRequests.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

// A sanitizer build's runtime writes its reports to standard error.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUANTELO_SANITIZER_REPORTS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QUANTELO_SANITIZER_REPORTS 1
#endif
#endif
#ifdef QUANTELO_SANITIZER_REPORTS
#include <sanitizer/common_interface_defs.h>
#endif

namespace quantelo {

namespace {

// In a sanitizer build the runtime's reports stay on the standard error the
// process started with (a test's log), where they are read, rather than move
// into the error log with it. Kept once, before the first move.
void keepSanitizerReports() {
#ifdef QUANTELO_SANITIZER_REPORTS
    // The static makes the copy on the first call only; a later call, when standard error may
    // already be the log, reuses the first descriptor. If the copy fails, the runtime's report
    // target is left alone.
    static const int kept = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (kept >= 0) {
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(kept)));
    }
#endif
}

// Plain comparisons rather than the C library's character tests: those depend on the locale and
// are undefined for negative char values, which bytes of UTF-8 text can be.
bool isLogDigit(char c) { return c >= '0' && c <= '9'; }

bool isLogSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Whether a time stamp "dddd-dd-dd?dd:dd:dd" (? one white-space character)
// starts at `p`; the caller guarantees 19 characters.
bool logTimeStampAt(const char* p) {
    // The && chain stops at the first mismatch, so most candidates cost a few comparisons.
    return isLogDigit(p[0]) && isLogDigit(p[1]) && isLogDigit(p[2]) && isLogDigit(p[3]) && p[4] == '-' &&
           isLogDigit(p[5]) && isLogDigit(p[6]) && p[7] == '-' && isLogDigit(p[8]) && isLogDigit(p[9]) &&
           isLogSpace(p[10]) && isLogDigit(p[11]) && isLogDigit(p[12]) && p[13] == ':' && isLogDigit(p[14]) &&
           isLogDigit(p[15]) && p[16] == ':' && isLogDigit(p[17]) && isLogDigit(p[18]);
}

constexpr std::size_t kLogTimeStampLength = 19;

// The start of the first time stamp at or after `from`, or npos. Every stamp
// has its first hyphen four characters in: the search looks for hyphens.
std::size_t findLogTimeStamp(std::string_view text, std::size_t from) {
    // Also keeps the subtraction below from wrapping around for a text shorter than a stamp.
    if (text.size() < kLogTimeStampLength) {
        return std::string_view::npos;
    }
    const std::size_t lastStart = text.size() - kLogTimeStampLength;
    // Starting four characters on means that a stamp found never begins before `from`, and that
    // reading back to hyphen - 4 stays inside the text.
    std::size_t hyphen = from + 4;
    const char* data = text.data();
    while (hyphen <= lastStart + 4) {
        // The scan covers hyphens up to lastStart + 4, the last place where 19 characters still
        // follow the stamp's start. For a text of exactly 19 characters lastStart is 0, so one
        // byte is scanned, at index 4.
        const void* found = std::memchr(data + hyphen, '-', lastStart + 5 - hyphen);
        if (found == nullptr) {
            return std::string_view::npos;
        }
        hyphen = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        if (logTimeStampAt(data + hyphen - 4)) {
            return hyphen - 4;
        }
        // A hyphen that fails may be a stamp's second one or ordinary text, so the search moves on
        // by one character only.
        ++hyphen;
    }
    return std::string_view::npos;
}

// Characters as the server counts them: Unicode code points.
std::size_t countLogCharacters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted; the two bytes C3 A9
        // count as one character.
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

// Dots, hyphens and underscores belong to a name, so "x-api-key" is judged as a whole instead of
// as its last word.
bool isSecretNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isLogDigit(c) || c == '_' || c == '-' ||
           c == '.';
}

// `word` must consist of lower-case letters: setting bit 0x20 turns 'A' to 'Z' into 'a' to 'z' and
// maps no other character onto a letter, but it would not match an upper-case letter in `word`.
bool logContainsNoCase(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) {
        return false;
    }
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size() && (text[i + k] | 0x20) == word[k]) {
            ++k;
        }
        if (k == word.size()) {
            return true;
        }
    }
    return false;
}

// Matches anywhere in the name, so "accessToken" and "api_key" count, and so does any longer word
// that contains one of these.
bool isSecretName(std::string_view name) {
    return logContainsNoCase(name, "password") || logContainsNoCase(name, "passwd") ||
           logContainsNoCase(name, "token") || logContainsNoCase(name, "key") ||
           logContainsNoCase(name, "secret");
}

// Masks the secret values of `text` into `out`; false (and `out` untouched)
// when there is none.
bool maskSecretsInto(std::string_view text, std::string& out) {
    // `copied` is the end of the input already dealt with in `out`, and `at` is where the search
    // for the next separator resumes. In "password=abc, x=1" the separator is at 8 and the value
    // spans 9 to 12, which gives "password=***" with `copied` at 12; the rest is appended at the
    // end.
    bool masked = false;
    std::size_t copied = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t separator = at;
        while (separator < text.size() && text[separator] != '=' && text[separator] != ':') {
            ++separator;
        }
        if (separator == text.size()) {
            break;
        }
        at = separator + 1;
        // The name before the separator, past a closing quote and spaces.
        std::size_t nameEnd = separator;
        // Stopping at `copied` keeps the backward search out of a value that has already been
        // masked.
        while (nameEnd > copied && text[nameEnd - 1] == ' ') {
            --nameEnd;
        }
        if (nameEnd > copied && (text[nameEnd - 1] == '"' || text[nameEnd - 1] == '\'')) {
            --nameEnd;
        }
        std::size_t nameStart = nameEnd;
        while (nameStart > copied && isSecretNameCharacter(text[nameStart - 1])) {
            --nameStart;
        }
        if (nameStart == nameEnd || !isSecretName(text.substr(nameStart, nameEnd - nameStart))) {
            continue;
        }
        // The value after it, past spaces and an opening quote.
        std::size_t valueStart = separator + 1;
        while (valueStart < text.size() && text[valueStart] == ' ') {
            ++valueStart;
        }
        char quote = 0;
        if (valueStart < text.size() && (text[valueStart] == '"' || text[valueStart] == '\'')) {
            quote = text[valueStart];
            ++valueStart;
        }
        std::size_t valueEnd = valueStart;
        while (valueEnd < text.size()) {
            const char c = text[valueEnd];
            // A quoted value may contain spaces and commas and ends at the same kind of quote; the
            // newline keeps an unclosed quote from swallowing the lines after it. An unquoted
            // value ends at white space or at a character that usually separates fields.
            if (quote != 0 ? c == quote || c == '\n'
                           : isLogSpace(c) || c == ',' || c == ';' || c == '&' || c == '"' || c == '\'' ||
                                 c == '}' || c == ')') {
                break;
            }
            ++valueEnd;
        }
        // An empty value has nothing to hide and is left as it stands.
        if (valueEnd == valueStart) {
            continue;
        }
        // `out` is touched only at the first hit, so a text without secrets costs no copy. Since
        // it is cleared here while `text` is still being read, `text` must not be a view into
        // `out`.
        if (!masked) {
            out.clear();
            out.reserve(text.size());
            masked = true;
        }
        // Copies everything up to the value, including the name, the separator and an opening
        // quote; the closing quote follows with the next piece.
        out.append(text.substr(copied, valueStart - copied));
        out.append("***");
        copied = valueEnd;
        at = valueEnd;
    }
    if (masked) {
        out.append(text.substr(copied));
    }
    return masked;
}

// The JSON text of one record: version, code, header and the body, in this
// order. Invalid UTF-8 is replaced rather than failing the record.
// Appends the text as a JSON string: quote, backslash and control characters
// escaped as the JSON library writes them, everything else copied. The
// library itself writes texts that are not UTF-8 (invalid bytes replaced);
// this path keeps the splitting of a large log near the speed of a plain scan.
void appendLogJSONString(std::string& out, std::string_view text) {
    if (!isValidUtf8(text)) {
        nlohmann::detail::serializer<nlohmann::json> serializer(
            nlohmann::detail::output_adapter<char>(out), ' ', nlohmann::json::error_handler_t::replace);
        const nlohmann::json value = std::string(text);
        serializer.dump(value, false, false, 0);
        return;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    const char* data = text.data();
    // `run` marks the first byte not yet copied, so stretches without special characters are
    // appended in one piece instead of byte by byte.
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            continue;
        }
        out.append(data + run, i - run);
        run = i + 1;
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        default: {
            const char escaped[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out.append(escaped, sizeof escaped);
        }
        }
    }
    out.append(data + run, text.size() - run);
    out.push_back('"');
}

// `versionJSON` goes in as it is and must already be a quoted JSON string from versionAsJSON; the
// body is escaped here. The fixed text with the body's quotes takes 47 bytes, so the 64 reserved
// leave a little room for escapes.
std::string logContextJSON(const std::string& versionJSON, std::string_view body) {
    std::string out;
    out.reserve(body.size() + versionJSON.size() + 64);
    out.append("{\"version\":");
    out.append(versionJSON);
    out.append(",\"code\":\"\",\"header\":\"\",\"msgBody\":");
    appendLogJSONString(out, body);
    out.push_back('}');
    return out;
}

std::string logRecordNote(const std::string& versionJSON, const std::string& note) {
    return logContextJSON(versionJSON, note);
}

// Built once per batch by the callers and reused for its records. The replace handler keeps a
// version with invalid UTF-8 from throwing.
std::string versionAsJSON(const std::string& version) {
    return nlohmann::json(version).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Reads the file from `offset` to its end.
std::optional<std::string> readLogFrom(int fd, off_t offset) {
    std::string text;
    struct stat info {};
    // The size only serves to reserve memory. The loop below reads to the end of the file, so text
    // appended meanwhile is included.
    if (::fstat(fd, &info) == 0 && info.st_size > offset) {
        text.reserve(static_cast<std::size_t>(info.st_size - offset));
    }
    if (::lseek(fd, offset, SEEK_SET) < 0) {
        return std::nullopt;
    }
    char buffer[64 * 1024];
    while (true) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            // A read error discards what was read so far; the caller gets either the text up to
            // the end or none.
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
}

// The last `limit` bytes of an open file; `truncated` when it is longer.
std::optional<std::string> readLogTail(int fd, std::size_t limit, bool& truncated) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return std::nullopt;
    }
    // With a size of 100 and a limit of 30, reading starts at 70. That can fall inside a record;
    // splitLogRecords drops whatever precedes the first time stamp. `truncated` is not written
    // when fstat fails.
    const auto size = static_cast<std::size_t>(info.st_size);
    truncated = size > limit;
    return readLogFrom(fd, truncated ? static_cast<off_t>(size - limit) : 0);
}

} // namespace

LogBox::LogBox(Environment environment) : environment_(std::move(environment)) {}

// The timer is moved out under the lock and cancelled after it is released, as in
// stopSendLogTimer, so that mutex_ is not held during the call into the timer.
LogBox::~LogBox() {
    std::shared_ptr<TimerSource> timer;
    {
        MutexLock lock(mutex_);
        timer = std::move(sendLogTimer_);
    }
    if (timer) {
        timer->cancel();
    }
}

void LogBox::setVersion(std::string version) {
    MutexLock lock(mutex_);
    version_ = std::move(version);
}

std::string LogBox::version() const {
    MutexLock lock(mutex_);
    return version_;
}

// Returns a copy, so the caller can walk the records without the lock while others are added.
std::vector<LogBox::Record> LogBox::cachedLogs() const {
    MutexLock lock(mutex_);
    return {cachedLogs_.begin(), cachedLogs_.end()};
}

// Ignores an empty record; beyond the maximum, the oldest records go first.
void LogBox::appendCachedLog(Record record) {
    if (!record) {
        return;
    }
    MutexLock lock(mutex_);
    cachedLogs_.push_back(std::move(record));
    while (cachedLogs_.size() > kMaximumCachedLogs) {
        cachedLogs_.pop_front();
    }
}

void LogBox::replaceCachedLogs(std::vector<Record> records) {
    MutexLock lock(mutex_);
    // Keeps the newest records, taken to be at the end: with a maximum of 3, five records give a
    // skip of 2 and the last three stay.
    const std::size_t skip = records.size() > kMaximumCachedLogs ? records.size() - kMaximumCachedLogs : 0;
    cachedLogs_.assign(std::make_move_iterator(records.begin() + static_cast<std::ptrdiff_t>(skip)),
                       std::make_move_iterator(records.end()));
}

// Without a reportError callback the text goes to standard error, which after
// redirectStandardError is the error log itself.
void LogBox::report(const std::string& text) const {
    if (environment_.reportError) {
        environment_.reportError(text);
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

bool LogBox::hasDocumentsFolder() const {
    // The overload with an error code returns false on a failed look-up instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(xdg::documentsFolder(), error);
}

void LogBox::reportMissingFolderOnce() {
    // The exchange returns the previous value, so just one caller reports even if several threads
    // arrive together; otherwise each timer tick would repeat the message.
    if (!reportedMissingFolder_.exchange(true)) {
        report("Log files: no documents folder at " + xdg::documentsFolder() +
               "; standard error is not kept and the error log is not uploaded");
    }
}

bool LogBox::redirectStandardError() {
    if (!hasDocumentsFolder()) {
        reportMissingFolderOnce();
        return false;
    }
    const std::string infoPath = libraryInfoLogPath();
    const std::string errorPath = libraryErrorLogPath();
    std::printf("%s\n%s\n", infoPath.c_str(), errorPath.c_str());
    std::fflush(stdout);
    MutexLock lock(fileMutex_);
    // O_APPEND is essential: clearErrorLog truncates the file and restoreErrorLogText writes
    // through another descriptor, and writes must still land at the file's current end instead of
    // at an old offset.
    const int fd = ::open(errorPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        report("Log files: cannot open " + errorPath + ": " + std::strerror(errno));
        return false;
    }
    // Text still buffered belongs to the previous target, so it is flushed before descriptor 2
    // changes.
    std::fflush(stderr);
    keepSanitizerReports();
    // Descriptor 2 now refers to the file, so the original descriptor can be closed. The duplicate
    // does not inherit the close-on-exec flag, so standard error stays open in programs the
    // process starts.
    const bool moved = ::dup2(fd, STDERR_FILENO) >= 0;
    ::close(fd);
    redirected_.store(moved, std::memory_order_release);
    return moved;
}

// Leaves the file as it is; takeErrorLogText is the variant that also removes the text.
std::optional<std::string> LogBox::readErrorLogText(bool& truncated) const {
    MutexLock lock(fileMutex_);
    const int fd = ::open(libraryErrorLogPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    auto text = readLogTail(fd, environment_.fileLimitBytes, truncated);
    ::close(fd);
    return text;
}

// After success the returned text is no longer in the log, so a caller that cannot deliver it has
// to hand it to restoreErrorLogText. Of a file over fileLimitBytes only the tail is returned.
std::optional<std::string> LogBox::takeErrorLogText(bool& truncated) {
    MutexLock lock(fileMutex_);
    const std::string path = libraryErrorLogPath();
    // Opened before the switch, because after the rename the path names the fresh file and only
    // this descriptor still reaches the old text. Write access is needed for the truncation in the
    // other branch.
    const int old = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (old < 0) {
        return std::nullopt;
    }
    if (redirected_.load(std::memory_order_acquire)) {
        // Standard error moves to a fresh file at the same path in one step:
        // what it wrote before is in the old file, which is then read in
        // full; nothing written after the switch is taken.
        const std::string fresh = path + ".new";
        // O_TRUNC empties a file left over from an earlier attempt. The fresh file lies in the
        // same directory, so the rename replaces the log in one step.
        const int next = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
        if (next < 0 || ::rename(fresh.c_str(), path.c_str()) != 0) {
            if (next >= 0) {
                ::close(next);
                ::unlink(fresh.c_str());
            }
            ::close(old);
            return std::nullopt;
        }
        // Descriptor 2 still points to the old file here, so buffered text ends up in what is
        // about to be read.
        std::fflush(stderr);
        ::dup2(next, STDERR_FILENO);
        ::close(next);
        auto text = readLogTail(old, environment_.fileLimitBytes, truncated);
        ::close(old);
        return text;
    }
    auto text = readLogTail(old, environment_.fileLimitBytes, truncated);
    // If the file cannot be emptied, the text is withheld; otherwise the same records would be
    // sent now and again at the next upload.
    if (text && ::ftruncate(old, 0) != 0) {
        text.reset();
    }
    ::close(old);
    return text;
}

// Appends, so the restored text follows anything logged since it was taken, and records in the
// file may then be out of time order.
void LogBox::restoreErrorLogText(const std::string& text) {
    MutexLock lock(fileMutex_);
    const int fd = ::open(libraryErrorLogPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(fd, text.data() + written, text.size() - written);
        // A write may be interrupted or accept only part of the text; the loop continues from the
        // bytes already written.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            break;
        }
        written += static_cast<std::size_t>(count);
    }
    ::close(fd);
}

void LogBox::clearErrorLog() {
    MutexLock lock(fileMutex_);
    // In place: standard error keeps writing into the same file.
    (void)::truncate(libraryErrorLogPath().c_str(), 0);
}

std::vector<std::string> LogBox::recordsOf(const std::string& text, bool truncated) const {
    // Read once, so the records and the note of one batch carry the same version even if
    // setVersion runs meanwhile.
    const std::string currentVersion = version();
    return boundRecords(splitLogRecords(text, currentVersion), environment_.uploadLimitBytes, currentVersion,
                        truncated ? 1 : 0);
}

// Gives the records an upload would make from the present file, without removing anything; a file
// that cannot be read gives an empty list.
std::vector<std::string> LogBox::readErrorLogRecords() const {
    bool truncated = false;
    const auto text = readErrorLogText(truncated);
    if (!text) {
        return {};
    }
    return recordsOf(*text, truncated);
}

void LogBox::startSendLogTimer() {
    auto timer = TimerSource::create(environment_.tradeQueue);
    // The first tick is due at once, later ones after each interval.
    timer->schedule(TimerSource::Clock::now(), environment_.interval);
    // The weak reference keeps the timer from prolonging this object's life. It requires the
    // object to be owned by a shared_ptr; without one the reference is empty and ticks do nothing.
    timer->setEventHandler([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->sendErrorLogs();
        }
    });
    std::shared_ptr<TimerSource> previous;
    {
        MutexLock lock(mutex_);
        // Starting again replaces the earlier timer, which is cancelled below outside the lock, so
        // two timers do not stay active side by side.
        previous = std::exchange(sendLogTimer_, timer);
    }
    if (previous) {
        previous->cancel();
    }
    // Resumed last, once the handler is set and the timer is stored where stopSendLogTimer can
    // find it.
    timer->resume();
}

void LogBox::stopSendLogTimer() {
    std::shared_ptr<TimerSource> timer;
    {
        MutexLock lock(mutex_);
        // Moving from the pointer leaves it null, which is what isSendLogTimerRunning tests.
        timer = std::move(sendLogTimer_);
    }
    if (timer) {
        timer->cancel();
    }
}

bool LogBox::isSendLogTimerRunning() const {
    MutexLock lock(mutex_);
    return sendLogTimer_ != nullptr;
}

void LogBox::sendErrorLogs() {
    queueChecker_.check();
    if (!hasDocumentsFolder()) {
        reportMissingFolderOnce();
        return;
    }
    // Without a connected trade connection the file keeps its records.
    const auto requests = environment_.requests ? environment_.requests() : nullptr;
    const auto api = requests ? requests->connectionFor(ServerRequest::sendInformationMessage, -1) : nullptr;
    if (!api || !api->isConnected()) {
        return;
    }
    // A log without any time stamp has no record to send; it stays as it is.
    bool truncated = false;
    // The peek costs a second read but avoids switching files when there is nothing to send. Text
    // logged between the peek and the take is included in the take.
    const auto peek = readErrorLogText(truncated);
    if (!peek || findLogTimeStamp(*peek, 0) == std::string_view::npos) {
        return;
    }
    const auto taken = takeErrorLogText(truncated);
    if (!taken) {
        return;
    }
    const auto records = recordsOf(*taken, truncated);
    if (records.empty()) {
        restoreErrorLogText(*taken);
        return;
    }
    const auto message = MessageBuilder().informationMessage(true, records);
    std::optional<RequestError> failure;
    // `failure` is a local captured by reference, so this relies on send calling the handler
    // before it returns; only a failure reported by then puts the text back.
    requests->send(ServerRequest::sendInformationMessage, -1, message,
                   [&failure](const std::shared_ptr<Message>&, const std::optional<RequestError>& error) {
                       failure = error;
                   });
    // The raw text is restored, not the JSON records, so that the next upload can split and mask
    // it afresh.
    if (failure) {
        // The connection went between the check and the send: the records
        // go back into the file for the next upload.
        restoreErrorLogText(*taken);
    }
}

// Each record runs from its time stamp to the next one, so lines without a stamp stay with the
// record before them. For "junk ", a stamp, " a\n" and another stamp, the first start is 5 and the
// next 27: the first record has 22 characters and "junk " is dropped.
std::vector<std::string> LogBox::splitLogRecords(std::string_view text, const std::string& version) {
    std::vector<std::string> records;
    const std::string versionJSON = versionAsJSON(version);
    std::string masked;
    std::size_t start = findLogTimeStamp(text, 0);
    while (start != std::string_view::npos) {
        // Resumes behind the current stamp, otherwise the same one would be found again and the
        // loop would not advance.
        const std::size_t next = findLogTimeStamp(text, start + kLogTimeStampLength);
        const std::size_t end = next == std::string_view::npos ? text.size() : next;
        std::string_view body = text.substr(start, end - start);
        // `body` becomes a view into `masked`, which the next round may overwrite; the JSON below
        // copies it before that.
        if (maskSecretsInto(body, masked)) {
            body = masked;
        }
        std::string json = logContextJSON(versionJSON, body);
        // A text never has more characters than bytes, so the slower count runs only when the byte
        // size exceeds the limit. The limit applies to the whole JSON, and a record over it is
        // replaced by a fixed text, not cut.
        if (json.size() > kMaximumRecordCharacters && countLogCharacters(json) > kMaximumRecordCharacters) {
            records.emplace_back(kSkippedRecordText);
        } else {
            records.push_back(std::move(json));
        }
        start = next;
    }
    return records;
}

std::string LogBox::maskSecrets(std::string_view text) {
    std::string out;
    if (maskSecretsInto(text, out)) {
        return out;
    }
    return std::string(text);
}

// Keeps the longest run of newest records that fits. With a limit of 1000 and sizes 500, 400 and
// 300 from old to new, 300 and 400 fit (700 + 256 = 956) but 500 does not, so the result is a note
// about one dropped record and the last two. `droppedBefore` is only tested against zero and is
// not added to the count.
std::vector<std::string> LogBox::boundRecords(std::vector<std::string> records, std::size_t limitBytes,
                                              const std::string& version, std::size_t droppedBefore) {
    std::size_t total = 0;
    std::size_t keepFrom = records.size();
    // Room for the note, should one be needed.
    const std::size_t noteRoom = 256;
    while (keepFrom > 0) {
        const std::size_t size = records[keepFrom - 1].size();
        // Stops at the first record that does not fit, even if an older, smaller one would, so the
        // kept records have no gap. If the newest alone is too large, only the note remains.
        if (total + size + noteRoom > limitBytes) {
            break;
        }
        total += size;
        --keepFrom;
    }
    // No note when nothing was lost; a file whose beginning was not read gets one even if all its
    // records fit.
    if (keepFrom == 0 && droppedBefore == 0) {
        return records;
    }
    std::vector<std::string> kept;
    kept.reserve(records.size() - keepFrom + 1);
    std::string note =
        (keepFrom > 0 ? std::to_string(keepFrom) + " older records" : std::string("Older records")) +
        " were dropped: the error log was over its limit";
    if (droppedBefore != 0) {
        note += " (its beginning was not read)";
    }
    // The note comes first, in the place of the older records it stands for.
    kept.push_back(logRecordNote(versionAsJSON(version), note));
    for (std::size_t i = keepFrom; i < records.size(); ++i) {
        kept.push_back(std::move(records[i]));
    }
    return kept;
}

} // namespace quantelo
