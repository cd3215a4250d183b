#include "messages/LogonMessage.h"
#include "messages/MarketOperationMessages.h"
#include "messages/QuoteMessages.h"
#include "messages/ReplyMessages.h"
#include "messages/SessionMessages.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(TypedMessageDefaults, SessionMessages) {
    const LogonMessage logon;
    EXPECT_EQ(logon.messageID, 0);
    EXPECT_EQ(logon.nodeID, -1);
    EXPECT_TRUE(logon.nodes.empty());
    EXPECT_FALSE(logon.externalToken || logon.accessToken || logon.refreshToken ||
                 logon.accessTokenLifeTime || logon.refreshTokenLifeTime || logon.login);
    EXPECT_FALSE(logon.serverTimeZone);
    EXPECT_FALSE(logon.useNonSslConnectionsForQuotesAndHistory);
    EXPECT_FALSE(logon.isAuthenticated());
    EXPECT_EQ(logon.userId, 0);
    EXPECT_EQ(logon.initDataType, 0);

    EXPECT_EQ(OneTimePasswordMessage().encryptionType, -1);
    EXPECT_EQ(YTMMessage().yieldRate, 0);
    EXPECT_FALSE(VerificationMessage().keyboardLetters);
    EXPECT_EQ(TradingUnlockMessage().password, "");
}

TEST(TypedMessageDefaults, LogonAuthenticationFollowsTheSessionId) {
    LogonMessage logon;
    logon.setIsAuthenticated(true);
    EXPECT_FALSE(logon.isAuthenticated());
    logon.sessionId = "s";
    EXPECT_TRUE(logon.isAuthenticated());
    logon.setIsAuthenticated(false);
    EXPECT_TRUE(logon.isAuthenticated());
    // Through the base, too.
    const UserMessage& user = logon;
    EXPECT_TRUE(user.isAuthenticated());
}

TEST(TypedMessageDefaults, Replies) {
    const RejectMessage reject;
    EXPECT_EQ(reject.comment, "");
    EXPECT_EQ(reject.messageId, 0);
    EXPECT_EQ(reject.sequenceId, 0);
    EXPECT_EQ(reject.requestId, 0);
    EXPECT_EQ(reject.errorCode, KXEBusinessReject::ZANDOR_UNKNOWN_ERROR);
    EXPECT_TRUE(BrandingRulesResponse().rulesMap.empty());
    EXPECT_FALSE(FileMessage().data);
}

TEST(TypedMessageDefaults, Quotes) {
    const QuoteMessage quote;
    EXPECT_EQ(quote.subID, 0);
    EXPECT_FALSE(quote.symbolId || quote.bid || quote.ask || quote.bidSize || quote.askSize || quote.date ||
                 quote.bidVenue || quote.askVenue);

    const Level2QuoteMessage entry;
    EXPECT_EQ(entry.quoteId, "");
    EXPECT_EQ(entry.mdOrderId, 0);
    EXPECT_EQ(entry.prevMDOrderID, -1);
    EXPECT_FALSE(entry.symbolId || entry.price || entry.size || entry.side || entry.source || entry.date ||
                 entry.isClosed || entry.sourceID || entry.numberOfOrders || entry.quoteType);

    const Level2QuotePackageMessage package;
    EXPECT_EQ(package.type, Level2GroupType::snapshot);
    EXPECT_FALSE(package.symbolId);
    EXPECT_TRUE(package.bids.empty() && package.asks.empty());

    const Level3QuoteMessage trade;
    EXPECT_FALSE(trade.symbolId || trade.price || trade.size || trade.date || trade.exchange || trade.side ||
                 trade.buyerID || trade.sellerID || trade.sourceID || trade.subID || trade.lastVenue ||
                 trade.openInterest);
    const QuoteHolder holder;
    EXPECT_FALSE(holder.info || holder.askInfo);

    for (int raw : {2, -1})
        EXPECT_FALSE(fromRaw<Level2GroupType>(raw)) << raw;
    EXPECT_EQ(fromRaw<Level2GroupType>(0), Level2GroupType::incremental);
    EXPECT_EQ(fromRaw<Level2GroupType>(1), Level2GroupType::snapshot);
}

TEST(TypedMessageDefaults, MarketOperations) {
    const OrderMessage order;
    EXPECT_EQ(order.orderId, 0);
    EXPECT_FALSE(order.symbolId || order.accountId || order.status || order.validity || order.slTrigger ||
                 order.isFilled || order.clientPanelID || order.productType);
    const PositionMessage position;
    EXPECT_EQ(position.positionID, 0);
    EXPECT_EQ(position.orderId, 0);
    EXPECT_FALSE(position.commission || position.caType);
    const TradeMessage trade;
    EXPECT_EQ(trade.tradeId, 0);
    EXPECT_EQ(trade.orderId, 0);
    EXPECT_FALSE(trade.commission || trade.exposure || trade.tradeVolume);
}

} // namespace
} // namespace quantelo
