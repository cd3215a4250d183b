#pragma once

#include "controls/datasource/SnapshotInfoData.h"
#include "controls/formatters/ValueData.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

class Quote;
class SymbolInfo;

// The display texts and colours of a market snapshot's values for a symbol
// and a quote (the data-source widget passes the symbol's data-source quote).
// Prices use the symbol's price format (the tick of the price's band, the
// band's decimals; a price that is no number gives the localized "nothing"),
// sizes its quantity format, both in the number locale (plain digits when
// the settings turn regional formats off). Bid and ask carry the spread plan
// for no particular account. A value that cannot be formatted is missing:
// a size that is not finite or negative, a change, high, low or volume
// that is not finite. Main thread only.
class SnapshotInfoMaker {
public:
    explicit SnapshotInfoMaker(std::string noValue);

    const std::string& noValue() const { return noValue_; }

    // Every case; a missing value becomes noValue with no colour.
    std::map<SnapshotInfoData, ValueData> makeSnapshotInfo(const SymbolInfo& symbol,
                                                           const Quote* quote) const;
    // One case; none where the map would hold noValue.
    std::optional<ValueData> info(SnapshotInfoData kind, const SymbolInfo& symbol, const Quote* quote) const;

    std::optional<ValueData> lastPriceInfo(const SymbolInfo& symbol, const Quote* quote) const;
    std::optional<ValueData> bidPriceInfo(const SymbolInfo& symbol, const Quote* quote) const;
    std::optional<ValueData> askPriceInfo(const SymbolInfo& symbol, const Quote* quote) const;
    std::optional<ValueData> lastSizeInfo(const SymbolInfo& symbol, const Quote* quote) const;
    std::optional<ValueData> bidSizeInfo(const SymbolInfo& symbol, const Quote* quote) const;
    std::optional<ValueData> askSizeInfo(const SymbolInfo& symbol, const Quote* quote) const;

    // The text of a price or a size as the infos above make it, written into
    // `text` (its storage reused), in the given number locale and, for a size,
    // the settings' lots choice as the caller read them. A size that is
    // missing gives false and leaves the text as it was.
    void priceText(std::string& text, const SymbolInfo& symbol, double price,
                   std::optional<std::string_view> locale) const;
    bool sizeText(std::string& text, const SymbolInfo& symbol, double size,
                  std::optional<std::string_view> locale, bool shownInLots) const;

private:
    std::string noValue_;
};

} // namespace quantelo
