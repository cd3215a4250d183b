// The defaults of new typed messages that are not simply zero, empty or absent.

#include "messages/AlortMessage.h"
#include "messages/ChatMessages.h"
#include "messages/NewsMessages.h"
#include "messages/PlanMessages.h"
#include "messages/PriceMessages.h"
#include "messages/ProductMessages.h"
#include "messages/ReportMessages.h"
#include "messages/RouteMessages.h"
#include "messages/ScannerMessages.h"
#include "messages/SignalMessages.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(TypedMessageDefaults, PricesRoutesAndSessions) {
    const SnapshotMessage snapshot;
    EXPECT_EQ(snapshot.tradableInstrumentId, -1);
    EXPECT_EQ(snapshot.routeID, -1);
    EXPECT_EQ(snapshot.requestID, -1);
    EXPECT_FALSE(snapshot.date || snapshot.realAsk);

    const SubscribeResponseMessage response;
    EXPECT_EQ(response.requestId, 0);
    EXPECT_FALSE(response.isDataSource || response.symbolID || response.date);
    EXPECT_TRUE(response.group.empty());

    const RouteMessage route;
    EXPECT_EQ(route.routeID, 0);
    EXPECT_FALSE(route.nodes || route.validitiesForOrderTypes || route.routeFlag || route.dayBarUpdateMode);

    EXPECT_EQ(TradeSessionStatusMessage().id, -100);
    EXPECT_EQ(SourceListMessage().routeID, -1);
    const TradeSessionMessage session;
    EXPECT_EQ(session.tradeSessionID, 0);
    EXPECT_FALSE(session.holidays || session.tradeSessionPeriods || session.currentTradeSessionId);
}

TEST(TypedMessageDefaults, Plans) {
    EXPECT_EQ(CustodialPlanMessage().planID, -1);
    const CommissionPlanMessage commission;
    EXPECT_FALSE(commission.planId);
    EXPECT_EQ(commission.counterAccountId, 0);
    EXPECT_EQ(CrossRatePlanMessage().planId, 0);
    const FundingRateMarkupPlanMessage funding;
    EXPECT_EQ(funding.id, -1);
    EXPECT_FALSE(funding.name);
    EXPECT_FALSE(SpreadPlanMessage().spreadLevels);
}

TEST(TypedMessageDefaults, AlertsAndScanners) {
    const AlortMessage alort;
    EXPECT_EQ(alort.tradableInstrumentId, -1);
    EXPECT_EQ(alort.routeID, -1);
    EXPECT_EQ(alort.alortID, -1);
    EXPECT_FALSE(alort.type || alort.notifyTypes || alort.orderParametrs || alort.accountID || alort.event);

    const OrderRecord order;
    EXPECT_TRUE(order.isOpen);
    EXPECT_EQ(order.positionID, -1);
    EXPECT_EQ(order.accountID, -1);
    EXPECT_EQ(order.validity, OrderValidity::day);
    EXPECT_TRUE(order.amount.isZero() && order.price.isZero());

    const AlgorithmAvailableMessage available;
    EXPECT_EQ(available.algorithmId, -1);
    EXPECT_EQ(available.algorithmType, AlgorithmType::none);
    EXPECT_EQ(available.algorithmStatus, AlgorithmStatus::inactive);
    const AlgorithmGainersLosersMessage gainers;
    EXPECT_EQ(gainers.algorithmId, -1);
    EXPECT_EQ(gainers.interestChange, -1.0);
    EXPECT_EQ(gainers.lastPrice, -1.0);
    EXPECT_EQ(gainers.behavior, -1);
    const AlgorithmHeatmapMessage heatmap;
    EXPECT_TRUE(heatmap.isSnapshot);
    EXPECT_FALSE(heatmap.algorithmName);
    EXPECT_FALSE(AlgorithmMarketConsensusMessage().algorithmId);
}

TEST(TypedMessageDefaults, InformationMessages) {
    const ChatMessage chat;
    EXPECT_EQ(chat.productID, -1);
    EXPECT_EQ(chat.type, ChatMessageType::usual);
    EXPECT_TRUE(chat.showPopUp);
    EXPECT_EQ(chat.displayMethod, DisplayMethod::text);
    EXPECT_FALSE(chat.brokerMessageID);
    EXPECT_EQ(BrokerMessageHistoryResponseMessage().requestID, -1);
    EXPECT_FALSE(ExternalLinkMessage().externalResource);

    const SubscriptionStrategyMessage subscription;
    EXPECT_EQ(subscription.strategyID, -1);
    EXPECT_EQ(subscription.subscriptionStatus, TradingStrategySubscriptionStatus::removed);
    EXPECT_EQ(TradingStrategyMessage().strategyID, 0);
    const TradingSignalMessage signal;
    EXPECT_FALSE(signal.symbolID || signal.orderType || signal.price || signal.expireAtDate);

    const ReportTableMessage table;
    ASSERT_TRUE(table.mutableRows);
    EXPECT_TRUE(table.mutableRows->empty());
    EXPECT_FALSE(table.isLatestPart);
    EXPECT_FALSE(ProductMessage().productDefinitionGroups);
    EXPECT_TRUE(ProductDocumentResponseMessage().documentGroups.empty());
}

} // namespace
} // namespace quantelo
