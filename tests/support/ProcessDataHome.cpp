#include "support/ProcessDataHome.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

// Every test case runs as a process of its own, many at once, and all of a
// run's processes share one throw-away home. A file one test leaves in the
// data folder (a panel's saved defaults) would change what a test in another
// process reads, depending on which ran first. So each test process gets data,
// configuration and cache folders of its own before anything reads a path.
//
// Linked into every test program as an object file (a static library's member
// that nothing calls would be left out of the link).

namespace quantelo::test {
namespace {

// Plain storage: set before any constructor runs, read until the very end.
char gFolder[PATH_MAX] = {};
pid_t gOwner = 0;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "test process home: %s: %s\n", what, std::strerror(errno));
    std::abort();
}

void removeProcessHome() {
    // A forked child that exits through exit() leaves its parent's home alone.
    if (gOwner != 0 && ::getpid() == gOwner) {
        std::error_code ignored;
        std::filesystem::remove_all(gFolder, ignored);
    }
}

// Before the program's own static initialisers (default priority), so no
// static object sees the shared home.
__attribute__((constructor(101))) void makeProcessHome() {
    if (const char* inherited = std::getenv(kProcessHomeVariable);
        inherited != nullptr && inherited[0] == '/' && std::strlen(inherited) < sizeof gFolder) {
        std::error_code error;
        if (std::filesystem::is_directory(inherited, error)) {
            std::strcpy(gFolder, inherited);
            return;
        }
    }
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) {
        temp = "/tmp";
    }
    std::string pattern = (temp / "quantelo-test-home-XXXXXX").string();
    if (pattern.size() >= sizeof gFolder || ::mkdtemp(pattern.data()) == nullptr) {
        fail("cannot make a folder");
    }
    std::strcpy(gFolder, pattern.c_str());
    gOwner = ::getpid();
    std::atexit(removeProcessHome);
    for (const auto& [variable, name] :
         {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CONFIG_HOME", "config"},
          std::pair{"XDG_CACHE_HOME", "cache"}}) {
        const std::string folder = pattern + "/" + name;
        if (!std::filesystem::create_directory(folder, error) || ::setenv(variable, folder.c_str(), 1) != 0) {
            fail(folder.c_str());
        }
    }
    // Qt's runtime folder too (its default, a "runtime-" folder of the user
    // in the temp folder, would outlive the run): private, as Qt asks.
    if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
        const std::string runtime = pattern + "/runtime";
        if (!std::filesystem::create_directory(runtime, error) || ::chmod(runtime.c_str(), 0700) != 0 ||
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1) != 0) {
            fail(runtime.c_str());
        }
    }
    if (::setenv(kProcessHomeVariable, gFolder, 1) != 0) {
        fail(kProcessHomeVariable);
    }
}

} // namespace

std::filesystem::path processDataHome() { return gFolder; }

} // namespace quantelo::test
