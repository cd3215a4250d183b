/*
 * Gives the fee rows of the order entry their three texts: the raw text the branding uses, the
 * localisation key of the name and that of the description. The raw texts come from a constant
 * table through the trait, while the two keys come from switches over the same enum. A new fee row
 * therefore has to be added to the table and to both switches.
 */
#include "theme/branding/CommissionInfoData.h"

namespace quantelo {

namespace {

// The rows follow the declaration order of the enum. The raw text is matched on its own spelling,
// not on the enumerator's: volumeWIthMinPDValue is named by "VOLUME_WITH_MIN_PD_VALUE".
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

// The keys do not follow the enumerator names throughout: perLotValue gives "FillPerLot", while
// orderPerLotValue gives "OrderPerLot". Look a key up here instead of building it from the name.
std::string_view nameKey(CommissionInfoData row) noexcept {
    switch (row) {
    case CommissionInfoData::perLotValue: return "OrderEntry.InfoBlock.FillPerLot";
    case CommissionInfoData::perVolumeValue: return "OrderEntry.InfoBlock.FillVolume";
    case CommissionInfoData::perFillValue: return "OrderEntry.InfoBlock.PerFill";
    case CommissionInfoData::perTransaction: return "OrderEntry.InfoBlock.PerTransaction";
    case CommissionInfoData::perPhoneTransactionValue: return "OrderEntry.InfoBlock.PerPhoneTransaction";
    case CommissionInfoData::VATValue: return "OrderEntry.InfoBlock.VAT";
    case CommissionInfoData::orderVolumeValue: return "OrderEntry.InfoBlock.OrderVolume";
    case CommissionInfoData::volumeWIthMinPDValue: return "OrderEntry.InfoBlock.VolumeWithMinPD";
    case CommissionInfoData::orderPerLotValue: return "OrderEntry.InfoBlock.OrderPerLot";
    case CommissionInfoData::swapBuyValue: return "OrderEntry.InfoBlock.SwapBuy";
    case CommissionInfoData::swapSellValue: return "OrderEntry.InfoBlock.SwapSell";
    case CommissionInfoData::totalFee: return "OrderEntry.InfoBlock.TotalFee";
    }
    // Reached only by a number cast to the enum that matches no row, such as 12; the caller then
    // gets an empty key.
    return {};
}

// The key is the name key with ".descr" appended, except for the two swap rows, so the suffix
// cannot simply be added to the result of nameKey.
std::string_view descriptionKey(CommissionInfoData row) noexcept {
    switch (row) {
    case CommissionInfoData::perLotValue: return "OrderEntry.InfoBlock.FillPerLot.descr";
    case CommissionInfoData::perVolumeValue: return "OrderEntry.InfoBlock.FillVolume.descr";
    case CommissionInfoData::perFillValue: return "OrderEntry.InfoBlock.PerFill.descr";
    case CommissionInfoData::perTransaction: return "OrderEntry.InfoBlock.PerTransaction.descr";
    case CommissionInfoData::perPhoneTransactionValue:
        return "OrderEntry.InfoBlock.PerPhoneTransaction.descr";
    case CommissionInfoData::VATValue: return "OrderEntry.InfoBlock.VAT.descr";
    case CommissionInfoData::orderVolumeValue: return "OrderEntry.InfoBlock.OrderVolume.descr";
    case CommissionInfoData::volumeWIthMinPDValue: return "OrderEntry.InfoBlock.VolumeWithMinPD.descr";
    case CommissionInfoData::orderPerLotValue: return "OrderEntry.InfoBlock.OrderPerLot.descr";
    case CommissionInfoData::swapBuyValue: return "OrderEntry.InfoBlock.SwapBuy";
    case CommissionInfoData::swapSellValue: return "OrderEntry.InfoBlock.SwapSell";
    case CommissionInfoData::totalFee: return "OrderEntry.InfoBlock.TotalFee.descr";
    }
    return {};
}

} // namespace quantelo
