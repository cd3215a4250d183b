#pragma once

#include <memory>
#include <utility>

namespace quantelo {

// Installs an object in one of the library's replaceable process-wide slots
// (FormattingSettings, NumericControlServices, ...) for the life of
// the guard, then puts back what was installed before (the session's binding
// when a test made the session).
template <typename Interface>
class ScopedInstall {
public:
    explicit ScopedInstall(std::shared_ptr<const Interface> object) : saved_(Interface::installed()) {
        Interface::install(std::move(object));
    }
    ~ScopedInstall() { Interface::install(std::move(saved_)); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    std::shared_ptr<const Interface> saved_;
};

} // namespace quantelo
