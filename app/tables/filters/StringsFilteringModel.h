#pragma once

#include "tables/filters/FilteringMenuItemView.h"
#include "tables/filters/FilteringModel.h"

#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class ColumnItem;

// Filters a column by an inclusive text range: a row passes when its cell's
// text lies between the optional lower bound ("After:") and the optional upper
// bound ("Before:"). Texts order by their code points after canonical
// composition: case-sensitive, not locale-aware, digits as characters. Main
// thread only.
class StringsFilteringModel : public FilteringModel,
                              public FilteringViewDelegate,
                              public std::enable_shared_from_this<StringsFilteringModel> {
public:
    static constexpr std::string_view kTypeName = "StringsFilteringModel";

    explicit StringsFilteringModel(const std::shared_ptr<ColumnItem>& column);
    StringsFilteringModel() = delete;

    std::string_view typeName() const override { return kTypeName; }

    // The model of a saved form ("stringFrom", "stringTo", each only when
    // present); none when the form is not an object or a bound is not a text.
    // The column and onChange are left for the owner to set.
    static std::shared_ptr<StringsFilteringModel> restore(const nlohmann::ordered_json& in);
    nlohmann::ordered_json encode() const override;
    // Takes both texts, then one state update and one onChange.
    void restoreValues(const FilteringModel* restored) override;

    // Inactive with both bounds absent or without a column; else the column's `available`.
    bool isActive() const override;
    // A row without a cell in the column, or whose cell has no text, does not pass.
    bool matches(const RowItem& row) const override;
    // The bounds' fields, a separator and "Clear".
    std::unique_ptr<QMenu> filterMenu(QWidget* parent) override;
    // The column's filter state follows the bounds; its table redraws.
    virtual void updateFilterState();
    // Runs valuesChanged with the view's texts.
    void filteringViewValuesChanged(FilteringMenuItemView& view, const QString& more,
                                    const QString& less) override;
    // The reaction to the menu's texts; here the text setter.
    virtual void valuesChanged(const QString& more, const QString& less);
    // Sets both bounds (empty = absent), then updates the state and calls
    // onChange once.
    void setStrings(const QString& from, const QString& to);
    // Removes both bounds, with one update and one onChange.
    void clear();

    std::optional<std::string> stringFrom;
    std::optional<std::string> stringTo;

    // Whether the text orders before the other (see the class comment).
    static bool ordersBefore(const std::string& text, const std::string& other);

protected:
    // The text-order test alone.
    bool matchesText(const RowItem& row) const;
    void boundsChanged();
};

} // namespace quantelo
