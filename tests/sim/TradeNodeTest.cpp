#include "SimClient.h"

#include "accounts/AccountMessageBuilder.h"
#include "accounts/EAccountOperationType.h"
#include "decoders/accounts/AccountMessageDecoder.h"
#include "decoders/instruments/InstrumentMessageDecoder.h"
#include "decoders/rules/RuleDecoders.h"
#include "decoders/session/LogonMessageDecoder.h"
#include "decoders/trading/MarketOperationDecoders.h"
#include "foundation/numbers/Decimal.h"
#include "sim/PlatformConstants.h"
#include "support/Patience.h"
#include "support/SimulatorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <map>

namespace quantelo::sim {
namespace {

using namespace test;

// The demo scenario over TLS, logged on through the entry point.
class TradeNodeTest : public ::testing::Test {
protected:
    virtual Scenario platform() const { return loadScenario(scenarioFile("demo.json")); }

    void SetUp() override {
        trustTestRoot();
        sim_ = std::make_unique<Simulator>(platform(), tlsOptions());
        SimClient entry;
        ASSERT_TRUE(entry.connect(sim_->address(SimRole::entryPoint), true));
        auto reply = entry.logon("demo", "demo");
        ASSERT_NE(reply, nullptr);
        ASSERT_EQ(reply->type(), rawType(MessageID::logon));
        accessToken_ = getString(*reply, FieldID::accessToken).value_or("");
        // The cluster names the trade listener first, then the quote listener,
        // then the history listener.
        const auto nodes = groupsOf(*reply, GroupType::clusterNode);
        ASSERT_EQ(nodes.size(), 3u);
        std::string quoteAddress;
        for (const auto& info : groupsOf(*nodes[0], GroupType::tradeServerInfo)) {
            if (getInt8(*info, FieldID::adressProtocol) == 1)
                nodeAddress_ = getString(*info, FieldID::value).value_or("");
        }
        for (const auto& info : groupsOf(*nodes[1], GroupType::tradeServerInfo)) {
            if (getInt8(*info, FieldID::adressProtocol) == 1)
                quoteAddress = getString(*info, FieldID::value).value_or("");
        }
        ASSERT_EQ(nodeAddress_, sim_->address(SimRole::tradeNode));
        ASSERT_EQ(quoteAddress, sim_->address(SimRole::quoteNode));
        EXPECT_EQ(getInt32(*nodes[2], FieldID::connectionMode), kModeHistory);
        std::string historyAddress;
        for (const auto& info : groupsOf(*nodes[2], GroupType::tradeServerInfo)) {
            if (getInt8(*info, FieldID::adressProtocol) == 1)
                historyAddress = getString(*info, FieldID::value).value_or("");
        }
        ASSERT_EQ(historyAddress, sim_->address(SimRole::historyNode));
    }

    // A trade connection logged on with the access token.
    std::unique_ptr<SimClient> tradeConnection(const std::string& login = "demo",
                                               const std::string& token = {}) {
        auto client = std::make_unique<SimClient>();
        EXPECT_TRUE(client->connect(nodeAddress_, true));
        auto reply = client->tokenLogon(login, token.empty() ? accessToken_ : token);
        EXPECT_NE(reply, nullptr);
        if (reply) {
            EXPECT_EQ(reply->type(), rawType(MessageID::logon));
        }
        return client;
    }

    std::unique_ptr<Simulator> sim_;
    std::string accessToken_;
    std::string nodeAddress_;
};

bool isTransferFinished(const Message& message) {
    return message.type() == rawType(MessageID::property) &&
           getString(message, FieldID::name) == kTransferFinishedProperty;
}

// Waits for `count` transfer-finished properties; answers every message so far.
std::vector<std::shared_ptr<Message>> waitForTransfer(SimClient& client, size_t count = 1,
                                                      std::chrono::milliseconds timeout = 5s) {
    client.journal().waitUntil(
        [&](const auto& messages, const auto&) {
            size_t seen = 0;
            for (const auto& message : messages)
                seen += isTransferFinished(*message) ? 1 : 0;
            return seen >= count;
        },
        timeout);
    return client.journal().messages();
}

const Message* findMessage(const std::vector<std::shared_ptr<Message>>& messages, MessageID type, FieldID key,
                           int64_t value) {
    for (const auto& message : messages) {
        if (message->type() != rawType(type))
            continue;
        const IField* field = message->fieldByID(key);
        if (!field)
            continue;
        if (auto v = field->getValue<int32_t>(); v && *v == value)
            return message.get();
        if (auto v = field->getValue<int64_t>(); v && *v == value)
            return message.get();
    }
    return nullptr;
}

// The demo without its price walk, whose steps send the account figures to
// every logged-on trade connection at any moment: a transfer slowed by a
// busy machine would meet one among its messages.
class QuietTradeNodeTest : public TradeNodeTest {
protected:
    Scenario platform() const override {
        Scenario demo = loadScenario(scenarioFile("demo.json"));
        demo.quotes.randomWalkMilliseconds.reset();
        return demo;
    }
};

TEST_F(QuietTradeNodeTest, TokenLogonAndTheWholeTransfer) {
    auto client = tradeConnection();
    const Scenario demo = loadScenario(scenarioFile("demo.json"));
    client->send(MessageBuilder().initDataRequest({}, {}, std::nullopt, false));
    const auto all = waitForTransfer(*client);
    EXPECT_EQ(client->journal().codingErrors(), 0);

    // Hello and logon answers, then every transfer message of the user (those
    // for every user and those for it) in the scenario's order, then the
    // transfer-finished property, and nothing else.
    std::vector<int32_t> expected;
    for (size_t i = 0; i < demo.transfer.size(); ++i) {
        const auto only = demo.transferRecipients.find(i);
        if (only == demo.transferRecipients.end() || only->second.count(7) != 0)
            expected.push_back(demo.transfer[i].type);
    }
    ASSERT_LT(expected.size(), demo.transfer.size()); // the expired user's account is not among them
    ASSERT_EQ(all.size(), 2 + expected.size() + 1);
    EXPECT_EQ(all[0]->type(), rawType(MessageID::hello));
    EXPECT_EQ(all[1]->type(), rawType(MessageID::logon));
    EXPECT_FALSE(getString(*all[1], FieldID::sessionId).value_or("").empty());
    EXPECT_EQ(getInt32(*all[1], FieldID::connectionMode), 2);
    EXPECT_FALSE(getString(*all[1], FieldID::accessToken).has_value()); // a node hands out no tokens
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(all[2 + i]->type(), expected[i]) << "transfer message " << i;
    const std::vector<std::shared_ptr<Message>> transfer(all.begin() + 2, all.end());
    EXPECT_TRUE(isTransferFinished(*transfer.back()));

    // What the demo account is made of, as the client decodes it.
    std::map<int16_t, int> countByType;
    for (const auto& message : transfer)
        ++countByType[message->type()];
    EXPECT_EQ(countByType[rawType(MessageID::accountStatus)], 2);
    EXPECT_EQ(countByType[rawType(MessageID::openOrder)], 2);
    EXPECT_EQ(countByType[rawType(MessageID::openPosition)], 2);
    EXPECT_EQ(countByType[rawType(MessageID::tradeSession)], 3);

    const Message* account = findMessage(transfer, MessageID::accountStatus, FieldID::accountId, 1001);
    ASSERT_NE(account, nullptr);
    const auto decodedAccount = AccountMessageDecoder::decode(*account);
    EXPECT_EQ(decodedAccount->accountId, 1001);
    ASSERT_TRUE(decodedAccount->assetAccounts.has_value());
    EXPECT_EQ(decodedAccount->assetAccounts->size(), 2u);
    int accountRules = 0;
    for (const auto& message : transfer) {
        if (message->type() != rawType(MessageID::property) || getString(*message, FieldID::name) != "RULE")
            continue;
        const auto rule = RuleMessageDecoder::decode(*message);
        if (rule->ownerType == OwnerType::OWNER_ACCOUNT && rule->ownerId == 1001 &&
            rule->name == "FUNCTION_TRADING")
            ++accountRules;
    }
    EXPECT_EQ(accountRules, 1);

    // The route's quotes come from the quote listener.
    const Message* route = findMessage(transfer, MessageID::route, FieldID::routeId, 1);
    ASSERT_NE(route, nullptr);
    const auto routeNodes = groupsOf(*route, GroupType::clusterNode);
    ASSERT_EQ(routeNodes.size(), 1u);
    EXPECT_EQ(ClusterNodeGroupDecoder::decode(*routeNodes[0]).adressKXIXS, sim_->address(SimRole::quoteNode));

    // Working orders and open positions, as the client's decoders read them.
    const Message* order = findMessage(transfer, MessageID::openOrder, FieldID::orderId, 5001);
    ASSERT_NE(order, nullptr);
    const auto decodedOrder = OrderMessageDecoder::decode(*order);
    EXPECT_EQ(decodedOrder->accountId, 1001);
    EXPECT_EQ(decodedOrder->status, OrderStatus::new_);
    EXPECT_EQ(decodedOrder->price, 1.0725);
    ASSERT_TRUE(decodedOrder->symbolId.has_value());
    EXPECT_EQ(decodedOrder->symbolId->tradableID(), 1001);
    const Message* position = findMessage(transfer, MessageID::openPosition, FieldID::positionId, 7002);
    ASSERT_NE(position, nullptr);
    const auto decodedPosition = PositionMessageDecoder::decode(*position);
    EXPECT_EQ(decodedPosition->openPrice, 6012.25);
    EXPECT_EQ(decodedPosition->orderId, 4991);

    // Forex; a futures group with a continuous contract; options with two
    // expirations, strikes and variable ticks.
    auto instrument = [&](int32_t id) {
        const Message* message = findMessage(transfer, MessageID::instrument, FieldID::instrumentId, id);
        return message ? InstrumentMessageDecoder::decode(*message) : nullptr;
    };
    const auto forex = instrument(101);
    ASSERT_NE(forex, nullptr);
    EXPECT_EQ(forex->type, KXInstrumentType::forex);
    const auto future = instrument(201);
    ASSERT_NE(future, nullptr);
    EXPECT_EQ(future->type, KXInstrumentType::futures);
    ASSERT_TRUE(future->expirationGroups.has_value());
    ASSERT_EQ(future->expirationGroups->size(), 3u);
    int continuous = 0;
    for (const auto& expiration : *future->expirationGroups)
        continuous += expiration.isContinious ? 1 : 0;
    EXPECT_EQ(continuous, 1);
    const auto options = instrument(301);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->type, KXInstrumentType::options);
    ASSERT_TRUE(options->expirationGroups && options->optionContracts && options->variableTickSizes);
    EXPECT_EQ(options->expirationGroups->size(), 2u);
    EXPECT_EQ(options->optionContracts->size(), 8u);
    EXPECT_EQ(options->variableTickSizes->size(), 2u);
    // Every strike belongs to one of the two expirations.
    for (const auto& contract : *options->optionContracts) {
        EXPECT_TRUE(contract->contractID == (*options->expirationGroups)[0].contractID ||
                    contract->contractID == (*options->expirationGroups)[1].contractID);
    }

    // The node values every open position at the bid or the ask: each
    // instrument names that price for its risk, or the terminal would value
    // it at the last trade and its figures would miss the node's.
    int instruments = 0;
    for (const auto& message : transfer) {
        if (message->type() != rawType(MessageID::instrument))
            continue;
        const auto decoded = InstrumentMessageDecoder::decode(*message);
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->priceTypeForRisk, std::optional(PriceForRiskType::latestBidAsk))
            << "instrument " << decoded->name.value_or("?");
        ++instruments;
    }
    EXPECT_GE(instruments, 4);

    // Trade sessions with periods and holidays.
    const Message* session = findMessage(transfer, MessageID::tradeSession, FieldID::id, 2);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(groupsOf(*session, GroupType::session).size(), 2u);
    EXPECT_EQ(groupsOf(*session, GroupType::holiday).size(), 2u);
}

// The user whose password expired owns an account of its own and gets none of
// the demo user's accounts, orders or positions.
TEST_F(QuietTradeNodeTest, TheExpiredUserGetsOnlyItsOwnAccount) {
    SimClient entry;
    ASSERT_TRUE(entry.connect(sim_->address(SimRole::entryPoint), true));
    auto reply = entry.logon("expired", "expired");
    ASSERT_NE(reply, nullptr);
    ASSERT_EQ(reply->type(), rawType(MessageID::logon));
    auto client = tradeConnection("expired", getString(*reply, FieldID::accessToken).value_or(""));
    client->send(MessageBuilder().initDataRequest({}, {}, std::nullopt, false));
    const std::vector<std::shared_ptr<Message>> all = waitForTransfer(*client);
    ASSERT_FALSE(all.empty());
    ASSERT_TRUE(isTransferFinished(*all.back()));

    std::vector<int64_t> accounts;
    for (const auto& message : all) {
        if (message->type() == rawType(MessageID::accountStatus))
            accounts.push_back(getInt32(*message, FieldID::accountId).value_or(-1));
        EXPECT_NE(message->type(), rawType(MessageID::openOrder));
        EXPECT_NE(message->type(), rawType(MessageID::openPosition));
    }
    EXPECT_EQ(accounts, std::vector<int64_t>{1701});
    const Message* account = findMessage(all, MessageID::accountStatus, FieldID::accountId, 1701);
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(AccountMessageDecoder::decode(*account)->userId.value_or(-1), 17);
}

// The demo's price walk moves the logged-on account's figures by itself:
// after the transfer, with no price set by anyone, the account's status
// comes again.
TEST_F(TradeNodeTest, ThePriceWalkSendsTheAccountFiguresUnasked) {
    auto client = tradeConnection();
    client->send(MessageBuilder().initDataRequest({}, {}, std::nullopt, false));
    const std::size_t transferred = waitForTransfer(*client).size();
    ASSERT_GT(transferred, 2u);
    const bool moved = client->journal().waitUntil(
        [&](const auto& messages, const auto&) {
            for (std::size_t i = transferred; i < messages.size(); ++i) {
                if (messages[i]->type() == rawType(MessageID::accountStatus) &&
                    getInt32(*messages[i], FieldID::accountId) == 1001)
                    return true;
            }
            return false;
        },
        quantelo::test::patience(10s));
    EXPECT_TRUE(moved) << "no figures after the transfer";
}

TEST_F(TradeNodeTest, NoTransferBeforeLogon) {
    SimClient client;
    ASSERT_TRUE(client.connect(nodeAddress_, true));
    ASSERT_NE(client.hello(), nullptr);
    client.send(MessageBuilder().initDataRequest({}, {}, std::nullopt, false));
    EXPECT_EQ(client.waitFor(MessageID::property, 300ms), nullptr);
    EXPECT_EQ(client.journal().messages().size(), 1u);
}

TEST_F(TradeNodeTest, UnknownOrExpiredTokensAreRefused) {
    {
        SimClient client;
        ASSERT_TRUE(client.connect(nodeAddress_, true));
        auto refused = client.tokenLogon("demo", "not-a-token");
        ASSERT_NE(refused, nullptr);
        ASSERT_EQ(refused->type(), rawType(MessageID::logout));
        EXPECT_EQ(getInt16(*refused, FieldID::errorCode), kLogoutOther);
        EXPECT_EQ(getString(*refused, FieldID::text), kUnknownTokenText);
        EXPECT_EQ(client.waitForFailure(), make_error_code(SocketErrc::endOfStream));
    }
    // A node takes no credential logon.
    {
        SimClient client;
        ASSERT_TRUE(client.connect(nodeAddress_, true));
        auto refused = client.logon("demo", "demo");
        ASSERT_NE(refused, nullptr);
        EXPECT_EQ(refused->type(), rawType(MessageID::logout));
    }
    sim_->expireTokens();
    SimClient client;
    ASSERT_TRUE(client.connect(nodeAddress_, true));
    auto refused = client.tokenLogon("demo", accessToken_);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->type(), rawType(MessageID::logout));
}

// A quote connection asks for no initial data: its transfer ends with the logon.
TEST_F(TradeNodeTest, QuoteConnectionTransferEndsAtLogon) {
    SimClient client;
    ASSERT_TRUE(client.connect(nodeAddress_, true));
    auto reply = client.tokenLogon("demo", accessToken_, 5);
    ASSERT_NE(reply, nullptr);
    ASSERT_EQ(reply->type(), rawType(MessageID::logon));
    const auto all = waitForTransfer(client);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(isTransferFinished(*all[2]));
}

// The demo with a business reject of its own for account operations.
class TradeNodeRejectTest : public TradeNodeTest {
protected:
    Scenario platform() const override {
        return quantelo::test::scenario("demo.json", [](nlohmann::ordered_json& json) {
            json["rejects"] = nlohmann::ordered_json::array({{{"request", "accountOperation"},
                                                              {"role", "trade"},
                                                              {"errorCode", 186},
                                                              {"comment", "Withdrawals are closed today"}}});
        });
    }
};

// The scenario's business reject answers the named request, with its request
// id, before the trade node's own answer.
TEST_F(TradeNodeRejectTest, NamedRequestIsRejected) {
    auto client = tradeConnection();
    auto withdrawal = AccountMessageBuilder().accountOperation(EAccountOperationType::Withdraw, 1001, 1,
                                                               Decimal(-250), "to my bank");
    setInt32(*withdrawal, FieldID::requestId, 31);
    client->send(withdrawal);
    auto reject = client->waitFor(MessageID::businessReject);
    ASSERT_NE(reject, nullptr);
    EXPECT_EQ(getInt32(*reject, FieldID::requestId), 31);
    EXPECT_EQ(getInt16(*reject, FieldID::errorCode), 186);
    EXPECT_EQ(getString(*reject, FieldID::comment), "Withdrawals are closed today");

    // The request is on record with its connection.
    auto recorded = sim_->waitForMessage(MessageMatch::ofType(MessageID::accountOperation),
                                         quantelo::test::patience(1s), SimRole::tradeNode);
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(getInt32(*recorded->message, FieldID::accountId), 1001);
}

// A named file from the entry point: two file messages under the request's
// number, in order.
TEST_F(TradeNodeTest, TheEntryPointAnswersAFileRequestInTwoMessages) {
    SimClient entry;
    ASSERT_TRUE(entry.connect(sim_->address(SimRole::entryPoint), true));
    entry.send(MessageBuilder().fileRequest("terms.txt", 91));
    ASSERT_TRUE(entry.journal().waitUntil([](const auto& messages, const auto&) {
        return std::count_if(messages.begin(), messages.end(), [](const auto& message) {
                   return message->type() == rawType(MessageID::fileResponse);
               }) >= 2;
    }));
    std::vector<std::int64_t> pointers;
    for (const auto& file : entry.journal().messages()) {
        if (file->type() != rawType(MessageID::fileResponse))
            continue;
        EXPECT_EQ(getInt32(*file, FieldID::requestId), 91);
        EXPECT_EQ(getString(*file, FieldID::name), "terms.txt");
        pointers.push_back(getInt64(*file, FieldID::pointer).value_or(-1));
    }
    EXPECT_EQ(pointers, (std::vector<std::int64_t>{0, 29}));
}

// The IPO calendar: one reply of two offerings under the request's number.
TEST_F(TradeNodeTest, AnIPORequestIsAnsweredWithTwoOfferings) {
    auto client = tradeConnection();
    client->send(MessageBuilder().ipoCalendarRequest(92, 7, 0, 1));
    auto reply = client->waitFor(MessageID::IPOsResponse);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(getInt32(*reply, FieldID::requestId), 92);
    const auto offerings = groupsOf(*reply, GroupType::ipoResponseGeneral);
    ASSERT_EQ(offerings.size(), 2u);
    EXPECT_EQ(groupsOf(*offerings[0], GroupType::ipoResponseRanking).size(), 2u);
    EXPECT_TRUE(groupsOf(*offerings[1], GroupType::ipoResponseRanking).empty());
}

} // namespace
} // namespace quantelo::sim
