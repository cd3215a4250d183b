/*
 * Keeps one process-wide pop-up function, empty until installed; installing hands back the former
 * one, so a caller can restore it later.
 */
#include "workspace/panel/SymbolInfoPopupSlot.h"

#include <utility>

namespace quantelo {

namespace {

ShowSymbolInfoPopup& installedSymbolInfoPopup() {
    static ShowSymbolInfoPopup slot;
    return slot;
}

} // namespace

ShowSymbolInfoPopup installShowSymbolInfoPopup(ShowSymbolInfoPopup slot) {
    return std::exchange(installedSymbolInfoPopup(), std::move(slot));
}

const ShowSymbolInfoPopup& showSymbolInfoPopup() { return installedSymbolInfoPopup(); }

} // namespace quantelo
