#pragma once

#include "tables/filters/FilteringModel.h"

#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCollator;

namespace quantelo {

// Offers the values a value-list filter lists for a column; the table's
// adapter answers with the column's distinct texts.
class SimpleFilteringModelDelegate {
public:
    virtual ~SimpleFilteringModelDelegate() = default;
    virtual std::vector<std::string> filterValues(const std::string& identifier) = 0;
};

// Filters a column by a list of ticked values: a row passes when its cell's
// text equals one of them exactly. Main thread only.
class SimpleFilteringModel : public FilteringModel,
                             public std::enable_shared_from_this<SimpleFilteringModel> {
public:
    static constexpr std::string_view kTypeName = "SimpleFilteringModel";

    explicit SimpleFilteringModel(const std::shared_ptr<ColumnItem>& column);

    std::string_view typeName() const override { return kTypeName; }
    // {"equalityStringValues": [...]} when present; none when the form is not
    // an object or the list holds anything but texts. Reading does not touch
    // a column.
    static std::shared_ptr<SimpleFilteringModel> restore(const nlohmann::ordered_json& in);
    nlohmann::ordered_json encode() const override;
    void restoreValues(const FilteringModel* restored) override;

    bool isActive() const override;
    // A row without a cell or a cell text does not pass; an empty list lets none through.
    bool matches(const RowItem& row) const override;
    // One checkable item per offered value (sorted as a file browser sorts
    // names: case-insensitive, digit runs by their value), a separator and
    // "Clear". Ticked values that no longer occur are still offered.
    std::unique_ptr<QMenu> filterMenu(QWidget* parent) override;
    // The values the menu offers, in its order.
    std::vector<std::string> offeredValues() const;
    // The order of names in a file browser: runs of digits by their value,
    // the rest by the collator (case-insensitive); negative, 0 or positive.
    static int fileBrowserOrder(const QCollator& collator, const QString& a, const QString& b);

    // A click on a value's item, given the tick it showed before the click:
    // unticked appends the value, ticked removes its first occurrence; a list
    // left empty becomes none.
    void itemDidSelected(const std::string& title, bool wasTicked);
    void clearFilter();

    // Every assignment runs refreshFilterState.
    const std::optional<std::vector<std::string>>& equalityStringValues() const {
        return equalityStringValues_;
    }
    void setEqualityStringValues(std::optional<std::vector<std::string>> values);
    // The column's state (active for any list, also an empty one) and
    // header, then onChange.
    void refreshFilterState();

    // Offered when there is no delegate.
    std::vector<std::string> filteringItems;
    std::weak_ptr<SimpleFilteringModelDelegate> delegate;

private:
    std::optional<std::vector<std::string>> equalityStringValues_;
};

} // namespace quantelo
