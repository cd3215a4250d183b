#pragma once

#include "controls/inputs/KXPopUpButton.h"
#include "controls/views/CustomMenuItem.h"
#include "controls/views/CustomMenuItemDelegate.h"
#include "properties/kinds/ItemSelectionValue.h"

#include <QImage>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

#include <QMenu>

namespace quantelo {

// One entry of the connection pop-up: the connection's name and, for a
// connection the user made, a delete button.
class ConnectionSettingSelectorMenuItem : public CustomMenuItem {
    Q_OBJECT
public:
    ConnectionSettingSelectorMenuItem(ItemSelectionValue value, const QImage& deleteImage, QObject* delegate,
                                      QWidget* parent = nullptr);

    ItemSelectionValue value;
};

// The pop-up from which the connection editor chooses a connection or removes
// one the user made. Its menu is rebuilt from the entries; a choice runs
// `selectedClosure`, a delete button `removingClosure`, each with the entry.
// Main thread only.
class ConnectionSettingSelector : public KXPopUpButton, public CustomMenuItemDelegate {
    Q_OBJECT
public:
    using EntryClosure = std::function<void(const std::optional<ItemSelectionValue>&)>;

    explicit ConnectionSettingSelector(QWidget* parent = nullptr);
    ~ConnectionSettingSelector() override;

    // Replaces the menu (and the titles the box shows) with the entries.
    void buildMenu(const std::vector<ItemSelectionValue>& entries);
    // Shows the entry at the index as the current one.
    void selectEntry(int index);

    QMenu* entryMenu() const { return menu_; }
    // The entry views of the menu, in order (none when the image is missing).
    std::vector<ConnectionSettingSelectorMenuItem*> entryViews() const;

    std::vector<ItemSelectionValue> values;
    EntryClosure selectedClosure;
    EntryClosure removingClosure;

    // CustomMenuItemDelegate
    void customMenuItemSelected(CustomMenuItem* item) override { itemChosen(item); }
    void customMenuItemAction(CustomMenuItem* item) override { removeRequested(item); }
    void customMenuItemSecondaryAction(CustomMenuItem*) override {}

    void itemChosen(CustomMenuItem* item);
    void removeRequested(CustomMenuItem* item);

    void showPopup() override;
    void hidePopup() override;

private:
    QPointer<QMenu> menu_;
};

// Installs the pop-up as the editor of the connection-selector rows. Main
// thread, at launch.
void installConnectionSelectorEditor();

} // namespace quantelo
