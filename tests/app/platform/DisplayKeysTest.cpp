// Every literal display key the application's sources hand to a lookup has an
// English text: a missing one shows the raw key to the user.

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace quantelo {
namespace {

// The literal keys of the application's sources, each with the first file
// that uses it: the first argument of a lookup or of one of its wrappers, and
// the key argument of the login form's field helpers.
std::map<std::string, std::string> literalDisplayKeys(const std::filesystem::path& folder) {
    static const std::regex firstArgument(
        R"(\b(?:localized|localizedString|loginText|localizedText|text|tablePanelText|alertManagerText|)"
        R"(alertText|localizedPanelText|setButton)\(\s*"((?:[^"\\]|\\.)+)\")");
    static const std::regex secondArgument(R"(\b(?:setFieldError|restoreField)\([^,()]+,\s*"([^"]+)\")");
    std::map<std::string, std::string> keys;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (const std::regex* pattern : {&firstArgument, &secondArgument}) {
            for (auto it = std::sregex_iterator(source.begin(), source.end(), *pattern);
                 it != std::sregex_iterator(); ++it) {
                keys.emplace((*it)[1].str(), entry.path().lexically_relative(folder).string());
            }
        }
    }
    return keys;
}

TEST(DisplayKeysTest, EveryLiteralKeyInTheApplicationHasAnEnglishText) {
    const std::filesystem::path root = test::sourceRoot();
    const std::filesystem::path previous = LanguageSwitch::resourceRoot();
    LanguageSwitch::setResourceRoot(root / "app" / "resources");
    const std::map<std::string, std::string> keys = literalDisplayKeys(root / "app");
    // The walk finds the login form's keys (a broken pattern would pass anything).
    ASSERT_TRUE(keys.count("login.savePassword"));
    ASSERT_TRUE(keys.count("login.emptyPasswordFieldError"));
    ASSERT_GT(keys.size(), 60u);
    for (const auto& [key, file] : keys) {
        EXPECT_TRUE(AppLocale::localizedString(AppLocale(AppLocale::English), key).has_value())
            << '"' << key << "\" (" << file << ") has no English text in en.lproj";
    }
    LanguageSwitch::setResourceRoot(previous);
}

} // namespace
} // namespace quantelo
