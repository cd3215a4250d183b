/*
 * Produces the text, and for some fields a colour or a raw number, of one quote-table field for a
 * symbol. valueData is the entry point: it answers symbol-level fields itself, sends instrument
 * fields to instrumentField once an instrument is known to exist, and passes what is left to
 * quoteField once there is a quote. The optional account selects whose spread and funding markup
 * apply. Missing data comes back as nullopt, which differs from a present value with empty text.
 * Funding and venue names also need the data cache, reached through a callable that may be unset.
 */
#include "controls/formatters/QuoteInfoMaker.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SourceInfo.h"
#include "instruments/SymbolInfo.h"
#include "messages/InstrumentExternalFieldEnums.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/OptionEnums.h"
#include "theme/Colors.h"
#include "trading/FundingRateMarkupPlan.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace quantelo {

namespace {

QColor quoteInfoColor(ColorEntry entry) { return Colors::shared().color(entry); }

// Absent or positive: the rising colour; negative: the falling one; zero: none.
std::optional<QColor> quoteInfoDirectionColor(std::optional<int> direction) {
    if (!direction || *direction > 0) {
        return quoteInfoColor(ColorEntry::tablePositiveTextColor);
    }
    if (*direction < 0) {
        return quoteInfoColor(ColorEntry::tableNegativeTextColor);
    }
    return std::nullopt;
}

// Zero and NaN fail both comparisons and take the ordinary text colour. quoteInfoDirectionColor
// differs here: it returns no colour for zero.
QColor quoteInfoSignColor(double value) {
    if (value > 0) {
        return quoteInfoColor(ColorEntry::tablePositiveTextColor);
    }
    if (value < 0) {
        return quoteInfoColor(ColorEntry::tableNegativeTextColor);
    }
    return quoteInfoColor(ColorEntry::textFieldTextColor);
}

// The price fields share these flags through this helper, so bid, ask, last, change and the daily
// range read alike. The number locale is fetched on each call, so a changed setting takes effect
// with the next text.
std::string quoteInfoPrice(const SymbolInfo& symbol, double price) {
    return symbol.formatPrice(price, true, true, NumberFormatting::numberLocale(), true,
                              CurrencySymbolFormat::full);
}

// Only NaN counts as missing here; an infinite price still goes to the formatter. The colour is
// left unset so that bid and ask can add theirs afterwards.
std::optional<ValueData> quoteInfoPriceOrNothing(const SymbolInfo& symbol, double price) {
    if (std::isnan(price)) {
        return std::nullopt;
    }
    return ValueData{quoteInfoPrice(symbol, price), std::nullopt, std::nullopt};
}

// The fixed text with a separator left at its end dropped.
std::string quoteInfoFixed(double value, int decimals) {
    std::string text = NumberFormatting::formatFixed(value, decimals);
    // Either separator may be left at the end, so both are checked: "12." and "12," become "12",
    // while "12.5" stays as it is.
    if (!text.empty() && (text.back() == '.' || text.back() == ',')) {
        text.pop_back();
    }
    return text;
}

// Gives a value even for an empty text, so a caller that means "missing" has to return nullopt
// itself instead of passing an empty string.
std::optional<ValueData> quoteInfoText(std::string text) {
    return ValueData{std::move(text), std::nullopt, std::nullopt};
}

// A quantity with an empty text where it has none (negative).
std::optional<ValueData> quoteInfoQuantityOrEmpty(const SymbolInfo& symbol, double quantity) {
    if (std::isnan(quantity)) {
        return std::nullopt;
    }
    return quoteInfoText(symbol.formatQuantity(quantity).value_or(std::string()));
}

// Differs from quoteInfoQuantityOrEmpty only when the formatter has no text, as for a negative
// quantity: this one reports the field as missing, the other as present but empty.
std::optional<ValueData> quoteInfoQuantity(const SymbolInfo& symbol, double quantity) {
    if (std::isnan(quantity)) {
        return std::nullopt;
    }
    const auto text = symbol.formatQuantity(quantity);
    return text ? quoteInfoText(*text) : std::nullopt;
}

// The text is taken from the symbol's extended fields as it is, with no formatting or translation;
// a field that is not there makes the value missing.
std::optional<ValueData> quoteInfoExtended(const SymbolInfo& symbol, InstrumentExternalFieldType type) {
    const auto text = externalFieldText(symbol.fields().extendedFields, type);
    return text ? quoteInfoText(*text) : std::nullopt;
}

// The shortest text that reads back as the same number, with ".0" on whole numbers.
std::string quoteInfoShortest(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    // Searching for "e" and "n" as well as the dot keeps the suffix off exponents, "inf" and
    // "nan". So 52 becomes "52.0", while 52.25 and 1e+22 stay unchanged.
    if (text.find_first_of(".en") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// The time style comes before the date style and both have the same type, so swapped arguments
// would compile and show the wrong half. A style of none leaves that half out.
std::string quoteInfoDate(Date date, FormatType::Style timeStyle, FormatType::Style dateStyle) {
    return FormatType::stringFromDate(date, std::nullopt, std::nullopt, timeStyle, dateStyle,
                                      FormatType::currentLocale(), FormatType::globalTimeZone());
}

std::string quoteInfoFundingText(double value) {
    return NumberFormatting::formatAmount(value + 1e-12, 2, 6, "%", true);
}

// Both limits present: "low - high", a NaN limit shown as an infinity.
std::string quoteInfoRange(const std::optional<double>& low, const std::optional<double>& high,
                           const std::function<std::string(double)>& price) {
    // An absent limit gets the same infinity sign as a NaN one, so no low limit and a high of 110
    // read as minus infinity to 110. The price callback runs only for a real number. Whether
    // missing limits should hide the whole field is for the caller to decide beforehand.
    const std::string lowText = low && !std::isnan(*low) ? price(*low) : "-\u221e";
    const std::string highText = high && !std::isnan(*high) ? price(*high) : "\u221e";
    return lowText + " - " + highText;
}

} // namespace

// The unit words are looked up here, and formatCountdown uses the stored copies without another
// lookup.
QuoteInfoMaker::QuoteInfoMaker()
    : daysString(localized("chart.Infoline.days")), hoursString(localized("chart.Infoline.hours")),
      minutesString(localized("chart.Infoline.min")), secondsString(localized("chart.Infoline.sec")) {}

// Starts at the largest unit that fits and goes no finer than minutes, except below one minute,
// where whole seconds are shown. One day, one hour, one minute and one second (90,061,000 ms)
// gives a day, an hour and a minute part; the odd second is dropped. Divisions truncate, so 59,999
// ms counts as 59 seconds.
ValueData QuoteInfoMaker::formatCountdown(std::int64_t milliseconds) const {
    auto part = [](std::int64_t count, const std::string& unit) {
        return std::to_string(count) + " " + unit;
    };
    std::string text;
    const std::int64_t m = milliseconds;
    if (m >= day) {
        text = part(m / day, daysString);
        std::int64_t rest = m % day;
        // A zero hour part is skipped rather than written, so one day and five minutes gives only
        // those two parts. In that case the rest is already below an hour and needs no reduction.
        if (rest >= hour) {
            text += ", " + part(rest / hour, hoursString);
            rest %= hour;
        }
        if (rest >= minute) {
            text += ", " + part(rest / minute, minutesString);
        }
    } else if (m >= hour) {
        text = part(m / hour, hoursString);
        // The remainder after whole hours must reach a full minute, or the text stops at the
        // hours; 2 hours and 40 seconds shows hours only.
        if (m % hour >= minute) {
            text += ", " + part(m % hour / minute, minutesString);
        }
    } else if (m >= minute) {
        text = part(m / minute, minutesString);
    } else {
        text = part(m / second, secondsString);
    }
    return ValueData{text, std::nullopt, std::nullopt};
}

// Names calls and puts separately, with vanilla and binary options sharing a name, whereas the
// symbolType field in instrumentField uses the plain type name. Without an instrument the text is
// empty.
std::string QuoteInfoMaker::symbolTypeWithOptionSide(const SymbolInfo& symbol) const {
    const auto& instrument = symbol.instrument();
    if (!instrument) {
        return {};
    }
    if (instrument->type == KXInstrumentType::options) {
        switch (symbol.fields().optionType) {
        case SymbolOptionType::callVanilla:
        case SymbolOptionType::callBinary: return localized("general.instrumentType_options_call");
        case SymbolOptionType::putVanilla:
        case SymbolOptionType::putBinary: return localized("general.instrumentType_options_put");
        // An option whose side is none of these four falls through to the general type name below.
        default: break;
        }
    }
    return localizedName(instrument->type, wordingOrDefaults(wording));
}

// The account ID picks the spread applied to the price, and nullopt stands for no particular
// account. Both a quote and an instrument are required, even though only the quote is read here
// directly.
std::optional<ValueData> QuoteInfoMaker::bid(const SymbolInfo& symbol,
                                             std::optional<std::int64_t> accountID) const {
    const auto quote = symbol.quote();
    if (!quote || !symbol.instrument()) {
        return std::nullopt;
    }
    auto data = quoteInfoPriceOrNothing(symbol, quote->bidForAccount(accountID));
    // The colour is added only once there is a price, so a NaN bid stays missing and never becomes
    // a coloured empty cell.
    if (data) {
        data->color = quoteInfoDirectionColor(quote->bidDirection());
    }
    return data;
}

// Mirrors bid, with the ask price and ask direction; a change to one usually belongs in the other
// too.
std::optional<ValueData> QuoteInfoMaker::ask(const SymbolInfo& symbol,
                                             std::optional<std::int64_t> accountID) const {
    const auto quote = symbol.quote();
    if (!quote || !symbol.instrument()) {
        return std::nullopt;
    }
    auto data = quoteInfoPriceOrNothing(symbol, quote->askForAccount(accountID));
    if (data) {
        data->color = quoteInfoDirectionColor(quote->askDirection());
    }
    return data;
}

// Unlike bid and ask, a NaN last price does not make the field missing: it is passed to the price
// formatter, and the result is shown with the direction colour.
std::optional<ValueData> QuoteInfoMaker::last(const SymbolInfo& symbol) const {
    const auto quote = symbol.quote();
    if (!quote || !symbol.instrument()) {
        return std::nullopt;
    }
    return ValueData{quoteInfoPrice(symbol, quote->lastPrice()),
                     quoteInfoDirectionColor(quote->lastDirection()), std::nullopt};
}

// The difference is written in the symbol's price format and coloured by its own sign, not by the
// direction of the last price.
std::optional<ValueData> QuoteInfoMaker::change(const SymbolInfo& symbol,
                                                std::optional<std::int64_t> accountID) const {
    const auto quote = symbol.quote();
    const auto value = quote && symbol.instrument() ? quote->change(accountID) : std::nullopt;
    if (!value) {
        return std::nullopt;
    }
    return ValueData{quoteInfoPrice(symbol, *value), quoteInfoSignColor(*value), std::nullopt};
}

// Gives the percent change, the field valueData calls changePercent. No instrument is needed,
// because the percent does not use the symbol's price format.
std::optional<ValueData> QuoteInfoMaker::formatValue(const SymbolInfo& symbol,
                                                     std::optional<std::int64_t> accountID) const {
    const auto quote = symbol.quote();
    const auto value = quote ? quote->changePercent(accountID) : std::nullopt;
    if (!value) {
        return std::nullopt;
    }
    std::string text = NumberFormatting::formatAmount(*value + 1e-12, 2, 2);
    if (text.empty()) {
        return std::nullopt;
    }
    // The sign is read from the unadjusted percent. Taken after the 1e-12 was added, an unchanged
    // price of exactly 0 would show in the rising colour.
    return ValueData{std::move(text), quoteInfoSignColor(*value), std::nullopt};
}

// A total of zero is still shown; only a missing quote or a NaN total leaves the field out. Volume
// is written with no decimals and without the symbol's quantity format.
std::optional<ValueData> QuoteInfoMaker::volume(const SymbolInfo& symbol) const {
    const auto quote = symbol.quote();
    if (!quote || std::isnan(quote->volumeTotal)) {
        return std::nullopt;
    }
    return quoteInfoText(quoteInfoFixed(quote->volumeTotal, 0));
}

// Combines the quote's funding rate with the markup from the account's plan. Without a cache, a
// rate, a plan for the account or a plan entry for the symbol, the field is missing rather than
// falling back to the unmarked rate.
std::optional<ValueData> QuoteInfoMaker::funding(const SymbolInfo& symbol, const Account& account) const {
    const auto cache = dataCache ? dataCache() : nullptr;
    const auto quote = symbol.quote();
    if (!cache || !quote || !quote->fundingRate || std::isnan(*quote->fundingRate)) {
        return std::nullopt;
    }
    // The callback returns a shared pointer, so the plan stays alive after read returns even if
    // the dictionary drops or replaces its entry.
    const auto plan = cache->fundingRateMarkupPlanDictionary.read(
        [&](const auto& plans) -> std::shared_ptr<const FundingRateMarkupPlan> {
            const auto found = plans.find(account.fundingRateMarkupPlanID);
            return found == plans.end() ? nullptr : found->second;
        });
    const auto entry = plan ? plan->entryForSymbol(symbol) : std::nullopt;
    if (!entry) {
        return std::nullopt;
    }
    // The rate becomes a percent before the markup is applied. With a rate of 0.0001, that is 0.01
    // percent, a fixed markup of 0.005 adds up to 0.015, while a relative markup of 10 gives 0.01
    // + 10 / 100 * 0.01 = 0.011.
    const double rate = *quote->fundingRate * 100;
    const double value = entry->markupType == EFundingRateMarkupType::fixedPercent
                             ? rate + entry->markupValue
                             : rate + entry->markupValue / 100 * rate;
    // The marked-up number goes along as the third member, which the other fields in this file
    // leave empty.
    return ValueData{quoteInfoFundingText(value), std::nullopt, value};
}

// Venue IDs are looked up within a route, so the route of the symbol's data source is found first
// and the venue inside it second. A miss at either level leaves the field out.
std::optional<ValueData> QuoteInfoMaker::venue(const SymbolInfo& symbol, std::int16_t venueID) const {
    const auto cache = dataCache ? dataCache() : nullptr;
    const auto sourceID = symbol.instrument() ? symbol.dataSourceSymbolID() : std::nullopt;
    if (!cache || !sourceID) {
        return std::nullopt;
    }
    // The name is copied into a string inside the callback, so nothing refers to the dictionary's
    // contents once read has returned.
    const auto name = cache->sourceDictionary.read([&](const auto& routes) -> std::optional<std::string> {
        const auto route = routes.find(sourceID->routeID());
        if (route == routes.end()) {
            return std::nullopt;
        }
        const auto source = route->second.find(venueID);
        return source == route->second.end() ? std::nullopt
                                             : std::optional<std::string>(source->second.name());
    });
    return name ? quoteInfoText(*name) : std::nullopt;
}

// Both times are milliseconds since 1970. A settlement time below 1 means none is set, and one
// that has been reached or passed also gives no value, so the text never shows a negative time.
std::optional<ValueData> QuoteInfoMaker::timeToFunding(const Quote& quote) const {
    if (!quote.nextFundingTime || *quote.nextFundingTime < 1) {
        return std::nullopt;
    }
    const std::int64_t left = *quote.nextFundingTime - millisecondsSince1970(now());
    if (left <= 0) {
        return std::nullopt;
    }
    // Part seconds are cut off, so 3,725,900 ms left is 3725 seconds and reads "01:02:05".
    const std::int64_t seconds = left / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds % 86400 / 3600),
                  static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
    return quoteInfoText(text);
}

// The symbol must have an instrument, since it is dereferenced without a check; valueData tests
// for it before calling.
std::optional<ValueData> QuoteInfoMaker::instrumentField(QuoteInfoData field,
                                                         const SymbolInfo& symbol) const {
    const auto& instrument = *symbol.instrument();
    switch (field) {
    case QuoteInfoData::expirationDate: {
        // A forward carries its maturity on the instrument, while other types take it from the
        // symbol's own fields. In both places -1 means no date.
        const std::int64_t value = instrument.type == KXInstrumentType::forward
                                       ? instrument.maturityDateValue
                                       : symbol.fields().maturityDate;
        if (value == -1) {
            return std::nullopt;
        }
        return quoteInfoText(
            quoteInfoDate(dateFromMilliseconds(value), FormatType::Style::none, FormatType::Style::short_));
    }
    case QuoteInfoData::lotSize: {
        const auto type = instrument.type;
        const bool lotQuoted = instrument.quotingType == InstrumentQuotingType::lotSize;
        // For these four types the lot size is shown only when the instrument is quoted in lots;
        // other types apart from indices show it whatever the quoting. Indices never show one, and
        // an absent, zero or negative size is missing for any type.
        const bool quotedOtherwise = type == KXInstrumentType::futures ||
                                     type == KXInstrumentType::cfdFutures ||
                                     type == KXInstrumentType::options || type == KXInstrumentType::crypto;
        const auto& size = symbol.lotSize();
        if (type == KXInstrumentType::indices || (quotedOtherwise && !lotQuoted) || !size ||
            !(*size > Decimal(std::int64_t{0}))) {
            return std::nullopt;
        }
        return quoteInfoText(size->description());
    }
    case QuoteInfoData::symbolType:
        return quoteInfoText(localizedName(instrument.type, wordingOrDefaults(wording)));
    case QuoteInfoData::tradingExchange: return quoteInfoText(instrument.tradingEx);
    case QuoteInfoData::marketDataExchange: return quoteInfoText(instrument.marketDataEx);
    case QuoteInfoData::currentSession: {
        // The symbol's own session name wins, and the instrument's name is used only when the
        // symbol has none.
        const auto& own = symbol.fields().exchangeSessionName;
        const std::optional<std::string> name =
            own ? std::optional<std::string>(own) : instrument.exchangeSessionName;
        if (!name) {
            return std::nullopt;
        }
        QString text = QString::fromStdString(*name);
        // An empty name has no first character to change, so it skips the capitalisation and comes
        // back as a present but empty text.
        if (!text.isEmpty()) {
            text[0] = text[0].toUpper();
        }
        return quoteInfoText(text.toStdString());
    }
    default: return std::nullopt;
    }
}

// Handles the fields that need a quote. An instrument is not guaranteed here, so cases that use
// one check hasInstrument or the pointer themselves. Numbers signal "no value" differently: prices
// by NaN, integer counts by a negative number, and some fields by an empty optional.
std::optional<ValueData> QuoteInfoMaker::quoteField(QuoteInfoData field, const SymbolInfo& symbol,
                                                    const Quote& quote,
                                                    std::optional<std::int64_t> accountID) const {
    const bool hasInstrument = symbol.instrument() != nullptr;
    auto price = [&](double value) -> std::optional<ValueData> {
        return hasInstrument ? quoteInfoPriceOrNothing(symbol, value) : std::nullopt;
    };
    // Zero is a real count and is shown; only a negative one means missing. The decimals follow
    // the symbol's lot step, as for the average and initiator prices.
    auto fixedUnlessNegative = [&](std::int64_t value) -> std::optional<ValueData> {
        return value < 0
                   ? std::nullopt
                   : quoteInfoText(quoteInfoFixed(static_cast<double>(value), symbol.lotStepPrecision()));
    };
    switch (field) {
    case QuoteInfoData::lastDate:
        if (!quote.lastDate) {
            return std::nullopt;
        }
        return quoteInfoText(
            quoteInfoDate(*quote.lastDate, FormatType::Style::none, FormatType::Style::short_) + " " +
            quoteInfoDate(*quote.lastDate, FormatType::Style::medium, FormatType::Style::none));
    case QuoteInfoData::askSize: return quoteInfoQuantityOrEmpty(symbol, quote.askSize);
    case QuoteInfoData::bidSize: return quoteInfoQuantityOrEmpty(symbol, quote.bidSize);
    // A negative last size makes the field missing, while a negative ask or bid size above gives
    // an empty text.
    case QuoteInfoData::lastSize: return quoteInfoQuantity(symbol, quote.lastSize);
    case QuoteInfoData::askVenue:
    case QuoteInfoData::bidVenue:
    case QuoteInfoData::lastVenue: {
        // The three cases share one lookup and differ only in the venue ID. The ID comes from the
        // data-source quote, which may be absent even though the quote passed in exists.
        const auto source = symbol.quoteDataSource();
        if (!source) {
            return std::nullopt;
        }
        return venue(symbol, field == QuoteInfoData::askVenue   ? source->askVenue
                             : field == QuoteInfoData::bidVenue ? source->bidVenue
                                                                : source->lastVenue);
    }
    case QuoteInfoData::spread: {
        const double askPrice = quote.askForAccount(accountID);
        const double bidPrice = quote.bidForAccount(accountID);
        // NaN has to be ruled out before the conversion to an integer below, which is undefined
        // for it.
        if (!hasInstrument || std::isnan(askPrice) || std::isnan(bidPrice)) {
            return std::nullopt;
        }
        // Rounds once, after the subtraction. Tick positions of 10.4 and 7.6 differ by 2.8 and
        // give 3; rounding each side first would give 10 - 8 = 2.
        const double ticks =
            std::round(symbol.exactTicksForPrice(askPrice) - symbol.exactTicksForPrice(bidPrice));
        return quoteInfoText(std::to_string(static_cast<long long>(ticks)) + " " +
                             localized("panel.watchlist.cell.ticks"));
    }
    case QuoteInfoData::open: return price(quote.openPrice(accountID));
    case QuoteInfoData::high: return price(quote.highPrice(accountID));
    case QuoteInfoData::low: return price(quote.lowPrice(accountID));
    case QuoteInfoData::prevClose: return price(quote.prevClosePrice(accountID));
    case QuoteInfoData::ticks: {
        if (!hasInstrument) {
            return std::nullopt;
        }
        // Which counter is read depends on the instrument's chart bar type, which is why this
        // field needs an instrument at all.
        const std::int64_t count = quote.tickCount(symbol.instrument()->chartBarType);
        return count < 0 ? std::nullopt : quoteInfoText(std::to_string(count));
    }
    case QuoteInfoData::settlementPrice: return price(quote.settlementPrice);
    case QuoteInfoData::prevSettlementPrice: return price(quote.prevSettlementPrice);
    case QuoteInfoData::indicativeAuctionPrice: return price(quote.indicativeAuctionPrice);
    case QuoteInfoData::auctionEndTime:
        // Both an empty string and the text "-1" stand for no auction time; any other text is
        // shown as received.
        if (quote.auctionEndTime.empty() || quote.auctionEndTime == "-1") {
            return std::nullopt;
        }
        return quoteInfoText(quote.auctionEndTime);
    case QuoteInfoData::remainingQty: return quoteInfoQuantity(symbol, quote.remainingQty);
    case QuoteInfoData::remainingQtySide:
        if (quote.remainingQtySide == MarketOperationType::null) {
            return std::nullopt;
        }
        // Once null is excluded, every side other than buy is labelled as sell.
        return quoteInfoText(localized(quote.remainingQtySide == MarketOperationType::buy
                                           ? "general.marketOperation.buy"
                                           : "general.marketOperation.sell"));
    case QuoteInfoData::totalBuyQty: return quoteInfoQuantityOrEmpty(symbol, quote.totalBuyQty);
    case QuoteInfoData::totalSellQty: return quoteInfoQuantityOrEmpty(symbol, quote.totalSellQty);
    case QuoteInfoData::lastTradedTime:
        if (quote.lastTradedTime < 0) {
            return std::nullopt;
        }
        return quoteInfoText(FormatType::stringFromDate(
            dateFromMilliseconds(quote.lastTradedTime), FormatType::DateFormat::yyyyMMddHHmmss, std::nullopt,
            FormatType::Style::none, FormatType::Style::none, FormatType::currentLocale(),
            FormatType::globalTimeZone()));
    case QuoteInfoData::lastUpdateTime:
        if (!quote.lastUpdate) {
            return std::nullopt;
        }
        // This is an age, the current time minus the last update, so it grows between updates and
        // is worked out afresh on each call.
        return formatCountdown(millisecondsSince1970(now()) - millisecondsSince1970(*quote.lastUpdate));
    case QuoteInfoData::fiftyTwoWeekHighPrice:
    case QuoteInfoData::fiftyTwoWeekLowPrice: {
        const double value = field == QuoteInfoData::fiftyTwoWeekHighPrice ? quote.fiftyTwoWeekHighPrice
                                                                           : quote.fiftyTwoWeekLowPrice;
        // These prices skip the symbol's price format and are shown with as many digits as the
        // number needs, so they work without an instrument.
        return std::isnan(value) ? std::nullopt : quoteInfoText(quoteInfoShortest(value));
    }
    case QuoteInfoData::averagePrice:
        return std::isnan(quote.avgTradedPrice)
                   ? std::nullopt
                   : quoteInfoText(quoteInfoFixed(quote.avgTradedPrice, symbol.lotStepPrecision()));
    case QuoteInfoData::openInterest: return fixedUnlessNegative(quote.openInterest);
    case QuoteInfoData::dayHightOpenInterest: return fixedUnlessNegative(quote.dayHighOpenInterest);
    case QuoteInfoData::dayLowOpenInterest: return fixedUnlessNegative(quote.dayLowOpenInterest);
    case QuoteInfoData::initiatorPrice:
        return std::isnan(quote.initiatorPrice)
                   ? std::nullopt
                   : quoteInfoText(quoteInfoFixed(quote.initiatorPrice, symbol.lotStepPrecision()));
    case QuoteInfoData::initiatorSize: return fixedUnlessNegative(quote.initiatorQty);
    case QuoteInfoData::initiatorType: return quoteInfoText(std::to_string(quote.initiatorType));
    case QuoteInfoData::value: {
        const auto& instrument = symbol.instrument();
        if (!instrument) {
            return std::nullopt;
        }
        const double average = quote.avgTradedPrice;
        const double volumeTotal = quote.volumeTotal;
        // For most types the traded value is average price times volume. For options the strike is
        // added to the average first: volume 10, average 2 and strike 100 give 10 * (2 + 100) =
        // 1020. If the option is not quoted in lots, that is scaled by tick cost over tick size.
        double traded = average * volumeTotal;
        if (instrument->type == KXInstrumentType::options) {
            const double base = volumeTotal * (average + symbol.fields().strikePrice);
            traded = instrument->quotingType == InstrumentQuotingType::lotSize
                         ? base
                         : base * instrument->iTickCost / instrument->iTickSize;
        }
        // A temporary asset carrying only the quote asset's precision is enough to format the
        // amount.
        AssetType quoteAsset;
        quoteAsset.precision = instrument->quoteAssetPrecision;
        return quoteInfoText(quoteAsset.formattedText(traded, CurrencySymbolFormat::full, true));
    }
    case QuoteInfoData::auctionNumber:
        return quote.auctionNumber < 0 ? std::nullopt : quoteInfoText(std::to_string(quote.auctionNumber));
    case QuoteInfoData::auctionStatus: return quoteInfoText(quoteInfoFixed(quote.auctionStatus, 0));
    case QuoteInfoData::LPP:
        // One band is enough here, with the other side shown as infinity, whereas dailyPriceRange
        // needs both limits.
        if (!hasInstrument || (!quote.lowExecBand && !quote.highExecBand)) {
            return std::nullopt;
        }
        return quoteInfoText(quoteInfoRange(quote.lowExecBand, quote.highExecBand, [&](double value) {
            return symbol.formatTruncatedPrice(value, true, true, CurrencySymbolFormat::full);
        }));
    case QuoteInfoData::currentFundingRate:
        if (!quote.fundingRate || std::isnan(*quote.fundingRate)) {
            return std::nullopt;
        }
        // This is the quote's own rate with no account markup, so it can differ from the funding
        // field for the same symbol.
        return quoteInfoText(quoteInfoFundingText(*quote.fundingRate * 100));
    case QuoteInfoData::nextFundingSettlement:
    case QuoteInfoData::countdown: return timeToFunding(quote);
    default: return std::nullopt;
    }
}

std::optional<ValueData> QuoteInfoMaker::valueData(QuoteInfoData field, const SymbolInfo& symbol,
                                                   const Account* account) const {
    // The library prices a spread plan by the account that has it.
    const std::optional<std::int64_t> accountID =
        account != nullptr ? std::optional<std::int64_t>(account->accountID) : std::nullopt;
    // Fields answered here need no quote at this level; bid, ask, change, last, volume and funding
    // fetch it from the symbol themselves. A new field that needs a quote can go into quoteField,
    // which the default branch reaches.
    switch (field) {
    // An empty column is a present value with no text, not a missing one.
    case QuoteInfoData::empty: return quoteInfoText({});
    case QuoteInfoData::symbol: return quoteInfoText(symbol.fullSymbolName());
    case QuoteInfoData::description: return quoteInfoText(symbol.overview().value_or(std::string()));
    case QuoteInfoData::bid: return bid(symbol, accountID);
    case QuoteInfoData::ask: return ask(symbol, accountID);
    case QuoteInfoData::change: return change(symbol, accountID);
    case QuoteInfoData::changePercent: return formatValue(symbol, accountID);
    case QuoteInfoData::last: return last(symbol);
    case QuoteInfoData::volume: return volume(symbol);
    case QuoteInfoData::etbIndicator: {
        const auto indicator =
            externalFieldText(symbol.fields().extendedFields, InstrumentExternalFieldType::etbIndicator);
        const auto routes =
            externalFieldText(symbol.fields().extendedFields, InstrumentExternalFieldType::etbTradeRouteId);
        // The indicator holds only for the routes listed beside it, so it needs the list and the
        // symbol's route as well.
        if (!indicator || !routes || !symbol.route()) {
            return std::nullopt;
        }
        bool listed = false;
        for (const auto& piece : QString::fromStdString(*routes).split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int routeID = piece.toInt(&ok);
            // The ok flag matters because toInt returns 0 on failure, which would otherwise match
            // a route with ID 0. For route 40, the list "12,,x,40" skips the empty piece, ignores
            // "x" and matches the last.
            listed = listed || (ok && routeID == symbol.route()->routeID);
        }
        if (!listed) {
            return std::nullopt;
        }
        // Only "Y" and "N" get a colour; any other indicator is shown uncoloured.
        std::optional<QColor> color;
        if (*indicator == "Y") {
            color = quoteInfoColor(ColorEntry::tablePositiveTextColor);
        } else if (*indicator == "N") {
            color = quoteInfoColor(ColorEntry::tableNegativeTextColor);
        }
        return ValueData{*indicator, color, std::nullopt};
    }
    case QuoteInfoData::dailyPriceRange: {
        const auto low = symbol.priceLowLimit();
        const auto high = symbol.priceHighLimit();
        // Both limits must be present, so an infinity sign appears here only for a limit that is
        // NaN.
        if (!low || !high || !symbol.instrument()) {
            return std::nullopt;
        }
        return quoteInfoText(
            quoteInfoRange(low, high, [&](double value) { return quoteInfoPrice(symbol, value); }));
    }
    case QuoteInfoData::code: return quoteInfoExtended(symbol, InstrumentExternalFieldType::token);
    case QuoteInfoData::instrumentType:
        return quoteInfoExtended(symbol, InstrumentExternalFieldType::instrumentName);
    case QuoteInfoData::marketType: return quoteInfoExtended(symbol, InstrumentExternalFieldType::marketType);
    case QuoteInfoData::series: return quoteInfoExtended(symbol, InstrumentExternalFieldType::series);
    case QuoteInfoData::symbolExtField: return quoteInfoExtended(symbol, InstrumentExternalFieldType::symbol);
    // The markup plan belongs to an account, so without one there is no funding value, even when
    // the quote has a rate.
    case QuoteInfoData::funding: return account != nullptr ? funding(symbol, *account) : std::nullopt;
    case QuoteInfoData::symbolStatus:
        // The status text service has not landed in the library yet.
        return std::nullopt;
    case QuoteInfoData::expirationDate:
    case QuoteInfoData::lotSize:
    case QuoteInfoData::symbolType:
    case QuoteInfoData::tradingExchange:
    case QuoteInfoData::marketDataExchange:
    case QuoteInfoData::currentSession:
        // This check is what allows instrumentField to dereference the instrument, so fields added
        // there must be listed in this group too.
        return symbol.instrument() ? instrumentField(field, symbol) : std::nullopt;
    default: {
        const auto quote = symbol.quote();
        return quote ? quoteField(field, symbol, *quote, accountID) : std::nullopt;
    }
    }
}

} // namespace quantelo
