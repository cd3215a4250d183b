/*
 * Checks the table adapter behind an asset panel: which columns it offers, which rows and
 * instrument requests a load produces, and how a totals row is worked out. AssetsWorld plays the
 * platform: requests pile up in world.sent, a test answers them by index, world.drain() runs the
 * queued work, and accepted answers appear in world.filed. The selected account ids must be set
 * before loadRows(), and totals are calculated from the rows that the load left in arrayRowItems.
 */
#include "account/AssetPanelTableAdapter.h"
#include "AssetsTestSupport.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/ComboBoxCellItem.h"
#include "tables/engine/model/TotalDecimalColumnItem.h"
#include "theme/branding/RawTextEnum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::AssetsWorld;

std::vector<std::string> columnIDs(const AssetPanelTableAdapter& adapter) {
    std::vector<std::string> ids;
    for (const auto& column : adapter.columnsDictionary.orderedColumns()) {
        ids.push_back(column->identifier);
    }
    return ids;
}

TEST(AssetPanelTableAdapterColumns, BrandingHidesColumnsButNeverTheSeparators) {
    AssetsWorld world;
    const std::string separator = ColumnItem::separatorIdentifier;
    EXPECT_EQ(columnIDs(*world.adapter(allCases<AssetsInfoData>())),
              (std::vector<std::string>{separator, separator}));
    // The 16 entries count separators too, because columnIDs lists whatever orderedColumns()
    // holds.
    const auto noAccount = columnIDs(*world.adapter({AssetsInfoData::account}));
    ASSERT_EQ(noAccount.size(), 16u);
    EXPECT_EQ(noAccount.front(), separator);
    const auto all = world.adapter();
    EXPECT_EQ(columnIDs(*all).at(2), "panel.assets.assetName");
    // Every column has its English header.
    for (const AssetsInfoData column : allCases<AssetsInfoData>()) {
        EXPECT_NE(AssetPanelTableAdapter::description(column), AssetPanelTableAdapter::identifier(column));
    }
    // A column of another type makes the cast null, and the ASSERT ends the test before showTotal
    // is read through it.
    const auto* forSale = dynamic_cast<TotalDecimalColumnItem*>(
        all->columnsDictionary.column("panel.assets.currentValueForSell").get());
    ASSERT_NE(forSale, nullptr);
    EXPECT_TRUE(forSale->showTotal);
    const auto* quantity =
        dynamic_cast<TotalDecimalColumnItem*>(all->columnsDictionary.column("panel.assets.currentQty").get());
    ASSERT_NE(quantity, nullptr);
    EXPECT_FALSE(quantity->showTotal);
}

class AssetPanelTableAdapterTest : public ::testing::Test {
protected:
    // ACME has an instrument of its own, SymbolID(1, 1) on P, but no list of where else it trades;
    // BOLT has neither, so a load has to ask for both. Prices are 4 USD and a dollar is 0.5 euro,
    // which makes 70 ACME worth 140 in the EUR account.
    void SetUp() override {
        world.rates[{"USD", "EUR"}] = 0.5;
        eur = world.account(10, "EUR");
        usd = world.account(20, "USD");
        world.symbol(1, "P", "USD", 4);
        world.symbol(2, "Z", "USD", 4);
        world.assetType("ACME", SymbolID(1, 1));
        world.assetType("BOLT");
        adapter = world.adapter();
        // Signals are kept in order, so a test can see a repeated true as well as the final false.
        adapter->loadingAction = [this](bool loading) { loadings.push_back(loading); };
    }

    AssetsWorld world;
    std::shared_ptr<Account> eur;
    std::shared_ptr<Account> usd;
    std::shared_ptr<AssetPanelTableAdapter> adapter;
    std::vector<bool> loadings;
};

TEST_F(AssetPanelTableAdapterTest, NoAccountsNoRowsNoRequest) {
    world.balance(eur, "ACME", 10, 0);
    adapter->selectedAccountIDs = {};
    adapter->loadRows();
    // Account 99 was not made in SetUp: an id that matches no account has to act like an empty
    // selection, with no request and no loading signal.
    adapter->selectedAccountIDs = {99};
    adapter->loadRows();
    EXPECT_TRUE(adapter->arrayRowItems.empty());
    EXPECT_TRUE(world.sent.empty());
    EXPECT_TRUE(loadings.empty());
    EXPECT_FALSE(adapter->isLoading);
}

TEST_F(AssetPanelTableAdapterTest, OneRequestPerBalanceAndOnlyTheLastLoadsAnswersCount) {
    world.balance(eur, "ACME", 10, 0);
    world.balance(usd, "ACME", 5, 0);
    world.balance(usd, "BOLT", 1, 0);
    adapter->selectedAccountIDs = {10, 20};
    adapter->loadRows();
    // Requests go per balance, not per asset: ACME is held in both accounts and is asked for
    // twice.
    ASSERT_EQ(world.sent.size(), 3u);
    EXPECT_EQ(adapter->arrayRowItems.size(), 3u);
    EXPECT_EQ(world.sent[0].params.assetName, std::optional<std::string>("ACME"));
    EXPECT_EQ(world.sent[1].params.assetName, std::optional<std::string>("ACME"));
    // The first and the last request share one identifier: it belongs to the load, not to the
    // single request.
    EXPECT_EQ(world.sent[0].params.requestIdentifier, world.sent[2].params.requestIdentifier);
    EXPECT_GE(world.sent[0].params.requestIdentifier->requestId, 0);

    // A second load: the first one's late answers change nothing.
    adapter->loadRows();
    // world.sent keeps growing, so indices 0 to 2 are the first load's requests and 3 to 5 the
    // second's.
    ASSERT_EQ(world.sent.size(), 6u);
    for (std::size_t first = 0; first < 3; ++first) {
        world.answer(first, {world.cache->symbolWithID(SymbolID(1, 2))});
    }
    world.drain();
    EXPECT_TRUE(world.filed.empty());
    EXPECT_TRUE(adapter->isLoading);
    // The second load signals true again, with no false in between for the load it replaced.
    EXPECT_EQ(loadings, (std::vector<bool>{true, true}));

    world.answer(3, {world.cache->symbolWithID(SymbolID(1, 2))});
    world.answer(4, {});
    world.drain();
    // Two of the three answers are in, both for ACME, so the load still waits for BOLT.
    EXPECT_TRUE(adapter->isLoading);
    // An empty answer files an empty list; the asset keeps its first ids.
    world.answer(5, {});
    world.drain();
    EXPECT_FALSE(adapter->isLoading);
    EXPECT_EQ(loadings, (std::vector<bool>{true, true, false}));
    ASSERT_EQ(world.filed.size(), 3u);
    EXPECT_EQ(world.filed[0].second, (std::vector<SymbolID>{SymbolID(1, 2)}));
    EXPECT_EQ(world.filed[2], (std::pair<std::string, std::vector<SymbolID>>{"BOLT", {}}));
    EXPECT_EQ(world.cache->assetTypeNamed("ACME")->tradeSymbolsID, (std::vector<SymbolID>{SymbolID(1, 2)}));

    // Known trade symbols need no request: a load of them waits for nothing.
    world.sent.clear();
    adapter->loadRows();
    // BOLT's empty list counts as known as well: its account is selected here and still it is not
    // asked for again.
    EXPECT_TRUE(world.sent.empty());
    EXPECT_FALSE(adapter->isLoading);
    EXPECT_EQ(loadings.back(), false);
    const auto* row = dynamic_cast<AssetPanelRowItem*>(adapter->arrayRowItems.front().get());
    ASSERT_NE(row, nullptr);
    // P comes from ACME's own instrument and Z from the trade symbol just filed.
    EXPECT_EQ(row->sellExchange->items, (std::vector<std::string>{"P", "Z"}));
}

// Its answer could be filed nowhere, and each load that waited for it would
// end in another load asking again.
TEST_F(AssetPanelTableAdapterTest, ABalanceOfAnUnknownAssetTypeAsksOnlyOnceTheTypeIsKnown) {
    world.balance(eur, "GHOST", 1, 0);
    adapter->selectedAccountIDs = {10};
    adapter->loadRows();
    EXPECT_TRUE(world.sent.empty());
    // The balance still gets its row; only the request is held back, so the load has nothing to
    // wait for.
    EXPECT_EQ(adapter->arrayRowItems.size(), 1u);
    EXPECT_FALSE(adapter->isLoading);
    world.assetType("GHOST");
    adapter->loadRows();
    ASSERT_EQ(world.sent.size(), 1u);
    EXPECT_EQ(world.sent[0].params.assetName, std::optional<std::string>("GHOST"));
    EXPECT_TRUE(adapter->isLoading);
}

TEST_F(AssetPanelTableAdapterTest, TotalsOverOneAndTwoCurrenciesAndByMethod) {
    // A copy, so that CHF reaches the adapter through the main account alone and the EUR account
    // keeps its own rules.
    auto main = std::make_shared<Account>(*eur);
    main->rules.serverCurrency = "CHF";
    world.balance(eur, "ACME", 100, -30);
    world.balance(usd, "ACME", 50, 0);
    struct Case {
        const char* name;
        std::vector<std::int64_t> accounts;
        bool withMain;
        TotalDecimalColumnItem::CalculationMethod method;
        double startDay;
        std::string currency;
    };
    using M = TotalDecimalColumnItem::CalculationMethod;
    // Start-of-day quantities are 100 and 50: sum 150, average 150 / 2 = 75, count 2. A single
    // account currency labels the total itself; with two, the main account's server currency is
    // taken, or USD when there is no main account.
    const Case cases[] = {
        {"one currency", {10}, false, M::sum, 100, "EUR"},
        {"two currencies, no main account", {10, 20}, false, M::sum, 150, "USD"},
        {"two currencies, the server's", {10, 20}, true, M::sum, 150, "CHF"},
        {"average", {10, 20}, false, M::average, 75, "USD"},
        {"count", {10, 20}, false, M::count, 2, "USD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.cache->setMainUsersAccount(c.withMain ? main : nullptr);
        auto* start = dynamic_cast<TotalDecimalColumnItem*>(
            adapter->columnsDictionary.column("panel.assets.startDayQty").get());
        // The adapter and its columns are shared by the cases, so each case sets the method anew
        // before the totals are calculated.
        start->calculationMethod = c.method;
        adapter->selectedAccountIDs = c.accounts;
        adapter->loadRows();
        const auto total = std::dynamic_pointer_cast<AssetPanelRowItem>(
            adapter->makeTotalRow(adapter->arrayRowItems.front()));
        ASSERT_TRUE(total);
        adapter->calculateTotals(adapter->arrayRowItems, *total);
        EXPECT_EQ(total->startDayQty->realValue(), c.startDay);
        EXPECT_EQ(total->currentValueForSell->suffix(), std::optional<std::string>(c.currency));
        // value_or(0) makes a total without a value fail here: the value has to be present and
        // NaN.
        EXPECT_TRUE(std::isnan(total->currentValue->realValue().value_or(0)));
    }
    // For sale: 70 at 4 USD in EUR (140) and 50 at 4 in USD (200).
    const auto total =
        std::dynamic_pointer_cast<AssetPanelRowItem>(adapter->makeTotalRow(adapter->arrayRowItems.front()));
    // The last case left both accounts loaded. Its count method was set on the start-of-day column
    // alone, so these two columns still sum: 140 + 200, and 70 + 50.
    adapter->calculateTotals(adapter->arrayRowItems, *total);
    EXPECT_EQ(total->currentValueForSell->realValue(), 340);
    EXPECT_EQ(total->availableQtyForSell->realValue(), 120);
}

TEST_F(AssetPanelTableAdapterTest, WithoutTheValueForSaleColumnThoseTotalsStayZero) {
    world.balance(eur, "ACME", 100, 0);
    // Hiding this one column stops the quantity total for sale along with the value total, even
    // though 100 ACME are available.
    auto hidden = world.adapter({AssetsInfoData::currentValueForSell});
    hidden->selectedAccountIDs = {10};
    hidden->loadRows();
    const auto total =
        std::dynamic_pointer_cast<AssetPanelRowItem>(hidden->makeTotalRow(hidden->arrayRowItems.front()));
    ASSERT_TRUE(total);
    hidden->calculateTotals(hidden->arrayRowItems, *total);
    EXPECT_EQ(total->sums->availableQtyForSellTotal, 0);
    EXPECT_EQ(total->sums->currVolumeForSellTotal, 0);
    // Zero totals show as no value.
    EXPECT_TRUE(std::isnan(total->availableQtyForSell->realValue().value_or(0)));
    EXPECT_EQ(total->startDayQty->realValue(), 100);
}

} // namespace
} // namespace quantelo
