/*
 * Chooses the localized wording for whether an account may trade, from its stop reason and trading
 * status alone, and keeps no state between calls.
 */
#include "accounts/AccountTexts.h"

#include "accounts/Account.h"
#include "foundation/locale/LanguageSwitch.h"
#include "protocol/LocalizationUtils.h"

namespace quantelo {

std::string AccountTexts::riskTradingStatusText(const Account& account) {
    if (account.stopTradingReason != StopTradingReason::none) {
        const std::string reason = LocalizationUtils::stopTradingReasonText(account.stopTradingReason);
        const std::string autoClosed =
            localized("panel.accounts.accountDetails.RiskManagement.TradingStatus.Auto closed");
        // A stop reason that has no wording of its own yields the bare auto-closed text, so that
        // no colon is left with nothing after it.
        if (reason.empty())
            return autoClosed;
        // This reason swaps in a title of its own instead of following the auto-closed prefix as
        // the others do.
        if (account.stopTradingReason == StopTradingReason::maxDailyProfit)
            return localized("event_trading_disabled_title");
        return autoClosed + ": " + reason;
    }
    switch (account.tradingStatus) {
    case AccountTradingStatus::active:
        return localized("panel.accounts.accountDetails.RiskManagement.TradingStatus.Active");
    case AccountTradingStatus::closed:
        return localized("panel.accounts.accountDetails.RiskManagement.TradingStatus.Closed");
    case AccountTradingStatus::suspensed:
        return localized("panel.accounts.accountDetails.RiskManagement.TradingStatus.Suspend");
    case AccountTradingStatus::tradeOff:
        return localized("panel.accounts.accountDetails.RiskManagement.TradingStatus.Closed by broker");
    case AccountTradingStatus::FINRADayTradePattern:
        return localized("panel.accounts.accountDetails.RiskManagement.FINRADayTraderPattern");
    // A status without a case above gives an empty string, so callers must cope with having no
    // text to show.
    default: return {};
    }
}

} // namespace quantelo
