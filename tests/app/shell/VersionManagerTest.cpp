// The broker's minimum version and the first login after an update.

#include "shell/VersionManager.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// Feeds version strings to the manager through lambdas and checks its answers. The first test runs
// one table through both the static check and a manager built on the same values; the second
// drives a single manager through steps that rely on the records earlier steps left in the
// sandbox's defaults.
TEST(VersionManagerTest, OnlyAWellFormedGreaterMinimumRefusesTheLogin) {
    struct Case {
        std::optional<std::string> minimum;
        std::optional<std::string> version;
        bool supported;
    };
    // Parts compare as numbers: 2.10.0 exceeds 2.9.5, though as text it would sort before it. A
    // minimum without exactly three numeric parts refuses nobody, while the two-part version 0.1
    // is still refused against 3.0.0.
    const Case cases[] = {
        {"2.10.0", "2.9.5", false},  {"2.9.5", "2.10.0", true}, {"2.9.5", "2.9.5", true},
        {"2.9.10", "2.9.9", false},  {"2.9", "1.0.0", true},    {"2.x.0", "1.0.0", true},
        {"2..0", "1.0.0", true},     {"2.9.5.1", "1.0", true},  {"2.10.0", std::nullopt, true},
        {std::nullopt, "1.0", true}, {"3.0.0", "0.1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimum.value_or("(none)") + " / " + c.version.value_or("(none)"));
        EXPECT_EQ(VersionManager::isVersionSupported(c.minimum, c.version), c.supported);
        VersionManager::Sources sources;
        sources.appShortVersion = [&] { return c.version; };
        sources.minimumVersion = [&] { return c.minimum; };
        VersionManager manager(sources);
        EXPECT_EQ(manager.isVersionSupported(), c.supported);
    }
}

TEST(VersionManagerTest, ANewVersionIsSeenOncePerLoginAndConnection) {
    test::ShellSandbox sandbox;
    std::string alias = "Demo";
    std::optional<std::string> version = "2.9.5";
    // The lambdas hold version and alias by reference, so later assignments reach this same
    // manager.
    VersionManager manager(VersionManager::Sources{[&] { return version; },
                                                   {},
                                                   [] { return std::string("trader"); },
                                                   [&] { return alias; },
                                                   &sandbox.defaults()});
    EXPECT_EQ(manager.lastVersionKey(), "lastAppVersionKey_traderDemo");
    EXPECT_TRUE(manager.isNewAppVersion());
    EXPECT_EQ(sandbox.defaults().stringForKey("lastAppVersionKey_traderDemo"), "2.9.5");
    // The call above stored 2.9.5 as it answered, so asking again finds a match.
    EXPECT_FALSE(manager.isNewAppVersion());

    alias = "Live";
    EXPECT_TRUE(manager.isNewAppVersion()) << "another connection has its own record";
    EXPECT_FALSE(manager.isNewAppVersion());

    // The alias is still Live, recorded at 2.9.5, so only the version differs.
    version = "2.10.0";
    EXPECT_TRUE(manager.isNewAppVersion()) << "an update";

    // Other has no record yet, so the false answer comes from the absent version, not from a
    // match.
    version.reset();
    alias = "Other";
    EXPECT_FALSE(manager.isNewAppVersion());
    EXPECT_FALSE(sandbox.defaults().hasKey("lastAppVersionKey_traderOther")) << "nothing recorded";
}

} // namespace
} // namespace quantelo
