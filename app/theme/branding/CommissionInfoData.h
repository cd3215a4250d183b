#pragma once

#include "theme/branding/RawTextEnum.h"

#include <cstdint>
#include <string_view>

namespace quantelo {

// The fee rows of the order entry's margin block, by which the branding chooses
// the rows shown ("default_commission_info").
enum class CommissionInfoData : std::uint8_t {
    perLotValue,              // "PER_LOT_VALUE"
    perVolumeValue,           // "PER_VOLUME_VALUE"
    perFillValue,             // "PER_FILL_VALUE"
    perTransaction,           // "PER_TRANSACTION"
    perPhoneTransactionValue, // "PER_PHONE_TRANSACTION_VALUE"
    VATValue,                 // "VAT_VALUE"
    orderVolumeValue,         // "ORDER_VOLUME_VALUE"
    volumeWIthMinPDValue,     // "VOLUME_WITH_MIN_PD_VALUE"
    orderPerLotValue,         // "ORDER_PER_LOT_VALUE"
    swapBuyValue,             // "SWAP_BUY_VALUE"
    swapSellValue,            // "SWAP_SELL_VALUE"
    totalFee,                 // "TOTAL_FEE"
};

template <>
struct RawTextEnumTraits<CommissionInfoData> {
    static std::span<const std::string_view> rawValues() noexcept;
};

// The localisation keys of the row's name and of its description (the swaps
// take their name key again).
std::string_view nameKey(CommissionInfoData row) noexcept;
std::string_view descriptionKey(CommissionInfoData row) noexcept;

} // namespace quantelo
