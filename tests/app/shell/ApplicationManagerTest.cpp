// The installation identifier is made on the first launch, kept in the secret
// store and kept across launches, also when the terminal never quit cleanly.

#include "shell/ApplicationManager.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace quantelo {
namespace {

bool isCanonicalUpperCaseUUID(const std::string& text) {
    // The length check admits only the 36-character form with hyphens, whatever else the parser
    // takes; digits and hyphens are not lower case, so only the letters a to f can fail the last
    // check.
    return text.size() == 36 && UUID::fromString(text).has_value() &&
           std::none_of(text.begin(), text.end(), [](char c) { return std::islower(c) != 0; });
}

TEST(ApplicationManagerTest, FillsTheLibrarysRecordOfKeyNames) {
    test::ShellSandbox sandbox;
    ApplicationManager manager(sandbox.defaults());
    EXPECT_EQ(manager.keys(),
              (library::ApplicationManager{"hasLaunchedBefore", "Quantelo", "QuanteloInstID"}));
    // The account name is the third key above: "QuanteloInstID" has 14 characters, none of them a
    // space or a control character.
    const std::string& account = manager.keychainInstallID();
    EXPECT_EQ(account.size(), 14u);
    EXPECT_TRUE(std::all_of(account.begin(), account.end(), [](char c) { return std::isgraph(c) != 0; }));
}

TEST(ApplicationManagerTest, TheIdentifierSurvivesALaunchWithoutACleanQuit) {
    test::ShellSandbox sandbox;
    std::string first;
    {
        // The inner scope destroys this manager, so the second one below cannot answer from the
        // first one's memory and has to find the identifier in the store.
        ApplicationManager launch(sandbox.defaults());
        first = launch.installationID();
        EXPECT_TRUE(isCanonicalUpperCaseUUID(first)) << first;
        EXPECT_EQ(launch.installationID(), first) << "one identifier for the run";
    }
    EXPECT_EQ(sandbox.keychain().items().at("QuanteloInstID"), first);
    EXPECT_TRUE(sandbox.defaults().boolForKey("hasLaunchedBefore")) << "set once the identifier is stored";

    // The terminal was killed: no quit routine ran. The next launch keeps it.
    ApplicationManager next(sandbox.defaults());
    EXPECT_EQ(next.installationID(), first);
}

TEST(ApplicationManagerTest, TheIdentifierIsRenewedWhileTheInstallationHasNotLaunchedBefore) {
    test::ShellSandbox sandbox;
    std::string first = ApplicationManager(sandbox.defaults()).installationID();
    // The first manager stored its identifier and set this flag. Clearing the flag while the item
    // stays in the secret store shows that the flag decides: a stored identifier alone is not
    // reused.
    sandbox.defaults().setBool(false, "hasLaunchedBefore");

    const std::string second = ApplicationManager(sandbox.defaults()).installationID();
    EXPECT_NE(second, first);
    EXPECT_TRUE(isCanonicalUpperCaseUUID(second));
    // The new identifier replaces the old one under the same key.
    EXPECT_EQ(sandbox.keychain().items().at("QuanteloInstID"), second);
}

TEST(ApplicationManagerTest, AnUnreachableSecretStoreGivesAnIdentifierForThisRunOnly) {
    test::ShellSandbox sandbox;
    // The store has to be down before the first request, which would otherwise save an identifier
    // and set the flag.
    sandbox.keychain().setUnavailable(true);
    ApplicationManager manager(sandbox.defaults());
    const std::string id = manager.installationID();
    EXPECT_TRUE(isCanonicalUpperCaseUUID(id));
    // With no store to read from, the repeated answer has to come from memory.
    EXPECT_EQ(manager.installationID(), id);
    EXPECT_FALSE(sandbox.defaults().boolForKey("hasLaunchedBefore"))
        << "nothing stored, so the next launch starts afresh";
}

} // namespace
} // namespace quantelo
