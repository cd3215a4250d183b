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
void takeSignalField(T& field, const std::optional<T>& sent) {
    if (sent)
        field = *sent;
}

template <typename T>
void takeSignalField(std::optional<T>& field, const std::optional<T>& sent) {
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
    takeSignalField(tradingSignalLifetime, message.tradingSignalLifetime);
    takeSignalField(tradingSignalTime, message.tradingSignalTime);
    if (message.screenAddress)
        setScreenAddress(message.screenAddress);
    if (message.attachmentAddress)
        setAttachmentAddress(message.attachmentAddress);
    takeSignalField(productType, message.productType);
    takeSignalField(operationType, message.operationType);
    takeSignalField(orderType, message.orderType);
    takeSignalField(validity, message.validity);
    takeSignalField(expireAtDate, message.expireAtDate);
    takeSignalField(price, message.price);
    takeSignalField(stopLossPrice, message.stopLossPrice);
    takeSignalField(slLimitPrice, message.slLimitPrice);
    takeSignalField(slPriceType, message.slPriceType);
    takeSignalField(takeProfitPrice, message.takeProfitPrice);
    takeSignalField(tpPriceType, message.tpPriceType);
    takeSignalField(comment, message.comment);
    takeSignalField(title, message.title);
    takeSignalField(isNotSeen, message.isNotSeen);
}

} // namespace quantelo
