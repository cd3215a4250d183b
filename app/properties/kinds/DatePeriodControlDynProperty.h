#pragma once

#include "controls/pickers/DatePeriodControl.h"
#include "properties/model/DynProperty.h"

#include <QDateTime>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace quantelo {

// A period (a day or a range of days) picked in a period control, as a
// settings row (a report's period). The row keeps the period last chosen;
// without a preset type its control starts on its first type, daily, whose
// period is the current day from 00:00:00 to 23:59:59 in the display time
// zone. Each period the user settles goes to the callback. Not stored: the
// panels that use it start afresh. Main thread.
class DatePeriodControlDynProperty : public DynProperty {
public:
    using PeriodType = DatePeriodControl::PeriodType;

    DatePeriodControlDynProperty(std::optional<PeriodType> periodType, std::string key,
                                 const std::string& descriptionKey,
                                 std::function<void(const QDateTime&, const QDateTime&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(DatePeriodControlDynProperty)

    // The type the control starts on; none: its first.
    const std::optional<PeriodType>& periodType() const { return periodType_; }
    // The period the control gives now: the last one chosen, else the
    // starting type's.
    std::pair<QDateTime, QDateTime> currentInterval() const;
    // The current day's period in the zone.
    static std::pair<QDateTime, QDateTime> dailyInterval(const QDateTime& now, const QTimeZone& zone);

    // The editor's control settled a period: kept, and told to the callback.
    void periodChosen(PeriodType type, const QDateTime& from, const QDateTime& to);

    std::function<void(const QDateTime&, const QDateTime&)> closure;
    // What the editor's range error box plays and opens over (the panel's);
    // none: it plays nothing and opens on its own.
    std::shared_ptr<AlertEnvironment> alertEnvironment;

private:
    std::optional<PeriodType> periodType_;
    std::optional<std::pair<QDateTime, QDateTime>> chosen_;
};

} // namespace quantelo
