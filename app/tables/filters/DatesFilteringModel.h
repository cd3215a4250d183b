#pragma once

#include "foundation/dates/DateUtils.h"
#include "tables/filters/StringsFilteringModel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class DateFormatter;

// A ready-made range of a dates filter, chosen from its menu.
struct PresetValue {
    std::string title;
    std::optional<std::string> stringFrom;
    std::optional<std::int64_t> valueFrom;
    std::optional<std::string> stringTo;
    std::optional<std::int64_t> valueTo;
};

// Filters a date or time column by an inclusive range of instants typed as
// texts ("After:" and "Before:"). A cell's number is its time in milliseconds
// since 1970 UTC; a cell without a usable number is judged by text order. The
// filter is on while it has a text and a bound. Dates are read in the current
// locale and the time zone of the terminal's dates, first as a short date with
// a medium time, then by the column's own format (a short date, or a medium
// time that counts on the day the menu was opened). Main thread only.
class DatesFilteringModel : public StringsFilteringModel {
public:
    static constexpr std::string_view kTypeName = "DatesFilteringModel";

    DatesFilteringModel(const std::shared_ptr<ColumnItem>& column, const std::vector<PresetValue>& presets,
                        FilteringMenuItemViewStyle style);

    // The presets of date columns: the current day, 00:00:00 to 23:59:59, in
    // the terminal's time zone, as the day is when this is called.
    static std::vector<PresetValue> defaultPresets();

    std::string_view typeName() const override { return kTypeName; }
    // Reads "stringFrom" and "stringTo", then "valueFrom" and "valueTo" (whole
    // numbers), each when present; none when a present one has the wrong type.
    // A bound that no 64-bit integer holds (1e300, a fraction) is not set.
    static std::shared_ptr<DatesFilteringModel> restore(const nlohmann::ordered_json& in);
    // {"valueFrom", "valueTo"}, each when present.
    nlohmann::ordered_json encode() const override;
    // Takes both bounds and shows them as texts (the saved texts when there
    // are any), then the change step: a restored range filters at once.
    void restoreValues(const FilteringModel* restored) override;

    bool matches(const RowItem& row) const override;
    // The range view (its style, the date pattern as placeholder), the
    // presets, a separator and "Clear".
    std::unique_ptr<QMenu> filterMenu(QWidget* parent) override;
    void updateFilterState() override;
    // Reads both texts as dates and keeps those that parse.
    void valuesChanged(const QString& more, const QString& less) override;
    void setBounds(const QString& after, const QString& before);
    // Takes the preset's bounds and texts; an unknown title does nothing.
    void applyPreset(const std::string& title);

    std::optional<Date> parseDate(const QString& text) const;
    // The text a bound shows as: short date, medium time.
    std::string dateText(std::int64_t milliseconds) const;

    std::map<std::string, PresetValue> presets;
    std::optional<std::int64_t> valueFrom;
    std::optional<std::int64_t> valueTo;
    FilteringMenuItemViewStyle style = FilteringMenuItemViewStyle::dateTime;
    // The day a time typed alone counts on: the moment the menu was opened.
    std::optional<Date> defaultDate;

private:
    std::shared_ptr<DateFormatter> fullFormat_;
    std::shared_ptr<DateFormatter> dateFormat_;
};

} // namespace quantelo
