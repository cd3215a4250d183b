/*
 * Builds symbols and answers questions that combine a symbol's own fields with its session's
 * directory. Every constructor ends in attachLiveQuote, which fills missing build-time quotes and
 * starts the live quote from them. Routes, price limits and session statuses are looked up in the
 * directory at each call, while the underlier's contract is cached once found. Trading-session
 * data and lot limits sit in holders that may be empty, and their accessors then return an empty
 * optional.
 */
#include "instruments/SymbolInfo.h"

#include "foundation/dates/DateUtils.h"
#include "foundation/dates/FormatType.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/InstrumentDirectory.h"
#include "instruments/SymbolEnvironment.h"
#include "instruments/TradeSessionStatus.h"
#include "messages/InstrumentMessages.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

// Makes the fields' missing build-time quotes: one empty quote, dated now,
// serves both.
void makeMissingBuildQuotes(SymbolInfo::Fields& fields) {
    if (!fields.quote || !fields.quoteDataSource) {
        // Each quote is tested on its own because the caller may have supplied just one of them. A
        // supplied quote is left as it is.
        auto empty = std::make_shared<const Quote>();
        if (!fields.quote) {
            fields.quote = empty;
        }
        if (!fields.quoteDataSource) {
            fields.quoteDataSource = std::move(empty);
        }
    }
}

} // namespace

// The instrument id is built from fields_.symbolID because the parameter has already been moved
// from. This needs fields_ to be declared before defaultInstrumentID_, since members are
// initialized in declaration order.
SymbolInfo::SymbolInfo(Fields fields, std::int32_t instrumentID)
    : fields_(std::move(fields)), defaultInstrumentID_(fields_.symbolID, instrumentID) {
    attachLiveQuote();
}

// Makes a symbol from its ids alone, with a default tick group and a lot size and step of one. It
// leaves the quotes unset, so the constructor supplies an empty one.
SymbolInfo SymbolInfo::stub(const SymbolID& symbolID, std::int32_t instrumentID) {
    Fields fields;
    fields.symbolID = symbolID;
    fields.defaultTickGroup = VariableTickGroup(0, 0.00001, 1.0);
    // Stored as they are: the lot precisions stay 0.
    fields.lotSize = Decimal::one();
    fields.lotStep = Decimal::one();
    fields.exchangeSessionName = std::string();
    return SymbolInfo(std::move(fields), instrumentID);
}

SymbolInfo SymbolInfo::make(std::string instrumentName, std::optional<std::string> overview,
                            const SymbolID& symbolID, std::int32_t instrumentID, QuoteSnapshot emptyQuote) {
    return SymbolInfo(symbolID, instrumentID, std::move(instrumentName), std::move(overview),
                      std::move(emptyQuote));
}

// Used by make(). The one quote fills both quote fields and the one overview fills both overview
// fields, so each is copied first and moved only at its last use. A null quote is replaced in
// attachLiveQuote.
SymbolInfo::SymbolInfo(const SymbolID& symbolID, std::int32_t instrumentID, std::string instrumentName,
                       SharedText overview, QuoteSnapshot emptyQuote)
    : defaultInstrumentID_(symbolID, instrumentID) {
    fields_.quote = emptyQuote;
    fields_.quoteDataSource = std::move(emptyQuote);
    fields_.symbolID = symbolID;
    fields_.instrumentName = std::move(instrumentName);
    fields_.defaultOverview = overview;
    fields_.optionSeriesOverview = std::move(overview);
    attachLiveQuote();
}

// The order matters: the live quote is built from the two fields, so they must be filled first. It
// also has to run after the constructor body has set the fields.
void SymbolInfo::attachLiveQuote() {
    makeMissingBuildQuotes(fields_);
    live_ = std::make_shared<LiveQuote>(fields_.quote, fields_.quoteDataSource);
}

// Returns a reference, so the empty answer must be a static object and not a temporary. The
// accessors below follow the same pattern.
const std::optional<std::string>& SymbolInfo::tradingSessionName() const {
    static const std::optional<std::string> none;
    const auto* session = fields_.tradingSession.find();
    return session ? session->tradingSessionName : none;
}

const std::optional<std::int64_t>& SymbolInfo::tradingDayBaseTime() const {
    static const std::optional<std::int64_t> none;
    const auto* session = fields_.tradingSession.find();
    return session ? session->tradingDayBaseTime : none;
}

const std::optional<SymbolInfo::SessionPeriod>& SymbolInfo::currentSessionPeriod() const {
    static const std::optional<SessionPeriod> none;
    const auto* session = fields_.tradingSession.find();
    return session ? session->currentSessionPeriod : none;
}

const std::optional<double>& SymbolInfo::minimalLot() const {
    static const std::optional<double> none;
    const auto* limits = lotLimits_.find();
    return limits ? limits->minimalLot : none;
}

const std::optional<Decimal>& SymbolInfo::minimalLotBD() const {
    static const std::optional<Decimal> none;
    const auto* limits = lotLimits_.find();
    return limits ? limits->minimalLotBD : none;
}

const std::optional<std::int32_t>& SymbolInfo::maxLot() const {
    static const std::optional<std::int32_t> none;
    const auto* limits = lotLimits_.find();
    return limits ? limits->maxLot : none;
}

const std::optional<Decimal>& SymbolInfo::maxLotBD() const {
    static const std::optional<Decimal> none;
    const auto* limits = lotLimits_.find();
    return limits ? limits->maxLotBD : none;
}

void SymbolInfo::setMinimalLot(std::optional<double> value) {
    // Clearing a limit when no limits are held changes nothing, so it returns before edit() is
    // called.
    if (!value && !lotLimits_.find()) {
        return;
    }
    auto& limits = lotLimits_.edit();
    limits.minimalLot = value;
    if (value) {
        limits.minimalLotBD = VariableTickGroup::decimalOf(*value);
    }
}

void SymbolInfo::setMaxLot(std::optional<std::int32_t> value) {
    // The same shortcut as in setMinimalLot.
    if (!value && !lotLimits_.find()) {
        return;
    }
    auto& limits = lotLimits_.edit();
    limits.maxLot = value;
    if (value) {
        limits.maxLotBD = Decimal(*value);
    }
}

// Returns a shared pointer by value, so the directory stays alive for the caller even if the
// environment is pointed at another one meanwhile. A symbol without an environment gets the empty
// directory.
std::shared_ptr<const InstrumentDirectory> SymbolInfo::directory() const {
    return fields_.environment ? fields_.environment->directory() : InstrumentDirectory::empty();
}

// Moves the symbol to the route that carries its quotes and keeps the tradable id. A symbol on
// route 5 whose quoteRouteID is 9 gets route 9. If the route is unknown, or carries its own
// quotes, the route id stays as it is.
SymbolID SymbolInfo::quoteSymbolID() const {
    const auto& id = fields_.symbolID;
    const auto directory = this->directory();
    auto route = directory->route(id.routeID());
    // The directory's setupRoute is asked only when route() finds nothing.
    if (!route) {
        route = directory->setupRoute(id.routeID());
    }
    const std::int32_t routeID =
        route && route->quoteRouteID != route->routeID ? route->quoteRouteID : id.routeID();
    return SymbolID(routeID, id.tradableID(), false, -1);
}

// Needs both data-source ids; with either one missing there is no answer.
std::optional<SymbolID> SymbolInfo::dataSourceSymbolID() const {
    const auto& instrument = fields_.instrument;
    if (!instrument || !instrument->dataSourceTrInstrId || !instrument->dataSourceRouteId) {
        return std::nullopt;
    }
    // Only the pair of -1 and -1 selects the quote symbol. If just one of them is -1, both ids are
    // used as given.
    if (*instrument->dataSourceTrInstrId == -1 && *instrument->dataSourceRouteId == -1) {
        return quoteSymbolID();
    }
    return SymbolID(*instrument->dataSourceRouteId, *instrument->dataSourceTrInstrId, false, -1);
}

std::shared_ptr<const TradeSessionStatus> SymbolInfo::tradeSessionStatus() const {
    return directory()->tradeSessionStatus(fields_.tradeSessionStatusID);
}

// Tries three places in order: the contract's own underlier id, the tradable id of the base
// instrument object, then the bare base instrument id. underlierContract() does not use the last
// one, so it can return nullptr although this method returns an id.
std::optional<std::int64_t> SymbolInfo::underlierTradableID() const {
    if (fields_.underlierContractTradableID) {
        return fields_.underlierContractTradableID;
    }
    if (!fields_.instrument) {
        return std::nullopt;
    }
    if (const auto base = fields_.instrument->baseInstrument()) {
        return base->tradableID;
    }
    if (fields_.instrument->baseInstrumentID) {
        return static_cast<std::int64_t>(*fields_.instrument->baseInstrumentID);
    }
    return std::nullopt;
}

// Finds the underlier's symbol by tradable id and prefers the one on this symbol's route. A
// success is cached and returned from then on without another search. The early nullptr returns
// are not cached, so a later call can still succeed once the directory knows the symbol.
std::shared_ptr<const SymbolInfo> SymbolInfo::underlierContract() const {
    if (const auto* caches = caches_.find()) {
        if (auto cached = caches->underlierContract.get()) {
            return cached;
        }
    }
    std::int64_t tradableID = 0;
    if (fields_.underlierContractTradableID) {
        tradableID = *fields_.underlierContractTradableID;
    } else if (const auto base = fields_.instrument ? fields_.instrument->baseInstrument() : nullptr) {
        tradableID = base->tradableID;
    } else {
        return nullptr;
    }
    const auto candidates = directory()->setupSymbolsByTradableID(tradableID);
    if (candidates.empty()) {
        return nullptr;
    }
    // The attached route decides; without one, the route id inside the symbol id stands in.
    const std::int32_t routeID = fields_.route ? fields_.route->routeID : fields_.symbolID.routeID();
    std::shared_ptr<const SymbolInfo> found;
    for (const auto& candidate : candidates) {
        if (candidate && candidate->route() && candidate->route()->routeID == routeID) {
            found = candidate;
            break;
        }
    }
    // With no candidate on this route the first one is taken. For route 7, candidates on routes 3
    // and 7 give the one on 7, while candidates on 3 and 4 give the one on 3.
    if (!found) {
        found = candidates.front();
    }
    // Another thread may have stored a contract since the check at the top. The first one stored
    // wins and replaces the local result, so concurrent callers end up with the same object.
    caches_.get().underlierContract.change([&](std::shared_ptr<const SymbolInfo>& cached) {
        if (!cached) {
            cached = found;
        }
        found = cached;
    });
    return found;
}

// Limits held by the directory take precedence over the value the symbol was built with, which is
// used only when the directory has no limits for the tradable id. priceHighLimit follows the same
// rule.
std::optional<double> SymbolInfo::priceLowLimit() const {
    if (const auto limits = directory()->priceLimits(fields_.symbolID.tradableID())) {
        return limits->low;
    }
    return fields_.priceLowLimit;
}

std::optional<double> SymbolInfo::priceHighLimit() const {
    if (const auto limits = directory()->priceLimits(fields_.symbolID.tradableID())) {
        return limits->high;
    }
    return fields_.priceHighLimit;
}

// A set asset name wins even when it is empty; otherwise the instrument's exp1 is used, or an
// empty string without an instrument.
std::string SymbolInfo::baseAssetName() const {
    if (fields_.assetName) {
        return *fields_.assetName;
    }
    return fields_.instrument ? fields_.instrument->exp1 : std::string();
}

// True when the instrument lists this route's quote route among its info routes. A missing
// instrument or route gives false.
bool SymbolInfo::quoteRouteIsInfoRoute() const {
    if (!fields_.instrument || !fields_.route) {
        return false;
    }
    const auto& info = fields_.instrument->infoRouteIDs;
    return std::find(info.begin(), info.end(), fields_.route->quoteRouteID) != info.end();
}

int SymbolInfo::daysToExpiration(std::int64_t now) const {
    const std::int64_t day = millisecondsInDay.load();
    std::int64_t remaining = 0;
    // The subtraction can overflow only when the two times have opposite signs, so the sign of the
    // expiration date tells which end to saturate to.
    if (__builtin_sub_overflow(fields_.expirationDate, now, &remaining)) {
        remaining = fields_.expirationDate < 0 ? std::numeric_limits<std::int64_t>::min()
                                               : std::numeric_limits<std::int64_t>::max();
    }
    // Before expiration a started day counts as a whole one: with a day of 86,400,000 ms, one hour
    // left gives 1 and exactly one day gives 2. Afterwards the division truncates toward zero, so
    // one hour past gives 0 and 25 hours past gives -1.
    const std::int64_t days = remaining < 0 ? remaining / day : remaining / day + 1;
    // A saturated difference is still far beyond int after the division, so it is clamped before
    // the cast.
    return static_cast<int>(
        std::clamp<std::int64_t>(days, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int SymbolInfo::daysToExpiration() const { return daysToExpiration(millisecondsSince1970(dateNow())); }

std::optional<double> SymbolInfo::lastPriceChangeLimit(double price) const {
    // isnormal turns away zero, NaN, infinities and subnormal values. Negative prices pass.
    if (!std::isnormal(price) || !fields_.instrument) {
        return std::nullopt;
    }
    const auto& bands = fields_.instrument->warningForChangeFromLastPriceGroups;
    if (!bands || bands->empty()) {
        return std::nullopt;
    }
    // Searching from the back finds the highest band that starts at or below the price, which
    // relies on the bands being in ascending order. With bands from 0, 10 and 100, a price of 50
    // takes the band from 10. A price below every band has no limit.
    for (auto band = bands->rbegin(); band != bands->rend(); ++band) {
        if (band->lastPriceRange <= price) {
            return band->lastChangePercent;
        }
    }
    return std::nullopt;
}

std::optional<std::string> SymbolInfo::stringForKeyMethod(InstrumentExternalFieldType key) const {
    if (fields_.extendedFields.empty()) {
        return std::nullopt;
    }
    return externalFieldText(fields_.extendedFields, key);
}

bool SymbolInfo::isFuturesOptionOrForward() const {
    return isType(KXInstrumentType::futures) || isType(KXInstrumentType::cfdFutures) ||
           isType(KXInstrumentType::options) || isType(KXInstrumentType::forward);
}

std::string SymbolInfo::formatPrice(const std::optional<Decimal>& price) const {
    // The tick group's precision is passed for both digit arguments below, so prices of one symbol
    // get the same number of decimals. Without a tick group it is 0.
    const int precision = fields_.defaultTickGroup ? fields_.defaultTickGroup->precision() : 0;
    // Rounding down keeps the text from exceeding a positive price: 1.239 at precision 2 does not
    // become 1.24.
    return NumberFormatting::formatNumber(price, precision, precision, NumberFormatting::RoundingMode::down);
}

std::string SymbolInfo::formatPrice(std::optional<double> price) const {
    if (!price) {
        // Spelling out the optional's type selects the Decimal overload; a bare std::nullopt would
        // fit both. A missing price is thus formatted in one place.
        return formatPrice(std::optional<Decimal>());
    }
    return formatPrice(std::optional<Decimal>(Decimal::fromDouble(*price)));
}

// The day shown depends on the global time zone, as an instant near midnight can fall on different
// dates in different zones.
std::string contractDateText(std::int64_t milliseconds, const std::string& locale) {
    return FormatType::stringFromDate(dateFromMilliseconds(milliseconds), FormatType::DateFormat::yyyyMMdd,
                                      std::nullopt, FormatType::Style::none, FormatType::Style::none, locale,
                                      FormatType::globalTimeZone());
}

} // namespace quantelo
