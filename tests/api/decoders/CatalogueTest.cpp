#include "codec/wire/MessageID.h"
#include "decoders/DecoderCatalogue.h"
#include "messages/AccountMessages.h"
#include "messages/AlortMessage.h"
#include "messages/ChatMessages.h"
#include "messages/ConnectionMessages.h"
#include "messages/InstrumentMessages.h"
#include "messages/LogonMessage.h"
#include "messages/ManagedAccountMessages.h"
#include "messages/MarketOperationMessages.h"
#include "messages/NewsMessages.h"
#include "messages/PlanMessages.h"
#include "messages/PortfolioMessages.h"
#include "messages/PriceMessages.h"
#include "messages/ProductMessages.h"
#include "messages/QuoteMessages.h"
#include "messages/ReplyMessages.h"
#include "messages/ReportMessages.h"
#include "messages/RouteMessages.h"
#include "messages/RuleMessages.h"
#include "messages/ScannerMessages.h"
#include "messages/SessionMessages.h"
#include "messages/SignalMessages.h"
#include "support/MessageFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <typeindex>

namespace quantelo {
namespace {

struct Row {
    HandlerSet handler;
    MessageID type;
    std::type_index result;
};

// Every row of the catalogue: the handler set, the type and the class of the
// typed message its decoder makes.
const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {HandlerSet::api, MessageID::logon, typeid(LogonMessage)},
        {HandlerSet::api, MessageID::businessReject, typeid(RejectMessage)},
        {HandlerSet::api, MessageID::brandingRulesResp, typeid(BrandingRulesResponse)},
        {HandlerSet::api, MessageID::fileResponse, typeid(FileMessage)},
        {HandlerSet::api, MessageID::tradingUnlockResponse, typeid(TradingUnlockMessageResponse)},
        {HandlerSet::api, MessageID::oneTimePasswordMessage, typeid(OneTimePasswordMessage)},
        // Rules, instruments, accounts and portfolios.
        {HandlerSet::api, MessageID::property, typeid(RuleMessage)},
        {HandlerSet::api, MessageID::investingStatisticsResponse, typeid(InvestingStatisticsResponseMessage)},
        {HandlerSet::api, MessageID::tradeInstrumentMessage, typeid(TradeInstrumentMessage)},
        {HandlerSet::api, MessageID::portfolioSystem, typeid(PortfolioSystemMessage)},
        {HandlerSet::api, MessageID::portfolioInvestor, typeid(PortfolioInsvestorMessage)},
        {HandlerSet::api, MessageID::portfolioModel, typeid(PortfolioModelMessage)},
        {HandlerSet::api, MessageID::cancelPortfolioModel, typeid(CancelPortfolioModelMessage)},
        {HandlerSet::api, MessageID::portfolioModelSubscribe, typeid(PortfolioModelSubscribeMessage)},
        {HandlerSet::api, MessageID::portfolioStatisticResponse, typeid(PortfolioStatisticsResponseMessage)},
        {HandlerSet::api, MessageID::portfolioRealtimeStatistics, typeid(PortfolioRealtimeStatisticsMessage)},
        {HandlerSet::api, MessageID::customListMessage, typeid(CustomListMessage)},
        {HandlerSet::api, MessageID::priceLimits, typeid(PriceLimitsMessage)},
        {HandlerSet::api, MessageID::closeAccountResponse, typeid(CloseAccountResponseMessage)},
        {HandlerSet::trade, MessageID::openPosition, typeid(PositionMessage)},
        {HandlerSet::trade, MessageID::openOrder, typeid(OrderMessage)},
        {HandlerSet::trade, MessageID::userGroup, typeid(UserGroupMessage)},
        {HandlerSet::trade, MessageID::trade, typeid(TradeMessage)},
        {HandlerSet::trade, MessageID::YTM, typeid(YTMMessage)},
        // Instruments, accounts and margin checks.
        {HandlerSet::trade, MessageID::instrument, typeid(InstrumentMessage)},
        {HandlerSet::trade, MessageID::marginCall, typeid(MarginCallMessage)},
        {HandlerSet::trade, MessageID::accountStatus, typeid(AccountMessage)},
        {HandlerSet::trade, MessageID::instrumentGroup, typeid(InstrumentGroupMessage)},
        {HandlerSet::trade, MessageID::pammAccountStatus, typeid(PammAccountStatusMessage)},
        {HandlerSet::trade, MessageID::accountOperationMessage, typeid(AccountOperationMessage)},
        {HandlerSet::trade, MessageID::checkMarginResp, typeid(CheckMarginResponse)},
        {HandlerSet::trade, MessageID::assetType, typeid(AssetTypeMessage)},
        {HandlerSet::trade, MessageID::mamGroup, typeid(MamGroupMessage)},
        {HandlerSet::trade, MessageID::riskWarnMessage, typeid(RiskWarnMessage)},
        {HandlerSet::quote, MessageID::level1Quote, typeid(QuoteMessage)},
        {HandlerSet::quote, MessageID::level2Quote, typeid(Level2QuoteMessage)},
        {HandlerSet::quote, MessageID::level3Quote, typeid(Level3QuoteMessage)},
        {HandlerSet::quote, MessageID::level4Quote, typeid(QuoteMessage)},
        {HandlerSet::quote, MessageID::level2QuoteAggregated, typeid(Level2QuotePackageMessage)},
        {HandlerSet::token, MessageID::businessReject, typeid(RejectMessage)},
        {HandlerSet::token, MessageID::refreshToken, typeid(RefreshTokenMessage)},
        {HandlerSet::passwordRecovery, MessageID::businessReject, typeid(RejectMessage)},
        {HandlerSet::historyLoader, MessageID::businessReject, typeid(RejectMessage)},
        // Chat and news, routes and trade sessions, reports, products,
        // scanners, alerts, snapshots, outside links, dividends and plans.
        {HandlerSet::api, MessageID::chat, typeid(ChatMessage)},
        {HandlerSet::api, MessageID::news, typeid(NewsMessage)},
        {HandlerSet::api, MessageID::sourceList, typeid(SourceListMessage)},
        {HandlerSet::api, MessageID::report, typeid(ReportMessage)},
        {HandlerSet::api, MessageID::route, typeid(RouteMessage)},
        {HandlerSet::api, MessageID::tradeSessionStatus, typeid(TradeSessionStatusMessage)},
        {HandlerSet::api, MessageID::tradeSessionSwitch, typeid(TradeSessionSwitchMessage)},
        {HandlerSet::api, MessageID::productMessage, typeid(ProductMessage)},
        {HandlerSet::api, MessageID::productDocumentResponse, typeid(ProductDocumentResponseMessage)},
        {HandlerSet::api, MessageID::productSubscriptionManagementResponse,
         typeid(ProductSubscriptionManagementResponseMessage)},
        {HandlerSet::api, MessageID::algorithmsAvailable, typeid(AlgorithmAvailableMessage)},
        {HandlerSet::api, MessageID::algorithmGainersLosersKxix, typeid(AlgorithmGainersLosersMessage)},
        {HandlerSet::api, MessageID::algorithmHighLowKxix, typeid(AlgorithmHighLowMessage)},
        {HandlerSet::api, MessageID::reportGroupResponse, typeid(ReportTableMessage)},
        {HandlerSet::api, MessageID::alort, typeid(AlortMessage)},
        {HandlerSet::api, MessageID::snapshotResponse, typeid(SnapshotMessage)},
        {HandlerSet::api, MessageID::externalLinkMessage, typeid(ExternalLinkMessage)},
        {HandlerSet::api, MessageID::externalLinkRemoveMessage, typeid(ExternalLinkRemoveMessage)},
        {HandlerSet::api, MessageID::dividendResponse, typeid(DividendsResponseMessage)},
        {HandlerSet::api, MessageID::algorithmMarketConsensus, typeid(AlgorithmMarketConsensusMessage)},
        {HandlerSet::api, MessageID::algorithmTopVolumeKxix, typeid(AlgorithmTopVolumeMessage)},
        {HandlerSet::api, MessageID::algorithmHistoricalGainersLosersKxix,
         typeid(AlgorithmHistoricalGainersLosersMessage)},
        {HandlerSet::api, MessageID::algorithmMostTraded, typeid(AlgorithmMostTradedMessage)},
        {HandlerSet::api, MessageID::brokerMessageHistoryResponse,
         typeid(BrokerMessageHistoryResponseMessage)},
        {HandlerSet::api, MessageID::brokerMessageCounter, typeid(BrokerMessageCounterMessage)},
        {HandlerSet::api, MessageID::algorithmHeatmap, typeid(AlgorithmHeatmapMessage)},
        {HandlerSet::api, MessageID::fundingRateMarkupPlan, typeid(FundingRateMarkupPlanMessage)},
        {HandlerSet::trade, MessageID::tradeSession, typeid(TradeSessionMessage)},
        {HandlerSet::trade, MessageID::tradingSignal, typeid(TradingSignalMessage)},
        {HandlerSet::trade, MessageID::subscriptionStrategy, typeid(SubscriptionStrategyMessage)},
        {HandlerSet::trade, MessageID::tradingStrategy, typeid(TradingStrategyMessage)},
        {HandlerSet::trade, MessageID::tradingSystemRemoveMessage, typeid(TradingSystemRemoveMessage)},
        {HandlerSet::trade, MessageID::seenTradingSignalMessage, typeid(SeenTradingSignalMessage)},
        {HandlerSet::trade, MessageID::cancelTradingSignal, typeid(CancelTradingSignalMessage)},
        {HandlerSet::trade, MessageID::commisionPlan, typeid(CommissionPlanMessage)},
        {HandlerSet::trade, MessageID::spreadPlan, typeid(SpreadPlanMessage)},
        {HandlerSet::trade, MessageID::crossRatesPlanMessage, typeid(CrossRatePlanMessage)},
        {HandlerSet::trade, MessageID::riskPlan, typeid(RiskPlanMessage)},
        {HandlerSet::trade, MessageID::interestsOnBalancePlan, typeid(InterestsOnBalancePlanMessage)},
        {HandlerSet::trade, MessageID::custodialPlan, typeid(CustodialPlanMessage)},
        {HandlerSet::quote, MessageID::subscribeResponse, typeid(SubscribeResponseMessage)},
        {HandlerSet::quote, MessageID::crossRatesMessage, typeid(CrossRatesMessage)},
        {HandlerSet::quote, MessageID::instrumentPrices, typeid(InstrumentPricesMessage)},
        {HandlerSet::quote, MessageID::instrumentDayPrices, typeid(InstrumentDayPricesMessage)},
    };
    return table;
}

constexpr HandlerSet kHandlers[] = {HandlerSet::api,
                                    HandlerSet::trade,
                                    HandlerSet::quote,
                                    HandlerSet::token,
                                    HandlerSet::passwordRecovery,
                                    HandlerSet::historyLoader};

TEST(DecoderCatalogue, EveryRowDecodesIntoItsTypedMessage) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(std::string(toString(row.type)));
        const auto decode = findDecoder(row.handler, row.type);
        ASSERT_TRUE(decode);
        const auto message = (*decode)(*test::MessageFactory(row.type).build());
        ASSERT_TRUE(message);
        EXPECT_EQ(std::type_index(typeid(*message)), row.result);
        EXPECT_EQ(message->messageID, 0);
    }
}

TEST(DecoderCatalogue, LevelFourQuotesDecodeLikeLevelOne) {
    auto fill = [](MessageID type) {
        return test::MessageFactory(type)
            .float64(FieldID::bid, 1.5)
            .float64(FieldID::ask, 1.6)
            .uint16(FieldID::subID, 4)
            .int64(FieldID::tradableInstrumentId, 9)
            .int32(FieldID::routeId, 2)
            .build();
    };
    const auto one = (*findDecoder(HandlerSet::quote, MessageID::level1Quote))(*fill(MessageID::level1Quote));
    const auto four =
        (*findDecoder(HandlerSet::quote, MessageID::level4Quote))(*fill(MessageID::level4Quote));
    const auto& a = dynamic_cast<const QuoteMessage&>(*one);
    const auto& b = dynamic_cast<const QuoteMessage&>(*four);
    EXPECT_EQ(a.bid, b.bid);
    EXPECT_EQ(a.ask, b.ask);
    EXPECT_EQ(a.subID, b.subID);
    EXPECT_EQ(a.symbolId, b.symbolId);
    EXPECT_EQ(b.bid, 1.5);
}

TEST(DecoderCatalogue, ConnectionsConsultTheBaseTableThenTheirOwn) {
    struct Case {
        ConnectionKind kind;
        MessageID type;
        std::optional<HandlerSet> handler;
    };
    for (const Case& c : {
             Case{ConnectionKind::trade, MessageID::businessReject, HandlerSet::api},
             Case{ConnectionKind::quote, MessageID::logon, HandlerSet::api},
             Case{ConnectionKind::entryPoint, MessageID::fileResponse, HandlerSet::api},
             Case{ConnectionKind::trade, MessageID::openOrder, HandlerSet::trade},
             Case{ConnectionKind::quote, MessageID::level4Quote, HandlerSet::quote},
             // Dropped: listed only by another connection, or by no table at all.
             Case{ConnectionKind::quote, MessageID::openOrder, std::nullopt},
             Case{ConnectionKind::trade, MessageID::level1Quote, std::nullopt},
             Case{ConnectionKind::entryPoint, MessageID::openOrder, std::nullopt},
             Case{ConnectionKind::trade, MessageID::refreshToken, std::nullopt},
             Case{ConnectionKind::trade, MessageID::verification, std::nullopt},
             Case{ConnectionKind::quote, MessageID::ping, std::nullopt},
             Case{ConnectionKind::trade, MessageID::IPOsResponse, std::nullopt},
             // Reply handlers decode these; no connection table lists them.
             Case{ConnectionKind::trade, MessageID::instrumentListResponse, std::nullopt},
             Case{ConnectionKind::trade, MessageID::instrumentStrikesResponse, std::nullopt},
             Case{ConnectionKind::quote, MessageID::accountStatus, std::nullopt},
             Case{ConnectionKind::entryPoint, MessageID::checkMarginResp, std::nullopt},
             Case{ConnectionKind::quote, MessageID::closeAccountResponse, HandlerSet::api},
         }) {
        const auto match = findConnectionDecoder(c.kind, c.type);
        EXPECT_EQ(match.has_value(), c.handler.has_value()) << toString(c.type);
        if (match && c.handler) {
            EXPECT_EQ(match->handler, *c.handler) << toString(c.type);
        }
    }
}

// The connections' dispatch answers what a search of the api table and then
// the connection's own table answers, for every type.
TEST(DecoderCatalogue, ConnectionDispatchMatchesTheTables) {
    const std::pair<ConnectionKind, std::optional<HandlerSet>> kinds[] = {
        {ConnectionKind::entryPoint, std::nullopt},
        {ConnectionKind::trade, HandlerSet::trade},
        {ConnectionKind::quote, HandlerSet::quote},
    };
    for (const auto& [kind, own] : kinds) {
        for (MessageID type : allMessageIDs()) {
            std::optional<CatalogueMatch> expected;
            if (auto decode = findDecoder(HandlerSet::api, type))
                expected = CatalogueMatch{HandlerSet::api, *decode};
            else if (own)
                if (auto decode = findDecoder(*own, type))
                    expected = CatalogueMatch{*own, *decode};
            const auto match = findConnectionDecoder(kind, type);
            ASSERT_EQ(match.has_value(), expected.has_value()) << toString(type);
            if (match) {
                EXPECT_EQ(match->handler, expected->handler) << toString(type);
                EXPECT_EQ(match->decode, expected->decode) << toString(type);
            }
        }
    }
}

TEST(DecoderCatalogue, UnlistedTypesAreDroppedByEveryTable) {
    std::set<std::pair<HandlerSet, MessageID>> listed;
    for (const Row& row : rows())
        listed.insert({row.handler, row.type});
    for (HandlerSet handler : kHandlers) {
        EXPECT_EQ(
            decoderCatalogue(handler).size(),
            std::count_if(rows().begin(), rows().end(), [&](const Row& r) { return r.handler == handler; }));
        for (MessageID type : allMessageIDs()) {
            EXPECT_EQ(findDecoder(handler, type).has_value(), listed.count({handler, type}) == 1)
                << static_cast<int>(handler) << " " << toString(type);
        }
    }
}

} // namespace
} // namespace quantelo
