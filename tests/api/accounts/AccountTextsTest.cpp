/*
 * Checks the text that describes an account's risk trading status. The trading status chooses the
 * text unless a stop reason is set, which then takes over. One test uses a small string table to
 * see how the text is put together, the other loads the application's real resources to see that
 * the entries exist.
 */
#include "accounts/AccountTexts.h"

#include "accounts/Account.h"
#include "api/protocol/EnumTestSupport.h"
#include "protocol/AccountEnums.h"
#include "support/TestPaths.h"

namespace quantelo {
namespace {

TEST(AccountTextsTest, RiskTradingStatus) {
    // Only three keys get a text. A key without one comes back unchanged, which is why some
    // expected values below are keys.
    test::ScopedStringTable strings({
        {"panel.accounts.accountDetails.RiskManagement.TradingStatus.Auto closed", "Auto closed"},
        {"event_message_unrealized_loss_limit_was_reached", "Unrealized loss limit"},
        {"event_trading_disabled_title", "Trading disabled"},
    });
    Account account;
    account.tradingStatus = AccountTradingStatus::active;
    EXPECT_EQ(AccountTexts::riskTradingStatusText(account),
              "panel.accounts.accountDetails.RiskManagement.TradingStatus.Active");
    account.tradingStatus = AccountTradingStatus::tradeOff;
    EXPECT_EQ(AccountTexts::riskTradingStatusText(account),
              "panel.accounts.accountDetails.RiskManagement.TradingStatus.Closed by broker");
    account.tradingStatus = AccountTradingStatus::liquidationOnly;
    EXPECT_EQ(AccountTexts::riskTradingStatusText(account), "");

    // A stop reason wins over the trading status.
    account.tradingStatus = AccountTradingStatus::active;
    account.stopTradingReason = StopTradingReason::maxUnrealizedLoss;
    // Reasons differ in form: this one is "Auto closed" plus the reason, the daily profit one is a
    // title alone, and others show just "Auto closed".
    EXPECT_EQ(AccountTexts::riskTradingStatusText(account), "Auto closed: Unrealized loss limit");
    account.stopTradingReason = StopTradingReason::maxDailyProfit;
    EXPECT_EQ(AccountTexts::riskTradingStatusText(account), "Trading disabled");
    account.stopTradingReason = StopTradingReason::unknown;
    EXPECT_EQ(AccountTexts::riskTradingStatusText(account), "Auto closed");
    account.stopTradingReason = StopTradingReason::maxDayVol;
    EXPECT_EQ(AccountTexts::riskTradingStatusText(account), "Auto closed");
}

// Every stop reason has an English text: a missing entry would show the bare key
// in the terminal.
TEST(AccountTextsTest, EveryStopReasonHasAnEnglishText) {
    LanguageSwitch::setResourceRoot(test::sourceRoot() / "app/resources");
    for (const auto& c : enumCases<StopTradingReason>()) {
        // With no stop reason the trading status would choose the text, which this test does not
        // cover.
        if (c.value == StopTradingReason::none)
            continue;
        Account account;
        account.stopTradingReason = c.value;
        const std::string text = AccountTexts::riskTradingStatusText(account);
        EXPECT_FALSE(text.empty()) << c.name;
        // Text keys start with "event_" or "panel.", so finding either means that a lookup
        // returned its key.
        EXPECT_EQ(text.find("event_"), std::string::npos) << c.name << ": " << text;
        EXPECT_EQ(text.find("panel."), std::string::npos) << c.name << ": " << text;
    }
}

} // namespace
} // namespace quantelo
