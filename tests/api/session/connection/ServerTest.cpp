// The server without a network: its message road, its transfer groups and
// its token's timer arithmetic.

#include "session/connection/Server.h"

#include "RecordingServerDelegate.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "codec/wire/TypedFieldAccess.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/AccountMessages.h"
#include "messages/ConnectionMessages.h"
#include "messages/MarketOperationMessages.h"
#include "messages/RouteMessages.h"
#include "protocol/KXEBusinessReject.h"
#include "session/connection/ClusterApi.h"
#include "session/connection/QuoteApi.h"
#include "session/connection/TradeApi.h"
#include "support/TradeQueue.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <set>
#include <thread>

namespace quantelo {
namespace {

using test::FakeSessionContext;
using test::RecordingServerDelegate;

std::shared_ptr<Server> makeServer(std::shared_ptr<RecordingServerDelegate> delegate,
                                   std::shared_ptr<FakeSessionContext> context = nullptr) {
    if (!context)
        context = std::make_shared<FakeSessionContext>();
    auto sink = delegate->sink();
    return Server::create(ServerInfo("127.0.0.1:1", true), std::move(delegate), std::move(sink), UserParams{},
                          context);
}

// Every message goes to the sink, whether or not a delegate listens; accounts
// pair with their connection first, and only a trade connection's routes are
// handed on. The server's own events go to the delegate.
TEST(ServerMessageRoadTest, MessagesReachTheSinkAndTheServerKeepsWhatItHandles) {
    auto delegate = std::make_shared<RecordingServerDelegate>();
    auto server = makeServer(delegate);
    auto api = TradeApi::create();
    auto quote = QuoteApi::create();

    server->apiDidDisconnect(*api); // a disconnect notice: nothing
    EXPECT_TRUE(delegate->names().empty());
    server->apiDidReceiveCoderError(*api, MessageCoderError(MessageCoderError::Kind::invalidTail));
    EXPECT_EQ(delegate->names(), std::vector<std::string>{"serverDidFailWithError"});

    delegate->clear();
    server->setDelegate(nullptr);
    server->apiDidReceiveMessage(*api, std::make_shared<OrderMessage>());
    auto account = std::make_shared<AccountMessage>();
    account->accountId = 7;
    server->apiDidReceiveMessage(*api, account);
    EXPECT_EQ(server->tradeApiForAccount(7), api);
    // A later announcement on another connection takes the account over.
    auto other = TradeApi::create();
    server->apiDidReceiveMessage(*other, account);
    EXPECT_EQ(server->tradeApiForAccount(7), other);
    auto route = std::make_shared<RouteMessage>();
    route->routeID = 3;
    server->apiDidReceiveMessage(*quote, route);
    server->apiDidReceiveMessage(*api, route);
    EXPECT_EQ(delegate->names(),
              (std::vector<std::string>{"OrderMessage", "AccountMessage", "AccountMessage", "RouteMessage"}));

    // The logon answers' requests travel as typed messages too.
    delegate->clear();
    server->apiNeedVerificationWithId(*api, 4, VerificationType::AUTH_TYPE_SMS_ONE_TIME_PASS);
    server->apiChangePasswordForUser(*api, 11);
    EXPECT_EQ(delegate->names(),
              (std::vector<std::string>{"VerificationRequestMessage", "PasswordExpiredMessage"}));
    const auto request = std::static_pointer_cast<VerificationRequestMessage>(
        delegate->messagesOf("VerificationRequestMessage")[0]);
    EXPECT_EQ(request->verificationId, 4);
    EXPECT_EQ(request->type, VerificationType::AUTH_TYPE_SMS_ONE_TIME_PASS);
    const auto expired =
        std::static_pointer_cast<PasswordExpiredMessage>(delegate->messagesOf("PasswordExpiredMessage")[0]);
    EXPECT_EQ(expired->userId, 11);
}

TEST(ClusterApiTest, ARepeatedReportCountsOnce) {
    auto a = TradeApi::create();
    auto b = TradeApi::create();
    ClusterApi empty;
    EXPECT_TRUE(empty.isTransferFinished());
    EXPECT_EQ(empty.description(), "count: 0, transferFinishedCount:0, transferFinished: true");

    ClusterApi group({a, b});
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

TEST(TokenTest, RefreshIntervalNeverZeroOrNegative) {
    const struct {
        std::int64_t lifetime;
        std::int64_t interval;
    } cases[] = {{3600, 3590}, {60, 50}, {11, 1}, {10, 10}, {5, 5}, {1, 1}, {0, 1}, {-4, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(Token::refreshIntervalFor(c.lifetime), c.interval) << c.lifetime;
}

TEST(TokenTest, UpdateStartsAndClearStopsTheTimer) {
    auto token = Token::create(test::storeTradeQueue());
    token->setExternalToken(std::string("ext-1"));
    token->update(std::string("a"), std::string("r"), 3600, 86400);
    EXPECT_EQ(token->refreshInterval(), 3590);
    token->update(std::string("a"), std::string("r"), std::nullopt, 86400);
    EXPECT_EQ(token->refreshInterval(), std::nullopt);
    token->update(std::string("a"), std::string("r"), 60, 86400);
    token->clear();
    EXPECT_EQ(token->refreshInterval(), std::nullopt);
    EXPECT_EQ(token->accessToken(), std::nullopt);
    EXPECT_EQ(token->externalToken(), "ext-1");
    EXPECT_GT(token->refreshTokenCreated(), 0);
}

// A reject while the session is empty: no logout, the timer stops, the
// completion gets false.
TEST(TokenTest, ARejectWhileTheSessionIsEmptyOnlyStopsTheTimer) {
    auto delegate = std::make_shared<RecordingServerDelegate>();
    auto context = std::make_shared<FakeSessionContext>();
    context->status = SessionStatus::empty;
    auto server = makeServer(delegate, context);
    auto& token = *server->token();
    token.update(std::string("a"), std::string("r"), 3600, 86400);

    Message reject(static_cast<std::int16_t>(rawValue(MessageID::businessReject)));
    addMessageType(reject, static_cast<std::int16_t>(rawValue(MessageID::businessReject)));
    setInt16(reject, FieldID::errorCode,
             static_cast<std::int16_t>(KXEBusinessReject::REFRESH_TOKEN_INVALIDATE));
    token.handleMessage(reject);
    EXPECT_EQ(token.refreshInterval(), std::nullopt);
    EXPECT_EQ(delegate->count("serverDidLogoutWithReason"), 0u);

    context->status = SessionStatus::connecting;
    token.update(std::string("a"), std::string("r"), 3600, 86400);
    token.handleMessage(reject);
    ASSERT_EQ(delegate->logouts().size(), 1u);
    EXPECT_EQ(delegate->logouts()[0].reason, localized("br_access_token_invalidate"));
}

TEST(ServerHistoryTest, DaysAndShortPeriodsWithoutAHistoryNode) {
    auto server = makeServer(std::make_shared<RecordingServerDelegate>());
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
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    std::uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

TEST(ServerWatchdogTest, ALogonThatNeverYieldsAClusterTimesOut) {
    auto context = std::make_shared<FakeSessionContext>();
    // The watchdog reads a clock the test moves: the logon is late only when
    // the test says so, however slowly the machine runs.
    auto advanced = std::make_shared<std::atomic<std::int64_t>>(0);
    ServerTimings timings;
    timings.api.clock = [advanced] {
        return std::chrono::steady_clock::now() + std::chrono::seconds(advanced->load());
    };
    // A port that takes the connection but never answers the hello: the logon
    // stays under way. (A refused port would end it before the first look.)
    SilentListener silent;
    auto server =
        Server::create(ServerInfo("127.0.0.1:" + std::to_string(silent.port()), false),
                       std::make_shared<RecordingServerDelegate>(), nullptr, UserParams{}, context, timings);
    EXPECT_FALSE(server->isConnectionAlive(14)); // no logon under way
    server->connect();
    EXPECT_TRUE(server->isConnectionAlive(14));
    advanced->store(15);
    EXPECT_FALSE(server->isConnectionAlive(14));
    context->status = SessionStatus::verificationPassword;
    EXPECT_TRUE(server->isConnectionAlive(14));
    server->disconnect(true);
}

// A reconnect whose token refresh cannot reach the entry point ends at once,
// as the connection check would only after its timeout, and asks for another
// attempt: the platform may be back a moment later.
TEST(ServerTokenTest, ARefreshWhoseConnectionFailsAsksForAnotherAttemptAtOnce) {
    auto delegate = std::make_shared<RecordingServerDelegate>();
    // Nothing listens on port 1: the refresh connection is refused.
    auto server = makeServer(delegate);
    server->token()->update(std::string("access"), std::string("refresh"), 3600, 86400);
    server->reconnect(false);
    ASSERT_TRUE(delegate->waitFor("serverDidLogoutWithReason", 1, std::chrono::seconds(5)));
    const auto logouts = delegate->logouts();
    ASSERT_EQ(logouts.size(), 1u);
    EXPECT_EQ(logouts[0].reason, localized("connection.alert.unableToConnect"));
    EXPECT_EQ(logouts[0].type, LogoutType::reconnect);
    server->disconnect(true);
}

// The verification answer names the token of the logon that follows; an
// answer that names none leaves none.
TEST(ServerTokenTest, AVerificationAnswerSetsTheExternalTokenEvenToNone) {
    auto delegate = std::make_shared<RecordingServerDelegate>();
    auto server = makeServer(delegate);
    server->token()->setExternalToken(std::string("partner-9"));
    server->apiNeedVerificationWithId(*TradeApi::create(), 1, VerificationType::AUTH_TYPE_SMS_ONE_TIME_PASS);
    EXPECT_EQ(server->token()->externalToken(), std::nullopt);
}

} // namespace
} // namespace quantelo
