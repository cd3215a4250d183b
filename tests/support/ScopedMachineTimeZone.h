#pragma once

// The machine's own time zone for one scope, as the window system's toolkit
// reads it (the TZ variable): Qt's system zone and local time follow it at
// once; the process's default calendar zone (setSystemTimeZone) and the
// formatters' zone are set apart. Set before the scope starts threads that
// read the environment; put back when it ends.

#include <optional>
#include <string>

namespace quantelo::test {

class ScopedMachineTimeZone {
public:
    explicit ScopedMachineTimeZone(const std::string& zoneId);
    ~ScopedMachineTimeZone();
    ScopedMachineTimeZone(const ScopedMachineTimeZone&) = delete;
    ScopedMachineTimeZone& operator=(const ScopedMachineTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

} // namespace quantelo::test
