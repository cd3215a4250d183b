#pragma once

#include "foundation/locale/CurrencySymbolFormat.h"
#include "foundation/numbers/Decimal.h"
#include "foundation/text/SharedText.h"
#include "instruments/AccountTradingRules.h"
#include "instruments/Instrument.h"
#include "instruments/LiveQuote.h"
#include "instruments/LockedValue.h"
#include "instruments/OnDemand.h"
#include "instruments/Quote.h"
#include "instruments/RiskPlanSource.h"
#include "instruments/Route.h"
#include "instruments/SpreadLevelSource.h"
#include "instruments/SymbolEnvironment.h"
#include "instruments/VariableTickGroup.h"
#include "messages/ExtendedFields.h"
#include "messages/InstrumentExternalFieldEnums.h"
#include "messages/InstrumentLocalizationGroup.h"
#include "protocol/DefaultInstrumentID.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/OptionEnums.h"
#include "protocol/OrderEnums.h"
#include "protocol/PositionEnums.h"
#include "protocol/SymbolID.h"
#include "protocol/TradingSessionEnums.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

class InstrumentDirectory;
struct TradeSessionStatus;

// The trading information of one instrument on one route: what the terminal
// means by a symbol. The symbol store builds it, fills its fields and then
// publishes it whole; from then on it is shared as shared_ptr<const SymbolInfo>
// and read from any thread. The look-ups it keeps once worked out (the
// underlier contract, the names in the current language, the risk-plan
// entries) sit in a block made on the first look-up, each under its own lock.
// What few symbols have (lot limits, session state) is held out of line too, and its optional texts are
// SharedText, one pointer each, which the symbols of one series share. Its live quotes are not fields:
// they sit in a slot (LiveQuote) that the quote store writes and that a copy of the record shares, so a
// republished symbol keeps them.
//
// Dates are milliseconds since 1970-01-01 UTC, -1 for no date.
class SymbolInfo {
public:
    // A period of the symbol's trading session.
    struct SessionPeriod {
        // Start and end as offsets from the trading day's base time, in milliseconds.
        std::optional<std::int64_t> startOffset;
        std::optional<std::int64_t> endOffset;
        // The operations the period allows: 1 new, 2 modify, 3 cancel.
        std::vector<int> allowedOperations;
        // Only orders that close positions are accepted.
        bool closingOnly = false;
    };

    // The fields without side effects, as the store assigns them.
    struct Fields {
        SymbolID symbolID;
        std::string name;
        std::shared_ptr<const Instrument> instrument;
        std::shared_ptr<const Route> route;
        // The instrument's names by language; null without any. Shared, never
        // changed once set.
        std::shared_ptr<const std::map<std::string, InstrumentLocalizationGroup>> localizationMap;
        // The build-time quotes: the first value of the symbol's live quotes.
        // Whole snapshots, which symbols may share; null: the symbol makes an
        // empty quote (dated when it is made) when it is constructed.
        QuoteSnapshot quote;
        // A second level 1 quote of the symbol: its data source's.
        QuoteSnapshot quoteDataSource;
        // What the symbol reads of its session: its risk plans, spread levels,
        // stop order preference and directory. Null: no risk-plan entries, no
        // spread level, stop-limit not offered in place of stop, nothing
        // looked up is known.
        std::shared_ptr<const SymbolEnvironment> environment;
        std::string routeAppendix;
        std::string defaultFullSymbolName;
        std::string instrumentName;
        SharedText defaultOverview;
        SharedText optionSeriesOverview;
        std::string defaultSymbol;
        std::optional<std::int64_t> contractID;
        std::int64_t lastTradeDate = -1;
        std::int64_t firstTradeDate = -1;
        std::int64_t contractMonthDate = -1;
        std::int64_t underlierDate = -1;
        // null while the contract has no trading mode.
        TradeMode tradingMode = TradeMode::null;
        // null while the contract has no delivery state.
        DeliveryStatus deliveryStatus = DeliveryStatus::null;
        std::int64_t maturityDate = -1;
        std::int64_t noticeDate = -1;
        std::int64_t expirationDate = -1;
        std::int64_t settlementDate = -1;
        std::int64_t optionExpirationDate = -1;
        std::optional<std::int64_t> underlierContractTradableID;
        SharedText underlier;
        SharedText optionSerrie;
        double strikePrice = -1.0;
        SymbolOptionType optionType = SymbolOptionType::undefined;
        std::optional<PriceLimitMeasure> priceLimitMeasure;
        // The price limits as assigned; see priceLowLimit() and priceHighLimit().
        std::optional<double> priceLowLimit;
        std::optional<double> priceHighLimit;
        int lotStepPrecision = 0; // decimals of the lot step
        int qtyStepPrecision = 0; // decimals of the absolute quantity step
        std::int8_t precisionForMinTickSize = 2;
        std::optional<bool> isUseExpireDateOnTicker;
        bool enableLowLimit = false;
        bool enableHighLimit = false;
        SharedText ISIN;
        SharedText assetName;
        ExtendedFields extendedFields;
        SharedText exchangeSessionName;
        std::optional<Decimal> lotStep;
        std::optional<Decimal> lotSize;
        // Tick bands by price, ascending by lowLimit; empty for one tick size.
        std::vector<VariableTickGroup> variableTickSizes;
        std::optional<VariableTickGroup> defaultTickGroup;
        double lotSizeDoubleValue = 0; // units per lot
        // The key of the instrument's TradeSessionStatus.
        std::int64_t tradeSessionStatusID = -1;
        // The day period of the trading session, in milliseconds.
        std::int64_t dayPeriodStart = 0;
        std::int64_t dayPeriodEnd = 0;
        // The trading session the symbol trades in, the start of its current
        // trading day (milliseconds since 1970) and the period of the session
        // the symbol is in now, when known: out of line, few symbols have them.
        struct TradingSessionState {
            std::optional<std::string> tradingSessionName;
            std::optional<std::int64_t> tradingDayBaseTime;
            std::optional<SessionPeriod> currentSessionPeriod;
        };
        OnDemand<TradingSessionState> tradingSession;
        // The order types the symbol allows, in the symbol's order.
        std::vector<OrderType> allowedOrderTypes;
    };

    // A symbol of the given fields; its DefaultInstrumentID pairs the symbol id
    // with instrumentID. It gets a live-quote slot of its own, starting from
    // the fields' quotes; a copy shares the slot of the original.
    explicit SymbolInfo(Fields fields, std::int32_t instrumentID = -1);

    // A stub, as the instrument selector makes them: a default tick group of
    // tick size 0.00001 and tick cost 1, lot size and lot step 1 (without
    // their derived precisions) and an empty exchange session name.
    static SymbolInfo stub(const SymbolID& symbolID, std::int32_t instrumentID);
    // The symbol store's symbol: the instrument's name and the overview (also
    // the option series overview); no tick group, lot size or lot step yet.
    // Symbols built together may share one empty build-time quote.
    static SymbolInfo make(std::string instrumentName, std::optional<std::string> overview,
                           const SymbolID& symbolID, std::int32_t instrumentID,
                           QuoteSnapshot emptyQuote = nullptr);
    // The same record made where it is to stay (as by std::make_shared), with
    // no copy of its fields on the way.
    SymbolInfo(const SymbolID& symbolID, std::int32_t instrumentID, std::string instrumentName,
               SharedText overview, QuoteSnapshot emptyQuote);

    const Fields& fields() const { return fields_; }
    // For the store while it builds the symbol, before it is published.
    Fields& editFields() { return fields_; }

    const SymbolID& symbolID() const { return fields_.symbolID; }
    const DefaultInstrumentID& defaultInstrumentID() const { return defaultInstrumentID_; }
    const std::string& name() const { return fields_.name; }
    const std::shared_ptr<const Instrument>& instrument() const { return fields_.instrument; }
    const std::shared_ptr<const Route>& route() const { return fields_.route; }
    TradeMode tradingMode() const { return fields_.tradingMode; }
    DeliveryStatus deliveryStatus() const { return fields_.deliveryStatus; }
    const std::optional<VariableTickGroup>& defaultTickGroup() const { return fields_.defaultTickGroup; }
    const std::vector<VariableTickGroup>& variableTickSizes() const { return fields_.variableTickSizes; }
    double lotSizeDoubleValue() const { return fields_.lotSizeDoubleValue; }
    int lotStepPrecision() const { return fields_.lotStepPrecision; }
    // The latest live quotes, whole snapshots (any thread).
    QuoteSnapshot quote() const { return live_->quote(); }
    QuoteSnapshot quoteDataSource() const { return live_->dataSource(); }
    // The slot the quote store writes the live quotes into.
    const std::shared_ptr<LiveQuote>& liveQuote() const { return live_; }
    std::int64_t dayPeriodStart() const { return fields_.dayPeriodStart; }
    std::int64_t dayPeriodEnd() const { return fields_.dayPeriodEnd; }
    const std::optional<std::string>& tradingSessionName() const;
    const std::optional<std::int64_t>& tradingDayBaseTime() const;
    const std::optional<SessionPeriod>& currentSessionPeriod() const;
    const std::vector<OrderType>& allowedOrderTypes() const { return fields_.allowedOrderTypes; }

    // The minimal lot; setting a value also sets its decimal (rounded half away
    // from zero to 10 places); none leaves the decimal as it was.
    const std::optional<double>& minimalLot() const;
    const std::optional<Decimal>& minimalLotBD() const;
    void setMinimalLot(std::optional<double> value);
    // The largest lot; setting a value also sets its decimal; none leaves it.
    const std::optional<std::int32_t>& maxLot() const;
    const std::optional<Decimal>& maxLotBD() const;
    void setMaxLot(std::optional<std::int32_t> value);

    // --- Derived look-ups (through the environment's InstrumentDirectory) ---

    // The symbol id market data is requested under: instrument id -1, not
    // continuous, on the quote route of the symbol's route when that differs.
    SymbolID quoteSymbolID() const;
    // The symbol id of the instrument's data source: none without both ids,
    // quoteSymbolID() when both are -1. Needs the instrument.
    std::optional<SymbolID> dataSourceSymbolID() const;
    std::shared_ptr<const TradeSessionStatus> tradeSessionStatus() const;
    // underlierContractTradableID, else the base instrument's tradable id,
    // else the base instrument id. Needs the instrument.
    std::optional<std::int64_t> underlierTradableID() const;
    // The symbol of the underlier contract among the setup cache's symbols of
    // its tradable id: the one on this symbol's route, else the first. Kept
    // once found.
    std::shared_ptr<const SymbolInfo> underlierContract() const;
    // The limit of the last price-limits message of the tradable id when one
    // arrived (even without that limit), else the assigned limit.
    std::optional<double> priceLowLimit() const;
    std::optional<double> priceHighLimit() const;
    // assetName, else the instrument's exp1. Needs the instrument.
    std::string baseAssetName() const;
    // The instrument's info routes contain the route's quote route.
    bool quoteRouteIsInfoRoute() const;
    // Whole days to the expiration date at `now`: 1 within the next 24 hours,
    // 0 within the past 24 hours, negative after that.
    int daysToExpiration(std::int64_t now) const;
    int daysToExpiration() const;
    // The warning percentage of the band with the greatest range not above the
    // price; none for 0, subnormal, infinite or NaN prices and without bands.
    std::optional<double> lastPriceChangeLimit(double price) const;
    // The exchange-specific field of the key; none when not held.
    std::optional<std::string> stringForKeyMethod(InstrumentExternalFieldType key) const;

    // --- Tick groups ---

    // 0 for a price ≤ 0; -1 when the first band starts above the price (and
    // without bands); else the band the price lies in.
    int tickGroupIndex(double price) const;
    // The band of the price; the default group without bands, for NaN, and
    // for a price below the first band. Null when that group is missing.
    const VariableTickGroup* tickGroupForPrice(double price) const;
    // The same for a decimal price (NaN or negative: the default group).
    const VariableTickGroup* tickGroupForDecimalPrice(const Decimal& price) const;
    // The price rounded half away from zero to the tick of its band (with
    // variable ticks) or of the default group; a zero or missing tick leaves
    // the price unchanged. None stays none, NaN stays NaN.
    std::optional<Decimal> roundDecimalPrice(const std::optional<Decimal>& price,
                                             bool useVariableTicks) const;
    // value × / ÷ the default tick size; NaN without a default group or, when
    // dividing, with a zero tick size.
    Decimal multiplyByTickSize(const Decimal& value) const;
    Decimal divideByTickSize(const Decimal& value) const;

    // The decimals of the price's band (2 without any group); 0 for no price.
    int pricePrecision(double price) const;
    int pricePrecisionOrZero(std::optional<double> price) const;
    // The price rounded to the tick of its band (with variable ticks) or of the
    // default group; unchanged without a group.
    double roundPrice(double price, bool useVariableTicks) const;

    // --- Tick arithmetic ---
    //
    // A tick count is measured from the first band's low limit when a price is
    // converted into ticks and from price 0 the other way; the two agree when
    // the first band starts at 0. Without bands the default group's tick is
    // used throughout (NaN without a default group). NaN gives NaN.

    // The whole number of ticks of the price (halves away from zero).
    double ticksForPrice(double price) const;
    // The fractional number of ticks of the price.
    double exactTicksForPrice(double price) const;
    double priceForTicks(double ticks) const;
    // priceForTicks(ticksForPrice(price) + ticks).
    double shiftPrice(double price, double ticks) const;
    // The decimal forms: the whole tick count of a price, the price of a tick
    // count, and a price moved by a number of ticks.
    Decimal ticksForDecimalPrice(const Decimal& price) const;
    // An offset in ticks as price points and back: × / ÷ the default tick
    // size (NaN without a default group or, for points, with a zero tick).
    Decimal ticksToPoints(const Decimal& ticks) const;
    Decimal pointsToTicks(const Decimal& points) const;
    Decimal decimalPriceForTicks(const Decimal& ticks) const;
    Decimal shiftDecimalPrice(const Decimal& price, const Decimal& ticks) const;
    // |shiftDecimalPrice(price, ticks) - price|.
    Decimal priceDistance(const Decimal& price, const Decimal& ticks) const;

    // --- Instrument type tests (need the instrument) ---
    bool isFuturesOptionOrForward() const;
    bool isSpreadBet() const { return isType(KXInstrumentType::spteadbet); }
    bool isForex() const { return isType(KXInstrumentType::forex); }
    bool isFuturesOrFuturesCfd() const {
        return isType(KXInstrumentType::futures) || isType(KXInstrumentType::cfdFutures);
    }
    bool isForward() const { return isType(KXInstrumentType::forward); }
    bool isEquitiesOrEquityCfd() const {
        return isType(KXInstrumentType::equities) || isType(KXInstrumentType::cfdEquities);
    }
    bool isIndex() const { return isType(KXInstrumentType::indices); }
    bool isOption() const { return isType(KXInstrumentType::options); }
    bool isETF() const { return isType(KXInstrumentType::exchangeTradedFund); }
    bool isBond() const { return isType(KXInstrumentType::bond); }
    bool isTBill() const { return isType(KXInstrumentType::tBill); }
    bool isSpot() const { return isType(KXInstrumentType::spot); }
    bool isCorporate() const { return isType(KXInstrumentType::corporate); }
    bool isCrypto() const { return isType(KXInstrumentType::crypto); }

    // --- Names in the current language ---
    //
    // The full name (with the route), the short name and the description in
    // the application's current language (AppLocale::current()), from the
    // localisation of that language; an empty localised name or description
    // falls back to the default text of that part alone. The texts are worked
    // out once per language and kept until a default text is set.
    std::string fullSymbolName() const;
    std::string symbol() const;
    std::optional<std::string> overview() const;
    // Store the default text and make the kept texts stale.
    void setDefaultFullSymbolName(std::string value);
    void setDefaultSymbol(std::string value);
    void setDefaultOverview(std::optional<std::string> value);

    // --- Lots and quantities ---

    // Store the step (size), then update the precisions: a lot size of 0 turns
    // into 1 when a step is set; lotStepPrecision follows the step,
    // qtyStepPrecision the absolute step (step × size); lotSizeDoubleValue
    // follows the size. None leaves the precisions as they are.
    void setLotStep(std::optional<Decimal> value);
    void setLotSize(std::optional<Decimal> value);
    const std::optional<Decimal>& lotStep() const { return fields_.lotStep; }
    const std::optional<Decimal>& lotSize() const { return fields_.lotSize; }
    int qtyStepPrecision() const { return fields_.qtyStepPrecision; }
    // Whether quantities count in lots: never for spread bets and spot; for
    // futures, futures CFDs, options, forwards and crypto only when quoted by
    // lot size; always otherwise.
    bool isLotBased() const;
    // The factor from lots to shown quantities: the lot size for a lot-based
    // symbol while quantities are shown absolute, 1 otherwise.
    double quantityMultiplier() const;
    Decimal quantityMultiplierDecimal() const;
    // Money per unit of price for one lot: the lot size when lot-based, else
    // tick cost ÷ tick size of the default group (0 for a zero tick size or
    // without a default group).
    double pointCost() const;
    Decimal pointCostDecimal() const;
    // The risk-plan entries of the account for this symbol, kept per account
    // for one revision of the risk plans.
    RiskPlanEntries riskPlanEntries(std::int64_t accountID) const;
    // The spread level the account's spread plan applies to the symbol's
    // instrument; an absent account is looked up as -1. nullptr without an
    // instrument or a level.
    std::shared_ptr<const ISpreadLevel> spreadLevel(std::optional<std::int64_t> accountID) const;
    // The greater of the lot step and the minimal lot of the entry of the
    // product type (none: general). Without an entry for the product type, the
    // symbol's own minimal lot (when above 0), else 1.
    Decimal minimalQuantity(std::int64_t accountID, std::optional<ProductType> productType) const;
    // The greater of the lot step and the minimal quantity (the given one, or
    // the product type's), rounded to a multiple of the lot step (halves away
    // from zero) and raised by one step when that falls below the minimum.
    Decimal adjustedMinimalQuantity(std::int64_t accountID, std::optional<ProductType> productType,
                                    const std::optional<Decimal>& minimal) const;
    // Lots as text: in units (× lot size, quantity precision) for a lot-based
    // symbol while quantities are shown absolute, else in lots (lot-step
    // precision); a sell of more than 0 gets "-" unless withoutSign.
    // The text of an absolute quantity: in lots with the lot step's decimals
    // when the settings show quantities in lots and the symbol counts in
    // lots, else as it is with the quantity step's decimals; in the number
    // locale. None for no quantity, a negative one or NaN.
    std::optional<std::string> formatQuantity(std::optional<double> quantity) const;
    // formatQuantity written into `text` (its storage reused) with the number
    // locale and the settings' lots choice the caller read; false, and the
    // text left as it was, for a negative quantity or NaN.
    bool formatQuantityInto(std::string& text, double quantity, std::optional<std::string_view> locale,
                            bool shownInLots) const;
    std::optional<std::string> formatLots(std::optional<double> lots, MarketOperationType side,
                                          bool withoutSign, const std::optional<std::string>& locale) const;

    // --- Order types and session permissions ---

    // The instrument and route both let the account trade now: the
    // instrument's trade mode (a halt counts only when haltExcluded is false),
    // the route's trading bit, the route among the instrument's trade routes,
    // and then either the route's out-of-session flags or the account's rule.
    bool isTradable(const AccountTradingRules& account, bool haltExcluded) const;
    // The route has validities for the order type (stop-limit for its
    // replacement of stop; OCO: validities for OCO).
    bool routeSupportsOrderType(OrderType orderType) const;
    // The session's preference: stop-limit is offered in place of stop (and in
    // the stop leg of OCO orders).
    bool useStopLimitInsteadStop() const;
    // The account may trade out of session, or the session status allows the
    // operation.
    bool sessionAllowsOperation(TradeSessionAllowedOperationType operation,
                                const AccountTradingRules& account) const;
    bool isOrderTypeAllowed(OrderType orderType, const AccountTradingRules& account) const;
    // The offered order types in display order (market, limit, stop or its
    // stop-limit replacement, stop-limit, trailing stop, OCO) that the account
    // may use here.
    std::vector<OrderType> availableOrderTypes(const AccountTradingRules& account) const;
    // True without a current session period or without a main account
    // (`mainAccount` none); else false when the session allows order entry,
    // modification or cancellation for the main account.
    bool isSessionClosedForTrading(const std::optional<AccountTradingRules>& mainAccount) const;

    // --- Price text at the precision of the price's tick ---
    //
    // NaN, or a negative price while negatives are not allowed, gives the
    // localised "nothing". The text carries the instrument's quote currency
    // as the format says (no instrument: the number alone).

    // The price rounded to its tick (of its band with variable ticks, else of
    // the default group), with the decimals of the rounded price's band; the
    // locale's grouping separators are dropped unless keepGrouping.
    std::string formatPrice(double price, bool useVariableTicks, bool allowNegative,
                            const std::optional<std::string>& locale, bool keepGrouping,
                            CurrencySymbolFormat currencyFormat) const;
    // formatPrice written into `text`, whose storage is reused.
    void formatPriceInto(std::string& text, double price, bool useVariableTicks, bool allowNegative,
                         std::optional<std::string_view> locale, bool keepGrouping,
                         CurrencySymbolFormat currencyFormat) const;
    // At least the band's decimals and at most the greater of those and the
    // default group's (2 without one), cut toward zero.
    std::string formatDecimalPrice(const std::optional<Decimal>& price, bool useVariableTicks,
                                   bool allowNegative, CurrencySymbolFormat currencyFormat,
                                   const std::optional<std::string>& locale) const;
    // Cut (not rounded) to the band's decimals after a 1e-10 nudge away from
    // zero, in the number locale.
    std::string formatTruncatedPrice(double price, bool useVariableTicks, bool allowNegative,
                                     CurrencySymbolFormat currencyFormat) const;

    // A price with all the decimals of the default tick group, cut toward zero;
    // "-" for no price.
    std::string formatPrice(const std::optional<Decimal>& price) const;
    std::string formatPrice(std::optional<double> price) const;

private:
    bool isType(KXInstrumentType type) const {
        return fields_.instrument && fields_.instrument->type == type;
    }
    // The environment's directory; the empty one without an environment.
    std::shared_ptr<const InstrumentDirectory> directory() const;
    // Gives a new record its own live-quote slot, starting from its
    // build-time quotes (an empty one made for either it lacks).
    void attachLiveQuote();

    Fields fields_;
    DefaultInstrumentID defaultInstrumentID_;
    std::shared_ptr<LiveQuote> live_;
    // The lot limits few symbols have, out of line.
    struct LotLimits {
        std::optional<double> minimalLot;
        std::optional<Decimal> minimalLotBD;
        std::optional<std::int32_t> maxLot;
        std::optional<Decimal> maxLotBD;
    };
    OnDemand<LotLimits> lotLimits_;
    struct NameCache {
        // The language the texts were worked out for; none: stale.
        std::optional<int> language;
        // The texts differ from the defaults.
        bool localized = false;
        std::string fullSymbolName;
        std::string symbol;
        std::optional<std::string> overview;
    };
    struct RiskCache {
        std::int64_t revision = -1;
        std::map<std::int64_t, RiskPlanEntries> byAccount;
    };
    NameCache currentNames() const;
    void lotStepChanged();
    void lotSizeChanged();
    const IRiskPlanEntry* riskEntryFor(const RiskPlanEntries& entries,
                                       std::optional<ProductType> productType) const;
    Decimal minimalLotOf(const RiskPlanEntries& entries, std::optional<ProductType> productType) const;

    // The look-ups kept once worked out, each under its own lock; made on
    // the first look-up, so a symbol nobody asks carries one pointer.
    struct Caches {
        LockedValue<std::shared_ptr<const SymbolInfo>> underlierContract;
        LockedValue<NameCache> names;
        LockedValue<RiskCache> riskPlans;
    };
    OnDemand<Caches> caches_;
};

// The date of the instant as "yyyyMMdd" text in the locale and the library's
// time zone (FormatType::globalTimeZone()).
std::string contractDateText(std::int64_t milliseconds, const std::string& locale);

} // namespace quantelo
