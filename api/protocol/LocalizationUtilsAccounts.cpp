/*
 * Maps account, asset, event and risk values to localization keys and returns the text of the key.
 * The enumerations are matched case by case, while account operations, which arrive as plain
 * numbers, go through a table built at compile time. The functions share no mutable state and do
 * not call one another. A value without a key gives the empty text from the type, mode and stop
 * reason functions, but accountOperationText and eventTypeText pick a key for any input.
 */
#include "protocol/LocalizationUtils.h"

#include "foundation/locale/LanguageSwitch.h"

#include <array>

namespace quantelo {

namespace {

// Keys of the account operation types by code, 1 to 106; null where a code has
// no key of its own.
constexpr std::array<const char*, 107> makeAccountOperationKeys() {
    // The braces set every slot to null, and the assignments below fill the codes that have a key.
    // Slot 0 and gaps such as 11, 20 and 35 to 39 stay null, which accountOperationText relies on
    // to detect them. The size is the highest code plus one, so a code of 107 or more needs a
    // larger array. Keys are written out in full because their prefixes vary: code 14 has
    // "event_acc_op_stock", code 15 "acc_op_accrued_interest".
    std::array<const char*, 107> k{};
    k[1] = "event_acc_op_trading";
    k[2] = "event_acc_op_deposit";
    k[3] = "event_acc_op_withdrawal";
    k[4] = "event_acc_op_brokerage";
    k[5] = "event_acc_op_swap";
    k[6] = "event_acc_op_min_fee_adj_equity";
    k[7] = "event_acc_op_blocking";
    k[8] = "event_acc_op_unblocking";
    k[9] = "event_acc_op_manufactured_dividends";
    k[10] = "event_acc_op_interest";
    k[12] = "event_acc_op_adjustment";
    k[13] = "event_acc_op_dividend";
    k[14] = "event_acc_op_stock";
    k[15] = "acc_op_accrued_interest";
    k[16] = "event_acc_op_subscribe";
    k[17] = "event_acc_op_transfer";
    k[18] = "event_acc_op_spread";
    k[19] = "event_acc_op_credit";
    k[21] = "event_acc_op_premium";
    k[22] = "event_acc_op_delivered_forward";
    k[23] = "event_acc_op_fund_transfer";
    k[24] = "event_acc_op_dwt";
    k[25] = "event_acc_op_value_added_tax";
    k[26] = "event_acc_op_exchange";
    k[27] = "event_acc_op_securities_transfer_tax";
    k[28] = "event_acc_op_settlement_fee";
    k[29] = "event_acc_op_investor_protection_levy";
    k[30] = "event_acc_op_delivery";
    k[31] = "event_acc_op_add_liquidity_rebate";
    k[32] = "event_acc_op_remove_liquidity_rebate";
    k[33] = "event_acc_op_withdrawal_fee";
    k[34] = "event_acc_op_markup";
    k[40] = "event_acc_op_clearing_vm_transfer";
    k[41] = "event_acc_op_level_1_charging";
    k[42] = "event_acc_op_level_2_charging";
    k[43] = "event_acc_op_level_3_charging";
    k[44] = "event_acc_op_delayed_data_charging";
    k[45] = "event_acc_op_news_charging";
    k[46] = "event_acc_op_mam_performance_fee";
    k[47] = "event_acc_op_mam_management_fee";
    k[88] = "acc_op_interest_on_cash";
    k[90] = "acc_op_interest_on_margin_available";
    k[91] = "acc_op_interest_on_margin_available_and_unsettled_cash";
    k[92] = "acc_op_interest_on_available_funds";
    k[93] = "acc_op_interest_on_available_funds_and_unsettled_cash";
    k[94] = "event_acc_op_open_option_premium";
    k[95] = "event_acc_op_close_option_premium";
    k[96] = "event_acc_op_transfer_fee";
    k[97] = "event_acc_op_fixed_commission";
    k[98] = "event_acc_op_custody_commission";
    k[102] = "event_acc_op_accured_dividends";
    k[103] = "event_acc_op_dividends_tax";
    k[106] = "event_acc_op_funding";
    return k;
}

// Being constexpr, the table is filled during compilation, so an assignment past the end of the
// array fails the build, and no start-up order matters to callers.
constexpr auto kAccountOperationKeys = makeAccountOperationKeys();

} // namespace

std::string LocalizationUtils::accountTypeText(AccountType type) {
    switch (type) {
    case AccountType::singleCCY: return localized("enum.AccountType.SingleCCY");
    case AccountType::multiAsset: return localized("enum.AccountType.MultiAsset");
    case AccountType::closedFund: return localized("enum.AccountType.ClosedFund");
    case AccountType::openFund: return localized("enum.AccountType.OpenedFund");
    }
    // Reached only by a value outside the four cases. With no default in the switch, compilers
    // that warn about unhandled enumerators can point out a new account type here.
    return {};
}

std::string LocalizationUtils::assetTypeText(KXAssetType type) {
    switch (type) {
    case KXAssetType::currency: return localized("enum.AssetType.CURRENCY");
    case KXAssetType::shares: return localized("enum.AssetType.SHARES");
    case KXAssetType::commodities: return localized("enum.AssetType.COMMODITIES");
    case KXAssetType::cryptoCurrency: return localized("enum.AssetType.CRYPTO_CCY");
    default: return {};
    }
}

std::string LocalizationUtils::accountModeText(AccountMode mode) {
    switch (mode) {
    case AccountMode::demo: return localized("panel.accounts.accountDetails.DemoOrLive.Demo");
    case AccountMode::live: return localized("panel.accounts.accountDetails.DemoOrLive.Live");
    case AccountMode::contest: return localized("panel.accounts.accountDetails.DemoOrLive.Contest");
    default: return {};
    }
}

std::string LocalizationUtils::eventTypeText(EventType type) {
    // Whatever is not system reads as trading, so a further event type would get the trading text,
    // not the empty one.
    return localized(type == EventType::system ? "panel.EventLog.eventType.system"
                                               : "panel.EventLog.eventType.trading");
}

std::string LocalizationUtils::stopTradingReasonText(StopTradingReason reason) {
    switch (reason) {
    case StopTradingReason::maxDailyLossLimit: return localized("event_message_daily_loss_limit_reached");
    case StopTradingReason::weeklyLossLimit: return localized("event_message_weekly_loss_limit_reached");
    case StopTradingReason::trailingDrawdownLimit:
        return localized("event_message_max_trailing_drawdown_reached");
    case StopTradingReason::maxUnrealizedLoss:
        return localized("event_message_unrealized_loss_limit_was_reached");
    case StopTradingReason::maxDailyProfit: return localized("event_message_daily_profit_reached");
    case StopTradingReason::maxDrawdownLimit: return localized("event_message_max_drawdown_limit_reached");
    case StopTradingReason::maxPerDay: return localized("event_message_max_number_or_orders_was_reached");
    case StopTradingReason::stopTradingRelativeDrawdownLevel:
        return localized("event_message_max_relative_drawdown_reached");
    // A reason without a message gives the empty text, which a caller can test before showing
    // anything.
    default: return {};
    }
}

std::string LocalizationUtils::accountOperationText(std::int64_t code) {
    // The range is tested before the table is read, since operator[] of std::array does not have
    // to check its index. With 107 slots, codes 1 to 106 pass; 0, -3 and 107 fail here, and 11
    // passes the range but meets a null slot.
    if (code >= 1 && code < static_cast<std::int64_t>(kAccountOperationKeys.size()) &&
        kAccountOperationKeys[static_cast<std::size_t>(code)] != nullptr)
        return localized(kAccountOperationKeys[static_cast<std::size_t>(code)]);
    return localized("event_unknown_account_operation_type") + " " + std::to_string(code);
}

} // namespace quantelo
