#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string_view>

class QMenu;
class QWidget;

namespace quantelo {

class CellItem;
class ColumnItem;
class RowItem;

// The model of one column's filter: whether it restricts the rows, which rows
// pass, the menu that edits it and its saved form. A model keeps its column
// weakly and the column's filter state in step with its value: after each
// change it sets the state, makes the column's header redraw and calls
// onChange, which the table's adapter sets to filter its rows again. Main
// thread only.
class FilteringModel {
public:
    explicit FilteringModel(const std::shared_ptr<ColumnItem>& column);
    virtual ~FilteringModel();

    FilteringModel(const FilteringModel&) = delete;
    FilteringModel& operator=(const FilteringModel&) = delete;

    // The kind's name in the saved form: one of FilterEncoder's type names.
    virtual std::string_view typeName() const = 0;

    virtual bool isActive() const = 0;
    virtual bool matches(const RowItem& row) const = 0;
    // A new menu on every call, owned by the caller.
    virtual std::unique_ptr<QMenu> filterMenu(QWidget* parent) = 0;
    // The model's own fields; an absent value is left out.
    virtual nlohmann::ordered_json encode() const = 0;
    // Takes the value of a model of the same kind read back from a saved
    // table (none: no value), then runs the change step like an edit.
    virtual void restoreValues(const FilteringModel* restored) = 0;

    // Called after every change of the filter's value.
    std::function<void()> onChange;
    std::weak_ptr<ColumnItem> columnItem;

protected:
    // True while the column lives and is available.
    bool columnAvailable() const;
    // Sets the column's filter state and makes its header redraw at once.
    void showFilterState(bool active) const;
    void callOnChange() const;
    // The row's cell of this model's column, its text refreshed when stale;
    // none without a column or a cell.
    std::shared_ptr<CellItem> cellOf(const RowItem& row) const;

    // Puts an editing view into the menu as one item.
    static void addViewItem(QMenu& menu, QWidget* view);
    // Ends the menu with a separator and "Clear", which runs `clear` on the
    // model while it lives.
    template <typename Model, typename Owner>
    static void addClearItem(QMenu& menu, std::weak_ptr<Model> model, void (Owner::*clear)()) {
        addClearItem(menu, [model = std::move(model), clear] {
            if (const auto self = model.lock()) {
                ((*self).*clear)();
            }
        });
    }
    static void addClearItem(QMenu& menu, std::function<void()> clear);
};

} // namespace quantelo
