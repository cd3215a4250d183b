/*
 * Filters by an optional list of ticked texts and builds the menu that ticks them. offeredValues
 * merges the delegate's values with the ticked ones and sorts them; a click on an item goes
 * through itemDidSelected to setEqualityStringValues, which stores the list and refreshes the
 * column and the owner. No list and an empty list differ throughout: none lets each row with a
 * text pass, while an empty one lets no row pass and still counts as a filter.
 */
#include "tables/filters/SimpleFilteringModel.h"

#include "foundation/locale/LanguageSwitch.h"
#include "tables/engine/model/CellItem.h"
#include "tables/engine/model/ColumnItem.h"

#include <QCollator>
#include <QMenu>

#include <algorithm>

namespace quantelo {

namespace {

// The next run of digits or of other characters from `at`.
QStringView valueListChunk(const QString& text, qsizetype& at) {
    // The caller must pass a position inside the text, as the first character decides the kind of
    // run. The position is left behind the run, so repeated calls split "Q10a" into "Q", "10" and
    // "a". The result is a view into the text, which has to outlive it.
    const qsizetype start = at;
    const bool digits = text[at].isDigit();
    while (at < text.size() && text[at].isDigit() == digits) {
        ++at;
    }
    return QStringView(text).mid(start, at - start);
}

// A run of digits without its leading zeros (one zero stays).
QStringView valueListDigits(QStringView digits) {
    // "007" becomes "7", while "000" stops at "0", so the view is never left empty.
    while (digits.size() > 1 && digits.front() == u'0') {
        digits = digits.mid(1);
    }
    return digits;
}

} // namespace

// Walks both names run by run and stops at the first pair that differs. For "Item 9" and "Item 10"
// the runs "Item " are equal, then "9" is shorter than "10", so the result is -1, where a plain
// character comparison would put "10" first. Digits are never converted to a number, so a run of
// any length is compared without overflow.
int SimpleFilteringModel::fileBrowserOrder(const QCollator& collator, const QString& a, const QString& b) {
    qsizetype atA = 0;
    qsizetype atB = 0;
    while (atA < a.size() && atB < b.size()) {
        const QStringView chunkA = valueListChunk(a, atA);
        const QStringView chunkB = valueListChunk(b, atB);
        int order = 0;
        if (chunkA.front().isDigit() && chunkB.front().isDigit()) {
            // By value: without leading zeros the longer run is the larger.
            const QStringView valueA = valueListDigits(chunkA);
            const QStringView valueB = valueListDigits(chunkB);
            order = valueA.size() != valueB.size() ? (valueA.size() < valueB.size() ? -1 : 1)
                                                   : valueA.compare(valueB);
        } else {
            order = collator.compare(chunkA, chunkB);
        }
        if (order != 0) {
            return order < 0 ? -1 : 1;
        }
    }
    // All compared runs were equal, so the name with text left over comes later: "A" sorts before
    // "A1". Names that differ only in leading zeros, such as "a01" and "a1", end up equal.
    if (atA < a.size() || atB < b.size()) {
        return atA < a.size() ? 1 : -1;
    }
    return 0;
}

SimpleFilteringModel::SimpleFilteringModel(const std::shared_ptr<ColumnItem>& column)
    : FilteringModel(column) {}

std::shared_ptr<SimpleFilteringModel> SimpleFilteringModel::restore(const nlohmann::ordered_json& in) {
    if (!in.is_object()) {
        return nullptr;
    }
    auto model = std::make_shared<SimpleFilteringModel>(nullptr);
    if (const auto found = in.find("equalityStringValues"); found != in.end()) {
        if (!found->is_array()) {
            return nullptr;
        }
        std::vector<std::string> values;
        for (const auto& value : *found) {
            if (!value.is_string()) {
                return nullptr;
            }
            values.push_back(value.get<std::string>());
        }
        // Set only when the key is there: a missing key leaves no list, while a saved empty array
        // stays an empty list.
        model->equalityStringValues_ = std::move(values);
    }
    return model;
}

nlohmann::ordered_json SimpleFilteringModel::encode() const {
    auto out = nlohmann::ordered_json::object();
    if (equalityStringValues_) {
        out["equalityStringValues"] = *equalityStringValues_;
    }
    return out;
}

void SimpleFilteringModel::restoreValues(const FilteringModel* restored) {
    const auto* saved = dynamic_cast<const SimpleFilteringModel*>(restored);
    // No model or one of another kind clears the list. Going through the setter runs the refresh
    // here too.
    setEqualityStringValues(saved ? saved->equalityStringValues_ : std::nullopt);
}

bool SimpleFilteringModel::isActive() const { return equalityStringValues_ && columnAvailable(); }

bool SimpleFilteringModel::matches(const RowItem& row) const {
    const auto cell = cellOf(row);
    if (!cell) {
        return false;
    }
    const auto& text = cell->stringValue();
    if (!text) {
        return false;
    }
    if (!equalityStringValues_) {
        return true;
    }
    // The comparison is exact, case included, unlike the order of the menu, which ignores case.
    return std::find(equalityStringValues_->begin(), equalityStringValues_->end(), *text) !=
           equalityStringValues_->end();
}

std::vector<std::string> SimpleFilteringModel::offeredValues() const {
    const auto source = delegate.lock();
    if (!source) {
        // This list is returned as it stands: it is not sorted, and ticked values are not added.
        return filteringItems;
    }
    const auto column = columnItem.lock();
    std::vector<std::string> offered =
        column ? source->filterValues(column->identifier) : std::vector<std::string>{};
    if (equalityStringValues_) {
        for (const auto& ticked : *equalityStringValues_) {
            // Without its item a ticked value could not be unticked on its own. The search covers
            // values appended by this loop too, so one ticked twice is added once.
            if (std::find(offered.begin(), offered.end(), ticked) == offered.end()) {
                offered.push_back(ticked);
            }
        }
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Values that compare equal, such as "Item 7" and "Item 07", keep the order in which they were
    // gathered.
    std::stable_sort(offered.begin(), offered.end(), [&collator](const std::string& a, const std::string& b) {
        return fileBrowserOrder(collator, QString::fromStdString(a), QString::fromStdString(b)) < 0;
    });
    return offered;
}

std::unique_ptr<QMenu> SimpleFilteringModel::filterMenu(QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    const std::weak_ptr<SimpleFilteringModel> weak = weak_from_this();
    for (const auto& value : offeredValues()) {
        auto* item = menu->addAction(QString::fromStdString(value));
        item->setCheckable(true);
        item->setChecked(equalityStringValues_ &&
                         std::find(equalityStringValues_->begin(), equalityStringValues_->end(), value) !=
                             equalityStringValues_->end());
        // Qt flips the tick before it reports the click: the state shown was the other one.
        QObject::connect(item, &QAction::triggered, menu.get(), [weak, value](bool checked) {
            if (const auto self = weak.lock()) {
                self->itemDidSelected(value, !checked);
            }
        });
    }
    addClearItem(*menu, weak, &SimpleFilteringModel::clearFilter);
    return menu;
}

// Edits a copy of the list and assigns it back. From the list A, clicking unticked B gives A, B;
// clicking ticked A then leaves B. A ticked click while there is no list changes nothing and calls
// nothing.
void SimpleFilteringModel::itemDidSelected(const std::string& title, bool wasTicked) {
    if (!wasTicked) {
        auto values = equalityStringValues_.value_or(std::vector<std::string>{});
        values.push_back(title);
        setEqualityStringValues(std::move(values));
    } else if (equalityStringValues_) {
        auto values = *equalityStringValues_;
        if (const auto found = std::find(values.begin(), values.end(), title); found != values.end()) {
            values.erase(found);
        }
        setEqualityStringValues(std::move(values));
    }
    // Removing the last value assigns twice, first the empty list and then none, so onChange runs
    // twice and the first call sees a list that no row passes.
    if (equalityStringValues_ && equalityStringValues_->empty()) {
        setEqualityStringValues(std::nullopt);
    }
}

void SimpleFilteringModel::clearFilter() { setEqualityStringValues(std::nullopt); }

void SimpleFilteringModel::setEqualityStringValues(std::optional<std::vector<std::string>> values) {
    // Stored before the refresh, because onChange may filter the rows at once and must meet the
    // new list.
    equalityStringValues_ = std::move(values);
    refreshFilterState();
}

void SimpleFilteringModel::refreshFilterState() {
    // Depends on the list alone; isActive also asks whether the column is available.
    showFilterState(equalityStringValues_.has_value());
    callOnChange();
}

} // namespace quantelo
