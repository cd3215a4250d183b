#include "tables/cells/ColoringMethodSourceCell.h"

#include "foundation/locale/LanguageSwitch.h"
#include "properties/editors/KXColorWell.h"
#include "tables/cells/ColoringMethodVolumeCell.h"
#include "theme/SwatchColor.h"

#include <QComboBox>
#include <QHBoxLayout>

#include <algorithm>

namespace quantelo {

ColoringMethodSourceCell::ColoringMethodSourceCell(QWidget* parent)
    : ColoringMethodTableCell(parent), comparationTypes{ComparationType::equal, ComparationType::notEqual} {
    setObjectName(QString::fromLatin1(kIdentifier));
    rulePopUp = new QComboBox(this);
    for (const auto type : comparationTypes) {
        rulePopUp->addItem(ColoringMethodVolumeCell::title(type));
    }
    connect(rulePopUp, &QComboBox::currentIndexChanged, this, [this] { controlChanged(); });
    conditionPopUp = new QComboBox(this);
    conditionPopUp->setPlaceholderText(QString::fromStdString(localized("property.None")));
    connect(conditionPopUp, &QComboBox::currentIndexChanged, this, [this] { controlChanged(); });

    backgroundColorPanel = new KXColorWell(this);
    textColorPanel = new KXColorWell(this);
    makeColorSwatchView(QString::fromStdString(localized("property.backColor")), backgroundColorPanel);
    makeColorSwatchView(QString::fromStdString(localized("property.textColor")), textColorPanel);
    for (KXColorWell* well : {backgroundColorPanel.data(), textColorPanel.data()}) {
        well->setMinimumWidth(84);
        connect(well, &KXColorWell::colorChanged, this, [this] { controlChanged(); });
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(rulePopUp);
    layout->addWidget(conditionPopUp, 1);
    layout->addWidget(textColorPanel);
    layout->addWidget(backgroundColorPanel);
    setFixedHeight(kRowHeight);
}

void ColoringMethodSourceCell::setSourcesNames(std::vector<std::string> names) {
    sourcesNames = std::move(names);
    std::vector<std::string> sorted = sourcesNames;
    // UTF-8 compares bytewise in code point order.
    std::sort(sorted.begin(), sorted.end());
    const bool wasShowing = showing_;
    showing_ = true;
    conditionPopUp->clear();
    for (const std::string& name : sorted) {
        conditionPopUp->addItem(QString::fromStdString(name));
    }
    conditionPopUp->setCurrentIndex(-1);
    showing_ = wasShowing;
}

void ColoringMethodSourceCell::showRule(const ColoringRule& shown) {
    showing_ = true;
    rule = shown;
    rulePopUp->setCurrentIndex(rulePopUp->findText(ColoringMethodVolumeCell::title(shown.comparationType)));
    conditionPopUp->setCurrentIndex(conditionPopUp->findText(QString::fromStdString(shown.condition)));
    backgroundColorPanel->setColor(shown.backgroundColor);
    textColorPanel->setColor(shown.textColor);
    showing_ = false;
}

ColoringRule ColoringMethodSourceCell::coloringRule() const {
    ColoringRule made;
    const int index = rulePopUp->currentIndex();
    made.comparationType = index >= 0 && static_cast<std::size_t>(index) < comparationTypes.size()
                               ? comparationTypes[static_cast<std::size_t>(index)]
                               : ComparationType::equal;
    made.condition = conditionPopUp->currentText().toStdString();
    made.textColor = textColorPanel->color();
    made.backgroundColor = backgroundColorPanel->color();
    return made;
}

void ColoringMethodSourceCell::controlChanged() {
    if (showing_) {
        return;
    }
    rule = coloringRule();
    ruleEdited();
}

void ColoringMethodSourceTable::segmentAction(QTableWidget& /*tableView*/, bool remove) {
    if (remove) {
        const int row = selectedRow();
        if (row < 0 || row >= numberOfRows()) {
            return;
        }
        coloringRules.erase(coloringRules.begin() + row);
    } else {
        coloringRules.push_back(ColoringRule::makeDefault());
    }
    if (rulesChangedHandler) {
        rulesChangedHandler(coloringRules);
    }
    reloadData();
    if (numberOfRows() > 0) {
        selectRow(numberOfRows() - 1);
    }
}

ColoringMethodTableCell* ColoringMethodSourceTable::viewForRow(int row) {
    auto* cell = new ColoringMethodSourceCell;
    cell->setSourcesNames(sourcesNames);
    if (row >= 0 && row < numberOfRows()) {
        cell->showRule(coloringRules[static_cast<std::size_t>(row)]);
    }
    return cell;
}

int ColoringMethodSourceTable::heightOfRow(int /*row*/) { return ColoringMethodSourceCell::kRowHeight; }

} // namespace quantelo
