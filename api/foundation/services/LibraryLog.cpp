#include "foundation/services/LibraryLog.h"

#include "platform/XdgPaths.h"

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

std::string libraryInfoLogPath() { return xdg::documentsFolder() + "/" + kInfoLogFileName; }

std::string libraryErrorLogPath() { return xdg::documentsFolder() + "/" + kErrorLogFileName; }

} // namespace quantelo
