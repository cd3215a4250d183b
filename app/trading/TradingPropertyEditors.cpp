#include "trading/TradingPropertyEditors.h"

#include "controls/inputs/ScrollabelTextEdit.h"
#include "properties/editors/DynPropertyEditors.h"
#include "properties/kinds/FullTifDynProperty.h"
#include "properties/kinds/PriceDynProperty.h"
#include "trading/PriceControl.h"
#include "trading/TifPickerView.h"

#include <QComboBox>
#include <QPushButton>

#include <memory>

namespace quantelo {

namespace {

// Carries a price control's news to its row, while the row lives.
class PriceRowRelay : public QObject, public LeftRightButtonNumericControlDelegate {
public:
    PriceRowRelay(std::weak_ptr<DynProperty> row, QObject* parent) : QObject(parent), row_(std::move(row)) {}

    void numericControlValueChanged(LeftRightButtonNumericControl&, const Decimal& value) override {
        if (auto owner = std::static_pointer_cast<PriceDynProperty>(row_.lock())) {
            owner->valueChanged(value);
        }
    }
    void numericControlRightButtonToggled(bool) override {}
    void numericControlLeftButtonToggled(bool) override {}
    void numericControlErrorChanged(const std::optional<QString>& text) override {
        if (auto owner = std::static_pointer_cast<PriceDynProperty>(row_.lock())) {
            owner->errorChanged(text ? std::optional<std::string>(text->toStdString()) : std::nullopt);
        }
    }

private:
    std::weak_ptr<DynProperty> row_;
};

QWidget* makePriceRowEditor(DynProperty& property) {
    auto& row = static_cast<PriceDynProperty&>(property);
    if (!row.symbol) {
        return nullptr;
    }
    auto* control = new PriceControl;
    control->resize(165, static_cast<int>(row.height));
    control->priceControlType = row.priceControlType;
    control->configure(row.symbol, row.allowNegativeTicks, row.allowNegativePrice);
    control->setValue(row.value());
    control->setValueDelegate(new PriceRowRelay(row.weak_from_this(), control));
    if (row.descrip) {
        control->setToolTip(QString::fromStdString(*row.descrip));
    }
    ScrollabelTextEdit* edit = control->leftRightButtonTextEdit->textEdit;
    edit->setObjectName(QString::fromStdString(row.key.value_or("")));
    edit->setAccessibleName(edit->objectName());
    return control;
}

QWidget* makeValidityRowEditor(DynProperty& property) {
    auto& row = static_cast<FullTifDynProperty&>(property);
    auto* picker = new TifPickerView;
    picker->resize(21, 100);
    picker->gtdDate = row.gtd();
    picker->availableTifs = row.availableValidities;
    for (std::size_t i = 0; i < row.availableValidities.size(); ++i) {
        if (row.availableValidities[i] == OrderValidity::gtd) {
            picker->gtdPosiiton = static_cast<int>(i);
        }
        picker->popUp->addItem(QString::fromStdString(localizedName(row.availableValidities[i])));
    }
    int selected = -1;
    for (std::size_t i = 0; i < row.availableValidities.size(); ++i) {
        if (row.availableValidities[i] == row.value) {
            selected = static_cast<int>(i);
            break;
        }
    }
    picker->applySelection(selected, false);
    picker->delegate = row.weak_from_this();
    const QString key = QString::fromStdString(row.key.value_or(""));
    picker->popUp->setObjectName(key + "_picker");
    picker->popUp->setAccessibleName(key + "_picker");
    picker->dateButton->setObjectName(key + "_btn");
    picker->dateButton->setAccessibleName(key + "_btn");
    return picker;
}

} // namespace

void installTradingPropertyEditors() {
    installDynPropertyEditor("PriceDynProperty", &makePriceRowEditor);
    installDynPropertyEditor("FullTifDynProperty", &makeValidityRowEditor);
}

} // namespace quantelo
