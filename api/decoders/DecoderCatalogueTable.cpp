// The decoder catalogue: one table per handler set, in blocks by concern, each
// in the order of the types' numbers. A new decoder gets its row here.

#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "decoders/DecoderCatalogue.h"
#include "decoders/accounts/AccountMessageDecoder.h"
#include "decoders/accounts/AccountOperationDecoders.h"
#include "decoders/accounts/AssetAccountDecoders.h"
#include "decoders/accounts/ManagedAccountDecoders.h"
#include "decoders/general/ReplyMessageDecoders.h"
#include "decoders/instruments/InstrumentGroupDecoders.h"
#include "decoders/instruments/InstrumentMessageDecoder.h"
#include "decoders/portfolio/PortfolioDecoders.h"
#include "decoders/portfolio/PortfolioStatisticsDecoders.h"
#include "decoders/quotes/QuoteMessageDecoders.h"
#include "decoders/rules/RuleDecoders.h"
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
