#pragma once

namespace quantelo {

class CustomMenuItem;

// What a custom menu item reports to its owner, each with the item: the entry
// was chosen (its label or its check mark was clicked), its action button was
// pressed, its secondary action button was pressed. Main thread only.
class CustomMenuItemDelegate {
public:
    virtual ~CustomMenuItemDelegate() = default;

    virtual void customMenuItemSelected(CustomMenuItem* item) = 0;
    virtual void customMenuItemAction(CustomMenuItem* item) = 0;
    virtual void customMenuItemSecondaryAction(CustomMenuItem* item) = 0;
};

} // namespace quantelo
