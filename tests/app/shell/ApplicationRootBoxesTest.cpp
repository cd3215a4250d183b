// The message boxes' environment is the run's root's: two roots in one
// process each hand their panels the one over their own settings and window.
#include "ShellTestSupport.h"

#include "controls/buttons/Alert.h"
#include "session/Session.h"
#include "settings/Settings.h"
#include "settings/SettingsAlertEnvironment.h"
#include "shell/ApplicationRoot.h"
#include "workspace/PanelContext.h"

#include <QCheckBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

namespace quantelo {
namespace {

ApplicationRoot::Options boxesOverSettings() {
    ApplicationRoot::Options options = ApplicationRoot::Options::composedElsewhere();
    options.boxesFollowSettings = true;
    return options;
}

TEST(ApplicationRootBoxesTest, EachRootsBoxesWriteItsOwnSettingsAndOpenOverItsOwnWindow) {
    test::shellApplication();
    test::ShellSandbox sandbox;
    std::filesystem::create_directories(sandbox.data());
    Session firstSession;
    Session secondSession;
    Session plainSession;
    ApplicationRoot first(firstSession, boxesOverSettings());
    ApplicationRoot second(secondSession, boxesOverSettings());
    // A test's root hands its panels no environment: their boxes play and
    // write nothing.
    ApplicationRoot plain(plainSession, ApplicationRoot::Options::composedElsewhere());
    EXPECT_EQ(plain.alertEnvironment(), nullptr);
    EXPECT_EQ(plain.panelContext().alertEnvironment, nullptr);

    const auto& firstBoxes = first.panelContext().alertEnvironment;
    const auto& secondBoxes = second.panelContext().alertEnvironment;
    ASSERT_TRUE(firstBoxes && secondBoxes);
    EXPECT_EQ(firstBoxes.get(), first.alertEnvironment());
    EXPECT_NE(firstBoxes, secondBoxes);

    // The do-not-show-again box of a panel of the first root turns off the
    // first root's setting only.
    ASSERT_TRUE(first.settings().confirmOrderCancelation && second.settings().confirmOrderCancelation);
    Alert box(AlertStyle::confirmationStyle, firstBoxes);
    box.propertykey = "general.settings.confirm.OrderCancelation";
    box.checkBox->setVisible(true);
    box.checkBox->click();
    EXPECT_FALSE(first.settings().confirmOrderCancelation);
    EXPECT_TRUE(second.settings().confirmOrderCancelation);

    // Each root's boxes open over the window its shell named, none before.
    EXPECT_EQ(firstBoxes->defaultPresenter(), nullptr);
    QWidget firstWindow;
    QWidget secondWindow;
    first.alertEnvironment()->setPresenter([&firstWindow] { return &firstWindow; });
    second.alertEnvironment()->setPresenter([&secondWindow] { return &secondWindow; });
    EXPECT_EQ(firstBoxes->defaultPresenter(), &firstWindow);
    EXPECT_EQ(secondBoxes->defaultPresenter(), &secondWindow);
}

} // namespace
} // namespace quantelo
