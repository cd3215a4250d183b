#pragma once

#include "properties/model/DynProperty.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// A date with its time of day, edited in a row of a spacer, an optional
// information icon and a date-and-time field. Every date the user proposes
// goes straight to the callback; the value keeps the date it was built with
// (or last copied), and that is what is stored, as "value" in seconds since
// 2001-01-01 00:00:00 UTC. Its class is in no class table.
class DateTimePickerDynProperty : public DynProperty {
public:
    // An absent date takes the moment of construction. `infoTooltip` is the
    // (localised) help text of the icon; without it the row has no icon.
    DateTimePickerDynProperty(std::optional<QDateTime> value, bool needMinDate, std::string key,
                              const std::string& descriptionKey, std::optional<std::string> infoTooltip,
                              std::function<void(const QDateTime&)> closure = {});
    QUANTELO_DYN_PROPERTY_CLASS(DateTimePickerDynProperty)

    const QDateTime& value() const { return value_; }

    // The field proposes a date: the callback hears it, the value stays.
    void validateProposedDate(const QDateTime& proposed);

    // Takes the date of a date property (DatePickerDynProperty) only, shows
    // it and tells the callback; every other class is ignored.
    void copyValue(const DynProperty& other) override;
    void encode(nlohmann::json& out) const override;

    // "value" (a number of seconds) and the base keys, all required.
    static std::shared_ptr<DynProperty> decode(const nlohmann::json& in);

    std::optional<std::string> infoTooltip;
    std::function<void(const QDateTime&)> closure;
    // The field refuses days before the current one (UTC).
    bool needMinDate = false;

private:
    void applyValue();

    QDateTime value_;
};

// The name the platform's runtime knows the class by.
using InfoDatePickerDynProperty = DateTimePickerDynProperty;

} // namespace quantelo
