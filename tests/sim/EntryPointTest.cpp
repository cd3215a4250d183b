/*
 * Runs a simulated platform inside the test process and talks to it over real sockets with TLS
 * options, checking the answers to hello, logon, verification, token refresh, ping and data
 * requests. A scenario becomes a Simulator, a SimClient connects to the address of one of its
 * roles, sends a request and waits for the reply by message type. Tokens tie connections together:
 * a logon on one connection returns an access and a refresh token, which other connections then
 * present to the trade node or back to the entry point. Replies are checked for null with fatal
 * assertions before their fields are read, so a missing answer ends the test instead of crashing
 * it.
 */
#include "SimClient.h"

#include "decoders/session/LogonMessageDecoder.h"
#include "sim/PlatformConstants.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace quantelo::sim {
namespace {

using namespace test;

// The fixture keeps no simulator of its own. The tests create theirs, so tokens, connection
// numbers and recorded messages do not carry over from one test to the next.
class EntryPointTest : public ::testing::Test {
protected:
    // GoogleTest runs this before the test body, so the test root is in place before the first
    // connect.
    void SetUp() override { trustTestRoot(); }

    // The caller owns the platform, which goes away with the returned pointer; its addresses can
    // be asked for as soon as this returns. Tests that change the scenario or the options
    // construct a Simulator directly instead.
    std::unique_ptr<Simulator> start(const char* file = "logon-cases.json") {
        return std::make_unique<Simulator>(loadScenario(scenarioFile(file)), tlsOptions());
    }
};

// Returns the address of the node's first server entry with this protocol. The two fallbacks tell
// failures apart: "none" means no entry has the protocol, "?" means the entry is there but carries
// no value.
std::string addressesOf(const Group& node, int8_t protocol) {
    for (const auto& info : groupsOf(node, GroupType::tradeServerInfo)) {
        // An entry without the protocol field compares unequal, since an empty optional never
        // equals a number, and is passed over.
        if (getInt8(*info, FieldID::adressProtocol) == protocol)
            return getString(*info, FieldID::value).value_or("?");
    }
    return "none";
}

// Hello and logon share one connection. The logon reply is read twice, first field by field and
// then through the client's own decoder, so a mismatch shows whether the message or its decoding
// is at fault.
TEST_F(EntryPointTest, HelloThenLogonThenNodes) {
    auto sim = start();
    SimClient client;
    ASSERT_TRUE(client.connect(sim->address(SimRole::entryPoint), true));

    auto hello = client.hello(41);
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(getInt32(*hello, FieldID::requestId), 41);
    EXPECT_EQ(getInt64(*hello, FieldID::id), 3);
    EXPECT_EQ(getString(*hello, FieldID::password), "");
    EXPECT_EQ(getInt32(*hello, FieldID::maxFieldIndex), 908);
    EXPECT_EQ(getString(*hello, FieldID::protocolId), "1.14");

    auto reply = client.logon("demo", "demo");
    ASSERT_NE(reply, nullptr);
    ASSERT_EQ(reply->type(), rawType(MessageID::logon));
    EXPECT_FALSE(getString(*reply, FieldID::sessionId).value_or("").empty());
    EXPECT_EQ(getInt32(*reply, FieldID::userId), 7);
    EXPECT_EQ(getString(*reply, FieldID::login), "demo");
    EXPECT_EQ(getString(*reply, FieldID::timeZoneId), "America/New_York");
    EXPECT_EQ(getInt8(*reply, FieldID::tradingUnlockLogic), 2);
    // The field must be absent, which is not the same as present and false.
    EXPECT_FALSE(getBool(*reply, FieldID::needVerificationPassword).has_value());
    EXPECT_FALSE(getString(*reply, FieldID::accessToken).value_or("").empty());
    EXPECT_FALSE(getString(*reply, FieldID::refreshToken).value_or("").empty());
    EXPECT_EQ(getInt64(*reply, FieldID::accessTokenLifeTime), 60);
    EXPECT_EQ(getInt64(*reply, FieldID::refreshTokenLifeTime), 600);

    // Trade, quote and history nodes, each on the trade listener's TLS address.
    const auto nodes = groupsOf(*reply, GroupType::clusterNode);
    // Fatal because the loop below uses the node index on the three-element modes array, and
    // nodes[2] is read after it.
    ASSERT_EQ(nodes.size(), 3u);
    const std::string trade = sim->address(SimRole::tradeNode);
    EXPECT_EQ(trade, "localhost:" + std::to_string(sim->port(SimRole::tradeNode)));
    // In the order of the nodes: node id 1 is expected with mode 2, node id 2 with mode 1 and node
    // id 3 with mode 4.
    const int32_t modes[] = {2, 1, 4};
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(getInt32(*nodes[i], FieldID::nodeId), static_cast<int32_t>(i + 1));
        EXPECT_EQ(getInt32(*nodes[i], FieldID::connectionMode), modes[i]);
        EXPECT_EQ(addressesOf(*nodes[i], 1), trade);
        EXPECT_EQ(addressesOf(*nodes[i], 0), "");
    }
    // Index 2 is the history node, the third in the reply.
    EXPECT_EQ(groupsOf(*nodes[2], GroupType::supportedAggregations).size(), 1u);

    // As the client's decoder reads it.
    const auto decoded = LogonMessageDecoder::decode(*reply);
    EXPECT_TRUE(decoded->isAuthenticated());
    EXPECT_EQ(decoded->userId, 7);
    EXPECT_EQ(decoded->serverTimeZone, "America/New_York");
    EXPECT_EQ(decoded->accessTokenLifeTime, 60);
    ASSERT_EQ(decoded->nodes.size(), 3u);
    for (size_t i = 0; i < decoded->nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(decoded->nodes[i].connectionMode, modes[i]);
        // The decoder sorts the server entries into two members: this one holds what addressesOf
        // found for protocol 1, the next what it found for protocol 0.
        EXPECT_EQ(decoded->nodes[i].adressKXIXS, trade);
        EXPECT_EQ(decoded->nodes[i].adressKXIX, "");
    }
    EXPECT_EQ(decoded->nodes[2].supportedAggregations.size(), 1u);
}

// What the entry point answers each kind of user.
TEST_F(EntryPointTest, LogonOutcomes) {
    // One row is one user and the answer expected for it. The error code and the text are compared
    // only in rows answered with a logout.
    struct Case {
        const char* login;
        const char* password;
        MessageID answer;
        int16_t errorCode; // logout
        const char* text;  // logout
        bool closes;       // the server ends the connection
    };
    // The first two rows expect the same code and text, so the answer does not tell a client
    // whether the login or the password was wrong.
    const Case cases[] = {
        {"demo", "wrong", MessageID::logout, 3, kWrongPasswordText, true},
        {"nobody", "demo", MessageID::logout, 3, kWrongPasswordText, true},
        {"activation", "activation", MessageID::logout, 1, "", true},
        {"locked", "whatever", MessageID::logout, 5, R"({"code": "215", "minutes": "30"})", true},
        {"blocked", "blocked", MessageID::logout, 5,
         R"({"message": "Your account is blocked. Please contact support."})", true},
        {"attempts", "attempts", MessageID::logout, 3,
         "User/password combination for user attempts is not valid. Attempts left: 2", true},
        {"bruteforce", "bruteforce", MessageID::logout, 7, "User is locked after brute force!", true},
        {"multiconnection", "multiconnection", MessageID::logout, 6, "Multiconnection policy", true},
        {"application", "application", MessageID::logout, 10, "Application is not allowed", true},
        {"maintenance", "maintenance", MessageID::logout, 0, "The server is down for maintenance", true},
        {"expired", "expired", MessageID::logon, 0, "", false},
    };
    // One platform serves all the rows, so the refusals of earlier rows must not affect the later
    // ones.
    auto sim = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        // A new client for each row, because a refused logon costs the connection.
        SimClient client;
        ASSERT_TRUE(client.connect(sim->address(SimRole::entryPoint), true));
        auto answer = client.logon(c.login, c.password);
        ASSERT_NE(answer, nullptr);
        ASSERT_EQ(answer->type(), rawType(c.answer));
        if (c.answer == MessageID::logout) {
            // A missing code counts as 0, so the maintenance row accepts a logout that leaves the
            // field out as well as one that sends 0. The text is treated the same way.
            EXPECT_EQ(getInt16(*answer, FieldID::errorCode).value_or(0), c.errorCode);
            EXPECT_EQ(getString(*answer, FieldID::text).value_or(""), c.text);
        } else {
            EXPECT_EQ(getBool(*answer, FieldID::passwordExpired), true);
            EXPECT_FALSE(getString(*answer, FieldID::sessionId).value_or("").empty());
        }
        // The end of the stream is awaited only after the answer has been read, which shows that
        // the logout arrives before the connection closes. For the row answered with a logon
        // nothing is claimed about the connection.
        if (c.closes) {
            EXPECT_EQ(client.waitForFailure(), make_error_code(SocketErrc::endOfStream));
        }
    }
    // The logout of a server that will be back carries its type.
    SimClient client;
    ASSERT_TRUE(client.connect(sim->address(SimRole::entryPoint), true));
    // The password differs from the one in the table, and the typed logout is expected all the
    // same.
    auto maintenance = client.logon("maintenance", "x");
    ASSERT_NE(maintenance, nullptr);
    EXPECT_EQ(getInt8(*maintenance, FieldID::type), 1);
}

// A verification is asked for first; the second logon must carry its code.
TEST_F(EntryPointTest, VerificationBeforeLogon) {
    // The platform is shared by all the steps, while the inner blocks end each client before the
    // next one connects.
    auto sim = start();
    {
        SimClient client;
        ASSERT_TRUE(client.connect(sim->address(SimRole::entryPoint), true));
        auto asked = client.logon("sms", "sms");
        ASSERT_NE(asked, nullptr);
        ASSERT_EQ(asked->type(), rawType(MessageID::logon));
        EXPECT_EQ(getInt8(*asked, FieldID::twoFactorAuthType), 1);
        // The two ways of asking exclude each other: this user gets twoFactorAuthType without
        // needVerificationPassword, the user of the next block gets the reverse.
        EXPECT_FALSE(getBool(*asked, FieldID::needVerificationPassword).has_value());
        EXPECT_EQ(getString(*asked, FieldID::verificationType), "SMS");
        EXPECT_EQ(getString(*asked, FieldID::verificationDescription), "+49 *** *** 12");
        EXPECT_EQ(getString(*asked, FieldID::tokenId), "sms-verification-1");
        // The question has the same message type as a successful logon. The absent session id and
        // access token are what show that the user is not logged on yet.
        EXPECT_FALSE(getString(*asked, FieldID::sessionId).has_value());
        EXPECT_FALSE(getString(*asked, FieldID::accessToken).has_value());
    }
    {
        SimClient client;
        ASSERT_TRUE(client.connect(sim->address(SimRole::entryPoint), true));
        auto asked = client.logon("second", "second");
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(getBool(*asked, FieldID::needVerificationPassword), true);
        EXPECT_FALSE(getInt8(*asked, FieldID::twoFactorAuthType).has_value());
    }
    {
        SimClient client;
        ASSERT_TRUE(client.connect(sim->address(SimRole::entryPoint), true));
        // The third argument is the verification code. It travels with login and password in a
        // single logon on a new connection, so the code is not bound to the connection on which it
        // was asked for.
        auto refused = client.logon("sms", "sms", std::string("111111"));
        ASSERT_NE(refused, nullptr);
        ASSERT_EQ(refused->type(), rawType(MessageID::logout));
        EXPECT_EQ(getInt16(*refused, FieldID::errorCode), 3);
        EXPECT_EQ(getString(*refused, FieldID::text), kWrongVerificationText);
    }
    {
        SimClient client;
        ASSERT_TRUE(client.connect(sim->address(SimRole::entryPoint), true));
        // Follows the refused attempt on purpose of order: one wrong code must not keep the right
        // one from being accepted afterwards.
        auto accepted = client.logon("sms", "sms", std::string("424242"));
        ASSERT_NE(accepted, nullptr);
        ASSERT_EQ(accepted->type(), rawType(MessageID::logon));
        EXPECT_EQ(getInt32(*accepted, FieldID::userId), 9);
        EXPECT_FALSE(getString(*accepted, FieldID::accessToken).value_or("").empty());
    }
    // The verification request is answered as the scenario scripts it.
    SimClient client;
    ASSERT_TRUE(client.connect(sim->address(SimRole::entryPoint), true));
    auto request = MessageBuilder().verification("sms");
    // The id is added to the finished message, and the answer has to bring the same number back.
    // No logon precedes the request on this connection.
    setInt32(*request, FieldID::requestId, 12);
    client.send(request);
    auto answer = client.waitFor(MessageID::verification);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(getInt32(*answer, FieldID::requestId), 12);
    EXPECT_EQ(getBool(*answer, FieldID::success), true);
    EXPECT_EQ(getString(*answer, FieldID::maskedName), "s*s");
}

// The refresh request of the access token, as the token builds it.
std::shared_ptr<Message> refreshRequest(const std::string& refreshToken, std::optional<int32_t> requestId) {
    auto message = std::make_shared<Message>(rawType(MessageID::refreshToken));
    addMessageType(*message, rawType(MessageID::refreshToken));
    setString(*message, FieldID::refreshToken, refreshToken);
    setInt32(*message, FieldID::maxFieldIndex, MessageBuilder::kMaxFieldIndex);
    setString(*message, FieldID::protocolId, MessageBuilder::kProtocolId);
    setInt32(*message, FieldID::clientType, MessageBuilder::kClientType);
    // Without an id the field is left out rather than sent as 0, which lets a test check that the
    // reject carries none either.
    if (requestId)
        setInt32(*message, FieldID::requestId, *requestId);
    return message;
}

// Follows one token pair through its life: a logon issues it, a refresh replaces it, and then both
// old tokens are tried again. The refresh has to come first, as it is what makes the old pair
// invalid.
TEST_F(EntryPointTest, RefreshReplacesTheTokensOnce) {
    auto sim = start();
    SimClient logon;
    ASSERT_TRUE(logon.connect(sim->address(SimRole::entryPoint), true));
    auto reply = logon.logon("demo", "demo");
    ASSERT_NE(reply, nullptr);
    const std::string access = getString(*reply, FieldID::accessToken).value_or("");
    const std::string refresh = getString(*reply, FieldID::refreshToken).value_or("");

    SimClient token;
    ASSERT_TRUE(token.connect(sim->address(SimRole::entryPoint), true));
    token.send(refreshRequest(refresh, 5));
    auto renewed = token.waitFor(MessageID::refreshToken);
    ASSERT_NE(renewed, nullptr);
    EXPECT_EQ(getInt32(*renewed, FieldID::requestId), 5);
    // A missing token becomes an empty string here, which would differ from the old one and pass
    // the comparison below; the check for emptiness rules that out.
    const std::string newAccess = getString(*renewed, FieldID::accessToken).value_or("");
    EXPECT_FALSE(newAccess.empty());
    EXPECT_NE(newAccess, access);
    // The fallback is the old refresh token, so a reply without a new one compares equal and
    // fails.
    EXPECT_NE(getString(*renewed, FieldID::refreshToken).value_or(refresh), refresh);
    EXPECT_EQ(getInt64(*renewed, FieldID::accessTokenLifeTime), 60);
    EXPECT_EQ(getInt64(*renewed, FieldID::refreshTokenLifeTime), 600);

    // The old refresh token is spent: a second use is refused, without a request id too.
    token.send(refreshRequest(refresh, std::nullopt));
    // The refusal arrives as a reject on the connection that has just refreshed successfully, so
    // that connection must still be open.
    auto reject = token.waitFor(MessageID::businessReject);
    ASSERT_NE(reject, nullptr);
    EXPECT_EQ(getInt16(*reject, FieldID::errorCode), kRejectRefreshTokenInvalidate);
    EXPECT_FALSE(getInt32(*reject, FieldID::requestId).has_value());

    // The old access token no longer logs on; the new one does.
    SimClient oldNode;
    // The tokens come from the entry point but are presented to the trade node, so a refresh at
    // the one must take effect at the other. Old and new token get a client each, since the first
    // is answered with a logout.
    ASSERT_TRUE(oldNode.connect(sim->address(SimRole::tradeNode), true));
    auto refused = oldNode.tokenLogon("demo", access);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->type(), rawType(MessageID::logout));
    SimClient newNode;
    ASSERT_TRUE(newNode.connect(sim->address(SimRole::tradeNode), true));
    auto accepted = newNode.tokenLogon("demo", newAccess);
    ASSERT_NE(accepted, nullptr);
    EXPECT_EQ(accepted->type(), rawType(MessageID::logon));
}

// A platform started again with the same token file and scenario still
// knows the logons of the one before: its access tokens log on, its refresh
// tokens refresh. Another scenario's platform knows none of them. The file
// holds digests only, readable by its owner alone.
TEST_F(EntryPointTest, TokensOutliveARestartWithTheSameFileAndScenario) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("sim-tokens-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "tokens.json";
    SimulatorOptions options = tlsOptions();
    options.tokenFile = file;
    options.tokenScope = "logon-cases";
    std::string access;
    std::string refresh;
    {
        // Lives only in this block, so the first platform is gone before its file is read and
        // before another one starts on it. The two tokens are declared outside to survive it.
        Simulator first(loadScenario(scenarioFile("logon-cases.json")), options);
        SimClient logon;
        ASSERT_TRUE(logon.connect(first.address(SimRole::entryPoint), true));
        auto reply = logon.logon("demo", "demo");
        ASSERT_NE(reply, nullptr);
        access = getString(*reply, FieldID::accessToken).value_or("");
        refresh = getString(*reply, FieldID::refreshToken).value_or("");
    }
    // Searching for an empty string succeeds at position 0, so without this check a missing token
    // would look like one stored in plain text.
    ASSERT_FALSE(access.empty());
    std::ifstream in(file, std::ios::binary);
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Also proves that there is content to search: a file that could not be opened would give an
    // empty string, and the two checks below would pass on it.
    EXPECT_NE(stored.find("digest"), std::string::npos);
    EXPECT_EQ(stored.find(access), std::string::npos);
    EXPECT_EQ(stored.find(refresh), std::string::npos);
    // The mask keeps the nine permission bits and drops set-user-id, set-group-id and sticky. What
    // remains must be exactly 0600, so an extra bit fails as much as a missing one.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    struct Case {
        const char* scope;
        bool known;
    };
    // The foreign scope runs first on the same file, so the second pass also shows that such a
    // platform leaves the stored tokens of the other scope intact.
    for (const Case& c : {Case{"other scenario", false}, Case{"logon-cases", true}}) {
        SCOPED_TRACE(c.scope);
        options.tokenScope = c.scope;
        // Both passes load the same scenario file; only tokenScope differs, so it alone decides
        // whether the tokens are known.
        Simulator again(loadScenario(scenarioFile("logon-cases.json")), options);
        SimClient node;
        ASSERT_TRUE(node.connect(again.address(SimRole::tradeNode), true));
        auto answer = node.tokenLogon("demo", access);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->type(), rawType(c.known ? MessageID::logon : MessageID::logout));
        // The refresh token is tried only where it is known, and in one pass only, because a
        // refresh spends it.
        if (c.known) {
            SimClient token;
            ASSERT_TRUE(token.connect(again.address(SimRole::entryPoint), true));
            token.send(refreshRequest(refresh, 9));
            auto renewed = token.waitFor(MessageID::refreshToken);
            ASSERT_NE(renewed, nullptr);
            EXPECT_EQ(getInt32(*renewed, FieldID::requestId), 9);
        }
    }
    // The last restarted platform ended with its loop pass, so nothing uses the folder any more.
    std::filesystem::remove_all(folder);
}

TEST_F(EntryPointTest, RefusedRefreshIsReject371WithTheRequestId) {
    Scenario scenario = loadScenario(scenarioFile("logon-cases.json"));
    // Set before the scenario is moved into the simulator. The token sent below comes straight
    // from a logon and has not been used, so the refusal is due to this switch and not to a spent
    // token.
    scenario.tokens.refuseRefresh = true;
    Simulator sim(std::move(scenario), tlsOptions());
    SimClient logon;
    ASSERT_TRUE(logon.connect(sim.address(SimRole::entryPoint), true));
    auto reply = logon.logon("demo", "demo");
    ASSERT_NE(reply, nullptr);

    SimClient token;
    ASSERT_TRUE(token.connect(sim.address(SimRole::entryPoint), true));
    token.send(refreshRequest(getString(*reply, FieldID::refreshToken).value_or(""), 77));
    auto reject = token.waitFor(MessageID::businessReject);
    ASSERT_NE(reject, nullptr);
    EXPECT_EQ(getInt16(*reject, FieldID::errorCode), 371);
    EXPECT_EQ(getInt32(*reject, FieldID::requestId), 77);
    EXPECT_EQ(getString(*reject, FieldID::comment), kRefreshRefusedText);
}

TEST_F(EntryPointTest, PingIsEchoedWithItsSequenceId) {
    auto sim = start();
    SimClient client;
    ASSERT_TRUE(client.connect(sim->address(SimRole::entryPoint), true));
    // The hello takes the first sequence number, 0, which leaves 1 for the ping.
    ASSERT_NE(client.hello(), nullptr);
    auto ping = std::make_shared<Message>(rawType(MessageID::ping));
    addMessageType(*ping, rawType(MessageID::ping));
    client.send(ping);
    // Read from the message object after sending. Fatal because the echo is compared with this
    // number: its id field must hold the ping's sequence id.
    ASSERT_EQ(ping->sequenceID(), 1); // after the hello
    auto echo = client.waitFor(MessageID::ping);
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(getInt64(*echo, FieldID::id), 1);
}

// A message the client sent is recorded with the connection it came on.
TEST_F(EntryPointTest, ReceivedMessagesAreRecordedWithTheirConnection) {
    auto sim = start();
    SimClient first;
    ASSERT_TRUE(first.connect(sim->address(SimRole::entryPoint), true));
    // The first client has its hello answered before the second connects, which fixes the numbers:
    // 1 for the first, 2 for the second.
    ASSERT_NE(first.hello(), nullptr);
    SimClient second;
    ASSERT_TRUE(second.connect(sim->address(SimRole::entryPoint), true));
    // Taken just before the logon is sent, as a lower bound for the recorded time. The system
    // clock is used because that time is compared with it.
    const auto before = std::chrono::system_clock::now();
    ASSERT_NE(second.logon("demo", "demo"), nullptr);

    auto logon = sim->waitForMessage(MessageMatch::ofType(MessageID::logon), quantelo::test::patience(5s),
                                     SimRole::entryPoint);
    ASSERT_TRUE(logon.has_value());
    EXPECT_EQ(getString(*logon->message, FieldID::login), "demo");
    EXPECT_GE(logon->time, before);
    // Found with its connection: the second one, which is the one logged on.
    const auto connections = sim->connections();
    // Fatal because both entries are accessed by index below.
    ASSERT_EQ(connections.size(), 2u);
    EXPECT_EQ(connections[0].id, 1u);
    EXPECT_FALSE(connections[0].loggedOn);
    EXPECT_EQ(connections[1].id, 2u);
    EXPECT_TRUE(connections[1].loggedOn);
    EXPECT_EQ(connections[1].login, "demo");
    EXPECT_EQ(logon->connection, 2u);
    // Each connection's hello is recorded under its own number, in order.
    std::vector<uint64_t> helloConnections;
    // The second client never calls hello itself; its logon sends one first, so both connections
    // appear here.
    for (const ReceivedMessage& received : sim->received()) {
        if (received.message->type() == rawType(MessageID::hello))
            helloConnections.push_back(received.connection);
    }
    EXPECT_EQ(helloConnections, (std::vector<uint64_t>{1, 2}));
    // The password is not readable in the record's texts.
    EXPECT_EQ(logon->message->fullDescription().find("password[4]='demo'"), std::string::npos);
}

// Entry addresses that refuse come first; the client fails on them and gets
// through on the last.
TEST_F(EntryPointTest, FirstEntryAddressesRefuse) {
    Scenario scenario = loadScenario(scenarioFile("logon-cases.json"));
    // Two refusing addresses are put in front of the working one, which makes the list three long.
    scenario.refusingEntryAddresses = 2;
    Simulator sim(std::move(scenario), tlsOptions());
    const auto addresses = sim.entryAddresses();
    ASSERT_EQ(addresses.size(), 3u);
    EXPECT_EQ(addresses.back(), sim.address(SimRole::entryPoint));
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(addresses[i]);
        SimClient client;
        // True even for an address that refuses: connect only starts the attempt, and the refusal
        // is reported later through waitForFailure.
        ASSERT_TRUE(client.connect(addresses[i], true));
        auto failure = client.waitForFailure();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->value(), ECONNREFUSED) << failure->message();
    }
    SimClient client;
    ASSERT_TRUE(client.connect(addresses.back(), true));
    auto reply = client.logon("demo", "demo");
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->type(), rawType(MessageID::logon));
}

// Without nodes in its logon reply the entry point is the whole cluster: it
// takes the token logon and plays the transfer itself.
TEST_F(EntryPointTest, WithoutNodesTheEntryPointServesTheTransfer) {
    // The scenario is written inline and names no nodes, so the reply to its logon has no
    // clusterNode group. Its transfer consists of a single route.
    Scenario scenario = parseScenario(R"({
        "users": [{"login": "solo", "password": "pw", "userId": 3}],
        "transfer": [{"type": "route", "fields": {"routeId": 4, "name": "R"}}]})",
                                      "solo.json");
    Simulator sim(std::move(scenario), tlsOptions());
    SimClient logon;
    ASSERT_TRUE(logon.connect(sim.address(SimRole::entryPoint), true));
    auto reply = logon.logon("solo", "pw");
    ASSERT_NE(reply, nullptr);
    ASSERT_EQ(reply->type(), rawType(MessageID::logon));
    EXPECT_TRUE(groupsOf(*reply, GroupType::clusterNode).empty());

    SimClient node;
    // The same address as for the password logon, where other tests present the token to the trade
    // node.
    ASSERT_TRUE(node.connect(sim.address(SimRole::entryPoint), true));
    auto tokenReply = node.tokenLogon("solo", getString(*reply, FieldID::accessToken).value_or(""));
    ASSERT_NE(tokenReply, nullptr);
    ASSERT_EQ(tokenReply->type(), rawType(MessageID::logon));
    node.send(MessageBuilder().initDataRequest({}, {}, std::nullopt, false));
    // The first property to arrive has to be the one that reports the end of the transfer, or the
    // name check fails.
    auto finished = node.waitFor(MessageID::property);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(getString(*finished, FieldID::name), kTransferFinishedProperty);
    // Only the arrival of the scripted route is checked, not its fields.
    ASSERT_NE(node.waitFor(MessageID::route), nullptr);
}

} // namespace
} // namespace quantelo::sim
