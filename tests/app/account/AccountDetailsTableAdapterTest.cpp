// The account details adapter: its catalogue of rows and groups, the rebuild
// that places the rows by account, branding and the user's hidden rows, and
// the values of the rows in their formats.

#include "AccountDetailsTestSupport.h"

#include "foundation/locale/LanguageSwitch.h"
#include "instruments/InstrumentTypeLimit.h"
#include "platform/BundleResources.h"
#include "support/TestPaths.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "tables/engine/view/TableGroup.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using Adapter = AccountDetailsTableAdapter;
using F = AccountDetailsInfoData;
using test::AccountDetailsLayout;

// Empty when the row has no text at all, which the tests keep apart from a row that shows a
// fallback text.
std::optional<std::string> shownText(const std::shared_ptr<DualRowItem>& row) {
    return row->value()->stringValue();
}

// Flattens the settings list to strings: a row gives its key, any other holder gives "|". Two
// rows, a separator and a row read as key, key, "|", key, so separators can be counted like keys.
std::vector<std::string> holderKeys(const Adapter& adapter) {
    std::vector<std::string> keys;
    for (const auto& holder : adapter.propertyHolders) {
        if (const auto* line = std::get_if<std::shared_ptr<DualRow>>(&holder)) {
            keys.push_back((*line)->key);
        } else {
            keys.push_back("|");
        }
    }
    return keys;
}

// Looks a group up by its translated title, since the layout carries titles and not keys. Null
// means the group was not listed. The result points into the layout, so it may be used no longer
// than the layout lives; a temporary layout will do within one expression.
const std::vector<std::string>* groupRows(const AccountDetailsLayout& layout, const std::string& titleKey) {
    const std::string title = localized(titleKey);
    for (const auto& [name, rows] : layout) {
        if (name == title) {
            return &rows;
        }
    }
    return nullptr;
}

// A group that is not listed contains nothing. An expectation that a row is absent therefore also
// holds when its whole group is absent, which is why several cases assert the group first.
bool contains(const std::vector<std::string>* rows, const std::string& key) {
    return rows != nullptr && std::find(rows->begin(), rows->end(), key) != rows->end();
}

constexpr const char* kGeneral = "panel.accountDetails.Groups.1.General";
constexpr const char* kMargin = "panel.accountDetails.Groups.2.Margin";
constexpr const char* kActivity = "panel.accountDetails.Groups.3.AccountActivity";
constexpr const char* kToday = "panel.accountDetails.Groups.4.TodayResults";
constexpr const char* kRisk = "panel.accountDetails.Groups.5.RiskManagement";
constexpr const char* kOutsideRisk = "panel.accountDetails.Groups.7.AccountDetails";
constexpr const char* kCash = "panel.accountDetails.Groups.11.CashAndBuyingPower";

// Checks the adapter as constructed, before any account is set: the rows exist with their keys and
// captions, while the groups, the settings list and the dictionary are still empty.
TEST(AccountDetailsTableAdapterTest, ANewAdapterHoldsTheCatalogueAndTenOpenTitledEmptyGroups) {
    test::AccountDetailsWorld world;
    test::AccountDetailsRowOwner owner;
    const auto adapter = world.adapter(owner);

    ASSERT_EQ(Adapter::catalogue().size(), 63u);
    // Collects the keys without duplicates. Its size is compared with the 63 entries after the
    // loop, so two entries sharing a key would leave it at 62 or less.
    std::set<std::string> keys;
    std::vector<std::string> captionDescribed;
    std::vector<std::string> undescribed;
    for (const auto& entry : Adapter::catalogue()) {
        // The catalogue stores pointers to members, so one loop reaches every fixed row of this
        // adapter, and a row that was never created is reported by its caption key.
        const auto& row = (*adapter).*entry.field;
        ASSERT_TRUE(row) << entry.captionKey;
        const DualRow& line = *row->line();
        // Keyed by the caption key itself, captioned by its text.
        EXPECT_EQ(line.key, entry.captionKey);
        EXPECT_EQ(line.name, localized(entry.captionKey));
        keys.insert(line.key);
        // The one row with a short name of its own; for the others the short name has to repeat
        // the caption.
        if (row == adapter->initMarginWithoutWaivedRowItem) {
            EXPECT_EQ(line.shortName, localized("panel.accounts.short.MarginWithoutWaived"));
            EXPECT_NE(line.shortName, line.name);
        } else {
            EXPECT_EQ(line.shortName, line.name) << line.key;
        }
        // A row without any overview becomes "x" here, passes this branch and then differs from
        // its name, so it lands in neither list. An overview that is present but empty counts as
        // undescribed.
        if (line.overview.value_or("x").empty()) {
            undescribed.push_back(line.key);
        } else if (line.overview == line.name) {
            captionDescribed.push_back(line.key);
        }
    }
    EXPECT_EQ(keys.size(), 63u) << "two fixed rows share a key";
    // The lists are filled in catalogue order, so moving one of these rows within the catalogue
    // changes the expected order as well.
    EXPECT_EQ(captionDescribed,
              (std::vector<std::string>{"panel.accounts.BuyingPower", "panel.accounts.givenLeverage",
                                        "panel.accounts.BlockedForStocksNew", "panel.accounts.stocksOrderReq",
                                        "panel.accounts.CurrentStatus"}));
    EXPECT_EQ(undescribed, (std::vector<std::string>{
                               "panel.accounts.accountDetails.RiskManagement.DayTraderPatternProtection",
                               "panel.accounts.accountDetails.RiskManagement.AvailableDayTrades"}));
    // These two rows have similar names, and this pins which key belongs to which.
    EXPECT_EQ(adapter->beforeWarnMarginRowItem->line()->key, "panel.accounts.BeforeWarnMargin");
    EXPECT_EQ(adapter->warningMarginRowItem->line()->key, "panel.accounts.MarginWarning");

    ASSERT_EQ(Adapter::groupTitles().size(), 10u);
    for (const auto& entry : Adapter::groupTitles()) {
        const TableGroup& group = (*adapter).*entry.group;
        EXPECT_TRUE(group.isOpen);
        EXPECT_TRUE(group.objects.empty());
        EXPECT_EQ(group.name.toStdString(), localized(entry.titleKey));
        // A text without a translation comes back as its key, so a title equal to its key means
        // that the string table lacks it.
        EXPECT_NE(group.name.toStdString(), entry.titleKey) << "no English title";
    }
    EXPECT_FALSE(adapter->account);
    EXPECT_FALSE(adapter->assetAccount);
    EXPECT_TRUE(adapter->customDataRowItems.empty());
    EXPECT_TRUE(adapter->propertyHolders.empty());
    EXPECT_TRUE(adapter->accountRowItemsDictionary.empty());
    EXPECT_TRUE(adapter->arrayRowItems.empty());

    // Two right-aligned columns, name then value.
    const auto columns = adapter->columnsDictionary.orderedColumns();
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0]->identifier, "panel.dualRow.name");
    EXPECT_EQ(columns[1]->identifier, "panel.dualRow.value");
    for (const auto& column : columns) {
        // A column without an alignment is taken as left-aligned and so fails the check.
        EXPECT_TRUE(column->alignment.value_or(Qt::AlignLeft) & Qt::AlignRight);
    }
    EXPECT_EQ(adapter->dualRowsDelegate(), &owner);
}

// Covers two independent things: keys do not depend on the language, and the adapter does not keep
// its delegate alive.
TEST(AccountDetailsTableAdapterTest, RowKeysAreCaptionKeysWithoutATranslationAndTheOwnerIsHeldWeakly) {
    test::AccountDetailsWorld world;
    const auto noStrings = test::makeTempDir("account-details-strings");
    // Points the string lookup at an empty folder, so each caption falls back to its key. This has
    // to happen before the adapter is made, because the captions are already in place on a new
    // adapter.
    LanguageSwitch::setResourceRoot(noStrings);
    auto owner = std::make_unique<test::AccountDetailsRowOwner>();
    const auto adapter = world.adapter(*owner);
    for (const auto& entry : Adapter::catalogue()) {
        const DualRow& line = *((*adapter).*entry.field)->line();
        EXPECT_EQ(line.key, entry.captionKey);
        EXPECT_EQ(line.name, entry.captionKey);
    }
    // The resource root is process-wide, so the real strings are put back before the second half
    // and for the tests that follow.
    LanguageSwitch::setResourceRoot(bundleResourceFolder());

    // A row added while the owner lives tells it; once it is gone, nobody.
    auto account = world.account(1, {test::accountDetailsAsset(1, "USD")});
    world.show(*adapter, world.store(account), account->currentAsset);
    adapter->rebuildRows();
    // Switching the row's visibility goes through to the delegate, which records the row's key.
    adapter->balanceRowItem->line()->visibilityChecked(false);
    EXPECT_EQ(owner->switched, std::vector<std::string>{"panel.accounts.Balance"});
    owner.reset();
    EXPECT_EQ(adapter->dualRowsDelegate(), nullptr);
    // With the owner gone, the switch has nobody to tell and has to pass without touching the
    // destroyed object.
    adapter->balanceRowItem->line()->visibilityChecked(true);
    std::filesystem::remove_all(noStrings);
}

// One rebuild per case, over an account set up by the case.
struct RebuildCase {
    const char* name;
    // Runs before the adapter is made, because the branding is handed over at construction. It may
    // be null, as may beforeShow; check is called without a test and must be set.
    std::function<void(Account&, AssetAccount&, Adapter::Branding&)> setUp;
    // Runs after the adapter is made, before the account is shown.
    std::function<void(Adapter&)> beforeShow;
    // Gets the adapter as well as the layout, since a row can be missing from the listed groups
    // and still be held in the settings list or the dictionary.
    std::function<void(const Adapter&, const AccountDetailsLayout&)> check;
};

// Each case starts from the same small account, changes what it is about, rebuilds once and looks
// at the result. The cases differ in where a row is taken out: branding removes it everywhere, the
// user's choice removes it from the table alone.
TEST(AccountDetailsTableAdapterTest, TheRebuildPlacesRowsByAccountBrandingAndHiddenRows) {
    test::AccountDetailsWorld world;
    const RebuildCase cases[] = {
        {"the branding hides open gross everywhere",
         [](Account&, AssetAccount&, Adapter::Branding& branding) {
             branding.forbiddenRows = {F::openGross};
         },
         nullptr,
         [](const Adapter& adapter, const AccountDetailsLayout& layout) {
             const auto* activity = groupRows(layout, kActivity);
             ASSERT_TRUE(activity);
             EXPECT_FALSE(contains(activity, "panel.accounts.Profit"));
             EXPECT_TRUE(contains(activity, "panel.accounts.ProfitNet"));
             const auto holders = holderKeys(adapter);
             // Unlike a row hidden by the user, a forbidden one is missing from the settings list
             // too, so it cannot be switched on there.
             EXPECT_EQ(std::count(holders.begin(), holders.end(), "panel.accounts.Profit"), 0);
             EXPECT_EQ(adapter.accountRowItemsDictionary.count("panel.accounts.Profit"), 0u);
         }},
        {"EMPTY hides the volume limits",
         [](Account& account, AssetAccount&, Adapter::Branding& branding) {
             InstrumentTypeLimit total;
             total.instrumentTypeId = InstrumentTypeLimit::kAllTypes;
             total.limit = 100;
             account.rules.instrumentTypeLimits = {total};
             branding.forbiddenRows = {F::empty};
         },
         nullptr,
         [](const Adapter& adapter, const AccountDetailsLayout& layout) {
             // This would also pass if the risk group were not listed, so the dictionary is
             // checked too.
             EXPECT_FALSE(contains(groupRows(layout, kRisk), "-100panel.accounts.VolumeLimit.volumeLimit"));
             EXPECT_EQ(adapter.accountRowItemsDictionary.count("-100panel.accounts.VolumeLimit.volumeLimit"),
                       0u);
         }},
        {"volume limits: the total one by -100, a type's by its name",
         [](Account& account, AssetAccount&, Adapter::Branding&) {
             InstrumentTypeLimit total;
             // The key of a limit row starts with the type's number: the limit over all types gets
             // -100, the futures one below gets 3. This keeps several limits apart although they
             // share the rest of the key.
             total.instrumentTypeId = InstrumentTypeLimit::kAllTypes;
             total.limit = 100.456;
             InstrumentTypeLimit futures;
             futures.instrumentTypeId = 3;
             futures.instrumentType = KXInstrumentType::futures;
             futures.limit = 7;
             account.rules.instrumentTypeLimits = {total, futures};
         },
         nullptr,
         [](const Adapter& adapter, const AccountDetailsLayout& layout) {
             const auto* risk = groupRows(layout, kRisk);
             // Asserted before the lookups below, because at() throws for a key that is not there.
             ASSERT_TRUE(contains(risk, "-100panel.accounts.VolumeLimit.volumeLimit"));
             ASSERT_TRUE(contains(risk, "3panel.accounts.VolumeLimit.volumeLimit"));
             const auto& total =
                 adapter.accountRowItemsDictionary.at("-100panel.accounts.VolumeLimit.volumeLimit");
             EXPECT_EQ(total->line()->name, localized("panel.accounts.VolumeLimit.totalVolumeLimit"));
             EXPECT_EQ(total->line()->overview, localized("panel.accounts.VolumeLimit.descr"));
             // The limit of 100.456 is cut to two places and not rounded, which would give 100.46.
             EXPECT_EQ(total->value()->stringValue(), "100.45");
             const auto& futures =
                 adapter.accountRowItemsDictionary.at("3panel.accounts.VolumeLimit.volumeLimit");
             EXPECT_EQ(futures->line()->name, "Futures volume limit");
         }},
        {"a hidden row stays in the settings and the dictionary", nullptr,
         [](Adapter& adapter) { adapter.balanceRowItem->line()->hidden = true; },
         [](const Adapter& adapter, const AccountDetailsLayout& layout) {
             EXPECT_FALSE(contains(groupRows(layout, kGeneral), "panel.accounts.Balance"));
             const auto holders = holderKeys(adapter);
             // Still listed once in the settings, so that the user can show the row again.
             EXPECT_EQ(std::count(holders.begin(), holders.end(), "panel.accounts.Balance"), 1);
             EXPECT_EQ(adapter.accountRowItemsDictionary.count("panel.accounts.Balance"), 1u);
         }},
        {"a margin group whose first rows are hidden is not listed", nullptr,
         [](Adapter& adapter) {
             // Hides the ten rows that decide whether the margin group is listed. The flags are
             // set before the rebuild, which reads them while it fills the groups.
             for (const auto* row : {&adapter.blocketStocksRowItem, &adapter.initialMarginReqRowItem,
                                     &adapter.initialMarginReqPercentRowItem, &adapter.marginAvailableRowItem,
                                     &adapter.warningMarginRowItem, &adapter.marginWarningLevelRowItem,
                                     &adapter.maintMarginReqRowItem, &adapter.maintMarginReqPercentRowItem,
                                     &adapter.stocksOrderReqRowItem, &adapter.optionPremiumReqRowItem}) {
                 (*row)->line()->hidden = true;
             }
         },
         [](const Adapter& adapter, const AccountDetailsLayout& layout) {
             EXPECT_EQ(groupRows(layout, kMargin), nullptr);
             // The stop-out level of 25 that every case starts with still brings a row into the
             // group. It is added after the group was found empty, so it does not get the group
             // listed by itself: the group holds a row and yet is not shown.
             EXPECT_FALSE(adapter.marginTableGroup.objects.empty())
                 << "the stop-out value is added after the test";
         }},
        {"external risk: today's net only when forced, custom rows still",
         [](Account& account, AssetAccount& asset, Adapter::Branding& branding) {
             // With external risk the general, margin, activity and risk groups all drop out. Two
             // things can still appear: today's group if the branding forces the daily net, and
             // custom rows.
             account.rules.functionExtRisk = true;
             branding.forciblyShowDailyNet = true;
             branding.customInfo = {F::AVLM};
             asset.customAccInfoDictionary["AVLM"] = CustomAccountItem{"Margin limit", "12", "AVLM"};
         },
         nullptr,
         [](const Adapter&, const AccountDetailsLayout& layout) {
             for (const char* group : {kGeneral, kMargin, kActivity, kRisk}) {
                 EXPECT_EQ(groupRows(layout, group), nullptr) << group;
             }
             const auto* today = groupRows(layout, kToday);
             ASSERT_TRUE(today);
             // The group is reduced to this single row; its other results stay out under external
             // risk.
             EXPECT_EQ(*today, std::vector<std::string>{"panel.accounts.BeginBalance"});
             EXPECT_TRUE(contains(groupRows(layout, kOutsideRisk), "AVLM"));
         }},
        {"external risk without the forced net: no today group",
         [](Account& account, AssetAccount&, Adapter::Branding&) { account.rules.functionExtRisk = true; },
         nullptr, [](const Adapter&, const AccountDetailsLayout& layout) { EXPECT_TRUE(layout.empty()); }},
        {"custom items go to the cash group and the outside risk group",
         [](Account&, AssetAccount& asset, Adapter::Branding& branding) {
             // The branding names three fields, but the asset has items for two of them. A field
             // without an item makes no row, hence the two rows expected below.
             branding.customInfo = {F::TR_NAK, F::AVLM, F::TR_OAL};
             asset.customAccInfoDictionary["TR_NAK"] = CustomAccountItem{"", "1 500", "TR_NAK"};
             // An empty value does not keep the row out: it is enough that the item exists.
             asset.customAccInfoDictionary["AVLM"] = CustomAccountItem{"Margin limit", "", "AVLM"};
         },
         nullptr,
         [](const Adapter& adapter, const AccountDetailsLayout& layout) {
             EXPECT_EQ(*groupRows(layout, kCash), std::vector<std::string>{"TR_NAK"});
             EXPECT_EQ(*groupRows(layout, kOutsideRisk), std::vector<std::string>{"AVLM"});
             EXPECT_EQ(layout.back().first, localized(kOutsideRisk));
             ASSERT_EQ(adapter.customDataRowItems.size(), 2u);
             EXPECT_EQ(adapter.customDataRowItems[0]->line()->key, "TR_NAK");
             // Without the server's name the field's own caption.
             EXPECT_EQ(adapter.customDataRowItems[0]->name()->stringValue(),
                       localized("panel.accountDetails.assetBalances.TR_NAK"));
             EXPECT_EQ(adapter.customDataRowItems[1]->name()->stringValue(), "Margin limit");
         }},
        {"limits show only with a number, the day-trading pattern with its text",
         [](Account& account, AssetAccount&, Adapter::Branding&) {
             // One limit brings two rows, the limit itself and the loss measured against it. The
             // zero for positions and the weekly limit that is not set bring none.
             account.dailyLossLimit = 1000;
             account.maxPositions = 0;
             account.dayTraderPattern = true;
             account.availableDayTrades = 3;
         },
         nullptr,
         [](const Adapter&, const AccountDetailsLayout& layout) {
             const auto* risk = groupRows(layout, kRisk);
             ASSERT_TRUE(risk);
             EXPECT_TRUE(contains(risk, "panel.accounts.DailyLossLimit"));
             EXPECT_TRUE(contains(risk, "panel.accounts.DailyLoss"));
             EXPECT_FALSE(contains(risk, "panel.accounts.MaxPositions"));
             EXPECT_FALSE(contains(risk, "panel.accounts.WeeklyLossLimit"));
             EXPECT_TRUE(
                 contains(risk, "panel.accounts.accountDetails.RiskManagement.DayTraderPatternProtection"));
             EXPECT_TRUE(contains(risk, "panel.accounts.accountDetails.RiskManagement.AvailableDayTrades"));
         }},
        {"buying-power rows: named, and unnamed ones keyed by list and place",
         [](Account&, AssetAccount& asset, Adapter::Branding& branding) {
             branding.forbiddenRows = {};
             // A row with a name is keyed by it; one without gets the list's suffix and its place
             // in the list. The place counts named rows too, so after "Equities" at 0 the unnamed
             // ones become equities1 and equities2, while the options list starts again with
             // options0.
             asset.buyingPowerAvailableFundsForEquities = {
                 {std::string("Equities"), 120000.0}, {std::nullopt, 5.0}, {std::nullopt, std::nullopt}};
             asset.buyingPowerAvailableFundsForOptionsBuy = {{std::nullopt, 60000.0}};
         },
         nullptr,
         [](const Adapter& adapter, const AccountDetailsLayout& layout) {
             const auto* general = groupRows(layout, kGeneral);
             for (const char* key :
                  {"Equities", "panel.accounts.AvailableMargin.equities1",
                   "panel.accounts.AvailableMargin.equities2", "panel.accounts.AvailableMargin.options0"}) {
                 EXPECT_TRUE(contains(general, key)) << key;
             }
             const auto& unnamed =
                 adapter.accountRowItemsDictionary.at("panel.accounts.AvailableMargin.equities1");
             EXPECT_EQ(unnamed->line()->name, localized("panel.accounts.AvailableMargin"));
             EXPECT_EQ(unnamed->value()->realValue().has_value(), true);
             // An entry with neither name nor amount still gets its row, which then shows no text.
             EXPECT_FALSE(adapter.accountRowItemsDictionary.at("panel.accounts.AvailableMargin.equities2")
                              ->value()
                              ->stringValue());
         }},
    };
    for (const RebuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Owner, branding, asset and account are made anew for each case, so nothing hidden or
        // forbidden in one carries over to the next.
        test::AccountDetailsRowOwner owner;
        Adapter::Branding branding;
        auto asset = test::accountDetailsAsset(1, "USD");
        auto account = world.account(7, {asset});
        account->stopOutLevel = 25;
        if (c.setUp) {
            c.setUp(*account, *asset, branding);
        }
        const auto adapter = world.adapter(owner, branding);
        if (c.beforeShow) {
            c.beforeShow(*adapter);
        }
        // Shown after beforeShow, so the rebuild below already meets the changed rows.
        world.show(*adapter, account, asset);
        const auto groups = adapter->rebuildRows();
        c.check(*adapter, test::accountDetailsLayout(groups));
    }
}

// A rebuild has to replace its earlier result and not add to it; without an account it has to
// leave things as they are.
TEST(AccountDetailsTableAdapterTest, RebuildsRepeatTheSameGroupsAndNeedAnAccount) {
    test::AccountDetailsWorld world;
    test::AccountDetailsRowOwner owner;
    const auto adapter = world.adapter(owner);
    EXPECT_TRUE(adapter->rebuildRows().empty());

    auto asset = test::accountDetailsAsset(1, "USD");
    auto account = world.account(7, {asset});
    world.show(*adapter, account, asset);
    const auto first = test::accountDetailsLayout(adapter->rebuildRows());
    // The sizes are taken between the two rebuilds. Were the lists not emptied first, the second
    // rebuild would double them while the groups could still look right.
    const auto holders = adapter->propertyHolders.size();
    const auto rows = adapter->arrayRowItems.size();
    const auto second = test::accountDetailsLayout(adapter->rebuildRows());
    EXPECT_EQ(first, second);
    EXPECT_EQ(adapter->propertyHolders.size(), holders);
    EXPECT_EQ(adapter->arrayRowItems.size(), rows);
    // Sections are apart in the settings list, which starts with a row.
    ASSERT_FALSE(adapter->propertyHolders.empty());
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<DualRow>>(adapter->propertyHolders.front()));
    const auto keys = holderKeys(*adapter);
    // A separator stands between sections and not before the first, so these four divide the list
    // into five sections.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "|"), 4);

    // Without an account the groups keep what they hold.
    adapter->account = nullptr;
    // The returned list is empty, but the rows of the last rebuild remain in the adapter's own
    // groups.
    EXPECT_TRUE(adapter->rebuildRows().empty());
    EXPECT_FALSE(adapter->generalTableGroup.objects.empty());
}

// A switch of the theme reaches the groups' drawn titles: the rows rebuilt
// after it (at the next change of the account) are titled in the new theme's
// colour, either way, as the table's own groups are.
TEST(AccountDetailsTableAdapterTest, GroupsRebuiltAfterAThemeSwitchAreTitledInItsColour) {
    test::AccountDetailsWorld world;
    test::AccountDetailsRowOwner owner;
    const auto adapter = world.adapter(owner);
    auto asset = test::accountDetailsAsset(1, "USD");
    auto account = world.account(7, {asset});
    world.show(*adapter, account, asset);
    // Dark comes first and light second, so the way back is checked on the same adapter, whose
    // groups were last titled in the dark colour.
    for (const ColorTheme theme : {ColorTheme::dark, ColorTheme::light}) {
        SCOPED_TRACE(theme == ColorTheme::dark ? "to dark" : "to light");
        // The reader and the palette both change before the announcement, so whoever reacts to it
        // finds the new theme in either place.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        announceColorThemeChange();
        // Read after the switch, so it is the new theme's colour that the groups are compared
        // with.
        const QColor title = Colors::shared().color(ColorEntry::groupByRowTextColor);
        const std::vector<TableGroup> groups = adapter->rebuildRows();
        // Without this an empty result would pass, as the loop below would have nothing to
        // compare.
        ASSERT_FALSE(groups.empty());
        for (const TableGroup& group : groups) {
            EXPECT_EQ(group.groupByRowTextColor, title) << group.name.toStdString();
            EXPECT_EQ(group.attributedStringColor, title) << group.name.toStdString();
        }
    }
    // Takes the reader of the loop away and returns to the light palette, since both outlast this
    // test.
    installColorThemeReader(nullptr);
    ColorManager::applyTheme(ColorTheme::light);
}

// Follows one adapter through a first set of values full of gaps and then through newer records,
// to see that a fallback text gives way to a number and a number can disappear again.
TEST(AccountDetailsTableAdapterTest, ValuesFollowTheirFormatsAndFallBackToTheirTexts) {
    test::AccountDetailsWorld world;
    test::AccountDetailsRowOwner owner;
    Adapter::Branding branding;
    branding.customInfo = {F::TR_NAK, F::AVLM};
    const auto adapter = world.adapter(owner, branding);
    auto asset = test::accountDetailsAsset(1, "USD");
    // Not a number stands for a result that is not known yet, and the row shows a text in its
    // place. The trades and the volume of the day, which are not set here, end in the same text.
    asset->netPL = std::numeric_limits<double>::quiet_NaN();
    asset->balance = 5000;
    asset->todayFee = 12.5;
    asset->dailyPnL = 100;
    asset->grossPL = -300;
    // An item with an empty value and an item that is missing are told apart: the first reads as
    // the text for "nothing", the second, after the erase further down, as the text for "none".
    asset->customAccInfoDictionary["TR_NAK"] = CustomAccountItem{"Cash", "", "TR_NAK"};
    asset->customAccInfoDictionary["AVLM"] = CustomAccountItem{"Margin limit", "250", "AVLM"};
    auto account = world.account(7, {asset});
    // The two zeros act differently. Zero capital keeps its number and shows the text for
    // unlimited, so the row can be listed; zero positions leave neither number nor text.
    account->maxOrderCapital = 0;
    account->maxPositions = 0;
    world.show(*adapter, account, asset);
    adapter->rebuildRows();
    adapter->updateValues(account, asset);

    EXPECT_EQ(shownText(adapter->openNetRowItem), localized("Calculating"));
    EXPECT_EQ(shownText(adapter->maxOrderCapitalRowItem),
              localized("panel.accounts.accountDetails.maxOrederCapital.Unlimited"));
    EXPECT_TRUE(adapter->maxOrderCapitalRowItem->value()->realValue().has_value());
    EXPECT_FALSE(adapter->maxPositionsRowItem->value()->realValue());
    EXPECT_FALSE(shownText(adapter->maxPositionsRowItem));
    // The fee is shown as a cost, so 12.5 becomes -12.5. The net result is the day's 100, and the
    // gross one adds the fee back: 100 + 12.5 = 112.5.
    EXPECT_NEAR(adapter->todayFeesRowItem->value()->realValue().value_or(0), -12.5, 1e-6);
    EXPECT_NEAR(adapter->todayGrossRowItem->value()->realValue().value_or(0), 112.5, 1e-6);
    EXPECT_NEAR(adapter->todayNetRowItem->value()->realValue().value_or(0), 100, 1e-6);
    // A gross result of -300 is shown as a loss of 300; a gain of 300 gives 0 later on. The
    // fallback is NAN because it fails every comparison, whereas a fallback of 0 would hide a
    // missing number in that later check.
    EXPECT_NEAR(adapter->unrealizedLossRowItem->value()->realValue().value_or(NAN), 300, 1e-6);
    EXPECT_EQ(shownText(adapter->customDataRowItems[0]), localized("nothing"));
    EXPECT_EQ(shownText(adapter->customDataRowItems[1]), "250");
    EXPECT_EQ(shownText(adapter->todayTradesRowItem), localized("Calculating"));
    EXPECT_EQ(shownText(adapter->todayVolumeRowItem), localized("Calculating"));
    const auto balanceText = shownText(adapter->balanceRowItem);
    ASSERT_TRUE(balanceText);
    EXPECT_NE(balanceText->find("USD"), std::string::npos) << *balanceText;

    // Later numbers replace the texts; 5000 in the money format; a negative
    // capital leaves the row without a number, and out of the next rebuild.
    auto later = std::make_shared<AssetAccount>(*asset);
    later->netPL = 42;
    later->grossPL = 300;
    later->tradesToday = 4;
    later->customAccInfoDictionary.erase("AVLM");
    auto laterAccount = std::make_shared<Account>(*account);
    laterAccount->maxOrderCapital = 5000;
    // The copied account still points to the old asset record, so both the current asset and its
    // entry in the table of assets are set to the new one.
    laterAccount->currentAsset = later;
    laterAccount->assetAccounts[1] = later;
    adapter->updateValues(laterAccount, later);
    EXPECT_NE(shownText(adapter->openNetRowItem), localized("Calculating"));
    EXPECT_EQ(adapter->openNetRowItem->value()->realValue().has_value(), true);
    // Balance and capital are both 5000, so equal texts show that the capital uses the same money
    // format.
    EXPECT_EQ(shownText(adapter->maxOrderCapitalRowItem), balanceText);
    EXPECT_NEAR(adapter->unrealizedLossRowItem->value()->realValue().value_or(NAN), 0, 1e-6);
    EXPECT_EQ(shownText(adapter->todayTradesRowItem), "4");
    EXPECT_EQ(shownText(adapter->customDataRowItems[1]), localized("none"));
    EXPECT_EQ(adapter->account, laterAccount) << "newer records of the account shown replace the held ones";

    // Changes the record the adapter already holds, so the update has to read the values again
    // even though the account is the same object.
    laterAccount->maxOrderCapital = -1;
    adapter->updateValues(laterAccount, later);
    EXPECT_FALSE(adapter->maxOrderCapitalRowItem->value()->realValue());
    // A row without a number is left out when the groups are rebuilt; the update of values alone
    // does not take it out.
    EXPECT_FALSE(contains(groupRows(test::accountDetailsLayout(adapter->rebuildRows()), kRisk),
                          "panel.accounts.MaxOrderCapital"));

    // An asset account without an asset type changes nothing.
    auto typeless = std::make_shared<AssetAccount>(*later);
    typeless->assetType = nullptr;
    // Differs from the balance on show, so the text would change if this record were taken over.
    typeless->balance = 1;
    adapter->updateValues(laterAccount, typeless);
    EXPECT_EQ(shownText(adapter->balanceRowItem), balanceText);
}

// Setting an account works in two steps: the old values go and the new asset is in place at once,
// while the new values and the callback wait for the main queue. The tests below change things
// between these steps.
TEST(AccountDetailsTableAdapterTest, SettingAnAccountClearsAtOnceAndUpdatesOnTheMainQueue) {
    test::AccountDetailsWorld world;
    test::AccountDetailsRowOwner owner;
    const auto adapter = world.adapter(owner);
    auto usd = test::accountDetailsAsset(1, "USD");
    usd->balance = 10;
    auto eur = test::accountDetailsAsset(2, "EUR");
    eur->balance = 20;
    auto account = world.account(7, {usd, eur}, AccountType::multiAsset);
    world.show(*adapter, account, usd);
    EXPECT_EQ(adapter->balanceRowItem->value()->realValue().has_value(), true);

    int updated = 0;
    adapter->setAccount(account, eur, [&updated] { ++updated; });
    // Until the queue runs, the row is empty and does not show the 10 of the USD account under the
    // EUR one.
    EXPECT_FALSE(adapter->balanceRowItem->value()->realValue()) << "cleared at once";
    EXPECT_EQ(adapter->assetAccount, eur);
    world.drain();
    EXPECT_EQ(updated, 1);
    EXPECT_NEAR(adapter->balanceRowItem->value()->realValue().value_or(0), 20, 1e-6);

    // A posted update for an asset no longer shown is skipped.
    adapter->setAccount(account, usd, [&updated] { ++updated; });
    adapter->setAccount(account, eur, [&updated] { updated += 10; });
    world.drain();
    EXPECT_EQ(updated, 11);
    EXPECT_NEAR(adapter->balanceRowItem->value()->realValue().value_or(0), 20, 1e-6);

    // A posted update of an adapter gone by then does nothing.
    auto gone = world.adapter(owner);
    gone->setAccount(account, usd, [&updated] { updated += 100; });
    // Destroyed while its update is still waiting, so the posted work must notice that the adapter
    // is gone. Its callback would have raised the count to 111.
    gone.reset();
    world.drain();
    EXPECT_EQ(updated, 11);
}

} // namespace
} // namespace quantelo
