// The server without a network: its delegate table, its transfer groups and
// its token's timer arithmetic.

#include "session/connection/Server.h"

#include "RecordingServerDelegate.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/AccountMessages.h"
#include "messages/MarketOperationMessages.h"
#include "protocol/KXEBusinessReject.h"
#include "session/connection/ClusterApi.h"
#include "session/connection/QuoteApi.h"
#include "session/connection/ServerDelegateTable.h"
#include "session/connection/TradeApi.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <set>
#include <thread>

namespace quantelo {
namespace {

using test::FakeSessionContext;
using test::NumberingServerDelegate;
using test::RecordingServerDelegate;

// Each call without a context gets a fresh one, so no status leaks between tests. A test that
// changes the status later passes its own context and keeps a pointer to it. None of the tests
// using this helper calls connect(), so the address only has to be present.
std::shared_ptr<Server> makeServer(std::shared_ptr<ServerDelegate> delegate,
                                   std::shared_ptr<FakeSessionContext> context = nullptr) {
    if (!context)
        context = std::make_shared<FakeSessionContext>();
    return Server::create(ServerInfo("127.0.0.1:1", true), std::move(delegate), UserParams{}, context);
}

TEST(ServerDelegateTableTest, TheNumberingsDifferOnlyWhereTheyMust) {
    const auto table = apiToServerDelegateTable();
    // Each pair is an ApiDelegate number and the ServerDelegate number it must reach: 48 goes to
    // 56, and 49 to 53 each move down by one to fill the gap. A number in neither this map nor
    // ownHandling keeps its value, so 8 stays 8.
    const std::map<int, int> moved = {{4, 5},   {5, 6},   {6, 7},   {17, 18}, {18, 17}, {48, 56},
                                      {49, 48}, {50, 49}, {51, 50}, {52, 51}, {53, 52}, {55, 53},
                                      {56, 54}, {57, 55}, {58, 57}, {59, 58}};
    const std::set<int> ownHandling = {0, 1, 2, 3, 7, 21, 22, 54};
    std::set<int> targets;
    for (int api = 0; api < 100; ++api) {
        const int target = table[static_cast<std::size_t>(api)];
        if (ownHandling.count(api)) {
            EXPECT_EQ(target, kHandledByServer) << api;
            continue;
        }
        const auto found = moved.find(api);
        EXPECT_EQ(target, found == moved.end() ? api : found->second) << api;
        // insert() reports false for a number already present, so two rows sharing a target fail
        // here even if each matched its own expectation.
        EXPECT_TRUE(targets.insert(target).second) << "two requirements reach " << target;
    }
    // The server's own handling reaches these; nothing is forwarded to them.
    for (int reserved : {0, 1, 2, 3, 4, 21, 22, 59})
        EXPECT_EQ(targets.count(reserved), 0u) << reserved;
}

// Every forwarded requirement, called on the server, reaches exactly the
// ServerDelegate requirement of its row.
TEST(ServerDelegateTableTest, EveryForwardedRequirementReachesItsRow) {
    // The delegate notes the number of each requirement called on it, which lets one loop check
    // the whole table without a handler per row.
    auto delegate = std::make_shared<NumberingServerDelegate>();
    auto server = makeServer(delegate);
    auto api = TradeApi::create();
    const auto table = apiToServerDelegateTable();
    for (int number = 0; number < 100; ++number) {
        if (table[static_cast<std::size_t>(number)] == kHandledByServer)
            continue;
        // Without the clear, numbers from earlier rounds would stay in the list and the comparison
        // with a single-element vector would fail from the second forwarded row on.
        delegate->clear();
        test::callApiRequirement(*server, *api, number);
        // Comparing the whole list catches a missing call and a second call as well as a wrong
        // one. For number 4 the list must be exactly {5}.
        EXPECT_EQ(delegate->numbers(), std::vector<int>{table[static_cast<std::size_t>(number)]})
            << "ApiDelegate requirement " << number;
    }
}

TEST(ServerDelegateTableTest, OwnHandlingAndAClearedDelegate) {
    auto delegate = std::make_shared<NumberingServerDelegate>();
    auto server = makeServer(delegate);
    auto api = TradeApi::create();

    EXPECT_FALSE(server->shouldApiSendLogs());
    test::callApiRequirement(*server, *api, 2); // a disconnect notice: nothing
    EXPECT_TRUE(delegate->numbers().empty());

    // A coder error reaches the failure requirement.
    server->apiDidReceiveCoderError(*api, MessageCoderError(MessageCoderError::Kind::invalidTail));
    // Requirement 3 is a target no table row may have, so this call can only come from the
    // server's own handling. The list was empty just before, so {3} is everything the error
    // caused.
    EXPECT_EQ(delegate->numbers(), std::vector<int>{3});

    // Without a delegate an order changes nothing, while an account still
    // pairs with its trade connection.
    server->setDelegate(nullptr);
    // The test still owns the delegate after the server has let go of it. Emptying the list drops
    // the 3 recorded above, so any number found later would mean the server still called it.
    delegate->clear();
    server->apiDidLoadOrderMessage(*api, std::make_shared<OrderMessage>());
    auto account = std::make_shared<AccountMessage>();
    account->accountId = 7;
    server->apiDidLoadAccountMessage(*api, account);
    EXPECT_TRUE(delegate->numbers().empty());
    EXPECT_EQ(server->tradeApiForAccount(7), api);

    // A later announcement on another connection takes the account over.
    auto other = TradeApi::create();
    // The same message is announced again and only the connection differs, so the changed answer
    // for account 7 comes from the latest announcement winning.
    server->apiDidLoadAccountMessage(*other, account);
    EXPECT_EQ(server->tradeApiForAccount(7), other);
}

TEST(ClusterApiTest, ARepeatedReportCountsOnce) {
    auto a = TradeApi::create();
    auto b = TradeApi::create();
    ClusterApi empty;
    // A group with no members has nothing to wait for: zero finished out of zero counts as
    // finished.
    EXPECT_TRUE(empty.isTransferFinished());
    EXPECT_EQ(empty.description(), "count: 0, transferFinishedCount:0, transferFinished: true");

    ClusterApi group({a, b});
    // The result tells whether the call changed the count. Marking a twice must leave it at 1;
    // counting the repeat would reach 2 of 2 and end the transfer while b is still loading.
    EXPECT_TRUE(group.markTransferFinished(*a));
    EXPECT_FALSE(group.markTransferFinished(*a));
    EXPECT_FALSE(group.isTransferFinished());
    EXPECT_FALSE(group.markTransferFinished(*TradeApi::create())); // not a member
    EXPECT_EQ(group.transferFinishedCount(), 1u);
    EXPECT_TRUE(group.markTransferFinished(*b));
    EXPECT_TRUE(group.isTransferFinished());
    EXPECT_EQ(group.description(), "count: 2, transferFinishedCount:2, transferFinished: true");

    auto stranger = QuoteApi::create();
    group.remove(*stranger); // not held: unchanged
    EXPECT_EQ(group.apis().size(), 2u);
    group.remove(*a);
    EXPECT_EQ(group.apis(), std::vector<std::shared_ptr<Api>>{b});
}

// Above ten seconds the refresh comes ten seconds early: 3600 gives 3590 and 11 gives 1. From 10
// down to 1 the lifetime itself is used, because subtracting would give zero or less, and a
// lifetime of 0 or below becomes 1.
TEST(TokenTest, RefreshIntervalNeverZeroOrNegative) {
    const struct {
        std::int64_t lifetime;
        std::int64_t interval;
    } cases[] = {{3600, 3590}, {60, 50}, {11, 1}, {10, 10}, {5, 5}, {1, 1}, {0, 1}, {-4, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Token::refreshIntervalFor(c.lifetime), c.interval) << c.lifetime;
}

TEST(TokenTest, UpdateStartsAndClearStopsTheTimer) {
    auto token = Token::create();
    token->setExternalToken(std::string("ext-1"));
    token->update(std::string("a"), std::string("r"), 3600, 86400);
    EXPECT_EQ(token->refreshInterval(), 3590);
    // An update without a lifetime must also drop the interval left by the previous update,
    // otherwise 3590 would still be reported.
    token->update(std::string("a"), std::string("r"), std::nullopt, 86400);
    EXPECT_EQ(token->refreshInterval(), std::nullopt);
    // This sets an interval again. It was already empty after the previous update, so without this
    // step the check after clear() would pass even if clear() did nothing to it.
    token->update(std::string("a"), std::string("r"), 60, 86400);
    token->clear();
    EXPECT_EQ(token->refreshInterval(), std::nullopt);
    EXPECT_EQ(token->accessToken(), std::nullopt);
    // clear() drops the access token but keeps the external token and the creation time of the
    // refresh token.
    EXPECT_EQ(token->externalToken(), "ext-1");
    EXPECT_GT(token->refreshTokenCreated(), 0);
}

// A reject while the session is empty: no logout, the timer stops, the
// completion gets false.
TEST(TokenTest, ARejectWhileTheSessionIsEmptyOnlyStopsTheTimer) {
    auto delegate = std::make_shared<RecordingServerDelegate>();
    // The test keeps this pointer because it switches the status halfway, and the server must see
    // the new value through the same context.
    auto context = std::make_shared<FakeSessionContext>();
    context->status = SessionStatus::empty;
    auto server = makeServer(delegate, context);
    auto& token = *server->token();
    // Gives the token an interval first, so that its absence after the reject is the reject's
    // doing.
    token.update(std::string("a"), std::string("r"), 3600, 86400);

    Message reject(static_cast<std::int16_t>(rawValue(MessageID::businessReject)));
    addMessageType(reject, static_cast<std::int16_t>(rawValue(MessageID::businessReject)));
    setInt16(reject, FieldID::errorCode,
             static_cast<std::int16_t>(KXEBusinessReject::REFRESH_TOKEN_INVALIDATE));
    token.handleMessage(reject);
    EXPECT_EQ(token.refreshInterval(), std::nullopt);
    EXPECT_EQ(delegate->count(7), 0u);

    context->status = SessionStatus::connecting;
    // The first reject removed the interval, so the token is filled again before the same message
    // is handled in the other state. Only the status differs between the two halves, and now one
    // logout follows.
    token.update(std::string("a"), std::string("r"), 3600, 86400);
    token.handleMessage(reject);
    // Stops the test on a wrong count, since the next line indexes the first logout.
    ASSERT_EQ(delegate->logouts().size(), 1u);
    EXPECT_EQ(delegate->logouts()[0].reason, localized("br_access_token_invalidate"));
}

TEST(ServerHistoryTest, DaysAndShortPeriodsWithoutAHistoryNode) {
    auto server = makeServer(std::make_shared<NumberingServerDelegate>());
    EXPECT_TRUE(server->supportsHistoryAggregation(1440));
    EXPECT_TRUE(server->supportsHistoryAggregation(1));
    EXPECT_FALSE(server->supportsHistoryAggregation(60));
    // Nothing to load from: no history node and no quote connection.
    EXPECT_EQ(server->loadHistory(HistoryLoadRequest{SymbolID(1, 5), nullptr}, {}), std::nullopt);
    EXPECT_EQ(server->loadHistory(HistoryLoadRequest{}, {}), std::nullopt);
}

// A listening socket that never accepts: the kernel completes the
// connection, and nothing is ever read or written.
class SilentListener {
public:
    // The port is left at zero, so the kernel picks a free one and getsockname() reads it back.
    // The checks short-circuit, so a failed step skips the later ones. ADD_FAILURE records the
    // failure and lets the constructor go on, as a constructor cannot use the returning ASSERT
    // macros.
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(fd_, 4) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "no listening socket";
        port_ = ntohs(address.sin_port);
    }
    ~SilentListener() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would own the same descriptor, and both destructors would close it.
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

TEST(ServerWatchdogTest, ALogonThatNeverYieldsAClusterTimesOut) {
    auto context = std::make_shared<FakeSessionContext>();
    ServerTimings timings;
    // Shortens the server's second to 50 ms, so the timeout can be reached in a test run.
    timings.second = std::chrono::milliseconds(50);
    // A port that takes the connection but never answers the hello: the logon
    // stays under way. (A refused port would end it before the first look.)
    SilentListener silent;
    auto server = Server::create(ServerInfo("127.0.0.1:" + std::to_string(silent.port()), false),
                                 std::make_shared<NumberingServerDelegate>(), UserParams{}, context, timings);
    EXPECT_FALSE(server->isConnectionAlive(14)); // no logon under way
    server->connect();
    EXPECT_TRUE(server->isConnectionAlive(14));
    // Twenty shortened seconds, 20 × 50 ms = 1 s of real time, which must be longer than the logon
    // is allowed to take.
    std::this_thread::sleep_for(timings.second * 20);
    EXPECT_FALSE(server->isConnectionAlive(14));
    // While the user is asked for a password the wait is not the connection's, so the same
    // unanswered logon counts as alive again.
    context->status = SessionStatus::verificationPassword;
    EXPECT_TRUE(server->isConnectionAlive(14));
    // The listener was declared before the server, so it is destroyed after it and its port stays
    // open through the disconnect.
    server->disconnect(true);
}

} // namespace
} // namespace quantelo
