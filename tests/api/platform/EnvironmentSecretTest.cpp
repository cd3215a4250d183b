#include "platform/EnvironmentSecret.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace quantelo {
namespace {

constexpr const char* kName = "QUANTELO_TEST_ENVIRONMENT_SECRET";

// Whether an entry of the environment is the given text (the same storage).
bool environmentHolds(const char* text) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (*entry == text) {
            return true;
        }
    }
    return false;
}

// A definition in storage the test owns (putenv keeps the storage itself):
// the taking reads it, overwrites its text there and removes it.
TEST(EnvironmentSecretTest, TheSecretIsReadOverwrittenWhereItIsAndRemoved) {
    struct Case {
        const char* value;
    };
    for (const Case& row : {Case{"ABCD1234-EF56-GH78-IJ90-KLMN1234"}, Case{"k"}, Case{""}}) {
        SCOPED_TRACE(row.value);
        char definition[128] = {};
        const std::string text = std::string(kName) + "=" + row.value;
        std::memcpy(definition, text.data(), text.size());
        ASSERT_EQ(::putenv(definition), 0);
        ASSERT_TRUE(environmentHolds(definition));

        const std::optional<std::string> taken = takeSecretFromEnvironment(kName);
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(*taken, row.value);
        EXPECT_EQ(std::getenv(kName), nullptr);
        EXPECT_FALSE(environmentHolds(definition));
        // The name stays, every character of the value is overwritten.
        EXPECT_EQ(std::string_view(definition), std::string(kName) + "=");
        EXPECT_EQ(std::string(definition + text.size() - std::strlen(row.value), std::strlen(row.value)),
                  std::string(std::strlen(row.value), '\0'));
    }
}

// An environment a parent made with the name defined twice (execve takes
// any list): the value read is the first, and both texts are overwritten.
TEST(EnvironmentSecretTest, EveryDefinitionOfTheNameIsOverwritten) {
    const std::string first = std::string(kName) + "=first-secret-1234";
    const std::string second = std::string(kName) + "=second-secret-5678";
    std::vector<char> firstText(first.begin(), first.end());
    firstText.push_back('\0');
    std::vector<char> secondText(second.begin(), second.end());
    secondText.push_back('\0');
    char other[] = "QUANTELO_TEST_ENVIRONMENT_OTHER=kept";
    std::vector<char*> list = {firstText.data(), other, secondText.data(), nullptr};
    char** const kept = environ;
    environ = list.data();
    const std::optional<std::string> taken = takeSecretFromEnvironment(kName);
    const char* const stillThere = std::getenv(kName);
    environ = kept;
    EXPECT_EQ(taken, std::optional<std::string>("first-secret-1234"));
    EXPECT_EQ(stillThere, nullptr);
    for (const std::vector<char>* text : {&firstText, &secondText}) {
        const std::size_t name = std::strlen(kName) + 1;
        EXPECT_TRUE(std::all_of(text->begin() + static_cast<std::ptrdiff_t>(name), text->end(),
                                [](char character) { return character == '\0'; }))
            << std::string(text->data(), name);
    }
    EXPECT_STREQ(other, "QUANTELO_TEST_ENVIRONMENT_OTHER=kept");
}

// A variable that is not set gives nothing and changes nothing; another
// variable whose name begins with the same text stays as it is.
TEST(EnvironmentSecretTest, AnUnsetVariableGivesNothingAndOthersStay) {
    char longer[] = "QUANTELO_TEST_ENVIRONMENT_SECRET_TOO=kept";
    ASSERT_EQ(::putenv(longer), 0);
    ::unsetenv(kName);
    EXPECT_EQ(takeSecretFromEnvironment(kName), std::nullopt);
    EXPECT_STREQ(std::getenv("QUANTELO_TEST_ENVIRONMENT_SECRET_TOO"), "kept");

    char definition[] = "QUANTELO_TEST_ENVIRONMENT_SECRET=taken";
    ASSERT_EQ(::putenv(definition), 0);
    EXPECT_EQ(takeSecretFromEnvironment(kName), std::string("taken"));
    EXPECT_STREQ(std::getenv("QUANTELO_TEST_ENVIRONMENT_SECRET_TOO"), "kept");
    EXPECT_STREQ(longer, "QUANTELO_TEST_ENVIRONMENT_SECRET_TOO=kept");
    ::unsetenv("QUANTELO_TEST_ENVIRONMENT_SECRET_TOO");
}

} // namespace
} // namespace quantelo
