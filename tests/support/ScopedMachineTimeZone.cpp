/*
 * Overwrites the TZ variable and calls tzset so that the C library's local time follows at once;
 * the destructor sets the saved value again, or unsets the variable if there was none.
 */
#include "support/ScopedMachineTimeZone.h"

#include <cstdlib>
#include <ctime>

namespace quantelo::test {

ScopedMachineTimeZone::ScopedMachineTimeZone(const std::string& zoneId) {
    if (const char* current = std::getenv("TZ")) {
        previous_ = current;
    }
    ::setenv("TZ", zoneId.c_str(), 1);
    ::tzset();
}

ScopedMachineTimeZone::~ScopedMachineTimeZone() {
    if (previous_) {
        ::setenv("TZ", previous_->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

} // namespace quantelo::test
