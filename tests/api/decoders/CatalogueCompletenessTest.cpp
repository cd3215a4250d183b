// Every message type the protocol decodes has its row in the catalogue, in the
// table of the handler that runs its decoder. The list below is the protocol's
// own list of decoded types, kept apart from the catalogue it checks.

#include "codec/wire/MessageID.h"
#include "decoders/DecoderCatalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace quantelo {
namespace {

using M = MessageID;

// The base handler of every server connection.
const std::vector<MessageID> kApiTypes = {
    M::logon,
    M::businessReject,
    M::chat,
    M::news,
    M::property,
    M::sourceList,
    M::report,
    M::route,
    M::tradeSessionStatus,
    M::brandingRulesResp,
    M::tradeSessionSwitch,
    M::productMessage,
    M::productDocumentResponse,
    M::productSubscriptionManagementResponse,
    M::investingStatisticsResponse,
    M::fileResponse,
    M::tradingUnlockResponse,
    M::tradeInstrumentMessage,
    M::oneTimePasswordMessage,
    M::algorithmsAvailable,
    M::algorithmGainersLosersKxix,
    M::algorithmHighLowKxix,
    M::portfolioSystem,
    M::portfolioInvestor,
    M::portfolioModel,
    M::cancelPortfolioModel,
    M::portfolioModelSubscribe,
    M::reportGroupResponse,
    M::portfolioStatisticResponse,
    M::portfolioRealtimeStatistics,
    M::alort,
    M::snapshotResponse,
    M::externalLinkMessage,
    M::externalLinkRemoveMessage,
    M::customListMessage,
    M::dividendResponse,
    M::algorithmMarketConsensus,
    M::algorithmTopVolumeKxix,
    M::algorithmHistoricalGainersLosersKxix,
    M::algorithmMostTraded,
    M::brokerMessageHistoryResponse,
    M::brokerMessageCounter,
    M::algorithmHeatmap,
    M::priceLimits,
    M::fundingRateMarkupPlan,
    M::closeAccountResponse,
};

// The trade connection, for the types the base handler leaves to it.
const std::vector<MessageID> kTradeTypes = {
    M::instrument,
    M::marginCall,
    M::accountStatus,
    M::openPosition,
    M::openOrder,
    M::instrumentGroup,
    M::userGroup,
    M::trade,
    M::pammAccountStatus,
    M::tradeSession,
    M::accountOperationMessage,
    M::tradingSignal,
    M::subscriptionStrategy,
    M::tradingStrategy,
    M::tradingSystemRemoveMessage,
    M::seenTradingSignalMessage,
    M::cancelTradingSignal,
    M::commisionPlan,
    M::checkMarginResp,
    M::spreadPlan,
    M::assetType,
    M::crossRatesPlanMessage,
    M::mamGroup,
    M::riskPlan,
    M::interestsOnBalancePlan,
    M::YTM,
    M::riskWarnMessage,
    M::custodialPlan,
};

// The quote connection, likewise.
const std::vector<MessageID> kQuoteTypes = {
    M::level1Quote, M::subscribeResponse,     M::crossRatesMessage, M::level2Quote,         M::level3Quote,
    M::level4Quote, M::level2QuoteAggregated, M::instrumentPrices,  M::instrumentDayPrices,
};

std::vector<std::pair<HandlerSet, MessageID>> decodedTypes() {
    std::vector<std::pair<HandlerSet, MessageID>> all;
    for (MessageID type : kApiTypes)
        all.emplace_back(HandlerSet::api, type);
    for (MessageID type : kTradeTypes)
        all.emplace_back(HandlerSet::trade, type);
    for (MessageID type : kQuoteTypes)
        all.emplace_back(HandlerSet::quote, type);
    // The side connections: token refresh, password recovery, history nodes.
    all.emplace_back(HandlerSet::token, M::refreshToken);
    all.emplace_back(HandlerSet::token, M::businessReject);
    all.emplace_back(HandlerSet::passwordRecovery, M::businessReject);
    all.emplace_back(HandlerSet::historyLoader, M::businessReject);
    return all;
}

TEST(DecoderCatalogueCompleteness, EveryDecodedTypeHasItsRow) {
    EXPECT_EQ(kApiTypes.size(), 46u);
    EXPECT_EQ(kTradeTypes.size(), 28u);
    for (const auto& [handler, type] : decodedTypes())
        EXPECT_TRUE(findDecoder(handler, type).has_value())
            << static_cast<int>(handler) << " " << toString(type);
}

TEST(DecoderCatalogueCompleteness, TheCatalogueListsNothingElse) {
    const auto expected = decodedTypes();
    const std::set<std::pair<HandlerSet, MessageID>> listed(expected.begin(), expected.end());
    for (HandlerSet handler : {HandlerSet::api, HandlerSet::trade, HandlerSet::quote, HandlerSet::token,
                               HandlerSet::passwordRecovery, HandlerSet::historyLoader}) {
        for (const auto& entry : decoderCatalogue(handler))
            EXPECT_EQ(listed.count({handler, entry.type}), 1u)
                << static_cast<int>(handler) << " " << toString(entry.type);
    }
}

// Replies that a request's own reply handler decodes reach no connection table.
TEST(DecoderCatalogueCompleteness, RepliesDecodedByTheirRequestReachNoConnectionTable) {
    for (MessageID type : {M::IPOsResponse, M::instrumentListResponse, M::instrumentStrikesResponse}) {
        for (ConnectionKind kind : {ConnectionKind::entryPoint, ConnectionKind::trade, ConnectionKind::quote})
            EXPECT_FALSE(findConnectionDecoder(kind, type).has_value()) << toString(type);
    }
}

} // namespace
} // namespace quantelo
