#pragma once

#include "tables/filters/FilteringMenuItemView.h"
#include "tables/filters/FilteringModel.h"

#include <memory>
#include <optional>

namespace quantelo {

// Filters a column by an inclusive numeric range: a row passes when its
// cell's number lies between the optional lower ("more than") and upper
// ("less than") bounds. Typed bounds are read in the number locale (its
// decimal separator and grouping); a text that is not a number leaves its
// bound absent. Main thread only.
class ValuesFilteringModel : public FilteringModel,
                             public FilteringViewDelegate,
                             public std::enable_shared_from_this<ValuesFilteringModel> {
public:
    static constexpr std::string_view kTypeName = "ValuesFilteringModel";

    explicit ValuesFilteringModel(const std::shared_ptr<ColumnItem>& column);

    std::string_view typeName() const override { return kTypeName; }
    // {"lessBorderValue", "moreBorderValue"}, each when present; none when
    // the form is not an object or a present bound is not a number.
    static std::shared_ptr<ValuesFilteringModel> restore(const nlohmann::ordered_json& in);
    nlohmann::ordered_json encode() const override;
    void restoreValues(const FilteringModel* restored) override;

    bool isActive() const override;
    // A row without a cell or a number (not-a-number included) does not pass.
    bool matches(const RowItem& row) const override;
    // The range view (style value), a separator and "Clear".
    std::unique_ptr<QMenu> filterMenu(QWidget* parent) override;

    void filteringViewValuesChanged(FilteringMenuItemView& view, const QString& more,
                                    const QString& less) override;
    // Reads both bounds, then runs refreshFilterState and calls onChange once.
    void setBorders(const QString& more, const QString& less);
    // Removes both bounds, with one refresh and one onChange.
    void clear();
    // The column's state and header; onChange is left to the callers.
    void refreshFilterState();

    // The bound as the menu shows it: the shortest text that reads back as
    // the same number (a whole number with one decimal zero), in the number
    // locale; empty when absent.
    static QString borderText(std::optional<double> value);

    std::optional<double> lessBorderValue;
    std::optional<double> moreBorderValue;

private:
    void bordersChanged();
};

} // namespace quantelo
