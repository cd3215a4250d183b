#include "decoders/session/LogonMessageDecoder.h"
#include "decoders/session/SessionMessageDecoders.h"
#include "foundation/dates/DateUtils.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::MessageFactory;
using test::throughWire;

TEST(LogonMessageDecoder, EveryFieldThroughTheWire) {
    const auto built =
        MessageFactory(MessageID::logon)
            .text(FieldID::tokenId, "ext-token")
            .text(FieldID::login, "trader")
            .secret(FieldID::accessToken, "access")
            .secret(FieldID::refreshToken, "refresh")
            .int64(FieldID::accessTokenLifeTime, 3600)
            .int64(FieldID::refreshTokenLifeTime, 86400)
            .int32(FieldID::connectionMode, 2)
            .text(FieldID::verificationType, "otp")
            .text(FieldID::verificationDescription, "code by SMS")
            .int32(FieldID::nodeId, 17)
            .int32(FieldID::userId, -5)
            .text(FieldID::sessionId, "S1")
            .boolean(FieldID::unfixedList, true)
            .int8(FieldID::tradingUnlockLogic, 3)
            .boolean(FieldID::useNonSslConnectionsForQuotesAndHistory, true)
            .text(FieldID::timeZoneId, "Europe/Berlin")
            .group(GroupType::clusterNode,
                   [](MessageFactory& node) {
                       node.int32(FieldID::nodeId, 4)
                           .boolean(FieldID::nodeReportTable, true)
                           .boolean(FieldID::isHostNode, true)
                           .int32(FieldID::nodeLoad, 70)
                           .int32(FieldID::connectionMode, 1)
                           .group(GroupType::tradeServerInfo,
                                  [](MessageFactory& a) {
                                      a.int8(FieldID::adressProtocol, 2).text(FieldID::value, "fix:1");
                                  })
                           .group(GroupType::supportedAggregations, [](MessageFactory& a) {
                               a.int8(FieldID::aggType, 1)
                                   .int8(FieldID::aggPeriod, 2)
                                   .int32(FieldID::aggValue, 5)
                                   .int16(FieldID::historyPeriodType, 6);
                           });
                   })
            .group(GroupType::clusterNode, [](MessageFactory& node) { node.int32(FieldID::nodeId, 5); })
            .build();

    const auto logon = LogonMessageDecoder::decode(*throughWire(*built));

    EXPECT_EQ(logon->externalToken, "ext-token");
    EXPECT_EQ(logon->login, "trader");
    EXPECT_EQ(logon->accessToken, "access");
    EXPECT_EQ(logon->refreshToken, "refresh");
    EXPECT_EQ(logon->accessTokenLifeTime, 3600);
    EXPECT_EQ(logon->refreshTokenLifeTime, 86400);
    EXPECT_EQ(logon->connectionMode, 2);
    EXPECT_EQ(logon->verificationType, "otp");
    EXPECT_EQ(logon->verificationDescription, "code by SMS");
    EXPECT_EQ(logon->nodeID, 17);
    EXPECT_EQ(logon->userId, -5);
    EXPECT_EQ(logon->sessionId, "S1");
    EXPECT_TRUE(logon->isAuthenticated());
    EXPECT_TRUE(logon->isUseUnfixedList);
    EXPECT_EQ(logon->tradingUnlockLogic, 3);
    EXPECT_EQ(logon->useNonSslConnectionsForQuotesAndHistory, true);
    EXPECT_EQ(logon->serverTimeZone, "Europe/Berlin");
    EXPECT_EQ(logon->messageID, 0);
    EXPECT_FALSE(logon->isWrongServer);
    EXPECT_EQ(logon->initDataType, 0);

    ASSERT_EQ(logon->nodes.size(), 2u);
    const ClusterNodeGroup& node = logon->nodes[0];
    EXPECT_EQ(node.nodeId, 4);
    EXPECT_TRUE(node.isReportNode);
    EXPECT_TRUE(node.isHostNode);
    EXPECT_EQ(node.loadIndex, 70);
    EXPECT_EQ(node.connectionMode, 1);
    EXPECT_EQ(node.adressFIX, "fix:1");
    EXPECT_EQ(node.adressKXIX, "");
    EXPECT_EQ(node.adressKXIXS, "");
    ASSERT_EQ(node.supportedAggregations.size(), 1u);
    EXPECT_EQ(node.supportedAggregations[0].aggregationType, 1);
    EXPECT_EQ(node.supportedAggregations[0].period, 2);
    EXPECT_EQ(node.supportedAggregations[0].value, 5);
    EXPECT_EQ(node.supportedAggregations[0].historyPeriodType, 6);
    EXPECT_EQ(logon->nodes[1].nodeId, 5);
    EXPECT_TRUE(logon->nodes[1].supportedAggregations.empty());
}

TEST(LogonMessageDecoder, NoFieldGivesAnUnauthenticatedReplyInTheCurrentZone) {
    const auto logon = LogonMessageDecoder::decode(*MessageFactory(MessageID::logon).build());
    EXPECT_EQ(logon->sessionId, "");
    EXPECT_FALSE(logon->isAuthenticated());
    EXPECT_EQ(logon->nodeID, -1);
    EXPECT_EQ(logon->userId, 0);
    EXPECT_EQ(logon->connectionMode, 0);
    EXPECT_FALSE(logon->isUseUnfixedList);
    EXPECT_EQ(logon->tradingUnlockLogic, 0);
    EXPECT_FALSE(logon->externalToken || logon->login || logon->accessToken || logon->refreshToken);
    EXPECT_FALSE(logon->accessTokenLifeTime || logon->refreshTokenLifeTime);
    EXPECT_FALSE(logon->verificationType || logon->verificationDescription);
    EXPECT_FALSE(logon->useNonSslConnectionsForQuotesAndHistory);
    EXPECT_TRUE(logon->nodes.empty());
    EXPECT_EQ(logon->serverTimeZone, systemTimeZone());
}

TEST(LogonMessageDecoder, SessionIdDecidesAuthentication) {
    const auto withSession =
        LogonMessageDecoder::decode(*MessageFactory(MessageID::logon).text(FieldID::sessionId, "x").build());
    EXPECT_TRUE(withSession->isAuthenticated());
    EXPECT_EQ(withSession->nodeID, -1);

    const auto empty =
        LogonMessageDecoder::decode(*MessageFactory(MessageID::logon).text(FieldID::sessionId, "").build());
    EXPECT_FALSE(empty->isAuthenticated());
    empty->setIsAuthenticated(true);
    EXPECT_FALSE(empty->isAuthenticated());
}

TEST(LogonMessageDecoder, UnknownTimeZoneGivesTheCurrentZone) {
    for (const char* zone : {"Not/AZone", "", "+99:99"}) {
        const auto logon = LogonMessageDecoder::decode(
            *MessageFactory(MessageID::logon).text(FieldID::timeZoneId, zone).build());
        EXPECT_EQ(logon->serverTimeZone, systemTimeZone()) << zone;
    }
    const auto known = LogonMessageDecoder::decode(
        *MessageFactory(MessageID::logon).text(FieldID::timeZoneId, "America/New_York").build());
    EXPECT_EQ(known->serverTimeZone, "America/New_York");
}

TEST(LogonMessageDecoder, PlainConnectionFlagIsCarriedAsData) {
    const auto off =
        LogonMessageDecoder::decode(*MessageFactory(MessageID::logon)
                                         .boolean(FieldID::useNonSslConnectionsForQuotesAndHistory, false)
                                         .build());
    EXPECT_EQ(off->useNonSslConnectionsForQuotesAndHistory, false);
    // Another width is no flag.
    const auto wrongType = LogonMessageDecoder::decode(
        *MessageFactory(MessageID::logon).int8(FieldID::useNonSslConnectionsForQuotesAndHistory, 1).build());
    EXPECT_FALSE(wrongType->useNonSslConnectionsForQuotesAndHistory);
}

// A node element with one tradeServerInfo element per (protocol, value).
ClusterNodeGroup
nodeWithAddresses(std::vector<std::pair<std::optional<std::int8_t>, std::optional<std::string>>> rows) {
    const auto message =
        MessageFactory(MessageID::logon)
            .group(GroupType::clusterNode,
                   [&](MessageFactory& node) {
                       for (const auto& [protocol, value] : rows) {
                           node.group(GroupType::tradeServerInfo,
                                      [&, protocol = protocol, value = value](MessageFactory& a) {
                                          if (protocol)
                                              a.int8(FieldID::adressProtocol, *protocol);
                                          if (value)
                                              a.text(FieldID::value, *value);
                                      });
                       }
                   })
            .build();
    const auto logon = LogonMessageDecoder::decode(*message);
    EXPECT_EQ(logon->nodes.size(), 1u);
    return logon->nodes.empty() ? ClusterNodeGroup() : logon->nodes.front();
}

TEST(ClusterNodeGroupDecoder, AddressesByProtocol) {
    const auto node = nodeWithAddresses({{1, "a"}, {0, "b"}, {7, "c"}});
    EXPECT_EQ(node.adressKXIXS, "a");
    EXPECT_EQ(node.adressKXIX, "b");
    EXPECT_EQ(node.adressFIX, "");

    const auto twice = nodeWithAddresses({{0, "first"}, {0, "second"}});
    EXPECT_EQ(twice.adressKXIX, "second");

    // No protocol counts as protocol 0; a known protocol without a value empties the address.
    const auto implicit = nodeWithAddresses({{std::nullopt, "plain"}, {1, "tls"}, {1, std::nullopt}});
    EXPECT_EQ(implicit.adressKXIX, "plain");
    EXPECT_EQ(implicit.adressKXIXS, "");

    const auto none = nodeWithAddresses({});
    EXPECT_EQ(none.adressKXIX, "");
    EXPECT_EQ(none.adressKXIXS, "");
    EXPECT_EQ(none.adressFIX, "");
    EXPECT_EQ(none.nodeId, 0);
    EXPECT_FALSE(none.isReportNode || none.isHostNode);
}

TEST(ClusterNodeGroup, AddressInitialiserSetsBothProtocolAddresses) {
    const ClusterNodeGroup node("10.0.0.1:443");
    EXPECT_EQ(node.adressKXIX, "10.0.0.1:443");
    EXPECT_EQ(node.adressKXIXS, "10.0.0.1:443");
    EXPECT_EQ(node.adressFIX, "");
    EXPECT_EQ(node.loadIndex, 0);
    EXPECT_TRUE(node.supportedAggregations.empty());
}

TEST(SessionMessageDecoders, EveryFieldThroughTheWire) {
    const auto tokens =
        RefreshTokenMessageDecoder::decode(*throughWire(*MessageFactory(MessageID::refreshToken)
                                                             .secret(FieldID::accessToken, "a2")
                                                             .secret(FieldID::refreshToken, "r2")
                                                             .int64(FieldID::accessTokenLifeTime, 60)
                                                             .int64(FieldID::refreshTokenLifeTime, 600)
                                                             .build()));
    EXPECT_EQ(tokens->accessToken, "a2");
    EXPECT_EQ(tokens->refreshToken, "r2");
    EXPECT_EQ(tokens->accessTokenLifeTime, 60);
    EXPECT_EQ(tokens->refreshTokenLifeTime, 600);

    const auto password =
        OneTimePasswordMessageDecoder::decode(*throughWire(*MessageFactory(MessageID::oneTimePasswordMessage)
                                                                .secret(FieldID::password, "123456")
                                                                .int64(FieldID::id, 2)
                                                                .build()));
    EXPECT_EQ(password->oneTimePassword, "123456");
    EXPECT_EQ(password->encryptionType, 2);

    const auto unlock = TradingUnlockMessageResponseDecoder::decode(
        *throughWire(*MessageFactory(MessageID::tradingUnlockResponse)
                          .text(FieldID::text, "unlocked")
                          .int64(FieldID::sequenceId, 99)
                          .boolean(FieldID::tradingUnlocked, true)
                          .build()));
    EXPECT_EQ(unlock->text, "unlocked");
    EXPECT_EQ(unlock->sequenceId, 99);
    EXPECT_TRUE(unlock->isTradingUnlocked);

    const auto group = UserGroupDecoder::decode(*throughWire(*MessageFactory(MessageID::userGroup)
                                                                  .int32(FieldID::groupId, -3)
                                                                  .int64(FieldID::masterId, 1'000'000'000'000)
                                                                  .text(FieldID::name, "desk")
                                                                  .build()));
    EXPECT_EQ(group->groupID, -3);
    EXPECT_EQ(group->superID, 1'000'000'000'000);
    EXPECT_EQ(group->groupName, "desk");

    const auto yield = YTMMessageDecoder::decode(*throughWire(*MessageFactory(MessageID::YTM)
                                                                   .int32(FieldID::instrumentId, 8)
                                                                   .int32(FieldID::routeId, 2)
                                                                   .float32(FieldID::yieldRateValue, 1.5f)
                                                                   .build()));
    EXPECT_EQ(yield->instrumentID, 8);
    EXPECT_EQ(yield->routeID, 2);
    EXPECT_DOUBLE_EQ(yield->yieldRate, 1.5);

    const auto verification =
        VerificationMessageDecoder::decode(*throughWire(*MessageFactory(MessageID::verification)
                                                             .text(FieldID::login, "trader")
                                                             .boolean(FieldID::success, true)
                                                             .text(FieldID::maskedName, "t***r")
                                                             .texts(FieldID::keyboardLetters, {"a", "b"})
                                                             .texts(FieldID::keyboardValues, {"1", "2", "3"})
                                                             .text(FieldID::userNodeIp, "10.1.1.1")
                                                             .text(FieldID::verificationError, "none")
                                                             .build()));
    EXPECT_EQ(verification->login, "trader");
    EXPECT_TRUE(verification->isSuccess);
    EXPECT_EQ(verification->maskedName, "t***r");
    EXPECT_EQ(verification->keyboardLetters, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(verification->keyboardValues, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(verification->userNodeIp, "10.1.1.1");
    EXPECT_EQ(verification->verificationError, "none");
}

TEST(SessionMessageDecoders, NoFieldGivesTheAbsentValues) {
    const auto tokens = RefreshTokenMessageDecoder::decode(*MessageFactory(MessageID::refreshToken).build());
    EXPECT_FALSE(tokens->accessToken || tokens->refreshToken || tokens->accessTokenLifeTime ||
                 tokens->refreshTokenLifeTime);

    // 0, not the initialiser's -1.
    const auto password =
        OneTimePasswordMessageDecoder::decode(*MessageFactory(MessageID::oneTimePasswordMessage).build());
    EXPECT_EQ(password->oneTimePassword, "");
    EXPECT_EQ(password->encryptionType, 0);

    const auto unlock = TradingUnlockMessageResponseDecoder::decode(
        *MessageFactory(MessageID::tradingUnlockResponse).build());
    EXPECT_EQ(unlock->text, "");
    EXPECT_EQ(unlock->sequenceId, 0);
    EXPECT_FALSE(unlock->isTradingUnlocked);

    const auto group = UserGroupDecoder::decode(*MessageFactory(MessageID::userGroup).build());
    EXPECT_EQ(group->groupID, 0);
    EXPECT_EQ(group->superID, 0);
    EXPECT_EQ(group->groupName, "");

    const auto yield = YTMMessageDecoder::decode(*MessageFactory(MessageID::YTM).build());
    EXPECT_FALSE(yield->instrumentID || yield->routeID);
    EXPECT_EQ(yield->yieldRate, 0);

    const auto verification =
        VerificationMessageDecoder::decode(*MessageFactory(MessageID::verification).build());
    EXPECT_FALSE(verification->login || verification->maskedName || verification->userNodeIp ||
                 verification->verificationError || verification->keyboardLetters ||
                 verification->keyboardValues);
    EXPECT_FALSE(verification->isSuccess);
}

TEST(SessionMessageDecoders, FieldsOfAnotherWidthReadAsAbsent) {
    // A 64-bit instrument id is no Int32, a Double yield no Float.
    const auto yield = YTMMessageDecoder::decode(*MessageFactory(MessageID::YTM)
                                                      .int64(FieldID::instrumentId, 8)
                                                      .int16(FieldID::routeId, 2)
                                                      .float64(FieldID::yieldRateValue, 1.5)
                                                      .build());
    EXPECT_FALSE(yield->instrumentID);
    EXPECT_FALSE(yield->routeID);
    EXPECT_EQ(yield->yieldRate, 0);

    const auto group =
        UserGroupDecoder::decode(*MessageFactory(MessageID::userGroup).int64(FieldID::groupId, 7).build());
    EXPECT_EQ(group->groupID, 0);
}

} // namespace
} // namespace quantelo
