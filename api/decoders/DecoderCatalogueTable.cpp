// The decoder catalogue: one table per handler set, in the order of the types'
// numbers. A new decoder gets its row here.

#include "codec/wire/Message.h"
#include "codec/wire/MessageID.h"
#include "decoders/DecoderCatalogue.h"
#include "decoders/general/ReplyMessageDecoders.h"
#include "decoders/quotes/QuoteMessageDecoders.h"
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
};

constexpr DecoderCatalogueEntry kTradeTable[] = {
    {MessageID::openPosition, erased<&PositionMessageDecoder::decode>},
    {MessageID::openOrder, erased<&OrderMessageDecoder::decode>},
    {MessageID::userGroup, erased<&UserGroupDecoder::decode>},
    {MessageID::trade, erased<&TradeMessageDecoder::decode>},
    {MessageID::YTM, erased<&YTMMessageDecoder::decode>},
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
