/*
 * Turns tick offsets and volumes into display text, using the symbol's default tick group, lot
 * size and lot-step precision. Offsets given as doubles are converted to Decimal and take the same
 * path as the others, so both follow the same rules. Volumes are converted to lots first, if at
 * all, and only then written short or in full. The language, number locale and lot setting are
 * read during the call, and nothing is kept between calls.
 */
#include "instruments/SymbolNumberFormatting.h"

#include "foundation/locale/LanguageSwitch.h"
#include "foundation/locale/LibraryEnums.h"
#include "foundation/numbers/FormattingSettings.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"

#include <cmath>

namespace quantelo::NumberFormatting {

std::string formatPipsOrPoints(const std::optional<Decimal>& ticks, const SymbolInfo& symbol,
                               OffsetType offsetType, OffsetSuffixFormatType suffix, bool hideNegative) {
    if (!ticks || ticks->isNaN()) {
        return {};
    }
    // The full word is looked up in the display language and brings its own leading space; the
    // short letter is appended as it is, without translation.
    auto unit = [&](const char* word, const char* letter) -> std::string {
        switch (suffix) {
        case OffsetSuffixFormatType::none: return {};
        case OffsetSuffixFormatType::full: {
            std::string text(" ");
            text += localized(word);
            return text;
        }
        case OffsetSuffixFormatType::short_: return letter;
        }
        return {};
    };
    if (offsetType == OffsetType::points) {
        const auto& group = symbol.defaultTickGroup();
        if (!group) {
            return {};
        }
        Decimal points = ticks->multiplying(group->tickSizeDN());
        // The sign is tested on the converted value before rounding, so a tiny negative offset is
        // hidden even if it would round to zero.
        if (points.isNaN() || (hideNegative && points.isLessThan(Decimal::zero()))) {
            return {};
        }
        auto locale = numberLocale();
        return formatNumber(points, group->precision(), group->precision(), RoundingMode::halfEven,
                            locale ? Locale(*locale) : std::nullopt) +
               unit("general.trading.points", "p");
    }
    if (hideNegative && ticks->isLessThan(Decimal::zero())) {
        return {};
    }
    // Whole ticks are written without digit grouping or locale, unlike the points above.
    return std::to_string(ticks->int64Value()) + unit("general.trading.pips", "t");
}

std::string formatPipsOrPointsFromDouble(std::optional<double> ticks, const SymbolInfo& symbol,
                                         OffsetType offsetType, OffsetSuffixFormatType suffix,
                                         bool hideNegative) {
    if (!ticks) {
        return {};
    }
    return formatPipsOrPoints(Decimal::fromDouble(*ticks), symbol, offsetType, suffix, hideNegative);
}

namespace {

// Spread bets stay in units, and the listed types follow the instrument's quoting type. Everything
// else counts in lots, so a newly added instrument type does too unless it gets a case here.
bool countsInLots(const Instrument& instrument) {
    switch (instrument.type) {
    case KXInstrumentType::spteadbet: return false;
    case KXInstrumentType::futures:
    case KXInstrumentType::options:
    case KXInstrumentType::forward:
    case KXInstrumentType::cfdFutures:
    case KXInstrumentType::crypto: return instrument.quotingType == InstrumentQuotingType::lotSize;
    default: return true;
    }
}

} // namespace

std::string formatDomQuantity(const SymbolInfo& symbol, bool isShort, double value) {
    if (FormattingSettings::installedShowsQuantityInLots()) {
        // Without an instrument, or with a lot size that cannot divide, the value
        // stays in units.
        const auto& instrument = symbol.instrument();
        const double lotSize = symbol.lotSizeDoubleValue();
        if (instrument && countsInLots(*instrument) && std::isfinite(lotSize) && lotSize > 0) {
            // Dividing before the choice of format makes both formats show the same quantity:
            // 250,000 units at a lot size of 100,000 become 2.5.
            value /= lotSize;
        }
    }
    if (isShort) {
        return formatShortNumber(1, 1, value);
    }
    return formatAmount(value, symbol.lotStepPrecision(), symbol.lotStepPrecision());
}

} // namespace quantelo::NumberFormatting
