#include "cache/TradingSignal.h"

#include "foundation/text/WebAddress.h"
#include "messages/SignalMessages.h"

namespace quantelo {

namespace {

// Only web pages are kept as addresses to open; any other text (another
// scheme, a local file, no address at all) stays text only.
std::optional<std::string> webAddressOf(const std::optional<std::string>& text) {
    if (!text || !isValidWebAddress(*text))
        return std::nullopt;
    return text;
}

template <typename T>
void take(T& field, const std::optional<T>& sent) {
    if (sent)
        field = *sent;
}

template <typename T>
void take(std::optional<T>& field, const std::optional<T>& sent) {
    if (sent)
        field = sent;
}

} // namespace

TradingSignal::TradingSignal(std::int64_t signalID, std::int64_t strategyID, SymbolID symbolID, Date created)
    : expireAtDate(created), signalID_(signalID), strategyID_(strategyID), symbolID_(symbolID) {}

void TradingSignal::setScreenAddress(std::optional<std::string> address) {
    screenURL_ = webAddressOf(address);
    screenAddress_ = std::move(address);
}

void TradingSignal::setAttachmentAddress(std::optional<std::string> address) {
    attachmentURL_ = webAddressOf(address);
    attachmentAddress_ = std::move(address);
}

void TradingSignal::update(const TradingSignalMessage& message) {
    take(tradingSignalLifetime, message.tradingSignalLifetime);
    take(tradingSignalTime, message.tradingSignalTime);
    if (message.screenAddress)
        setScreenAddress(message.screenAddress);
    if (message.attachmentAddress)
        setAttachmentAddress(message.attachmentAddress);
    take(productType, message.productType);
    take(operationType, message.operationType);
    take(orderType, message.orderType);
    take(validity, message.validity);
    take(expireAtDate, message.expireAtDate);
    take(price, message.price);
    take(stopLossPrice, message.stopLossPrice);
    take(slLimitPrice, message.slLimitPrice);
    take(slPriceType, message.slPriceType);
    take(takeProfitPrice, message.takeProfitPrice);
    take(tpPriceType, message.tpPriceType);
    take(comment, message.comment);
    take(title, message.title);
    take(isNotSeen, message.isNotSeen);
}

} // namespace quantelo
