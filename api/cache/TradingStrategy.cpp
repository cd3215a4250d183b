#include "cache/TradingStrategy.h"

#include "messages/SignalMessages.h"

namespace quantelo {

void TradingStrategy::update(const TradingStrategyMessage& message) {
    if (message.analystLogin)
        analystLogin = *message.analystLogin;
    if (message.analystFullName)
        analystFullName = *message.analystFullName;
    if (message.compatyName)
        compatyName = *message.compatyName;
    if (message.userLogo)
        userLogo = message.userLogo;
    if (message.riskDisclosure)
        riskDisclosure = *message.riskDisclosure;
}

} // namespace quantelo
