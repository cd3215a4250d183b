#pragma once

// The withdrawal window: the user picks an account (and, for a multi-asset
// account, the asset), sees the funds available for withdrawal, types the
// amount or the balance that should remain, sees the fee and the total that
// leaves the account, and sends one withdrawal request. The checks run again
// with the data of the moment when the button is pressed; a refused or
// unsent request keeps the amount and shows why. Opened by the toolbar's
// account menu in a window of its own; saves nothing of its own. Main thread.

#include "foundation/numbers/Decimal.h"
#include "properties/model/DynProperty.h"
#include "workspace/panel/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QLabel;

namespace quantelo {

class ColoredView;
class DecimalNumberDynProperty;
class IntPopUpDynProperty;
class PanelRegistry;
class PropertyTabViewController;
class QLButton;
class SelectAccountDynProperty;
class StringDynProperty;
struct Account;
struct AssetAccount;
struct CommissionPlan;

class WithdrawalViewController : public BaseViewController {
public:
    QUANTELO_PROPERTY_HOLDER(WithdrawalViewController)

    static constexpr const char* kRegistryName = "WithdrawalViewController";

    // Which editor the user changed last: its value is the master.
    enum class UpdatingControls { amount, remains };

    explicit WithdrawalViewController(const PanelContext& context, QWidget* parent = nullptr);
    ~WithdrawalViewController() override;

    // Fills the registry's "WithdrawalViewController" slot (a window of its own).
    static bool registerIn(PanelRegistry& registry);

    QLButton* withdrawBtn = nullptr;
    QLButton* cancelBtn = nullptr;
    ColoredView* buttonsView = nullptr;
    QWidget* stackView = nullptr;
    // Why the last press sent nothing; hidden otherwise.
    QLabel* errorLabel = nullptr;
    PropertyTabViewController* tabViewController = nullptr;
    DynPropertyList dynProperties;
    std::shared_ptr<SelectAccountDynProperty> accountDP;
    std::shared_ptr<IntPopUpDynProperty> assetDP;
    std::shared_ptr<StringDynProperty> availableDP;
    std::shared_ptr<DecimalNumberDynProperty> amountDP;
    std::shared_ptr<DecimalNumberDynProperty> remainsDP;
    std::shared_ptr<StringDynProperty> feeDP;
    std::shared_ptr<StringDynProperty> requiredAmountDP;

    UpdatingControls lastUpdatetControl = UpdatingControls::amount;
    std::optional<std::int64_t> currentAccountID;
    std::optional<std::int64_t> currentAssetID;
    Decimal amount = Decimal::zero();
    Decimal remains = Decimal::zero();

    // ---- Calculations over the data of the moment
    void recalculate();
    // The fee of withdrawing `amount` (0 without plan or with type none).
    double withdrawalFee() const;
    // The amount that leaves `remains` after its fee.
    double amountFromRemains() const;
    // The reason the request may not go; none when it may.
    std::optional<std::string> checkWithdrawal() const;
    // The texts the rows show.
    std::string availableText() const;
    std::string feeText() const;
    std::string requiredText() const;

    // ---- Row callbacks and buttons
    void accountChanged(std::int64_t accountID);
    void assetChanged(std::int64_t assetID);
    void editorChanged(UpdatingControls editor, const Decimal& value);
    // Checks again, then sends the one request.
    void withdraw();
    void reload();

protected:
    void viewDidLoad() override;
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<const Account> account() const;
    std::shared_ptr<const AssetAccount> assetAccount() const;
    std::shared_ptr<const CommissionPlan> plan() const;
    // The rate from the fee's currency to the asset's; 1 when none is known.
    double feeRate() const;
    int precision() const;
    void buildProperties();
    void showEditorValue(DecimalNumberDynProperty& row, const Decimal& value);
    void applyColors();
    void showError(const std::optional<std::string>& text);

    Decimal fee_ = Decimal::zero();
    Decimal required_ = Decimal::zero();
    bool writingEditors_ = false;
    std::vector<ObserverRegistration> observers_;
};

} // namespace quantelo
