#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace quantelo {

struct Account;
class SymbolInfo;

// The root window's "symbol information" pop-up, opened for an instrument
// and an account over a panel's window. The main window installs it; until
// then (and in tests that install none) nothing opens. Main thread only.
using ShowSymbolInfoPopup =
    std::function<void(const std::shared_ptr<const SymbolInfo>& symbol,
                       const std::shared_ptr<const Account>& account, QWidget* window)>;

// Installs the slot (none removes it) and answers the one it replaces.
ShowSymbolInfoPopup installShowSymbolInfoPopup(ShowSymbolInfoPopup slot);
const ShowSymbolInfoPopup& showSymbolInfoPopup();

} // namespace quantelo
