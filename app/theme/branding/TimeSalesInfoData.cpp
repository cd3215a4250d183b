/*
 * Holds the raw texts and caption keys of the tape's fields in two tables that are checked while
 * compiling and then read by position. The templates of RawTextEnum.h get the raw texts through
 * rawValues(), and description() translates what captionKey() finds.
 */
#include "theme/branding/TimeSalesInfoData.h"

#include "foundation/locale/LanguageSwitch.h"

namespace quantelo {

namespace {

// The rows stand two to a line and are read from left to right: time is 0, price 1, size 2, up to
// askMPID at 11. A new case needs a row at its own position in both tables.
constexpr RawTextRow<TimeSalesInfoData> kTimeSalesInfoDataRows[] = {
    {TimeSalesInfoData::time, "TIME"},       {TimeSalesInfoData::price, "PRICE"},
    {TimeSalesInfoData::size, "SIZE"},       {TimeSalesInfoData::source, "SOURCE"},
    {TimeSalesInfoData::buyer, "BUYER"},     {TimeSalesInfoData::seller, "SELLER"},
    {TimeSalesInfoData::side, "SIDE"},       {TimeSalesInfoData::bid, "BID"},
    {TimeSalesInfoData::ask, "ASK"},         {TimeSalesInfoData::bidxAsk, "BIDXASK"},
    {TimeSalesInfoData::bidMPID, "BIDMPID"}, {TimeSalesInfoData::askMPID, "ASKMPID"},
};

constexpr auto kTimeSalesInfoDataRawValues = rawTextsInOrder(kTimeSalesInfoDataRows);

// The caption keys, in the same order (checked like the raw texts).
constexpr RawTextRow<TimeSalesInfoData> kTimeSalesInfoDataCaptionRows[] = {
    {TimeSalesInfoData::time, "panel.TimeSales.Time"},
    {TimeSalesInfoData::price, "panel.TimeSales.Price"},
    {TimeSalesInfoData::size, "panel.TimeSales.Size"},
    {TimeSalesInfoData::source, "panel.TimeSales.Source"},
    {TimeSalesInfoData::buyer, "panel.TimeSales.Buyer"},
    {TimeSalesInfoData::seller, "panel.TimeSales.Seller"},
    {TimeSalesInfoData::side, "panel.TimeSales.Side"},
    {TimeSalesInfoData::bid, "panel.TimeSales.Bid"},
    {TimeSalesInfoData::ask, "panel.TimeSales.Ask"},
    {TimeSalesInfoData::bidxAsk, "panel.TimeSales.BidAsk"},
    {TimeSalesInfoData::bidMPID, "panel.TimeSales.BidMPID"},
    {TimeSalesInfoData::askMPID, "panel.TimeSales.AskMPID"},
};

constexpr auto kTimeSalesInfoDataCaptionKeys = rawTextsInOrder(kTimeSalesInfoDataCaptionRows);

} // namespace

std::span<const std::string_view> RawTextEnumTraits<TimeSalesInfoData>::rawValues() noexcept {
    return kTimeSalesInfoDataRawValues;
}

std::string_view captionKey(TimeSalesInfoData value) noexcept {
    const auto position = static_cast<std::size_t>(value);
    // bidxAsk is 9 and gives "panel.TimeSales.BidAsk"; a value of 12 or more is past the last row.
    // Changing a key also changes the identifier of its column.
    return position < kTimeSalesInfoDataCaptionKeys.size() ? kTimeSalesInfoDataCaptionKeys[position]
                                                           : std::string_view{};
}

std::string description(TimeSalesInfoData value) { return localized(captionKey(value)); }

} // namespace quantelo
