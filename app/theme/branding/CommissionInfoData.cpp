#include "theme/branding/CommissionInfoData.h"

namespace quantelo {

namespace {

constexpr RawTextRow<CommissionInfoData> kCommissionInfoDataRows[] = {
    {CommissionInfoData::perLotValue, "PER_LOT_VALUE"},
    {CommissionInfoData::perVolumeValue, "PER_VOLUME_VALUE"},
    {CommissionInfoData::perFillValue, "PER_FILL_VALUE"},
    {CommissionInfoData::perTransaction, "PER_TRANSACTION"},
    {CommissionInfoData::perPhoneTransactionValue, "PER_PHONE_TRANSACTION_VALUE"},
    {CommissionInfoData::VATValue, "VAT_VALUE"},
    {CommissionInfoData::orderVolumeValue, "ORDER_VOLUME_VALUE"},
    {CommissionInfoData::volumeWIthMinPDValue, "VOLUME_WITH_MIN_PD_VALUE"},
    {CommissionInfoData::orderPerLotValue, "ORDER_PER_LOT_VALUE"},
    {CommissionInfoData::swapBuyValue, "SWAP_BUY_VALUE"},
    {CommissionInfoData::swapSellValue, "SWAP_SELL_VALUE"},
    {CommissionInfoData::totalFee, "TOTAL_FEE"},
};

constexpr auto kCommissionInfoDataRawValues = rawTextsInOrder(kCommissionInfoDataRows);

} // namespace

std::span<const std::string_view> RawTextEnumTraits<CommissionInfoData>::rawValues() noexcept {
    return kCommissionInfoDataRawValues;
}

} // namespace quantelo
