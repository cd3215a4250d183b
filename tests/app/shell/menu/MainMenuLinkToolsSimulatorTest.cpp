// End to end over the demo platform: the broker's link tools reach the menu
// bar by their tabs (More and Help in More, Tools in Tools, the broker's own
// "Research" tab as a menu of its own after More), and only web addresses
// open: the research notes in the terminal's tool panel, the blog in the
// browser, the script and file tools nowhere.

#include "shell/menu/MainMenuManager.h"

#include "../ShellTestSupport.h"
#include "support/SimulatorFixture.h"
#include "support/TestSession.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "services/ExternalLinkBox.h"
#include "session/Session.h"
#include "shell/ApplicationRoot.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

QAction* itemTitled(const QMenu& menu, const QString& title) {
    for (QAction* item : menu.actions()) {
        if (item->text() == title && item->isVisible()) {
            return item;
        }
    }
    return nullptr;
}

class MainMenuLinkToolsSimulatorTest : public test::SimulatorFixture {
protected:
    void SetUp() override {
        test::shellApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        AppLocale::setLanguage(AppLocale::English);
        SimulatorFixture::SetUp();
    }
    void TearDown() override { SimulatorFixture::TearDown(); }

    test::ShellSandbox sandbox_;
};

TEST_F(MainMenuLinkToolsSimulatorTest, TheDemoToolsGoToTheirMenusAndOnlyWebAddressesOpen) {
    startSimulator(test::scenario("demo.json"));
    ApplicationRoot root(test::session());
    ASSERT_NO_FATAL_FAILURE(logOn("demo", "menu-link-tools-test"));
    const std::shared_ptr<ExternalLinkBox> box = test::session().externalLinkBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(
        waitFor([&] { return box->linkNoneTools().size() == 6 && box->linkTokenLangTools().size() == 1; }));

    std::vector<QString> browsed;
    std::vector<std::pair<std::string, QString>> internal;
    MainMenuManager::Hooks hooks;
    // The shell's own lists: tools with token and language, then the plain ones.
    hooks.linkTools = [box] {
        std::vector<std::shared_ptr<const LinkTool>> tools;
        for (const auto& tool : box->linkTokenLangTools()) {
            tools.push_back(tool);
        }
        for (const auto& tool : box->linkNoneTools()) {
            tools.push_back(tool);
        }
        return tools;
    };
    hooks.linkContext = [box] { return box->linkContext(); };
    hooks.openUrl = [&browsed](const QUrl& url) { browsed.push_back(url.toString()); };
    hooks.openInternalTool = [&internal](const std::string& title, const QUrl& url) {
        internal.emplace_back(title, url.toString());
    };
    hooks.notifications = root.notifications();
    MainMenuManager menu(&root.registry(), std::move(hooks));
    QMenuBar bar;
    menu.fill(bar);
    menu.updateLinkTools();

    // The broker's own tab: one menu, right after More.
    ASSERT_EQ(menu.customTabMenus().size(), 1u);
    QMenu* research = menu.customTabMenus().front();
    EXPECT_EQ(research->title(), QStringLiteral("Research"));
    const std::vector<QMenu*> menus = menu.menus();
    const auto more = std::find(menus.begin(), menus.end(), menu.moreMenu());
    ASSERT_NE(more, menus.end());
    ASSERT_NE(more + 1, menus.end());
    EXPECT_EQ(*(more + 1), research);

    QAction* notes = itemTitled(*research, QStringLiteral("Research notes"));
    ASSERT_NE(notes, nullptr);
    notes->trigger();
    ASSERT_EQ(internal.size(), 1u);
    EXPECT_EQ(internal[0].first, "Research notes");
    EXPECT_EQ(internal[0].second, QStringLiteral("https://research.broker.example/notes"));

    struct Row {
        QMenu* menu;
        const char* title;
        std::vector<QString> browsed; // what the browser was asked to open, after the click
    };
    const std::vector<Row> rows = {
        {menu.moreMenu(), "Broker blog", {QStringLiteral("https://blog.broker.example/")}},
        {menu.moreMenu(), "User guide", {QStringLiteral("https://help.broker.example/guide")}},
        {menu.toolsMenu(), "Quick script", {}},
        {menu.moreMenu(), "Local notes", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        browsed.clear();
        QAction* item = itemTitled(*row.menu, QString::fromUtf8(row.title));
        if (item != nullptr) {
            item->trigger();
        }
        EXPECT_EQ(browsed, row.browsed);
    }
    // Neither refused tool reached the tool panel.
    EXPECT_EQ(internal.size(), 1u);
}

} // namespace
} // namespace quantelo
