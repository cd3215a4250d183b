/*
 * Lets the user withdraw part of one asset of an account, with the amount and the remaining
 * balance as two editors that each determine the other. An edit goes through editorChanged to
 * recalculate, which derives the other figure, the fee and the total, then enables or disables the
 * button by checkWithdrawal. lastUpdatetControl records which editor leads, and writingEditors_
 * keeps a value written by the panel from counting as an edit. A new account or asset sets the
 * amount to zero and rebuilds the rows through reload. withdraw repeats the check, sends the
 * request and starts over at zero when it succeeds.
 */
#include "account/WithdrawalViewController.h"

#include "accounts/Account.h"
#include "accounts/AssetAccount.h"
#include "accounts/AssetType.h"
#include "cache/DataCache.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/ColoredView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "platform/QueueAffinity.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "session/requests/ServerRequests.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/CommissionPlan.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/PanelRegistry.h"
#include "workspace/panel/PropertyTabViewController.h"
#include "workspace/records/Workspace.h"
#include "workspace/records/WorkspaceManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

QString withdrawalText(std::string_view key) { return QString::fromStdString(localized(key)); }

// Cut toward zero to `decimals` places after a 1e-10 nudge away from zero.
double truncateToDecimals(double value, int decimals) {
    // The nudge makes up for binary fractions. 0.29 * 100 comes out as 28.999999999999996 and
    // would be cut to 0.28; with the nudge it is 29.00000001 and stays 0.29. A true 0.296 still
    // becomes 0.29.
    const double scale = std::pow(10.0, decimals);
    const double nudged = value + (value >= 0 ? 1e-10 : -1e-10);
    return std::trunc(nudged * scale) / scale;
}

// Rounded half away from zero to `decimals` places.
double roundToDecimals(double value, int decimals) {
    // No nudge as in truncateToDecimals: rounding already takes 28.999999999999996 to 29.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// Upper bound of both editors. It does not depend on the balance; whether the amount is covered is
// left to checkWithdrawal.
const Decimal kLargestAmount = Decimal(std::numeric_limits<std::int64_t>::max());

} // namespace

WithdrawalViewController::WithdrawalViewController(const PanelContext& context, QWidget* parent)
    : BaseViewController(context, parent) {
    setObjectName(QString::fromLatin1(kRegistryName));
}

// The profit and colour callbacks capture a bare this, so their registrations are released before
// the members go.
WithdrawalViewController::~WithdrawalViewController() { observers_.clear(); }

bool WithdrawalViewController::registerIn(PanelRegistry& registry) {
    PanelFactory factory;
    // Only makeModal is set, so this factory offers no way to make the panel as a new tab or from
    // saved state.
    factory.makeModal = [](const PanelContext& context,
                           std::string_view) -> std::unique_ptr<BaseViewController> {
        auto panel = std::make_unique<WithdrawalViewController>(context);
        panel->isNewController = true;
        return panel;
    };
    return registry.registerPanel(kRegistryName, std::move(factory));
}

// ---- Look-ups

std::shared_ptr<const Account> WithdrawalViewController::account() const {
    // Looked up on each call and not kept, because an account's update can publish a new object
    // and a held pointer would then show old balances. Callers must be ready for null.
    return currentAccountID ? panelContext().lookups.account(*currentAccountID) : nullptr;
}

// Null when there is no account, no chosen asset or no such asset in the account, so callers need
// a single test.
std::shared_ptr<const AssetAccount> WithdrawalViewController::assetAccount() const {
    const auto owner = account();
    if (!owner || !currentAssetID) {
        return nullptr;
    }
    const auto found = owner->assetAccounts.find(*currentAssetID);
    return found != owner->assetAccounts.end() ? found->second : nullptr;
}

std::shared_ptr<const CommissionPlan> WithdrawalViewController::plan() const {
    const auto owner = account();
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    if (!owner || !cache) {
        return nullptr;
    }
    // A local copy of the dictionary, which keeps the iterator valid until the plan has been taken
    // from it.
    const auto plans = cache->commissionPlanDictionary.get();
    const auto found = plans.find(owner->commissionPlanID);
    return found != plans.end() ? found->second : nullptr;
}

// Number of decimal places used in the fee calculations; 2 when the asset type is unknown.
int WithdrawalViewController::precision() const {
    const auto asset = assetAccount();
    return asset && asset->assetType ? asset->assetType->precision : 2;
}

// Factor that turns the plan's fixed, minimum and maximum fees into the withdrawn asset. At a rate
// of 0.9 a fixed fee of 10 becomes 9. The percentage part needs no factor, as it is taken from an
// amount already in that asset.
double WithdrawalViewController::feeRate() const {
    const auto chosen = plan();
    const auto asset = assetAccount();
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    std::string feeCurrency;
    if (chosen && cache) {
        if (const auto type =
                cache->assetTypeDictionary.valueForKey(chosen->withdrawalCommissionCurrencyId)) {
            feeCurrency = type->name;
        }
    }
    const std::string assetName = asset && asset->assetType ? asset->assetType->name : std::string();
    const auto& crossRate = panelContext().trading.crossRate;
    // NaN marks a rate that cannot be asked for, because the function or one of the two names is
    // missing. It ends up, like any other non-finite rate, as 1, which leaves the fee figures
    // unconverted.
    const double rate = crossRate && !feeCurrency.empty() && !assetName.empty()
                            ? crossRate(feeCurrency, assetName)
                            : std::nan("");
    return std::isfinite(rate) ? rate : 1.0;
}

// ---- Calculations

double WithdrawalViewController::withdrawalFee() const {
    // Fee for the current amount, in the withdrawn asset. With 1 percent, a minimum of 5, a
    // maximum of 50 and a rate of 1, an amount of 200 gives 2, raised to 5, and an amount of 10000
    // gives 100, lowered to 50.
    const auto chosen = plan();
    if (!account() || !assetAccount() || !chosen ||
        chosen->comissionTypeForWithdrawal == TransferCommissionType::none) {
        return 0;
    }
    const double rate = feeRate();
    const double p = chosen->withdrawalCommissionPercentage;
    const double fixed = chosen->withdrawalCommissionFixedFee;
    const double min = chosen->withdrawalCommissionMinFee;
    const double max = chosen->withdrawalCommissionMaxFee;
    const double a = amount.doubleValue();
    double fee = 0;
    // A maximum of 0 means no upper limit. The maximum is tested last, so it wins if the two
    // limits contradict each other.
    const auto clamp = [&] {
        if (fee <= min * rate) {
            fee = min * rate;
        }
        if (max != 0 && max * rate < fee) {
            fee = max * rate;
        }
    };
    switch (chosen->comissionTypeForWithdrawal) {
    case TransferCommissionType::none: break;
    case TransferCommissionType::fixedFee: fee = fixed * rate; break;
    case TransferCommissionType::percentage:
        fee = p / 100 * a;
        clamp();
        break;
    case TransferCommissionType::fixedAndPercentage:
        // The limits apply to the sum of both parts: a fixed 3 plus 1 percent of 400 is 7, and
        // that 7 is compared with them.
        fee = fixed * rate + p / 100 * a;
        clamp();
        break;
    }
    // Cut and not rounded, so 1.239 at two places is charged as 1.23.
    return truncateToDecimals(fee, precision());
}

// The reverse of withdrawalFee: finds the amount that, together with its own fee, leaves the
// wanted remainder. With 1000 available, 495 to remain and 1 percent without limits, 505 has to
// cover both; 505 / 1.01 gives an amount of 500 and a fee of 5.
double WithdrawalViewController::amountFromRemains() const {
    const auto asset = assetAccount();
    if (!account() || !asset) {
        return 0;
    }
    const double available = asset->withdrawalAvaiable;
    const double r = remains.doubleValue();
    const auto chosen = plan();
    if (!chosen || chosen->comissionTypeForWithdrawal == TransferCommissionType::none) {
        // Without a fee the amount is simply the rest; recalculate rounds it afterwards.
        return available - r;
    }
    const int n = precision();
    const double rate = feeRate();
    const double p = chosen->withdrawalCommissionPercentage;
    const double fixed = chosen->withdrawalCommissionFixedFee;
    const double min = chosen->withdrawalCommissionMinFee;
    const double max = chosen->withdrawalCommissionMaxFee;
    // What amount and fee may use up together.
    const double gross = available - truncateToDecimals(r, n);
    double candidate = gross;
    switch (chosen->comissionTypeForWithdrawal) {
    case TransferCommissionType::none: break;
    case TransferCommissionType::percentage: candidate = gross / (1 + p / 100); break;
    // The fixed fee is cut to the asset's places, just as withdrawalFee cuts its result.
    case TransferCommissionType::fixedFee: candidate = gross - truncateToDecimals(fixed * rate, n); break;
    case TransferCommissionType::fixedAndPercentage:
        candidate = (gross - truncateToDecimals(fixed * rate, n)) / (1 + p / 100);
        break;
    }
    // The fee implied by the candidate, which is then held to the plan's limits. In the example of
    // 505 at 1 percent, a maximum of 3 replaces the 5 and the amount becomes 502.
    double f = gross - candidate;
    if (max != 0 && max * rate < f) {
        f = max * rate;
    } else if (f < min * rate) {
        f = min * rate;
    }
    // The amount is taken as the total less the cut fee, not as the candidate itself, so that the
    // two add up to the total again. Rounding removes the tail left by the floating point steps.
    return roundToDecimals(gross - truncateToDecimals(f, n), n);
}

// Returns the reason for a refusal as localized text, or nothing when the withdrawal may go ahead.
// The first failing test decides the message, and the amount is tested last. recalculate uses the
// result for the button and its tooltip, withdraw for a final check before sending.
std::optional<std::string> WithdrawalViewController::checkWithdrawal() const {
    const auto owner = account();
    const auto asset = assetAccount();
    if (!owner || !asset) {
        return localized("withdrawal.operationIsNotAvailable");
    }
    // The connection may not provide this function; the test is then left out.
    const auto& unlocked = panelContext().connection.isTradingUnlocked;
    if (unlocked && !unlocked()) {
        std::string text = localized("alert_closed_for_trading");
        if (const auto at = text.find("%@"); at != std::string::npos) {
            text.replace(at, 2, owner->name);
        }
        return text;
    }
    if (!owner->rules.allowTrading) {
        return localized("alert_user_closed_for_trading");
    }
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const std::set<std::int64_t> investors =
        cache ? cache->portfolioInvestors.get() : std::set<std::int64_t>{};
    if (!owner->canWithdraw(false, investors)) {
        return localized("withdrawal.operationIsNotAvailable");
    }
    const double wanted = amount.doubleValue();
    // Written as negated comparisons so that NaN is refused: any comparison with NaN is false, and
    // its negation true. The limit itself is allowed: an amount of 100 with a fee of 2 passes when
    // exactly 102 is available.
    if (!(wanted > 0) || !(wanted + withdrawalFee() <= asset->withdrawalAvaiable)) {
        return localized("withdrawal.wrongValue");
    }
    return std::nullopt;
}

// Empty without an asset type, because the type does the formatting.
std::string WithdrawalViewController::availableText() const {
    const auto asset = assetAccount();
    return asset && asset->assetType ? asset->assetType->formattedText(asset->withdrawalAvaiable,
                                                                       CurrencySymbolFormat::short_, true)
                                     : std::string();
}

// Formats the fee_ stored by recalculate and does not compute it again; requiredText does the same
// with required_. Both are therefore only as current as the last recalculation.
std::string WithdrawalViewController::feeText() const {
    const auto asset = assetAccount();
    return asset && asset->assetType
               ? asset->assetType->formattedText(fee_.doubleValue(), CurrencySymbolFormat::short_, true)
               : std::string();
}

std::string WithdrawalViewController::requiredText() const {
    const auto asset = assetAccount();
    return asset && asset->assetType
               ? asset->assetType->formattedText(required_.doubleValue(), CurrencySymbolFormat::short_, true)
               : std::string();
}

// Writes a derived value into an editor. If setting the value runs the row's change callback, the
// flag makes it return early; otherwise the derived editor would become the leading one and start
// another recalculation.
void WithdrawalViewController::showEditorValue(DecimalNumberDynProperty& row, const Decimal& value) {
    // The rewrite of the other editor is no edit of the user's.
    writingEditors_ = true;
    row.setValue(value);
    writingEditors_ = false;
}

// Keeps the leading editor's value and derives the rest. Led by an amount of 100 with a fee of 2
// and 500 available, the total is 102 and 398 remain. Led by the remainder, the amount is derived
// first and the remainder editor is not rewritten.
void WithdrawalViewController::recalculate() {
    const auto asset = assetAccount();
    if (account() && asset) {
        const std::shared_ptr<const AssetType>& type = asset->assetType;
        if (availableDP) {
            availableDP->setValue(availableText());
        }
        const Decimal available = roundedDecimal(asset->withdrawalAvaiable);
        // Has to come before the fee, since withdrawalFee reads amount.
        if (lastUpdatetControl == UpdatingControls::remains) {
            amount = roundedDecimal(amountFromRemains())
                         .rounded(type ? type->precision : 2, Decimal::RoundingMode::plain);
            if (amountDP) {
                showEditorValue(*amountDP, amount);
            }
        }
        fee_ =
            roundedDecimal(withdrawalFee()).rounded(type ? type->precision : 0, Decimal::RoundingMode::plain);
        // A NaN fee would spread into the total and the remainder, so it counts as zero.
        if (fee_.isNaN()) {
            fee_ = Decimal::zero();
        }
        required_ = amount + fee_;
        if (lastUpdatetControl == UpdatingControls::amount) {
            // Falls below zero when amount and fee exceed the balance; checkWithdrawal refuses
            // that case.
            remains = available - required_;
            if (remainsDP) {
                showEditorValue(*remainsDP, remains);
            }
        }
        const auto chosen = plan();
        // Without a fee the total equals the amount, so both rows are hidden and their texts left
        // alone.
        const bool noFee = !chosen || chosen->comissionTypeForWithdrawal == TransferCommissionType::none;
        for (const auto& row : {feeDP, requiredAmountDP}) {
            if (row) {
                row->setHidden(noFee);
            }
        }
        if (!noFee) {
            if (feeDP) {
                feeDP->setValue(feeText());
            }
            if (requiredAmountDP) {
                requiredAmountDP->setValue(requiredText());
            }
        }
    }
    // Outside the block above on purpose: with no account or asset the button still has to be
    // disabled and given its reason.
    const std::optional<std::string> error = checkWithdrawal();
    if (withdrawBtn != nullptr) {
        withdrawBtn->setEnabled(!error);
        withdrawBtn->setToolTip(error ? QString::fromStdString(*error) : QString());
    }
}

// ---- Rows

void WithdrawalViewController::buildProperties() {
    const auto owner = account();
    // An account without assets offers nothing to withdraw, and dynProperties is left untouched.
    if (!owner || owner->assetAccounts.empty()) {
        return;
    }
    // Only the editors' step is taken from here. If the account does not hold the current asset,
    // its first one stands in.
    std::shared_ptr<const AssetAccount> limits;
    if (const auto found = owner->assetAccounts.find(currentAssetID.value_or(-1));
        found != owner->assetAccounts.end()) {
        limits = found->second;
    } else {
        limits = owner->assetAccounts.begin()->second;
    }
    // The fallback step of 0.01 matches the two places that precision() assumes for an unknown
    // type.
    const Decimal step =
        limits && limits->assetType ? limits->assetType->minChangeDN : Decimal::fromString("0.01");
    // The rows are shared objects and may outlive the panel, so their callbacks test a weak
    // pointer first.
    QPointer<WithdrawalViewController> weak(this);
    DynPropertyList rows;

    accountDP = std::make_shared<SelectAccountDynProperty>(
        owner->accountID, "panel.withdrawal.fromAccount", "", "", EPropertyGroupID::general,
        EPropertySubGroupID::view, PropertyType::account, AccountLookupSubType::withdrawal,
        [weak](std::int64_t id) {
            if (weak) {
                weak->accountChanged(id);
            }
        });
    accountDP->lookups = panelContext().lookups;
    rows.push_back(accountDP);

    // Cleared because the new account may have a single asset; reload and viewDidLoad test this
    // pointer before they enable the row.
    assetDP = nullptr;
    if (owner->isMultiAsset()) {
        std::vector<std::pair<std::string, std::int64_t>> named;
        std::vector<std::int64_t> unnamed;
        for (const auto& [assetID, asset] : owner->assetAccounts) {
            if (asset && asset->assetType) {
                named.emplace_back(asset->assetType->name, assetID);
            } else {
                unnamed.push_back(assetID);
            }
        }
        // Named assets come first, sorted by name, and equal names keep the order of the account's
        // map. Assets without a type have no name to sort by and follow at the end.
        std::stable_sort(named.begin(), named.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<IntPopUpDynProperty::Item> items;
        for (const auto& [name, id] : named) {
            items.emplace_back(static_cast<int>(id), name);
        }
        for (const auto id : unnamed) {
            items.emplace_back(static_cast<int>(id), std::string());
        }
        assetDP = std::make_shared<IntPopUpDynProperty>(
            std::move(items), static_cast<int>(currentAssetID.value_or(0)),
            DynProperty::localizedInit("panel.withdrawal.asset", ""), [weak](int id) {
                if (weak) {
                    weak->assetChanged(id);
                }
            });
        rows.push_back(assetDP);
    }

    // The figures are read as the trader's other figures are: in the text's
    // own colour, with their currency, in a field that can be copied from.
    const auto readOnly = [](const char* key) {
        auto row = std::make_shared<StringDynProperty>(std::string(), DynProperty::localizedInit(key, ""));
        row->readOnly = true;
        return row;
    };
    availableDP = readOnly("panel.withdrawal.available");
    rows.push_back(availableDP);
    // Makes both editors. The captured which tells editorChanged whether the amount or the
    // remainder was edited and so leads from then on.
    const auto editor = [&](const char* key, const Decimal& value, UpdatingControls which) {
        return std::make_shared<DecimalNumberDynProperty>(value, DynProperty::localizedInit(key, ""),
                                                          Decimal::zero(), kLargestAmount, step,
                                                          [weak, which](const Decimal& number) {
                                                              if (weak && !weak->writingEditors_) {
                                                                  weak->editorChanged(which, number);
                                                              }
                                                          });
    };
    amountDP = editor("panel.withdrawal.amount", amount, UpdatingControls::amount);
    rows.push_back(amountDP);
    remainsDP = editor("panel.withdrawal.remains", remains, UpdatingControls::remains);
    rows.push_back(remainsDP);
    feeDP = readOnly("panel.withdrawal.withdrawalFee");
    rows.push_back(feeDP);
    requiredAmountDP = readOnly("panel.withdrawal.requiredAmount");
    rows.push_back(requiredAmountDP);
    // The list shares its row objects with the named members, so values that recalculate sets
    // through amountDP or feeDP reach the rows in the list.
    dynProperties = std::move(rows);
}

void WithdrawalViewController::accountChanged(std::int64_t accountID) {
    // Picking the same account again must not wipe an amount already entered.
    if (currentAccountID == accountID) {
        return;
    }
    // The old amount was meant for another balance. With the amount leading, the remainder is
    // derived from zero instead of the old remainder determining a new amount.
    amount = Decimal::zero();
    lastUpdatetControl = UpdatingControls::amount;
    currentAccountID = accountID;
    if (const auto owner = account()) {
        // The asset is kept if the new account holds it too. Otherwise the first one is taken, or
        // -1 when the account has none.
        if (!owner->assetAccounts.contains(currentAssetID.value_or(-1))) {
            currentAssetID = owner->assetAccounts.empty() ? -1 : owner->assetAccounts.begin()->first;
        }
    }
    reload();
}

void WithdrawalViewController::assetChanged(std::int64_t assetID) {
    if (currentAssetID == assetID) {
        return;
    }
    // The same fresh start as for a new account, since a figure in one asset says nothing about
    // another.
    amount = Decimal::zero();
    lastUpdatetControl = UpdatingControls::amount;
    currentAssetID = assetID;
    reload();
}

void WithdrawalViewController::editorChanged(UpdatingControls editor, const Decimal& value) {
    // Must be set before recalculate, which decides by it which of the two figures to derive. The
    // error of an earlier attempt is cleared as well, as it referred to the old value.
    lastUpdatetControl = editor;
    (editor == UpdatingControls::amount ? amount : remains) = value;
    showError(std::nullopt);
    recalculate();
}

// The order matters: buildProperties makes new rows, recalculate fills them, and only then are
// they handed over for display. Filling first would write to the rows about to be replaced.
void WithdrawalViewController::reload() {
    buildProperties();
    recalculate();
    if (tabViewController != nullptr) {
        tabViewController->rebuildViews(dynProperties);
    }
    if (assetDP) {
        const auto owner = account();
        assetDP->setEnable(owner && owner->isMultiAsset());
    }
}

// Passing nothing clears and hides the label. The label does not exist until viewDidLoad has made
// it, hence the null check.
void WithdrawalViewController::showError(const std::optional<std::string>& text) {
    if (errorLabel == nullptr) {
        return;
    }
    errorLabel->setText(text ? QString::fromStdString(*text) : QString());
    errorLabel->setVisible(text.has_value());
}

void WithdrawalViewController::withdraw() {
    // The funds may have moved since the last recalculation.
    if (const std::optional<std::string> refused = checkWithdrawal()) {
        showError(refused);
        recalculate();
        return;
    }
    const auto requests = panelContext().serverRequests();
    std::optional<std::string> failure;
    if (!requests) {
        failure = localized("withdrawal.operationIsNotAvailable");
    } else {
        // Both ids are set here, because checkWithdrawal passes only when an account and an asset
        // were found by them. The callback writes to the local failure by reference, so it must
        // run before requestWithdrawal returns, and the test below relies on that.
        requests->requestWithdrawal(
            *currentAccountID, *currentAssetID, amount,
            [&failure](const std::shared_ptr<Message>&, const std::optional<RequestError>& error) {
                if (error) {
                    failure = error->text;
                }
            });
    }
    if (failure) {
        // Not sent: the amount stays for another try.
        showError(failure);
        return;
    }
    showError(std::nullopt);
    amount = Decimal::zero();
    lastUpdatetControl = UpdatingControls::amount;
    reload();
}

// ---- View

void WithdrawalViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setName(withdrawalText("panel.withdrawal.panelName"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    stackView = new QWidget(this);
    stackView->setObjectName(QStringLiteral("WithdrawalStackView"));
    auto* stack = new QVBoxLayout(stackView);
    stack->setContentsMargins(0, 0, 0, 0);
    // The stretch gives spare height to the rows, which keeps the error text and the buttons at
    // the bottom.
    outer->addWidget(stackView, 1);
    errorLabel = new QLabel(this);
    errorLabel->setObjectName(QStringLiteral("WithdrawalErrorLabel"));
    errorLabel->setWordWrap(true);
    errorLabel->setContentsMargins(12, 4, 12, 4);
    errorLabel->hide();
    outer->addWidget(errorLabel);
    buttonsView = new ColoredView(this);
    buttonsView->setObjectName(QStringLiteral("WithdrawalButtons"));
    auto* bar = new QHBoxLayout(buttonsView);
    bar->setContentsMargins(12, 8, 12, 8);
    bar->addStretch(1);
    cancelBtn = new QLButton(withdrawalText("panel.withdrawal.cancel"), buttonsView);
    cancelBtn->setObjectName(QStringLiteral("cancelBtnID"));
    cancelBtn->setMinimumWidth(90);
    withdrawBtn = new QLButton(withdrawalText("panel.withdrawal.withdraw"), buttonsView);
    withdrawBtn->setObjectName(QStringLiteral("withdrawalBtnID"));
    withdrawBtn->setMinimumWidth(90);
    bar->addWidget(cancelBtn);
    bar->addWidget(withdrawBtn);
    outer->addWidget(buttonsView);
    connect(withdrawBtn, &QAbstractButton::clicked, this, [this] { withdraw(); });
    connect(cancelBtn, &QAbstractButton::clicked, this, [this] {
        // window() returns the panel itself when nothing encloses it, so only a surrounding window
        // is closed.
        if (QWidget* shown = window(); shown != nullptr && shown != this) {
            shown->close();
        }
    });

    // The toolbar's account and asset, else the main account.
    const std::shared_ptr<DataCache> cache = panelContext().lookups.dataCache();
    const auto& workspaces = panelContext().workspaces;
    const std::shared_ptr<Workspace> workspace = workspaces ? workspaces->currentWorkspace() : nullptr;
    std::shared_ptr<const Account> toolbarAccount;
    std::shared_ptr<const AssetAccount> toolbarAsset;
    if (workspace) {
        Settings* settings = panelContext().settings.get();
        toolbarAccount = workspace->toolbarPreferences.widgetAccount(
            {LocalAccountType::link, LocalAccountType::widget, LocalAccountType::primary}, cache.get(),
            settings);
        toolbarAsset = workspace->toolbarPreferences.selectedAsset(cache.get(), settings);
    }
    if (!toolbarAccount && cache) {
        toolbarAccount = cache->mainUsersAccount();
    }
    // From here on both ids hold a value. With nothing to start from they are -1 and 0, and a
    // missing account then shows as a failed look-up, not as an unset id.
    currentAccountID = toolbarAccount ? toolbarAccount->accountID : -1;
    currentAssetID = toolbarAsset ? toolbarAsset->assetID : 0;

    tabViewController = new PropertyTabViewController(stackView);
    tabViewController->type = ControllerType::tradingPanelType;
    // The rows have to exist before they are handed over, and they are handed over before
    // loadView. Later changes go through reload, which uses rebuildViews instead.
    buildProperties();
    tabViewController->dynProperties = dynProperties;
    tabViewController->loadView();
    if (assetDP) {
        const auto owner = account();
        assetDP->setEnable(owner && owner->isMultiAsset());
    }
    stack->addWidget(tabViewController, 0, Qt::AlignTop);
    stack->addStretch(1);

    // A profit update can change the amount available, so the figures are derived again while the
    // value of the leading editor stays.
    observers_.push_back(observe(panelContext().notifications, SessionNotification::profitsUpdated(),
                                 [this](const Notification&) {
                                     assertOnMainThread();
                                     recalculate();
                                 }));
    observers_.push_back(observeColorTheme([this](const Notification&) { applyColors(); }));
    resize(380, 300);
}

void WithdrawalViewController::showEvent(QShowEvent* event) {
    BaseViewController::showEvent(event);
    applyColors();
    if (linkControl() != nullptr) {
        // Account linking is switched off each time the panel shows, as the account is picked in
        // its own row and kept in currentAccountID.
        linkControl()->styleMask = LinkStyleMask(0);
        linkControl()->allowAccountLink = false;
    }
}

// Runs on each show and on each theme change. The buttons are asked to repaint because the new
// colour is set only on the panel and the button bar.
void WithdrawalViewController::applyColors() {
    const QColor background = Colors::shared().color(ColorEntry::windowsBackground);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, background);
    setPalette(palette);
    // Qt paints a child widget's Window colour only with this set; otherwise the parent's
    // background would show through.
    setAutoFillBackground(true);
    if (buttonsView != nullptr) {
        buttonsView->setBackgroundColor(background);
    }
    for (QLButton* button : {withdrawBtn, cancelBtn}) {
        if (button != nullptr) {
            button->update();
        }
    }
}

} // namespace quantelo
