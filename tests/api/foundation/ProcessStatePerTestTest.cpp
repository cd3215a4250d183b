// Every test program gives the process's settings back after each test (its
// main installs support/ProcessStatePerTest.h): a test that changes them all
// leaves the next test of the same run the program's own.

#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>

namespace quantelo {
namespace {

// A key of the application's own tables.
constexpr const char* kShippedKey = "chart.noAvailableData";

struct ProcessSettings {
    std::filesystem::path resourceRoot = LanguageSwitch::resourceRoot();
    AppLocale language = AppLocale::current();
    // What the key reads as: the key itself until a table is switched to.
    std::string shippedKeyText = localized(kShippedKey);
    std::string globalTimeZone = FormatType::globalTimeZone();
    std::string currentLocale = FormatType::currentLocale();
    std::string systemTimeZone = quantelo::systemTimeZone();
    std::optional<std::string> machineTimeZone =
        std::getenv("TZ") != nullptr ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;

    bool operator==(const ProcessSettings&) const = default;
};

void PrintTo(const ProcessSettings& s, std::ostream* out) {
    *out << "{" << s.resourceRoot << ", " << s.language.code() << ", \"" << s.shippedKeyText << "\", "
         << s.globalTimeZone << ", " << s.currentLocale << ", " << s.systemTimeZone << ", "
         << s.machineTimeZone.value_or("(no TZ)") << "}";
}

std::optional<ProcessSettings>& settingsTheFirstTestFound() {
    static std::optional<ProcessSettings> found;
    return found;
}

// The pair run by the test below, in this order, in a run of their own.
TEST(ProcessStateLeak, DISABLED_ChangesEverySetting) {
    settingsTheFirstTestFound() = ProcessSettings{};
    // The shipped texts in German, then the folder moved elsewhere.
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app" / "resources");
    AppLocale::setLanguage(AppLocale::German);
    ASSERT_NE(localized(kShippedKey), kShippedKey);
    ASSERT_TRUE(FormatType::setGlobalTimeZone("Pacific/Chatham"));
    FormatType::setCurrentLocale("is_IS");
    ASSERT_TRUE(setSystemTimeZone("Pacific/Chatham"));
    ::setenv("TZ", "Pacific/Chatham", 1);
    ::tzset();
    EXPECT_NE(ProcessSettings{}, *settingsTheFirstTestFound());
}

TEST(ProcessStateLeak, DISABLED_FindsTheProgramsOwnSettings) {
    ASSERT_TRUE(settingsTheFirstTestFound().has_value()) << "runs after the test that changes them";
    EXPECT_EQ(ProcessSettings{}, *settingsTheFirstTestFound());
}

TEST(ProcessStatePerTest, ATestThatChangesTheSettingsLeavesTheNextTestTheProgramsOwn) {
    const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        "'" + program + "' --gtest_also_run_disabled_tests --gtest_filter='ProcessStateLeak.*' 2>&1";
    FILE* run = ::popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string output;
    std::array<char, 4096> chunk{};
    while (std::fgets(chunk.data(), static_cast<int>(chunk.size()), run) != nullptr) {
        output += chunk.data();
    }
    const int status = ::pclose(run);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 2 tests."), std::string::npos) << output;
}

} // namespace
} // namespace quantelo
