#pragma once

#include "tables/FilteringMenuItemView.h"
#include "tables/FilteringModel.h"

#include <functional>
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
    explicit StringsFilteringModel(const std::shared_ptr<ColumnItem>& column);
    StringsFilteringModel() = delete;

    // The model of a saved form ("stringFrom", "stringTo", each only when
    // present); none when the form is not an object or a bound is not a text.
    // The column and onChange are left for the owner to set.
    static std::shared_ptr<StringsFilteringModel> restore(const nlohmann::ordered_json& in);
    nlohmann::ordered_json encode() const override;

    // Inactive with both bounds absent or without a column; else the column's `available`.
    bool isActive() const override;
    // A row without a cell in the column, or whose cell has no text, does not pass.
    bool matches(const RowItem& row) const override;
    // The bounds' fields, a separator and "Clear".
    std::unique_ptr<QMenu> menu(QWidget* parent) override;
    // The column's filter state follows the bounds; its table redraws.
    virtual void updateFilterState();
    // Sets both bounds from the menu's texts (empty = absent), then updates
    // the state and calls onChange once.
    void fieldsChanged(FilteringMenuItemView& view, const QString& more, const QString& less) override;
    // Removes both bounds, with one update and one onChange.
    void clear();

    // Called after every change of the bounds.
    std::function<void()> onChange;
    std::weak_ptr<ColumnItem> columnItem;
    std::optional<std::string> stringFrom;
    std::optional<std::string> stringTo;

    // Whether the text orders before the other (see the class comment).
    static bool ordersBefore(const std::string& text, const std::string& other);

private:
    void boundsChanged();
};

} // namespace quantelo
