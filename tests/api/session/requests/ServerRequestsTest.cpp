// The request senders: which connection each rule picks, and that a request
// that cannot go, or that the server refuses, ends with an error.

#include "session/requests/ServerRequests.h"

#include "cache/DataCache.h"
#include "cache/RequestAccounts.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "messages/RuleMessages.h"
#include "support/SessionFakes.h"
#include "trading/Order.h"
#include "trading/Position.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::FakeServer;
using test::RecordingApi;

class ServerRequestsTest : public ::testing::Test {
protected:
    // Trade connections are keyed by account and quote connections by the numbers 3 and 4. The
    // main account is 20 and not 10, so a request routed by the main account can be told apart
    // from one that takes the first trade connection.
    void SetUp() override {
        server_->tradeApis[10] = trade10_;
        server_->tradeApis[20] = trade20_;
        server_->quoteApis[3] = quote3_;
        server_->quoteApis[4] = quote4_;
        server_->entryPoint = entry_;
        auto main = std::make_shared<Account>();
        main->accountID = 20;
        cache_->setMainUsersAccount(main);
    }

    // Each call builds a new sender over the same server and cache, so a test may use a temporary
    // one and still read the results from the shared recording connections. The error callback
    // captures this and appends to the fixture's list.
    ServerRequests requests() {
        return ServerRequests(server_, requestAccountsOf([cache = cache_] { return cache; }),
                              [this](const std::string& text) { errors_.push_back(text); });
    }

    // Only the account varies between orders, so a difference in routing can come from nothing
    // else.
    static Order orderOf(std::int64_t account) {
        Order order;
        order.accountID = account;
        order.symbolID = SymbolID(3, 77);
        order.orderType = OrderType::market;
        order.operationType = MarketOperationType::buy;
        order.productType = ProductType::general;
        order.setAmount(Decimal(1));
        return order;
    }

    std::shared_ptr<FakeServer> server_ = std::make_shared<FakeServer>();
    std::shared_ptr<RecordingApi> trade10_ = RecordingApi::make("trade-10");
    std::shared_ptr<RecordingApi> trade20_ = RecordingApi::make("trade-20");
    std::shared_ptr<RecordingApi> quote3_ = RecordingApi::make("quote-3");
    std::shared_ptr<RecordingApi> quote4_ = RecordingApi::make("quote-4");
    std::shared_ptr<RecordingApi> entry_ = RecordingApi::make("entry");
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::vector<std::string> errors_;
};

TEST_F(ServerRequestsTest, EachRulePicksItsConnection) {
    struct Case {
        ServerRequest request;
        std::int64_t key;
        const char* expected; // nullptr: no connection
    };
    // The keys are chosen to show which rules read them. Orders follow the account: 10 gives
    // trade-10, while 99 has no connection and gives none. Portfolio models still get trade-10
    // with key 99, and commandAlort gets the main account's trade-20 although its key is 10. A
    // subscription with key 4 goes to quote-4, but subscribeAlgorithm with the same key goes to
    // quote-3.
    const Case cases[] = {
        {ServerRequest::placeOrder, 10, "trade-10"},
        {ServerRequest::cancelOrder, 20, "trade-20"},
        {ServerRequest::placeOrder, 99, nullptr},
        {ServerRequest::requestPortfolioModels, 99, "trade-10"},
        {ServerRequest::requestTradingSignals, -1, "trade-20"},
        {ServerRequest::commandAlort, 10, "trade-20"},
        {ServerRequest::sendSubscription, 4, "quote-4"},
        {ServerRequest::requestSnapshot, 5, nullptr},
        {ServerRequest::subscribeAlgorithm, 4, "quote-3"},
        {ServerRequest::requestFile, 0, "entry"},
    };
    const auto senders = requests();
    for (const auto& c : cases) {
        // Adds the request's name to a failure message, as all cases share the same assertions.
        SCOPED_TRACE(requestRoute(c.request).name);
        // The label exists only on the recording type, hence the cast. Casting a null pointer
        // gives null, so a missing connection passes through to the check below.
        const auto api = std::dynamic_pointer_cast<RecordingApi>(senders.connectionFor(c.request, c.key));
        if (c.expected) {
            ASSERT_TRUE(api);
            EXPECT_EQ(api->label(), c.expected);
        } else {
            EXPECT_FALSE(api);
        }
    }
    // Without a main account the main-account rule finds nothing.
    cache_->setMainUsersAccount(nullptr);
    // The sender was built while the main account was still set, so this also shows that the
    // account is looked up at each call and not remembered from construction.
    EXPECT_FALSE(senders.connectionFor(ServerRequest::requestTradingSignals, -1));
}

TEST_F(ServerRequestsTest, TheTableNamesTheMessageTypesAndStaysInEnumOrder) {
    const auto& routes = requestRoutes();
    // A route's position must equal the numeric value of its request. A row added to the table
    // without an enumerator at the same place shifts the later rows and fails here, with the name
    // of each row that is off.
    for (std::size_t index = 0; index < routes.size(); ++index) {
        EXPECT_EQ(static_cast<std::size_t>(routes[index].request), index) << routes[index].name;
    }
    EXPECT_EQ(requestRoute(ServerRequest::checkMargin).type, MessageID::checkMarginRequest);
    EXPECT_EQ(requestRoute(ServerRequest::unlockTrading).type, MessageID::tradingUnlock);
    EXPECT_EQ(requestRoute(ServerRequest::requestFile).rule, RequestRule::entryPoint);
}

TEST_F(ServerRequestsTest, OrdersOfSeveralAccountsGoEachOnItsOwnAccount) {
    // Accounts 10, 20 and 10 must give two messages on the first connection and one on the second:
    // each order travels as its own message, and orders of one account are not merged.
    requests().placeOrders({orderOf(10), orderOf(20), orderOf(10)});
    const auto newOrder = static_cast<std::int16_t>(MessageID::newOrder);
    EXPECT_EQ(trade10_->sentTypes(), (std::vector<std::int16_t>{newOrder, newOrder}));
    EXPECT_EQ(trade20_->sentTypes(), (std::vector<std::int16_t>{newOrder}));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ServerRequestsTest, ARequestThatCannotGoEndsWithAnError) {
    std::optional<RequestError> error;
    const auto senders = requests();
    // The completion runs before placeOrder returns when there is no connection, which is why the
    // error can be read on the next line without waiting.
    senders.placeOrder(orderOf(99), [&](const auto&, const auto& failure) { error = failure; });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, RequestError::Kind::noConnection);

    // Without a completion the failure reaches the error report.
    senders.cancelOrder(orderOf(99));
    // A count of one also proves that the earlier failure, which had a completion, was not
    // reported here a second time.
    EXPECT_EQ(errors_.size(), 1u);

    // The connection is still registered but is down, so the error kind differs from the one for
    // an account without a connection.
    trade10_->setConnected(false);
    // Cleared so that the error of the first request cannot satisfy the assertion below.
    error.reset();
    senders.placeOrder(orderOf(10), [&](const auto&, const auto& failure) { error = failure; });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, RequestError::Kind::connection);
    EXPECT_TRUE(trade10_->sentTypes().empty());
}

TEST_F(ServerRequestsTest, ARejectedOrLostReplyEndsTheRequestWithAnError) {
    // Keeps both completion arguments of each end, in the order in which the handlers are run
    // below.
    std::vector<std::pair<std::shared_ptr<Message>, std::optional<RequestError>>> ends;
    const auto completion = [&](const std::shared_ptr<Message>& reply,
                                const std::optional<RequestError>& error) {
        ends.emplace_back(reply, error);
    };
    const auto senders = requests();
    senders.checkMargin(orderOf(10), completion);
    senders.checkMargin(orderOf(10), completion);
    senders.checkMargin(orderOf(10), completion);
    // The fake connection holds the reply handlers until the test runs them, so each of the three
    // identical requests can be given a different outcome.
    auto handlers = trade10_->takeHandlers();
    ASSERT_EQ(handlers.size(), 3u);

    auto reject = std::make_shared<Message>(static_cast<std::int16_t>(MessageID::businessReject));
    // The comment field of the reject becomes the text of the error.
    setString(*reject, FieldID::comment, "not enough margin");
    handlers[0](ApiReply{reject, std::nullopt});
    // A lost reply has no message at all, only the connection's error, which is translated to the
    // request error of the same kind.
    handlers[1](ApiReply{nullptr, ApiRequestError::timedOut});
    auto answer = std::make_shared<Message>(static_cast<std::int16_t>(MessageID::checkMarginResp));
    handlers[2](ApiReply{answer, std::nullopt});

    ASSERT_EQ(ends.size(), 3u);
    ASSERT_TRUE(ends[0].second);
    EXPECT_EQ(ends[0].second->kind, RequestError::Kind::rejected);
    EXPECT_EQ(ends[0].second->text, "not enough margin");
    ASSERT_TRUE(ends[1].second);
    EXPECT_EQ(ends[1].second->kind, RequestError::Kind::timedOut);
    EXPECT_FALSE(ends[2].second);
    // Compares pointers: the completion receives the very message that arrived, not a rebuilt one.
    EXPECT_EQ(ends[2].first, answer);
}

TEST_F(ServerRequestsTest, AMarginCheckHandsOnlyItsOwnReplyToTheCompletion) {
    std::vector<std::shared_ptr<CheckMarginResponse>> answers;
    // Unlike the completion of checkMargin, this one has no error argument, so it cannot be told
    // of a failure; the test has to prove that by its silence.
    const auto completion = [&](const std::shared_ptr<CheckMarginResponse>& response) {
        answers.push_back(response);
    };
    const auto senders = requests();
    for (int k = 0; k < 4; ++k) {
        senders.checkMarginRequest(orderOf(10), completion);
    }
    EXPECT_EQ(trade10_->sentTypes(),
              std::vector<std::int16_t>(4, static_cast<std::int16_t>(MessageID::checkMarginRequest)));
    auto handlers = trade10_->takeHandlers();
    ASSERT_EQ(handlers.size(), 4u);

    const auto reply = [](MessageID type) {
        return std::make_shared<Message>(static_cast<std::int16_t>(type));
    };
    // Three outcomes that must be dropped come first, so the list can be checked as empty before
    // the one valid reply is delivered.
    handlers[0](ApiReply{reply(MessageID::businessReject), std::nullopt});
    handlers[1](ApiReply{reply(MessageID::openOrder), std::nullopt});
    handlers[2](ApiReply{nullptr, ApiRequestError::timedOut});
    EXPECT_TRUE(answers.empty()) << "a reject, another type or a lost reply never reaches the completion";
    handlers[3](ApiReply{reply(MessageID::checkMarginResp), std::nullopt});
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_TRUE(answers[0]);
    // A reply without fields still produces a response object, with an empty list of groups and
    // not a null pointer.
    EXPECT_TRUE(answers[0]->marginGroups.empty());

    // No connection for the account: nothing sent, no completion, no error report.
    senders.checkMarginRequest(orderOf(99), completion);
    // The count stays at the one answer received above.
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_TRUE(errors_.empty());
}

} // namespace
} // namespace quantelo
