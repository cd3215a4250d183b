/*
 * Edits one rule per row with a comparison pop-up, a number field and two colour wells, and adds
 * or removes rows from the bar. A change in a control reaches controlChanged, which builds a fresh
 * rule with coloringRule and reports it through ruleEdited to the table. In the other direction
 * showRule fills the controls, with showing_ set so that the filling isn't taken for an edit. The
 * order of comparationTypes links the pop-up's indexes to the comparisons.
 */
#include "tables/cells/ColoringMethodVolumeCell.h"

#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/StepRounding.h"
#include "properties/editors/KXColorWell.h"
#include "theme/SwatchColor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace quantelo {

namespace {

// The caption a colour well was given, kept readable on its colour.
void recolourCaption(KXColorWell* well) {
    if (well == nullptr) {
        return;
    }
    // The caption is the first label directly inside the well; a well without one is left alone.
    const auto children = well->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    if (children.isEmpty()) {
        return;
    }
    QPalette palette = children.front()->palette();
    palette.setColor(QPalette::WindowText, swatchColor(well->color()));
    children.front()->setPalette(palette);
}

} // namespace

ColoringMethodVolumeCell::ColoringMethodVolumeCell(QWidget* parent)
    : ColoringMethodTableCell(parent), comparationTypes{ComparationType::equal,
                                                        ComparationType::notEqual,
                                                        ComparationType::greater,
                                                        ComparationType::less,
                                                        ComparationType::greaterThanOrEqual,
                                                        ComparationType::lessThanOrEqual} {
    setObjectName(QString::fromLatin1(kIdentifier));
    rulePopUp = new QComboBox(this);
    // Item order equals vector order, which coloringRule relies on to turn an index back into a
    // comparison. It differs from the enum's numbers: item 1 is notEqual, whose value is 0.
    for (const auto type : comparationTypes) {
        rulePopUp->addItem(title(type));
    }
    // Connected after the items are added: the first addItem moves the index from -1 to 0, and
    // controlChanged would then read the number field and the wells before they exist.
    connect(rulePopUp, &QComboBox::currentIndexChanged, this, [this] { controlChanged(); });

    conditionCounter = new StripeTextField(KXColoringStyle::kxColoring, false, QRect(0, 0, 90, 22), this);
    conditionCounter->step = Decimal::one();
    conditionCounter->minValue = Decimal::zero();
    conditionCounter->maxValue = Utils::largestDecimal();
    conditionCounter->delegate = this;

    backgroundColorPanel = new KXColorWell(this);
    textColorPanel = new KXColorWell(this);
    makeColorSwatchView(QString::fromStdString(localized("property.backColor")), backgroundColorPanel);
    makeColorSwatchView(QString::fromStdString(localized("property.textColor")), textColorPanel);
    for (KXColorWell* well : {backgroundColorPanel.data(), textColorPanel.data()}) {
        well->setMinimumWidth(70);
        connect(well, &KXColorWell::colorChanged, this, [this] { controlChanged(); });
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(rulePopUp);
    layout->addWidget(conditionCounter, 1);
    layout->addWidget(textColorPanel);
    layout->addWidget(backgroundColorPanel);
    setFixedHeight(kRowHeight);
}

// Serves both to fill the pop-up and to find an item again in showRule, so the titles have to stay
// distinct.
QString ColoringMethodVolumeCell::title(ComparationType type) {
    switch (type) {
    case ComparationType::notEqual: return QStringLiteral("!=");
    case ComparationType::equal: return QStringLiteral("=");
    case ComparationType::greaterThanOrEqual: return QStringLiteral(">=");
    case ComparationType::greater: return QStringLiteral(">");
    case ComparationType::lessThanOrEqual: return QStringLiteral("<=");
    case ComparationType::less: return QStringLiteral("<");
    }
    return {};
}

// Each setter may signal a change. Without showing_, setting the pop-up would rebuild the rule
// while the wells still hold their former colours, and overwrite the rule just shown.
void ColoringMethodVolumeCell::showRule(const ColoringRule& shown) {
    showing_ = true;
    rule = shown;
    // An empty condition shows 0; the rule keeps it empty until edited.
    conditionCounter->setValue(shown.condition.empty() ? Decimal::zero()
                                                       : Decimal::fromString(shown.condition));
    // A title that isn't found gives -1, which leaves the pop-up with no selection; coloringRule
    // then falls back to equal.
    rulePopUp->setCurrentIndex(rulePopUp->findText(title(shown.comparationType)));
    textColorPanel->setColor(shown.textColor);
    backgroundColorPanel->setColor(shown.backgroundColor);
    showing_ = false;
}

ColoringRule ColoringMethodVolumeCell::coloringRule() {
    ColoringRule made;
    const int index = rulePopUp->currentIndex();
    made.comparationType = index >= 0 && static_cast<std::size_t>(index) < comparationTypes.size()
                               ? comparationTypes[static_cast<std::size_t>(index)]
                               : ComparationType::equal;
    // Taken from the field whichever control changed: a rule with an empty condition, shown as 0,
    // gets the text of zero as its condition even when just a colour is edited.
    made.condition = conditionCounter->value.stringValue();
    made.textColor = textColorPanel->color();
    made.backgroundColor = backgroundColorPanel->color();
    recolourCaption(textColorPanel);
    recolourCaption(backgroundColorPanel);
    return made;
}

void ColoringMethodVolumeCell::controlChanged() {
    if (showing_) {
        return;
    }
    // Stored before the report, because the table copies the rule from the cell.
    rule = coloringRule();
    ruleEdited();
}

void ColoringMethodVolumeCell::stripeTextFieldValueChanged(StripeTextField& /*field*/, const Decimal& value) {
    // coloringRule reads the number from the field, so the new value has to be there before the
    // rule is rebuilt.
    conditionCounter->value = value;
    controlChanged();
}

void ColoringMethodVolumeTable::segmentAction(QTableWidget& /*tableView*/, bool remove) {
    if (!remove) {
        coloringRules.push_back(ColoringRule::makeDefault());
        if (rulesChangedHandler) {
            rulesChangedHandler(coloringRules);
        }
        // Rebuilding clears the selection, so the row is selected afterwards.
        reloadData();
        // The new rule is the one selected.
        if (numberOfRows() > 0) {
            selectRow(numberOfRows() - 1);
        }
        return;
    }
    const int row = selectedRow();
    if (row < 0 || row >= numberOfRows()) {
        return;
    }
    // The row above the removed one is selected next: removing row 2 selects row 1, and removing
    // row 0 selects the new row 0. When the last rule goes, nothing is selected.
    const int next = row == 0 ? 0 : row - 1;
    coloringRules.erase(coloringRules.begin() + row);
    if (rulesChangedHandler) {
        rulesChangedHandler(coloringRules);
    }
    reloadData();
    if (numberOfRows() > 0) {
        selectRow(next);
    }
}

// The cell has no parent or delegate yet: reloadData hands it to the table view and sets the
// delegate after the controls are filled. A row out of range gives a cell with its initial
// controls.
ColoringMethodTableCell* ColoringMethodVolumeTable::viewForRow(int row) {
    auto* cell = new ColoringMethodVolumeCell;
    if (row >= 0 && row < numberOfRows()) {
        cell->showRule(coloringRules[static_cast<std::size_t>(row)]);
    }
    return cell;
}

int ColoringMethodVolumeTable::heightOfRow(int /*row*/) { return ColoringMethodVolumeCell::kRowHeight; }

} // namespace quantelo
