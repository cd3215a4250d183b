#include "foundation/services/LibraryLog.h"

#include "platform/XdgPaths.h"

#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace quantelo {

std::string_view rawValue(OSLogType type) {
    switch (type) {
    case OSLogType::common: return "COMMON";
    case OSLogType::kxix: return "KXIX";
    }
    return {};
}

std::optional<OSLogType> osLogTypeFromRawValue(std::string_view raw) {
    if (raw == "COMMON") {
        return OSLogType::common;
    }
    if (raw == "KXIX") {
        return OSLogType::kxix;
    }
    return std::nullopt;
}

void writeToSystemLog(std::string_view text) {
    std::string entry(text);
    syslog(LOG_USER | LOG_NOTICE, "%s", entry.c_str());
}

bool FileHandle::write(std::string_view text) const {
    if (text.empty()) {
        return true;
    }
    // One write call per text; a short write (a full disk) is not retried so
    // that concurrent writers never interleave inside each other's text.
    ssize_t written;
    do {
        written = ::write(fd_, text.data(), text.size());
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(text.size());
}

std::string libraryInfoLogPath() { return xdg::documentsFolder() + "/" + kInfoLogFileName; }

std::string libraryErrorLogPath() { return xdg::documentsFolder() + "/" + kErrorLogFileName; }

} // namespace quantelo
