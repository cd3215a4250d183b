/*
 * Keeps a numeric column's two optional bounds and tests each row's cell against them. Bounds
 * arrive as typed text through setBorders, as JSON through restore, or from a saved model through
 * restoreValues. The edits of a live model (setBorders, clear, restoreValues) all end in
 * bordersChanged, which refreshes the column's state before it tells the owner.
 */
#include "tables/filters/ValuesFilteringModel.h"

#include "foundation/locale/LanguageSwitch.h"
#include "tables/engine/model/CellItem.h"
#include "tables/filters/FilterNumbers.h"

#include <QMenu>
#include <QWidgetAction>

#include <charconv>
#include <cmath>

namespace quantelo {

namespace {

// Empty text, text that is not a number and a number too large for a finite double all give an
// absent bound, so a mistyped field removes its limit and does not block every row.
std::optional<double> valuesFilterBound(const QString& text) {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const auto number = filterNumberFromText(text);
    if (!number) {
        return std::nullopt;
    }
    const double value = number->doubleValue();
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

} // namespace

ValuesFilteringModel::ValuesFilteringModel(const std::shared_ptr<ColumnItem>& column)
    : FilteringModel(column) {}

std::shared_ptr<ValuesFilteringModel> ValuesFilteringModel::restore(const nlohmann::ordered_json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    // The model starts without a column. A bound of the wrong type discards the whole model, even
    // when the other bound was already read.
    auto model = std::make_shared<ValuesFilteringModel>(nullptr);
    for (auto [key, bound] : {std::pair{"lessBorderValue", &model->lessBorderValue},
                              std::pair{"moreBorderValue", &model->moreBorderValue}}) {
        const auto found = in.find(key);
        if (found == in.end()) {
            continue;
        }
        if (!found->is_number()) {
            return nullptr;
        }
        *bound = found->get<double>();
    }
    return model;
}

nlohmann::ordered_json ValuesFilteringModel::encode() const {
    auto out = nlohmann::ordered_json::object();
    if (lessBorderValue) {
        out["lessBorderValue"] = *lessBorderValue;
    }
    if (moreBorderValue) {
        out["moreBorderValue"] = *moreBorderValue;
    }
    return out;
}

void ValuesFilteringModel::restoreValues(const FilteringModel* restored) {
    // The cast gives null for a null argument as well as for a model of another kind; both cases
    // clear the two bounds.
    const auto* saved = dynamic_cast<const ValuesFilteringModel*>(restored);
    lessBorderValue = saved ? saved->lessBorderValue : std::nullopt;
    moreBorderValue = saved ? saved->moreBorderValue : std::nullopt;
    bordersChanged();
}

bool ValuesFilteringModel::isActive() const {
    return (lessBorderValue || moreBorderValue) && columnAvailable();
}

bool ValuesFilteringModel::matches(const RowItem& row) const {
    const auto cell = cellOf(row);
    if (!cell) {
        return false;
    }
    const auto value = cell->realValue();
    // NaN compares false with everything, so without this test it would slip past both bounds
    // below.
    if (!value || std::isnan(*value)) {
        return false;
    }
    // Both comparisons are strict, which keeps the bounds inclusive: with bounds 5 and 10, the
    // values 5 and 10 pass while 10.5 is refused. If the lower bound exceeds the upper, no number
    // passes.
    if (lessBorderValue && *lessBorderValue < *value) {
        return false;
    }
    return !(moreBorderValue && *moreBorderValue > *value);
}

QString ValuesFilteringModel::borderText(std::optional<double> value) {
    if (!value) {
        return {};
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, *value);
    std::string text(buffer, result.ec == std::errc() ? result.ptr : buffer);
    // 5 is written as "5" and becomes "5.0"; 0.25 and 1e+30 already hold a point or an exponent
    // and stay as they are.
    if (std::isfinite(*value) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return filterNumberText(text);
}

std::unique_ptr<QMenu> ValuesFilteringModel::filterMenu(QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    auto* view = new FilteringMenuItemView(menu.get());
    view->setLessFieldText(borderText(lessBorderValue));
    view->setMoreFieldText(borderText(moreBorderValue));
    view->setLessLabel(QString::fromStdString(localized("table.lessThan")));
    view->setMoreLabel(QString::fromStdString(localized("table.moreThan")));
    view->setStyle(FilteringMenuItemViewStyle::value);
    // The delegate is set after the fields are filled, so filling them cannot come back as an
    // edit. weak_from_this needs the model to be owned by a shared_ptr.
    view->fieldsDelegate = weak_from_this();
    view->watchMenu(menu.get());
    addViewItem(*menu, view);
    addClearItem(*menu, weak_from_this(), &ValuesFilteringModel::clear);
    return menu;
}

void ValuesFilteringModel::filteringViewValuesChanged(FilteringMenuItemView& /*view*/, const QString& more,
                                                      const QString& less) {
    setBorders(more, less);
}

void ValuesFilteringModel::setBorders(const QString& more, const QString& less) {
    moreBorderValue = valuesFilterBound(more);
    lessBorderValue = valuesFilterBound(less);
    bordersChanged();
}

void ValuesFilteringModel::clear() {
    moreBorderValue.reset();
    lessBorderValue.reset();
    bordersChanged();
}

// Only the presence of a bound counts here; unlike isActive, the column's availability is not
// asked.
void ValuesFilteringModel::refreshFilterState() { showFilterState(lessBorderValue || moreBorderValue); }

void ValuesFilteringModel::bordersChanged() {
    // One refilter per edit: both bounds are set before the owner hears of it.
    refreshFilterState();
    callOnChange();
}

} // namespace quantelo
