/*
 * Checks the cells that one row of the assets panel works out from a balance. A test fills the
 * world with exchange rates, symbols, asset types and an account, then makes a row over them
 * through an adapter shared by the fixture. The cells are compared as numbers and as texts,
 * because a cell can show text while its number is NaN. Missing prices, symbols and currencies are
 * covered beside the ordinary sums.
 */
#include "account/AssetPanelRowItem.h"
#include "AssetsTestSupport.h"
#include "tables/cells/ButtonCellItem.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ComboBoxCellItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using test::AssetsWorld;

// An absent value does not count as NaN; it yields false.
bool isNaN(const std::optional<double>& value) { return value && std::isnan(*value); }

// The marker keeps a cell without text apart from one whose text is empty.
std::string textOf(CellItem& cell) { return cell.stringValue().value_or("<none>"); }

class AssetPanelRowItemTest : public ::testing::Test {
protected:
    std::shared_ptr<AssetPanelRowItem> row(const std::shared_ptr<AssetBalance>& balance) {
        // The adapter is made at the first row and kept, so later rows of a test share its columns
        // and row context.
        if (!adapter) {
            adapter = world.adapter();
        }
        return AssetPanelRowItem::make(balance, adapter->columnsDictionary, false, adapter->rowContext());
    }

    AssetsWorld world;
    // Declared after the world, so the fixture lets go of it before the world is destroyed.
    std::shared_ptr<AssetPanelTableAdapter> adapter;
};

TEST_F(AssetPanelRowItemTest, QuantitiesValuesAndTextsOfOneRow) {
    // A share priced at 5 USD held by an EUR account (1 USD = 0.5 EUR).
    world.rates[{"USD", "EUR"}] = 0.5;
    const auto account = world.account(10, "EUR");
    struct Case {
        const char* name;
        double startDay;
        double traded;
        double price;
        int qtyPrecision;
        std::optional<double> current;
        std::optional<double> available;
        std::optional<double> value;
        std::optional<double> forSale;
        std::string availableText;
    };
    const double nan = std::nan("");
    // Sold today: 100 - 30 = 70 left, worth 70 * 5 * 0.5 = 175 EUR. Bought today: 130 held, worth
    // 325, but only the 100 from the start of the day can be sold, worth 250. Without a price the
    // quantity for sale is NaN as a number, though its text still reads 70. A price of 0 gives a
    // value of 0 but NaN for the part for sale.
    const Case cases[] = {
        {"sold today", 100, -30, 5, 0, 70, 70, 175, 175, "70"},
        {"bought today", 100, 30, 5, 0, 130, 100, 325, 250, "100"},
        {"two quantity decimals", 5, 0, 5, 2, 5, 5, 12.5, 12.5, "5.00"},
        {"no last price", 100, -30, nan, 0, 70, nan, nan, nan, "70"},
        {"price 0", 100, 0, 0, 0, 100, 100, 0, nan, "100"},
    };
    // Each case takes its own symbol id and asset name, so nothing stored for one case is found by
    // the next.
    std::int64_t tradable = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string asset = std::string("A") + std::to_string(tradable);
        world.symbol(tradable, "P", "USD", c.price, c.qtyPrecision);
        world.assetType(asset, SymbolID(1, tradable));
        const auto made = row(world.balance(account, asset, c.startDay, c.traded));
        ++tradable;
        EXPECT_EQ(made->currentQty->realValue(), c.current);
        // NaN never equals itself, so two NaN values are matched explicitly before plain equality
        // is tried.
        const auto same = [](std::optional<double> a, std::optional<double> b) {
            return (isNaN(a) && isNaN(b)) || a == b;
        };
        EXPECT_PRED2(same, made->availableQtyForSell->realValue(), c.available);
        EXPECT_PRED2(same, made->currentValue->realValue(), c.value);
        EXPECT_PRED2(same, made->currentValueForSell->realValue(), c.forSale);
        EXPECT_EQ(textOf(*made->availableQtyForSell), c.availableText);
        EXPECT_EQ(made->currentValue->suffix(), std::optional<std::string>("EUR"));
        EXPECT_EQ(textOf(*made->exchange), "P");
        // The counter has already moved on, so the symbol of this case is one below it.
        EXPECT_EQ(textOf(*made->defaultSymbol), "S" + std::to_string(tradable - 1));
        EXPECT_EQ(textOf(*made->account), "ACC-10");
        EXPECT_EQ(textOf(*made->assetName), asset);
    }
}

TEST_F(AssetPanelRowItemTest, LiquidityRateAndQuantitiesWithoutADefaultSymbol) {
    const auto account = world.account(10, "EUR");
    struct Case {
        double rate;
        std::string text;
    };
    int index = 0;
    // The rate is cut toward zero and not rounded: 12.7 gives 12 and -3.9 gives -3, where rounding
    // down would give -4.
    for (const Case& c : {Case{12.7, "12"}, Case{-3.9, "-3"}, Case{0, "0"}}) {
        const std::string asset = "L" + std::to_string(index++);
        world.assetType(asset, std::nullopt, c.rate);
        const auto made = row(world.balance(account, asset, 5, 0));
        EXPECT_EQ(textOf(*made->liquidityRate), c.text);
        // No pricing or trade symbol: no decimals, no values, nothing to sell.
        EXPECT_EQ(textOf(*made->startDayQty), "5");
        EXPECT_TRUE(isNaN(made->currentValue->realValue()));
        EXPECT_FALSE(made->sellExchange->items.has_value());
        EXPECT_FALSE(made->sellAsset->isActive);
        EXPECT_EQ(textOf(*made->exchange), "<none>");
    }
    EXPECT_EQ(AssetPanelRowItem::liquidityRateText(std::nan("")), std::nullopt);
    // A number too large for an integer yields no text, just as NaN does.
    EXPECT_EQ(AssetPanelRowItem::liquidityRateText(1e300), std::nullopt);
}

// The pricing symbol's exchange P leads the list although B sorts before it. The others follow in
// alphabetical order and not in that of their symbols (Z, B, B), and B appears once for its two
// symbols.
TEST_F(AssetPanelRowItemTest, SellExchangesPricingFirstThenTheOthersInOrder) {
    const auto account = world.account(10, "EUR");
    world.symbol(1, "P", "EUR", 5);
    world.symbol(2, "Z", "EUR", 5);
    world.symbol(3, "B", "EUR", 5);
    world.symbol(4, "B", "EUR", 5);
    auto type = world.assetType("ACME", SymbolID(1, 1));
    const auto made = row(world.balance(account, "ACME", 100, 0));
    // Before any answer: the pricing symbol's exchange alone, and the button works.
    EXPECT_EQ(made->sellExchange->items, (std::vector<std::string>{"P"}));
    EXPECT_TRUE(made->sellAsset->isActive);

    type->tradeSymbolsID =
        std::vector<SymbolID>{SymbolID(1, 1), SymbolID(1, 2), SymbolID(1, 3), SymbolID(1, 4)};
    // The type has changed after the row was made, so the balance is reset before the cells are
    // computed again.
    made->balance()->resetAssetType();
    made->updateCells();
    EXPECT_EQ(made->sellExchange->items, (std::vector<std::string>{"P", "B", "Z"}));
    EXPECT_EQ(made->sellExchange->selectedIndex, 0);
}

TEST_F(AssetPanelRowItemTest, AnAccountWithoutCurrencyHasNoSuffixNoStepAndNoValue) {
    auto account = world.account(10, "EUR");
    // Cleared before the row is made; with no account currency there is nothing to convert the USD
    // price into, so both values are NaN.
    account->currentAsset = nullptr;
    world.symbol(1, "P", "USD", 5);
    world.assetType("ACME", SymbolID(1, 1));
    const auto made = row(world.balance(account, "ACME", 100, 0));
    EXPECT_EQ(made->currentValue->suffix(), std::nullopt);
    EXPECT_EQ(made->currentValue->tickSize, 0);
    EXPECT_TRUE(isNaN(made->currentValue->realValue()));
    EXPECT_TRUE(isNaN(made->currentValueForSell->realValue()));
}

} // namespace
} // namespace quantelo
