/*
 * Keeps one optional search text and tests cell texts against it. Menu edits, Clear and restored
 * values store the text first and then call refreshFilterState, so the column's state and onChange
 * see the new value. A saved form is read in two steps: restore builds a model without a column,
 * and restoreValues copies the value out of such a model into this one.
 */
#include "tables/filters/QuickFilteringModel.h"

#include "foundation/locale/LanguageSwitch.h"
#include "tables/engine/model/CellItem.h"

#include <QMenu>
#include <QWidgetAction>

namespace quantelo {

QuickFilteringModel::QuickFilteringModel(const std::shared_ptr<ColumnItem>& column)
    : FilteringModel(column) {}

std::shared_ptr<QuickFilteringModel> QuickFilteringModel::restore(const nlohmann::ordered_json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    // This model only carries the value: without a column isActive is false and matches lets no
    // row pass.
    auto model = std::make_shared<QuickFilteringModel>(nullptr);
    if (const auto found = in.find("matchingStringValue"); found != in.end()) {
        if (!found->is_string()) {
            return nullptr;
        }
        model->matchingStringValue = found->get<std::string>();
    }
    return model;
}

nlohmann::ordered_json QuickFilteringModel::encode() const {
    auto out = nlohmann::ordered_json::object();
    if (matchingStringValue) {
        out["matchingStringValue"] = *matchingStringValue;
    }
    return out;
}

void QuickFilteringModel::restoreValues(const FilteringModel* restored) {
    // The cast gives null both for no model and for a model of another kind; either way the filter
    // loses its value.
    const auto* saved = dynamic_cast<const QuickFilteringModel*>(restored);
    matchingStringValue = saved ? saved->matchingStringValue : std::nullopt;
    // restore accepts an empty text, so it becomes none here; kept, it would mark the column as
    // filtered although every text contains it.
    if (matchingStringValue && matchingStringValue->empty()) {
        matchingStringValue.reset();
    }
    refreshFilterState();
}

bool QuickFilteringModel::isActive() const { return matchingStringValue && columnAvailable(); }

bool QuickFilteringModel::matches(const RowItem& row) const {
    const auto cell = cellOf(row);
    if (!cell) {
        return false;
    }
    const auto& text = cell->stringValue();
    if (!text) {
        return false;
    }
    // With no value, each row that has a text passes. The search compares bytes: "Par" is found in
    // "Park" but not in "spare".
    return !matchingStringValue || text->find(*matchingStringValue) != std::string::npos;
}

std::unique_ptr<QMenu> QuickFilteringModel::filterMenu(QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    auto* view = new QuickFilteringMenuItemView(menu.get());
    view->setMatchingField(QString::fromStdString(matchingStringValue.value_or(std::string())));
    view->setMatchingLabel(QString::fromStdString(localized("table.quickFilter.matchingTo")));
    // The view and the Clear item hold the model weakly, so an open menu neither keeps it alive
    // nor calls it once it has gone.
    view->fieldsDelegate = weak_from_this();
    view->watchMenu(menu.get());
    addViewItem(*menu, view);
    addClearItem(*menu, weak_from_this(), &QuickFilteringModel::clear);
    return menu;
}

void QuickFilteringModel::matchingValueChanged(const std::optional<QString>& value) {
    if (value && !value->isEmpty()) {
        matchingStringValue = value->toStdString();
    } else {
        matchingStringValue.reset();
    }
    refreshFilterState();
}

void QuickFilteringModel::clear() {
    matchingStringValue.reset();
    refreshFilterState();
}

void QuickFilteringModel::refreshFilterState() {
    showFilterState(matchingStringValue.has_value());
    callOnChange();
}

} // namespace quantelo
