#include "settings/ModuleSoundPlayer.h"

#include <QLibrary>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

// The sound module as the build makes it, beside the terminal: every symbol
// it needs resolves at load, and the player it makes looks its files up
// through the terminal's locator (a missing file is skipped, said once).
TEST(ModuleSoundPlayerTest, TheModuleLoadsAndPlaysThroughTheTerminalsLocator) {
    QLibrary module(QStringLiteral(QUANTELO_SOUND_MODULE));
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    ASSERT_TRUE(module.load()) << module.errorString().toStdString();
    EXPECT_NE(module.resolve("quanteloMakeSoundPlayer"), nullptr);

    std::vector<std::string> asked;
    ModuleSoundPlayer player(QStringLiteral(QUANTELO_SOUND_MODULE), [&asked](const std::string& resource) {
        asked.push_back(resource);
        return std::string{};
    });
    testing::internal::CaptureStderr();
    player.play("order");
    player.play("order");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(asked, std::vector<std::string>{"order"});
    EXPECT_NE(said.find("Sound \"order\" skipped"), std::string::npos) << said;
    EXPECT_EQ(said.find("Sounds are off"), std::string::npos) << said;
}

// Without its module the terminal runs on without sounds: one console line,
// however many sounds are asked for, and no file is looked up.
TEST(ModuleSoundPlayerTest, WithoutTheModuleNoSoundPlaysAndThatIsSaidOnce) {
    int asked = 0;
    ModuleSoundPlayer player(QStringLiteral("/nonexistent/quantelo-sound.so"), [&asked](const std::string&) {
        ++asked;
        return std::string{};
    });
    testing::internal::CaptureStderr();
    player.play("order");
    player.play("intro");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(asked, 0);
    EXPECT_NE(said.find("Sounds are off: the sound module did not load"), std::string::npos) << said;
    EXPECT_EQ(said.find("Sounds are off"), said.rfind("Sounds are off")) << "said once";
}

} // namespace
} // namespace quantelo
