/*
 * Feeds hand-built messages to the account decoders and compares the decoded structures with
 * expected values. Messages come from MessageFactory, whose group calls take a callback that fills
 * the nested element; some pass through throughWire before decoding and others are decoded as
 * built. The larger tests cover full messages, while the tables and the tests on bare messages pin
 * down what a missing, unknown or wrongly typed field turns into. Those fallbacks differ from
 * field to field, so a change to one decoder's default should be checked against its own test.
 */
#include "codec/wire/Group.h"
#include "decoders/accounts/AccountMessageDecoder.h"
#include "decoders/accounts/AccountOperationDecoders.h"
#include "decoders/accounts/AssetAccountDecoders.h"
#include "decoders/accounts/ManagedAccountDecoders.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;

// The message with one more holder of `type` that has no elements (a shape the
// wire never makes, but a generic message may have).
std::shared_ptr<Message> withEmptyHolder(std::shared_ptr<Message> message, GroupType type) {
    // The list of holders is copied, extended and put back, so the message passed in is itself
    // changed; the returned pointer refers to that same message.
    auto holders = message->groupByID();
    holders.emplace_back(static_cast<std::int32_t>(type));
    message->setGroupByID(std::move(holders));
    return message;
}

// Fills the one asset account of the full account test below. The numbers here are repeated in
// that test's assertions on usd, so both places must change together.
void fillAssetAccount(MessageFactory& a) {
    a.int32(FieldID::assetId, 840)
        .float64(FieldID::balance, 10'000)
        .float64(FieldID::reservedBalance, 25)
        .float64(FieldID::usedMargin, 1'200)
        .float64(FieldID::availableMargin, 8'800)
        .int32(FieldID::tradeCount, 3)
        .float64(FieldID::amount, 4)
        .float64(FieldID::withdrawalAvailable, 7'000)
        .float64(FieldID::withdrawableUnsettledPnL, 15)
        .float64(FieldID::initMarginExclWaived, 1'100)
        .group(
            GroupType::buyingPowerAvailableFundsForEquities,
            [](MessageFactory& e) { e.text(FieldID::name, "Day").float64(FieldID::availableMargin, 40'000); })
        .group(GroupType::buyingPowerAvailableFundsForEquities,
               [](MessageFactory& e) { e.text(FieldID::name, "Night"); })
        .group(GroupType::buyingPowerAvailableFundsForOptionsBuy,
               [](MessageFactory& e) { e.text(FieldID::name, "Opt"); })
        .group(GroupType::forKeyValueGroupBean,
               [](MessageFactory& list) {
                   // The account gets three holders of this group type: the first with risk=low
                   // and desk=A, the second empty, the third with risk=high. The decoder is
                   // expected to merge them into one dictionary, with the empty one adding
                   // nothing.
                   list.group(GroupType::keyValueBean,
                              [](MessageFactory& kv) {
                                  kv.text(FieldID::key, "risk").text(FieldID::value, "low");
                              })
                       .group(GroupType::keyValueBean, [](MessageFactory& kv) {
                           kv.text(FieldID::key, "desk").text(FieldID::value, "A");
                       });
               })
        .group(GroupType::forKeyValueGroupBean, [](MessageFactory&) {})
        .group(GroupType::forKeyValueGroupBean, [](MessageFactory& list) {
            // This repeats a key of the first holder. The later value wins, so the merged
            // dictionary has two entries, not three, and risk reads high.
            list.group(GroupType::keyValueBean, [](MessageFactory& kv) {
                kv.text(FieldID::key, "risk").text(FieldID::value, "high");
            });
        });
}

TEST(AccountMessageDecoder, AccountWithAssetsStatisticsAndExtraFieldsThroughTheWire) {
    MessageFactory m(MessageID::accountStatus);
    // Several fields come out under another name: crossPlanID as crossRatesPlanID,
    // maxWeeklyLossLimit as weeklyLossLimit, interestsOnBalancePlanID as interestPlanId, and
    // calculatedDrawdown as maxRelativeDrawdownLevel. The assertions below are the place to see
    // which field feeds which member.
    m.int32(FieldID::accountId, 501)
        .text(FieldID::name, "ACC-501")
        .text(FieldID::alias, "Main")
        .float64(FieldID::tradingLevel, 100)
        .float64(FieldID::warningLevel, 80)
        .float64(FieldID::stopOutLevel, 50)
        .int32(FieldID::commissionPlanId, 3)
        .int32(FieldID::spreadPlanId, 4)
        .int8(FieldID::accountState, 1)
        .float64(FieldID::leverage, 30)
        .int32(FieldID::userId, 17)
        .int32(FieldID::groupId, 5)
        .text(FieldID::login, "trader")
        .int64(FieldID::crossPlanID, 6)
        .int32(FieldID::accountVisibilityFlag, 8)
        .text(FieldID::email, "t@broker.test")
        .text(FieldID::firstName, "Ada")
        .text(FieldID::lastName, "Lovelace")
        .text(FieldID::phone, "+1 555")
        .int64(FieldID::riskPlanID, 7)
        .float64(FieldID::dailyLossLimit, 500)
        .float64(FieldID::maxWeeklyLossLimit, 2'000)
        .int32(FieldID::maxPositions, 10)
        .int32(FieldID::maxPendingOrders, 20)
        .float64(FieldID::maxOrderCapital, 50'000)
        .int64(FieldID::interestsOnBalancePlanID, 9)
        .float64(FieldID::totalMaxPositionQty, 1'000)
        .float64(FieldID::maxUnrealizedLossLimit, 300)
        .texts(FieldID::tradeRouteList, {"AMEX", "NYSE"})
        .float64(FieldID::waivedMargin, 12)
        .int64(FieldID::custodialPlanID, 11)
        .boolean(FieldID::dayTraderPattern, true)
        .boolean(FieldID::dayTraderPatternProtection, false)
        .int32(FieldID::availableDayTrades, 2)
        .float64(FieldID::calculatedDrawdown, 0.25)
        .float64(FieldID::lossLimitPerTrade, 90)
        .int64(FieldID::fundingRateMarkupPlanID, 13)
        .int8(FieldID::type, 1)
        .int8(FieldID::accountType, 1)
        .int8(FieldID::accountTradeStatus, 0)
        .float64(FieldID::maxTrailingDrawdown, 700)
        .int32(FieldID::maxOrderAmount, 100)
        .int32(FieldID::maxOrdersPerDay, 40)
        .int8(FieldID::stopTradingReason, 2)
        .text(FieldID::assetSharesNames, ",a,,b,")
        .group(GroupType::assetBalance,
               [](MessageFactory& b) {
                   // This balance sets every field the test reads, while the next one, MSFT,
                   // carries only a name and so shows the defaults beside it.
                   b.text(FieldID::name, "AAPL")
                       .float64(FieldID::totalQuantity, 10)
                       .float64(FieldID::totalQuantityForMarginAvailable, 8)
                       .int8(FieldID::calculationMethod, 1)
                       .float64(FieldID::todayTradedQty, 2)
                       .int8(FieldID::assetTradingMode, 0);
               })
        .group(GroupType::assetBalance, [](MessageFactory& b) { b.text(FieldID::name, "MSFT"); })
        .group(GroupType::assetAccount, fillAssetAccount)
        .group(GroupType::statisticGroup,
               [](MessageFactory& s) {
                   // The statistic holds two nested operations: one with the 16-bit
                   // operationType2, the other with only the 8-bit operationType.
                   s.int8(FieldID::type, 2)
                       .float64(FieldID::beginProjectedBalance, 9'500)
                       .group(GroupType::accountOperationStatisticGroup,
                              [](MessageFactory& o) {
                                  // Inside a statistic the 8-bit code is no substitute for a
                                  // missing 16-bit one. The decoder of a whole account operation
                                  // message behaves differently and does fall back to it.
                                  o.int16(FieldID::operationType2, 2).float64(FieldID::amount, 1'000);
                              })
                       .group(GroupType::accountOperationStatisticGroup,
                              [](MessageFactory& o) { o.int8(FieldID::operationType, 3); });
               })
        .group(GroupType::keyValueBean,
               [](MessageFactory& kv) {
                   // Extra fields are matched by key without regard to case, so CA_URL is
                   // recognised. Of the two ca_demo_mode entries the later value, 1, is kept. The
                   // last two keys are dropped: ca_ is only a beginning of a known key, and the
                   // blank at the end of "ca_url " is not trimmed away.
                   kv.text(FieldID::key, "CA_URL").text(FieldID::value, "https://ca.test");
               })
        .group(GroupType::keyValueBean,
               [](MessageFactory& kv) { kv.text(FieldID::key, "ca_demo_mode").text(FieldID::value, "0"); })
        .group(GroupType::keyValueBean,
               [](MessageFactory& kv) { kv.text(FieldID::key, "ca_demo_mode").text(FieldID::value, "1"); })
        .group(GroupType::keyValueBean,
               [](MessageFactory& kv) { kv.text(FieldID::key, "ca_").text(FieldID::value, "dropped"); })
        .group(GroupType::keyValueBean,
               [](MessageFactory& kv) { kv.text(FieldID::key, "ca_url ").text(FieldID::value, "dropped"); });

    // The decoder stamps each balance with the current time, which a test cannot know exactly.
    // Reading the clock on both sides of the call gives bounds for loadTime, in seconds since the
    // epoch as a double.
    const auto before =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto account = AccountMessageDecoder::decode(*throughWire(*m.build()));
    const auto after =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();

    EXPECT_EQ(account->accountId, 501);
    EXPECT_EQ(account->name, "ACC-501");
    EXPECT_EQ(account->aliasName, "Main");
    EXPECT_EQ(account->tradingLevel, 100);
    EXPECT_EQ(account->warningLevel, 80);
    EXPECT_EQ(account->stopOutLevel, 50);
    EXPECT_EQ(account->commissionPlanId, 3);
    EXPECT_EQ(account->spreadPlanId, 4);
    // The raw state number is kept next to the enum value derived from it, so a code without an
    // enum value is not lost.
    EXPECT_EQ(account->accountState, 1);
    EXPECT_EQ(account->state, AccountState::online);
    EXPECT_EQ(account->leverage, 30);
    EXPECT_EQ(account->userId, 17);
    EXPECT_EQ(account->groupId, 5);
    EXPECT_EQ(account->userLogin, "trader");
    EXPECT_EQ(account->crossRatesPlanID, 6);
    EXPECT_EQ(account->accountVisibilityFlag, 8);
    EXPECT_EQ(account->email, "t@broker.test");
    EXPECT_EQ(account->firstName, "Ada");
    EXPECT_EQ(account->lastName, "Lovelace");
    EXPECT_EQ(account->phone, "+1 555");
    EXPECT_EQ(account->riskPlanID, 7);
    EXPECT_EQ(account->dailyLossLimit, 500);
    EXPECT_EQ(account->weeklyLossLimit, 2'000);
    EXPECT_EQ(account->maxPositions, 10);
    EXPECT_EQ(account->maxPendingOrders, 20);
    EXPECT_EQ(account->maxOrderCapital, 50'000);
    EXPECT_EQ(account->interestPlanId, 9);
    EXPECT_EQ(account->totalMaxPositionQty, 1'000);
    EXPECT_EQ(account->maxUnrealizedLossLimit, 300);
    EXPECT_EQ(account->tradeRouteNames, (std::vector<std::string>{"AMEX", "NYSE"}));
    EXPECT_EQ(account->waivedMargin, 12);
    EXPECT_EQ(account->custodialPlanID, 11);
    EXPECT_EQ(account->dayTraderPattern, true);
    EXPECT_EQ(account->dayTraderPatternProtection, false);
    EXPECT_EQ(account->availableDayTrades, 2);
    EXPECT_EQ(account->maxRelativeDrawdownLevel, 0.25);
    EXPECT_EQ(account->lossLimitPerTrade, 90);
    EXPECT_EQ(account->fundingRateMarkupPlanID, 13);
    // One byte, the field type, decides two members: 1 means a live account and also forex
    // instruments. Changing how that field is read affects both.
    EXPECT_EQ(account->mode, AccountMode::live);
    EXPECT_EQ(account->instrumentType, KXInstrumentType::forex);
    EXPECT_EQ(account->accountType, AccountType::multiAsset);
    EXPECT_EQ(account->tradingStatus, AccountTradingStatus::active);
    EXPECT_EQ(account->maxTrailingDrawdown, 700);
    EXPECT_EQ(account->maxOrderAmount, 100);
    EXPECT_EQ(account->maxOrdersPerDay, 40);
    EXPECT_EQ(account->stopTradingReason, StopTradingReason::maxDailyLossLimit);
    // The text was \",a,,b,\": it is split at commas and the empty pieces at the start, middle and
    // end are dropped.
    EXPECT_EQ(account->assetSharesNames, (std::vector<std::string>{"a", "b"}));

    ASSERT_TRUE(account->assetBalances);
    ASSERT_EQ(account->assetBalances->size(), 2u);
    const AssetBalanceGroup& apple = account->assetBalances->at(0);
    EXPECT_EQ(apple.name, "AAPL");
    EXPECT_EQ(apple.totalQty, 10);
    EXPECT_EQ(apple.totalQtyForMarginAvailable, 8);
    EXPECT_EQ(apple.calculationMethod, CalculationMethod::prevClose);
    EXPECT_EQ(apple.todayTradedQty, 2);
    // Code 0 means delivery, whereas MSFT below, which has no code at all, reads as general. A
    // missing mode must therefore not be treated as zero.
    EXPECT_EQ(apple.tradingMode, AssetTradingMode::delivery);
    EXPECT_GE(apple.loadTime, before);
    EXPECT_LE(apple.loadTime, after);
    EXPECT_EQ(account->assetBalances->at(1).name, "MSFT");
    EXPECT_EQ(account->assetBalances->at(1).tradingMode, AssetTradingMode::general);

    ASSERT_TRUE(account->assetAccounts);
    ASSERT_EQ(account->assetAccounts->size(), 1u);
    const AssetAccountGroup& usd = account->assetAccounts->at(0);
    EXPECT_EQ(usd.assetId, 840);
    EXPECT_EQ(usd.balance, 10'000);
    EXPECT_EQ(usd.unsettledCash, 25);
    EXPECT_EQ(usd.initMargin, 1'200);
    EXPECT_EQ(usd.availableMargin, 8'800);
    EXPECT_EQ(usd.tradesCount, 3);
    EXPECT_EQ(usd.tradeAmount, 4);
    EXPECT_EQ(usd.withdrawalAvailable, 7'000);
    EXPECT_EQ(usd.withdrowableUnsettledPnL, 15);
    EXPECT_EQ(usd.initMarginWithoutWaived, 1'100);
    // These members are optional, and the joined test fails as soon as one of them holds a value,
    // even a value of zero.
    EXPECT_FALSE(usd.blockedSum || usd.dailyPnL || usd.collateral);
    ASSERT_EQ(usd.buyingPowerAvailableFundsForEquities.size(), 2u);
    EXPECT_EQ(usd.buyingPowerAvailableFundsForEquities[0].name, "Day");
    EXPECT_EQ(usd.buyingPowerAvailableFundsForEquities[0].availableMargin, 40'000);
    // The two buying power lists treat a missing margin differently: Night in the equities list
    // reads 0.0, while Opt in the options list has no value at all.
    EXPECT_EQ(usd.buyingPowerAvailableFundsForEquities[1].availableMargin, 0.0);
    ASSERT_EQ(usd.buyingPowerAvailableFundsForOptionsBuy.size(), 1u);
    EXPECT_EQ(usd.buyingPowerAvailableFundsForOptionsBuy[0].name, "Opt");
    EXPECT_FALSE(usd.buyingPowerAvailableFundsForOptionsBuy[0].availableMargin);
    ASSERT_EQ(usd.customAccInfoDictionary.size(), 2u);
    EXPECT_EQ(usd.customAccInfoDictionary.at("risk").value, "high");
    EXPECT_EQ(usd.customAccInfoDictionary.at("risk").key, "risk");
    // The pairs carried a key and a value but no name, so the name stays empty and is not filled
    // from the key.
    EXPECT_EQ(usd.customAccInfoDictionary.at("risk").name, "");
    EXPECT_EQ(usd.customAccInfoDictionary.at("desk").value, "A");

    ASSERT_TRUE(account->statistics);
    ASSERT_EQ(account->statistics->size(), 1u);
    const StatisticGroup& statistic = account->statistics->at(0);
    EXPECT_EQ(statistic.type, 2);
    EXPECT_EQ(statistic.beginProjectedBalance, 9'500);
    ASSERT_EQ(statistic.accountOperations.size(), 2u);
    EXPECT_EQ(statistic.accountOperations[0].operationType, 2);
    EXPECT_EQ(statistic.accountOperations[0].amount, 1'000);
    // Only the 16-bit code counts here.
    EXPECT_FALSE(statistic.accountOperations[1].operationType);

    EXPECT_EQ(account->extendedFields, (std::map<AccountExternalFieldType, std::string>{
                                           {AccountExternalFieldType::caURL, "https://ca.test"},
                                           {AccountExternalFieldType::caDemoMode, "1"}}));
}

TEST(AccountMessageDecoder, NoFieldLeavesEverythingAbsent) {
    const auto account = AccountMessageDecoder::decode(*MessageFactory(MessageID::accountStatus).build());
    // A newly constructed message has account id -1, but decoding one without the field gives 0.
    // The two values tell an object that was never decoded from one whose id was missing.
    EXPECT_EQ(AccountMessage().accountId, -1);
    EXPECT_EQ(account->accountId, 0);
    EXPECT_TRUE(account->extendedFields.empty());
    // The instrument type is not optional: without the type field it is unknown, while mode, which
    // comes from the same field, is absent.
    EXPECT_EQ(account->instrumentType, KXInstrumentType::unknown);
    // Each operand is tested for presence, not for its value, so an optional holding false or 0
    // would also fail this check.
    EXPECT_FALSE(account->name || account->mode || account->state || account->accountState ||
                 account->accountType || account->tradingStatus || account->stopTradingReason ||
                 account->tradeRouteNames || account->assetSharesNames || account->assetAccounts ||
                 account->assetBalances || account->statistics || account->leverage || account->userId ||
                 account->dayTraderPattern);
}

TEST(AccountMessageDecoder, RawValues) {
    // A row pairs one message with a predicate over the decoded account. The predicate form lets a
    // row check two members at once, such as mode together with instrument type.
    struct Row {
        const char* what;
        MessageFactory message;
        std::function<bool(const AccountMessage&)> holds;
    };
    // Every call returns a new factory, so a field set for one row cannot leak into another.
    auto account = [] { return MessageFactory(MessageID::accountStatus); };
    // Unknown codes give an absent value, but -1 has no common meaning: for type and trade status
    // it is a value named none, while for account type and stop reason it is absent. The last row
    // sends the account id as a 64-bit integer; the decoder does not convert it, so the id reads 0
    // as if it were missing.
    const std::vector<Row> rows = {
        {"type -1", account().int8(FieldID::type, -1),
         [](const AccountMessage& a) {
             return a.mode == AccountMode::none && a.instrumentType == KXInstrumentType::unknown;
         }},
        {"type 2", account().int8(FieldID::type, 2),
         [](const AccountMessage& a) {
             // Code 2 again sets both members, contest and equities. Code 3, in the next row,
             // leaves the mode absent.
             return a.mode == AccountMode::contest && a.instrumentType == KXInstrumentType::equities;
         }},
        {"type 3", account().int8(FieldID::type, 3), [](const AccountMessage& a) { return !a.mode; }},
        {"trade status 5", account().int8(FieldID::accountTradeStatus, 5),
         [](const AccountMessage& a) { return a.tradingStatus == AccountTradingStatus::liquidationOnly; }},
        {"trade status 6", account().int8(FieldID::accountTradeStatus, 6),
         [](const AccountMessage& a) { return !a.tradingStatus; }},
        {"trade status -1", account().int8(FieldID::accountTradeStatus, -1),
         [](const AccountMessage& a) { return a.tradingStatus == AccountTradingStatus::none; }},
        {"account type 3", account().int8(FieldID::accountType, 3),
         [](const AccountMessage& a) { return a.accountType == AccountType::openFund; }},
        {"account type -1", account().int8(FieldID::accountType, -1),
         [](const AccountMessage& a) { return !a.accountType; }},
        {"account type 4", account().int8(FieldID::accountType, 4),
         [](const AccountMessage& a) { return !a.accountType; }},
        {"stop reason 9", account().int8(FieldID::stopTradingReason, 9),
         [](const AccountMessage& a) { return a.stopTradingReason == StopTradingReason::maxPerDay; }},
        {"stop reason 10", account().int8(FieldID::stopTradingReason, 10),
         [](const AccountMessage& a) { return !a.stopTradingReason; }},
        {"stop reason 11", account().int8(FieldID::stopTradingReason, 11),
         [](const AccountMessage& a) {
             // The stop reasons have a gap: 9 and 11 are known but 10 is not. A plain range check
             // from the lowest to the highest code would wrongly accept 10.
             return a.stopTradingReason == StopTradingReason::stopTradingRelativeDrawdownLevel;
         }},
        {"stop reason 12", account().int8(FieldID::stopTradingReason, 12),
         [](const AccountMessage& a) {
             // 12 is the highest code accepted in this table; 13 gives an absent reason.
             return a.stopTradingReason == StopTradingReason::nonstopTradingLossLimitPerTrade;
         }},
        {"stop reason 13", account().int8(FieldID::stopTradingReason, 13),
         [](const AccountMessage& a) { return !a.stopTradingReason; }},
        {"stop reason -1", account().int8(FieldID::stopTradingReason, -1),
         [](const AccountMessage& a) { return !a.stopTradingReason; }},
        {"state 2 removes", account().int8(FieldID::accountState, 2),
         [](const AccountMessage& a) { return a.state == AccountState::removed && a.accountState == 2; }},
        {"state 5 is kept raw only", account().int8(FieldID::accountState, 5),
         [](const AccountMessage& a) { return !a.state && a.accountState == 5; }},
        {"account id as Int64", account().int64(FieldID::accountId, 501),
         [](const AccountMessage& a) { return a.accountId == 0; }},
    };
    // Each message is built and decoded only here, and the row's label is printed on failure
    // because the predicate alone reports nothing but true or false.
    for (const Row& row : rows)
        EXPECT_TRUE(row.holds(*AccountMessageDecoder::decode(*row.message.build()))) << row.what;
}

TEST(AccountMessageDecoder, AssetShareNames) {
    struct Row {
        std::string text;
        std::vector<std::string> names;
    };
    // Only empty pieces are dropped; blanks around a name belong to it, so " a , b" gives " a "
    // and " b". An empty text or one of commas alone gives an empty list.
    const Row rows[] = {
        {"a,b", {"a", "b"}}, {",a,,b,", {"a", "b"}}, {" a , b", {" a ", " b"}}, {"", {}}, {",,,", {}},
    };
    for (const Row& row : rows) {
        const auto account = AccountMessageDecoder::decode(
            *MessageFactory(MessageID::accountStatus).text(FieldID::assetSharesNames, row.text).build());
        // The list must be present even when it is empty: an empty text differs from a missing
        // field, which leaves the member absent. The assertion also guards the dereference on the
        // next line.
        ASSERT_TRUE(account->assetSharesNames) << row.text;
        EXPECT_EQ(*account->assetSharesNames, row.names) << row.text;
    }
}

TEST(AccountMessageDecoder, EmptyGroupHoldersLeaveListsAbsentAndExtraFieldsEmpty) {
    auto message = MessageFactory(MessageID::accountStatus).build();
    // Each pass adds one empty holder to the same message, so at the end all four group types are
    // there without a single element.
    for (GroupType type : {GroupType::assetBalance, GroupType::assetAccount, GroupType::statisticGroup,
                           GroupType::keyValueBean})
        message = withEmptyHolder(message, type);
    const auto account = AccountMessageDecoder::decode(*message);
    // A holder without elements counts as no group: the optional lists stay absent instead of
    // becoming present and empty.
    EXPECT_FALSE(account->assetBalances || account->assetAccounts || account->statistics);
    EXPECT_TRUE(account->extendedFields.empty());
}

TEST(AccountGroupDecoders, MissingFieldsAndGroups) {
    // Unlike the empty holders above, each group here has one element that merely has no fields.
    // That element is kept, so both lists are present with one entry made of defaults.
    MessageFactory m(MessageID::accountStatus);
    m.group(GroupType::assetAccount, [](MessageFactory&) {
     }).group(GroupType::statisticGroup, [](MessageFactory&) {});
    const auto account = AccountMessageDecoder::decode(*m.build());
    ASSERT_TRUE(account->statistics);
    EXPECT_FALSE(account->statistics->at(0).type || account->statistics->at(0).beginProjectedBalance);
    // Nested lists are plain containers, not optionals: with no nested group they are empty, while
    // the lists directly on the account are absent.
    EXPECT_TRUE(account->statistics->at(0).accountOperations.empty());
    ASSERT_TRUE(account->assetAccounts);
    const AssetAccountGroup& asset = account->assetAccounts->at(0);
    // A missing asset id becomes -1, although a missing account id on the enclosing message
    // becomes 0.
    EXPECT_EQ(asset.assetId, -1);
    EXPECT_FALSE(asset.balance);
    EXPECT_TRUE(asset.buyingPowerAvailableFundsForEquities.empty());
    EXPECT_TRUE(asset.buyingPowerAvailableFundsForOptionsBuy.empty());
    EXPECT_TRUE(asset.customAccInfoDictionary.empty());
}

TEST(AssetBalanceGroupDecoder, CalculationMethodAndTradingMode) {
    struct Row {
        // An empty optional means that the field is left out of the message, which is a different
        // case from sending 0.
        std::optional<std::int8_t> method;
        std::optional<std::int8_t> mode;
        CalculationMethod expectedMethod;
        AssetTradingMode expectedMode;
    };
    // Only method 1 selects prevClose; 0, 2, -1 and a missing field all give last. For the mode, 0
    // is delivery and 2 is all, while 1, the unknown 7 and a missing field give general.
    const Row rows[] = {
        {1, 2, CalculationMethod::prevClose, AssetTradingMode::all},
        {0, 0, CalculationMethod::last, AssetTradingMode::delivery},
        {2, 1, CalculationMethod::last, AssetTradingMode::general},
        {std::nullopt, std::nullopt, CalculationMethod::last, AssetTradingMode::general},
        {-1, 7, CalculationMethod::last, AssetTradingMode::general},
    };
    for (const Row& row : rows) {
        MessageFactory m;
        if (row.method)
            m.int8(FieldID::calculationMethod, *row.method);
        if (row.mode)
            m.int8(FieldID::assetTradingMode, *row.mode);
        // The group decoder takes the load time as an argument, so an exact 1.5 can be expected
        // here, where the full account test can only check bounds.
        const auto balance = AssetBalanceGroupDecoder::decode(*m.build(), 1.5);
        EXPECT_EQ(balance.calculationMethod, row.expectedMethod);
        EXPECT_EQ(balance.tradingMode, row.expectedMode);
        EXPECT_EQ(balance.loadTime, 1.5);
    }
}

TEST(AccountOperationMessageDecoder, EveryFieldThroughTheWire) {
    MessageFactory m(MessageID::accountOperationMessage);
    // Both operation codes are sent, 3 in eight bits and 106 in sixteen, to show which one is
    // used. The creation time is a plain 64-bit integer, while the settlement date is a date
    // record.
    m.int64(FieldID::accauntOperationId, 70'001)
        .int32(FieldID::accountId, 501)
        .int64(FieldID::createdAt, 1'700'000'000'000)
        .float64(FieldID::amount, -12.5)
        .text(FieldID::comment, "swap")
        .float64(FieldID::balance, 9'987.5)
        .date(FieldID::settlementDate, 1'700'100'000'000)
        .text(FieldID::currency, "USD")
        .int8(FieldID::operationType, 3)
        .int16(FieldID::operationType2, 106)
        .int64(FieldID::tradableInstrumentId, 88)
        .text(FieldID::instrumentName, "EUR/USD")
        .float64(FieldID::totalQuantity, 2)
        .float64(FieldID::openPrice, 1.08)
        .float64(FieldID::price, 1.09)
        .boolean(FieldID::isBuy, true)
        .int8(FieldID::productType, 4)
        .boolean(FieldID::isRemoved, true);
    const auto operation = AccountOperationMessageDecoder::decode(*throughWire(*m.build()));
    EXPECT_EQ(operation->id, 70'001);
    EXPECT_EQ(operation->accountID, 501);
    EXPECT_EQ(operation->createdDate, 1'700'000'000'000);
    EXPECT_EQ(operation->amount, -12.5);
    EXPECT_EQ(operation->comment, "swap");
    EXPECT_EQ(operation->balance, 9'987.5);
    EXPECT_EQ(operation->settlementDate, 1'700'100'000'000);
    EXPECT_EQ(operation->currency, "USD");
    // The 16-bit code takes precedence when it is positive, so the 3 sent beside it is ignored.
    EXPECT_EQ(operation->operationType, 106);
    EXPECT_EQ(operation->tradableID, 88);
    EXPECT_EQ(operation->instrumentName, "EUR/USD");
    EXPECT_EQ(operation->quantity, 2);
    EXPECT_EQ(operation->openPrice, 1.08);
    // The closing price is read from the general price field, while the opening price has a field
    // of its own.
    EXPECT_EQ(operation->closePrice, 1.09);
    EXPECT_TRUE(operation->isBuy);
    EXPECT_EQ(operation->productType, ProductType::corporateAction);
    EXPECT_TRUE(operation->isRemoved);
    // The message sets nothing for these two members; they hold the same 0 and -1 as after
    // decoding a message with no fields.
    EXPECT_EQ(operation->counterID, 0);
    EXPECT_EQ(operation->valueDate, -1);
}

TEST(AccountOperationMessageDecoder, NoFieldGivesTheDecoderFallbacks) {
    // A newly constructed operation has -1 as its type and quantity, but the decoder writes 0 for
    // both when the fields are missing. The defaults of the structure therefore do not show
    // through the decoder.
    const AccountOperationMessage fresh;
    EXPECT_EQ(fresh.operationType, -1);
    EXPECT_EQ(fresh.quantity, -1.0);

    const auto operation =
        AccountOperationMessageDecoder::decode(*MessageFactory(MessageID::accountOperationMessage).build());
    EXPECT_EQ(operation->id, 0);
    EXPECT_EQ(operation->accountID, 0);
    // Missing dates and a missing instrument id become -1, whereas the operation and account ids
    // become 0. Code that tests for a missing value has to use the right one for each member.
    EXPECT_EQ(operation->createdDate, -1);
    EXPECT_EQ(operation->settlementDate, -1);
    EXPECT_EQ(operation->tradableID, -1);
    EXPECT_EQ(operation->operationType, 0);
    EXPECT_EQ(operation->quantity, 0.0);
    EXPECT_EQ(operation->openPrice, 0.0);
    EXPECT_EQ(operation->closePrice, 0.0);
    // A missing product type is general, not null; null needs an explicit -1.
    EXPECT_EQ(operation->productType, ProductType::general);
    EXPECT_EQ(operation->comment, "");
    EXPECT_EQ(operation->currency, "");
    EXPECT_EQ(operation->instrumentName, "");
    EXPECT_FALSE(operation->isBuy || operation->isRemoved);
    EXPECT_EQ(operation->counterID, 0);
    EXPECT_EQ(operation->valueDate, -1);
}

TEST(AccountOperationMessageDecoder, OperationTypeAndProductType) {
    struct Row {
        std::optional<std::int8_t> code8;
        std::optional<std::int16_t> code16;
        std::int16_t type;
    };
    // A 16-bit code above 0 wins; otherwise the 8-bit code is taken, and 0 if there is none. So 3
    // with 15 gives 15, and 3 with 0 or -2 gives 3. A lone 8-bit -1 passes through as -1, but a
    // lone 16-bit -3 is discarded and gives 0.
    const Row rows[] = {
        {3, 15, 15},           {3, 0, 3}, {3, -2, 3}, {std::nullopt, 15, 15}, {-1, std::nullopt, -1},
        {std::nullopt, -3, 0},
    };
    for (const Row& row : rows) {
        MessageFactory m(MessageID::accountOperationMessage);
        if (row.code8)
            m.int8(FieldID::operationType, *row.code8);
        if (row.code16)
            m.int16(FieldID::operationType2, *row.code16);
        // On failure 99 stands for a code that was not sent. The cast to int makes the 8-bit code
        // print as a number and not as a character.
        EXPECT_EQ(AccountOperationMessageDecoder::decode(*m.build())->operationType, row.type)
            << int(row.code8.value_or(99)) << " " << row.code16.value_or(99);
    }

    // Only -1 gives null. Other codes without a product type, whether above the known ones like 5
    // or negative like -2, fall back to general.
    const std::pair<std::int8_t, ProductType> products[] = {{-1, ProductType::null},
                                                            {4, ProductType::corporateAction},
                                                            {5, ProductType::general},
                                                            {-2, ProductType::general}};
    for (const auto& [raw, product] : products) {
        const auto operation = AccountOperationMessageDecoder::decode(
            *MessageFactory(MessageID::accountOperationMessage).int8(FieldID::productType, raw).build());
        EXPECT_EQ(operation->productType, product) << int(raw);
    }
}

TEST(MarginCallAndCloseAccountDecoders, FieldsWidenWithTheirSign) {
    const auto call = MarginCallMessageDecoder::decode(*throughWire(*MessageFactory(MessageID::marginCall)
                                                                         .int32(FieldID::accountId, 501)
                                                                         .float64(FieldID::balance, 100)
                                                                         .float64(FieldID::usedMargin, 95)
                                                                         .int32(FieldID::assetId, -1)
                                                                         .boolean(FieldID::isMarginCall, true)
                                                                         .int32(FieldID::stopoutType, 2)
                                                                         .build()));
    EXPECT_EQ(call->accountID, 501);
    EXPECT_EQ(call->balance, 100);
    EXPECT_EQ(call->usedMargin, 95);
    // The 32-bit -1 must stay -1 in the decoded member. Widening it through an unsigned 32-bit
    // type would turn it into 4294967295.
    EXPECT_EQ(call->assetID, -1);
    EXPECT_TRUE(call->isMarginCall);
    EXPECT_EQ(call->stopOutType, 2);

    const auto response = CloseAccountResponseMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::closeAccountResponse)
                          .int32(FieldID::userId, 17)
                          .int32(FieldID::closeAccountRequestID, 4)
                          .int32(FieldID::status, 2)
                          .build()));
    EXPECT_EQ(response->userID, 17);
    EXPECT_EQ(response->closeAccountRequestID, 4);
    EXPECT_EQ(response->status, 2);
}

TEST(RiskWarnMessageDecoder, PrefixRemovedWhereverItStands) {
    // The prefix is the exact text including the blank after the colon, and each occurrence is cut
    // out: "A. Risk rule warning: B" becomes "A. B". A lower-case first letter or a missing blank
    // means no match, and the text is kept whole. A missing text reads as an empty one.
    const std::pair<std::optional<std::string>, std::string> rows[] = {
        {"Risk rule warning: Daily loss reached", "Daily loss reached"},
        {"Risk rule warning: A. Risk rule warning: B", "A. B"},
        {"risk rule warning: kept", "risk rule warning: kept"},
        {"Risk rule warning:no blank", "Risk rule warning:no blank"},
        {"", ""},
        {std::nullopt, ""},
    };
    for (const auto& [text, expected] : rows) {
        MessageFactory m(MessageID::riskWarnMessage);
        if (text)
            m.text(FieldID::text, *text);
        const auto warning = RiskWarnMessageDecoder::decode(*throughWire(*m.build()));
        EXPECT_EQ(warning->text, expected);
        // No row sets an account id or a type, so both show their fallback of 0.
        EXPECT_EQ(warning->accountId, 0);
        EXPECT_EQ(warning->type, 0);
    }
    const auto full = RiskWarnMessageDecoder::decode(*MessageFactory(MessageID::riskWarnMessage)
                                                          .int32(FieldID::accountId, 501)
                                                          .int8(FieldID::type, 3)
                                                          .build());
    EXPECT_EQ(full->accountId, 501);
    EXPECT_EQ(full->type, 3);
}

TEST(AssetTypeMessageDecoder, TypeFallbacksAndPricingInstrument) {
    const auto asset =
        AssetTypeMessageDecoder::decode(*throughWire(*MessageFactory(MessageID::assetType)
                                                          .int64(FieldID::id, 840)
                                                          .text(FieldID::name, "USD")
                                                          .text(FieldID::description, "US dollar")
                                                          .float64(FieldID::minChange, 0.01)
                                                          .float64(FieldID::creditForSell, 0.5)
                                                          .float64(FieldID::liquidityRate, 0.9)
                                                          .int8(FieldID::type, 3)
                                                          .int64(FieldID::tradableInstrumentId, 77)
                                                          .int32(FieldID::routeId, 2)
                                                          .build()));
    EXPECT_EQ(asset->assetId, 840);
    EXPECT_EQ(asset->name, "USD");
    EXPECT_EQ(asset->overview, "US dollar");
    EXPECT_EQ(asset->minChange, 0.01);
    EXPECT_EQ(asset->creditForSell, 0.5);
    EXPECT_EQ(asset->liquidityRate, 0.9);
    EXPECT_EQ(asset->type, KXAssetType::cryptoCurrency);
    // The symbol id joins two fields, the route first and the instrument second: route 2 and
    // instrument 77 give SymbolID(2, 77). Swapping the arguments would name another symbol.
    EXPECT_EQ(asset->symbolId, SymbolID(2, 77));
    // No precision was sent, and it is not worked out from the minimum change of 0.01 either: it
    // stays 0.
    EXPECT_EQ(asset->precision, 0);

    // Three cases give two results here: a new object has type none, a message without the field
    // gives currency, and the unknown code 7 further down gives none again.
    EXPECT_EQ(AssetTypeMessage().type, KXAssetType::none);
    const auto bare = AssetTypeMessageDecoder::decode(*MessageFactory(MessageID::assetType).build());
    EXPECT_EQ(bare->type, KXAssetType::currency);
    // With neither route nor instrument the id is still built, from two zeros, so a bare asset has
    // a symbol id that looks like any other value.
    EXPECT_EQ(bare->symbolId, SymbolID(0, 0));
    EXPECT_EQ(
        AssetTypeMessageDecoder::decode(*MessageFactory(MessageID::assetType).int8(FieldID::type, 7).build())
            ->type,
        KXAssetType::none);
}

TEST(MamGroupMessageDecoder, GroupWithSubAccounts) {
    const auto group = MamGroupMessageDecoder::decode(
        *throughWire(*MessageFactory(MessageID::mamGroup)
                          .int32(FieldID::assetId, 840)
                          .boolean(FieldID::activateMamFee, true)
                          .int64(FieldID::id, 9)
                          .int32(FieldID::counterAccountId, 600)
                          .int32(FieldID::userId, 17)
                          .group(GroupType::MAMSubaccountGroup,
                                 [](MessageFactory& s) {
                                     // The first sub-account sets all four fields; the second has
                                     // only an account id and shows what the fees become without a
                                     // value.
                                     s.int8(FieldID::mamAccountManagementFeeType, 2)
                                         .int32(FieldID::accountId, 601)
                                         .float64(FieldID::mamAccountManagementFee, 1.5)
                                         .float64(FieldID::mamAccountPerformanceFee, 20);
                                 })
                          .group(GroupType::MAMSubaccountGroup,
                                 [](MessageFactory& s) { s.int32(FieldID::accountId, 602); })
                          .build()));
    EXPECT_EQ(group->assetID, 840);
    EXPECT_TRUE(group->isActivateFee);
    EXPECT_EQ(group->mamGroupID, 9);
    EXPECT_EQ(group->counterAccountID, 600);
    EXPECT_EQ(group->userID, 17);
    // The sub-accounts keep the order in which they were added, which the checks by index rely on.
    ASSERT_EQ(group->mamSubgroups.size(), 2u);
    EXPECT_EQ(group->mamSubgroups[0].managementFeeType, 2);
    EXPECT_EQ(group->mamSubgroups[0].accountID, 601);
    EXPECT_EQ(group->mamSubgroups[0].managementFee, 1.5);
    EXPECT_EQ(group->mamSubgroups[0].performanceFee, 20);
    EXPECT_EQ(group->mamSubgroups[1].accountID, 602);
    // A missing fee is the number 0, so it cannot be told from a fee that was sent as zero.
    EXPECT_EQ(group->mamSubgroups[1].managementFee, 0);

    // Without any group the list is simply empty; it is not optional as the lists of the account
    // message are.
    EXPECT_TRUE(
        MamGroupMessageDecoder::decode(*MessageFactory(MessageID::mamGroup).build())->mamSubgroups.empty());
}

TEST(PammAccountStatusMessageDecoder, ModeAndInvestors) {
    const auto status = PammAccountStatusMessageDecoder::decode(*throughWire(
        *MessageFactory(MessageID::pammAccountStatus)
             .int32(FieldID::accountId, 700)
             .text(FieldID::currency, "EUR")
             .int8(FieldID::type, 1)
             .group(GroupType::pammInvestor,
                    [](MessageFactory& i) {
                        // The fields of an investor come out under names for joining and leaving:
                        // date as joinDate, closeTime as exitDate, openPrice as joinPrice, amount
                        // as joinAmount and filledAmount as exitAmount.
                        i.int32(FieldID::accountId, 701)
                            .text(FieldID::name, "Investor")
                            .text(FieldID::email, "i@broker.test")
                            .date(FieldID::date, 1'600'000'000'000)
                            .date(FieldID::closeTime, 1'700'000'000'000)
                            .int64(FieldID::numberOfShares, 40)
                            .float64(FieldID::openPrice, 10.5)
                            .float64(FieldID::amount, 420)
                            .float64(FieldID::filledAmount, 500)
                            .int32(FieldID::reinvestCycles, 3)
                            .boolean(FieldID::reinvestProfit, true);
                    })
             .group(GroupType::pammInvestor, [](MessageFactory& i) { i.int32(FieldID::accountId, 702); })
             .build()));
    EXPECT_EQ(status->accountID, 700);
    EXPECT_EQ(status->currency, "EUR");
    EXPECT_EQ(status->mode, PammStatusMode::incremental);
    ASSERT_EQ(status->investors.size(), 2u);
    const PammInvestorGroup& first = status->investors[0];
    EXPECT_EQ(first.investorID, 701);
    EXPECT_EQ(first.investorName, "Investor");
    EXPECT_EQ(first.email, "i@broker.test");
    EXPECT_EQ(first.joinDate, 1'600'000'000'000);
    EXPECT_EQ(first.exitDate, 1'700'000'000'000);
    EXPECT_EQ(first.shareCount, 40);
    EXPECT_EQ(first.joinPrice, 10.5);
    EXPECT_EQ(first.joinAmount, 420);
    EXPECT_EQ(first.exitAmount, 500);
    // No exit price was sent, and it is not derived from the exit amount of 500 and the 40 shares:
    // it reads 0.
    EXPECT_EQ(first.exitPrice, 0);
    EXPECT_EQ(first.reinvestCycles, 3);
    EXPECT_TRUE(first.reinvestProfit);
    // An investor without dates gets -1 for both, so an exit date of -1 means that none was
    // received.
    EXPECT_EQ(status->investors[1].joinDate, -1);
    EXPECT_EQ(status->investors[1].exitDate, -1);

    // Decodes a message that holds at most the type field and returns its mode; an empty optional
    // leaves the field out altogether.
    auto modeOf = [](std::optional<std::int8_t> raw) {
        MessageFactory m(MessageID::pammAccountStatus);
        if (raw)
            m.int8(FieldID::type, *raw);
        return PammAccountStatusMessageDecoder::decode(*m.build())->mode;
    };
    // A missing type and the unknown code 9 both give initial, so that mode alone does not prove
    // that a type was sent. As with the product type, -1 is a code of its own and gives null.
    EXPECT_EQ(modeOf(std::nullopt), PammStatusMode::initial);
    EXPECT_EQ(modeOf(-1), PammStatusMode::null);
    EXPECT_EQ(modeOf(3), PammStatusMode::removal);
    EXPECT_EQ(modeOf(9), PammStatusMode::initial);
}

} // namespace
} // namespace quantelo
