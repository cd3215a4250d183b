#pragma once

#include "tables/filters/FilteringModel.h"
#include "tables/filters/QuickFilteringMenuItemView.h"

#include <memory>
#include <optional>
#include <string>

namespace quantelo {

// Filters a column by a piece of text: a row passes when its cell's text
// contains it, case-sensitively and as typed. Main thread only.
class QuickFilteringModel : public FilteringModel,
                            public QuickFilteringMenuItemDelegate,
                            public std::enable_shared_from_this<QuickFilteringModel> {
public:
    static constexpr std::string_view kTypeName = "QuickFilteringModel";

    explicit QuickFilteringModel(const std::shared_ptr<ColumnItem>& column);

    std::string_view typeName() const override { return kTypeName; }
    // {"matchingStringValue"} when present; none when the form is not an
    // object or the value is not a text.
    static std::shared_ptr<QuickFilteringModel> restore(const nlohmann::ordered_json& in);
    nlohmann::ordered_json encode() const override;
    void restoreValues(const FilteringModel* restored) override;

    bool isActive() const override;
    // A row without a cell or a cell text does not pass.
    bool matches(const RowItem& row) const override;
    // The text's view, a separator and "Clear".
    std::unique_ptr<QMenu> filterMenu(QWidget* parent) override;

    // Stores the text (an empty one as none) and runs refreshFilterState.
    void matchingValueChanged(const std::optional<QString>& value) override;
    void clear();
    // The column's state and header, then onChange.
    void refreshFilterState();

    // Never empty: an empty entry is stored as none.
    std::optional<std::string> matchingStringValue;
};

} // namespace quantelo
