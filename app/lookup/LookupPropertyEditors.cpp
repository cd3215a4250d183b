/*
 * Connects the instrument and account selector views to property rows. For each row kind a maker
 * builds the view, loads the row's value and then attaches a small host object, which carries
 * later choices back to the row. Hosts hold their row weakly and belong to the view, so an editor
 * that outlives its row is harmless and a discarded editor takes its host along.
 * installLookupPropertyEditors registers the makers under the property class names.
 */
#include "lookup/LookupPropertyEditors.h"

#include "accounts/Account.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "instruments/SymbolInfo.h"
#include "lookup/SelectAccountView.h"
#include "lookup/SelectInstrumentView.h"
#include "properties/editors/DynPropertyEditors.h"
#include "properties/kinds/MultiSelectAccountDynProperty.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "properties/model/SelectSymbolDynProperty.h"

#include <QAbstractButton>

namespace quantelo {

namespace {

// Hands the choices of an instrument row's selector to its property.
class InstrumentRowHost final : public QObject, public SelectInstrumentViewDelegate {
public:
    InstrumentRowHost(std::weak_ptr<DynProperty> row, QObject* parent)
        : QObject(parent), row_(std::move(row)) {}

    void instrumentSelected(const std::shared_ptr<const SymbolInfo>& symbol) override {
        // The cast is unchecked: the host must be given a SelectSymbolDynProperty, as
        // makeInstrumentRowEditor does. If the row is gone, lock() gives null and the choice is
        // dropped.
        if (auto owner = std::static_pointer_cast<SelectSymbolDynProperty>(row_.lock())) {
            owner->symbolSelected(symbol ? std::optional<SymbolID>(symbol->symbolID()) : std::nullopt);
        }
    }

private:
    std::weak_ptr<DynProperty> row_;
};

// Hands the choices of an account row's selector to its property.
class AccountRowHost final : public QObject, public SelectAccountViewDelegate {
public:
    AccountRowHost(std::weak_ptr<DynProperty> row, QObject* parent) : QObject(parent), row_(std::move(row)) {}

    void accountSelected(const std::shared_ptr<const Account>& account, bool) override {
        if (auto owner = std::static_pointer_cast<SelectAccountDynProperty>(row_.lock())) {
            // No account is passed on as no id, so clearing the selector also clears the row's
            // choice.
            owner->accountSelected(account ? std::optional<std::int64_t>(account->accountID) : std::nullopt);
        }
    }
    // A single-select view reports through accountSelected, so there is nothing to do here.
    void accountsSelected(const std::optional<std::vector<std::int64_t>>&) override {}

private:
    std::weak_ptr<DynProperty> row_;
};

// Derives the names from the row's key: "account" gives "account_field" and "account_rightBtn". A
// row without a key gets just the suffixes.
void nameSelectorField(LeftRighthButtonTextEdit& field, const DynProperty& row) {
    const QString key = QString::fromStdString(row.key.value_or(""));
    field.textEdit->setObjectName(key + "_field");
    field.textEdit->setAccessibleName(key + "_field");
    field.rightBtn->setObjectName(key + "_rightBtn");
    field.rightBtn->setAccessibleName(key + "_rightBtn");
}

// The static cast relies on this maker being registered for SelectSymbolDynProperty alone.
QWidget* makeInstrumentRowEditor(DynProperty& property) {
    auto& row = static_cast<SelectSymbolDynProperty&>(property);
    auto* view = new SelectInstrumentView(row.lookups);
    view->resize(210, static_cast<int>(row.height));
    view->needRefreshAfterReconnect = false;
    view->setup(row.value(), true);
    view->accountIDClosure = row.accountIDSource;
    // weak_from_this gives an empty pointer unless a shared_ptr owns the row; choices would then
    // be lost without a message. The host is attached after setup, so loading the value does not
    // come back to the row as a choice.
    auto* host = new InstrumentRowHost(row.weak_from_this(), view);
    view->setDelegate(host);
    nameSelectorField(*view, row);
    return view;
}

// Brings a changed row value into an existing editor; an editor of another class is left alone.
void showInstrumentRowValue(DynProperty& property, QWidget& editor) {
    if (auto* view = dynamic_cast<SelectInstrumentView*>(&editor)) {
        view->setup(static_cast<SelectSymbolDynProperty&>(property).value(), true);
    }
}

QWidget* makeAccountRowEditor(DynProperty& property) {
    auto& row = static_cast<SelectAccountDynProperty&>(property);
    auto* view = new SelectAccountView(row.lookups);
    view->resize(165, static_cast<int>(row.height));
    // Makes refreshAccount return at once, so the row's value is not replaced by the trading
    // account.
    view->needRefreshAfterReconnect = false;
    view->type = AccountLookupType::singleSelect;
    // Both the kind and the subtype must be set before makeAccountItems, which filters by subtype.
    // The view's constructor has already built a list with the defaults, so it is built again
    // here.
    view->subtype = row.subtype;
    view->makeAccountItems();
    view->showAccount(std::vector<std::int64_t>{row.value()}, true);
    view->setDelegate(new AccountRowHost(row.weak_from_this(), view));
    nameSelectorField(*view, row);
    return view;
}

void showAccountRowValue(DynProperty& property, QWidget& editor) {
    if (auto* view = dynamic_cast<SelectAccountView*>(&editor)) {
        // The silent flag matters here: the host is attached by now, and without it the refresh
        // would be reported to the row as a new choice.
        view->showAccount(std::vector<std::int64_t>{static_cast<SelectAccountDynProperty&>(property).value()},
                          true);
    }
}

// The host of a multi-select row: each selection the field reports goes to
// the row, which leaves its stored ids as they are.
class AccountsRowHost final : public QObject, public SelectAccountViewDelegate {
public:
    AccountsRowHost(std::weak_ptr<DynProperty> row, QObject* parent)
        : QObject(parent), row_(std::move(row)) {}

    // A multi-select view reports its choices through accountsSelected, so the single-account call
    // is ignored.
    void accountSelected(const std::shared_ptr<const Account>&, bool) override {}
    void accountsSelected(const std::optional<std::vector<std::int64_t>>& accountIDs) override {
        if (auto owner = std::static_pointer_cast<MultiSelectAccountDynProperty>(row_.lock())) {
            owner->accountsSelected(accountIDs);
        }
    }

private:
    std::weak_ptr<DynProperty> row_;
};

// The accounts of a multi-select row: the selector shows the row's ids and
// hands each selection to the row.
QWidget* makeAccountsRowEditor(DynProperty& property) {
    auto& row = static_cast<MultiSelectAccountDynProperty&>(property);
    auto* view = new SelectAccountView(row.lookups);
    view->resize(165, static_cast<int>(row.height));
    view->needRefreshAfterReconnect = false;
    view->type = AccountLookupType::multiSelect;
    view->subtype = AccountLookupSubType::all;
    view->makeAccountItems();
    // Needs the item list built first, since the text reads as all accounts when the number of
    // selected ids equals the number of items. The host follows last, because showAccount reports
    // a missing list even when silent.
    view->showAccount(row.value(), true);
    view->setDelegate(new AccountsRowHost(row.weak_from_this(), view));
    // Unlike nameSelectorField, the field takes the bare key without a suffix, and a row without a
    // key leaves the names as they were.
    if (row.key) {
        view->textEdit->setObjectName(QString::fromStdString(*row.key));
        view->textEdit->setAccessibleName(QString::fromStdString(*row.key));
    }
    return view;
}

} // namespace

// The two single-choice rows also register a function that shows a changed value; the multi-select
// row registers its maker alone.
void installLookupPropertyEditors() {
    installDynPropertyEditor("SelectSymbolDynProperty", &makeInstrumentRowEditor, &showInstrumentRowValue);
    installDynPropertyEditor("SelectAccountDynProperty", &makeAccountRowEditor, &showAccountRowValue);
    installDynPropertyEditor("MultiSelectAccountDynProperty", &makeAccountsRowEditor);
}

} // namespace quantelo
