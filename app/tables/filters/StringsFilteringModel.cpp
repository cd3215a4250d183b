/*
 * Filters a column by a lower and an upper text bound, each optional and each inclusive. The range
 * view hands both texts back together, setStrings turns them into bounds, and boundsChanged then
 * updates the column's state and calls onChange; clear and restoreValues end in the same step.
 * Texts are compared by code point after normalization, not by the rules of a language.
 */
#include "tables/filters/StringsFilteringModel.h"

#include "foundation/locale/LanguageSwitch.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/RowItem.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidgetAction>

#include <algorithm>

namespace quantelo {

namespace {

// An empty input means no bound on that side, not a bound that is the empty text.
std::optional<std::string> stringsFilterBound(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<std::string>(text.toStdString());
}

} // namespace

StringsFilteringModel::StringsFilteringModel(const std::shared_ptr<ColumnItem>& column)
    : FilteringModel(column) {}

std::shared_ptr<StringsFilteringModel> StringsFilteringModel::restore(const nlohmann::ordered_json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    auto model = std::make_shared<StringsFilteringModel>(nullptr);
    // Either key may be missing, which leaves that side open. A value that is not a text rejects
    // the whole form, and the half-filled model is dropped with it.
    for (auto [key, bound] :
         {std::pair{"stringFrom", &model->stringFrom}, std::pair{"stringTo", &model->stringTo}}) {
        const auto found = in.find(key);
        if (found == in.end()) {
            continue;
        }
        if (!found->is_string()) {
            return nullptr;
        }
        *bound = found->get<std::string>();
    }
    return model;
}

nlohmann::ordered_json StringsFilteringModel::encode() const {
    auto out = nlohmann::ordered_json::object();
    if (stringFrom) {
        out["stringFrom"] = *stringFrom;
    }
    if (stringTo) {
        out["stringTo"] = *stringTo;
    }
    return out;
}

void StringsFilteringModel::restoreValues(const FilteringModel* restored) {
    // Null for no model and for a model of another kind, which removes both bounds.
    const auto* saved = dynamic_cast<const StringsFilteringModel*>(restored);
    stringFrom = saved ? saved->stringFrom : std::nullopt;
    stringTo = saved ? saved->stringTo : std::nullopt;
    boundsChanged();
}

bool StringsFilteringModel::isActive() const { return (stringFrom || stringTo) && columnAvailable(); }

// Form C makes an accented letter equal whether it was stored as one character or as a letter plus
// a combining mark. UCS-4 compares whole code points; in UTF-16 the surrogates of U+1F600 would
// sort before U+FF5E. Case and digits get no special treatment: "Z" comes before "a", and "10"
// before "9".
bool StringsFilteringModel::ordersBefore(const std::string& text, const std::string& other) {
    const auto a = QString::fromStdString(text).normalized(QString::NormalizationForm_C).toUcs4();
    const auto b = QString::fromStdString(other).normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

bool StringsFilteringModel::matches(const RowItem& row) const { return matchesText(row); }

bool StringsFilteringModel::matchesText(const RowItem& row) const {
    const auto column = columnItem.lock();
    if (!column) {
        // Nothing to read the text from: the filter lets everything through.
        return true;
    }
    // The cell is read directly because cellOf returns null for a missing column as well as for a
    // missing cell, and here the first lets the row pass while the second does not.
    const auto cell = row.cellItem(*column);
    if (!cell) {
        return false;
    }
    const auto& text = cell->stringValue();
    if (!text) {
        return false;
    }
    // Both tests reject only what lies strictly outside, so a text equal to a bound passes. From
    // "B" to "D", "B" and "D" pass, "Apple" fails the first test and "Dax" the second, since "D"
    // is a prefix of it and orders before it. With the bounds swapped, from "D" to "B", no text
    // passes.
    if (stringFrom && ordersBefore(*text, *stringFrom)) {
        return false;
    }
    if (stringTo && ordersBefore(*stringTo, *text)) {
        return false;
    }
    return true;
}

std::unique_ptr<QMenu> StringsFilteringModel::filterMenu(QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    menu->setSeparatorsCollapsible(false);
    auto* view = new FilteringMenuItemView(menu.get());
    // A new view starts with style value, in which the arrows and the wheel step numbers; these
    // inputs hold plain text.
    view->setStyle(FilteringMenuItemViewStyle::none);
    // The view's less side is the upper bound and its more side the lower one; valuesChanged
    // relies on the same pairing when the texts come back.
    view->setLessFieldText(QString::fromStdString(stringTo.value_or(std::string())));
    view->setMoreFieldText(QString::fromStdString(stringFrom.value_or(std::string())));
    view->setLessLabel(QStringLiteral("Before:"));
    view->setMoreLabel(QStringLiteral("After:"));
    view->fieldsDelegate = weak_from_this();
    view->watchMenu(menu.get());
    addViewItem(*menu, view);
    addClearItem(*menu, weak_from_this(), &StringsFilteringModel::clear);
    return menu;
}

// Tests whether a bound is present, not its content or the column's availability.
void StringsFilteringModel::updateFilterState() { showFilterState(stringFrom || stringTo); }

void StringsFilteringModel::filteringViewValuesChanged(FilteringMenuItemView& /*view*/, const QString& more,
                                                       const QString& less) {
    valuesChanged(more, less);
}

void StringsFilteringModel::valuesChanged(const QString& more, const QString& less) {
    setStrings(more, less);
}

void StringsFilteringModel::setStrings(const QString& from, const QString& to) {
    stringFrom = stringsFilterBound(from);
    stringTo = stringsFilterBound(to);
    boundsChanged();
}

void StringsFilteringModel::clear() {
    stringFrom.reset();
    stringTo.reset();
    boundsChanged();
}

void StringsFilteringModel::boundsChanged() {
    // One refilter per edit: both bounds are set before the owner hears of it.
    updateFilterState();
    callOnChange();
}

} // namespace quantelo
