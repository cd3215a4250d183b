/*
 * Resolves the base folders under controlled environment variables, each set or cleared by a
 * scoped guard that restores its former state when the test ends, so the lookups must run while
 * the guards are alive.
 */
#include "platform/XdgPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace quantelo {
namespace {

// Sets an environment variable for the length of a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the change, because setenv or unsetenv may invalidate the
        // pointer that getenv returned.
        if (const char* former = std::getenv(name)) {
            former_ = former;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (former_) {
            ::setenv(name_, former_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Kept as a bare pointer, so the name must outlive the guard; the string literals passed here
    // do.
    const char* name_;
    std::optional<std::string> former_;
};

TEST(XdgPathsTest, VariablesWithAbsolutePathsWinRelativeOnesAreIgnored) {
    ScopedEnv home("HOME", "/home/trader");
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    ScopedEnv data("XDG_DATA_HOME", "relative/data");
    ScopedEnv cache("XDG_CACHE_HOME", nullptr);
    // An empty value counts as unset, so the documents folder is expected at its default under
    // HOME.
    ScopedEnv documents("XDG_DOCUMENTS_DIR", "");

    EXPECT_EQ(xdg::configHome(), "/cfg");
    EXPECT_EQ(xdg::dataHome(), "/home/trader/.local/share");
    EXPECT_EQ(xdg::cacheHome(), "/home/trader/.cache");
    EXPECT_EQ(xdg::documentsFolder(), "/home/trader/Documents");
    EXPECT_EQ(xdg::applicationSupportFolder(),
              std::string("/home/trader/.local/share/") + xdg::kBundleIdentifier);
}

TEST(XdgPathsTest, HomeFallsBackOnThePasswordDatabase) {
    ScopedEnv home("HOME", nullptr);
    std::string folder = xdg::homeFolder();
    EXPECT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
}

} // namespace
} // namespace quantelo
