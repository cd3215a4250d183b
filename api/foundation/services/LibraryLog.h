#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

// The library's two log channels (not the system's log levels).
enum class OSLogType { common, kxix };

std::string_view rawValue(OSLogType type);
// "COMMON" and "KXIX" exactly; any other text (other letter case included)
// gives nothing.
std::optional<OSLogType> osLogTypeFromRawValue(std::string_view raw);

// Writes the text to the system log as one entry, never as a format: "%" signs
// are written as they are.
void writeToSystemLog(std::string_view text);

// A text output stream over an open file descriptor, so that ordinary printing
// can go into a log file. Each write appends the text's bytes at the
// descriptor's current position with one write call and adds nothing (no line
// end, no time stamp). The stream does not own the descriptor.
class FileHandle {
public:
    explicit FileHandle(int fileDescriptor) : fd_(fileDescriptor) {}

    int fileDescriptor() const { return fd_; }
    // Answers whether every byte was written; an empty text writes nothing and
    // succeeds.
    bool write(std::string_view text) const;

private:
    int fd_;
};

// The library's log files, side by side in the user's documents folder.
inline constexpr const char* kInfoLogFileName = "infoLogs.log";
inline constexpr const char* kErrorLogFileName = "errorLogs.log";
std::string libraryInfoLogPath();
std::string libraryErrorLogPath();

} // namespace quantelo
