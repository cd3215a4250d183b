/*
 * Drives account valuation figures from a source into the account cache and checks what readers of
 * that cache see. A fixture publishes a two-asset account, then either a scheduler pass or direct
 * calls of accounts() and writeAssetAccount() push figures into it. accounts() comes first because
 * the writes name an asset account by its index in the list it returns. Accounts in the cache are
 * replaced, not edited, so many checks compare record pointers from before and after a write. The
 * last cases cover the ratio arithmetic, the cross rates and the wiring of a session's stores
 * without the fixture.
 */
#include "stores/AccountValuationSource.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "cache/QuoteBox.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "platform/NotificationCenter.h"
#include "session/Scheduler.h"
#include "session/Session.h"
#include "session/SessionComposition.h"
#include "stores/MarketOperationExecutor.h"
#include "stores/OrderBox.h"
#include "stores/ValuationRatesSource.h"
#include "support/SymbolBuilder.h"
#include "support/TradeQueue.h"
#include "trading/Order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {
namespace {

using test::runOnTradeQueue;

constexpr std::int64_t kAccountID = 21;
constexpr std::int64_t kEUR = 1;
constexpr std::int64_t kUSD = 2;

class AccountValuationSourceTest : public ::testing::Test {
protected:
    // Registers each asset type twice: in the cache by name, and in assetTypes_ by id so that
    // assetAccount() can attach the same object. The pair goes into the symbol dictionary under
    // its own id, and addOrder() hands that same symbol to its orders.
    AccountValuationSourceTest() {
        for (auto [name, id] : {std::pair{"EUR", kEUR}, {"USD", kUSD}}) {
            auto type = std::make_shared<AssetType>(name);
            type->assetID = id;
            cache_->assetTypeByNameDictionary.setValue(type, name);
            assetTypes_[id] = type;
        }
        // EUR/USD: a buy spends dollars, a sell euros.
        auto instrument = std::make_shared<Instrument>();
        instrument->name = "EURUSD";
        instrument->exp1 = "EUR";
        instrument->exp2 = "USD";
        pair_ = test::SymbolBuilder().id(SymbolID(7, 2002)).name("EURUSD").instrument(instrument).shared();
        cache_->symbolsDictionary.get()->setValue(pair_, pair_->symbolID());
    }

    // The margin of 100 feeds the expected available margin and stop-out value. The order count of
    // 77 matches no count the orders added here could give, so a computed count can be told from
    // one left alone. With typed false the asset type stays null.
    std::shared_ptr<const AssetAccount> assetAccount(std::int64_t id, double balance, bool typed = true) {
        auto asset = std::make_shared<AssetAccount>();
        asset->assetID = id;
        asset->balance = balance;
        asset->maintanceMargin = 100;
        asset->orders = 77;
        if (typed) {
            asset->assetType = assetTypes_[id];
        }
        return asset;
    }

    // A two-asset account, published as the main account with a share balance.
    std::shared_ptr<const Account> publishAccount(AccountType type, bool typedAssets = true) {
        auto account = std::make_shared<Account>();
        account->accountID = kAccountID;
        account->name = "ACC-21";
        account->accountType = type;
        account->rules.serverCurrency = "USD";
        account->crossRatesPlanID = 4;
        account->warningLevel = 50;
        account->stopOutLevel = 20;
        account->assetAccounts[kEUR] = assetAccount(kEUR, 1000, typedAssets);
        account->assetAccounts[kUSD] = assetAccount(kUSD, 2000, typedAssets);
        account->currentAsset = account->assetAccounts[kUSD];
        // The balance is given the account it belongs to, and that link is read back with lock(),
        // so after a pass it has to lead to the replacement account rather than this one.
        account->assetBalances["ACME"] = std::make_shared<AssetBalance>(
            "ACME", account, CalculationMethod::last, AssetTradingMode::general);
        // One pointer goes in three places: by id, by name and as the main account. A pass has to
        // replace all three, or readers would see different figures depending on how they looked
        // the account up.
        cache_->accountsDictionary.setValue(account, kAccountID);
        cache_->accountsByNameDictionary.modify([&](auto& accounts) { accounts[account->name] = account; });
        cache_->setMainUsersAccount(account);
        return account;
    }

    // Stores an accepted order on EURUSD for the fixture's account. The id is the dictionary key,
    // so each order of a case needs its own.
    void addOrder(std::int64_t id, MarketOperationType side) {
        Order order;
        order.setSymbol(pair_);
        order.accountID = kAccountID;
        order.orderID = id;
        order.status = OrderStatus::accepted;
        order.operationType = side;
        cache_->ordersDictionary.setValue(std::make_shared<const Order>(order), id);
    }

    // Each call builds a new source with its own OrderBox over the shared cache_. A held-back
    // write or a list of accounts therefore belongs to one source, and a case that writes in steps
    // must keep using the same one.
    std::shared_ptr<AccountValuationSource> makeSource() {
        OrderBox::Dependencies deps;
        deps.notifications = NotificationCenter::defaultCenter();
        deps.setupCache = cache_;
        return std::make_shared<AccountValuationSource>(cache_, std::make_shared<OrderBox>(std::move(deps)));
    }

    // One valuation pass of the engine over the source alone.
    static void runPass(const std::shared_ptr<AccountValuationSource>& source) {
        // The other three valuation sources are left empty, so the figures come from the account's
        // own balances and margins. The pass runs on the trade queue, and the lambda there refers
        // to the local scheduler, so it has to finish before this function returns.
        const auto scheduler = Scheduler::create(
            [source] {
                return ValuationSources{source, {}, {}, {}};
            },
            test::storeTradeQueue(), [] {});
        runOnTradeQueue([&] { scheduler->recalculateAccounts(); });
    }

    // Reads the cache afresh on each call and gives null when the id is absent. Keep the result in
    // a variable to compare it with a later state.
    std::shared_ptr<const Account> published() const {
        return cache_->accountsDictionary.valueForKey(kAccountID).value_or(nullptr);
    }

    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::map<std::int64_t, std::shared_ptr<const AssetType>> assetTypes_;
    std::shared_ptr<const SymbolInfo> pair_;
};

TEST_F(AccountValuationSourceTest, ListsThePublishedAccounts) {
    publishAccount(AccountType::multiAsset);
    const auto accounts = makeSource()->accounts();
    ASSERT_EQ(accounts.size(), 1u);
    const ValuedAccount& account = accounts.front();
    EXPECT_EQ(account.accountID, kAccountID);
    EXPECT_EQ(account.accountType, AccountType::multiAsset);
    EXPECT_EQ(account.serverCurrency, "USD");
    EXPECT_EQ(account.crossRatesPlanID, 4);
    EXPECT_EQ(account.warningLevel, 50);
    EXPECT_EQ(account.stopOutLevel, 20);
    ASSERT_TRUE(account.currentAsset);
    EXPECT_EQ(account.currentAsset->name, "USD");
    // In ascending asset id order.
    ASSERT_EQ(account.assetAccounts.size(), 2u);
    ASSERT_TRUE(account.assetAccounts[0].assetType);
    EXPECT_EQ(account.assetAccounts[0].assetType->assetID, kEUR);
    EXPECT_EQ(account.assetAccounts[0].assetType->name, "EUR");
    EXPECT_EQ(account.assetAccounts[0].inputs.balance, 1000);
    EXPECT_EQ(account.assetAccounts[1].inputs.balance, 2000);
    EXPECT_EQ(account.assetAccounts[1].inputs.maintanceMargin, 100);
}

// A pass writes its figures into new records and publishes the account once,
// after its last asset account; what was handed out before stays as it was.
TEST_F(AccountValuationSourceTest, PassPublishesNewRecordsOnce) {
    const auto before = publishAccount(AccountType::singleCCY);
    const auto source = makeSource();
    runPass(source);

    const auto after = published();
    // Shared pointers compare by address, so this asks for a new account object, not merely for
    // changed figures.
    ASSERT_NE(after, before);
    EXPECT_EQ(cache_->mainUsersAccount(), after);
    EXPECT_EQ(cache_->accountsByNameDictionary.get().at("ACC-21"), after);
    for (const auto& [id, equity] : {std::pair{kEUR, 1000.0}, {kUSD, 2000.0}}) {
        SCOPED_TRACE(id);
        const auto& asset = after->assetAccounts.at(id);
        EXPECT_NE(asset, before->assetAccounts.at(id));
        EXPECT_EQ(asset->accountEquity, equity);
        // With no open orders the equity equals the balance, so the margin available is 1000 - 100
        // = 900 for the euros and 1900 for the dollars.
        EXPECT_EQ(asset->marginAvailable, equity - 100);
        EXPECT_EQ(asset->stopOutValue, 500); // 100 / (20 / 100)
        EXPECT_EQ(before->assetAccounts.at(id)->accountEquity, 0);
        EXPECT_EQ(before->assetAccounts.at(id)->stopOutValue, 0);
    }
    // currentAsset must move to the new record along with the map entry. Had the copy kept its old
    // pointer, the current asset would go on showing figures from before the pass.
    EXPECT_EQ(after->currentAsset, after->assetAccounts.at(kUSD));
    EXPECT_EQ(before->currentAsset, before->assetAccounts.at(kUSD));
    // The asset balances follow the published account.
    EXPECT_EQ(after->assetBalances.at("ACME")->account.lock(), after);

    // Written asset account by asset account, the account goes out whole.
    source->accounts();
    AssetAccountFigures figures;
    figures.accountEquity = 5;
    source->writeAssetAccount(kAccountID, 0, figures);
    // Only the first of two asset accounts is written, so the cache still holds the earlier
    // account. The write for index 1 completes the set and publishes both at once.
    EXPECT_EQ(published(), after);
    source->writeAssetAccount(kAccountID, 1, figures);
    const auto last = published();
    ASSERT_NE(last, after);
    EXPECT_EQ(last->assetAccounts.at(kEUR)->accountEquity, 5);
    EXPECT_EQ(last->assetAccounts.at(kUSD)->accountEquity, 5);
}

// The funds the server told are anchored at the first valuation after they
// came and carried by the open profit each later one values: the available
// funds by the whole move, what may be withdrawn by the open loss only, never
// below 0. Funds never told stay as they are.
TEST_F(AccountValuationSourceTest, ToldFundsFollowTheOpenProfitOfEachValuation) {
    struct Case {
        const char* what;
        double grossPL;
        double funds;
        double withdrawal;
    };
    // Told 1,000 available and 400 withdrawable against an open loss of 30.
    const Case cases[] = {
        {"the anchoring valuation", -30, 1000, 400},
        {"a deeper loss", -80, 950, 350},
        {"a gain", 25, 1055, 430},
        {"a loss beyond what may be withdrawn", -700, 330, 0},
    };
    publishAccount(AccountType::singleCCY);
    const auto source = makeSource();
    // Cached accounts are const, so the told figures go into copies of the account and its dollar
    // asset, which then replace the cached entry under the same id.
    auto told = std::make_shared<Account>(*published());
    auto asset = std::make_shared<AssetAccount>(*told->assetAccounts.at(kUSD));
    asset->toldAvailableFunds = AssetAccount::ToldFigure{1000};
    asset->toldWithdrawal = AssetAccount::ToldFigure{400};
    told->assetAccounts[kUSD] = asset;
    cache_->accountsDictionary.setValue(told, kAccountID);
    // The order of the cases matters: one source and one account carry through the loop, and the
    // first round sets the anchor the later ones are measured from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source->accounts();
        AssetAccountFigures figures;
        figures.grossPL = c.grossPL;
        source->writeAssetAccount(kAccountID, 0, figures);
        source->writeAssetAccount(kAccountID, 1, figures);
        const auto valued = published();
        EXPECT_DOUBLE_EQ(valued->assetAccounts.at(kUSD)->availableFunds, c.funds);
        EXPECT_DOUBLE_EQ(valued->assetAccounts.at(kUSD)->withdrawalAvaiable, c.withdrawal);
        // The anchor stays at -30 in every round. If it moved with each valuation, the third case
        // would add 105 to the told 1000 instead of 55.
        EXPECT_DOUBLE_EQ(valued->assetAccounts.at(kUSD)->toldAvailableFunds->atGrossPL, -30);
        // The other asset was told nothing.
        EXPECT_EQ(valued->assetAccounts.at(kEUR)->availableFunds, 0);
        EXPECT_FALSE(valued->assetAccounts.at(kEUR)->toldAvailableFunds);
    }
}

// A write held back is published when the writes move on or the next pass starts.
TEST_F(AccountValuationSourceTest, HeldBackWriteIsPublishedLater) {
    publishAccount(AccountType::singleCCY);
    const auto source = makeSource();
    source->accounts();
    const auto before = published();
    AssetAccountFigures figures;
    figures.grossPL = 3;
    // The account has two asset accounts, so a write to index 0 alone does not complete it and is
    // held back.
    source->writeAssetAccount(kAccountID, 0, figures);
    EXPECT_EQ(published(), before);
    // Starting the next listing publishes the pending write. The dollar account got no figures, so
    // its gross result is still 0.
    source->accounts();
    EXPECT_EQ(published()->assetAccounts.at(kEUR)->grossPL, 3);
    EXPECT_EQ(published()->assetAccounts.at(kUSD)->grossPL, 0);

    // An unknown account or index is dropped.
    const auto now = published();
    // Account 99 was not listed, and index 5 is beyond the two asset accounts. The flush would
    // publish anything held back, so an unchanged pointer afterwards shows that neither write left
    // something pending.
    source->writeAssetAccount(99, 0, figures);
    source->writeAssetAccount(kAccountID, 5, figures);
    source->flush();
    EXPECT_EQ(published(), now);
}

TEST_F(AccountValuationSourceTest, OrdersCountTheWorkingOrdersOfTheAsset) {
    addOrder(1, MarketOperationType::buy);
    addOrder(2, MarketOperationType::buy);
    addOrder(3, MarketOperationType::sell);
    struct Case {
        AccountType type;
        std::int64_t euro;
        std::int64_t dollar;
    };
    // A single-currency account counts all its orders for each asset; a
    // multi-asset one those spending the asset.
    for (const Case& c : {Case{AccountType::singleCCY, 3, 3}, Case{AccountType::multiAsset, 1, 2}}) {
        // The three orders stay in the cache for both rounds, while publishAccount() replaces the
        // account. A buy of EURUSD spends dollars, so the multi-asset account counts the two buys
        // for the dollar and the one sell for the euro.
        SCOPED_TRACE(static_cast<int>(c.type));
        publishAccount(c.type);
        runPass(makeSource());
        EXPECT_EQ(published()->assetAccounts.at(kEUR)->orders, c.euro);
        EXPECT_EQ(published()->assetAccounts.at(kUSD)->orders, c.dollar);
    }
}

TEST_F(AccountValuationSourceTest, AssetAccountWithoutAssetTypeKeepsItsOrders) {
    addOrder(1, MarketOperationType::buy);
    publishAccount(AccountType::singleCCY, false);
    runPass(makeSource());
    // Without an asset type the count stays at the initial 77, although one order is in the cache.
    // The rest of the valuation still happens, as the equity shows.
    EXPECT_EQ(published()->assetAccounts.at(kEUR)->orders, 77);
    EXPECT_EQ(published()->assetAccounts.at(kEUR)->accountEquity, 1000);
}

// applyFigures() is called directly on a record, with no cache or pass around it. The ratios with
// nothing to work from come out as 0, but the stop-out value becomes NaN, which needs isnan()
// because NaN never equals itself. The order count already on the record is kept.
TEST(AccountValuationFigures, RatiosWithoutAValue) {
    AssetAccount asset;
    asset.orders = 4;
    AssetAccountFigures figures;
    figures.initialMarginReqPercents = 12;
    AccountValuationSource::applyFigures(asset, figures);
    EXPECT_EQ(asset.initialMarginReqPercents, 12);
    EXPECT_EQ(asset.maintMarginReqPercent, 0);
    EXPECT_EQ(asset.warnMarginReqPercent, 0);
    EXPECT_TRUE(std::isnan(asset.stopOutValue));
    EXPECT_EQ(asset.orders, 4);
}

TEST(ValuationRatesSource, RatesOfTheQuoteStore) {
    QuoteBox quotes(std::shared_ptr<QuoteBoxEnvironment>{}, test::storeTradeQueue());
    quotes.setCrossRate("EUR", "USD", 1.25);
    // The lambda refers to the local quotes, which must outlive rates; declaring it first ensures
    // that.
    const ValuationRatesSource rates([&quotes] { return &quotes; });
    EXPECT_EQ(rates.crossRate("EUR", "EUR"), 1.0);
    EXPECT_EQ(rates.crossRate("EUR", "USD"), 1.25);
    // Only EUR to USD was set, so the opposite direction is the inverse, 1 / 1.25 = 0.8. A pair
    // with no rate either way gives NaN rather than 0, and a markup that was not set gives null.
    EXPECT_EQ(rates.crossRate("USD", "EUR"), 0.8);
    EXPECT_TRUE(std::isnan(rates.crossRate("EUR", "JPY")));
    EXPECT_EQ(rates.crossRateMarkup(4, 9), nullptr);

    // With no quote store at all, a currency against itself still converts at 1, while a real pair
    // gives NaN.
    const ValuationRatesSource none([] { return nullptr; });
    EXPECT_EQ(none.crossRate("USD", "USD"), 1.0);
    EXPECT_TRUE(std::isnan(none.crossRate("EUR", "USD")));
}

// The account is put only in the separate cache and the rate only in the session's quote box.
// Finding both through the assembled stores shows that accounts come from the cache passed in and
// rates from the session.
TEST(TradingStoresValuation, SetValuesThroughItsCacheAndTheSessionRates) {
    Session session;
    session.quoteBox().setCrossRate("EUR", "USD", 1.25);
    const auto cache = std::make_shared<DataCache>();
    auto account = std::make_shared<Account>();
    account->accountID = kAccountID;
    cache->accountsDictionary.setValue(account, kAccountID);

    const SessionStores stores =
        makeSessionStores(session, cache, std::make_shared<MarketOperationExecutor>());
    ASSERT_TRUE(stores.valuation.accounts);
    ASSERT_TRUE(stores.valuation.rates);
    EXPECT_EQ(stores.valuation.accounts->accounts().size(), 1u);
    EXPECT_EQ(stores.valuation.rates->crossRate("EUR", "USD"), 1.25);
}

} // namespace
} // namespace quantelo
