/*
 * Checks the account model: accounts, asset balances, asset types, account operations and the
 * rules gathered per user. Many of these objects hold ids or names and find the related object in
 * a DataCache passed to the call, so the tests fill the cache first and also check the answer when
 * an entry is absent. Several results have a separate "no value" form, an empty optional or NaN,
 * which is kept apart from a true zero. The rest covers derived figures such as period return,
 * quantities and precision, and the mapping of raw codes to enums.
 */
#include "accounts/Account.h"
#include "accounts/AccountOperation.h"
#include "accounts/AssetType.h"
#include "accounts/CloseAccountResponse.h"
#include "accounts/EAccountOperationType.h"
#include "accounts/UserGroup.h"
#include "accounts/UserRules.h"
#include "cache/DataCache.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/FormattingSettings.h"
#include "instruments/SymbolInfo.h"
#include "messages/AccountMessages.h"
#include "messages/LogonMessage.h"
#include "support/ScopedInstall.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quantelo {
namespace {

// Turns regional formatting and lot display off, so that the expected texts in the formatting test
// do not depend on the settings of the machine.
class PlainNumbers final : public FormattingSettings {
public:
    bool disableRegionalFormattingNumbers() const override { return true; }
    bool showQuantityInLots() const override { return false; }
};

std::shared_ptr<const AssetAccount> assetAccount(std::int64_t id, double projectedBalance,
                                                 std::string currency = "USD") {
    auto asset = std::make_shared<AssetAccount>();
    asset->assetID = id;
    asset->projectedBalance = projectedBalance;
    asset->assetType = std::make_shared<AssetType>(std::move(currency));
    return asset;
}

// Builds an account with one asset, id 1, and one statistic of type 0 stored under key 0, which is
// what periodReturnPercent works from. currentAsset stays unset, so the asset is found through the
// map. Each operation code is written both as the map key and inside the entry.
Account accountWithReturn(double begin, double projected, std::map<std::int16_t, double> operations) {
    Account account;
    account.assetAccounts[1] = assetAccount(1, projected);
    AccountStatistic statistic;
    statistic.type = 0;
    statistic.beginProjectedBalance = begin;
    for (const auto& [code, amount] : operations) {
        statistic.accountOperations[code] = AccountOperationStatistic{code, amount};
    }
    account.accountStatistics[0] = statistic;
    return account;
}

TEST(AccountTest, DefaultAccount) {
    const Account account;
    EXPECT_EQ(account.accountID, -1);
    // The two loss limits start from different values: 0 here, but -1 for the daily limit, where
    // -1 means that no limit is set.
    EXPECT_EQ(account.maxUnrealizedLossLimit, 0.0);
    EXPECT_EQ(account.dailyLossLimit, -1.0);
    EXPECT_EQ(account.maxPositions, -1);
    EXPECT_EQ(account.instrumentType, KXInstrumentType::unknown);
    EXPECT_EQ(account.accountType, AccountType::singleCCY);
    EXPECT_FALSE(account.aliasName);
    EXPECT_EQ(account.displayName(), "");
    // With no statistic there is nothing to compare against, and the answer is NaN, not 0.
    EXPECT_TRUE(std::isnan(account.periodReturnPercent()));
}

TEST(AccountTest, DisplayNamePrefersANonEmptyAlias) {
    Account account;
    account.name = "ACC-1";
    account.aliasName = "";
    EXPECT_EQ(account.displayName(), "ACC-1");
    account.aliasName = "Savings";
    EXPECT_EQ(account.displayName(), "Savings");
}

// The per-trade limit is a percentage of the daily limit: 5 percent of 1000 is 50. A -1 or NaN in
// either input gives no amount, while a daily limit of 0 is a real limit and gives 0.
TEST(AccountTest, LossLimitPerTradeAmount) {
    const double nan = std::nan("");
    const struct {
        double daily, perTrade;
        std::optional<double> expected;
    } cases[] = {{1000, 5, 50.0}, {-1, 5, std::nullopt},  {1000, -1, std::nullopt},
                 {0, 5, 0.0},     {nan, 5, std::nullopt}, {1000, nan, std::nullopt}};
    for (const auto& c : cases) {
        Account account;
        account.dailyLossLimit = c.daily;
        account.lossLimitPerTrade = c.perTrade;
        EXPECT_EQ(account.lossLimitPerTradeAmount(), c.expected) << c.daily << " " << c.perTrade;
    }
}

TEST(AccountTest, CanWithdraw) {
    const std::set<std::int64_t> none;
    // Both fund types refuse a withdrawal even with no flags set. Among the flags, 4 and 8 each
    // block it, while 1 does not; 13 is 8 + 4 + 1 and so is blocked.
    const struct {
        AccountType type;
        std::int32_t flags;
        bool allowed;
    } cases[] = {
        {AccountType::singleCCY, 0, true},   {AccountType::multiAsset, 1, true},
        {AccountType::openFund, 0, false},   {AccountType::closedFund, 0, false},
        {AccountType::singleCCY, 4, false},  {AccountType::singleCCY, 8, false},
        {AccountType::singleCCY, 13, false},
    };
    for (const auto& c : cases) {
        Account account;
        // The rule is off by default and has to be switched on, or each case would be refused
        // before type and flags mattered.
        account.rules.allowWithdrawal = true;
        account.accountType = c.type;
        account.accountVisibilityFlag = c.flags;
        EXPECT_EQ(account.canWithdraw(false, none), c.allowed) << static_cast<int>(c.type) << " " << c.flags;
    }
    Account account;
    account.accountID = 7;
    EXPECT_FALSE(account.canWithdraw(false, none)); // the rule is off by default
    EXPECT_TRUE(account.canWithdraw(true, none));   // the investing rule is on by default
    // The set holds account ids for which withdrawal is refused: 7 is this account, so it
    // overrides the investing rule, while 8 in the next check has no effect.
    EXPECT_FALSE(account.canWithdraw(true, {7}));
    EXPECT_TRUE(account.canWithdraw(true, {8}));
}

TEST(AccountTest, PeriodReturnTakesMovementsOut) {
    // The return is the balance change less the net money moved in, as a percentage of the opening
    // balance. For the withdrawal case that is (1000 - 1000 + 100) / 1000, or 10 percent. With an
    // opening balance of 0 the deposit becomes the base: (500 - 400) / 400 is 25 percent. With
    // neither, the result is 0 instead of a division by zero.
    const struct {
        double begin, projected;
        std::map<std::int16_t, double> operations;
        double expected;
    } cases[] = {
        {1000, 1100, {}, 10},
        {1000, 1100, {{2, 100}}, 0},   // a deposit is not a return
        {1000, 1000, {{3, -100}}, 10}, // a withdrawal recorded negative counts by its size
        {0, 500, {{2, 400}}, 25},
        {0, 500, {}, 0},
        {1000, 1000, {{100, 50}, {101, -50}}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(accountWithReturn(c.begin, c.projected, c.operations).periodReturnPercent(),
                         c.expected)
            << c.begin << " " << c.projected;
    }
    auto noStatistic = accountWithReturn(1000, 1100, {});
    // A missing statistic gives NaN, unlike the case above with nothing to divide by, which gives
    // 0.
    noStatistic.accountStatistics.clear();
    EXPECT_TRUE(std::isnan(noStatistic.periodReturnPercent()));
}

TEST(AccountTest, PeriodReturnOfSeveralAssetsReadsTheCurrentAssetElseTheLowestId) {
    auto account = accountWithReturn(1000, 0, {});
    // The helper stored an asset under id 1, which would be the lowest id and would be read
    // instead of 4.
    account.assetAccounts.clear();
    // Id 9 is stored before id 4, so taking the first one inserted would give 20 percent. The
    // expected 10 comes from asset 4: 1100 against an opening 1000.
    account.assetAccounts[9] = assetAccount(9, 1200, "EUR");
    account.assetAccounts[4] = assetAccount(4, 1100, "USD");
    EXPECT_DOUBLE_EQ(account.periodReturnPercent(), 10);
    // Once a current asset is set it wins over the lowest id: 1200 against 1000 is 20 percent.
    account.currentAsset = account.assetAccounts[9];
    EXPECT_DOUBLE_EQ(account.periodReturnPercent(), 20);
}

TEST(AccountTest, SharesBalancesFollowTheListedNamesAndSkipMissingOnes) {
    auto account = std::make_shared<Account>();
    // The order of this list decides the order of the result. "NONE" has no balance and is left
    // out, so callers do not meet a null entry.
    account->assetSharesNames = {"MSFT", "NONE", "AAPL"};
    for (const char* name : {"AAPL", "MSFT"}) {
        // The account owns its balances, and each balance points back to it weakly, so the two do
        // not keep each other alive.
        account->assetBalances[name] =
            std::make_shared<AssetBalance>(name, account, CalculationMethod::last, AssetTradingMode::general);
    }
    const auto balances = account->sharesBalances();
    ASSERT_EQ(balances.size(), 2u);
    EXPECT_EQ(*balances[0]->assetName, "MSFT");
    EXPECT_EQ(*balances[1]->assetName, "AAPL");
}

TEST(AccountTest, CopyIsAFullValueWithItsOwnRules) {
    Account original;
    original.rules.allowTrading = true;
    // The rules are part of the account's value: were they shared through a pointer, the change to
    // the copy would show in the original.
    Account copy = original;
    copy.rules.allowTrading = false;
    EXPECT_TRUE(original.rules.allowTrading);
}

TEST(AssetBalanceTest, QuantitiesAndWeakAccount) {
    auto account = std::make_shared<Account>();
    account->accountID = 100;
    AssetBalance balance("AAPL", account, CalculationMethod::prevClose, AssetTradingMode::delivery);
    EXPECT_EQ(balance.calculationMethod, CalculationMethod::prevClose);
    EXPECT_EQ(balance.tradingMode, AssetTradingMode::delivery);
    EXPECT_EQ(balance.startDayQty, 0);
    EXPECT_EQ(balance.loadTime, 0);
    EXPECT_TRUE(balance.totalCurrency.empty());

    balance.startDayQty = 100;
    // Shares bought today count as held but not as available, so 100 + 20 gives 120 current and
    // 100 available. Shares sold today reduce both: with -30 each becomes 70.
    balance.todayTradedQty = 20;
    EXPECT_EQ(balance.availableQty(), 100);
    EXPECT_EQ(balance.currentQty(), 120);
    balance.todayTradedQty = -30;
    EXPECT_EQ(balance.availableQty(), 70);
    EXPECT_EQ(balance.currentQty(), 70);

    DataCache cache;
    EXPECT_FALSE(balance.balanceID(cache)); // no asset type yet
    auto type = std::make_shared<AssetType>("AAPL");
    type->assetID = 5;
    // The asset type is looked up by the balance's asset name, so the key must equal that name.
    cache.assetTypeByNameDictionary.setValue(type, "AAPL");
    // The id is the account id plus the asset id, 100 + 5. Without either part there is no id.
    EXPECT_EQ(balance.balanceID(cache), 105);
    // This was the last owner of the account. The balance does not keep it alive, so the id is
    // lost although the asset type is still in the cache.
    account.reset();
    EXPECT_TRUE(balance.account.expired());
    EXPECT_FALSE(balance.balanceID(cache));
}

TEST(AssetTypeTest, NewAssetTypeAndTypeChange) {
    AssetType type;
    EXPECT_EQ(type.assetID, -1);
    EXPECT_EQ(type.precision, 2);
    EXPECT_EQ(type.minChange, 0.01);
    EXPECT_EQ(type.type(), KXAssetType::none);
    EXPECT_FALSE(type.pricingSymbolID);

    // The minimal change must be assigned before setType, since that call derives the precision
    // and minChangeDN from it: 0.001 gives 3 decimal places.
    type.minChange = 0.001;
    type.setType(KXAssetType::cryptoCurrency);
    EXPECT_EQ(type.precision, 3);
    EXPECT_EQ(Decimal::compare(type.minChangeDN, Decimal::fromString("0.001")), 0);
    type.minChange = 0;
    type.setType(KXAssetType::currency);
    EXPECT_EQ(type.precision, 3); // a minimal change of 0 leaves the precision
    EXPECT_EQ(type.type(), KXAssetType::currency);
}

// Despite its name the method cuts towards zero: 1.005 gives 1.00 and -1.239 gives -1.23. A tiny
// amount is added first, so a value just short of a step because of floating-point error, such as
// 2.999999999999, still reaches 3.00.
TEST(AssetTypeTest, RoundToPrecisionTruncatesAfterTheNudge) {
    AssetType type;
    EXPECT_DOUBLE_EQ(type.roundToPrecision(1.005), 1.00);
    EXPECT_DOUBLE_EQ(type.roundToPrecision(-1.239), -1.23);
    EXPECT_DOUBLE_EQ(type.roundToPrecision(2.999999999999), 3.00);
}

TEST(AssetTypeTest, FormatValue) {
    // The object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before any text is formatted.
    const ScopedInstall<FormattingSettings> plain(std::make_shared<PlainNumbers>());
    AssetType eur("EUR");
    const auto [value, text] = eur.formatValue(1234.5, CurrencySymbolFormat::short_, true);
    EXPECT_EQ(text, "1234.50 EUR");
    ASSERT_TRUE(value);
    EXPECT_NEAR(*value, 1234.5, 1e-9);

    // A missing value gives the localized placeholder and no number. NaN is treated as missing as
    // well, so the number returned is empty there too.
    const auto none = eur.formatValue(std::nullopt, CurrencySymbolFormat::short_, true);
    EXPECT_FALSE(none.first);
    EXPECT_EQ(none.second, localized("nothing"));
    EXPECT_FALSE(eur.formatValue(std::nan(""), CurrencySymbolFormat::none, false).first);

    AssetType usd("USD");
    // Formatting rounds where roundToPrecision cuts: -2.345 is shown as -2.35, not -2.34. The
    // dollar sign goes before the minus sign.
    EXPECT_EQ(usd.formattedText(-2.345, CurrencySymbolFormat::none, false), "$ -2.35");
}

// Makes a symbol on route 1 whose instrument trades on the given exchange; the second argument is
// the other half of its SymbolID.
std::shared_ptr<const SymbolInfo> symbolOn(std::string exchange, std::int64_t tradable) {
    auto instrument = std::make_shared<Instrument>();
    instrument->tradingEx = std::move(exchange);
    return test::SymbolBuilder().id(SymbolID(1, tradable)).instrument(instrument).shared();
}

TEST(AssetTypeTest, TradeSymbolsSortStablyByExchangeText) {
    DataCache cache;
    const auto dictionary = cache.symbolsDictionary.get();
    const auto nyse1 = symbolOn("NYSE", 1);
    const auto nasdaq = symbolOn("Nasdaq", 2);
    const auto nyse2 = symbolOn("NYSE", 3);
    const auto pricing = symbolOn("ARCA", 4);
    for (const auto& symbol : {nyse1, nasdaq, nyse2, pricing}) {
        dictionary->setValue(symbol, symbol->symbolID());
    }
    AssetType type("IBM");
    EXPECT_FALSE(type.tradeSymbols(cache)); // no ids and no pricing symbol
    // Id 4 is not among the trade symbol ids below, yet its symbol is part of the result: the
    // pricing symbol is added to the list.
    type.pricingSymbolID = SymbolID(1, 4);
    // Id 9 is not in the cache yet and is skipped. Id 1 comes before id 3, and both are on NYSE,
    // so they show whether the sort is stable.
    type.tradeSymbolsID =
        std::vector<SymbolID>{SymbolID(1, 1), SymbolID(1, 2), SymbolID(1, 9), SymbolID(1, 3)};
    const auto symbols = type.tradeSymbols(cache);
    ASSERT_TRUE(symbols);
    // Capital letters sort before lower-case ones; equal exchanges keep their order.
    EXPECT_EQ(*symbols, (std::vector<std::shared_ptr<const SymbolInfo>>{pricing, nyse1, nyse2, nasdaq}));
    EXPECT_EQ(type.symbol(cache), pricing);

    // The symbol missing then (its instrument came later) joins the next
    // read; a complete list is kept even when the ids change afterwards.
    const auto late = symbolOn("BATS", 9);
    dictionary->setValue(late, late->symbolID());
    EXPECT_EQ(*type.tradeSymbols(cache),
              (std::vector<std::shared_ptr<const SymbolInfo>>{pricing, late, nyse1, nyse2, nasdaq}));
    // Read afresh, this list would give 2 symbols, the pricing one and id 2. The 5 found before
    // are returned because a list with no id missing is kept inside the asset type.
    type.tradeSymbolsID = std::vector<SymbolID>{SymbolID(1, 2)};
    EXPECT_EQ(type.tradeSymbols(cache)->size(), 5u);
}

TEST(AssetTypeTest, PricingSymbolFallsBackToARouteServedByTheSameQuoteRoute) {
    DataCache cache;
    AssetType type("IBM");
    type.pricingSymbolID = SymbolID(1, 4);
    EXPECT_FALSE(type.pricingSymbol(cache)); // nothing found is not kept
    // Routes 6 and 7 get their quotes from route 1. The cache holds neither (1, 4) nor (6, 4), so
    // the search has to go on to route 7 with the same second id.
    cache.routeByInfoRouteDictionary.modify([](auto& routes) { routes[1] = {6, 7}; });
    // This symbol just lends its instrument and is not put into the cache; the test would
    // otherwise find (1, 4) directly.
    const auto onSeven = symbolOn("NYSE", 4);
    const std::shared_ptr<const SymbolInfo> served =
        test::SymbolBuilder().id(SymbolID(7, 4)).instrument(onSeven->instrument()).shared();
    cache.symbolsDictionary.get()->setValue(served, served->symbolID());
    EXPECT_EQ(type.pricingSymbol(cache), served);

    // The balance of the asset lists the pricing symbol's exchange first.
    auto account = std::make_shared<Account>();
    AssetBalance balance("IBM", account, CalculationMethod::last, AssetTradingMode::general);
    auto stored = std::make_shared<AssetType>(type);
    // An empty id list means that the exchange in the result can come from the pricing symbol
    // alone.
    stored->tradeSymbolsID = std::vector<SymbolID>{};
    cache.assetTypeByNameDictionary.setValue(stored, "IBM");
    EXPECT_EQ(balance.exchanges(cache), (std::vector<std::string>{"NYSE"}));
}

TEST(AccountRulesCacheTest, ServerCurrencyAssetType) {
    DataCache cache;
    AccountRules rules;
    EXPECT_FALSE(rules.serverCurrencyAssetType(cache)); // empty by default
    cache.assetTypeByNameDictionary.setValue(std::make_shared<AssetType>("EUR"), "EUR");
    // The rules hold just the name of the currency. The asset type is looked up in the cache on
    // each request, which is why the cache is an argument.
    rules.serverCurrency = "EUR";
    ASSERT_TRUE(rules.serverCurrencyAssetType(cache));
    EXPECT_EQ(rules.serverCurrencyAssetType(cache)->name, "EUR");
}

TEST(AccountOperationTest, CodesAndRawTexts) {
    // Several codes can share a type, as 1 and 17 do, and a code without a type becomes Unknown.
    // These are not the bytes AccountMessageBuilder sends: Deposit is 2 here but 4 there, and
    // Funding is 106 here but 9 there.
    const struct {
        std::int64_t code;
        EAccountOperationType type;
    } cases[] = {{1, EAccountOperationType::Trading},    {17, EAccountOperationType::Trading},
                 {2, EAccountOperationType::Deposit},    {3, EAccountOperationType::Withdraw},
                 {5, EAccountOperationType::Swap},       {7, EAccountOperationType::Blocking},
                 {8, EAccountOperationType::Unblocking}, {98, EAccountOperationType::Custodial},
                 {106, EAccountOperationType::Funding},  {4, EAccountOperationType::Unknown},
                 {12, EAccountOperationType::Unknown}};
    for (const auto& c : cases) {
        EXPECT_EQ(accountOperationTypeFromCode(c.code), c.type) << c.code;
    }
    // The raw text is case-sensitive, and a text that does not match gives no value, whereas an
    // unmatched code gives Unknown.
    EXPECT_FALSE(accountOperationTypeFromRaw("transfer"));
    EXPECT_EQ(accountOperationTypeFromRaw("Transfer"), EAccountOperationType::Transfer);
    // Holds for each listed type only while no two share a raw text, so a newly added type needs a
    // text of its own.
    for (const auto type : kAllAccountOperationTypes) {
        EXPECT_EQ(accountOperationTypeFromRaw(rawValue(type)), type);
    }
}

TEST(AccountOperationTest, FindsItsAccountByIdThenByName) {
    DataCache cache;
    auto account = std::make_shared<Account>();
    account->accountID = 3;
    account->name = "by-name";
    // The account is stored by name only. The message's id 99 matches nothing, so the operation
    // finds no account until its name is set.
    cache.accountsByNameDictionary.modify([&](auto& accounts) { accounts["by-name"] = account; });

    AccountOperationMessage message;
    message.accountID = 99;
    message.operationType = 106;
    message.createdDate = 1'700'000'000'000;
    auto operation = AccountOperation::fromMessage(message);
    EXPECT_EQ(operation.operationType, EAccountOperationType::Funding);
    // The message carries milliseconds since 1970, and the conversion to a date must not lose or
    // rescale them.
    EXPECT_EQ(millisecondsSince1970(*operation.createdDate), 1'700'000'000'000);
    EXPECT_FALSE(operation.account(cache));
    operation.accountName = "by-name";
    EXPECT_EQ(operation.account(cache), account);
}

TEST(UserRulesTest, UnionOverTheLoggedOnUsersAccounts) {
    DataCache cache;
    auto user = std::make_shared<UserMessage>();
    user->userId = 1;
    cache.user.set(user);
    // Stores an account under its id, so a second call with the same id replaces the first
    // account.
    const auto add = [&](std::int64_t id, std::int64_t userID, std::vector<std::string> routes) {
        auto account = std::make_shared<Account>();
        account->accountID = id;
        account->userID = userID;
        account->rules.setVisibilityRoutes(routes);
        cache.accountsDictionary.setValue(account, id);
    };
    add(1, 1, {"3"});
    add(2, 1, {"4"});
    add(3, 2, {"5"}); // another user's account does not count
    UserRules rules;
    EXPECT_FALSE(rules.isRouteVisible(3));
    // The visible routes are a stored result, not read live from the accounts: before this call
    // nothing is visible, and it must be repeated after accounts or their rules change.
    rules.rebuildVisibleRoutes(cache);
    EXPECT_EQ(rules.visibilityRoutes(), (std::set<std::int32_t>{3, 4}));
    EXPECT_FALSE(rules.isRouteVisible(5));
    // Account 2 now carries the -1 entry. One such account is enough to make each route visible to
    // the user, route 5 included.
    add(2, 1, {"$ALL$"});
    rules.rebuildVisibleRoutes(cache);
    EXPECT_TRUE(rules.isRouteVisible(5));
}

TEST(ManagedAccountsTest, GroupCopyAndCloseStatus) {
    UserGroup group("Traders", 5, 1);
    group.userDictionary[1] = std::make_shared<User>("ann", 1);
    // The copy takes the group's own data but not its users, so the member added above must not
    // appear in it.
    const auto copy = UserGroup::copyWithoutMembers(group);
    EXPECT_EQ(copy.groupName, "Traders");
    EXPECT_EQ(copy.superGroupID, 1);
    EXPECT_TRUE(copy.userDictionary.empty());

    // Raw values outside the enum, on either side, give no value instead of being cast to a status
    // that does not exist.
    EXPECT_EQ(closeAccountStatusFromRaw(3), CloseAccountStatus::cancelled);
    EXPECT_FALSE(closeAccountStatusFromRaw(4));
    EXPECT_FALSE(closeAccountStatusFromRaw(-1));
    const CloseAccountResponse response;
    EXPECT_EQ(response.status, CloseAccountStatus::new_);
    EXPECT_EQ(response.closeAccountRequestID, 0);
}

} // namespace
} // namespace quantelo
