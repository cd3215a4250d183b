// Every request operation: the connection it goes on and the message it
// writes (which must survive the encoder and the decoder), and the
// conditions under which an operation sends nothing.

#include "session/requests/ServerRequests.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "api/codec/MessageBuilderTestHelpers.h"
#include "cache/DataCache.h"
#include "cache/RequestAccounts.h"
#include "codec/wire/MessageID.h"
#include "foundation/locale/LibraryEnums.h"
#include "messages/LogonMessage.h"
#include "protocol/AlortEnums.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/KXPanelId.h"
#include "protocol/MarketDataEnums.h"
#include "protocol/RouteEnums.h"
#include "support/SessionFakes.h"
#include "trading/AlortModel.h"
#include "trading/Position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace quantelo {
namespace {

using test::FakeServer;
using test::RecordingApi;

// One field the operation must write, by value.
struct Field {
    FieldID id;
    // The table's literals fix the C++ type as well as the number: operationType is expected as
    // std::int8_t{3}, while amount is the double -250.0.
    FieldValue value;
};

// Five recording connections stand in for the network: two trade connections keyed by account id,
// two quote connections keyed by route id, and the entry point. An operation's choice of
// connection shows in which recorder holds the message.
class ServerRequestOperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_->tradeApis[10] = trade10_;
        server_->tradeApis[20] = trade20_;
        server_->quoteApis[3] = quote3_;
        server_->quoteApis[4] = quote4_;
        server_->entryPoint = entry_;
        // Account 20 is the main account and belongs to user 501. It is registered both as the
        // main account and in the dictionary, and the refusal test below alters those two places
        // separately.
        auto main = std::make_shared<Account>();
        main->accountID = 20;
        main->userID = 501;
        cache_->setMainUsersAccount(main);
        cache_->accountsDictionary.setValue(main, 20);

        // Account 10 holds a single asset, number 1. The withdrawal cases depend on exactly this:
        // asset 1 can be withdrawn, asset 2 is not held, and account 99 does not exist.
        auto account = std::make_shared<Account>();
        account->accountID = 10;
        account->name = "Savings";
        auto usd = std::make_shared<AssetType>("USD");
        // Two decimals turn the amount 250 into the "250.00 USD" of the expected withdrawal
        // comment; the account name supplies "from Savings".
        usd->precision = 2;
        auto asset = std::make_shared<AssetAccount>();
        asset->assetID = 1;
        asset->assetType = usd;
        account->assetAccounts[1] = asset;
        cache_->accountsDictionary.setValue(account, 10);

        auto user = std::make_shared<UserMessage>();
        user->userId = 501;
        cache_->user.set(user);
        // This flag sits on the user of the second cache, not on user 501 of the first. The
        // instrument lookups by id need it, and the refusal test takes it away by replacing this
        // user.
        auto setupUser = std::make_shared<UserMessage>();
        setupUser->isUseUnfixedList = true;
        setup_->user.set(setupUser);
    }

    // The two getters hold their own references to the caches, so changes a test makes to the
    // cache contents reach senders that were built earlier. The error callback captures the
    // fixture itself, so the returned object must not outlive the test.
    ServerRequests requests() {
        return ServerRequests(
            server_,
            requestAccountsOf([cache = cache_] { return cache; }, [setup = setup_] { return setup; }),
            [this](const std::string& text) { errors_.push_back(text); });
    }

    // Lets a test look at every connection and not just the expected one, which is how a message
    // sent on the wrong connection, or sent twice on different ones, is noticed.
    std::vector<std::shared_ptr<RecordingApi>> all() const {
        return {trade10_, trade20_, quote3_, quote4_, entry_};
    }

    std::shared_ptr<FakeServer> server_ = std::make_shared<FakeServer>();
    // The label is what a table case names as its connection and also the key of the counts taken
    // before a call, so labels must stay distinct.
    std::shared_ptr<RecordingApi> trade10_ = RecordingApi::make("trade-10");
    std::shared_ptr<RecordingApi> trade20_ = RecordingApi::make("trade-20");
    std::shared_ptr<RecordingApi> quote3_ = RecordingApi::make("quote-3");
    std::shared_ptr<RecordingApi> quote4_ = RecordingApi::make("quote-4");
    std::shared_ptr<RecordingApi> entry_ = RecordingApi::make("entry");
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<DataCache> setup_ = std::make_shared<DataCache>();
    // Filled by the callback that requests() passes in. The first test expects it to be empty
    // after all its cases.
    std::vector<std::string> errors_;
};

// Runs a table of calls against one shared set of recorders. For each case it compares the
// recorders before and after the call, then checks the type, the listed fields and the round trip
// of the one new message.
TEST_F(ServerRequestOperationsTest, EachOperationWritesItsMessageOnItsConnection) {
    // The changePassword case expects this value in the accessToken field although the call does
    // not pass it: the operation gets it from the server object.
    server_->heldAccessToken = "access-1";
    trade10_->setPlainChosenByUser(true);
    // The position's own account picks the connection: exercisePosition takes no account argument,
    // and account 10 leads to trade-10.
    Position position;
    position.accountID = 10;
    position.positionID = 55;
    // Account 20 sends the alort operations to trade-20. The symbol's first number, 3, comes out
    // as routeId, and Decimal(12) is written as the double 12.0.
    AlortModel alort;
    alort.alortID = 8;
    alort.accountID = 20;
    alort.symbolID = SymbolID(3, 77);
    alort.value = Decimal(12);

    struct Case {
        const char* name;
        std::function<void(const ServerRequests&)> call;
        const char* connection;
        MessageID type;
        // Lists only the fields worth pinning down, not the whole message. Other fields may be
        // present without failing the case, and an empty list leaves the connection, type, reply
        // handler and round trip as the checks.
        std::vector<Field> fields;
        // True means the call must leave exactly one reply handler on its connection; the default
        // means it must leave none.
        bool awaitsReply = false;
    };
    // Generic parameters let this one callback fit completions whose result types differ. It does
    // nothing because no reply arrives in this test; passing it is what makes the operation
    // register a handler.
    const auto none = [](const auto&, const auto&) {};
    // Calls that name an account go to that account's connection. Those that name none differ:
    // requestInstrumentById is expected on trade-10, while markTradingSignalSeen goes to trade-20,
    // the main account's. For quote operations the route decides. A withdrawal is passed as a
    // positive amount and written negated, so 250 becomes -250.0.
    const std::vector<Case> cases = {
        {"exercisePosition",
         [&](const auto& r) { r.exercisePosition(position, 1); },
         "trade-10",
         MessageID::exerciseRequest,
         {{FieldID::positionId, std::int64_t{55}}, {FieldID::status, std::int32_t{1}}}},
        {"requestInstrumentStrikes",
         [&](const auto& r) { r.requestInstrumentStrikes(10, 900, none); },
         "trade-10",
         MessageID::instrumentStrikesRequest,
         {{FieldID::contractID, std::int64_t{900}}},
         true},
        {"requestInstrumentList",
         [&](const auto& r) {
             // The request id 7 is chosen by the caller and must reach the message unchanged, so
             // that the caller can match the answer to it.
             r.requestInstrumentList(20, std::string("EUR"), {1}, {}, std::nullopt, 7, std::nullopt, none);
         },
         "trade-20",
         MessageID::instrumentListRequest,
         {{FieldID::name, std::string("EUR")}, {FieldID::requestId, std::int32_t{7}}},
         true},
        {"requestInstrumentById",
         [&](const auto& r) { r.requestInstrumentById(12); },
         "trade-10",
         MessageID::instrumentRequest,
         {{FieldID::instrumentId, std::int32_t{12}}}},
        {"requestInstrumentByTradableId",
         [&](const auto& r) { r.requestInstrumentByTradableId(77); },
         "trade-10",
         MessageID::instrumentRequest,
         {{FieldID::tradableInstrumentId, std::int64_t{77}}}},
        {"requestInstrumentByName",
         [&](const auto& r) { r.requestInstrumentByName(20, "AAPL"); },
         "trade-20",
         MessageID::instrumentRequest,
         {{FieldID::name, std::string("AAPL")}}},
        {"requestYieldToMaturity",
         [&](const auto& r) { r.requestYieldToMaturity(10, 3, 12); },
         "trade-10",
         MessageID::YTMRequest,
         {{FieldID::routeId, std::int32_t{3}}, {FieldID::instrumentId, std::int32_t{12}}}},
        {"requestReportGroups",
         [&](const auto& r) {
             // Two ids travel side by side here: 5 identifies the report and 8 the request.
             // Checking both catches a swap.
             r.requestReportGroups(10, {5, "statement", {}}, 8, true);
         },
         "trade-10",
         MessageID::reportGroupRequest,
         {{FieldID::reportId, std::int32_t{5}}, {FieldID::requestId, std::int32_t{8}}}},
        {"requestPortfolioStatistics",
         [&](const auto& r) {
             // Account 20 appears twice in the expectation, as the choice of trade-20 and as the
             // accountId field. The optional arguments left as nullopt must still give a message
             // that survives the round trip.
             r.requestPortfolioStatistics(20, std::nullopt, 1, std::nullopt, std::nullopt, 9);
         },
         "trade-20",
         MessageID::portfolioStatisticRequest,
         {{FieldID::accountId, std::int32_t{20}}, {FieldID::requestId, std::int32_t{9}}}},
        {"requestPortfolioModels",
         [&](const auto& r) { r.requestPortfolioModels(); },
         "trade-10",
         MessageID::portfolioModelRequest,
         {}},
        {"changePassword",
         [&](const auto& r) { r.changePassword("new-pw", "old-pw", std::nullopt, 501, 10); },
         "trade-10",
         MessageID::changePassword,
         {{FieldID::userId, std::int32_t{501}}, {FieldID::accessToken, std::string("access-1")}}},
        {"changeAccountAlias",
         [&](const auto& r) { r.changeAccountAlias(10, "Main"); },
         "trade-10",
         MessageID::changeAccountAlias,
         {{FieldID::accountId, std::int32_t{10}}, {FieldID::alias, std::string("Main")}}},
        {"requestWithdrawal",
         [&](const auto& r) { r.requestWithdrawal(10, 1, Decimal(250)); },
         "trade-10",
         MessageID::accountOperation,
         {{FieldID::operationType, std::int8_t{3}},
          {FieldID::accountId, std::int32_t{10}},
          {FieldID::assetId, std::int32_t{1}},
          {FieldID::amount, -250.0},
          {FieldID::comment, std::string("Withdrawal 250.00 USD from Savings")}}},
        {"markTradingSignalSeen",
         [&](const auto& r) { r.markTradingSignalSeen(44); },
         "trade-20",
         MessageID::seenTradingSignalMessage,
         {{FieldID::tradingSignalId, std::int64_t{44}}}},
        {"subscribeTradingStrategy",
         [&](const auto& r) { r.subscribeTradingStrategy(6); },
         "trade-20",
         MessageID::subscriptionStrategyRequest,
         {{FieldID::tradingSystemId, std::int64_t{6}},
          {FieldID::tradingStrategySubscriptionStatus, std::int8_t{1}}}},
        {"createAlort",
         [&](const auto& r) { r.createAlort(alort); },
         "trade-20",
         MessageID::createAlort,
         {{FieldID::routeId, std::int32_t{3}}, {FieldID::alortValue, 12.0}}},
        {"replaceAlort",
         [&](const auto& r) { r.replaceAlort(alort); },
         "trade-20",
         MessageID::replaceAlort,
         {{FieldID::alortId, std::int64_t{8}}}},
        {"commandAlort",
         [&](const auto& r) { r.commandAlort(8, AlortCommand::stop); },
         "trade-20",
         MessageID::commandAlort,
         {{FieldID::alortId, std::int64_t{8}}, {FieldID::alortCommand, std::int8_t{1}}}},
        {"sendBrokerMessageResponse",
         [&](const auto& r) { r.sendBrokerMessageResponse(70, std::string("yes"), 1); },
         "trade-20",
         MessageID::brokerMessageResponseCase,
         {{FieldID::id, std::int64_t{70}}, {FieldID::value, std::string("yes")}}},
        {"requestBrokerMessageHistory",
         [&](const auto& r) { r.requestBrokerMessageHistory(501, none); },
         "trade-20",
         MessageID::brokerMessageHistoryRequest,
         {{FieldID::userId, std::int32_t{501}}},
         true},
        {"sendChat",
         [&](const auto& r) { r.sendChat(501, 70); },
         "trade-20",
         MessageID::chat,
         {{FieldID::senderId, std::int32_t{501}}}},
        {"requestCloseAccount",
         [&](const auto& r) { r.requestCloseAccount(); },
         "trade-20",
         MessageID::closeAccountRequest,
         {{FieldID::userId, std::int32_t{501}}}},
        {"cancelCloseAccount",
         [&](const auto& r) { r.cancelCloseAccount(12); },
         "trade-20",
         MessageID::closeAccountCancelRequest,
         {{FieldID::closeAccountRequestID, std::int32_t{12}}}},
        {"requestProductSubscriptionHistory",
         [&](const auto& r) { r.requestProductSubscriptionHistory(31, 1000, 2000); },
         "trade-10",
         MessageID::productSubscriptionHistoryRequest,
         {{FieldID::startTime, std::int64_t{1000}}, {FieldID::requestId, std::int32_t{31}}}},
        {"requestProductDocument",
         [&](const auto& r) { r.requestProductDocument(4, none); },
         "trade-10",
         MessageID::productDocumentRequest,
         {{FieldID::productID, std::int32_t{4}}},
         true},
        {"manageProductSubscription",
         [&](const auto& r) { r.manageProductSubscription(4, 1, std::nullopt, none); },
         "trade-10",
         MessageID::productSubscriptionManagementRequest,
         {{FieldID::productID, std::int32_t{4}}, {FieldID::productRequestType, std::int8_t{1}}},
         true},
        {"requestInvestingStatistics",
         [&](const auto& r) { r.requestInvestingStatistics(10, 1, 2, none); },
         "trade-10",
         MessageID::investingStatisticsRequest,
         {{FieldID::accountId, std::int32_t{10}}},
         true},
        {"requestIPOs",
         [&](const auto& r) { r.requestIPOs(5, 501, 1, 2, none); },
         "trade-10",
         MessageID::IPOsRequest,
         {{FieldID::requestId, std::int32_t{5}}, {FieldID::userId, std::int32_t{501}}},
         true},
        {"requestDividends",
         [&](const auto& r) { r.requestDividends(501, std::nullopt, true, 1, 2, none); },
         "trade-10",
         MessageID::dividendRequest,
         {{FieldID::type, std::int8_t{1}}, {FieldID::userId, std::int32_t{501}}},
         true},
        {"sendInformationMessage (lines)",
         [&](const auto& r) { r.sendInformationMessage(true, {"boom"}); },
         "trade-10",
         MessageID::informationMessage,
         {{FieldID::infoMsgType, std::string("error report")}}},
        {"sendInformationMessage (typed)",
         [&](const auto& r) { r.sendInformationMessage(std::int8_t{0}, std::vector<std::string>{"x"}); },
         "trade-10",
         MessageID::informationMessage,
         {{FieldID::infoMsgTypeId, std::int8_t{2}}}},
        {"sendInformationMessage (note)",
         [&](const auto& r) { r.sendInformationMessage(std::string("note")); },
         "trade-10",
         MessageID::informationMessage,
         {{FieldID::infoMsgTypeId, std::int8_t{3}}}},
        {"sendInformationMessage (note with context)",
         [&](const auto& r) { r.sendInformationMessage(std::string("note"), KXPanelId::desktop_Other, 12); },
         "trade-10",
         MessageID::informationMessage,
         {{FieldID::infoMsgTypeId, std::int8_t{3}}}},
        {"subscribeAlgorithm",
         [&](const auto& r) { r.subscribeAlgorithm(9, SubscriptionAction::subscribe); },
         "quote-3",
         MessageID::algorithmSubscribe,
         {}},
        {"sendSubscription",
         [&](const auto& r) {
             // Route 4 in the symbol selects quote-4, where the history cases use route 3 and so
             // quote-3. The last argument, 1, comes out as the requestId.
             r.sendSubscription(SubscriptionAction::subscribe, KXSubscriptionType::quoteLevel1,
                                SymbolID(4, 77), std::nullopt, 1);
         },
         "quote-4",
         MessageID::subscribe,
         {{FieldID::requestId, std::int32_t{1}}}},
        {"subscribeNews",
         [&](const auto& r) { r.subscribeNews({4}, SubscriptionAction::subscribe); },
         "quote-4",
         MessageID::newsSubscribeMessage,
         {}},
        {"requestNews",
         [&](const auto& r) {
             // The route list {3} picks the connection. No field is pinned, so this case covers
             // the type, the routing and the encoding of a range from the epoch to 60 seconds
             // later.
             r.requestNews(Date{}, Date{std::chrono::seconds(60)}, NewsPriority::all, {3}, std::nullopt);
         },
         "quote-3",
         MessageID::newsRequest,
         {}},
        {"requestSnapshot",
         [&](const auto& r) { r.requestSnapshot(4, 77, 15); },
         "quote-4",
         MessageID::snapshotRequest,
         {{FieldID::requestId, std::int32_t{15}},
          {FieldID::routeId, std::int32_t{4}},
          {FieldID::tradableInstrumentId, std::int64_t{77}}}},
        {"requestHistoryChangedRange",
         [&](const auto& r) {
             // The completion makes this an awaited request, so one handler must be left on
             // quote-3. The symbol's second number, 77, is written as tradableInstrumentId.
             r.requestHistoryChangedRange(SymbolID(3, 77), QuoteBarType::bid, 10, 60, 4, none);
         },
         "quote-3",
         MessageID::historyChangedRange,
         {{FieldID::tradableInstrumentId, std::int64_t{77}}},
         true},
        {"requestHistoryFiles",
         [&](const auto& r) {
             // The user id 501 is not among the arguments; it has to come from the cached session
             // data that SetUp prepared.
             r.requestHistoryFiles(SymbolID(3, 77), 10, 60, Date{}, Date{std::chrono::seconds(3600)},
                                   QuoteBarType::bid, 2, -1, -1, std::nullopt, none);
         },
         "quote-3",
         MessageID::historyFilesRequest,
         {{FieldID::userId, std::int32_t{501}}},
         true},
        {"requestFile",
         [&](const auto& r) { r.requestFile("logo.png", 16); },
         "entry",
         MessageID::fileRequest,
         {{FieldID::name, std::string("logo.png")}, {FieldID::requestId, std::int32_t{16}}}},
    };

    // One object serves the whole table, so anything an operation stores stays for the cases after
    // it; the final checks on the errors and the history ids rely on that.
    const auto senders = requests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& api : all()) {
            // Empties the handlers that earlier cases left behind, so the count after the call
            // belongs to this case alone.
            api->takeHandlers();
        }
        std::map<std::string, std::size_t> before;
        for (const auto& api : all()) {
            // The recorders are never cleared of messages, so a case is judged by growth: trade-10
            // may already hold several messages and must then hold exactly one more.
            before[api->label()] = api->sentMessages().size();
        }
        c.call(senders);
        std::shared_ptr<Message> sent;
        for (const auto& api : all()) {
            const auto messages = api->sentMessages();
            if (api->label() == c.connection) {
                // Has to be an ASSERT, since back() on an empty list is undefined. A failure
                // therefore ends the test and the remaining cases do not run.
                ASSERT_EQ(messages.size(), before[api->label()] + 1);
                sent = messages.back();
                EXPECT_EQ(api->takeHandlers().size(), c.awaitsReply ? 1u : 0u);
            } else {
                // The label in the failure text tells which connection got the stray message;
                // SCOPED_TRACE adds the name of the operation.
                EXPECT_EQ(messages.size(), before[api->label()]) << api->label();
            }
        }
        // Still null if a case names a connection that matches no label. The check turns such a
        // typing mistake in the table into a failure instead of a null dereference below.
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->type(), static_cast<std::int16_t>(c.type));
        for (const auto& field : c.fields) {
            const IField* found = sent->fieldByID(field.id);
            // A missing field yields a null pointer, so this must stop the test before value() is
            // called on it.
            ASSERT_TRUE(found) << buildertest::name(field.id);
            EXPECT_TRUE(buildertest::sameValue(found->value(), field.value)) << buildertest::name(field.id);
        }
        // Covers the fields that the table does not list as well, because the whole message goes
        // through the encoder and the decoder.
        buildertest::expectRoundTrip(*sent);
    }
    EXPECT_TRUE(errors_.empty());
    // Only requestProductSubscriptionHistory may record its id here. Other cases send request ids
    // too, such as 5, 7 and 8, and none of them may appear in the set.
    EXPECT_EQ(cache_->productHistoryRequestIDs.get(), (std::set<std::int32_t>{31}));
}

TEST_F(ServerRequestOperationsTest, OperationsWhoseConditionFailsSendNothing) {
    // Built before the cases alter the caches, so the senders must look at the current contents on
    // each call and not at a state remembered from construction.
    const auto senders = requests();
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    // An entry is added for each completion that runs, whatever its error, so the size counts
    // completions and the contents show whether each carried an error.
    std::vector<std::optional<RequestError>> ends;
    const auto completion = [&](const auto&, const auto& error) { ends.push_back(error); };
    // The order matters, because the cases change the shared caches and nothing restores them. The
    // main account is removed late, since doing so earlier would leave unclear which condition
    // refused the close-account request. The news case needs no setup: only routes 3 and 4 have a
    // quote connection.
    const std::vector<Case> cases = {
        // The user may not look instruments up outside the fixed list: no
        // message, no completion.
        {"instrument by id without the unfixed list",
         [&] {
             // A fresh user message comes without the permission that SetUp had switched on, and
             // that alone must stop both lookups.
             setup_->user.set(std::make_shared<UserMessage>());
             senders.requestInstrumentById(12, completion);
             senders.requestInstrumentByTradableId(77, completion);
         }},
        {"withdrawal from an unknown account",
         [&] { senders.requestWithdrawal(99, 1, Decimal(5), completion); }},
        {"withdrawal of an asset the account does not hold",
         [&] { senders.requestWithdrawal(10, 2, Decimal(5), completion); }},
        {"withdrawal of an asset without its asset type",
         [&] {
             // The asset is present but its assetType pointer stays null, which is a different
             // condition from the previous case, where the asset itself is absent.
             auto untyped = std::make_shared<AssetAccount>();
             untyped->assetID = 3;
             // The first star opens the optional result and the second the shared pointer, so
             // account 10 must exist here. The account is copied and the copy put in its place,
             // which leaves the object stored by SetUp unchanged.
             auto account = std::make_shared<Account>(**cache_->accountsDictionary.valueForKey(10));
             account->assetAccounts[3] = untyped;
             cache_->accountsDictionary.setValue(account, 10);
             senders.requestWithdrawal(10, 3, Decimal(5), completion);
         }},
        {"close account for a user id wider than 32 bits",
         [&] {
             auto main = std::make_shared<Account>();
             main->accountID = 20;
             // 2 to the power 33 is 8589934592, beyond the largest 32-bit value of 2147483647. Cut
             // to its low 32 bits it would become 0, so sending it would name a different user.
             main->userID = std::int64_t{1} << 33;
             // Only the dictionary entry is replaced and setMainUsersAccount is not called again,
             // so the wide id has to be found through the entry for account 20.
             cache_->accountsDictionary.setValue(main, 20);
             senders.requestCloseAccount(completion);
         }},
        {"main-account request without a main account",
         [&] {
             // From here on nothing names a main account, and markTradingSignalSeen, which
             // otherwise goes to trade-20, has no connection to choose.
             cache_->setMainUsersAccount(nullptr);
             senders.markTradingSignalSeen(1, completion);
         }},
        {"news on route 0 without its quote connection",
         [&] { senders.subscribeNews({}, SubscriptionAction::subscribe, completion); }},
    };
    // No baseline is needed as in the test above: the recorders start empty and must stay so after
    // every case. Checking inside the loop ties a stray message to the case that sent it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        for (const auto& api : all()) {
            EXPECT_TRUE(api->sentMessages().empty()) << api->label();
        }
    }
    // The unfixed-list requests end silently; every other refusal ends its
    // request with an error.
    ASSERT_EQ(ends.size(), 6u);
    // Six completions are expected: three from the withdrawals and one each from close account,
    // trading signal and news. The two instrument lookups add none.
    for (const auto& end : ends) {
        EXPECT_TRUE(end);
    }
}

// The amount is negated on its way into the message, and not-a-number stays not-a-number under
// negation, so neither that step nor a check on the amount may drop or replace it.
TEST_F(ServerRequestOperationsTest, AWithdrawalOfNotANumberIsSentAsItIs) {
    requests().requestWithdrawal(10, 1, Decimal::notANumber());
    const auto sent = trade10_->sentMessages();
    // Guards front() below, which is undefined on an empty list, and also rules out a second
    // message.
    ASSERT_EQ(sent.size(), 1u);
    const auto amount = getDouble(*sent.front(), FieldID::amount);
    ASSERT_TRUE(amount);
    // Not-a-number compares unequal even to itself, so an equality check could not pass here;
    // isnan is the way to recognise it.
    EXPECT_TRUE(std::isnan(*amount));
}

} // namespace
} // namespace quantelo
