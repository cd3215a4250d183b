#include "info/symbolinfo/SymbolInfoTableAdapter.h"

#include "accounts/Account.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "controls/views/Font.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/InstrumentDirectory.h"
#include "instruments/Quote.h"
#include "instruments/Route.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolInfoTexts.h"
#include "instruments/TradeSession.h"
#include "instruments/TradeSessionHoliday.h"
#include "instruments/TradeSessionPeriod.h"
#include "messages/InstrumentExternalFieldEnums.h"
#include "platform/QueueAffinity.h"
#include "protocol/LocalizationUtils.h"
#include "protocol/OptionEnums.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/DualRowItem.h"
#include "theme/branding/KXBrandingSettings.h"
#include "trading/OperationAssets.h"
#include "trading/RiskPlanEntry.h"

#include <QDateTime>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace quantelo {

namespace {

using Text = std::optional<std::string>;
using TextSource = std::function<Text()>;

// How many coupon steps a payment date search takes at most.
constexpr int kMaxCouponSteps = 1200;

bool isOneOf(KXInstrumentType type, std::initializer_list<KXInstrumentType> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

bool isContractType(KXInstrumentType type) {
    using T = KXInstrumentType;
    return isOneOf(type, {T::futures, T::cfdFutures, T::options, T::forward});
}

bool isMaturityType(KXInstrumentType type) {
    using T = KXInstrumentType;
    return isOneOf(type, {T::bond, T::tBill, T::spot, T::forward, T::corporate});
}

// The value cell writes the source's text whenever the table draws it.
void setValue(DualRowItem& item, TextSource source) {
    item.value()->setFormatterString(std::move(source));
    item.value()->isNeedUpdate = true;
}

TextSource fixedText(Text text) {
    return [text = std::move(text)] { return text; };
}

std::string mediumDate(std::int64_t milliseconds) {
    return FormatType::mediumDateString(dateFromMilliseconds(milliseconds));
}

std::string shortDate(Date date) {
    return FormatType::stringFromDateCurrentLocale(FormatType::globalTimeZone(), date);
}

// 2 to 4 fraction digits and " %": 5.25 %, 3.10 %, 5.1235 %.
std::string rateText(double rate) { return NumberFormatting::formatAmount(rate + 1e-12, 2, 4, "%", true); }

// The shortest text that reads back as the number, with a point, no grouping
// and at least one fraction digit unless in exponent form: 150.0, 0.25, 1e-05.
std::string shortestText(double value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, written.ptr);
    if (text.find_first_of(".eEn") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// The settlement cycle of a value date basis: -2 immediate, -1 T+0, else T+n.
std::string settlementCycleText(std::int8_t basis) {
    if (basis == -2) {
        return localized("symbolInfo.immediate");
    }
    if (basis == -1) {
        return localized("symbolInfo.T+0");
    }
    return "T+" + std::to_string(static_cast<int>(basis));
}

int couponMonths(CouponCycle cycle) {
    switch (cycle) {
    case CouponCycle::cycle1Month: return 1;
    case CouponCycle::cycle3Months: return 3;
    case CouponCycle::cycle6Months: return 6;
    case CouponCycle::cycle1Year: return 12;
    }
    return 1;
}

QDateTime calendarDate(Date date) { return QDateTime::fromMSecsSinceEpoch(millisecondsSince1970(date)); }

Date dateOf(const QDateTime& date) { return dateFromMilliseconds(date.toMSecsSinceEpoch()); }

// The next coupon step, or none when the calendar cannot move the date.
std::optional<QDateTime> couponStep(const QDateTime& date, int months) {
    const QDateTime next = date.addMonths(months);
    if (!next.isValid() || next == date) {
        return std::nullopt;
    }
    return next;
}

template <typename Flag>
void addFlagRow(SymbolInfoTableAdapter& adapter, SymbolInfoRow row, const std::optional<Flag>& flag) {
    if (!flag) {
        return;
    }
    const auto& item = adapter.row(row);
    setValue(*item, fixedText(localizedText(*flag)));
    adapter.addRow(item, adapter.generalTableGroup);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A warning band's bound: up to 8 decimals; NaN or negative gives "nothing".
std::string boundText(double value) {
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

bool shownMaxLot(std::int64_t lot) { return lot >= 1 && lot <= kLargestShownLot; }

QString capitalisedFirst(const std::string& name) {
    QString text = QString::fromStdString(name);
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}

// What the schedule of today reads: the session, whether the day is
// shortened, whether it is closed and the periods of the date.
struct TodaysSchedule {
    std::shared_ptr<const TradeSession> session;
    bool closed = false;
    bool shortened = false;
};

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
    return std::any_of(forbiddenRows.begin(), forbiddenRows.end(),
                       [&key](const std::string& entry) { return localized(entry) == key; });
}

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
            if (kept.name == title ||
                (group == &tradeSessionTableGroup && kept.name.startsWith(title + " - "))) {
                group->isOpen = kept.isOpen;
            }
        }
    }
}

std::shared_ptr<const Instrument> SymbolInfoTableAdapter::currentInstrument(const SymbolInfo& symbol) {
    const auto& own = symbol.instrument();
    if (!own) {
        return nullptr;
    }
    const auto held = InstrumentDirectory::installed()->instrument(own->instrumentID);
    return held ? held : own;
}

std::vector<TableGroup> SymbolInfoTableAdapter::updateSymbol(const std::shared_ptr<const SymbolInfo>& symbol,
                                                             const Account& account) {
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
    const auto keep = [&groups](const TableGroup& group) {
        if (!group.objects.empty()) {
            groups.push_back(group);
        }
    };
    keep(buildGeneralInformationGroup(symbol));
    if (!symbol->instrument()) {
        return groups;
    }
    keep(buildTradingInformationGroup(symbol, account));
    keep(buildMarginRequirementsGroup(symbol, account));
    keep(buildFeesGroup(symbol, account));
    keep(buildRebatesGroup(symbol, account));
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
    const auto add = [this, &group](SymbolInfoRow row, TextSource source) {
        const auto& item = rows_[static_cast<std::size_t>(row)];
        setValue(*item, std::move(source));
        addRow(item, group);
    };
    using R = SymbolInfoRow;
    using T = KXInstrumentType;

    add(R::generalSymbol, [symbol]() -> Text { return symbol->fullSymbolName(); });
    if (const auto description = symbol->overview(); description && !description->empty()) {
        add(R::generalDesctiption, fixedText(*description));
    }
    const std::shared_ptr<const Instrument> instrument = currentInstrument(*symbol);
    if (!instrument) {
        return group;
    }
    const T type = instrument->type;
    const std::shared_ptr<const TradeSession> session = instrument->tradeSession();

    add(R::generalTradingExchange, [instrument]() -> Text { return instrument->tradingEx; });
    add(R::generalMarketDataExchange, [instrument]() -> Text { return instrument->marketDataEx; });
    add(R::generalSymbolType, [type]() -> Text { return localizedName(type); });

    if (isContractType(type)) {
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
        const auto atStart = [&session](std::int64_t date) {
            return mediumDate(session ? session->mainSessionStart(date) : date);
        };
        const auto atEnd = [&session](std::int64_t date) {
            return mediumDate(session ? session->mainSessionEnd(date) : date);
        };
        const SymbolInfo::Fields& fields = symbol->fields();
        if (fields.contractMonthDate != -1) {
            add(R::generalContractMonth, fixedText(atEnd(fields.contractMonthDate)));
        }
        if (fields.firstTradeDate != -1) {
            add(R::generalFirstTradeDate, fixedText(atStart(fields.firstTradeDate)));
        }
        if (type == T::forward) {
            const std::int64_t last = instrument->lastTradeDateValue;
            add(R::generalLastTradeDate, fixedText(last == -1 ? std::string("---") : atEnd(last)));
        } else if (fields.lastTradeDate != -1) {
            add(R::generalLastTradeDate, fixedText(atEnd(fields.lastTradeDate)));
        }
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

    if (isMaturityType(type) && (instrument->maturityDateValue != -1 || type == T::forward)) {
        add(R::generalMaturityDate, [instrument]() -> Text {
            const std::int64_t maturity = instrument->maturityDateValue;
            return maturity == -1 ? std::string("---") : mediumDate(maturity);
        });
    }
    if (isMaturityType(type) && instrument->faceValue) {
        add(R::generalFaceValue, fixedText(std::to_string(*instrument->faceValue)));
    }
    const auto yield = [&]() -> std::optional<double> {
        const auto found = instrument->ytmDictionary.find(symbol->symbolID().routeID());
        return found == instrument->ytmDictionary.end() ? std::nullopt : std::optional<double>(found->second);
    }();
    if (type == T::bond) {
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
    addFlagRow(*this, R::generalGSMFlag, gsmFlag(extended));
    addFlagRow(*this, R::generalESMFlag, esmFlag(extended));
    addFlagRow(*this, R::generalLongTermASMFlag, longTermASMFlag(extended));
    addFlagRow(*this, R::generalShortTermASMFlag, shortTermASMFlag(extended));
    return group;
}

Date SymbolInfoTableAdapter::previousCouponPaymentDate(CouponCycle cycle, Date start, Date now) {
    const int months = couponMonths(cycle);
    const QDateTime moment = calendarDate(now);
    QDateTime current = calendarDate(start);
    for (int step = 0; step < kMaxCouponSteps; ++step) {
        const auto next = couponStep(current, months);
        if (!next || *next > moment) {
            break;
        }
        current = *next;
    }
    return dateOf(current);
}

Date SymbolInfoTableAdapter::nextCouponPaymentDate(CouponCycle cycle, Date start, Date now) {
    const int months = couponMonths(cycle);
    const QDateTime moment = calendarDate(now);
    QDateTime current = calendarDate(start);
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
    const RiskPlanEntries entries = symbol.riskPlanEntries(account.accountID);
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
        const SymbolInfoRowSpec& spec = symbolInfoRowSpecs()[static_cast<std::size_t>(fixed)];
        std::optional<std::string> overview;
        if (spec.tooltipKey) {
            overview = localized(*spec.tooltipKey);
        }
        auto line = std::make_shared<DualRow>(product + " " + localized(spec.labelKey), std::nullopt,
                                              std::nullopt, std::move(overview));
        auto item = DualRowItem::create(std::move(line), columnsDictionary);
        setValue(*item, std::move(source));
        addRow(item, group);
    };

    const ChosenEntries entries = chooseRiskPlanEntries(*symbol, account);
    const auto& status = rows_[static_cast<std::size_t>(R::tradingInfoTradingStatus)];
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
    const bool hasPeriod = session && session->currentTradeSessionPeriod;
    const bool routeTrades = symbol->route() && symbol->route()->allowsTrading();
    const bool gate = type != T::indices && routeTrades;

    if (gate) {
        if (const std::string operations =
                SymbolInfoTexts::allowedOperationsSummary(*symbol, symbol->tradingMode());
            !operations.empty()) {
            add(R::tradingInfoAllowedOperations, fixedText(operations));
        }
        const std::string orderTypes = SymbolInfoTexts::allowedOrderTypesText(*symbol);
        const bool typesApply =
            !orderTypes.empty() && symbol->tradingMode() != TradeMode::notAllowed && hasPeriod;
        add(R::tradingInfoAllowedOrderTypes,
            fixedText(typesApply ? orderTypes : localized("watchlist.allowedOperations.notAllow")));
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
        std::optional<std::string> sessionName;
        if (const SharedText& own = symbol->fields().exchangeSessionName; own) {
            sessionName = *own;
        } else if (instrument->exchangeSessionName) {
            sessionName = *instrument->exchangeSessionName;
        }
        if (sessionName) {
            sessionName = capitalisedFirst(*sessionName).toStdString();
        }
        add(R::tradingInfoCurrentSession, fixedText(sessionName));
        if (type != T::indices) {
            add(R::tradingInfoTradingBlockedOnSession, [instrument]() -> Text {
                const auto current = instrument->tradeSession();
                return LocalizationUtils::boolText(current && current->isBlockTrading);
            });
        }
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
    const bool lotSized = !(isContractType(type) || type == T::spot || type == T::crypto) ||
                          instrument->quotingType == InstrumentQuotingType::lotSize;
    if (lotSized && !isOneOf(type, {T::spteadbet, T::indices}) && symbol->lotSize()) {
        std::string text = symbol->lotSize()->description();
        if (type == T::forex && !instrument->exp1.empty()) {
            text += " " + instrument->exp1;
        }
        add(R::tradingInfoLotSize, fixedText(text));
    }

    if (gate && entries.single) {
        const auto& entry = entries.single;
        add(R::tradingInfoMinimalLot, fixedText(lotText(entry->minimalLotForSymbol(*symbol))));
        if (const std::int64_t lot = entry->maxLotForSymbol(*symbol); shownMaxLot(lot)) {
            add(R::tradingInfoMaximumLot, fixedText(lotText(static_cast<double>(lot))));
        }
        if (entry->maxPositionQtyPerSymbol >= 0) {
            add(R::tradingInfoMaxPositionQty,
                [entry]() -> Text { return std::to_string(entry->maxPositionQtyPerSymbol); });
        }
    } else if (gate && entries.both) {
        // The position limit names the delivery product "delivery" for every type.
        const std::string positionDelivery = localized("symbolInfo.ProductType.delivery");
        struct Product {
            std::shared_ptr<const RiskPlanEntry> entry;
            const std::string* label;
            const std::string* positionLabel;
        };
        const Product products[] = {{entries.intraday, &intradayLabel, &intradayLabel},
                                    {entries.delivery, &deliveryLabel, &positionDelivery}};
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
            if (product.entry->maxPositionQtyPerSymbol >= 0) {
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
    if (!measure) {
        return group;
    }
    addLimitRows(*symbol, account, *measure, routeTrades, group);
    addWarningRows(*instrument, group);

    // Short positions: the entry's flag, and with a daily amount for shorts
    // whether any is left.
    const auto shortable = [&instrument](const RiskPlanEntry& entry) {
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
            add(R::tradingInfoAllowShortPositions,
                entries.single ? fixedText(LocalizationUtils::boolText(shortable(*entries.single)))
                               : fixedText(std::nullopt));
        }
    }
    const ExtendedFields& extended = symbol->fields().extendedFields;
    if (gate) {
        const auto indicator = externalFieldText(extended, InstrumentExternalFieldType::etbIndicator);
        if (indicator && isEtbRoute(*symbol)) {
            add(R::tradingInfoEtbIndicator, fixedText(*indicator));
        }
    }
    const bool withTickCosts = (isContractType(type) || isOneOf(type, {T::spteadbet, T::spot, T::crypto})) &&
                               instrument->quotingType != InstrumentQuotingType::lotSize;
    addTickRows(symbol, withTickCosts, group);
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
    for (const auto& [row, field] : exchangeFields) {
        if (const auto text = externalFieldText(extended, field)) {
            add(row, fixedText(*text));
        }
    }
    return group;
}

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
        if (std::from_chars(piece.data(), piece.data() + piece.size(), value).ptr !=
            piece.data() + piece.size()) {
            value = -1;
        }
        if (value == routeID) {
            return true;
        }
        if (comma == std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(comma + 1);
    }
}

void SymbolInfoTableAdapter::addLimitRows(const SymbolInfo& symbol, const Account& account,
                                          PriceLimitMeasure measure, bool routeTrades, TableGroup& group) {
    const QuoteSnapshot quote = symbol.quote();
    double reference = quote ? quote->prevClosePrice(account.accountID) : kNaN;
    if (std::isnan(reference) && quote) {
        reference = quote->openPrice(account.accountID);
    }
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

void SymbolInfoTableAdapter::addRangeRow(const std::shared_ptr<DualRowItem>& item, std::string range,
                                         std::string second, TableGroup& group) {
    setValue(*item, fixedText(std::move(range)));
    item->line()->alternativeValue = std::move(second);
    item->line()->alternativeWidthPercent = 35;
    addRow(item, group);
}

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
        const bool fixed = several && index == 0;
        highs.push_back({fixed ? highRow : continuationRow(*highRow, !several), {range, "+" + percent}});
        lows.push_back({fixed ? lowRow : continuationRow(*lowRow, !several), {range, "-" + percent}});
    }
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
    if (ticks.size() < 2) {
        const auto tickValue = [symbol](bool cost) -> TextSource {
            return [symbol, cost]() -> Text {
                const auto& tick = symbol->defaultTickGroup();
                const double value = !tick ? kNaN : (cost ? tick->tickCost() : tick->tickSize());
                return NumberFormatting::formatUpToNineDecimals(value);
            };
        };
        for (const auto& [item, cost] : {std::pair{costRow, true}, std::pair{sizeRow, false}}) {
            if (cost && !withTickCosts) {
                continue;
            }
            setValue(*item, tickValue(cost));
            item->line()->alternativeValue.reset();
            addRow(item, group);
        }
        return;
    }
    const std::string price = localized("symbolInfo.Price");
    for (const bool cost : {true, false}) {
        if (cost && !withTickCosts) {
            continue;
        }
        const auto& first = cost ? costRow : sizeRow;
        for (std::size_t index = 0; index < ticks.size(); ++index) {
            const VariableTickGroup& tick = ticks[index];
            const std::string upper =
                index + 1 < ticks.size() ? shortestText(ticks[index + 1].lowLimit()) : infinitySymbol;
            const std::string range = shortestText(tick.lowLimit()) + " <= " + price + " < " + upper;
            addRangeRow(index == 0 ? first : continuationRow(*first, false), range,
                        NumberFormatting::formatUpToNineDecimals(cost ? tick.tickCost() : tick.tickSize()),
                        group);
        }
    }
}

// ---- Margins, fees and rebates: empty until their rows are built.

TableGroup&
SymbolInfoTableAdapter::buildMarginRequirementsGroup(const std::shared_ptr<const SymbolInfo>& /*symbol*/,
                                                     const Account& /*account*/) {
    marginReqTableGroup.name = QString::fromStdString(localized("symbolInfo.3.MarginReg"));
    marginReqTableGroup.updateAttributedTitle();
    return marginReqTableGroup;
}

TableGroup& SymbolInfoTableAdapter::buildFeesGroup(const std::shared_ptr<const SymbolInfo>& /*symbol*/,
                                                   const Account& /*account*/) {
    feesTableGroup.name = QString::fromStdString(localized("symbolInfo.4.Fees"));
    feesTableGroup.updateAttributedTitle();
    return feesTableGroup;
}

TableGroup& SymbolInfoTableAdapter::buildRebatesGroup(const std::shared_ptr<const SymbolInfo>& /*symbol*/,
                                                      const Account& /*account*/) {
    rebatesTableGroup.name = QString::fromStdString(localized("symbolInfo.5.Rebates"));
    rebatesTableGroup.updateAttributedTitle();
    return rebatesTableGroup;
}

// ---- Trading schedule

TableGroup&
SymbolInfoTableAdapter::buildTradingScheduleGroup(const std::shared_ptr<const SymbolInfo>& symbol) {
    TableGroup& group = tradeSessionTableGroup;
    const Date current = now();
    group.name = QString::fromStdString(localized("symbolInfo.6.IndicativeMarketSchedule"));
    group.updateAttributedTitle();
    const std::string today = FormatType::stringFromDate(
        current, FormatType::DateFormat::ddEEEE, std::nullopt, FormatType::Style::none,
        FormatType::Style::none, FormatType::currentLocale());
    group.name += QStringLiteral(" - ") + QString::fromStdString(today);
    group.updateAttributedTitle();

    const auto instrument = symbol ? currentInstrument(*symbol) : nullptr;
    const TodaysSchedule schedule = todaysSchedule(instrument.get());
    if (!schedule.session || schedule.closed) {
        return group;
    }
    const TradeSession& session = *schedule.session;
    const std::int64_t moment = millisecondsSince1970(current);
    for (const auto& period : session.periodsForDate(moment)) {
        if (!period || !session.beginDayTime) {
            continue;
        }
        const TradeSessionPeriodTime time = period->periodTime(schedule.shortened, moment);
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
        if (time.beginInterval != time.endInterval) {
            return false;
        }
    }
    return true;
}

} // namespace quantelo
