/*
 * Hands syslog a terminated copy, as a string_view need not end in null.
 */
#include "platform/SystemLog.h"

#include <syslog.h>

#include <string>

namespace quantelo {

void writeToSystemLog(std::string_view text) {
    std::string entry(text);
    syslog(LOG_USER | LOG_NOTICE, "%s", entry.c_str());
}

} // namespace quantelo
