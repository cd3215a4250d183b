#include "theme/branding/TimeSalesInfoData.h"

namespace quantelo {

namespace {

constexpr RawTextRow<TimeSalesInfoData> kTimeSalesInfoDataRows[] = {
    {TimeSalesInfoData::time, "TIME"},       {TimeSalesInfoData::price, "PRICE"},
    {TimeSalesInfoData::size, "SIZE"},       {TimeSalesInfoData::source, "SOURCE"},
    {TimeSalesInfoData::buyer, "BUYER"},     {TimeSalesInfoData::seller, "SELLER"},
    {TimeSalesInfoData::side, "SIDE"},       {TimeSalesInfoData::bid, "BID"},
    {TimeSalesInfoData::ask, "ASK"},         {TimeSalesInfoData::bidxAsk, "BIDXASK"},
    {TimeSalesInfoData::bidMPID, "BIDMPID"}, {TimeSalesInfoData::askMPID, "ASKMPID"},
};

constexpr auto kTimeSalesInfoDataRawValues = rawTextsInOrder(kTimeSalesInfoDataRows);

} // namespace

std::span<const std::string_view> RawTextEnumTraits<TimeSalesInfoData>::rawValues() noexcept {
    return kTimeSalesInfoDataRawValues;
}

} // namespace quantelo
