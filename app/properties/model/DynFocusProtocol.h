#pragma once

#include "properties/model/DynProperty.h"
#include "properties/model/PropertyType.h"

#include <optional>
#include <string>

namespace quantelo {

// A trading row whose editor holds a text edit that can take the keyboard
// focus. Both operations build the editor first when it may be built (the
// GUI thread, no copy running), as presentationView does. Main thread only.
class DynFocusProtocol {
public:
    virtual ~DynFocusProtocol() = default;

    // Whether the text edit of the row's editor has the keyboard focus; false
    // without an editor or without a text edit in it.
    virtual bool isFocused();
    // Asks the text edit to take the focus later, on the main queue; nothing
    // without an editor.
    virtual void focus();
};

// What an order form keeps across a rebuild of its rows: the row (owning a
// PropertyType and taking the focus) that has the focus, with the text typed
// in it, so that the rebuild loses neither.
struct FocusedDynRow {
    PropertyType type = PropertyType::withoutType;
    std::string typedText;
};
std::optional<FocusedDynRow> focusedDynRow(const DynPropertyList& rows);
// After the rebuild: gives the focus to the first new row of the type and,
// when its edit shows another text, puts the typed text back; a numeric edit
// judges it again, so its message reaches the row as before. Answers whether
// such a row was found.
bool restoreFocusedDynRow(const DynPropertyList& rows, const FocusedDynRow& focused);

} // namespace quantelo
