#pragma once

#include "properties/model/DynProperty.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// One calendar date (an instant) edited in a date field with a calendar. While
// the user types, every proposed date goes to the change callback but the
// value keeps the date it was built or last stored with; losing focus settles
// on the value (or on the date updateAfterResignClosure returns), shows it and
// tells the callback. Stored as seconds since 2001-01-01 00:00:00 UTC.
class DatePickerDynProperty : public DynProperty {
public:
    // An absent date takes the moment of construction. Always in the general
    // group, view sub-group.
    DatePickerDynProperty(std::optional<QDateTime> date, bool needMinDate, std::string key,
                          const std::string& descriptionKey,
                          std::optional<std::string> tooltip = std::nullopt,
                          std::function<void(const QDateTime&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(DatePickerDynProperty)

    const QDateTime& value() const { return value_; }
    // Stores the date and applies it: the picker shows it, the callback is told.
    void setValue(const QDateTime& date);

    // The picker proposes a date the user is entering: the callback hears it,
    // the value stays.
    void validateProposedDate(const QDateTime& proposed);
    // The picker lost focus.
    void focusLost();

    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "value" (a number of seconds) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    // The earliest date the picker offers when needMinDate is set: the start
    // of the current UTC day.
    static QDateTime startOfCurrentUtcDay();

    static double secondsSince2001(const QDateTime& date);
    static QDateTime fromSecondsSince2001(double seconds);

    std::function<std::optional<QDateTime>(const QDateTime&)> updateAfterResignClosure;
    std::function<void(const QDateTime&)> closure;
    bool needMinDate = false;

private:
    void applyValue();

    QDateTime value_;
};

} // namespace quantelo
