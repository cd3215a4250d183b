#pragma once

// Which panels the main account's rules let the user open. Two answers share
// one table of kinds: a new panel is refused beyond its kind's limit (and on
// an empty limit list), a saved panel is restored when its kind's flag is on
// and its limit, if any, is not reached (an empty list means no limit here).
// A kind is matched by the class name containing it; the first kind of the
// table that matches decides. Main thread only.

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quantelo {

struct Account;
struct AccountRules;
class AlertEnvironment;
class BaseViewController;
class OpenPanels;

// One row of the rules table: the kind, its flag, its limit list (none for
// kinds without a limit) and the key of its display name.
struct PanelRuleKind {
    std::string_view kind;
    bool AccountRules::*flag;
    std::vector<std::int64_t> AccountRules::*limits;
    std::string_view nameKey;
};

// The sixteen kinds the rules switch on and off, in deciding order.
std::span<const PanelRuleKind> panelRuleKinds();
// The six kinds whose number of open panels is limited.
std::span<const PanelRuleKind> limitedPanelKinds();

// The answer of the limit check for a new panel of `kind`: allowed, or
// refused with the display name key to show (empty: refused silently).
struct PanelLimitAnswer {
    bool allowed = false;
    std::string_view limitNameKey;
};

// The limit check without showing anything: kinds outside the six are
// allowed; with no open-panel lists the answer is a silent refusal; with no
// main account, an empty list, a negative limit other than -1, or as many
// open panels as the limit, it is refused with the kind's name.
PanelLimitAnswer checkPanelLimit(std::string_view kind, const OpenPanels* openPanels,
                                 const Account* mainAccount);

// The check for a panel about to be placed: its registry name is its kind (a
// panel without one is refused silently); a refusal with a name shows the
// limit message through the open panels' limitAlert.
bool canOpenPanel(const BaseViewController& panel, const OpenPanels* openPanels, const Account* mainAccount);

// The limit message for the display name over the main window (the
// environment's window; none: a box of its own that plays nothing).
void showPanelLimitAlert(const QString& displayName, const std::shared_ptr<AlertEnvironment>& environment);

// Whether a saved panel of the class may be restored, or stands as a lock
// placeholder: the first matching kind's flag must be on and, with a limit
// list, the first number negative (or the list empty) or above the kind's
// open panels now.
bool mayRestorePanel(std::string_view contentClassName, const OpenPanels& openPanels,
                     const Account& mainAccount);

} // namespace quantelo
