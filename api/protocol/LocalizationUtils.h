#pragma once

// The display texts of the protocol's enumerations. Every text function picks a
// localization key and returns the text of that key in the current display
// language (a key missing from the string files shows as the key itself). A
// value without a key of its own gives the empty text. The key functions return
// the key itself, for callers that store or compare keys.
//
// Texts that come from the server are never used as a format: localized formats
// are filled through fillLocalizedFormat (protocol/LocalizationUtilsFormat.h).
// The texts of the records themselves live beside them: SymbolInfoTexts,
// OrderTexts and AccountTexts.

#include "foundation/locale/LibraryEnums.h"
#include "protocol/AccountEnums.h"
#include "protocol/AssetEnums.h"
#include "protocol/EventType.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/LogonEnums.h"
#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/TradingSessionEnums.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quantelo {

class LocalizationSettings;

class LocalizationUtils {
public:
    LocalizationUtils() = delete;

    // --- Instruments

    // By the raw value of a ProductType; delivery products of futures, options
    // and futures CFDs read "carry forward". Unknown raw values: the empty key.
    static std::string productTypeKey(std::int64_t productTypeRaw, KXInstrumentType instrumentType);
    static std::string productTypeText(std::int64_t productTypeRaw, KXInstrumentType instrumentType);
    static std::string offsetTypeKey(OffsetType type);
    static std::string offsetTypeText(OffsetType type);
    static std::string couponCycleText(CouponCycle cycle);
    static std::string deliveryMethodText(DeliveryMethod method);
    static std::string dayPeriodText(TradeSessionDayPeriodType period);
    static std::string boolText(bool value);

    // Prints a price offset: (value, decimals, flag) -> text.
    using PriceFormatter = std::function<std::string(double value, int decimals, bool flag)>;
    // By the offset mode: 0 prints with the price formatter (no text without
    // one), 1 as an amount with "%", any other mode as an amount in ticks.
    // `hideNegative` is passed on to the formatting.
    static std::string offsetValueText(double value, bool hideNegative, int offsetMode,
                                       const PriceFormatter& priceFormatter);

    static std::string leverageText(double leverage);

    // --- Orders and trading operations ---

    // `isSLTP`: the order is named with the stop-loss and take-profit wording
    // (LocalizationSettings::protectiveWording of an order that protects another).
    static std::string shortOrderTypeText(OrderType type, bool isSLTP, bool stopPart);
    // The key and its text. `protectedID` is the order or position a protective
    // order belongs to, -1 for none.
    static std::pair<std::string, std::string> orderTypeKey(OrderType type, bool isSLTP,
                                                            std::int64_t protectedID, bool asStopLimit);
    static std::string plainOrderTypeKey(OrderType type, bool isSLTP, std::int64_t protectedID,
                                         bool asStopLimit);
    static std::string orderTypeText(OrderType type, bool isSLTP, std::int64_t protectedID, bool asStopLimit);
    static std::string orderStatusText(OrderStatus status);
    static std::string externalOrderStatusText(ExternalOrderStatus status);
    static std::string operationText(MarketOperationType side);
    static std::string tradeOperationText(TradeOperation operation);
    static std::string positionSideText(MarketOperationType side);

    // --- Accounts, risk and account operations ---

    static std::string accountTypeText(AccountType type);
    static std::string assetTypeText(KXAssetType type);
    static std::string accountModeText(AccountMode mode);
    static std::string eventTypeText(EventType type);
    static std::string stopTradingReasonText(StopTradingReason reason);
    // Any code: one without a key of its own reads as the unknown operation and its number.
    static std::string accountOperationText(std::int64_t code);

    // --- Login failures and additional verification ---

    // Known server replies become the terminal's own texts; anything else is
    // shown as it came, never used as a format. An attempt number is shown
    // while the wording's showPasswordNotValidAttempt is on.
    static std::string loginFailureText(std::optional<std::string_view> reply,
                                        const LocalizationSettings& wording);
    static std::string verificationText(VerificationType type);
};

} // namespace quantelo
