/*
 * Checks which asset account and currency an order draws on, and how its size and value follow
 * from them. The fixture fills the data cache of the shared test session with asset types, one
 * symbol and one account, and each test then changes the account type or removes entries to reach
 * the next rule. Account lookups go through that cache by ID, while an order carries its own
 * pointers to the account and symbol. A change to the cached account therefore reaches an order
 * only when the order is given the new one.
 */
#include "cache/DataCache.h"
#include "session/Session.h"
#include "trading/OperationAssets.h"
#include "trading/Order.h"

#include "TradingFixtures.h"
#include "support/ConnectedTradingContext.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using testing_trading::dec;

std::shared_ptr<const AssetType> asset(std::int64_t id, const char* name) {
    auto type = std::make_shared<AssetType>();
    type->assetID = id;
    type->name = name;
    return type;
}

// Takes the ID from the type, so the two can't disagree. The type must not be null.
std::shared_ptr<const AssetAccount> assetAccount(const std::shared_ptr<const AssetType>& type, double funds) {
    auto account = std::make_shared<AssetAccount>();
    account->assetID = type->assetID;
    account->assetType = type;
    account->availableFunds = funds;
    return account;
}

// An account with USD (id 1) and EUR (id 2) asset accounts, USD current, and
// a symbol ACME priced in USD, in the session's data cache.
class OrderAssetsTest : public ::testing::Test {
protected:
    // The asset types come first, because the account is built from them and the symbol's base and
    // quote assets are found by name in the cache. The account goes in last.
    void SetUp() override {
        usd_ = asset(1, "USD");
        eur_ = asset(2, "EUR");
        acme_ = asset(3, "ACME");
        cache().assetTypeByNameDictionary.setValue(usd_, "USD");
        cache().assetTypeByNameDictionary.setValue(eur_, "EUR");
        cache().assetTypeByNameDictionary.setValue(acme_, "ACME");
        // The symbol trades in the session whose cache holds the accounts.
        symbol_ = testing_trading::acmeSymbol(0.01)
                      .environment(test::environmentTradingIn(test::session().tradingContext()))
                      .shared();
        cache().symbolsDictionary.get()->setValue(symbol_, symbol_->symbolID());
        putAccount(AccountType::singleCCY);
    }

    // The cache belongs to the session, not to the fixture, so entries left here would be seen by
    // later tests.
    void TearDown() override {
        cache().accountsDictionary.removeAll();
        cache().symbolsDictionary.get()->removeAll();
        cache().assetTypeByNameDictionary.removeAll();
    }

    static DataCache& cache() { return *test::session().dataCache(); }

    static std::shared_ptr<const AssetAccount> resolve(std::int64_t accountID, const SymbolID& symbolID,
                                                       MarketOperationType side) {
        return OperationAssets::resolveAssetAccount(cache(), accountID, symbolID, side);
    }

    // Replaces account 31 in the cache and in the fixture's members, with new asset accounts each
    // time. The current asset account and the entry under ID 1 are the same object, which lets the
    // tests compare pointers. An order made earlier keeps the account it was given.
    std::shared_ptr<const Account> putAccount(AccountType type, bool withAcme = true) {
        auto account = std::make_shared<Account>();
        account->accountID = 31;
        account->accountType = type;
        usdAccount_ = assetAccount(usd_, 5000);
        account->currentAsset = usdAccount_;
        account->assetAccounts[1] = usdAccount_;
        account->assetAccounts[2] = assetAccount(eur_, 100);
        if (withAcme) {
            account->assetAccounts[3] = assetAccount(acme_, 10);
        }
        cache().accountsDictionary.setValue(account, 31);
        account_ = account;
        return account;
    }

    // A buy at 50 with its stop-loss given as a price, 48, so the distance is 2. It has no amount
    // yet, which the value test relies on.
    Order riskOrder() const {
        Order order;
        order.account = account_;
        order.accountID = 31;
        order.setSymbol(symbol_);
        order.operationType = MarketOperationType::buy;
        order.setPrice(dec("50"));
        order.slPriceType = PriceType::price;
        order.stopLossPrice = dec("48");
        return order;
    }

    std::shared_ptr<const AssetType> usd_, eur_, acme_;
    std::shared_ptr<const AssetAccount> usdAccount_;
    std::shared_ptr<const SymbolInfo> symbol_;
    std::shared_ptr<const Account> account_;
};

TEST_F(OrderAssetsTest, ResolveAssetAccountFollowsTheAccountType) {
    const SymbolID id = symbol_->symbolID();
    EXPECT_EQ(resolve(31, id, MarketOperationType::buy), usdAccount_);
    EXPECT_EQ(resolve(31, id, MarketOperationType::sell), usdAccount_)
        << "one currency: the current asset account for either side";
    EXPECT_FALSE(resolve(99, id, MarketOperationType::buy)) << "unknown account";
    EXPECT_FALSE(resolve(31, SymbolID(7, 5), MarketOperationType::buy)) << "unknown symbol";

    // With several assets the side decides: a buy looks for the account of the quote asset, a sell
    // for that of the base asset. Without a side the current one is used.
    putAccount(AccountType::multiAsset);
    EXPECT_EQ(resolve(31, id, MarketOperationType::buy)->assetID, 1) << "buy spends USD";
    EXPECT_EQ(resolve(31, id, MarketOperationType::sell)->assetID, 3) << "sell gives ACME";
    EXPECT_EQ(resolve(31, id, MarketOperationType::null), usdAccount_);
    putAccount(AccountType::multiAsset, false);
    EXPECT_FALSE(resolve(31, id, MarketOperationType::sell)) << "no ACME asset account";
    // This differs from the step above. There ACME was a known asset the account did not hold,
    // which gives nothing; here the asset itself is unknown, and the sale falls back to the
    // current account.
    cache().assetTypeByNameDictionary.removeValue("ACME");
    EXPECT_EQ(resolve(31, id, MarketOperationType::sell), usdAccount_)
        << "an instrument without base asset sells from the current asset account";
    cache().assetTypeByNameDictionary.removeValue("USD");
    EXPECT_FALSE(resolve(31, id, MarketOperationType::buy))
        << "no quote asset: asset id 0, which the account does not hold";
}

// The size is the risk over the stop's distance, whichever side the stop is
// on: a buy's stop below the price and a sell's above it both give a
// positive amount, never a negative one.
TEST_F(OrderAssetsTest, AmountForRiskSizesTheOrderFromItsStopLoss) {
    // When absolute is false the risk is a percentage of the account's available funds: 2% of 5000
    // is 100, and 100 / 2 = 50 units.
    struct Case {
        const char* name;
        MarketOperationType side;
        const char* stopLoss;
        bool absolute;
        const char* risk;
        const char* amount;
    };
    for (const Case& c : {
             Case{"buy, 100 / (50 - 48)", MarketOperationType::buy, "48", true, "100", "50"},
             Case{"buy, 2% of 5000 / (50 - 48)", MarketOperationType::buy, "48", false, "2", "50"},
             Case{"sell, 100 / (52 - 50)", MarketOperationType::sell, "52", true, "100", "50"},
             Case{"sell, 2% of 5000 / (52 - 50)", MarketOperationType::sell, "52", false, "2", "50"},
             Case{"sell, 30 / (50.25 - 50)", MarketOperationType::sell, "50.25", true, "30", "120"},
             Case{"buy, 30 / (50 - 49.75)", MarketOperationType::buy, "49.75", true, "30", "120"},
         }) {
        SCOPED_TRACE(c.name);
        Order order = riskOrder();
        order.operationType = c.side;
        order.stopLossPrice = dec(c.stopLoss);
        EXPECT_EQ(order.amountForRisk(c.absolute, dec(c.risk)), dec(c.amount));
    }
    Order order = riskOrder();
    // A stop at the order's own price would mean dividing by 0, so there is no amount.
    order.stopLossPrice = dec("50");
    EXPECT_FALSE(order.amountForRisk(true, dec("100"))) << "no distance";
    order.stopLossPrice.reset();
    EXPECT_FALSE(order.amountForRisk(true, dec("100"))) << "no stop-loss";
    // Starts over, since the stop-loss was cleared above; now the account is the one thing absent.
    order = riskOrder();
    order.account.reset();
    EXPECT_FALSE(order.amountForRisk(true, dec("100"))) << "no account";
}

TEST_F(OrderAssetsTest, OperationAssetTakesAFixedOrder) {
    Order order = riskOrder();
    EXPECT_EQ(order.operationAsset(false), usd_) << "the current asset account first";
    // The fixture's account is const, so the current asset account is cleared on a copy. The copy
    // still holds IDs 1 to 3, and the lowest is USD.
    auto noCurrent = std::make_shared<Account>(*account_);
    noCurrent->currentAsset.reset();
    order.account = noCurrent;
    EXPECT_EQ(order.operationAsset(false), usd_) << "else the lowest asset id";
    order.account = putAccount(AccountType::multiAsset);
    EXPECT_EQ(order.operationAsset(false), acme_) << "a multi-asset buy counts in the base asset";
    EXPECT_EQ(order.operationAsset(true), usd_) << "its counter side in the quote asset";
    // Changing the side swaps the two assets: the same call that gave ACME for the buy gives USD
    // for the sell.
    order.operationType = MarketOperationType::sell;
    EXPECT_EQ(order.operationAsset(false), usd_);
    order.account.reset();
    EXPECT_FALSE(order.operationAsset(false));
}

TEST_F(OrderAssetsTest, OrderValueIsInTheAccountCurrency) {
    Order order = riskOrder();
    order.setAmount(dec("4"));
    EXPECT_EQ(order.orderValue(), 200.0) << "4 x 50 x 1 at the rate USD/USD of 1";
    // A cash amount is the value as it stands, not multiplied by price or lot size, and it wins
    // over the 200 from the quantity.
    order.setCashAmount(dec("75.5"));
    EXPECT_EQ(order.orderValue(), 75.5);
    order.setCashAmount(std::nullopt);
    EXPECT_FALSE(riskOrder().orderValue()) << "no quantity yet";
    // An order with no symbol, account or price yields no value instead of failing.
    Order fresh;
    EXPECT_FALSE(fresh.orderValue());
}

} // namespace
} // namespace quantelo
