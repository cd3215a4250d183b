/*
 * Builds the editor widget for an account risk row and links the two in both directions. Value,
 * error and right-button events go from the control through a relay to the row; the unit switch
 * comes back through a closure stored in the row. Both directions hold weak references, so the row
 * and the widget can be destroyed in either order. Limits and unit text are worked out from the
 * row's asset account, once on creation and again after each switch.
 */
#include "account/AccountPropertyEditors.h"

#include "account/AccountRiskControl.h"
#include "accounts/AssetType.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "properties/editors/DynPropertyEditors.h"
#include "properties/kinds/AccountRiskDynProperty.h"

#include <QAbstractButton>
#include <QPointer>

#include <memory>

namespace quantelo {

namespace {

// Carries an account risk control's news to its row, while the row lives.
class AccountRiskRowRelay : public QObject, public LeftRightButtonNumericControlDelegate {
public:
    AccountRiskRowRelay(std::weak_ptr<DynProperty> row, QObject* parent)
        : QObject(parent), row_(std::move(row)) {}

    void numericControlValueChanged(LeftRightButtonNumericControl&, const Decimal& value) override {
        if (auto owner = row()) {
            owner->valueChanged(value);
        }
    }
    void numericControlRightButtonToggled(bool) override {
        if (auto owner = row()) {
            owner->toggleRiskType();
        }
    }
    void numericControlLeftButtonToggled(bool) override {}
    void numericControlErrorChanged(const std::optional<QString>& text) override {
        if (auto owner = row()) {
            owner->errorChanged(text ? std::optional<std::string>(text->toStdString()) : std::nullopt);
        }
    }

private:
    // The cast is unchecked. It holds because makeAccountRiskRowEditor, which makes the relay,
    // passes a row it has itself treated as an AccountRiskDynProperty.
    std::shared_ptr<AccountRiskDynProperty> row() const {
        return std::static_pointer_cast<AccountRiskDynProperty>(row_.lock());
    }
    std::weak_ptr<DynProperty> row_;
};

// "%" for a percentage, else the name of the account's asset (empty without one).
void updateAccountRiskUnitText(AccountRiskControl& control, const AssetAccount& account) {
    const std::string unit = control.accountRiskType == AccountRiskType::percentage
                                 ? std::string("%")
                                 : (account.assetType ? account.assetType->name : std::string());
    control.leftRightButtonTextEdit->setRightButtonText(QString::fromStdString(unit));
    control.leftRightButtonTextEdit->update();
}

QWidget* makeAccountRiskRowEditor(DynProperty& property) {
    auto& row = static_cast<AccountRiskDynProperty&>(property);
    // A row without a value gets no editor, and its editorUnitSwitch stays as it was.
    if (!row.value()) {
        return nullptr;
    }
    auto* control = new AccountRiskControl;
    control->resize(165, static_cast<int>(row.height));
    control->showValue(*row.value());
    // The control is the relay's parent, so Qt deletes the relay together with it.
    control->setValueDelegate(new AccountRiskRowRelay(row.weak_from_this(), control));
    const QString key = QString::fromStdString(row.key.value_or(""));
    control->leftRightButtonTextEdit->textEdit->setObjectName(key);
    control->leftRightButtonTextEdit->textEdit->setAccessibleName(key);
    control->leftRightButtonTextEdit->rightBtn->setObjectName(key + "_rightBtn");
    control->leftRightButtonTextEdit->rightBtn->setAccessibleName(key + "_rightBtn");
    // The kind has to be set before configure, which picks limits, step and decimals by it.
    control->accountRiskType = row.accountRiskType;
    control->configure(&row.assetAccount);
    updateAccountRiskUnitText(*control, row.assetAccount);
    QPointer<AccountRiskControl> guarded(control);
    std::weak_ptr<DynProperty> weak = row.weak_from_this();
    // The row stores this closure, so a strong pointer to the row would make it own itself. An
    // editor made later for the same row replaces the closure.
    row.editorUnitSwitch = [guarded, weak] {
        auto owner = std::static_pointer_cast<AccountRiskDynProperty>(weak.lock());
        if (!guarded || !owner) {
            return;
        }
        guarded->accountRiskType = guarded->accountRiskType == AccountRiskType::percentage
                                       ? AccountRiskType::realValue
                                       : AccountRiskType::percentage;
        // Without this call the old kind's limits would stay: 150 can be a valid amount but is
        // above the percentage maximum of 100.
        guarded->configure(&owner->assetAccount);
        updateAccountRiskUnitText(*guarded, owner->assetAccount);
    };
    return control;
}

} // namespace

void installAccountPropertyEditors() {
    installDynPropertyEditor("AccountRiskDynProperty", &makeAccountRiskRowEditor);
}

} // namespace quantelo
