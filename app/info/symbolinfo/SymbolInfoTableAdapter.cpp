/*
 * Builds the groups of rows that describe one symbol to one account. The columns come first, then
 * one reusable object per fixed row, and updateSymbol relies on both: it clears the groups, runs
 * the builders in display order and returns copies of those worth showing. Fixed row objects live
 * on between builds, so what a build writes into them stays until overwritten, while product, tier
 * and range rows are made anew. A cell's text is either settled during the build or produced by a
 * stored closure when the cell is drawn; closures that call back into the adapter test its
 * lifetime object first.
 */
#include "info/symbolinfo/SymbolInfoTableAdapter.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "controls/views/Font.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/CurrencySymbolFormat.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NotANumber.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/AccountTradingRules.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolInfoTexts.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionHoliday.h"
#include "instruments/TradeSessionPeriod.h"
#include "instruments/TradeSessionStatus.h"
#include "messages/InstrumentExternalFieldEnums.h"
#include "platform/QueueAffinity.h"
#include "protocol/LocalizationSettings.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/OptionEnums.h"
#include "protocol/PositionEnums.h"
#include "stores/CommissionBox.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/CommissionModule.h"
#include "trading/CommissionPlan.h"
#include "trading/MarginLeverage.h"
#include "trading/OperationAssets.h"
#include "trading/RiskPlanEntry.h"

#include <QDateTime>
#include <QPointer>
#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>

namespace quantelo {

namespace {

using Text = std::optional<std::string>;
using TextSource = std::function<Text()>;

// How many coupon steps a payment date search takes at most.
constexpr int kMaxCouponSteps = 1200;

// The element type is deduced from the value and from the braced list alike, so both must be of
// one enum type.
template <typename Enum>
bool isOneOf(Enum value, std::initializer_list<Enum> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Decides several things at once: underlier and contract date rows, and, together with the quoting
// type, whether a lot size or a tick cost is shown. Adding a type here therefore changes rows in
// two groups.
bool isContractType(KXInstrumentType type) {
    using T = KXInstrumentType;
    return isOneOf(type, {T::futures, T::cfdFutures, T::options, T::forward});
}

// A forward is in this set and in that of the contract types, so it gets contract dates as well as
// a maturity date.
bool isMaturityType(KXInstrumentType type) {
    using T = KXInstrumentType;
    return isOneOf(type, {T::bond, T::tBill, T::spot, T::forward, T::corporate});
}

// The value cell writes the source's text whenever the table draws it.
void setValue(DualRowItem& item, TextSource source) {
    // A fixed row keeps its cell from one build to the next, so the new source replaces the one of
    // the previous symbol, and the cell is marked for an update along with it.
    item.value()->setFormatterString(std::move(source));
    item.value()->isNeedUpdate = true;
}

// Freezes a text at build time: the closure owns its copy and returns the same one on each draw,
// so later changes of the data show only after another build. An absent text is allowed and leaves
// the row in place with a cell that has nothing to say.
TextSource fixedText(Text text) {
    return [text = std::move(text)] { return text; };
}

// Takes milliseconds since 1970, the unit the instrument and contract dates are kept in. Callers
// have to sort out the value -1, which marks a date that is not set, before they come here.
std::string mediumDate(std::int64_t milliseconds) {
    return FormatType::mediumDateString(dateFromMilliseconds(milliseconds));
}

std::string shortDate(Date date) {
    return FormatType::stringFromDateCurrentLocale(FormatType::globalTimeZone(), date);
}

// 2 to 4 fraction digits and " %": 5.25 %, 3.10 %, 5.1235 %.
std::string rateText(double rate) { return NumberFormatting::formatAmount(rate + 1e-12, 2, 4, "%", true); }

// The shortest text that reads back as the number, with a point and no
// grouping: fixed with at least one fraction digit from 0.0001 up to 1e16
// (150.0, 0.25, 2.5), else in exponent form (1e-05, 1.5e+16).
std::string shortestText(double value) {
    // Infinity and NaN are written without an exponent, so the parsing below would find no "e" and
    // std::stoi would throw on the letters. They have to leave first.
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
    }
    char buffer[64];
    // Without a precision std::to_chars writes the fewest digits that read back as the same
    // double. The scientific format puts one digit before the point and a signed exponent after
    // it, so 150 becomes "1.5e+02", and 64 characters are ample for that.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, written.ptr);
    const std::size_t mark = scientific.find('e');
    // std::stoi takes the sign along: "+02" gives 2 and "-05" gives -5.
    const int exponent = std::stoi(scientific.substr(mark + 1));
    std::string mantissa = scientific.substr(0, mark);
    // The sign is set aside so that the code below counts and pads digits alone. A negative zero
    // keeps its sign and comes out as "-0.0", which is why the rebate rows replace a zero before
    // they negate.
    const bool negative = mantissa.front() == '-';
    if (negative) {
        mantissa.erase(0, 1);
    }
    const std::string sign = negative ? "-" : "";
    // The exponent is that of the leading digit. 0.0001 has -4 and stays fixed, 0.00001 has -5 and
    // becomes "1e-05"; 1e16 has 16 and becomes "1e+16". The mantissa is used as it is, so a single
    // digit gets no point.
    if (exponent < -4 || exponent >= 16) {
        char power[16];
        std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return sign + mantissa + power;
    }
    // With the point taken out, the digits and the exponent alone say where the new point goes.
    std::string digits;
    for (const char c : mantissa) {
        if (c != '.') {
            digits += c;
        }
    }
    // Below one, the exponent counts the zeros after the point plus one. 0.25 has exponent -1 and
    // digits "25", so no zero is added; 0.0001 has -4 and digit "1", so three zeros go in front of
    // it.
    if (exponent < 0) {
        return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    // The count of digits before the point. For 150 the digits are "15" and the count is 3, so one
    // zero is added and ".0" follows: "150.0". For 2.5 the digits are "25" and the count is 1,
    // which splits them into "2" and "5".
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
        return sign + digits + std::string(whole - digits.size(), '0') + ".0";
    }
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

// A one-argument format of the string table: its "%@" takes the text.
std::string formatted(std::string_view key, const std::string& argument) {
    std::string text = localized(key);
    // One replacement and no second search, so an argument that itself holds "%@" is not expanded.
    // A text without the placeholder comes back unchanged and the argument is dropped.
    if (const std::size_t at = text.find("%@"); at != std::string::npos) {
        text.replace(at, 2, argument);
    }
    return text;
}

// Absent, or nothing but blanks and line ends.
bool isBlank(const std::optional<std::string>& text) {
    // An empty string has no such character either, so it counts as blank too.
    return !text || text->find_first_not_of(" \t\r\n") == std::string::npos;
}

// The label of the delivery product: carry forward for futures and options.
std::string deliveryProductLabel(KXInstrumentType type) {
    using T = KXInstrumentType;
    // The trading information builder makes the same choice in its own code for its product rows.
    // Both places have to change together, or the margin rows and the lot rows would name one
    // product differently.
    return localized(isOneOf(type, {T::futures, T::cfdFutures, T::options})
                         ? "symbolInfo.ProductType.carryForward"
                         : "symbolInfo.ProductType.delivery");
}

// These two types show one set of rows per coefficient of the entry. The others use the first
// coefficient and ignore the rest.
bool isTieredMargin(InstrumentMarginType type) {
    return type == InstrumentMarginType::tieredPriceBasedCustomCoef ||
           type == InstrumentMarginType::tieredPriceBasedCustomCoefWithRangeInQty;
}

// The initial, warning and maintenance sizes of one side and time of day.
using MarginTriple = std::array<double MarginCoefficient::*, 3>;
// Member pointers let one lambda read whichever set of sizes a row needs. The order initial,
// warning, maintenance is a rule: marginValueText receives them as first, second and third, and
// for one margin type multiplies the second and third by the first.
constexpr MarginTriple kPlainMargin{&MarginCoefficient::initMarginCallSize,
                                    &MarginCoefficient::warnMarginCallSize,
                                    &MarginCoefficient::holdMarginCallSize};
constexpr MarginTriple kShortMargin{&MarginCoefficient::initMarginCallSizeShort,
                                    &MarginCoefficient::warnMarginCallSizeShort,
                                    &MarginCoefficient::holdMarginCallSizeShort};
constexpr MarginTriple kOvernightMargin{&MarginCoefficient::initMarginCallSizeOvernight,
                                        &MarginCoefficient::warnMarginCallSizeOvernight,
                                        &MarginCoefficient::holdMarginCallSizeOvernight};
constexpr MarginTriple kOvernightShortMargin{&MarginCoefficient::initMarginCallSizeOvernightShort,
                                             &MarginCoefficient::warnMarginCallSizeOvernightShort,
                                             &MarginCoefficient::holdMarginCallSizeOvernightShort};

// The operations the order road accepts on the symbol now: new, modify and
// cancel orders as the session status and the trade mode allow them.
std::string allowedOperationsText(const SymbolInfo& symbol, const AccountTradingRules& rules) {
    using Operation = TradeSessionAllowedOperationType;
    // The trade mode sets the outer limit and the session status narrows it further. In a halt,
    // for example, neither new orders nor changes are listed whatever the session says, but
    // cancelling still is if the session accepts it.
    const TradeMode mode = symbol.tradingMode();
    const bool entering = mode == TradeMode::tradingAllowed || mode == TradeMode::liquidationOnly;
    const bool cancelling = entering || mode == TradeMode::tradingHalt;
    std::vector<std::string> texts;
    if (entering && symbol.sessionAllowsOperation(Operation::orderEntry, rules)) {
        texts.push_back(localized("watchlist.allowedOperations.new"));
    }
    if (entering && symbol.sessionAllowsOperation(Operation::modify, rules)) {
        texts.push_back(localized("watchlist.allowedOperations.modify"));
    }
    if (cancelling && symbol.sessionAllowsOperation(Operation::cancel, rules)) {
        texts.push_back(localized("watchlist.allowedOperations.cancel"));
    }
    const auto status = symbol.tradeSessionStatus();
    // The remark about closing orders qualifies the operations listed before it, so it is added
    // only when there is at least one. With nothing allowed the text is the plain refusal below,
    // even in liquidation mode.
    if (!texts.empty() &&
        (mode == TradeMode::liquidationOnly || (status && status->isDecreaseOnlyPositionCount))) {
        texts.push_back(localized("watchlist.allowedOperations.onlyCloseOrders"));
    }
    if (texts.empty()) {
        return localized("watchlist.allowedOperations.notAllow");
    }
    std::string out;
    for (const std::string& text : texts) {
        out += (out.empty() ? "" : ", ") + text;
    }
    return out;
}

// The order types as the order entry offers them, or "not allowed".
std::string orderTypesText(const std::vector<OrderType>& types) {
    // An empty list ends in the refusal text. The trading information builder uses that on purpose
    // by passing an empty list when the trade mode allows no trading.
    std::string out;
    for (const OrderType type : types) {
        out += (out.empty() ? "" : ", ") + LocalizationUtils::orderTypeText(type, false, -1, false);
    }
    return out.empty() ? localized("watchlist.allowedOperations.notAllow") : out;
}

// A commission kind's key and the fixed row its rows copy.
struct CommissionKind {
    KXCommissionType kind;
    // A stem rather than a complete key: makeCommissionRow appends the words of the operations to
    // it when the commission is split by them.
    std::string_view key;
    SymbolInfoRow row;
};

// Pairs go by this table and not by likeness of names: percent takes the row feeInfoPerVolume, and
// orderVolumePercent the row feeInfoPerVolumePercent. The result points into a static table, so it
// stays valid, and it is null for a kind without an entry, such as eod.
const CommissionKind* commissionKind(KXCommissionType kind) {
    using K = KXCommissionType;
    using R = SymbolInfoRow;
    static constexpr CommissionKind kinds[] = {
        {K::perLot, "symbolInfo.PerLot", R::feeInfoPerLot},
        {K::perFill, "symbolInfo.PerFill", R::feeInfoPerFill},
        {K::pertransaction, "symbolInfo.PerTransaction", R::feeInfoPerTransaction},
        {K::perphonetransaction, "symbolInfo.PerPhoneTransaction", R::feeInfoPerPhoneTransaction},
        {K::vat, "symbolInfo.VAT", R::feeInfoVAT},
        {K::percent, "symbolInfo.PerVolume", R::feeInfoPerVolume},
        {K::orderVolumePercent, "symbolInfo.PerOrderVolume", R::feeInfoPerVolumePercent},
        {K::percentWithMinPD, "symbolInfo.VolumeWithMinPD", R::feeInfoVolumeWIthMinPD},
        {K::orderPerLot, "symbolInfo.OrderPerLot", R::feeInfoOrderPerLot},
        {K::optionExercise, "symbolInfo.OptionExercise", R::feeInfoOptionExerciset},
    };
    for (const CommissionKind& entry : kinds) {
        if (entry.kind == kind) {
            return &entry;
        }
    }
    return nullptr;
}

// The word an operation adds to a commission row's key.
std::string_view operationWord(OperationType operation) {
    // The words are parts of string table keys and not texts to show, so they must match the table
    // letter by letter. The operations null and all add nothing, which leaves the stem as the
    // complete key.
    switch (operation) {
    case OperationType::buy: return "BUY";
    case OperationType::short_: return "SHORT";
    case OperationType::sell: return "SELL";
    case OperationType::open: return "OPEN";
    case OperationType::close: return "CLOSE";
    case OperationType::null:
    case OperationType::all: return {};
    }
    return {};
}

// The settlement cycle of a value date basis: -2 immediate, -1 T+0, else T+n.
std::string settlementCycleText(std::int8_t basis) {
    // The two negative values are codes and not day counts. Any other value is printed as a
    // number, so 2 gives "T+2", and 0 gives "T+0" without the string table, unlike -1.
    if (basis == -2) {
        return localized("symbolInfo.immediate");
    }
    if (basis == -1) {
        return localized("symbolInfo.T+0");
    }
    return "T+" + std::to_string(static_cast<int>(basis));
}

// The result is at least 1, also for a value outside the enum, so a coupon step moves forward in
// time. A step of zero months would be stopped by couponStep, which treats an unmoved date as no
// step.
int couponMonths(CouponCycle cycle) {
    switch (cycle) {
    case CouponCycle::cycle1Month: return 1;
    case CouponCycle::cycle3Months: return 3;
    case CouponCycle::cycle6Months: return 6;
    case CouponCycle::cycle1Year: return 12;
    }
    return 1;
}

// Without a time zone argument Qt makes a local time, so the months of the coupon search are
// counted in the calendar of the machine's zone.
QDateTime calendarDate(Date date) { return QDateTime::fromMSecsSinceEpoch(millisecondsSince1970(date)); }

Date dateOf(const QDateTime& date) { return dateFromMilliseconds(date.toMSecsSinceEpoch()); }

// The next coupon step, or none when the calendar cannot move the date.
std::optional<QDateTime> couponStep(const QDateTime& date, int months) {
    // Qt takes the last day of the month when the target month is too short, so a step from the
    // 31st can land on the 30th. An invalid or unmoved date is reported as no step, which ends the
    // loops that call this.
    const QDateTime next = date.addMonths(months);
    if (!next.isValid() || next == date) {
        return std::nullopt;
    }
    return next;
}

template <typename Flag>
void addFlagRow(SymbolInfoTableAdapter& adapter, SymbolInfoRow row, const std::optional<Flag>& flag) {
    // No value means that the symbol carries no such flag, and then the row is left out
    // altogether. The four flags are of different types, hence the template; the text comes from
    // the localizedText overload of each.
    if (!flag) {
        return;
    }
    const auto& item = adapter.row(row);
    setValue(*item, fixedText(localizedText(*flag)));
    adapter.addRow(item, adapter.generalTableGroup);
}

// A warning band's bound: up to 8 decimals; NaN or negative gives "nothing".
std::string boundText(double value) {
    // The addend is far smaller than the eighth decimal, so it matters only for a value a hair
    // below a rounding step or a hair below zero. NaN plus anything stays NaN, so the "nothing"
    // case still works.
    return NumberFormatting::formatAmount(value + 1e-12, 0, 8, std::nullopt, false, std::nullopt, true);
}

// Exactly two decimals and " %".
std::string percentText(double value) {
    return NumberFormatting::formatAmount(value + 1e-12, 2, 2, "%", true);
}

// A lot as text: up to 8 decimals; NaN or a negative lot gives "nothing".
std::string lotText(double value) {
    return NumberFormatting::formatAmount(value, 0, 8, std::nullopt, false, std::nullopt, true);
}

// The largest maximum lot shown: the 64-bit maximum means no limit. Compared
// as integers, since as doubles the two bounds are one number.
constexpr std::int64_t kLargestShownLot = std::numeric_limits<std::int64_t>::max() - 1;

// Zero and negative lots are taken as no limit as well. The test has to come before the conversion
// to double that the lot text needs.
bool shownMaxLot(std::int64_t lot) { return lot >= 1 && lot <= kLargestShownLot; }

// A position limit from 0 up; an entry that sets none holds the 64-bit
// maximum, which is no limit to show either.
bool shownPositionLimit(std::int64_t quantity) { return quantity >= 0 && quantity < RiskPlanEntry::kNoLimit; }

QString capitalisedFirst(const std::string& name) {
    // Goes through QString because upper case is then a matter of characters and not of UTF-8
    // bytes, so a first letter outside ASCII is handled too. The rest of the name stays as it is:
    // "main session" becomes "Main session".
    QString text = QString::fromStdString(name);
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}

// What the schedule of today reads: the session, whether the day is
// shortened, whether it is closed and the periods of the date.
struct TodaysSchedule {
    // Null when there is no instrument or the instrument has no session; both users test it before
    // they read the periods.
    std::shared_ptr<const TradeSession> session;
    bool closed = false;
    bool shortened = false;
};

// Shared by the builder of the schedule and the test whether it is empty, so that both see the day
// alike. Without a holiday today both flags stay false, and since they compare one day type they
// are never true together.
TodaysSchedule todaysSchedule(const Instrument* instrument) {
    TodaysSchedule today;
    today.session = instrument != nullptr ? instrument->tradeSession() : nullptr;
    if (today.session && today.session->currentHoliday) {
        const HolidaysDayType type = today.session->currentHoliday->dayType;
        today.closed = type == HolidaysDayType::notWorking;
        today.shortened = type == HolidaysDayType::shorted;
    }
    return today;
}

} // namespace

SymbolInfoTableAdapter::SymbolInfoTableAdapter(std::vector<std::string> forbidden)
    : forbiddenRows(std::move(forbidden)) {
    // Each group gets its identity once, here, and keeps it through later builds. keepOpenStates
    // depends on that to recognise the copies the table holds. The groups start out open.
    for (TableGroup* group : {&generalTableGroup, &tradeSessionTableGroup, &tradingInfoTableGroup,
                              &rebatesTableGroup, &feesTableGroup, &marginReqTableGroup}) {
        group->identity = nextTableGroupIdentity();
        group->isOpen = true;
    }
}

SymbolInfoTableAdapter::~SymbolInfoTableAdapter() = default;

std::vector<std::string> SymbolInfoTableAdapter::brandingForbiddenRows() {
    return KXBrandingSettings::shared().forbiddenSymbolInfo;
}

// The order matters: the row objects are created from the finished column list. A second call
// would append both columns again and replace the fixed row objects, while groups already handed
// out would go on holding the old ones.
void SymbolInfoTableAdapter::createColumns() {
    const QFont font = Font::face(Font::regularFaceName(), 11);
    auto name = DualRowItem::makeNameColumn(70);
    auto value = DualRowItem::makeValueColumn(100);
    for (const auto& column : {name, value}) {
        column->alignment = Qt::AlignLeft | Qt::AlignVCenter;
        column->font = font;
        columnsDictionary.append(column);
    }
    makeRows();
}

// Labels and tooltips are localised at this moment, so a change of language reaches the fixed rows
// only when they are made again. The slot in rows_ is the raw value of the row's enum constant,
// which is how the builders find it.
void SymbolInfoTableAdapter::makeRows() {
    assertOnMainThread();
    for (const SymbolInfoRowSpec& spec : symbolInfoRowSpecs()) {
        std::optional<std::string> overview;
        if (spec.tooltipKey) {
            overview = localized(*spec.tooltipKey);
        }
        auto line = std::make_shared<DualRow>(localized(spec.labelKey), std::nullopt, std::nullopt,
                                              std::move(overview));
        rows_[static_cast<std::size_t>(spec.row)] = DualRowItem::create(std::move(line), columnsDictionary);
    }
}

bool SymbolInfoTableAdapter::isForbidden(const std::string& key) const {
    // The forbidden entries are string table keys, whereas a fixed row is keyed by its label as
    // shown. The entries are therefore localised before the comparison, and anew on each call, so
    // the result follows the current language.
    return std::any_of(forbiddenRows.begin(), forbiddenRows.end(),
                       [&key](const std::string& entry) { return localized(entry) == key; });
}

// The common gate through which the builders put rows into a group; hidden and forbidden rows stop
// here, so builders need not ask. The delegate is set even for a row that was not added. The
// lifetime object goes along with the raw pointer to this adapter.
void SymbolInfoTableAdapter::addRow(const std::shared_ptr<DualRowItem>& item, TableGroup& group) {
    if (!item || !item->line()) {
        return;
    }
    DualRow& line = *item->line();
    if (!line.hidden && !isForbidden(line.key)) {
        group.objects.push_back(item);
    }
    line.setDelegate(this, lifetime_.get());
}

// updateSymbol gives out copies, so a group that is opened or closed there leaves the adapter's
// own group untouched until this call brings the state back. It has to run before the next build,
// which copies the flag out again. A group that is not in the list, such as one that had no rows,
// keeps its state.
void SymbolInfoTableAdapter::keepOpenStates(const std::vector<TableGroup>& shown) {
    for (TableGroup* group : {&generalTableGroup, &tradeSessionTableGroup, &tradingInfoTableGroup,
                              &rebatesTableGroup, &feesTableGroup, &marginReqTableGroup}) {
        const auto found = std::find_if(shown.begin(), shown.end(), [group](const TableGroup& candidate) {
            return candidate.identity == group->identity;
        });
        if (found != shown.end()) {
            group->isOpen = found->isOpen;
        }
    }
}

// Matches by title because identities are handed out by each adapter anew and mean nothing to a
// saved list. The keys must be the ones the builders use for the group names. Titles are compared
// in the current language, so a state saved in another language finds no match. If a title occurs
// more than once, the last one decides.
void SymbolInfoTableAdapter::restoreOpenStates(const std::vector<TableGroup>& saved) {
    const std::pair<TableGroup*, const char*> titled[] = {
        {&generalTableGroup, "symbolInfo.1.GeneralInfo"},
        {&tradingInfoTableGroup, "symbolInfo.2.TradingInfo"},
        {&marginReqTableGroup, "symbolInfo.3.MarginReg"},
        {&feesTableGroup, "symbolInfo.4.Fees"},
        {&rebatesTableGroup, "symbolInfo.5.Rebates"},
        {&tradeSessionTableGroup, "symbolInfo.6.IndicativeMarketSchedule"},
    };
    for (const auto& [group, key] : titled) {
        const QString title = QString::fromStdString(localized(key));
        for (const TableGroup& kept : saved) {
            // The schedule's title ends in " - " and the day, so equality would fail on the next
            // day. The comparison by beginning lets a state saved yesterday still apply.
            if (kept.name == title ||
                (group == &tradeSessionTableGroup && kept.name.startsWith(title + " - "))) {
                group->isOpen = kept.isOpen;
            }
        }
    }
}

// Prefers the instrument that the cache holds under the same identifier, so the rows follow the
// cache's data. Without a cache, or when it does not know the identifier, the symbol's own
// instrument is used. The result is null only when the symbol has none, and callers treat that as
// nothing to show.
std::shared_ptr<const Instrument> SymbolInfoTableAdapter::currentInstrument(const SymbolInfo& symbol) const {
    const auto& own = symbol.instrument();
    if (!own) {
        return nullptr;
    }
    const auto cache = lookups.dataCache();
    const auto held = cache ? cache->instrumentsDictionary.read([&](const auto& all) {
        const auto found = all.find(own->instrumentID);
        return found == all.end() ? nullptr : found->second;
    })
                            : nullptr;
    return held ? held : own;
}

std::vector<TableGroup> SymbolInfoTableAdapter::updateSymbol(const std::shared_ptr<const SymbolInfo>& symbol,
                                                             const Account& account) {
    // The groups are emptied before the test for a symbol, so that a call without one also drops
    // the rows of the previous symbol. Their names, identities and open flags stay. The main
    // thread is required because rows and groups are shared with the table without a lock.
    assertOnMainThread();
    for (TableGroup* group : {&generalTableGroup, &tradeSessionTableGroup, &tradingInfoTableGroup,
                              &rebatesTableGroup, &feesTableGroup, &marginReqTableGroup}) {
        group->objects.clear();
    }
    std::vector<TableGroup> groups;
    if (!symbol) {
        return groups;
    }
    shownAccountID = account.accountID;
    // Copies the finished group, so the builder must be done with it: a row added to the member
    // group afterwards would not appear in the result. The copy still points to the same row
    // objects.
    const auto keep = [&groups](const TableGroup& group) {
        if (!group.objects.empty()) {
            groups.push_back(group);
        }
    };
    keep(buildGeneralInformationGroup(symbol));
    // The other builders read the instrument, so a symbol without one shows its general
    // information at most.
    if (!symbol->instrument()) {
        return groups;
    }
    keep(buildTradingInformationGroup(symbol, account));
    keep(buildMarginRequirementsGroup(symbol, account));
    keep(buildFeesGroup(symbol, account));
    keep(buildRebatesGroup(symbol, account));
    // A schedule can have rows and still say nothing, when its periods have no length. That is why
    // this group needs a second test and does not go through the helper above.
    const TableGroup& schedule = buildTradingScheduleGroup(symbol);
    if (!schedule.objects.empty() && !isTradingScheduleEmpty(symbol)) {
        groups.push_back(schedule);
    }
    return groups;
}

// ---- General information

TableGroup&
SymbolInfoTableAdapter::buildGeneralInformationGroup(const std::shared_ptr<const SymbolInfo>& symbol) {
    TableGroup& group = generalTableGroup;
    group.name = QString::fromStdString(localized("symbolInfo.1.GeneralInfo"));
    group.updateAttributedTitle();
    // The order of the calls below is the order of the rows on screen. The row object is the one
    // of the previous build, so its text source has to be set anew each time before it is added.
    const auto add = [this, &group](SymbolInfoRow row, TextSource source) {
        const auto& item = rows_[static_cast<std::size_t>(row)];
        setValue(*item, std::move(source));
        addRow(item, group);
    };
    using R = SymbolInfoRow;
    using T = KXInstrumentType;

    add(R::generalSymbol, [symbol]() -> Text { return symbol->fullSymbolName(); });
    // Read now and frozen, because the decision whether the row exists is made from the same
    // value.
    if (const auto description = symbol->overview(); description && !description->empty()) {
        add(R::generalDesctiption, fixedText(*description));
    }
    // From here on the instrument may be the cache's and not the one in the symbol, while contract
    // fields such as dates and strike are still read from the symbol.
    const std::shared_ptr<const Instrument> instrument = currentInstrument(*symbol);
    if (!instrument) {
        return group;
    }
    const T type = instrument->type;
    const std::shared_ptr<const TradeSession> session = instrument->tradeSession();

    add(R::generalTradingExchange, [instrument]() -> Text { return instrument->tradingEx; });
    add(R::generalMarketDataExchange, [instrument]() -> Text { return instrument->marketDataEx; });
    // The closure takes the wording by itself instead of reaching for it through the adapter, so
    // drawing this cell does not depend on the adapter still being there.
    add(R::generalSymbolType, [type, wording = lookups.localization]() -> Text {
        return localizedName(type, wordingOrDefaults(wording));
    });

    if (isContractType(type)) {
        // Without a base instrument there is no row, even if an option knows its underlying
        // contract. With one, the option shows the contract's symbol if it has a contract, and the
        // base instrument's name otherwise.
        if (const auto base = instrument->baseInstrument()) {
            const auto contract = type == T::options ? symbol->underlierContract() : nullptr;
            if (contract) {
                add(R::generalUnderlier, fixedText(contract->symbol()));
            } else {
                add(R::generalUnderlier, [base]() -> Text { return base->name; });
            }
        }
    }
    if (!isOneOf(type,
                 {T::corporate, T::futures, T::cfdFutures, T::indices, T::bond, T::options, T::spteadbet})) {
        add(R::generalDeliveryMethod, [instrument]() -> Text {
            return LocalizationUtils::deliveryMethodText(instrument->deliveryMethodID);
        });
    }

    // Contract dates: the first trade date at the main session's start of
    // its day, the others at its end.
    if (isContractType(type)) {
        // This helper and the next hold the session by reference and may be used during the build
        // only; their results are frozen at once. Without a session the date is shown as it is,
        // not moved to the start or end of the trading day.
        const auto atStart = [&session](std::int64_t date) {
            return mediumDate(session ? session->mainSessionStart(date) : date);
        };
        const auto atEnd = [&session](std::int64_t date) {
            return mediumDate(session ? session->mainSessionEnd(date) : date);
        };
        const SymbolInfo::Fields& fields = symbol->fields();
        // The value -1 marks a date that is not set, and such a row is left out. An unconverted -1
        // would show as a moment just before the start of 1970.
        if (fields.contractMonthDate != -1) {
            add(R::generalContractMonth, fixedText(atEnd(fields.contractMonthDate)));
        }
        if (fields.firstTradeDate != -1) {
            add(R::generalFirstTradeDate, fixedText(atStart(fields.firstTradeDate)));
        }
        // A forward reads its last trade date from the instrument and not from the contract
        // fields, and its row stays with "---" when the date is not set. The other types lose the
        // row in that case.
        if (type == T::forward) {
            const std::int64_t last = instrument->lastTradeDateValue;
            add(R::generalLastTradeDate, fixedText(last == -1 ? std::string("---") : atEnd(last)));
        } else if (fields.lastTradeDate != -1) {
            add(R::generalLastTradeDate, fixedText(atEnd(fields.lastTradeDate)));
        }
        // Options get no notice date row even when the field is filled.
        if (type != T::options && fields.noticeDate != -1) {
            add(R::generalNoticeDate, fixedText(atEnd(fields.noticeDate)));
        }
        if (fields.settlementDate != -1) {
            add(R::generalSettlementDate, fixedText(atEnd(fields.settlementDate)));
        }
    }
    if (type == T::options) {
        add(R::generalStrikePrice, [symbol]() -> Text { return shortestText(symbol->fields().strikePrice); });
    }
    if (instrument->valueDateBasis && type != T::indices) {
        add(R::generalSettlementSystem, fixedText(settlementCycleText(*instrument->valueDateBasis)));
    }

    // Again a forward keeps its row without a date, and the closure then gives "---". For the
    // other types the first half of the test guarantees a date at build time.
    if (isMaturityType(type) && (instrument->maturityDateValue != -1 || type == T::forward)) {
        add(R::generalMaturityDate, [instrument]() -> Text {
            const std::int64_t maturity = instrument->maturityDateValue;
            return maturity == -1 ? std::string("---") : mediumDate(maturity);
        });
    }
    if (isMaturityType(type) && instrument->faceValue) {
        add(R::generalFaceValue, fixedText(std::to_string(*instrument->faceValue)));
    }
    // Evaluated on the spot. The yield is kept per route, so one instrument can show different
    // yields, or none, depending on the route of the symbol.
    const auto yield = [&]() -> std::optional<double> {
        const auto found = instrument->ytmDictionary.find(symbol->symbolID().routeID());
        return found == instrument->ytmDictionary.end() ? std::nullopt : std::optional<double>(found->second);
    }();
    if (type == T::bond) {
        // Two ways of having no rate are told apart: -1.0 removes the row, while an unset rate
        // keeps it with no text. The closure tests again since it reads the instrument at drawing
        // time.
        if (!instrument->couponRateValue || *instrument->couponRateValue != -1.0) {
            add(R::generalCouponRate, [instrument]() -> Text {
                if (!instrument->couponRateValue) {
                    return std::nullopt;
                }
                return rateText(*instrument->couponRateValue);
            });
        }
        add(R::generalCouponCycle, [instrument]() -> Text {
            return LocalizationUtils::couponCycleText(instrument->couponCycleValue);
        });
        if (yield) {
            add(R::generalYTM, fixedText(rateText(*yield)));
        }
        if (instrument->accuredInterest) {
            // The quote asset's name, precision and step, taken now. Without
            // a quote asset: no name, two decimals and their step.
            std::optional<std::string> assetName;
            int precision = 2;
            double step = 0.01;
            const auto cache = lookups.dataCache();
            if (const auto asset = cache ? OperationAssets::quoteAsset(*cache, *instrument) : nullptr) {
                assetName = asset->name;
                precision = asset->precision;
                step = asset->minChange;
            }
            // The closure holds copies of the currency data, so drawing needs no cache. The amount
            // itself is read from the instrument each time, hence the second test before it is
            // dereferenced.
            add(R::generalAccuredInterest, [instrument, assetName, precision, step]() -> Text {
                if (!instrument->accuredInterest) {
                    return std::nullopt;
                }
                return NumberFormatting::formatRoundToStep(*instrument->accuredInterest, 0, precision,
                                                           assetName, false, step);
            });
        }
        if (instrument->issueDate != -1) {
            const Date issued = dateFromMilliseconds(instrument->issueDate);
            // Taken once for both rows, so that the previous and the next payment are neighbours
            // around the same moment.
            const Date current = now();
            add(R::generalPreviousYieldPayment, fixedText(shortDate(previousCouponPaymentDate(
                                                    instrument->couponCycleValue, issued, current))));
            add(R::generalNextYieldPayment,
                fixedText(shortDate(nextCouponPaymentDate(instrument->couponCycleValue, issued, current))));
        }
    }
    if (type == T::tBill && yield) {
        add(R::generalYield, fixedText(rateText(*yield)));
    }
    if (const SharedText& isin = symbol->fields().ISIN; isin && !isin->empty()) {
        add(R::generalISIN, fixedText(*isin));
    }
    if (const auto industry = instrument->industry(); industry && !industry->empty()) {
        add(R::generalIndustry, fixedText(*industry));
    }
    if (const auto sector = instrument->sector(); sector && !sector->empty()) {
        add(R::generalSector, fixedText(*sector));
    }
    if (type == T::options) {
        add(R::generalExerciseStyle,
            [instrument]() -> Text { return localizedName(instrument->exerciseStyle); });
    }
    if (type == T::exchangeTradedFund && !instrument->exp1.empty()) {
        add(R::generalAsset, [instrument]() -> Text { return instrument->exp1; });
    }
    const ExtendedFields& extended = symbol->fields().extendedFields;
    // The helper writes to the general group by name, which is the group being filled here, so
    // these rows simply continue it.
    addFlagRow(*this, R::generalGSMFlag, gsmFlag(extended));
    addFlagRow(*this, R::generalESMFlag, esmFlag(extended));
    addFlagRow(*this, R::generalLongTermASMFlag, longTermASMFlag(extended));
    addFlagRow(*this, R::generalShortTermASMFlag, shortTermASMFlag(extended));
    return group;
}

// Walks from the start in coupon steps and stops before the first one that lies after the moment.
// With a three month cycle and a moment seven months after the start, the steps are 3, 6 and 9
// months and the answer is 6. A payment due exactly at the moment counts as made, and a start
// still ahead is returned as it is.
Date SymbolInfoTableAdapter::previousCouponPaymentDate(CouponCycle cycle, Date start, Date now) {
    const int months = couponMonths(cycle);
    const QDateTime moment = calendarDate(now);
    QDateTime current = calendarDate(start);
    // The limit keeps the loop finite for a start far in the past; with monthly coupons it covers
    // 100 years. When it is reached the last date found is the answer.
    for (int step = 0; step < kMaxCouponSteps; ++step) {
        const auto next = couponStep(current, months);
        if (!next || *next > moment) {
            break;
        }
        current = *next;
    }
    return dateOf(current);
}

// The counterpart of the search above: it takes the first step strictly after the moment, which is
// 9 months in that example. At the exact moment of a payment the other method names that payment
// and this one the following.
Date SymbolInfoTableAdapter::nextCouponPaymentDate(CouponCycle cycle, Date start, Date now) {
    const int months = couponMonths(cycle);
    const QDateTime moment = calendarDate(now);
    QDateTime current = calendarDate(start);
    // Before the start the first payment date shown is the start itself, so no step is taken.
    if (current > moment) {
        return start;
    }
    for (int step = 0; step < kMaxCouponSteps; ++step) {
        const auto next = couponStep(current, months);
        if (!next) {
            break;
        }
        current = *next;
        if (current > moment) {
            break;
        }
    }
    return dateOf(current);
}

// ---- Trading information

SymbolInfoTableAdapter::ChosenEntries SymbolInfoTableAdapter::chooseRiskPlanEntries(const SymbolInfo& symbol,
                                                                                    const Account& account) {
    // The outcome is one of three: a pair, a single entry, or neither. In a pair both pointers are
    // set, and callers dereference them on the strength of the flag alone, so takeBoth may be
    // called only after both have been tested.
    const RiskPlanEntries entries = symbol.riskPlanEntries(account.accountID);
    // An entry of another dynamic type gives null and then counts as absent, like a product that
    // is not in the plan.
    const auto entryOf = [&entries](std::int64_t productType) -> std::shared_ptr<const RiskPlanEntry> {
        const auto found = entries.find(productType);
        return found == entries.end() ? nullptr
                                      : std::dynamic_pointer_cast<const RiskPlanEntry>(found->second);
    };
    const auto intraday = entryOf(rawValue(ProductType::intraday));
    const auto delivery = entryOf(rawValue(ProductType::delivery));
    ChosenEntries chosen;
    const auto takeBoth = [&chosen](const auto& first, const auto& second) {
        chosen.both = true;
        chosen.intraday = first;
        chosen.delivery = second;
    };
    // An option first looks for entries made for its own type and strike. If only the delivery
    // entry fits, that one is chosen alone although an intraday entry exists. If neither fits, the
    // choice goes on below as for any other symbol. Strikes are compared exactly, without a
    // tolerance.
    if (symbol.isOption()) {
        const std::int64_t code = rawValue(symbol.fields().optionType);
        const double strike = symbol.fields().strikePrice;
        const auto matches = [code, strike](const std::shared_ptr<const RiskPlanEntry>& entry) {
            return entry && entry->optionType() == code && entry->strikePrice() == strike;
        };
        const bool first = matches(intraday);
        const bool second = matches(delivery);
        if (first && second) {
            takeBoth(intraday, delivery);
            return chosen;
        }
        if (first || second) {
            chosen.single = first ? intraday : delivery;
            return chosen;
        }
    }
    if (intraday && delivery) {
        takeBoth(intraday, delivery);
        return chosen;
    }
    // One entry: that of the lowest product type.
    if (!entries.empty()) {
        // The cast can give null, so a plan with entries may still end with no entry chosen.
        // Callers test the pointer and not whether the plan was empty.
        chosen.single = std::dynamic_pointer_cast<const RiskPlanEntry>(entries.begin()->second);
    }
    return chosen;
}

TableGroup&
SymbolInfoTableAdapter::buildTradingInformationGroup(const std::shared_ptr<const SymbolInfo>& symbol,
                                                     const Account& account) {
    TableGroup& group = tradingInfoTableGroup;
    using R = SymbolInfoRow;
    using T = KXInstrumentType;
    const auto add = [this, &group](SymbolInfoRow row, TextSource source) {
        const auto& item = rows_[static_cast<std::size_t>(row)];
        setValue(*item, std::move(source));
        addRow(item, group);
    };
    // A row of its own per product type, named by the product's label and
    // the fixed row's label (which is then its key too).
    const auto addProductRow = [this, &group](const std::string& product, SymbolInfoRow fixed,
                                              TextSource source) {
        // Index and raw value agree because the specifications stand in declaration order.
        const SymbolInfoRowSpec& spec = symbolInfoRowSpecs()[static_cast<std::size_t>(fixed)];
        std::optional<std::string> overview;
        if (spec.tooltipKey) {
            overview = localized(*spec.tooltipKey);
        }
        // A new object is needed here because the fixed row is one object and could show one
        // product's value only. It borrows the label and the tooltip and puts the product's name
        // in front.
        auto line = std::make_shared<DualRow>(product + " " + localized(spec.labelKey), std::nullopt,
                                              std::nullopt, std::move(overview));
        auto item = DualRowItem::create(std::move(line), columnsDictionary);
        setValue(*item, std::move(source));
        addRow(item, group);
    };

    const ChosenEntries entries = chooseRiskPlanEntries(*symbol, account);
    const auto& status = rows_[static_cast<std::size_t>(R::tradingInfoTradingStatus)];
    // Asks the symbol each time the cell is drawn, so the status can change without a new build.
    // This row needs no instrument and is the whole group when there is none.
    setValue(*status, [symbol]() -> Text { return SymbolInfoTexts::tradingStatusText(*symbol); });
    group.name = QString::fromStdString(localized("symbolInfo.2.TradingInfo"));
    group.updateAttributedTitle();
    addRow(status, group);

    const std::shared_ptr<const Instrument> instrument = currentInstrument(*symbol);
    if (!instrument) {
        return group;
    }
    const T type = instrument->type;
    const std::string deliveryLabel = localized(isOneOf(type, {T::futures, T::cfdFutures, T::options})
                                                    ? "symbolInfo.ProductType.carryForward"
                                                    : "symbolInfo.ProductType.delivery");
    const std::string intradayLabel = localized("symbolInfo.ProductType.intraday");
    const std::shared_ptr<const TradeSession> session = instrument->tradeSession();
    const bool routeTrades = symbol->route() && symbol->route()->allowsTrading();
    // The stricter of two conditions. Operations, lots and short positions need it; the delivery
    // status and the price limits ask for a trading route alone.
    const bool gate = type != T::indices && routeTrades;

    if (gate) {
        // What the order road lets this account do: the session status of the
        // instrument under the account's rules.
        const AccountTradingRules rules = account.tradingRules();
        add(R::tradingInfoAllowedOperations, fixedText(allowedOperationsText(*symbol, rules)));
        // When the mode allows no trading the list stays empty without asking for order types, and
        // orderTypesText turns that into the refusal.
        const std::vector<OrderType> types = symbol->tradingMode() != TradeMode::notAllowed
                                                 ? symbol->availableOrderTypes(rules)
                                                 : std::vector<OrderType>();
        add(R::tradingInfoAllowedOrderTypes, fixedText(orderTypesText(types)));
        // A single general entry says nothing about a product, so it gets no row. For a pair the
        // two raw values are added into one number, which productTypeText receives in place of a
        // single product. Without an entry the row stays and has no text.
        if (!entries.single || entries.single->productType != rawValue(ProductType::general)) {
            std::optional<std::int64_t> product;
            if (entries.both) {
                product = entries.intraday->productType + entries.delivery->productType;
            } else if (entries.single) {
                product = entries.single->productType;
            }
            add(R::tradingInfoProductType, [product, type]() -> Text {
                if (!product) {
                    return std::nullopt;
                }
                return LocalizationUtils::productTypeText(*product, type);
            });
        }
    }
    if (isOneOf(type, {T::futures, T::cfdFutures, T::forward, T::spot}) && routeTrades) {
        add(R::tradingInfoDeliveryStatus,
            [symbol]() -> Text { return SymbolInfoTexts::deliveryStatusText(*symbol); });
    }

    if (session) {
        // The symbol's own session name comes first, then the instrument's, then that of the
        // current period. If none is found the row is still added, with no text.
        std::optional<std::string> sessionName;
        if (const SharedText& own = symbol->fields().exchangeSessionName; own) {
            sessionName = *own;
        } else if (instrument->exchangeSessionName) {
            sessionName = *instrument->exchangeSessionName;
        } else if (session->currentTradeSessionPeriod && !session->currentTradeSessionPeriod->name.empty()) {
            // Without an exchange's name: the period of the schedule in force.
            sessionName = session->currentTradeSessionPeriod->name;
        }
        if (sessionName) {
            sessionName = capitalisedFirst(*sessionName).toStdString();
        }
        add(R::tradingInfoCurrentSession, fixedText(sessionName));
        if (type != T::indices) {
            // Fetches the session anew on each draw, so the answer follows a block that begins or
            // ends while the table is open. No session reads as not blocked.
            add(R::tradingInfoTradingBlockedOnSession, [instrument]() -> Text {
                const auto current = instrument->tradeSession();
                return LocalizationUtils::boolText(current && current->isBlockTrading);
            });
        }
        // The date is put into words once, in the application's common time zone, and the cell
        // joins it with the holiday's name in the form "date (name)".
        if (const auto holiday = session->nextHoliday) {
            const std::string date = FormatType::stringFromDateCurrentLocale(
                FormatType::globalTimeZone(),
                FormatType::dateFromComponents(holiday->expYear, holiday->expMonth, holiday->expDay));
            add(R::tradingInfoNextHoliday,
                [date, holiday]() -> Text { return date + " (" + holiday->name + ")"; });
        }
    }

    // A forward is quoted in its second currency when it has one.
    const std::string& currency =
        type == T::forward && !instrument->exp2.empty() ? instrument->exp2 : instrument->exp1;
    if (!currency.empty()) {
        add(R::tradingInfoQuotingCurrency, [instrument]() -> Text { return instrument->exp2; });
    }
    // Contract types, spot and crypto have a lot size row only when they are quoted by lot size.
    // The tick cost test further down is the other side of this: there the same quoting type takes
    // the tick cost away.
    const bool lotSized = !(isContractType(type) || type == T::spot || type == T::crypto) ||
                          instrument->quotingType == InstrumentQuotingType::lotSize;
    if (lotSized && !isOneOf(type, {T::spteadbet, T::indices}) && symbol->lotSize()) {
        std::string text = symbol->lotSize()->description();
        // For currency pairs the size gets its currency, so a lot of 1000 in a pair with EUR first
        // reads "1000 EUR".
        if (type == T::forex && !instrument->exp1.empty()) {
            text += " " + instrument->exp1;
        }
        add(R::tradingInfoLotSize, fixedText(text));
    }

    if (gate && entries.single) {
        const auto& entry = entries.single;
        add(R::tradingInfoMinimalLot, fixedText(lotText(entry->minimalLotForSymbol(*symbol))));
        // The test is made on the integer and the conversion to double follows, since near the
        // 64-bit maximum doubles can no longer tell a large lot from no limit.
        if (const std::int64_t lot = entry->maxLotForSymbol(*symbol); shownMaxLot(lot)) {
            add(R::tradingInfoMaximumLot, fixedText(lotText(static_cast<double>(lot))));
        }
        if (shownPositionLimit(entry->maxPositionQtyPerSymbol)) {
            add(R::tradingInfoMaxPositionQty,
                [entry]() -> Text { return std::to_string(entry->maxPositionQtyPerSymbol); });
        }
    } else if (gate && entries.both) {
        // The position limit names the delivery product "delivery" for every type.
        const std::string positionDelivery = localized("symbolInfo.ProductType.delivery");
        // The labels are pointers to strings of this function, which outlive the loops. Sources
        // that are stored must not hold them; the rows get the composed name instead.
        struct Product {
            std::shared_ptr<const RiskPlanEntry> entry;
            const std::string* label;
            const std::string* positionLabel;
        };
        const Product products[] = {{entries.intraday, &intradayLabel, &intradayLabel},
                                    {entries.delivery, &deliveryLabel, &positionDelivery}};
        // Three loops instead of one keep equal quantities together: both minimal lots, then the
        // maximum lots, then the position limits. Each product is tested for itself, so a limit
        // may show for one of them only.
        for (const Product& product : products) {
            addProductRow(*product.label, R::tradingInfoMinimalLot,
                          fixedText(lotText(product.entry->minimalLotForSymbol(*symbol))));
        }
        for (const Product& product : products) {
            if (const std::int64_t lot = product.entry->maxLotForSymbol(*symbol); shownMaxLot(lot)) {
                addProductRow(*product.label, R::tradingInfoMaximumLot,
                              fixedText(lotText(static_cast<double>(lot))));
            }
        }
        for (const Product& product : products) {
            if (shownPositionLimit(product.entry->maxPositionQtyPerSymbol)) {
                addProductRow(*product.positionLabel, R::tradingInfoMaxPositionQty,
                              [entry = product.entry]() -> Text {
                                  return std::to_string(entry->maxPositionQtyPerSymbol);
                              });
            }
        }
    }
    if (gate && symbol->lotStep()) {
        add(R::tradingInfoLotStep, fixedText(symbol->lotStep()->description()));
    }
    // Price limits, warnings, short positions and ticks follow only with a
    // limit measure.
    const auto measure = symbol->fields().priceLimitMeasure;
    // Leaving here also skips the broker indicator, overnight trading and exchange field rows
    // further down, not just the price rows.
    if (!measure) {
        return group;
    }
    addLimitRows(*symbol, account, *measure, routeTrades, group);
    addWarningRows(*instrument, group);

    // Short positions: the entry's flag, and with a daily amount for shorts
    // whether any is left.
    const auto shortable = [&instrument](const RiskPlanEntry& entry) {
        // The daily amount can only take the permission away. With the flag set and an amount of 0
        // the answer is no, with NaN, meaning that no amount is given, the flag stands, and
        // without the flag the amount is not looked at.
        const bool flag = entry.isShortable();
        if (flag && !std::isnan(instrument->dailyAvalilableForShort)) {
            return instrument->dailyAvalilableForShort > 0;
        }
        return flag;
    };
    if (gate) {
        if (entries.both) {
            addProductRow(intradayLabel, R::tradingInfoAllowShortPositions,
                          fixedText(LocalizationUtils::boolText(shortable(*entries.intraday))));
            addProductRow(deliveryLabel, R::tradingInfoAllowShortPositions,
                          fixedText(LocalizationUtils::boolText(shortable(*entries.delivery))));
        } else {
            // Without an entry the row stays with no text, so an unknown answer is not shown as a
            // refusal.
            add(R::tradingInfoAllowShortPositions,
                entries.single ? fixedText(LocalizationUtils::boolText(shortable(*entries.single)))
                               : fixedText(std::nullopt));
        }
    }
    const ExtendedFields& extended = symbol->fields().extendedFields;
    if (gate) {
        const auto indicator = externalFieldText(extended, InstrumentExternalFieldType::etbIndicator);
        // The indicator is shown only when the field is filled and the symbol's route is in the
        // list that goes with it.
        if (indicator && isEtbRoute(*symbol)) {
            add(R::tradingInfoEtbIndicator, fixedText(*indicator));
        }
    }
    const bool withTickCosts = (isContractType(type) || isOneOf(type, {T::spteadbet, T::spot, T::crypto})) &&
                               instrument->quotingType != InstrumentQuotingType::lotSize;
    addTickRows(symbol, withTickCosts, group);
    // A pair of entries shows no such row, because the two may differ and the row has no product
    // in its name.
    if (entries.single && entries.single->allowOvernightTrading) {
        add(R::tradingInfoAllowOvernightTrading,
            fixedText(LocalizationUtils::boolText(*entries.single->allowOvernightTrading)));
    }
    const std::pair<SymbolInfoRow, InstrumentExternalFieldType> exchangeFields[] = {
        {R::tradingInfoExtFieldTradingUnit, InstrumentExternalFieldType::tradingUnit},
        {R::tradingInfoExtFieldPriceQuoteUnit, InstrumentExternalFieldType::priceQuoteUnit},
        {R::tradingInfoExtFieldDelivaryUnit, InstrumentExternalFieldType::deliveryUnit},
        {R::tradingInfoExtFieldLotSize, InstrumentExternalFieldType::lotSize},
        {R::tradingInfoExtFieldTenderPeriodStartDate, InstrumentExternalFieldType::tenderPeriodStartDate},
        {R::tradingInfoExtFieldTenderPeriodEndDate, InstrumentExternalFieldType::tenderPeriodEndDate},
    };
    // Independent of route and product: a row appears when the exchange supplied the field, in the
    // order of the list above.
    for (const auto& [row, field] : exchangeFields) {
        if (const auto text = externalFieldText(extended, field)) {
            add(row, fixedText(*text));
        }
    }
    return group;
}

// Reads a list of route numbers separated by commas. For "7,12" and route 12 the first piece gives
// 7 and the second matches. Without the field the answer is no.
bool SymbolInfoTableAdapter::isEtbRoute(const SymbolInfo& symbol) {
    const auto routes =
        externalFieldText(symbol.fields().extendedFields, InstrumentExternalFieldType::etbTradeRouteId);
    if (!routes) {
        return false;
    }
    const std::int32_t routeID = symbol.symbolID().routeID();
    std::string_view rest(*routes);
    while (true) {
        const std::size_t comma = rest.find(',');
        const std::string_view piece = rest.substr(0, comma);
        std::int32_t value = -1;
        // A piece has to be a number to its last character. A blank or a letter in it stops
        // std::from_chars early and the value is put back to -1; an empty piece or a number too
        // large for 32 bits leaves the -1 it began with.
        if (std::from_chars(piece.data(), piece.data() + piece.size(), value).ptr !=
            piece.data() + piece.size()) {
            value = -1;
        }
        if (value == routeID) {
            return true;
        }
        // No comma means that this was the last piece. The test has to come before the cut below,
        // which would otherwise compute a length from npos.
        if (comma == std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(comma + 1);
    }
}

void SymbolInfoTableAdapter::addLimitRows(const SymbolInfo& symbol, const Account& account,
                                          PriceLimitMeasure measure, bool routeTrades, TableGroup& group) {
    // One snapshot serves both limits, so they start from the same reference price. That is the
    // previous close, or the opening price when there is no close; without a quote it stays NaN.
    const QuoteSnapshot quote = symbol.quote();
    double reference = quote ? quote->prevClosePrice(account.accountID) : kNaN;
    if (std::isnan(reference) && quote) {
        reference = quote->openPrice(account.accountID);
    }
    // Turns a bound into a price as the measure demands. Two measures hold prices already. For a
    // percent change a reference of 200 and a bound of 10 give 220 and 180. For an offset the
    // symbol shifts the reference up or down by the bound. NaN stands for a limit that cannot be
    // worked out.
    const auto computed = [&](const std::optional<double>& bound, bool high) {
        using M = PriceLimitMeasure;
        switch (measure) {
        case M::exchangeLimits:
        case M::validationOnFrontEnds: return bound.value_or(kNaN);
        case M::percentChangeFromPrevClosePrice:
            if (!bound || std::isnan(reference)) {
                return kNaN;
            }
            return high ? reference * (1 + *bound / 100) : reference * (1 - *bound / 100);
        case M::offsetFromPrevClosePrice:
            if (!bound || std::isnan(reference)) {
                return kNaN;
            }
            return symbol.shiftPrice(reference, high ? *bound : -*bound);
        default: return kNaN;
        }
    };
    const std::pair<SymbolInfoRow, bool> limits[] = {{SymbolInfoRow::tradingInfoHighLimit, true},
                                                     {SymbolInfoRow::tradingInfoLowLimit, false}};
    for (const auto& [row, high] : limits) {
        const std::optional<double> bound = high ? symbol.priceHighLimit() : symbol.priceLowLimit();
        // Two cases look different on screen: without a bound there is no row at all, while a
        // bound that lacks its reference price gives a row that says "nothing".
        if (!bound || std::isnan(*bound) || !routeTrades) {
            continue;
        }
        const double limit = computed(bound, high);
        const auto& item = rows_[static_cast<std::size_t>(row)];
        if (std::isnan(limit)) {
            setValue(*item, fixedText(localized("nothing")));
        } else {
            // The number at the decimals of the tick group that holds it.
            const int precision = symbol.pricePrecision(limit);
            setValue(*item, fixedText(NumberFormatting::formatLocalized(precision, precision, limit)));
        }
        addRow(item, group);
    }
}

// Makes a further line under a row that spreads over several ranges. It is a separate object built
// from the first row's line, so changing its texts leaves the first row alone. Without a label the
// name cell is drawn empty, which makes the lines read as one block.
std::shared_ptr<DualRowItem> SymbolInfoTableAdapter::continuationRow(const DualRowItem& first,
                                                                     bool labelled) {
    auto line = std::make_shared<DualRow>(DualRow::copying(first.line().get()));
    auto item = DualRowItem::create(std::move(line), columnsDictionary);
    if (!labelled) {
        item->name()->setFormatterString([]() -> Text { return std::string(); });
        item->name()->isNeedUpdate = true;
    }
    return item;
}

// Puts two texts into one row, the range and its value, and sets the width share that goes with
// them. When a fixed row is used this way the second text stays in it after the build, so the code
// that shows a single value in such a row has to reset it.
void SymbolInfoTableAdapter::addRangeRow(const std::shared_ptr<DualRowItem>& item, std::string range,
                                         std::string second, TableGroup& group) {
    setValue(*item, fixedText(std::move(range)));
    item->line()->alternativeValue = std::move(second);
    item->line()->alternativeWidthPercent = 35;
    addRow(item, group);
}

// Shows how far a price may move from the last price before a warning. Each band begins at its own
// bound and ends where the next begins, so the bands must be in rising order. Bounds of 0 and 100
// give "0 <= last < 100" and a second line from 100 to infinity.
void SymbolInfoTableAdapter::addWarningRows(const Instrument& instrument, TableGroup& group) {
    const auto& bands = instrument.warningForChangeFromLastPriceGroups;
    if (!bands || bands->empty()) {
        return;
    }
    const std::string last = localized("symbolInfo.warning.last");
    const auto& highRow = rows_[static_cast<std::size_t>(SymbolInfoRow::tradingInfoHighLimitWarn)];
    const auto& lowRow = rows_[static_cast<std::size_t>(SymbolInfoRow::tradingInfoLowLimitWarn)];
    const bool several = bands->size() > 1;
    std::vector<std::pair<std::shared_ptr<DualRowItem>, std::pair<std::string, std::string>>> highs;
    std::vector<std::pair<std::shared_ptr<DualRowItem>, std::pair<std::string, std::string>>> lows;
    for (std::size_t index = 0; index < bands->size(); ++index) {
        const auto& band = (*bands)[index];
        const std::string upper =
            index + 1 < bands->size() ? boundText((*bands)[index + 1].lastPriceRange) : infinitySymbol;
        const std::string range = boundText(band.lastPriceRange) + " <= " + last + " < " + upper;
        const std::string percent = percentText(band.lastChangePercent);
        // With several bands the first takes the fixed row, which carries the label, and the
        // others follow without one. A single band leaves the fixed row aside and gets a copy with
        // its label.
        const bool fixed = several && index == 0;
        highs.push_back({fixed ? highRow : continuationRow(*highRow, !several), {range, "+" + percent}});
        lows.push_back({fixed ? lowRow : continuationRow(*lowRow, !several), {range, "-" + percent}});
    }
    // The rows were collected in two lists first so that the block of upper warnings is complete
    // before the lower ones begin.
    for (auto* rows : {&highs, &lows}) {
        for (auto& [item, texts] : *rows) {
            addRangeRow(item, std::move(texts.first), std::move(texts.second), group);
        }
    }
}

void SymbolInfoTableAdapter::addTickRows(const std::shared_ptr<const SymbolInfo>& symbol, bool withTickCosts,
                                         TableGroup& group) {
    const auto& costRow = rows_[static_cast<std::size_t>(SymbolInfoRow::tradingInfoTickCost)];
    const auto& sizeRow = rows_[static_cast<std::size_t>(SymbolInfoRow::tradingInfoTickSize)];
    const std::vector<VariableTickGroup>& ticks = symbol->variableTickSizes();
    // With fewer than two groups no range is needed, and the value is read from the default group
    // whenever the cell is drawn. With more, the texts below are frozen at build time.
    if (ticks.size() < 2) {
        const auto tickValue = [symbol](bool cost) -> TextSource {
            return [symbol, cost]() -> Text {
                const auto& tick = symbol->defaultTickGroup();
                // Without a default group the value is NaN, and its text is left to the number
                // formatting.
                const double value = !tick ? kNaN : (cost ? tick->tickCost() : tick->tickSize());
                return NumberFormatting::formatUpToNineDecimals(value);
            };
        };
        for (const auto& [item, cost] : {std::pair{costRow, true}, std::pair{sizeRow, false}}) {
            if (cost && !withTickCosts) {
                continue;
            }
            setValue(*item, tickValue(cost));
            // The same row object may have shown a range for the previous symbol. Its second text
            // would otherwise still stand beside the single value.
            item->line()->alternativeValue.reset();
            addRow(item, group);
        }
        return;
    }
    const std::string price = localized("symbolInfo.Price");
    // Costs come before sizes, as in the short form above. Types without a tick cost skip that
    // block.
    for (const bool cost : {true, false}) {
        if (cost && !withTickCosts) {
            continue;
        }
        const auto& first = cost ? costRow : sizeRow;
        for (std::size_t index = 0; index < ticks.size(); ++index) {
            const VariableTickGroup& tick = ticks[index];
            // A group reaches up to the lower limit of the next, and the last one is open. Limits
            // of 0 and 10 give "0.0 <= Price < 10.0" and then a line from "10.0" up, with the
            // decimals that shortestText always writes for fixed numbers.
            const std::string upper =
                index + 1 < ticks.size() ? shortestText(ticks[index + 1].lowLimit()) : infinitySymbol;
            const std::string range = shortestText(tick.lowLimit()) + " <= " + price + " < " + upper;
            addRangeRow(index == 0 ? first : continuationRow(*first, false), range,
                        NumberFormatting::formatUpToNineDecimals(cost ? tick.tickCost() : tick.tickSize()),
                        group);
        }
    }
}

// ---- Margin requirements

TableGroup&
SymbolInfoTableAdapter::buildMarginRequirementsGroup(const std::shared_ptr<const SymbolInfo>& symbol,
                                                     const Account& account) {
    TableGroup& group = marginReqTableGroup;
    group.name = QString::fromStdString(localized("symbolInfo.3.MarginReg"));
    group.updateAttributedTitle();
    // The flag tells whether the shared row is already in this build's group. It must be cleared
    // before the first addMarginRows call, or from the second build on the row would be missing.
    sharedMarginRowAdded_ = false;
    if (!symbol || !currentInstrument(*symbol)) {
        return group;
    }
    const ChosenEntries entries = chooseRiskPlanEntries(*symbol, account);
    // A pair writes its rows one after the other, intraday first, with the product's name in them.
    // The leverage rows of the chosen entries follow after the margin rows.
    if (entries.both) {
        addMarginRows(entries.intraday, symbol, account, true);
        addMarginRows(entries.delivery, symbol, account, true);
    } else if (entries.single) {
        addMarginRows(entries.single, symbol, account, false);
    }
    for (const auto& item : makeLeverageRows(*symbol, entries)) {
        addRow(item, group);
    }
    return group;
}

void SymbolInfoTableAdapter::addMarginRows(const std::shared_ptr<const RiskPlanEntry>& entry,
                                           const std::shared_ptr<const SymbolInfo>& symbol,
                                           const Account& account, bool bothProducts) {
    using M = InstrumentMarginType;
    // Also covers an entry or a symbol that is null, before either is read below.
    const std::shared_ptr<const Instrument> instrument =
        entry && symbol ? currentInstrument(*symbol) : nullptr;
    if (!instrument) {
        return;
    }
    const M type = entry->marginType();
    // For these two cases the entry gives no margin rows, not even the dash. Leverage rows are
    // made elsewhere and are not affected.
    if (type == M::priceBasedMultipleCoef || instrument->deliveryMethodID == DeliveryMethod::physically) {
        return;
    }
    TableGroup& group = marginReqTableGroup;
    const auto& shared = rows_[static_cast<std::size_t>(SymbolInfoRow::marginInfoMarginReq)];
    // The shared row is one object, so it may enter the group once per build. When both entries of
    // a pair have no margin, for example, the second call finds the flag set and does nothing.
    const auto addShared = [this, &shared, &group](TextSource source) {
        if (sharedMarginRowAdded_) {
            return;
        }
        setValue(*shared, std::move(source));
        addRow(shared, group);
        sharedMarginRowAdded_ = true;
    };
    // Tested before the coefficients and the route, so the dash appears even for an entry without
    // coefficients or on a route that does not trade.
    if (type == M::none) {
        addShared(fixedText(std::string("-")));
        return;
    }
    // An option prefers the coefficients of the contract's own plan entry when there is one. The
    // margin type, product and flags are still read from the outer entry.
    const std::vector<MarginCoefficient>& coefficients = symbol->isOption() && entry->contractRiskPlanEntry
                                                             ? entry->contractRiskPlanEntry->marginCoeficients
                                                             : entry->marginCoeficients;
    const bool routeTrades = symbol->route() && symbol->route()->allowsTrading();
    if (coefficients.empty() || symbol->isIndex() || !routeTrades) {
        return;
    }
    const bool tiered = isTieredMargin(type);
    // The list is known to hold something at this point, so reading one coefficient for the types
    // without tiers is within bounds.
    const std::size_t used = tiered ? coefficients.size() : 1;
    const std::int64_t product = entry->productType;
    const bool namedProduct =
        product == rawValue(ProductType::intraday) || product == rawValue(ProductType::delivery);
    const std::string productLabel = product == rawValue(ProductType::intraday)
                                         ? localized("symbolInfo.ProductType.intraday")
                                         : deliveryProductLabel(instrument->type);
    // Qt sets this pointer to null when the lifetime object goes. Rows are shared and may be drawn
    // after the adapter is gone, so the closures look at it before they call a method.
    const QPointer<QObject> alive(lifetime_.get());
    const bool option = symbol->isOption();

    for (std::size_t index = 0; index < used; ++index) {
        const MarginCoefficient coefficient = coefficients[index];
        // Only a real choice of tiers is numbered; one lone coefficient gets no prefix. Numbering
        // starts at 1.
        const std::string tier = tiered && coefficients.size() > 1
                                     ? formatted("symbolInfo.MarginTier", std::to_string(index + 1) + " ")
                                     : std::string();
        // A row of this build: keyed by its composed name, shown after the tier.
        const auto addNew = [this, &group, &tier](const std::string& composed, const std::string& tooltipKey,
                                                  TextSource source) {
            // The key is set without the tier, so forbidding a row hides it on each tier, while
            // the visible name carries the prefix.
            auto line =
                std::make_shared<DualRow>(composed, std::nullopt, std::nullopt, localized(tooltipKey));
            line->name = tier + composed;
            line->prefixName = tier;
            auto item = DualRowItem::create(std::move(line), columnsDictionary);
            setValue(*item, std::move(source));
            addRow(item, group);
        };
        const auto labelled = [&productLabel](const char* key) {
            return productLabel + " " + localized(key);
        };
        // The three numbers are fixed now, but the text is put together when the cell is drawn, so
        // a currency name that reaches the cache later is still found.
        const auto figures = [this, alive, entry, symbol](std::array<double, 3> numbers) -> TextSource {
            return [this, alive, entry, symbol, numbers]() -> Text {
                if (!alive) {
                    return std::nullopt;
                }
                return marginValueText(*entry, *symbol, numbers[0], numbers[1], numbers[2]);
            };
        };
        const auto reading = [&figures, &coefficient](const MarginTriple& triple) {
            return figures({coefficient.*triple[0], coefficient.*triple[1], coefficient.*triple[2]});
        };

        // These types have a text instead of figures, and it is the same for each coefficient. The
        // method therefore returns after one row and does not go on to the next tier.
        if (type == M::fullyPaid || type == M::stocksPrePaid || type == M::derivativesRiskModule) {
            const std::string text = type == M::derivativesRiskModule ? localized("symbolInfo.PTRM") : "100%";
            if (!bothProducts) {
                addShared(fixedText(text));
                return;
            }
            if (namedProduct) {
                addNew(labelled("symbolInfo.Margin"), "symbolInfo.MarginBuy.descr", fixedText(text));
                return;
            }
        }

        const bool longShort = entry->useLongShortMargin();
        const bool overnight = entry->useOvernightMargin();
        if (!longShort && !overnight) {
            std::array<double, 3> numbers{coefficient.initMarginCallSize, coefficient.warnMarginCallSize,
                                          coefficient.holdMarginCallSize};
            // Here the levels come from the account and replace the coefficient's sizes, in the
            // same order of initial, warning and maintenance.
            if (type == M::KXS_ACC) {
                numbers = {account.tradingLevel, account.warningLevel, account.stopOutLevel};
            } else if (type == M::longOptionsFullyPaid) {
                // For an option this ends as "100% / 0% / 0%", since marginValueText turns the
                // factors into percents.
                numbers = {option ? 1.0 : 0.0, 0.0, 0.0};
            }
            if (bothProducts) {
                if (namedProduct) {
                    addNew(labelled("symbolInfo.Margin"), "symbolInfo.MarginBuy.descr", figures(numbers));
                }
            } else if (tiered) {
                addNew(localized("symbolInfo.Margin"), "symbolInfo.MarginBuy.descr", figures(numbers));
            } else {
                addShared(figures(numbers));
            }
        } else if (!longShort) {
            // From here the entry's two flags decide the split: by time of day, by side, or by
            // both with four rows. The product's name goes into the split by side only. Plain
            // sizes always stand for the day and the buying side.
            addNew(localized("symbolInfo.MarginDay"), "symbolInfo.MarginDay.descr", reading(kPlainMargin));
            addNew(localized("symbolInfo.MarginOvernight"), "symbolInfo.MarginOvernight.descr",
                   reading(kOvernightMargin));
        } else if (!overnight) {
            if (!bothProducts) {
                addNew(localized("symbolInfo.MarginBuy"), "symbolInfo.MarginBuy.descr",
                       reading(kPlainMargin));
                addNew(localized("symbolInfo.MarginSell"), "symbolInfo.MarginSell.descr",
                       reading(kShortMargin));
            } else if (namedProduct) {
                addNew(labelled("symbolInfo.MarginBuy"), "symbolInfo.MarginBuy.descr", reading(kPlainMargin));
                addNew(labelled("symbolInfo.MarginSell"), "symbolInfo.MarginSell.descr",
                       reading(kShortMargin));
            }
        } else {
            addNew(localized("symbolInfo.MarginDayBuy"), "symbolInfo.MarginDayBuy.descr",
                   reading(kPlainMargin));
            addNew(localized("symbolInfo.MarginDaySell"), "symbolInfo.MarginDaySell.descr",
                   reading(kShortMargin));
            addNew(localized("symbolInfo.MarginOvernightBuy"), "symbolInfo.MarginOvernightBuy.descr",
                   reading(kOvernightMargin));
            addNew(localized("symbolInfo.MarginOvernightSell"), "symbolInfo.MarginOvernightSell.descr",
                   reading(kOvernightShortMargin));
        }
    }
}

// Joins three figures to "10% / 8% / 5%", for example from the factors 0.1, 0.08 and 0.05.
// Instrument and currency are looked up here, at drawing time.
std::string SymbolInfoTableAdapter::marginValueText(const RiskPlanEntry& entry, const SymbolInfo& symbol,
                                                    double first, double second, double third) const {
    using M = InstrumentMarginType;
    const std::shared_ptr<const Instrument> instrument = currentInstrument(symbol);
    const std::string exp1 = instrument ? instrument->exp1 : std::string();
    const std::string exp2 = instrument ? instrument->exp2 : std::string();
    std::array<double, 3> numbers{first, second, third};
    // None: percents.
    std::optional<std::string> currency;
    switch (entry.marginType()) {
    case M::fixedCCYValue:
    case M::KXS_ACC: currency = exp2; break;
    case M::fixedCustomCCYValue: {
        const std::optional<std::int32_t>& chosen = entry.marginCCY;
        // Negative values are codes: -2, like no value at all, means the instrument's second
        // currency and -1 its first. Any other number is looked up in the cache. An unknown asset
        // gives an empty name, which still counts as a currency, so the figures do not turn into
        // percents.
        if (!chosen || *chosen == -2) {
            currency = exp2;
        } else if (*chosen == -1) {
            currency = exp1;
        } else {
            const auto cache = lookups.dataCache();
            const auto asset = cache ? cache->assetTypeDictionary.valueForKey(*chosen) : std::nullopt;
            currency = asset ? asset->name : std::string();
        }
        break;
    }
    // Here the second and third numbers are shares of the first: 50, 0.8 and 0.5 give "50% / 40% /
    // 25%". The first is already in percent and is not multiplied by 100.
    case M::setlemen: numbers = {first, first * second, first * third}; break;
    default: numbers = {first * 100, second * 100, third * 100}; break;
    }
    std::array<std::string, 3> texts;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        texts[index] = NumberFormatting::formatUpToNineDecimals(numbers[index]) +
                       (currency ? " " + *currency : std::string("%"));
    }
    // Compares the finished texts and not the numbers, so three values that look the same after
    // rounding are written once.
    if (texts[0] == texts[1] && texts[1] == texts[2]) {
        return texts[0];
    }
    return texts[0] + " / " + texts[1] + " / " + texts[2];
}

std::vector<std::shared_ptr<DualRowItem>>
SymbolInfoTableAdapter::makeLeverageRows(const SymbolInfo& symbol, const ChosenEntries& entries) const {
    std::vector<std::shared_ptr<DualRowItem>> rows;
    if (entries.both && entries.intraday) {
        appendLeverageRows(entries.intraday->marginLeverages, entries.intraday->productType, symbol, rows);
    }
    // For a pair this is the delivery entry, after the intraday one above; otherwise it is the
    // single entry, which may be null and then adds nothing.
    if (const auto& next = entries.both ? entries.delivery : entries.single) {
        appendLeverageRows(next->marginLeverages, next->productType, symbol, rows);
    }
    return rows;
}

void SymbolInfoTableAdapter::appendLeverageRows(const std::vector<MarginLeverage>& leverages,
                                                std::int64_t productType, const SymbolInfo& symbol,
                                                std::vector<std::shared_ptr<DualRowItem>>& rows) const {
    const std::shared_ptr<const Instrument> instrument = currentInstrument(symbol);
    if (leverages.empty() || !instrument) {
        return;
    }
    // Only the intraday and the delivery product name their rows.
    const bool named =
        productType == rawValue(ProductType::intraday) || productType == rawValue(ProductType::delivery);
    const std::string label =
        named ? LocalizationUtils::productTypeText(productType, instrument->type) + " " : std::string();
    const bool multiple = instrument->tradingPositionType == TradingPositionType::multiplePosition;
    // Numbers appear only when there will really be more than one row, since the loop below ends
    // after the first for other position types.
    const bool numbered = leverages.size() >= 2 && multiple;
    for (std::size_t index = 0; index < leverages.size(); ++index) {
        std::string name = label + localized("symbolInfo.Margin.Leverage");
        if (numbered) {
            name += " " + std::to_string(index + 1);
        }
        auto line = std::make_shared<DualRow>(std::move(name), std::nullopt, std::nullopt,
                                              localized("symbolInfo.Margin.Leverage.descr"));
        auto item = DualRowItem::create(std::move(line), columnsDictionary);
        setValue(*item, fixedText(formatted("panel.newOrderEntry.leverage.value",
                                            std::to_string(leverages[index].leverageShort))));
        rows.push_back(std::move(item));
        // Other position types take one leverage only.
        if (!multiple) {
            break;
        }
    }
}

// ---- Fees

TableGroup& SymbolInfoTableAdapter::buildFeesGroup(const std::shared_ptr<const SymbolInfo>& symbol,
                                                   const Account& account) {
    TableGroup& group = feesTableGroup;
    group.name = QString::fromStdString(localized("symbolInfo.4.Fees"));
    group.updateAttributedTitle();
    // The warning names the account whose fees are shown. The group is reused between builds, so
    // the other branch has to take an earlier warning away.
    if (!accountLinkActive && accountsDifferInPlans()) {
        group.infoStr = QString::fromStdString(formatted("symbolInfo.fees.info.warning", account.name));
    } else {
        group.infoStr.reset();
    }
    const std::shared_ptr<const Instrument> instrument = symbol ? currentInstrument(*symbol) : nullptr;
    if (!instrument) {
        return group;
    }
    using K = KXCommissionType;
    using O = OperationType;
    const auto add = [this, &group](SymbolInfoRow row, TextSource source) {
        const auto& item = rows_[static_cast<std::size_t>(row)];
        setValue(*item, std::move(source));
        item->line()->alternativeValue.reset();
        item->line()->alternativeWidthPercent = 50;
        addRow(item, group);
    };
    const std::shared_ptr<const CommissionBox> box = commissions ? commissions() : nullptr;
    const bool routeTrades = symbol->route() && symbol->route()->allowsTrading();
    // Commissions and swaps need an instrument that is traded on this route. Custody, the interest
    // on short positions and the historical swaps come after this block and do not depend on it.
    if (!symbol->isIndex() && routeTrades) {
        const std::vector<CommissionModule> modules =
            box ? box->commissionModules(account.commissionPlanID, instrument->instrumentID,
                                         instrument->instrumentGroupID)
                : std::vector<CommissionModule>();
        // A short description on the first module replaces the commission rows of all modules;
        // only the swaps below are still listed. Blank text does not count as a description.
        if (!modules.empty() && !isBlank(modules.front().shortDescription)) {
            const std::string& description = *modules.front().shortDescription;
            auto line = std::make_shared<DualRow>(localized("symbolInfo.ShortCommissionInfo"), std::nullopt,
                                                  std::nullopt, description);
            auto item = DualRowItem::create(std::move(line), columnsDictionary);
            setValue(*item, fixedText(description));
            addRow(item, group);
        } else {
            for (const CommissionModule& module : modules) {
                if (module.typeID == K::eod) {
                    continue;
                }
                const std::string currency = assetName(module.assetID, instrument.get());
                const K kind = module.typeID;
                // These kinds have no row for short sales. The second list lacks percentWithMinPD,
                // so that kind does get a short row when it is also split into opening and
                // closing.
                const bool noShort = isOneOf(
                    kind, {K::perFill, K::orderVolumePercent, K::percentWithMinPD, K::optionExercise});
                const bool noShortOpen =
                    isOneOf(kind, {K::perFill, K::orderVolumePercent, K::optionExercise});
                // Each pair becomes one row, or one block of ranges, in this order. The first
                // value says which side is charged, the second whether a position is opened or
                // closed. With both splits the list is buy, sell and short on opening, then buy
                // and sell on closing; there is no short on closing.
                std::vector<std::pair<O, O>> pairs;
                if (module.hasBuySellShort && module.hasOpenClose) {
                    pairs = {{O::buy, O::open}, {O::sell, O::open}};
                    if (!noShortOpen) {
                        pairs.emplace_back(O::short_, O::open);
                    }
                    pairs.insert(pairs.end(), {{O::buy, O::close}, {O::sell, O::close}});
                } else if (module.hasBuySellShort) {
                    pairs = {{O::buy, O::null}, {O::sell, O::null}};
                    if (!noShort) {
                        pairs.emplace_back(O::short_, O::null);
                    }
                } else if (module.hasOpenClose) {
                    pairs = {{O::all, O::open}, {O::all, O::close}};
                } else {
                    pairs = {{O::all, O::null}};
                }
                for (const auto& [first, second] : pairs) {
                    addCommissionRows(module, first, second, currency, group);
                }
            }
        }
        const std::string serverCurrency = account.rules.serverCurrency;
        const std::pair<SymbolInfoRow, std::optional<double>> swaps[] = {
            {SymbolInfoRow::feeInfoSwapBuy, instrument->swapBuy},
            {SymbolInfoRow::feeInfoSwapSell, instrument->swapSell}};
        for (const auto& [row, swap] : swaps) {
            // A swap of zero is treated like none and gets no row.
            if (!swap || *swap == 0) {
                continue;
            }
            const QPointer<QObject> alive(lifetime_.get());
            // The text needs the adapter's cache for the currency, hence the lifetime test. The
            // value and the server currency are copies from the time of the build.
            add(row, [this, alive, instrument, value = *swap, serverCurrency]() -> Text {
                if (!alive) {
                    return std::nullopt;
                }
                return swapText(value, *instrument, serverCurrency);
            });
        }
    }

    // Plan number 0 means that the account has no custody plan. A fee of zero gives no row either,
    // tested before rounding, so a small fee can still show as 0.
    if (account.custodialPlanID != 0 && box) {
        const std::optional<CustodialGroup> custody =
            box->custodialGroup(account.custodialPlanID, instrument->instrumentID,
                                static_cast<std::int32_t>(instrument->instrumentGroupID));
        if (custody && custody->fee != 0) {
            add(SymbolInfoRow::feeInfoCustody, [custody = *custody]() -> Text {
                // Whole basis points, exact halves to the even neighbour.
                const double rounded = std::nearbyint(custody.fee);
                return NumberFormatting::formatAmount(rounded, 0, 0) + " " +
                       std::string(unitSuffix(custody.measureType));
            });
        }
    }
    // NaN marks an instrument without this interest; a rate of zero is shown.
    if (!std::isnan(instrument->shortPositionInterest)) {
        add(SymbolInfoRow::feeShortPositionInterest,
            [instrument]() -> Text { return rateText(instrument->shortPositionInterest); });
    }
    const ExtendedFields& extended = symbol->fields().extendedFields;
    const std::string points = localized("symbolInfo.points");
    const std::pair<SymbolInfoRow, InstrumentExternalFieldType> historical[] = {
        {SymbolInfoRow::feeInfoLatestHistoricalLongSwap, InstrumentExternalFieldType::latestHistrLongSwap},
        {SymbolInfoRow::feeInfoLatestHistoricalShortSwap, InstrumentExternalFieldType::latestHistrShortSwap}};
    for (const auto& [row, field] : historical) {
        if (const auto text = externalFieldText(extended, field)) {
            add(row, fixedText(*text + " " + points));
        }
    }
    if (const auto text = externalFieldText(extended, InstrumentExternalFieldType::histrSwapLastUpdated)) {
        add(SymbolInfoRow::feeInfoHistoricalSwapLastUpdatedOn, fixedText(*text));
    }
    return group;
}

std::optional<std::string> SymbolInfoTableAdapter::swapText(double value, const Instrument& instrument,
                                                            const std::string& serverCurrency) const {
    switch (instrument.swapMeasure) {
    case SwapMeasureType::currency: {
        const auto cache = lookups.dataCache();
        const auto asset = cache ? cache->assetTypeNamed(serverCurrency) : nullptr;
        // Without the asset there is neither a symbol nor a precision to write the amount with, so
        // the cell gets no text. It is looked up on each draw, so the text can appear once the
        // cache has the asset.
        if (!asset) {
            return std::nullopt;
        }
        return asset->formattedText(value, CurrencySymbolFormat::short_, true);
    }
    case SwapMeasureType::percent: return NumberFormatting::formatAmount(value, 0, 8, "%", true);
    case SwapMeasureType::ticks:
        return NumberFormatting::formatAmount(value, 0, 8, localized("general.trading.pips"), true);
    }
    return std::nullopt;
}

// Gives a commission row its name, key and tooltip from one composed key. The word for opening or
// closing comes before that for the side: a commission per lot for buying on opening has the key
// "symbolInfo.PerLotOPENBUY", and its tooltip the same key with ".descr". The fixed row serves as
// a template and is not changed.
std::shared_ptr<DualRow> SymbolInfoTableAdapter::makeCommissionRow(KXCommissionType kind,
                                                                   bool hasBuySellShort,
                                                                   OperationType operation, bool hasOpenClose,
                                                                   OperationType secondOperation) const {
    const CommissionKind* found = commissionKind(kind);
    // An unknown kind gives a row of empty texts and not null, so the caller can build an item
    // from it without a test.
    if (found == nullptr) {
        return std::make_shared<DualRow>(std::string(), std::string(), std::string(), std::string());
    }
    const auto& fixed = rows_[static_cast<std::size_t>(found->row)];
    auto line = std::make_shared<DualRow>(DualRow::copying(fixed->line().get()));
    std::string key(found->key);
    if (hasOpenClose) {
        key += operationWord(secondOperation);
    }
    if (hasBuySellShort) {
        key += operationWord(operation);
    }
    line->name = localized(key);
    line->overview = localized(key + ".descr");
    // Moved last, since the name and the tooltip above are still made from it.
    line->key = std::move(key);
    return line;
}

void SymbolInfoTableAdapter::addCommissionRows(const CommissionModule& module, OperationType operation,
                                               OperationType secondOperation, const std::string& currency,
                                               TableGroup& group) {
    using O = OperationType;
    // With no intervals there is nothing to show, and the single range built after the loop would
    // wrongly claim a price of zero.
    if (module.intervals.empty()) {
        return;
    }
    auto item = DualRowItem::create(makeCommissionRow(module.typeID, module.hasBuySellShort, operation,
                                                      module.hasOpenClose, secondOperation),
                                    columnsDictionary);
    struct Range {
        std::int64_t from;
        std::int64_t to;
        double value;
    };
    // Neighbouring intervals with the same price are merged. Prices of 2 up to 100, 2 up to 500
    // and 1 beyond give two ranges, 0 to 500 at 2 and from 500 on at 1. The first range is always
    // written from 0.
    std::vector<Range> ranges;
    std::int64_t start = 0;
    std::int64_t end = 0;
    double previous = 0;
    double shortSum = 0;
    bool first = true;
    for (const CommissionInterval& interval : module.intervals) {
        // The price is a sum: the part charged to all, the part of the side and the part for
        // opening or closing. With 1, 0.5 and 0.25 for buying on opening the row shows 1.75.
        double value = interval.allPrice;
        switch (operation) {
        case O::buy: value += interval.buyPrice; break;
        case O::sell: value += interval.sellPrice; break;
        case O::short_:
            value += interval.shortPrice;
            shortSum += interval.shortPrice;
            break;
        default: break;
        }
        if (secondOperation == O::open) {
            value += interval.openPrice;
        } else if (secondOperation == O::close) {
            value += interval.closePrice;
        }
        // A change of price closes the range so far and starts one at this interval. The flag
        // keeps the first interval from being compared with the initial zero, which would create
        // an empty range.
        if (!first && value != previous) {
            ranges.push_back({start, end, previous});
            start = interval.from;
        }
        first = false;
        end = interval.to;
        previous = value;
    }
    // The last range is still open when the loop ends. Adding it here also means that the list is
    // never empty when its front is read below.
    ranges.push_back({start, end, previous});
    // No short-on-open row when no interval charges shorts.
    if (operation == O::short_ && secondOperation == O::open && shortSum == 0) {
        return;
    }
    const std::string unit =
        module.paymentType == CommissionPaymentType::volumePercent ? std::string(" %") : " " + currency;
    // One price for any amount needs no range, so it stands alone in the row.
    if (ranges.size() == 1) {
        setValue(*item, fixedText(shortestText(ranges.front().value) + unit));
        addRow(item, group);
        return;
    }
    for (std::size_t index = 0; index < ranges.size(); ++index) {
        const Range& range = ranges[index];
        addRangeRow(index == 0 ? item : continuationRow(*item, false), amountRangeText(range.from, range.to),
                    shortestText(range.value) + unit, group);
    }
}

std::string SymbolInfoTableAdapter::amountRangeText(std::int64_t from, std::int64_t to) const {
    // The upper end is excluded, which lets one range begin where the previous one ends. The value
    // -1 stands for no upper end and is written as infinity.
    return std::to_string(from) + " <= " + localized("symbolInfo.Amount") + " < " +
           (to == -1 ? infinitySymbol : std::to_string(to));
}

bool SymbolInfoTableAdapter::accountsDifferInPlans() const {
    const std::shared_ptr<DataCache> cache = lookups.dataCache();
    if (!cache) {
        return false;
    }
    std::vector<std::shared_ptr<const Account>> accounts = cache->accountsDictionary.allValues();
    // Null entries have to go before the count and before the first account is dereferenced.
    accounts.erase(std::remove(accounts.begin(), accounts.end(), nullptr), accounts.end());
    if (accounts.size() < 2) {
        return false;
    }
    const Account& first = *accounts.front();
    // Comparing with the first account is enough: if none differs from it, none differs from
    // another.
    return std::any_of(accounts.begin(), accounts.end(),
                       [&first](const std::shared_ptr<const Account>& account) {
                           return account->spreadPlanID != first.spreadPlanID ||
                                  account->commissionPlanID != first.commissionPlanID;
                       });
}

std::string SymbolInfoTableAdapter::assetName(std::int64_t assetID, const Instrument* instrument) const {
    // The two negative identifiers stand for no asset of the cache and give an empty name, as does
    // an asset the cache does not hold. The callers then write a value without a currency.
    if (instrument == nullptr || assetID == -1 || assetID == -2) {
        return {};
    }
    const std::shared_ptr<DataCache> cache = lookups.dataCache();
    const auto asset = cache ? cache->assetTypeDictionary.valueForKey(assetID) : std::nullopt;
    return asset ? asset->name : std::string();
}

// ---- Rebates

TableGroup& SymbolInfoTableAdapter::buildRebatesGroup(const std::shared_ptr<const SymbolInfo>& symbol,
                                                      const Account& account) {
    TableGroup& group = rebatesTableGroup;
    group.name = QString::fromStdString(localized("symbolInfo.5.Rebates"));
    group.updateAttributedTitle();
    const std::shared_ptr<const Instrument> instrument = symbol ? currentInstrument(*symbol) : nullptr;
    const std::shared_ptr<const CommissionBox> box = commissions ? commissions() : nullptr;
    if (!instrument || !box) {
        return group;
    }
    const std::vector<CommissionEntry> entries =
        box->rebateEntries(account.commissionPlanID, instrument->instrumentID, instrument->instrumentGroupID);
    const bool routeTrades = symbol->route() && symbol->route()->allowsTrading();
    if (symbol->isIndex() || !routeTrades) {
        return group;
    }
    using A = AccountOperationType;
    for (const CommissionEntry& entry : entries) {
        const std::string currency = assetName(entry.assetID, instrument.get());
        const bool adding = entry.type == A::ACC_OP_ADD_LIQUIDITY_REBATE;
        // The plan's other operation types are passed over; only adding and removing liquidity
        // have rows here.
        if (!adding && entry.type != A::ACC_OP_REMOVE_LIQUIDITY_REBATE) {
            continue;
        }
        for (const Commission& commission : entry.commissions) {
            // Rows exist for rebates per lot and per volume. Another commission type leaves this
            // empty and is skipped, as is a commission without values.
            std::optional<SymbolInfoRow> row;
            if (commission.commissionType == KXCommissionType::perLot) {
                row = adding ? SymbolInfoRow::rebatesAddLiquidityRebatePerLot
                             : SymbolInfoRow::rebatesRemoveLiquidityRebatePerLot;
            } else if (commission.commissionType == KXCommissionType::percent) {
                row = adding ? SymbolInfoRow::rebatesAddLiquidityRebatePerVolume
                             : SymbolInfoRow::rebatesRemoveLiquidityRebatePerVolume;
            }
            if (!row || commission.values.empty()) {
                continue;
            }
            const auto& fixed = rows_[static_cast<std::size_t>(*row)];
            const std::string unit = commission.commissionPaymentType == CommissionPaymentType::volumePercent
                                         ? std::string(" %")
                                         : " " + currency;
            const auto& values = commission.values;
            // A single value is shown without a range. It is stored as a negative charge, so -0.5
            // appears as 0.5, and a zero rebate is not worth a row.
            if (values.size() == 1) {
                if (values.front().value == 0) {
                    continue;
                }
                setValue(*fixed, fixedText(shortestText(-values.front().value) + unit));
                // The fixed row may have carried a range and a narrower width in the build before,
                // so both are put back to the form with one value.
                fixed->line()->alternativeValue.reset();
                fixed->line()->alternativeWidthPercent = 50;
                addRow(fixed, group);
                continue;
            }
            // Unlike commissions, the steps are not merged when neighbours pay the same, and a
            // step that pays nothing keeps its line so that the ranges have no gap.
            for (std::size_t index = 0; index < values.size(); ++index) {
                const CommissionValueGroup& tier = values[index];
                // A rebate is stored as a negative charge; a zero stays unsigned.
                const double paid = tier.value == 0 ? 0.0 : -tier.value;
                addRangeRow(index == 0 ? fixed : continuationRow(*fixed, false),
                            amountRangeText(tier.fromAmount, tier.toAmount), shortestText(paid) + unit,
                            group);
            }
        }
    }
    return group;
}

// ---- Trading schedule

TableGroup&
SymbolInfoTableAdapter::buildTradingScheduleGroup(const std::shared_ptr<const SymbolInfo>& symbol) {
    TableGroup& group = tradeSessionTableGroup;
    // One moment serves the title and the choice of periods, so a build around midnight does not
    // mix two days.
    const Date current = now();
    group.name = QString::fromStdString(localized("symbolInfo.6.IndicativeMarketSchedule"));
    group.updateAttributedTitle();
    const std::string today = FormatType::stringFromDate(
        current, FormatType::DateFormat::ddEEEE, std::nullopt, FormatType::Style::none,
        FormatType::Style::none, FormatType::currentLocale());
    group.name += QStringLiteral(" - ") + QString::fromStdString(today);
    // The formatted title is made from the name, so it has to be renewed after the day has been
    // added.
    group.updateAttributedTitle();

    const auto instrument = symbol ? currentInstrument(*symbol) : nullptr;
    const TodaysSchedule schedule = todaysSchedule(instrument.get());
    // On a closed day the group keeps its title but has no rows, and updateSymbol then leaves it
    // out.
    if (!schedule.session || schedule.closed) {
        return group;
    }
    const TradeSession& session = *schedule.session;
    const std::int64_t moment = millisecondsSince1970(current);
    for (const auto& period : session.periodsForDate(moment)) {
        // The period times are offsets, so without the beginning of the day they cannot be turned
        // into clock times and no row is made.
        if (!period || !session.beginDayTime) {
            continue;
        }
        const TradeSessionPeriodTime time = period->periodTime(schedule.shortened, moment);
        // Both ends are milliseconds counted from the beginning of the trading day. An offset of
        // 34200000 is nine and a half hours after it. On a shortened day the period gives other
        // offsets, which is why the flag is passed above.
        const std::int64_t start = *session.beginDayTime + time.beginInterval;
        const std::int64_t end = *session.beginDayTime + time.endInterval;
        auto line = std::make_shared<DualRow>(capitalisedFirst(period->name).toStdString(), std::nullopt,
                                              std::nullopt, std::string());
        auto item = DualRowItem::create(std::move(line), columnsDictionary);
        const std::string text = FormatType::shortTimeString(dateFromMilliseconds(start)) + " - " +
                                 FormatType::shortTimeString(dateFromMilliseconds(end));
        setValue(*item, fixedText(text));
        addRow(item, group);
    }
    return group;
}

// Tells whether the schedule has at least one period with a length. The builder adds a row for a
// period that begins and ends at once, so a group full of such rows would look like a schedule
// without this test. No session, or no beginning of the day, counts as empty.
bool SymbolInfoTableAdapter::isTradingScheduleEmpty(const std::shared_ptr<const SymbolInfo>& symbol) const {
    const auto instrument = symbol ? currentInstrument(*symbol) : nullptr;
    const TodaysSchedule schedule = todaysSchedule(instrument.get());
    if (!schedule.session || !schedule.session->beginDayTime) {
        return true;
    }
    const std::int64_t moment = millisecondsSince1970(now());
    for (const auto& period : schedule.session->periodsForDate(moment)) {
        if (!period) {
            continue;
        }
        const TradeSessionPeriodTime time = period->periodTime(schedule.shortened, moment);
        // One period with different ends settles the question, so the rest need not be read.
        if (time.beginInterval != time.endInterval) {
            return false;
        }
    }
    return true;
}

} // namespace quantelo
