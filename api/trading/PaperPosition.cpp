/*
 * Sets up a position from its constructor arguments and derives the implied volatility of its
 * price from the underlying's quote, the contract's terms and the settings' rate.
 */
#include "trading/PaperPosition.h"

#include "foundation/numbers/NotANumber.h"
#include "instruments/Quote.h"
#include "protocol/OptionEnums.h"
#include "trading/OptionMasterUtils.h"

#include <utility>

namespace quantelo {

PaperPosition::PaperPosition(std::shared_ptr<const SymbolInfo> symbol, std::shared_ptr<const Account> account,
                             const Decimal& amount, const Decimal& price, MarketOperationType operationType,
                             std::shared_ptr<const IOptionSettings> settings)
    : settings(std::move(settings)) {
    setSymbol(std::move(symbol));
    this->account = std::move(account);
    // Reads the member, because the parameter of the same name has just been moved from.
    accountID = this->account ? this->account->accountID : 0;
    setAmount(amount);
    setPrice(price);
    this->operationType = operationType;
    // Comes last, since it reads the symbol, account, price and settings stored above.
    updateImpliedVolatility();
}

double PaperPosition::riskFreeRate() const { return settings ? settings->riskFreeRate().doubleValue() : 0; }

void PaperPosition::updateImpliedVolatility() {
    const auto& info = symbol();
    if (!info || !account)
        return;
    // S stays 0 when the symbol has no underlying, but becomes NaN when there is one without a
    // quote; an unset price is passed on as NaN too.
    double S = 0.0;
    if (const auto underlying = info->underlierContract()) {
        const auto quote = underlying->quote();
        S = quote ? quote->currentPrice(account->accountID) : kNaN;
    }
    const double marketPrice = priceDouble().value_or(kNaN);
    IV = OptionMasterUtils::impliedVolatility(info->daysToExpiration(), isCall(info->fields().optionType), 0,
                                              S, info->fields().strikePrice, riskFreeRate(), marketPrice);
}

} // namespace quantelo
