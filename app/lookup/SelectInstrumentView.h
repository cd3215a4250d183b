#pragma once

#include "properties/model/SessionLookups.h"
#include "protocol/SymbolID.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace quantelo {

class LeftRighthButtonTextEdit;
class SymbolInfo;

// The instrument field of the order forms and the settings, in its least
// form: a text edit showing the chosen instrument's name with a button on its
// right. The look-up list behind the button belongs to the look-up package;
// here an instrument is chosen through pick. Main thread only.
class SelectInstrumentView : public QWidget {
public:
    // The look-ups find the shown ids in the session's data cache.
    explicit SelectInstrumentView(SessionLookups lookups, QWidget* parent = nullptr);

    LeftRighthButtonTextEdit* instrumentField = nullptr;
    bool needRefreshAfterReconnect = true;
    // Told of each pick (none when nothing was picked).
    std::function<void(std::shared_ptr<const SymbolInfo>)> symbolSelected;

    const std::shared_ptr<const SymbolInfo>& symbol() const { return symbol_; }

    // Shows the instrument the session's cache holds under the id; an absent
    // or unknown id leaves the field empty. Unless silent, the pick is told.
    void showSymbol(const std::optional<SymbolID>& id, bool silent);
    // The user picked an instrument (or none): shown and told.
    void pick(std::shared_ptr<const SymbolInfo> instrument);

private:
    void show(std::shared_ptr<const SymbolInfo> instrument);

    std::shared_ptr<const SymbolInfo> symbol_;
    SessionLookups lookups_;
};

} // namespace quantelo
