/*
 * Turns a symbol and an optional quote into display texts with colours for a market snapshot.
 * makeSnapshotInfo walks the list of kinds and asks info for each one; info sends prices and sizes
 * to the per-kind methods and works out the rest itself. The free helpers at the top format the
 * numbers and pick the colours, and a missing value travels up as nullopt until makeSnapshotInfo
 * puts the placeholder in. That placeholder is the only state, so results otherwise depend on the
 * arguments and the current theme, locale and settings.
 */
#include "controls/datasource/SnapshotInfoMaker.h"

#include "foundation/locale/CurrencySymbolFormat.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Quote.h"
#include "instruments/SymbolInfo.h"
#include "theme/Colors.h"

#include <cmath>
#include <utility>

namespace quantelo {

namespace {

// The snapshot's values are drawn on its dark ground in both themes.
QColor snapshotPalette(ColorEntry entry) { return Colors::shared().color(entry); }

ValueData snapshotPrice(const SymbolInfo& symbol, double price, const QColor& color) {
    return ValueData{symbol.formatPrice(price, true, true, NumberFormatting::numberLocale(), true,
                                        CurrencySymbolFormat::full),
                     color, std::nullopt};
}

// Used for high and low, where NaN and infinity count as missing and end as the placeholder;
// snapshotPrice would format them and return a value.
std::optional<ValueData> snapshotFinitePrice(const SymbolInfo& symbol, double price, const QColor& color) {
    if (!std::isfinite(price)) {
        return std::nullopt;
    }
    return snapshotPrice(symbol, price, color);
}

// Not finite, negative (no quantity text) or not shown: missing.
std::optional<ValueData> snapshotSize(const SymbolInfo& symbol, double size) {
    if (!std::isfinite(size)) {
        return std::nullopt;
    }
    const auto text = symbol.formatQuantity(size);
    if (!text) {
        return std::nullopt;
    }
    return ValueData{*text, QColor(Qt::white), std::nullopt};
}

// Zero and NaN fail both comparisons and get the neutral grey.
QColor snapshotSignColor(double value) {
    if (value > 0) {
        return snapshotPalette(ColorEntry::snapshotPositiveTextColor);
    }
    if (value < 0) {
        return snapshotPalette(ColorEntry::snapshotNegativeTextColor);
    }
    return snapshotPalette(ColorEntry::lightGrayColor1);
}

} // namespace

SnapshotInfoMaker::SnapshotInfoMaker(std::string noValue) : noValue_(std::move(noValue)) {}

std::optional<ValueData> SnapshotInfoMaker::lastPriceInfo(const SymbolInfo& symbol,
                                                          const Quote* quote) const {
    // Without a quote the price is NaN, which is still formatted, so last, bid and ask give a
    // value in every case and never reach the placeholder in makeSnapshotInfo.
    return snapshotPrice(symbol, quote ? quote->lastPrice() : Quote::kNaN, Qt::white);
}

std::optional<ValueData> SnapshotInfoMaker::bidPriceInfo(const SymbolInfo& symbol, const Quote* quote) const {
    return snapshotPrice(symbol, quote ? quote->bidForAccount(std::nullopt) : Quote::kNaN,
                         snapshotPalette(ColorEntry::snapshotBidTextColor));
}

std::optional<ValueData> SnapshotInfoMaker::askPriceInfo(const SymbolInfo& symbol, const Quote* quote) const {
    return snapshotPrice(symbol, quote ? quote->askForAccount(std::nullopt) : Quote::kNaN,
                         snapshotPalette(ColorEntry::snapshotAskTextColor));
}

std::optional<ValueData> SnapshotInfoMaker::lastSizeInfo(const SymbolInfo& symbol, const Quote* quote) const {
    // No quote means no size at all, unlike the price methods above, which format NaN in that
    // case.
    return quote ? snapshotSize(symbol, quote->lastSize) : std::nullopt;
}

std::optional<ValueData> SnapshotInfoMaker::bidSizeInfo(const SymbolInfo& symbol, const Quote* quote) const {
    return quote ? snapshotSize(symbol, quote->bidSize) : std::nullopt;
}

std::optional<ValueData> SnapshotInfoMaker::askSizeInfo(const SymbolInfo& symbol, const Quote* quote) const {
    return quote ? snapshotSize(symbol, quote->askSize) : std::nullopt;
}

void SnapshotInfoMaker::priceText(std::string& text, const SymbolInfo& symbol, double price,
                                  std::optional<std::string_view> locale) const {
    // These flags must match those in snapshotPrice, or the same price would read differently
    // depending on which path wrote it.
    symbol.formatPriceInto(text, price, true, true, locale, true, CurrencySymbolFormat::full);
}

bool SnapshotInfoMaker::sizeText(std::string& text, const SymbolInfo& symbol, double size,
                                 std::optional<std::string_view> locale, bool shownInLots) const {
    // The finite check comes first so that a NaN or infinite size returns before text is touched.
    return std::isfinite(size) && symbol.formatQuantityInto(text, size, locale, shownInLots);
}

std::optional<ValueData> SnapshotInfoMaker::info(SnapshotInfoData kind, const SymbolInfo& symbol,
                                                 const Quote* quote) const {
    // These six kinds cope with a null quote themselves, so they come before the null check; the
    // second switch dereferences the quote and must stay after it.
    switch (kind) {
    case SnapshotInfoData::lastPrice: return lastPriceInfo(symbol, quote);
    case SnapshotInfoData::bidPrice: return bidPriceInfo(symbol, quote);
    case SnapshotInfoData::askPrice: return askPriceInfo(symbol, quote);
    case SnapshotInfoData::lastSize: return lastSizeInfo(symbol, quote);
    case SnapshotInfoData::bidSize: return bidSizeInfo(symbol, quote);
    case SnapshotInfoData::askSize: return askSizeInfo(symbol, quote);
    default: break;
    }
    if (quote == nullptr) {
        return std::nullopt;
    }
    switch (kind) {
    case SnapshotInfoData::change: {
        const auto change = quote->change(std::nullopt);
        if (!change || !std::isfinite(*change)) {
            return std::nullopt;
        }
        auto value = snapshotPrice(symbol, *change, snapshotSignColor(*change));
        return value;
    }
    case SnapshotInfoData::changePercent: {
        const auto percent = quote->changePercent(std::nullopt);
        if (!percent || !std::isfinite(*percent)) {
            return std::nullopt;
        }
        // The colour comes from the raw percent, because with 1e-12 added an exact 0 would count
        // as positive. The addition lifts a value stored just under a rounding tie, such as 1.005,
        // held as about 1.0049999999999999, to just above it.
        return ValueData{NumberFormatting::formatAmount(*percent + 1e-12, 2, 2), snapshotSignColor(*percent),
                         std::nullopt};
    }
    case SnapshotInfoData::high:
        return snapshotFinitePrice(symbol, quote->highPrice(std::nullopt), Qt::white);
    case SnapshotInfoData::low: return snapshotFinitePrice(symbol, quote->lowPrice(std::nullopt), Qt::white);
    case SnapshotInfoData::volume: {
        if (!std::isfinite(quote->volumeTotal)) {
            return std::nullopt;
        }
        return ValueData{
            NumberFormatting::formatDouble(quote->volumeTotal, 0, 0, NumberFormatting::numberLocale()),
            QColor(Qt::white), std::nullopt};
    }
    default: return std::nullopt;
    }
}

std::map<SnapshotInfoData, ValueData> SnapshotInfoMaker::makeSnapshotInfo(const SymbolInfo& symbol,
                                                                          const Quote* quote) const {
    std::map<SnapshotInfoData, ValueData> values;
    for (const SnapshotInfoData kind : kSnapshotInfoData) {
        // info runs once per kind, so the map has an entry for each kind even without a quote, and
        // its key order is the display order of the enum.
        values[kind] = info(kind, symbol, quote).value_or(ValueData{noValue_, std::nullopt, std::nullopt});
    }
    return values;
}

} // namespace quantelo
