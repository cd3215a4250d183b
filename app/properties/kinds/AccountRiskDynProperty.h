#pragma once

#include "accounts/AssetAccount.h"
#include "foundation/numbers/Decimal.h"
#include "properties/model/DynFocusProtocol.h"
#include "properties/model/DynProperty.h"
#include "properties/model/PropertyType.h"
#include "properties/model/PropertyTypeOwner.h"
#include "protocol/AccountEnums.h"

#include <functional>
#include <optional>
#include <string>

namespace quantelo {

// The account risk of the position-sizing calculator: a percentage of the
// account or an amount of its asset. It holds no setting (base keys only,
// nothing copied in). Its editor (the account risk control, installed by the
// account folder) shows the unit on its right button, which switches it; the
// property keeps the unit it was built with. Main thread only.
class AccountRiskDynProperty : public DynProperty, public PropertyTypeOwner, public DynFocusProtocol {
public:
    AccountRiskDynProperty(std::optional<Decimal> value, AccountRiskType accountRiskType,
                           AssetAccount assetAccount, const std::string& key,
                           const std::optional<std::string>& tooltipKey, std::optional<QColor> labelColor,
                           PropertyType row, std::function<void()> typeToggleClosure = {},
                           std::function<void(const Decimal&)> closure = {},
                           std::function<void(const std::optional<std::string>&)> errorClosure = {});
    QUANTELO_DYN_PROPERTY_CLASS(AccountRiskDynProperty)

    const std::optional<Decimal>& value() const { return value_; }

    // The editor committed a value: stored and told to closure.
    void valueChanged(const Decimal& number);
    // The editor's validation message, none when it clears.
    void errorChanged(const std::optional<std::string>& text);
    // The unit button was pressed: the editor switches its unit (through
    // editorUnitSwitch), then typeToggleClosure runs.
    void toggleRiskType();

    std::function<void(const Decimal&)> closure;
    std::function<void(const std::optional<std::string>&)> errorClosure;
    std::function<void()> typeToggleClosure;
    AccountRiskType accountRiskType = AccountRiskType::percentage;
    AssetAccount assetAccount;
    // Set by the editor when it is built: switches its unit and its unit text.
    std::function<void()> editorUnitSwitch;

private:
    std::optional<Decimal> value_;
};

} // namespace quantelo
