#pragma once

#include "instruments/LockedValue.h"
#include "messages/ExpirationDateGroup.h"
#include "messages/ExtendedFields.h"
#include "messages/InstrumentInfoGroup.h"
#include "messages/InstrumentLocalizationGroup.h"
#include "messages/VariableTickGroupBean.h"
#include "protocol/AssetEnums.h"
#include "protocol/InstrumentEnums.h"
#include "protocol/OptionEnums.h"
#include "protocol/PositionEnums.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quantelo {

class InstrumentDirectory;
class InstrumentMessage;
struct TradeSession;

// One tradable instrument as the platform describes it. The instrument store
// makes one per instrument id, merges each instrument message into a copy and
// publishes the copy whole: readers share it as shared_ptr<const Instrument>.
// Two instruments are the same instrument when their instrumentIDs are equal.
//
// The base-instrument texts are looked up lazily, in the directory the
// instrument store hands each instrument it makes, and kept once found; that
// small cache has its own lock, so a shared instrument may be read from any
// thread. An instrument given no directory finds nothing it looks up.
class Instrument {
public:
    OptionTradingStyle optionTradingStyle = OptionTradingStyle::future;
    // Made from a short instrument record rather than a full instrument message.
    bool isPseudo = false;
    std::optional<double> swapBuy;
    std::optional<double> swapSell;
    SwapMeasureType swapMeasure = SwapMeasureType::percent;
    std::optional<PriceForRiskType> priceTypeForRisk;
    std::optional<std::int8_t> valueDateBasis;
    std::int8_t baseAssetPrecision = 2;
    std::int8_t quoteAssetPrecision = 2;
    InstrumentQuotingType quotingType = InstrumentQuotingType::tickCostSize;
    ExerciseStyle exerciseStyle = ExerciseStyle::european;
    std::optional<std::string> assetName;
    std::string name;
    std::string overview;
    // The underlying instrument.
    std::optional<std::int32_t> baseInstrumentID;
    std::int64_t tradableID = 0;
    std::int32_t instrumentID = 0;
    std::int64_t instrumentGroupID = 0;
    std::string exp1;
    std::string exp2;
    std::vector<std::int32_t> tradeRouteIDs;
    std::vector<std::int32_t> infoRouteIDs;
    // Every trade and info route id ever received; ids are only added.
    std::set<std::int32_t> routeIDs;
    std::map<std::int64_t, ExpirationDateGroup> expirationGroupsByContractID;
    QuoteBarType barType = QuoteBarType::null;
    QuoteBarType chartBarType = QuoteBarType::null;
    PriceLimitMeasure limitMeasure = PriceLimitMeasure::disable;
    TradeMode tradeMode = TradeMode::null;
    std::string tradingEx;
    std::string marketDataEx;
    KXInstrumentType type = KXInstrumentType::unknown;
    TradingPositionType tradingPositionType = TradingPositionType::null;
    DeliveryMethod deliveryMethodID = DeliveryMethod::null;
    std::optional<double> highLimitPrice;
    std::optional<double> lowLimitPrice;
    std::int64_t tradeSessionID = -100;
    double iLotStep = 0;
    std::int64_t iLotSize = 0;
    double iTickCost = std::numeric_limits<double>::quiet_NaN();
    double iTickSize = std::numeric_limits<double>::quiet_NaN();
    std::optional<std::vector<VariableTickGroupBean>> iVariableTickSizes;
    std::optional<std::vector<WarningForChangeFromLastPriceGroup>> warningForChangeFromLastPriceGroups;
    std::int64_t maturityDateValue = -1;
    std::optional<std::int64_t> faceValue;
    std::optional<double> couponRateValue;
    CouponCycle couponCycleValue = CouponCycle::cycle1Month;
    std::optional<double> yieldRateValue;
    std::optional<double> accuredInterest;
    std::int64_t issueDate = -1;
    std::map<std::int32_t, double> ytmDictionary;
    std::int64_t tradeSessionStatusId = -1;
    std::optional<std::string> exchangeSessionName;
    std::int64_t lastTradeDateValue = -1;
    std::optional<double> minimalLot;
    std::optional<std::int32_t> maxLot;
    std::optional<std::map<std::string, InstrumentLocalizationGroup>> localizationMap;
    ExtendedFields extendedFields;
    std::optional<std::string> ISIN;
    std::optional<std::string> oldSupportIndustry;
    std::optional<std::int64_t> industryID;
    std::optional<std::string> oldSupportSector;
    std::optional<std::int64_t> sectorID;
    std::optional<double> marketCap;
    std::optional<std::int32_t> countryID;
    std::optional<std::string> instrumentLogoAddress;
    double shortPositionInterest = std::numeric_limits<double>::quiet_NaN();
    double dailyAvalilableForShort = std::numeric_limits<double>::quiet_NaN();
    bool useSessionPeriod = false;
    std::vector<OptionForUnderlierGroup> optionsForUnderlier;
    std::optional<std::int64_t> dataSourceTrInstrId;
    std::optional<std::int32_t> dataSourceRouteId;
    bool isFractionTrading = false;
    bool allowCustomSlTpTriggerPrice = false;
    bool enablePriceHighLimit = false;
    bool enablePriceLowLimit = false;
    bool allowExerciseForITMOption = true;

    // Back to the values of a new instrument.
    void initDefaults();

    // Merges an instrument message: every field the message carries replaces
    // the held value, every other field keeps it. `couponRateValue` and
    // `lastTradeDateValue` always take the message's value; route ids are
    // added to `routeIDs`; extended fields are replaced entry by entry. A
    // message without a tradable id keeps the known one. Expiration groups
    // replace the held group of their contract id but keep its option
    // contracts; option contracts join the group of their contract id and are
    // dropped when there is none.
    void merge(const InstrumentMessage& message);

    // A pseudo instrument from a short instrument record: the record's ids,
    // exchanges, type, names, country and localisations, with the underlier's
    // texts straight into the base-instrument caches.
    static Instrument pseudo(const InstrumentInfoGroup& record);

    // The directory the look-ups below read; a copy keeps it. nullptr: the
    // empty directory.
    void setDirectory(std::shared_ptr<const InstrumentDirectory> directory);
    const std::shared_ptr<const InstrumentDirectory>& directory() const;

    // The underlying instrument: the cached one, else (with a base instrument
    // id) the directory's instrument of that id, cached once found.
    std::shared_ptr<const Instrument> baseInstrument() const;
    // The base instrument's name, overview, country and trading exchange,
    // each cached once found. The name is "" without a base instrument.
    std::string baseInstrumentName() const;
    std::optional<std::string> baseInstrumentDescription() const;
    std::optional<std::int32_t> baseInstrumentCountryID() const;
    std::optional<std::string> baseInstrumentExchange() const;
    // The setters write the caches.
    void setBaseInstrument(std::shared_ptr<const Instrument> instrument);
    void setBaseInstrumentName(std::optional<std::string> name);
    void setBaseInstrumentDescription(std::optional<std::string> description);
    void setBaseInstrumentCountryID(std::optional<std::int32_t> countryID);
    void setBaseInstrumentExchange(std::optional<std::string> exchange);

    // The name of the custom list `industryID` (`sectorID`) names, in the
    // current language when the list has it; `oldSupportIndustry`
    // (`oldSupportSector`) without an id; none when the list is unknown.
    std::optional<std::string> industry() const;
    std::optional<std::string> sector() const;

    // The trading session of tradeSessionID as the directory holds it now: read at every call, so a switch of
    // its period is seen at once; nullptr while unknown.
    std::shared_ptr<const TradeSession> tradeSession() const;
    bool isForex() const { return type == KXInstrumentType::forex; }
    // Futures or a futures CFD.
    bool isFuturesOrEquityCfd() const {
        return type == KXInstrumentType::futures || type == KXInstrumentType::cfdFutures;
    }
    bool isEquitiesOrEquityCfd() const {
        return type == KXInstrumentType::equities || type == KXInstrumentType::cfdEquities;
    }
    bool isOption() const { return type == KXInstrumentType::options; }
    bool isForward() const { return type == KXInstrumentType::forward; }
    bool isSpreadBet() const { return type == KXInstrumentType::spteadbet; }
    bool isSpot() const { return type == KXInstrumentType::spot; }
    bool isIndex() const { return type == KXInstrumentType::indices; }
    bool isCorporate() const { return type == KXInstrumentType::corporate; }
    bool isFuturesOptionsOrForward() const { return isFuturesOrEquityCfd() || isOption() || isForward(); }
    bool isLotSizeQuoting() const { return quotingType == InstrumentQuotingType::lotSize; }

    friend bool operator==(const Instrument& a, const Instrument& b) {
        return a.instrumentID == b.instrumentID;
    }
    std::size_t hash() const { return std::hash<std::int32_t>{}(instrumentID); }

private:
    struct BaseCache {
        std::optional<std::string> name;
        std::optional<std::string> description;
        std::optional<std::int32_t> countryID;
        std::optional<std::string> exchange;
        std::shared_ptr<const Instrument> instrument;
    };

    // A copied instrument copies the cached values.
    mutable LockedValue<BaseCache> cache_;
    std::shared_ptr<const InstrumentDirectory> directory_;
};

} // namespace quantelo

template <>
struct std::hash<quantelo::Instrument> {
    std::size_t operator()(const quantelo::Instrument& instrument) const noexcept {
        return instrument.hash();
    }
};
