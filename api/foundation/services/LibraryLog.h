#pragma once

#include "platform/FileHandle.h"
#include "platform/SystemLog.h"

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

// The library's log files, side by side in the user's documents folder.
inline constexpr const char* kInfoLogFileName = "infoLogs.log";
inline constexpr const char* kErrorLogFileName = "errorLogs.log";
std::string libraryInfoLogPath();
std::string libraryErrorLogPath();

} // namespace quantelo
