/*
 * Holds a cell's number and text and refreshes both from its column while the row and column still
 * live. update() pulls new data and raises isNeedUpdate when the number moved; stringValue() then
 * makes the text on the next read. The text comes from the column first, then from the formatter,
 * then from the cell's own format. The configure calls serve cells given their numbers directly,
 * and knownFormat_ lets repeated plain assignments skip the format stored apart. Rarely used data
 * is allocated on first write.
 */
#include "tables/engine/model/CellItem.h"

#include "foundation/numbers/NumberFormatting.h"
#include "tables/engine/model/ColorCellItem.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/engine/model/RowItem.h"

#include <cmath>
#include <typeinfo>
#include <utility>

namespace quantelo {

namespace {

// Decides whether an assignment counts as a change. No value and NaN are different here, and so
// are no value and 0.
bool sameCellNumber(const std::optional<double>& a, const std::optional<double>& b) {
    if (a.has_value() != b.has_value()) {
        return false;
    }
    // NaN never equals itself: two NaNs are the same (empty) cell.
    return !a || *a == *b || (std::isnan(*a) && std::isnan(*b));
}

// Whether the cell's text is its column's text as it is (formattedText not
// replaced): the common kinds.
bool takesColumnTextAsIs(const CellItem& cell) {
    // The exact type is compared, since a dynamic_cast would also accept subclasses that replace
    // formattedText. A new kind of cell is therefore left out until it is listed here.
    const std::type_info& kind = typeid(cell);
    return kind == typeid(CellItem) || kind == typeid(DecimalCellItem) || kind == typeid(ColorCellItem);
}

// The view borrows the string's memory, so it is good only while the format it came from stays
// unchanged.
std::optional<std::string_view> viewOf(const std::optional<std::string>& text) {
    return text ? std::optional<std::string_view>(*text) : std::nullopt;
}

} // namespace

struct CellItem::Extras {
    CellOwnFormat format;
    std::function<std::optional<std::string>()> formatterString;
    std::any objectValue;
    std::optional<std::string> groupingValue;
};

namespace {
const CellOwnFormat kNoOwnFormat;
const std::function<std::optional<std::string>()> kNoFormatter;
} // namespace

CellItem::CellItem(std::weak_ptr<RowItem> row, std::weak_ptr<ColumnItem> column)
    : columnItem(std::move(column)), rowItem(std::move(row)) {}

// Defined here because destroying the unique_ptr needs Extras to be a complete type, which the
// header only declares.
CellItem::~CellItem() = default;

// Allocates when missing, so code that only reads tests extras_ first.
CellItem::Extras& CellItem::extras() {
    if (!extras_) {
        extras_ = std::make_unique<Extras>();
    }
    return *extras_;
}

const CellOwnFormat& CellItem::ownFormat() const { return extras_ ? extras_->format : kNoOwnFormat; }

// Fetch the reference anew for each edit and don't keep it: configure records a known format after
// its own writes, and a later write through an old reference would go unnoticed by the plain
// shortcut.
CellOwnFormat& CellItem::editOwnFormat() {
    // The caller may change any of it.
    knownFormat_ = KnownFormat::unknown;
    return extras().format;
}

const std::function<std::optional<std::string>()>& CellItem::formatterString() const {
    return extras_ ? extras_->formatterString : kNoFormatter;
}

void CellItem::setFormatterString(std::function<std::optional<std::string>()> formatter) {
    // Clearing the formatter of a cell that has no extras has nothing to undo, so nothing is
    // allocated for it.
    if (formatter || extras_) {
        extras().formatterString = std::move(formatter);
    }
}

std::any& CellItem::objectValue() { return extras().objectValue; }

void CellItem::setRealValue(const std::optional<double>& value) { assignOptional(realValue_, value); }

const std::optional<std::string>& CellItem::stringValue() {
    if (isNeedUpdate) {
        pStringValue_ = formattedText();
        // Lowered only after the text is stored. A result of no text is cached as well, and
        // formattedText is not asked again until the flag is raised.
        isNeedUpdate = false;
    }
    return pStringValue_;
}

std::optional<std::string> CellItem::groupingValue() {
    if (extras_ && extras_->groupingValue) {
        return extras_->groupingValue;
    }
    const auto row = rowItem.lock();
    const auto column = columnItem.lock();
    if (row && column && column->groupingValue) {
        std::optional<std::string> grouping = column->groupingValue(*row);
        // Only a text that exists is kept, and it is then returned for the cell's whole life. When
        // the column gives none, the cell's text stands in and the column is asked again next
        // time.
        if (grouping) {
            extras().groupingValue = std::move(grouping);
            return extras_->groupingValue;
        }
    }
    return stringValue();
}

std::optional<std::string> CellItem::formattedText() {
    const auto row = rowItem.lock();
    const auto column = columnItem.lock();
    if (row && column && column->stringValue) {
        // The number is fetched along with the text, so a cell whose text was put off has its
        // number too once it is read. setRealValue doesn't raise isNeedUpdate, so this doesn't
        // make the text stale again.
        if (column->realValue) {
            setRealValue(column->realValue(*row));
        } else if (column->realValueWithDirection) {
            const auto number = column->realValueWithDirection(*row);
            setRealValue(number.value);
            direction = number.direction;
        }
        return column->stringValue(*row);
    }
    if (extras_ && extras_->formatterString) {
        return extras_->formatterString();
    }
    return formatOwnValue();
}

std::optional<std::string> CellItem::formatOwnValue() const {
    // NaN ends here with no text, while a missing value goes on to the formatter together with the
    // custom string.
    if (realValue_ && std::isnan(*realValue_)) {
        return std::nullopt;
    }
    const CellOwnFormat& format = ownFormat();
    switch (type) {
    case CellItemType::base:
        return NumberFormatting::formatAmount(realValue_, format.minPrecision, format.maxPrecision,
                                              viewOf(format.suffix), true, viewOf(format.customString),
                                              format.alwaysPositiveValue);
    case CellItemType::rounding:
        return NumberFormatting::formatRoundToStep(realValue_, std::nullopt, std::nullopt,
                                                   viewOf(format.suffix), format.alwaysPositiveValue,
                                                   tickSize);
    case CellItemType::cut:
        return NumberFormatting::formatFloorToStep(realValue_, format.minPrecision, format.maxPrecision,
                                                   viewOf(format.suffix), format.alwaysPositiveValue,
                                                   tickSize);
    }
    return std::nullopt;
}

void CellItem::setValue(std::optional<double> value, std::optional<std::string> newSuffix) {
    if (sameCellNumber(value, realValue_)) {
        // A plain format has no suffix: nothing apart to read.
        const bool suffixChanged =
            knownFormat_ != KnownFormat::unknown ? newSuffix.has_value() : newSuffix != suffix();
        if (suffixChanged) {
            editOwnFormat().suffix = std::move(newSuffix);
            isNeedUpdate = true;
        }
        return;
    }
    setRealValue(value);
    isNeedUpdate = true;
}

bool CellItem::updateOwingConstantText() {
    if (!pStringValue_ && !textOwed_) {
        const auto column = columnItem.lock();
        if (column && column->isConstant && column->stringValue && !column->realValue &&
            !column->realValueWithDirection && !rowItem.expired() && takesColumnTextAsIs(*this)) {
            // From here update() treats the text as made and returns false, so the column isn't
            // run before the first read. Columns that give numbers don't come this way, as their
            // number has to be fetched now.
            textOwed_ = true;
            isNeedUpdate = true; // made at the first stringValue
            return true;
        }
    }
    return update();
}

bool CellItem::update() {
    const auto column = columnItem.lock();
    // A constant column is asked again only while it has given no text and none is owed.
    if (column && column->isConstant && (pStringValue_ || textOwed_)) {
        return false;
    }
    const auto row = rowItem.lock();
    if (!row || !column) {
        return false;
    }
    if (column->realValue) {
        const auto previous = realValue_;
        setRealValue(column->realValue(*row));
        // With the number unchanged, control goes on to the text below, which can differ by
        // itself. A column that gives a direction stops at its number instead.
        if (!sameCellNumber(previous, realValue_)) {
            isNeedUpdate = true;
            return true;
        }
    }
    if (column->realValueWithDirection) {
        const auto previous = realValue_;
        const auto number = column->realValueWithDirection(*row);
        setRealValue(number.value);
        direction = number.direction;
        if (!sameCellNumber(previous, realValue_)) {
            isNeedUpdate = true;
            return true;
        }
        return false;
    }
    if (column->stringValue) {
        auto text = column->stringValue(*row);
        const bool changed = text != pStringValue_;
        pStringValue_ = std::move(text);
        if (changed) {
            // The new text is already in pStringValue_, so the row's search texts are marked stale
            // without raising the flag, which would make the text a second time.
            isNeedUpdate.textChanged();
        }
        // The kinds whose text is their column's, as it is, now hold what
        // stringValue would make again (a date text costs microseconds):
        // the text is made once.
        if (isNeedUpdate && takesColumnTextAsIs(*this)) {
            isNeedUpdate = false;
        }
        return changed;
    }
    return false;
}

void CellItem::configure(std::optional<double> value, std::optional<int> newMinPrecision,
                         std::optional<int> newMaxPrecision, std::optional<std::string> newSuffix,
                         std::optional<std::string> newCustomString, bool newAlwaysPositiveValue) {
    const bool plain = !newMinPrecision && !newMaxPrecision && !newSuffix && !newCustomString;
    const KnownFormat wanted = !plain                   ? KnownFormat::unknown
                               : newAlwaysPositiveValue ? KnownFormat::plainPositive
                                                        : KnownFormat::plain;
    // Runs before the format is written, because it compares the new suffix with the stored one.
    // It takes a copy, as newSuffix is moved into the format further down.
    setValue(value, newSuffix);
    tickSize = 0;
    type = CellItemType::base;
    // Most cells are given the same plain format on every assignment: the
    // format, which lives apart, is left untouched then.
    if (wanted != KnownFormat::unknown && knownFormat_ == wanted) {
        return;
    }
    CellOwnFormat& format = editOwnFormat();
    format.minPrecision = newMinPrecision;
    format.maxPrecision = newMaxPrecision;
    format.suffix = std::move(newSuffix);
    format.alwaysPositiveValue = newAlwaysPositiveValue;
    format.customString = std::move(newCustomString);
    // Has to come last: editOwnFormat() above has just reset it to unknown.
    knownFormat_ = wanted;
}

void CellItem::configurePlain(const std::optional<double>& value, bool alwaysPositiveValue) {
    const KnownFormat wanted = alwaysPositiveValue ? KnownFormat::plainPositive : KnownFormat::plain;
    // A new cell starts as plain, matching the default format, so a first call with
    // alwaysPositiveValue false already takes the short way below. One with true goes through
    // configure once and is short from then on.
    if (knownFormat_ != wanted) {
        CellItem::configure(value, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            alwaysPositiveValue);
        return;
    }
    // What configure does to a cell whose format it leaves as it is.
    if (!sameCellNumber(value, realValue_)) {
        setRealValue(value);
        isNeedUpdate = true;
    }
    tickSize = 0;
    type = CellItemType::base;
}

void CellItem::configureCut(std::optional<double> value, double newTickSize,
                            std::optional<std::string> newSuffix, bool newAlwaysPositiveValue) {
    // Moves the number away from zero by a hair, so one that arithmetic left just under a step
    // isn't cut a whole step lower: 0.7999999999999999 with tick 0.1 becomes about 0.800000001.
    // The moved number is what realValue() returns, and assigning the same input again compares
    // equal to it.
    if (value && !std::isnan(*value)) {
        *value += *value >= 0 ? 1e-9 : -1e-9;
    }
    configure(value, std::nullopt, std::nullopt, std::move(newSuffix), std::nullopt, newAlwaysPositiveValue);
    tickSize = newTickSize;
    type = CellItemType::cut;
}

void CellItem::configureCutWithPrecision(std::optional<double> value, int newMinPrecision,
                                         int newMaxPrecision, std::optional<std::string> newSuffix,
                                         bool newAlwaysPositiveValue, double newTickSize) {
    if (value && !std::isnan(*value)) {
        *value += *value >= 0 ? 1e-9 : -1e-9;
    }
    configure(value, newMinPrecision, newMaxPrecision, std::move(newSuffix), std::nullopt,
              newAlwaysPositiveValue);
    // Tick and type are set after configure, which resets them to 0 and base.
    tickSize = newTickSize;
    type = CellItemType::cut;
}

// The direction is worked out before the new number is stored, so it compares the outgoing number
// with the one before it. Given 5, 7, 7: the second call remembers 5, and the third finds 7 above
// 5 and sets direction to 1. After update() changes the number, formattedText stores it again when
// the text is read, and that is this third call.
void DecimalCellItem::setRealValue(const std::optional<double>& value) {
    recordDirection();
    CellItem::setRealValue(value);
}

void DecimalCellItem::recordDirection() {
    const auto current = realValue_;
    if (!current && !oldValue) {
        return;
    }
    if (current && oldValue) {
        if (*current == *oldValue) {
            return;
        }
        // A column that supplies the direction keeps it; the cell only remembers the value.
        const auto column = columnItem.lock();
        if (!column || !column->realValueWithDirection) {
            direction = *current < *oldValue ? -1 : 1;
        }
        oldValue = *current;
        return;
    }
    // One side is missing, so there is no step to judge: the direction stays as it was and
    // oldValue follows the current number, or is emptied with it.
    assignOptional(oldValue, current);
}

} // namespace quantelo
