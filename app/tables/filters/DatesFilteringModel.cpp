/*
 * Filters rows by a range of instants kept twice: as millisecond bounds, which matches compares,
 * and as texts, which the menu shows. Typed texts come in through setBounds, presets through
 * applyPreset and saved bounds through restoreValues; each sets bounds and texts together, since
 * updateFilterState needs one of both to show the filter as on. The full date and time format
 * leads in parsing and writes the texts of restored bounds. The shorter format of the column's
 * style is the fallback for typed text.
 */
#include "tables/filters/DatesFilteringModel.h"

#include "foundation/numbers/StoredInteger.h"

#include "foundation/dates/DateFormatter.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "tables/engine/model/CellItem.h"

#include <QDateTime>
#include <QMenu>
#include <QTimeZone>
#include <QWidgetAction>

#include <cmath>

namespace quantelo {

namespace {

std::int64_t datesFilterMilliseconds(Date date) { return millisecondsSince1970(date); }

QTimeZone datesFilterZone() {
    // An unknown zone name gives an invalid QTimeZone, hence the fallback to the system's zone.
    const QTimeZone zone(QByteArray::fromStdString(FormatType::globalTimeZone()));
    return zone.isValid() ? zone : QTimeZone::systemTimeZone();
}

// The cell's number as whole milliseconds; none when it has none or it lies
// outside what a bound can hold.
std::optional<std::int64_t> datesFilterCellTime(const CellItem& cell) {
    const auto value = cell.realValue();
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    // Drops the fraction towards zero, so 1000.9 counts as 1000 and meets an upper bound of 1000.
    const double whole = std::trunc(*value);
    // Converting a double beyond the 64-bit range is undefined behaviour. The limit lies a little
    // inside that range, whose end is near 9.22e18.
    if (whole < -9.2e18 || whole > 9.2e18) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(whole);
}

} // namespace

DatesFilteringModel::DatesFilteringModel(const std::shared_ptr<ColumnItem>& column,
                                         const std::vector<PresetValue>& presetValues,
                                         FilteringMenuItemViewStyle viewStyle)
    : StringsFilteringModel(column), style(viewStyle),
      fullFormat_(FormatType::shortDateMediumTimeFormatter()) {
    // Keyed by title: of two presets with the same title the later one wins, and the menu lists
    // them in title order, not in the order given.
    for (const auto& preset : presetValues) {
        presets[preset.title] = preset;
    }
    dateFormat_ = style == FilteringMenuItemViewStyle::time
                      ? FormatType::styledFormatter(FormatType::Style::medium, FormatType::Style::none)
                      : FormatType::styledFormatter(FormatType::Style::none, FormatType::Style::short_);
}

std::vector<PresetValue> DatesFilteringModel::defaultPresets() {
    const QTimeZone zone = datesFilterZone();
    // The day is taken in the terminal's zone, not in UTC: at 23:30 UTC on 4 March a zone two
    // hours ahead already gives 5 March.
    const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(zone).date();
    const QDateTime from(today, QTime(0, 0, 0), zone);
    const QDateTime to(today, QTime(23, 59, 59), zone);
    // The same kind of formatter as the one parseDate tries first, so the menu can read a preset's
    // texts back when it hands over its fields.
    const auto formatter = FormatType::shortDateMediumTimeFormatter();
    PresetValue daily;
    daily.title = localized("panel.selector.DC.Daily");
    daily.valueFrom = from.toMSecsSinceEpoch();
    daily.valueTo = to.toMSecsSinceEpoch();
    daily.stringFrom = formatter->string(dateFromMilliseconds(*daily.valueFrom));
    daily.stringTo = formatter->string(dateFromMilliseconds(*daily.valueTo));
    return {daily};
}

std::shared_ptr<DatesFilteringModel> DatesFilteringModel::restore(const nlohmann::ordered_json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    // Only a carrier of saved values: it has no column, and restoreValues copies its bounds and
    // texts into a model that has one.
    auto model = std::make_shared<DatesFilteringModel>(nullptr, std::vector<PresetValue>{},
                                                       FilteringMenuItemViewStyle::dateTime);
    // Each key is paired with the address of the field it fills. One value of the wrong type
    // rejects the whole model, so the caller gets no half-read range.
    for (auto [key, text] :
         {std::pair{"stringFrom", &model->stringFrom}, std::pair{"stringTo", &model->stringTo}}) {
        if (const auto found = in.find(key); found != in.end()) {
            if (!found->is_string()) {
                return nullptr;
            }
            *text = found->get<std::string>();
        }
    }
    for (auto [key, bound] :
         {std::pair{"valueFrom", &model->valueFrom}, std::pair{"valueTo", &model->valueTo}}) {
        if (const auto found = in.find(key); found != in.end()) {
            if (!found->is_number()) {
                return nullptr;
            }
            // A number no integer holds (1e300, a fraction) sets no bound.
            *bound = storedIntegerIfFits<std::int64_t>(*found);
        }
    }
    return model;
}

nlohmann::ordered_json DatesFilteringModel::encode() const {
    auto out = nlohmann::ordered_json::object();
    // An unset bound is left out rather than written as null, because restore refuses a present
    // value that is not a number.
    if (valueFrom) {
        out["valueFrom"] = *valueFrom;
    }
    if (valueTo) {
        out["valueTo"] = *valueTo;
    }
    return out;
}

void DatesFilteringModel::restoreValues(const FilteringModel* restored) {
    // The cast gives null for a null pointer and for a model of another kind; both then clear the
    // bounds and the texts.
    const auto* saved = dynamic_cast<const DatesFilteringModel*>(restored);
    valueFrom = saved ? saved->valueFrom : std::nullopt;
    valueTo = saved ? saved->valueTo : std::nullopt;
    // The saved form keeps the bounds only: their texts make the filter active.
    const auto textOf = [this](const std::optional<std::string>& text, std::optional<std::int64_t> value) {
        // A saved text wins, a bound without one gets its formatted date, and with neither the
        // field stays empty. The bounds must be assigned before this runs.
        return text ? text : value ? std::optional<std::string>(dateText(*value)) : std::nullopt;
    };
    stringFrom = saved ? textOf(saved->stringFrom, valueFrom) : std::nullopt;
    stringTo = saved ? textOf(saved->stringTo, valueTo) : std::nullopt;
    boundsChanged();
}

bool DatesFilteringModel::matches(const RowItem& row) const {
    const auto cell = cellOf(row);
    // A missing cell, like one without a usable number, falls through to the text comparison
    // below.
    if (cell) {
        if (const auto time = datesFilterCellTime(*cell)) {
            // Both ends are inclusive and an unset one is open: with bounds 1000 and 2000, the
            // times 1000 and 2000 pass and 2001 fails. With only the lower bound, 2001 passes too.
            if (valueFrom && *valueFrom > *time) {
                return false;
            }
            return !valueTo || *valueTo >= *time;
        }
    }
    return matchesText(row);
}

std::string DatesFilteringModel::dateText(std::int64_t milliseconds) const {
    return fullFormat_->string(dateFromMilliseconds(milliseconds));
}

std::optional<Date> DatesFilteringModel::parseDate(const QString& text) const {
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const std::string typed = text.toStdString();
    // The full format goes first so that a text with both date and time keeps both; the shorter
    // format would read only one of them.
    if (auto date = fullFormat_->date(typed)) {
        return date;
    }
    auto date = dateFormat_->date(typed);
    // Date styles are finished here. Only a time read alone still needs a day.
    if (!date || style != FilteringMenuItemViewStyle::time) {
        return date;
    }
    // A time alone: that time of day on the day the menu was opened.
    const QTimeZone zone = datesFilterZone();
    // Time and day must be read in the same zone before they are joined. A typed 14:30:00 in a
    // menu opened on 5 March becomes 5 March, 14:30:00 in that zone, whatever day the formatter
    // itself assumed.
    const QTime time = QDateTime::fromMSecsSinceEpoch(datesFilterMilliseconds(*date), zone).time();
    const QDate day =
        QDateTime::fromMSecsSinceEpoch(datesFilterMilliseconds(defaultDate.value_or(dateNow())), zone).date();
    return dateFromMilliseconds(QDateTime(day, time, zone).toMSecsSinceEpoch());
}

void DatesFilteringModel::updateFilterState() {
    showFilterState((stringFrom || stringTo) && (valueFrom || valueTo));
}

void DatesFilteringModel::valuesChanged(const QString& more, const QString& less) { setBounds(more, less); }

void DatesFilteringModel::setBounds(const QString& after, const QString& before) {
    // The two sides are judged apart: a valid "after" with an unreadable "before" sets the lower
    // bound, leaves the upper one open and passes an empty text for it, so no text remains without
    // its bound.
    const auto from = parseDate(after);
    const auto to = parseDate(before);
    valueFrom = from ? std::optional<std::int64_t>(datesFilterMilliseconds(*from)) : std::nullopt;
    valueTo = to ? std::optional<std::int64_t>(datesFilterMilliseconds(*to)) : std::nullopt;
    setStrings(from ? after : QString(), to ? before : QString());
}

void DatesFilteringModel::applyPreset(const std::string& title) {
    const auto found = presets.find(title);
    if (found == presets.end()) {
        return;
    }
    const PresetValue& preset = found->second;
    if (preset.valueTo) {
        valueTo = preset.valueTo;
    }
    if (preset.valueFrom) {
        valueFrom = preset.valueFrom;
    }
    stringTo = preset.stringTo;
    stringFrom = preset.stringFrom;
    boundsChanged();
}

std::unique_ptr<QMenu> DatesFilteringModel::filterMenu(QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    // Qt would otherwise hide separators at the ends of the menu and merge neighbouring ones.
    menu->setSeparatorsCollapsible(false);
    auto* view = new FilteringMenuItemView(menu.get());
    // "Less" is the upper end of the range and "more" the lower one, so stringTo belongs to the
    // less field and stringFrom to the more field.
    view->setLessFieldText(QString::fromStdString(stringTo.value_or(std::string())));
    view->setMoreFieldText(QString::fromStdString(stringFrom.value_or(std::string())));
    view->setLessLabel(QString::fromStdString(localized("table.quickFilter.before")));
    view->setMoreLabel(QString::fromStdString(localized("table.quickFilter.after")));
    QString pattern;
    if (style == FilteringMenuItemViewStyle::time) {
        pattern = QString::fromStdString(dateFormat_->pattern());
        // Taken anew at each opening, so a time typed after midnight in a menu opened before it
        // still counts on the earlier day.
        defaultDate = dateNow();
    } else {
        pattern = QString::fromStdString(fullFormat_->pattern());
    }
    view->setLessPlaceholderLabel(pattern);
    view->setMorePlaceholderLabel(pattern);
    view->setStyle(style);
    // shared_from_this requires that a shared_ptr already owns this model; otherwise it throws.
    view->fieldsDelegate = std::static_pointer_cast<FilteringViewDelegate>(shared_from_this());
    view->watchMenu(menu.get());
    addViewItem(*menu, view);
    // The preset actions hold the model weakly: the menu does not keep it alive, and a choice made
    // after the model is gone does nothing.
    const std::weak_ptr<DatesFilteringModel> weak =
        std::static_pointer_cast<DatesFilteringModel>(shared_from_this());
    if (!presets.empty()) {
        menu->addSeparator();
        for (const auto& [title, preset] : presets) {
            // The title is copied into the action, so the lookup in applyPreset does not depend on
            // the map entry visited here.
            menu->addAction(QString::fromStdString(title), menu.get(), [weak, title = title] {
                if (const auto self = weak.lock()) {
                    self->applyPreset(title);
                }
            });
        }
    }
    addClearItem(*menu, weak, &DatesFilteringModel::clear);
    return menu;
}

} // namespace quantelo
