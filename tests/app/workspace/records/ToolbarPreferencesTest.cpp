/*
 * Exercises the toolbar's choice of account and asset, and the ids given to saved panels. An
 * account can come from the link, the toolbar's own id, a setting or the primary account, and an
 * account rule can override the stored link. The tests fill a PanelSession with accounts, set the
 * toolbar's fields directly and then ask for the effective value, passing in the session's cache.
 * Moving the account can also post a notification, which arrives only after the session's main
 * queue has been drained.
 */
#include "workspace/records/ToolbarPreferences.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "settings/Settings.h"
#include "support/NotificationRecorder.h"
#include "workspace/records/WindowObject.h"

#include "../PanelTestSupport.h"
#include "workspace/panel/PanelRegistry.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

// Each test gets a new session. The tests that loop over cases build another one per case, so
// accounts added for one case do not count in the next.
class ToolbarPreferencesTest : public ::testing::Test {
protected:
    test::PanelSession session;
};

// A stored link is not enough on its own: with one account it is reported as off, with two as on.
// The workspace rule switches the link on even with one account and nothing stored.
TEST_F(ToolbarPreferencesTest, TheEffectiveLinkNeedsTwoAccountsUnlessTheRuleLinksTheWorkspace) {
    struct Case {
        const char* what;
        bool stored;
        int accounts;
        bool linkedWorkspaceRule;
        bool expected;
    };
    const Case cases[] = {
        {"stored, one account", true, 1, false, false},
        {"stored, two accounts", true, 2, false, true},
        {"not stored, two accounts", false, 2, false, false},
        {"rule on, not stored, one account", false, 1, true, true},
    };
    for (const Case& c : cases) {
        test::PanelSession data;
        data.addAccount(1, true, c.linkedWorkspaceRule);
        if (c.accounts == 2) {
            data.addAccount(2);
        }
        ToolbarPreferences toolbar;
        toolbar.storedLinkActive = c.stored;
        EXPECT_EQ(toolbar.linkActive(&data.cache()), c.expected) << c.what;
    }
}

// The toolbar starts at account 3 and is asked to move to 5. With the rule on, or with the link
// off, it moves only when forced; with a stored link and no rule it moves freely. A forced move
// with the link off changes the account but posts nothing.
TEST_F(ToolbarPreferencesTest, SetWidgetAccountIDMovesOnlyWhenLinkedOrForcedAndPostsOnChange) {
    struct Case {
        const char* what;
        bool linkedWorkspaceRule;
        bool stored;
        std::int64_t value;
        bool force;
        std::int64_t expected;
        bool posted;
    };
    const Case cases[] = {
        {"rule on, not forced", true, false, 5, false, 3, false},
        {"rule on, forced", true, false, 5, true, 5, true},
        {"link off, not forced", false, false, 5, false, 3, false},
        {"link off, forced", false, false, 5, true, 5, false},
        {"link on, not forced", false, true, 5, false, 5, true},
        {"same value, forced", true, true, 3, true, 3, false},
    };
    for (const Case& c : cases) {
        test::PanelSession data;
        data.addAccount(1, true, c.linkedWorkspaceRule);
        data.addAccount(2);
        ToolbarPreferences toolbar;
        toolbar.widgetAccountID = 3;
        toolbar.storedLinkActive = c.stored;
        // Has to exist before the call, since it records only what is posted while it is
        // listening.
        test::NotificationRecorder posted({accountLinkChangedNotification});
        toolbar.setWidgetAccountID(c.value, c.force, &data.cache(), NotificationCenter::defaultCenter());
        // The notification waits in the session's main queue, so the count would be read too early
        // without this step.
        data.main->drain();
        EXPECT_EQ(toolbar.widgetAccountID, c.expected) << c.what;
        EXPECT_EQ(posted.received.size(), c.posted ? 1u : 0u) << c.what;
    }
}

// Sources are tried in the order given. The setting names account 99, which does not exist, so the
// primary account 1 is found instead and its id is written back to the setting.
TEST_F(ToolbarPreferencesTest, WidgetAccountRepairsAStaleTradingAccountSetting) {
    session.addAccount(1, true);
    session.addAccount(2);
    const std::shared_ptr<Settings> settings = Settings::makeForTesting();
    settings->pTradingAccountId = 99;
    ToolbarPreferences toolbar;
    const std::shared_ptr<const Account> found = toolbar.widgetAccount(
        {LocalAccountType::tradingSetting, LocalAccountType::primary}, &session.cache(), settings.get());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->accountID, 1);
    EXPECT_EQ(settings->pTradingAccountId, std::optional<std::int64_t>(1));

    // The link source yields nothing while the link is off; the widget source does.
    toolbar.widgetAccountID = 2;
    // Account 2 exists and is the toolbar's own, so the empty result comes from the link being off
    // and not from a missing account.
    EXPECT_FALSE(toolbar.widgetAccount({LocalAccountType::link}, &session.cache()));
    EXPECT_EQ(toolbar.widgetAccount({LocalAccountType::link, LocalAccountType::widget}, &session.cache())
                  ->accountID,
              2);
}

// With a single asset the stored assetID has no say: 77 is set, but asset 10 is returned. Once the
// account also has asset 77, the id decides.
TEST_F(ToolbarPreferencesTest, SelectedAssetOfAnAccountWithOneAssetIgnoresAssetID) {
    auto account = std::make_shared<Account>();
    account->accountID = 4;
    auto only = std::make_shared<AssetAccount>();
    only->assetID = 10;
    account->assetAccounts[10] = only;
    session.cache().accountsDictionary.setValue(account, 4);
    ToolbarPreferences toolbar;
    toolbar.widgetAccountID = 4;
    toolbar.assetID = 77;
    EXPECT_EQ(toolbar.selectedAsset(&session.cache()), only);

    auto second = std::make_shared<AssetAccount>();
    second->assetID = 77;
    // The account is copied before the second asset is added, and the copy then replaces the
    // original under key 4. The toolbar keeps the same ids and still sees the new asset.
    auto two = std::make_shared<Account>(*account);
    two->assetAccounts[77] = second;
    session.cache().accountsDictionary.setValue(two, 4);
    EXPECT_EQ(toolbar.selectedAsset(&session.cache()), second);
}

// The counter starts at 4 and holds the next free id. The unnamed panel is saved between the other
// two, so the second named one getting 5 and not 6 shows that no number was used up.
TEST_F(ToolbarPreferencesTest, RecordedPanelsGetConsecutiveIdsAndAnUnnamedOneLeavesTheCounter) {
    test::WorkspaceFolders folders;
    test::FakePanel first("ChartPanelViewController");
    test::FakePanel second("WatchListTableViewController");
    test::FakePanel unnamed("");
    WorkspaceManager& manager = session.manager();
    manager.maxID = 4;
    WindowObject a, b, c;
    saveController(a, first, manager, folders.workspace().string());
    saveController(c, unnamed, manager, folders.workspace().string());
    saveController(b, second, manager, folders.workspace().string());
    EXPECT_EQ(a.id, 4);
    EXPECT_EQ(first.id, 4);
    EXPECT_EQ(b.id, 5);
    EXPECT_EQ(c.id, -1);
    EXPECT_EQ(unnamed.id, -1);
    EXPECT_EQ(manager.maxID, 6);
    // The file name is made of the panel's name and the id it has just been given, so the id must
    // be assigned before the file is written.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(folders.workspace() / "WatchListTableViewController(5).json"));
}

} // namespace
} // namespace quantelo
