/*
 * Builds the input widgets for the trading rows of an order form and registers the builders by row
 * class name. A builder casts the property to its row type, creates the control, copies the row's
 * state into it and names its parts after the row's key. User input comes back through a
 * NumericRowRelay, a direct connection or the picker's delegate; these hold the row weakly, so a
 * control may outlive its row. The point at which the delegate is set decides which changes made
 * during building reach the row.
 */
#include "trading/TradingPropertyEditors.h"

#include "controls/buttons/ButtonToolTip.h"
#include "controls/buttons/QLButton.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "properties/editors/DynPropertyEditors.h"
#include "properties/kinds/CurrentPriceDynProperty.h"
#include "properties/kinds/FullTifDynProperty.h"
#include "properties/kinds/NumericTradingRow.h"
#include "properties/kinds/PriceDynProperty.h"
#include "properties/kinds/QtyDynProperty.h"
#include "properties/kinds/SLDynProperty.h"
#include "properties/kinds/TPDynProperty.h"
#include "theme/ColorTheme.h"
#include "theme/ThemeFollower.h"
#include "trading/CurrentPriceControl.h"
#include "trading/PriceControl.h"
#include "trading/ProtectiveOrderControls.h"
#include "trading/QuantityControl.h"
#include "trading/TifPickerView.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include <memory>

namespace quantelo {

namespace {

// Carries a numeric control's news to its trading row, while the row lives.
class NumericRowRelay : public QObject, public LeftRightButtonNumericControlDelegate {
public:
    // The builders pass the control as parent, so Qt deletes the relay together with the control
    // it serves.
    NumericRowRelay(std::weak_ptr<DynProperty> row, QObject* parent)
        : QObject(parent), row_(std::move(row)) {}

    void numericControlValueChanged(LeftRightButtonNumericControl&, const Decimal& value) override {
        if (auto owner = row()) {
            owner->valueChanged(value);
        }
    }
    void numericControlRightButtonToggled(bool checked) override {
        if (auto owner = row()) {
            owner->rightButtonPressed(checked);
        }
    }
    void numericControlLeftButtonToggled(bool checked) override {
        if (auto owner = row()) {
            owner->leftButtonPressed(checked);
        }
    }
    void numericControlErrorChanged(const std::optional<QString>& text) override {
        if (auto owner = row()) {
            // No text means no error and is passed on as nullopt, which stays distinct from an
            // empty text.
            owner->errorChanged(text ? std::optional<std::string>(text->toStdString()) : std::nullopt);
        }
    }

private:
    // The row, kept alive for the call.
    std::shared_ptr<NumericTradingRow> row() const {
        // A row that is gone, or that is not a NumericTradingRow, gives null, and the callers then
        // drop the news. The returned pointer aims at the NumericTradingRow part but shares
        // ownership with the locked row, so the row can't be destroyed in the middle of a call,
        // even if that call rebuilds the form.
        auto locked = row_.lock();
        auto* numeric = dynamic_cast<NumericTradingRow*>(locked.get());
        return numeric != nullptr ? std::shared_ptr<NumericTradingRow>(locked, numeric) : nullptr;
    }
    std::weak_ptr<DynProperty> row_;
};

void nameTradingEdit(LeftRightButtonNumericControl& control, const QString& name) {
    ScrollabelTextEdit* edit = control.leftRightButtonTextEdit->textEdit;
    edit->setObjectName(name);
    edit->setAccessibleName(name);
}

void nameTradingButton(QAbstractButton* button, const QString& name) {
    button->setObjectName(name);
    button->setAccessibleName(name);
}

QWidget* makePriceRowEditor(DynProperty& property) {
    auto& row = static_cast<PriceDynProperty&>(property);
    // Without a symbol there is nothing to configure the price by, so the row gets no editor.
    if (!row.symbol) {
        return nullptr;
    }
    auto* control = new PriceControl;
    control->resize(165, static_cast<int>(row.height));
    control->priceControlType = row.priceControlType;
    control->configure(row.symbol, row.allowNegativeTicks, row.allowNegativePrice);
    // The value goes in before the delegate is set, so filling the control is not reported to the
    // row as an edit.
    control->setValue(row.value());
    control->setValueDelegate(new NumericRowRelay(row.weak_from_this(), control));
    if (row.descrip) {
        control->setToolTip(QString::fromStdString(*row.descrip));
    }
    nameTradingEdit(*control, QString::fromStdString(row.key.value_or("")));
    return control;
}

QWidget* makeQuantityRowEditor(DynProperty& property) {
    auto& row = static_cast<QtyDynProperty&>(property);
    if (!row.value()) {
        return nullptr;
    }
    auto* control = new QuantityControl;
    control->resize(165, static_cast<int>(row.height));
    LeftRighthButtonTextEdit& edit = *control->leftRightButtonTextEdit;
    // setupView leaves the calculator button hidden; it appears only for a row that has a handler
    // for it.
    if (row.calculatorPressedClosure) {
        edit.useLeftButton = true;
        edit.updateLayout();
    }
    control->setValue(*row.value());
    control->setValueDelegate(new NumericRowRelay(row.weak_from_this(), control));
    const QString key = QString::fromStdString(row.key.value_or(""));
    nameTradingEdit(*control, key);
    nameTradingButton(edit.leftBtn, key + "_btn");
    // The state is written straight into the edit instead of through a click, so the row is not
    // told of a toggle it already knows about.
    edit.leftButtonIsChecked = row.isCheckedLeftBtn;
    edit.updateLeftButtonImage();
    edit.leftBtn->setEnabled(row.isEnabledLeftBtn);
    // While the calculator is checked, the quantity can't be typed: true here means edit disabled,
    // not enabled and read-only. The three settings must change together, or the edit would be
    // left half locked.
    edit.textEditDisabled = row.isCheckedLeftBtn;
    edit.textEdit->setEnabled(!row.isCheckedLeftBtn);
    edit.textEdit->setReadOnly(row.isCheckedLeftBtn);
    // Replaces the tooltip from setupView, so that a disabled button says the calculator can't be
    // used.
    setButtonToolTip(*edit.leftBtn,
                     QString::fromStdString(localized(row.isEnabledLeftBtn
                                                          ? "screen.positionSizing.calculatorTooltip"
                                                          : "screen.positionSizing.unableToUseCalculator")));
    edit.update();
    return control;
}

QWidget* makeStopLossRowEditor(DynProperty& property) {
    auto& row = static_cast<SLDynProperty&>(property);
    if (!row.symbol) {
        return nullptr;
    }
    auto* control = new SLControl;
    control->resize(165, static_cast<int>(row.height));
    control->priceControlType = row.priceControlType;
    // The second argument switches negative ticks off, where the price row passes its own flag;
    // negative prices still follow the row.
    control->configure(row.symbol, false, row.allowNegativePrice);
    // A row without a level is filled with 1. If the row is also off, the text is cleared right
    // after, so that 1 is not shown as a level.
    control->setValue(row.value().value_or(Decimal::one()));
    // Off, the row shows no level: what it shows is what is sent.
    if (!row.slControlEnabled) {
        control->leftRightButtonTextEdit->textEdit->clear();
    }
    // Comes after setValue and clear, which therefore go unreported, but before the on/off state,
    // whose report is wanted. The take-profit builder uses the opposite order for that last step.
    control->setValueDelegate(new NumericRowRelay(row.weak_from_this(), control));
    LeftRighthButtonTextEdit& edit = *control->leftRightButtonTextEdit;
    // Set as a plain flag, so no toggle reaches the row; the image is then brought in line with
    // it.
    edit.rightButtonIsChecked = row.slTrEnabled;
    edit.updateRightButtonImage();
    // With the delegate set, this reports the current validation state.
    control->setTextEditDisabled(!row.slControlEnabled);
    const QString key = QString::fromStdString(row.key.value_or(""));
    // Suffixes keep the names of one row's parts apart: a key "sl" gives "sl_field", "sl_btn" and
    // "sl_rightBtn". Price and quantity edits carry the bare key.
    nameTradingEdit(*control, key + "_field");
    nameTradingButton(edit.leftBtn, key + "_btn");
    nameTradingButton(edit.rightBtn, key + "_rightBtn");
    // Overrides the value from setupView, so a row can do without its on/off button; updateLayout
    // has to follow for the change to be laid out.
    edit.useLeftButton = row.showLeftButton;
    edit.updateLayout();
    return control;
}

QWidget* makeTakeProfitRowEditor(DynProperty& property) {
    auto& row = static_cast<TPDynProperty&>(property);
    if (!row.symbol) {
        return nullptr;
    }
    auto* control = new TPControl;
    control->resize(165, static_cast<int>(row.height));
    control->priceControlType = row.priceControlType;
    control->configure(row.symbol, false, row.allowNegativePrice);
    // As with the stop loss, a missing level becomes 1, and the text is cleared again when the row
    // is off.
    control->setValue(row.value().value_or(Decimal::one()));
    // Off, the row shows no level: what it shows is what is sent.
    if (!row.tpControlEnabled) {
        control->leftRightButtonTextEdit->textEdit->clear();
    }
    // The delegate comes after the on/off state: nothing is reported while built.
    control->setTextEditDisabled(!row.tpControlEnabled);
    control->setValueDelegate(new NumericRowRelay(row.weak_from_this(), control));
    const QString key = QString::fromStdString(row.key.value_or(""));
    nameTradingEdit(*control, key + "_field");
    nameTradingButton(control->leftRightButtonTextEdit->leftBtn, key + "_btn");
    return control;
}

QWidget* makeCurrentPriceRowEditor(DynProperty& property) {
    auto& row = static_cast<CurrentPriceDynProperty&>(property);
    // This control needs the account as well as the symbol; if either is missing, the row gets no
    // editor.
    if (!row.symbol || !row.account) {
        return nullptr;
    }
    auto* control = new CurrentPriceControl(row.side, row.symbol, row.account,
                                            CurrentPriceControl::QuoteFeed::of(row.quoteBox));
    control->resize(165, static_cast<int>(row.height));
    // A trailing stop has no button for going to market; other order types show it.
    control->toMarketButton->setVisible(row.orderType != OrderType::trailingStop);
    std::weak_ptr<DynProperty> weak = row.weak_from_this();
    // The control is the context object, so the connection ends with it. The row is captured
    // weakly, because a shared pointer in the lambda would keep it alive as long as the button;
    // after the row is gone a click does nothing.
    QObject::connect(control->toMarketButton, &QAbstractButton::clicked, control, [weak] {
        if (auto owner = std::static_pointer_cast<CurrentPriceDynProperty>(weak.lock())) {
            owner->toMarketAction();
        }
    });
    const QString key = QString::fromStdString(row.key.value_or(""));
    control->priceText->setObjectName(key);
    control->priceText->setAccessibleName(key);
    return control;
}

// The dark or light look of the validity list, by the colour theme in force.
void applyValidityListAppearance(QComboBox& list) {
    // Read afresh on each call, so running the function again after a theme switch is enough to
    // recolour the list.
    const bool dark = currentColorTheme() == ColorTheme::dark;
    QPalette palette = list.palette();
    const QColor base = dark ? QColor(0x26, 0x2a, 0x31) : QColor(0xff, 0xff, 0xff);
    const QColor text = dark ? QColor(0xe6, 0xe8, 0xeb) : QColor(0x1e, 0x22, 0x28);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Window, base);
    palette.setColor(QPalette::Button, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    list.setPalette(palette);
    // The drop-down is a view of its own, so it is given the palette as well as the closed box.
    list.view()->setPalette(palette);
}

QWidget* makeValidityRowEditor(DynProperty& property) {
    auto& row = static_cast<FullTifDynProperty&>(property);
    auto* picker = new TifPickerView;
    picker->resize(21, 100);
    // Replaces the current time set by the picker's constructor, so the popover opens on the row's
    // own expiry.
    picker->gtdDate = row.gtd();
    picker->availableTifs = row.availableValidities;
    // Items are added in list order, because applySelection uses a pop-up position as an index
    // into availableTifs. Without a gtd entry gtdPosiiton stays empty, and the calendar button
    // stays hidden.
    for (std::size_t i = 0; i < row.availableValidities.size(); ++i) {
        if (row.availableValidities[i] == OrderValidity::gtd) {
            picker->gtdPosiiton = static_cast<int>(i);
        }
        picker->popUp->addItem(QString::fromStdString(localizedName(row.availableValidities[i])));
    }
    applyValidityListAppearance(*picker->popUp);
    // The list sets its own colours, so a live switch of the theme sets them
    // again.
    QComboBox* list = picker->popUp;
    ThemeFollower::follow(*list, [list] { applyValidityListAppearance(*list); });
    // Stays -1 if the row's validity is not in the list. Qt selects the first item added to an
    // empty combo box, so passing -1 on also undoes that selection instead of showing a validity
    // the order doesn't have.
    int selected = -1;
    for (std::size_t i = 0; i < row.availableValidities.size(); ++i) {
        if (row.availableValidities[i] == row.value) {
            selected = static_cast<int>(i);
            break;
        }
    }
    // Needs gtdPosiiton and availableTifs, which are filled above, and runs before the delegate is
    // set, so showing the row's current validity does not count as a pick. With moveFocus false,
    // building the form doesn't move the focus either.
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

// Each name must stand beside the builder for that class: the builders use static_cast, which
// checks nothing at run time, so a wrong pair would compile and then read the row as another type.
void installTradingPropertyEditors() {
    installDynPropertyEditor("PriceDynProperty", &makePriceRowEditor);
    installDynPropertyEditor("FullTifDynProperty", &makeValidityRowEditor);
    installDynPropertyEditor("QtyDynProperty", &makeQuantityRowEditor);
    installDynPropertyEditor("SLDynProperty", &makeStopLossRowEditor);
    installDynPropertyEditor("TPDynProperty", &makeTakeProfitRowEditor);
    installDynPropertyEditor("CurrentPriceDynProperty", &makeCurrentPriceRowEditor);
}

} // namespace quantelo
