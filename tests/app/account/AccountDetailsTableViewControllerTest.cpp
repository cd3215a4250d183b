// The account details panel over a data cache: the selector, the toolbar and
// the asset pop-up by the accounts on offer, the asset titles, the account
// and asset choices, the refreshes, the empty view, the settings list, the
// context menu and a restored panel.

#include "AccountDetailsTestSupport.h"

#include "account/AccountDetailsTableViewController.h"
#include "cache/StoreNotification.h"
#include "controls/inputs/KXPopUpButton.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "tables/engine/view/QuickTable.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/PanelRegistry.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using Panel = AccountDetailsTableViewController;

// The titles come back in the pop-up's own item order, so comparing them with a literal list
// checks the sorting as well as the content. A pop-up without items gives an empty list.
QStringList popupTitles(const Panel& panel) {
    QStringList titles;
    for (int i = 0; i < panel.popupButton()->count(); ++i) {
        titles.push_back(panel.popupButton()->itemText(i));
    }
    return titles;
}

// Compares addresses, not names or values: only the very property object the panel or table holds
// counts as found.
bool hasProperty(const DynPropertyList& properties, const DynProperty* wanted) {
    return std::any_of(properties.begin(), properties.end(),
                       [wanted](const auto& property) { return property.get() == wanted; });
}

class AccountDetailsTableViewControllerTest : public ::testing::Test {
protected:
    // Accounts go into the cache before this call, and the account ID is set before the view
    // loads, so loading already starts from the wanted account. An ID the cache lacks still gives
    // a panel, one whose adapter has no account. The caller owns the panel and must let it go
    // before the fixture's world, which a local in the test body does.
    std::unique_ptr<Panel> openPanel(std::int64_t accountID) {
        auto panel = std::make_unique<Panel>(world.context);
        panel->isNewController = true;
        panel->selectedAccountID = accountID;
        panel->loadViewIfNeeded();
        panel->resize(360, 500);
        world.drain();
        return panel;
    }
    // Asset IDs derive from the account ID: account 1 with USD and EUR gets assets 11 and 12, the
    // keys the refresh test uses. More than ten currencies would run into the next account's
    // range, as an eleventh asset of account 1 would be 21, the first of account 2.
    std::shared_ptr<Account> multiAsset(std::int64_t id, std::vector<std::string> currencies) {
        std::vector<std::shared_ptr<AssetAccount>> assets;
        std::int64_t assetID = id * 10;
        for (const auto& currency : currencies) {
            assets.push_back(test::accountDetailsAsset(++assetID, currency));
        }
        return test::AccountDetailsWorld::account(id, std::move(assets), AccountType::multiAsset);
    }
    // Numbers its one asset as multiAsset does, so account 4 holds asset 41, but leaves the
    // account type to the helper's default.
    std::shared_ptr<Account> singleAsset(std::int64_t id) {
        return test::AccountDetailsWorld::account(id, {test::accountDetailsAsset(id * 10 + 1, "USD")});
    }

    // GoogleTest builds a new fixture for every test, so stored accounts never leak from one test
    // to the next. Within a test they add up.
    test::AccountDetailsWorld world;
};

// The selector depends on how many accounts there are, the pop-up on whether the shown account is
// multi-asset. The toolbar is expected as soon as either of them shows, which is why only the
// first case has none.
TEST_F(AccountDetailsTableViewControllerTest, TheToolbarFollowsTheAccountsOnOffer) {
    struct Case {
        const char* name;
        std::function<void(test::AccountDetailsWorld&)> accounts;
        // ID of the account the panel opens with. It must be one that the case stores, since the
        // loop expects the panel to keep it.
        std::int64_t shown;
        bool selectorShown;
        bool popupShown;
        bool toolbarShown;
    };
    const Case cases[] = {
        {"one single-asset account", [this](test::AccountDetailsWorld& w) { w.store(singleAsset(1)); }, 1,
         false, false, false},
        {"one multi-asset account of two assets",
         [this](test::AccountDetailsWorld& w) {
             w.store(multiAsset(1, {"USD", "EUR"}));
         },
         1, false, true, true},
        {"several accounts, a single-asset one shown",
         [this](test::AccountDetailsWorld& w) {
             w.store(singleAsset(1));
             w.store(multiAsset(2, {"USD", "EUR"}));
         },
         1, true, false, true},
        {"several accounts, a multi-asset one shown",
         [this](test::AccountDetailsWorld& w) {
             w.store(singleAsset(1));
             w.store(multiAsset(2, {"USD", "EUR"}));
         },
         2, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world. Clearing it makes the number of accounts on offer depend on
        // the current case alone, whatever the order of the table.
        world.cache->accountsDictionary.removeAll();
        c.accounts(world);
        const auto panel = openPanel(c.shown);
        EXPECT_EQ(panel->selectedAccountID, c.shown);
        EXPECT_EQ(panel->selectorShown(), c.selectorShown);
        // isHidden reads the widget's own flag, so this holds even while the parents are not on
        // screen, where isVisible would be false for every case.
        EXPECT_EQ(!panel->selectAccountView()->isHidden(), c.selectorShown);
        EXPECT_EQ(panel->popupShown(), c.popupShown);
        EXPECT_EQ(!panel->popupButton()->isHidden(), c.popupShown);
        EXPECT_EQ(panel->toolBar()->toolBarShown(), c.toolbarShown);
        ASSERT_TRUE(panel->linkControl());
        // The account link comes and goes with the selector, both in the style mask and in the
        // allow flag. The instrument link is expected in no case.
        EXPECT_EQ(panel->linkControl()->styleMask.contains(LinkStyleMask::accountLink), c.selectorShown);
        EXPECT_FALSE(panel->linkControl()->styleMask.contains(LinkStyleMask::instrumentLink));
        EXPECT_EQ(panel->linkControl()->allowAccountLink, c.selectorShown);
        // The show-toolbar setting only beside a shown selector.
        EXPECT_EQ(hasProperty(panel->getProperties(), panel->toolBar()->showToolBarDynProperty().get()),
                  c.selectorShown);
    }
}

TEST_F(AccountDetailsTableViewControllerTest, AssetTitlesAreSortedAndReplacedByTheNextAccount) {
    // These titles need a comparison that ignores case and reads digits as numbers. Plain text
    // order would put "Asset 10" before "asset 2", because the character 1 sorts before 2.
    world.store(multiAsset(1, {"Asset 10", "asset 2", "Asset 1"}));
    world.store(multiAsset(2, {"USD", "EUR"}));
    auto typeless = multiAsset(3, {"GBP", "CHF"});
    // Only a copy loses its type. It then replaces the original both in the map and as the current
    // asset, so the two places agree on one record.
    auto noType = std::make_shared<AssetAccount>(*typeless->currentAsset);
    noType->assetType = nullptr;
    typeless->assetAccounts[noType->assetID] = noType;
    typeless->currentAsset = noType;
    world.store(typeless);
    world.store(singleAsset(4));
    auto withoutCurrent = multiAsset(5, {"USD", "EUR"});
    // The map keeps both assets; only the current one is missing. That alone must be enough for
    // the panel to refuse the account.
    withoutCurrent->currentAsset = nullptr;
    world.store(withoutCurrent);

    const auto panel = openPanel(1);
    EXPECT_EQ(popupTitles(*panel), (QStringList{"Asset 1", "asset 2", "Asset 10"}));
    EXPECT_EQ(panel->popupTitle(), "Asset 10") << "the current asset is the first one made";

    panel->accountSelected(world.context.lookups.account(2), true);
    world.drain();
    // EUR comes first though USD was stored first, and no title of account 1 is left over.
    EXPECT_EQ(popupTitles(*panel), (QStringList{"EUR", "USD"}));
    EXPECT_FALSE(panel->popupButton()->isHidden());

    // A current asset without a type: the literal title.
    panel->accountSelected(world.context.lookups.account(3), true);
    world.drain();
    EXPECT_EQ(panel->popupTitle(), "errorType");
    // The asset without a type gets no item, so the title shown here is not among the pop-up's
    // choices.
    EXPECT_EQ(popupTitles(*panel), (QStringList{"CHF"}));

    // An account without a current asset changes nothing.
    panel->accountSelected(world.context.lookups.account(5), true);
    world.drain();
    EXPECT_EQ(panel->selectedAccountID, 3);
    EXPECT_EQ(panel->popupTitle(), "errorType");

    panel->accountSelected(world.context.lookups.account(4), true);
    world.drain();
    // A single-asset account empties the pop-up as well as hiding it, so no CHF from account 3
    // stays behind.
    EXPECT_TRUE(popupTitles(*panel).isEmpty());
    EXPECT_TRUE(panel->popupButton()->isHidden());
    EXPECT_EQ(panel->selectedAccountID, 4);
}

TEST_F(AccountDetailsTableViewControllerTest, ALinkedWorkspaceDisablesTheSelector) {
    auto main = singleAsset(1);
    main->rules.allowAccountLinkedWorkspace = true;
    // The rule sits on the main user's account alone; account 2 does not have it. The second
    // account is there because a lone account would hide the selector, leaving nothing to find
    // disabled.
    world.cache->setMainUsersAccount(world.store(main));
    world.store(singleAsset(2));
    const auto panel = openPanel(1);
    EXPECT_TRUE(panel->selectorShown());
    EXPECT_FALSE(panel->selectAccountView()->isEnabled());
    EXPECT_FALSE(panel->selectAccountView()->textEdit->isEnabled());
}

TEST_F(AccountDetailsTableViewControllerTest, TheChosenAssetAndTheRefreshesShowTheNewestRecords) {
    auto account = multiAsset(1, {"USD", "EUR"});
    account->dailyLossLimit = 500;
    // The map holds pointers to const records, hence the cast. The balances are changed before the
    // account is stored and shown. USD (11) is the current asset, so 100 is the balance expected
    // first.
    std::const_pointer_cast<AssetAccount>(account->assetAccounts.at(11))->balance = 100;
    std::const_pointer_cast<AssetAccount>(account->assetAccounts.at(12))->balance = 200;
    world.store(account);
    const auto panel = openPanel(1);
    const auto& adapter = *panel->adapter();
    // Reads the row anew at every call, so one lambda serves all the later checks. A row without a
    // value gives -1, which matches none of the expected balances.
    const auto balance = [&adapter] { return adapter.balanceRowItem->value()->realValue().value_or(-1); };
    EXPECT_NEAR(balance(), 100, 1e-6);
    // The risk limits are placed once the posted values are in.
    const auto riskGroup = std::find_if(
        panel->quickTable()->tableGroups().begin(), panel->quickTable()->tableGroups().end(),
        [](const TableGroup& group) {
            return group.name.toStdString() == localized("panel.accountDetails.Groups.5.RiskManagement");
        });
    // Ends the test if the group is absent, since the next check dereferences the iterator.
    ASSERT_NE(riskGroup, panel->quickTable()->tableGroups().end());
    EXPECT_TRUE(std::any_of(riskGroup->objects.begin(), riskGroup->objects.end(),
                            [&adapter](const auto& row) { return row == adapter.dailyLossLimitRowItem; }));

    // The pop-up's EUR, then a newer EUR record with a profit notification.
    panel->didSelectItem(panel->popupButton()->findText("EUR"));
    world.drain();
    EXPECT_NEAR(balance(), 200, 1e-6);
    // The copy still has USD as its current asset and shares the USD record; only entry 12 is new.
    // Seeing 250 therefore means the panel kept the EUR choice and looked that asset up in the
    // newest account.
    auto newer = std::make_shared<Account>(*account);
    auto eur = std::make_shared<AssetAccount>(*account->assetAccounts.at(12));
    eur->balance = 250;
    eur->grossPL = 40;
    newer->assetAccounts[12] = eur;
    world.store(newer);
    // No drain follows, so the rows must already hold the new values when post returns.
    world.context.notifications->post(SessionNotification::profitsUpdated());
    EXPECT_NEAR(balance(), 250, 1e-6);
    EXPECT_NEAR(adapter.openGrossRowItem->value()->realValue().value_or(0), 40, 1e-6);

    // An unknown title is ignored.
    panel->popupButton()->addItem("XAU");
    panel->didSelectItem(panel->popupButton()->findText("XAU"));
    world.drain();
    EXPECT_NEAR(balance(), 250, 1e-6);
    // Compares pointers: the adapter must still hold the very record stored last, not an equal
    // copy.
    EXPECT_EQ(adapter.assetAccount, eur);
}

TEST_F(AccountDetailsTableViewControllerTest, NotificationsBeforeAnAccountAndAnEmptyTable) {
    // No account on offer: the notifications find no account to refresh.
    const auto panel = openPanel(9);
    EXPECT_FALSE(panel->adapter()->account);
    for (const std::string& name : {SessionNotification::profitsUpdated(), StoreNotification::accountUpdate(),
                                    StoreNotification::customAccountDataAvailable()}) {
        world.context.notifications->post(name);
    }
    world.drain();
    EXPECT_FALSE(panel->adapter()->account);
    EXPECT_TRUE(panel->quickTable()->tableGroups().empty());

    // An account whose rows all belong to the external risk system and
    // that has none of its fields: no group, the empty text shows.
    auto external = singleAsset(2);
    external->rules.functionExtRisk = true;
    panel->accountSelected(world.store(external), true);
    world.drain();
    EXPECT_TRUE(panel->quickTable()->tableGroups().empty());
    EXPECT_FALSE(panel->quickTable()->emptyContentIsHidden());
    const auto* label = panel->quickTable()->emptyContentView()->findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text().toStdString(), localized("panel.emptyText"));
    // If the lookup handed back the key for a missing text, the check above would pass on both
    // sides. This one makes sure that a real text is shown.
    EXPECT_NE(label->text().toStdString(), "panel.emptyText");
}

TEST_F(AccountDetailsTableViewControllerTest, SettingsListRowsAndTheContextMenuOpensSettings) {
    world.store(singleAsset(1));
    world.store(singleAsset(2));
    const auto panel = openPanel(1);
    const DynPropertyList properties = panel->getProperties();
    const QuickTable& table = *panel->quickTable();
    // The table owns these four settings, but the panel's list must leave them out. The casts give
    // the differing property types one common pointer type for the loop.
    for (const DynProperty* removed :
         {static_cast<const DynProperty*>(table.selectedRowDynProperty.get()),
          static_cast<const DynProperty*>(table.columnsHeaderColorsDynProperty.get()),
          static_cast<const DynProperty*>(table.rightClickColorsDynProperty.get()),
          static_cast<const DynProperty*>(table.totalColorsDynProperty.get())}) {
        EXPECT_FALSE(hasProperty(properties, removed));
    }
    // The rows' own settings follow the table's, one list per row.
    const auto rowSettings = panel->adapter()->balanceRowItem->line()->getProperties();
    EXPECT_GT(properties.size(), panel->adapter()->propertyHolders.size());
    ASSERT_TRUE(panel->groupPriorities());
    EXPECT_EQ(panel->groupPriorities()->at(EPropertyGroupID::view), 1000);
    EXPECT_EQ(panel->groupPriorities()->at(EPropertyGroupID::row), 997);

    // Switching a row off regroups without it.
    panel->adapter()->balanceRowItem->line()->visibilityChecked(false);
    // The groups are read after the switch, because a reference taken earlier could point into
    // groups that the regrouping has replaced.
    const auto& general = table.tableGroups().front();
    EXPECT_TRUE(std::none_of(general.objects.begin(), general.objects.end(),
                             [&panel](const auto& row) { return row == panel->adapter()->balanceRowItem; }));

    ASSERT_TRUE(panel->contextMenu());
    // The count is asserted first, since front on an empty list would be undefined.
    ASSERT_EQ(panel->contextMenu()->actions().size(), 1);
    EXPECT_EQ(panel->contextMenu()->actions().front()->text(), panel->settingsMenuItem()->text());
}

// The account survives saving, the asset choice does not: the panel is saved while showing EUR,
// yet comes back with USD, the account's current asset.
TEST_F(AccountDetailsTableViewControllerTest, ARestoredPanelShowsTheCurrentAssetOfItsAccount) {
    world.store(multiAsset(1, {"USD", "EUR"}));
    PanelRegistry registry;
    ASSERT_TRUE(Panel::registerIn(registry));
    nlohmann::ordered_json saved;
    {
        // The inner scope destroys the first panel before decoding, so the restored one can draw
        // only on the saved JSON and the cache.
        const auto panel = openPanel(1);
        panel->didSelectItem(panel->popupButton()->findText("EUR"));
        world.drain();
        EXPECT_EQ(panel->popupTitle(), "EUR");
        saved = panel->encoded();
    }
    const auto* factory = registry.factory(Panel::kRegistryName);
    ASSERT_TRUE(factory && factory->decode);
    // Going through text shows that the saved state survives being written out and read back, and
    // turns the ordered JSON into the plain kind passed to decode.
    auto restored = factory->decode(world.context, nlohmann::json::parse(saved.dump()));
    ASSERT_TRUE(restored);
    // Only borrowed: restored keeps the ownership and must outlive this pointer.
    auto* panel = dynamic_cast<Panel*>(restored.get());
    ASSERT_TRUE(panel);
    panel->loadViewIfNeeded();
    world.drain();
    panel->showCurrentAssetTitle();
    EXPECT_EQ(panel->selectedAccountID, 1);
    EXPECT_EQ(panel->popupTitle(), "USD");
    EXPECT_EQ(panel->adapter()->assetAccount, world.context.lookups.account(1)->currentAsset);
}

} // namespace
} // namespace quantelo
