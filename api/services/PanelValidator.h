#pragma once

#include "trading/AlortModel.h"

#include <optional>
#include <string>

namespace quantelo {

struct Account;
class SnapshotBox;
class SymbolInfo;

// The checks of the panels that read the library's services: the price an
// alert on the chart starts from and the snapshot requests left. Like the
// trading checks they answer none for "allowed", else the localized refusal;
// nothing is changed.
class PanelValidator {
public:
    PanelValidator() = delete;

    using Text = std::optional<std::string>;

    // Refused while the symbol's session is not ready, and when it has no
    // current value of the alert's kind (through the account's spread level;
    // no account: none).
    static Text checkAlortPrice(AlortType alortType, const SymbolInfo& symbolInfo, const Account* account);
    // The limit text once the snapshot store has no requests left (0); none
    // while it has some or does not know (-1).
    static Text snapshotLimitText(const SnapshotBox& snapshotBox);
};

} // namespace quantelo
