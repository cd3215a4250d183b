#pragma once

// The symbol information pop-up: a small detached window with the symbol's
// information, centred on the window that asks for it. The symbol-info
// package registers the panel's maker at launch; until then nothing is shown.
// Main thread only.

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quantelo {

class BaseViewController;
class SymbolInfo;

// Makes the pop-up's panel for the symbol and the value passed on to it,
// already filled; the caller takes it. Null: no pop-up.
using SymbolInfoPopupFactory = std::function<BaseViewController*(
    const std::shared_ptr<const SymbolInfo>& symbol, const std::optional<std::string>& detail)>;

// Answers the previous maker.
SymbolInfoPopupFactory setSymbolInfoPopupFactory(SymbolInfoPopupFactory factory);

// Posts "shouldOpenTabInWindow" with the pop-up's panel, centred on the
// source window's frame when one is given (no limit applies to it).
void showSymbolInfoPopup(const std::shared_ptr<const SymbolInfo>& symbol,
                         const std::optional<std::string>& detail, QWidget* sourceWindow);

} // namespace quantelo
