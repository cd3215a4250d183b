#include "trading/TradingPropertyEditors.h"

#include "controls/inputs/ScrollabelTextEdit.h"
#include "properties/editors/DynPropertyEditors.h"
#include "properties/kinds/PriceDynProperty.h"
#include "trading/PriceControl.h"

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

} // namespace

void installTradingPropertyEditors() { installDynPropertyEditor("PriceDynProperty", &makePriceRowEditor); }

} // namespace quantelo
