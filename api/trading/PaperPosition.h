#pragma once

#include "trading/IOptionSettings.h"
#include "trading/MarketOperation.h"

#include <memory>

namespace quantelo {

// A hypothetical position of an option analysis in an option or its
// underlying: the instrument, account, side, amount and price (the premium
// per unit, or an underlying leg's entry price), with the implied volatility
// of that price and the analysis settings.
//
// A value; the strategy series rewrite IV before each computation, so one
// position is computed by one thread at a time.
class PaperPosition : public MarketOperation {
public:
    // Implied volatility of price, as a yearly fraction (0.2 = 20 %).
    double IV = 0;
    std::shared_ptr<const IOptionSettings> settings;

    PaperPosition(std::shared_ptr<const SymbolInfo> symbol, std::shared_ptr<const Account> account,
                  const Decimal& amount, const Decimal& price, MarketOperationType operationType,
                  std::shared_ptr<const IOptionSettings> settings);

    // IV = the implied volatility of price: the underlying's price for the
    // account's spread plan (0 without an underlying), the symbol's days to
    // expiration, strike and call or put, the settings' rate. Without a
    // symbol or an account IV stays as it is.
    void updateImpliedVolatility();
    // The settings' rate as a double; 0 without settings.
    double riskFreeRate() const;
};

} // namespace quantelo
