// The decoder catalogue: one table per handler set, in blocks by concern, each
// in the order of the types' numbers. A new decoder gets its row here.

#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "decoders/DecoderCatalogue.h"
#include "decoders/accounts/AccountMessageDecoder.h"
#include "decoders/accounts/AccountOperationDecoders.h"
#include "decoders/accounts/AssetAccountDecoders.h"
#include "decoders/accounts/ManagedAccountDecoders.h"
#include "decoders/alerts/AlortMessageDecoder.h"
#include "decoders/general/ReplyMessageDecoders.h"
#include "decoders/information/ChatMessageDecoders.h"
#include "decoders/information/NewsMessageDecoders.h"
#include "decoders/information/ReportMessageDecoders.h"
#include "decoders/information/SignalMessageDecoders.h"
#include "decoders/instruments/InstrumentGroupDecoders.h"
#include "decoders/instruments/InstrumentMessageDecoder.h"
#include "decoders/plans/CommissionPlanDecoders.h"
#include "decoders/plans/RiskPlanDecoders.h"
#include "decoders/portfolio/PortfolioDecoders.h"
#include "decoders/portfolio/PortfolioStatisticsDecoders.h"
#include "decoders/products/ProductMessageDecoders.h"
#include "decoders/quotes/PriceMessageDecoders.h"
#include "decoders/quotes/QuoteMessageDecoders.h"
#include "decoders/routes/RouteMessageDecoders.h"
#include "decoders/routes/TradeSessionDecoders.h"
#include "decoders/rules/RuleDecoders.h"
#include "decoders/scanners/ScannerMessageDecoders.h"
#include "decoders/session/LogonMessageDecoder.h"
#include "decoders/session/SessionMessageDecoders.h"
#include "decoders/trading/MarketOperationDecoders.h"

namespace quantelo {

namespace {

// A typed decoder as a catalogue decoder.
template <auto Decode>
std::shared_ptr<IMessage> erased(const Message& message) {
    return Decode(message);
}

constexpr DecoderCatalogueEntry kApiTable[] = {
    // Chat and news, routes and trade sessions, reports, products, scanners,
    // alerts, snapshots, outside links, dividends and funding-rate plans.
    {MessageID::chat, erased<&ChatMessageDecoder::decode>},
    {MessageID::news, erased<&NewsMessageDecoder::decode>},
    {MessageID::sourceList, erased<&SourceListDecoder::decode>},
    {MessageID::report, erased<&ReportMessageDecoder::decode>},
    {MessageID::route, erased<&RouteMessageDecoder::decode>},
    {MessageID::tradeSessionStatus, erased<&TradeSessionStatusMessageDecoder::decode>},
    {MessageID::tradeSessionSwitch, erased<&TradeSessionSwitchMessageDecoder::decode>},
    {MessageID::productMessage, erased<&ProductMessageDecoder::decode>},
    {MessageID::productDocumentResponse, erased<&ProductDocumentResponseMessageDecoder::decode>},
    {MessageID::productSubscriptionManagementResponse,
     erased<&ProductSubscriptionManagementResponseMessageDecoder::decode>},
    {MessageID::algorithmsAvailable, erased<&AlgorithmAvailableMessageDecoder::decode>},
    {MessageID::algorithmGainersLosersKxix, erased<&AlgorithmGainersLosersMessageDecoder::decode>},
    {MessageID::algorithmHighLowKxix, erased<&AlgorithmHighLowMessageDecoder::decode>},
    {MessageID::reportGroupResponse, erased<&ReportTableMessageDecoder::decode>},
    {MessageID::alort, erased<&AlortMessageDecoder::decode>},
    {MessageID::snapshotResponse, erased<&SnapshotMessageDecoder::decode>},
    {MessageID::externalLinkMessage, erased<&ExternalLinkMessageDecoder::decode>},
    {MessageID::externalLinkRemoveMessage, erased<&ExternalLinkRemoveMessageDecoder::decode>},
    {MessageID::dividendResponse, erased<&DividendResponseMessageDecoder::decode>},
    {MessageID::algorithmMarketConsensus, erased<&AlgorithmMarketConsensusMessageDecoder::decode>},
    {MessageID::algorithmTopVolumeKxix, erased<&AlgorithmTopVolumeMessageDecoder::decode>},
    {MessageID::algorithmHistoricalGainersLosersKxix,
     erased<&AlgorithmHistoricalGainersLosersMessageDecoder::decode>},
    {MessageID::algorithmMostTraded, erased<&AlgorithmMostTradedMessageDecoder::decode>},
    {MessageID::brokerMessageHistoryResponse, erased<&BrokerMessageHistoryResponseMessageDecoder::decode>},
    {MessageID::brokerMessageCounter, erased<&BrokerMessageCounterMessageDecoder::decode>},
    {MessageID::algorithmHeatmap, erased<&AlgorithmHeatmapMessageDecoder::decode>},
    {MessageID::fundingRateMarkupPlan, erased<&FundingRateMarkupPlanMessageDecoder::decode>},
    // Logon, session and general replies.
    {MessageID::logon, erased<&LogonMessageDecoder::decode>},
    {MessageID::businessReject, erased<&RejectMessageDecoder::decode>},
    {MessageID::brandingRulesResp, erased<&BrandingRulesResponseDecoder::decode>},
    {MessageID::fileResponse, erased<&FileMessageDecoder::decode>},
    {MessageID::tradingUnlockResponse, erased<&TradingUnlockMessageResponseDecoder::decode>},
    {MessageID::oneTimePasswordMessage, erased<&OneTimePasswordMessageDecoder::decode>},
    // Rules, instruments, accounts and portfolios. A property message reaches
    // the rule decoder only when it carries a rule (RuleMessageDecoder::carriesRule).
    {MessageID::property, erased<&RuleMessageDecoder::decode>},
    {MessageID::investingStatisticsResponse, erased<&InvestingStatisticsResponseMessageDecoder::decode>},
    {MessageID::tradeInstrumentMessage, erased<&TradeInstrumentMessageDecoder::decode>},
    {MessageID::portfolioSystem, erased<&PortfolioSystemMessageDecoder::decode>},
    {MessageID::portfolioInvestor, erased<&PortfolioInvestorMessageDecoder::decode>},
    {MessageID::portfolioModel, erased<&PortfolioModelMessageDecoder::decode>},
    {MessageID::cancelPortfolioModel, erased<&CancelPortfolioModelMessageDecoder::decode>},
    {MessageID::portfolioModelSubscribe, erased<&PortfolioModelSubscribeMessageDecoder::decode>},
    {MessageID::portfolioStatisticResponse, erased<&PortfolioStatisticsResponseMessageDecoder::decode>},
    {MessageID::portfolioRealtimeStatistics, erased<&PortfolioRealtimeStatisticsDecoder::decode>},
    {MessageID::customListMessage, erased<&CustomListMessageDecoder::decode>},
    {MessageID::priceLimits, erased<&PriceLimitsMessageDecoder::decode>},
    {MessageID::closeAccountResponse, erased<&CloseAccountResponseMessageDecoder::decode>},
};

constexpr DecoderCatalogueEntry kTradeTable[] = {
    // Trade sessions, trading signals and strategies, and the account's plans.
    {MessageID::tradeSession, erased<&TradeSessionMessageDecoder::decode>},
    {MessageID::tradingSignal, erased<&TradingSignalMessageDecoder::decode>},
    {MessageID::subscriptionStrategy, erased<&SubscriptionStrategyMessageDecoder::decode>},
    {MessageID::tradingStrategy, erased<&TradingStrategyMessageDecoder::decode>},
    {MessageID::tradingSystemRemoveMessage, erased<&TradingSystemRemoveMessageDecoder::decode>},
    {MessageID::seenTradingSignalMessage, erased<&SeenTradingSignalMessageDecoder::decode>},
    {MessageID::cancelTradingSignal, erased<&CancelTradingSignalMessageDecoder::decode>},
    {MessageID::commisionPlan, erased<&CommissionPlanMessageDecoder::decode>},
    {MessageID::spreadPlan, erased<&SpreadPlanMessageDecoder::decode>},
    {MessageID::crossRatesPlanMessage, erased<&CrossRatePlanMessageDecoder::decode>},
    {MessageID::riskPlan, erased<&RiskPlanMessageDecoder::decode>},
    {MessageID::interestsOnBalancePlan, erased<&InterestsOnBalancePlanMessageDecoder::decode>},
    {MessageID::custodialPlan, erased<&CustodialPlanMessageDecoder::decode>},
    // Orders, positions, trades, user groups and yields.
    {MessageID::openPosition, erased<&PositionMessageDecoder::decode>},
    {MessageID::openOrder, erased<&OrderMessageDecoder::decode>},
    {MessageID::userGroup, erased<&UserGroupDecoder::decode>},
    {MessageID::trade, erased<&TradeMessageDecoder::decode>},
    {MessageID::YTM, erased<&YTMMessageDecoder::decode>},
    // Instruments, accounts and margin checks.
    {MessageID::instrument, erased<&InstrumentMessageDecoder::decode>},
    {MessageID::marginCall, erased<&MarginCallMessageDecoder::decode>},
    {MessageID::accountStatus, erased<&AccountMessageDecoder::decode>},
    {MessageID::instrumentGroup, erased<&InstrumentGroupDecoder::decode>},
    {MessageID::pammAccountStatus, erased<&PammAccountStatusMessageDecoder::decode>},
    {MessageID::accountOperationMessage, erased<&AccountOperationMessageDecoder::decode>},
    {MessageID::checkMarginResp, erased<&CheckMarginResponseDecoder::decode>},
    {MessageID::assetType, erased<&AssetTypeMessageDecoder::decode>},
    {MessageID::mamGroup, erased<&MamGroupMessageDecoder::decode>},
    {MessageID::riskWarnMessage, erased<&RiskWarnMessageDecoder::decode>},
};

constexpr DecoderCatalogueEntry kQuoteTable[] = {
    // Subscription answers, cross rates and instrument prices.
    {MessageID::subscribeResponse, erased<&SubscribeResponseMessageDecoder::decode>},
    {MessageID::crossRatesMessage, erased<&CrossRatesMessageDecoder::decode>},
    {MessageID::instrumentPrices, erased<&InstrumentPricesMessageDecoder::decode>},
    {MessageID::instrumentDayPrices, erased<&InstrumentDayPricesMessageDecoder::decode>},
    // Quotes and market depth.
    {MessageID::level1Quote, erased<&QuoteMessageDecoder::decode>},
    {MessageID::level2Quote, erased<&Level2QuoteMessageDecoder::decode>},
    {MessageID::level3Quote, erased<&Level3QuoteMessageDecoder::decode>},
    {MessageID::level4Quote, erased<&QuoteMessageDecoder::decode>},
    {MessageID::level2QuoteAggregated, erased<&Level2QuotePackageMessageDecoder::decode>},
};

constexpr DecoderCatalogueEntry kTokenTable[] = {
    {MessageID::businessReject, erased<&RejectMessageDecoder::decode>},
    {MessageID::refreshToken, erased<&RefreshTokenMessageDecoder::decode>},
};

constexpr DecoderCatalogueEntry kRejectOnlyTable[] = {
    {MessageID::businessReject, erased<&RejectMessageDecoder::decode>},
};

} // namespace

std::span<const DecoderCatalogueEntry> decoderCatalogue(HandlerSet handler) noexcept {
    switch (handler) {
    case HandlerSet::api: return kApiTable;
    case HandlerSet::trade: return kTradeTable;
    case HandlerSet::quote: return kQuoteTable;
    case HandlerSet::token: return kTokenTable;
    case HandlerSet::passwordRecovery:
    case HandlerSet::historyLoader: return kRejectOnlyTable;
    }
    return {};
}

} // namespace quantelo
