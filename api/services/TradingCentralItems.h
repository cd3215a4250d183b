#pragma once

// What the Trading Central analysis service answers, item by item. Texts stay
// as the service sends them; nothing is read as a number but the alert
// directions and the candlestick trend.

#include "foundation/dates/DateUtils.h"
#include "services/TradingCentralEnums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

// The part every item has: the reply's "date" ("yyyyMMdd") and "hour"
// ("HH:mm") and the moment they make in UTC.
struct TCCommon {
    std::optional<std::string> date;
    std::optional<std::string> hour;
    // The moment of creation until both texts are known and read.
    Date fullDate = nowDate();

    // Reads date and hour as "yyyyMMdd HH:mm" in UTC; nothing changes while
    // either is missing, and a text that does not read gives the current time.
    void updateFullDate();

    static Date nowDate();
};

struct TCTechnicalAnalysis : TCCommon {
    std::optional<std::string> title;
    std::optional<TradingCentralTerm> term;
    std::optional<std::string> ourPreference;
    std::optional<std::string> alternativeScenario;
    std::optional<std::string> comment;
    std::optional<std::string> expectedMove1;
    std::optional<std::string> expectedMove2;
    std::optional<std::string> pivot;
    std::optional<std::string> last;
    std::optional<std::string> resistance1;
    std::optional<std::string> resistance2;
    std::optional<std::string> resistance3;
    std::optional<std::string> support1;
    std::optional<std::string> support2;
    std::optional<std::string> support3;
    std::optional<std::string> image;
};

// One indicator of an alert; the direction is never 0.
struct TAAlertIndiator {
    TCAlertIndicatorType type = TCAlertIndicatorType::trend;
    std::string name;
    std::int64_t direction = 0;

    bool operator==(const TAAlertIndiator&) const = default;
};

struct TCAlert : TCCommon {
    std::optional<std::string> periodUnit;
    std::optional<std::string> periodUnitCount;
    std::vector<TAAlertIndiator> indicators;
};

struct TCCandlestick : TCCommon {
    std::optional<std::string> title;
    std::optional<std::string> name;
    std::optional<std::int64_t> trend;
    std::optional<std::string> lastPrice;
    std::optional<std::string> invalidationPrice;
};

// The error a reply carried.
struct TradingCentralError {
    explicit TradingCentralError(TradingCentralType errorType) : type(errorType) {}

    TradingCentralType type;
    std::optional<std::string> errorMessage;
    std::optional<std::string> errorCode;
};

} // namespace quantelo
