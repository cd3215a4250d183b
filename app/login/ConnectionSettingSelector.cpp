/*
 * Shows a list of entries as a box whose drop-down is a QMenu of custom row widgets. buildMenu
 * fills the box's own titles and the menu from the same entries in the same order, so one index
 * fits both. A click in a row comes back through the delegate calls, which hide the menu and run
 * the matching closure with a copy of the entry. The functions at the end tie the widget to a
 * property row: one creates it, the other refreshes an existing one with the row's current
 * closures and entries.
 */
#include "login/ConnectionSettingSelector.h"

#include "platform/NamedImage.h"
#include "properties/editors/DynPropertyEditors.h"
#include "properties/kinds/ConnectionSelectorDynproperty.h"

#include <QMenu>
#include <QPixmap>
#include <QToolButton>
#include <QWidgetAction>

namespace quantelo {

// The base class is initialised before the member, so the title is read before `entry` is moved
// from. The body must therefore use `value`, as `entry` no longer holds its contents there.
ConnectionSettingSelectorMenuItem::ConnectionSettingSelectorMenuItem(ItemSelectionValue entry,
                                                                     const QImage& deleteImage,
                                                                     QObject* delegate, QWidget* parent)
    : CustomMenuItem(QString::fromStdString(entry.title), parent), value(std::move(entry)) {
    setDelegate(delegate);
    setAttribute(Qt::WA_StyledBackground);
    if (actionButton) {
        actionButton->setIcon(QIcon(QPixmap::fromImage(deleteImage)));
        actionButton->setObjectName(QStringLiteral("ConnectionDeleteButton"));
    }
    setCheckmarkImage(value.selected ? QStringLiteral("checkmark") : QString());
    isSelected = value.selected;
}

ConnectionSettingSelector::ConnectionSettingSelector(QWidget* parent) : KXPopUpButton(parent) {
    setObjectName(QStringLiteral("ConnectionsConnectionPopup"));
}

// The menu is a child of this widget too, but deleting it here takes down the row views, whose
// delegate is this object, while the object is still whole. A null menu_ is harmless.
ConnectionSettingSelector::~ConnectionSettingSelector() { delete menu_; }

void ConnectionSettingSelector::buildMenu(const std::vector<ItemSelectionValue>& entries) {
    values = entries;
    // Deleting the old menu also destroys its actions and row views, so pointers from an earlier
    // entryViews() dangle after this.
    delete menu_;
    menu_ = new QMenu(this);
    clear();
    const QImage deleteImage = namedImage(QStringLiteral("connectionDeleteActive"));
    for (const ItemSelectionValue& entry : entries) {
        addItem(QString::fromStdString(entry.title));
        auto* action = new QWidgetAction(menu_);
        action->setEnabled(true);
        if (!deleteImage.isNull()) {
            auto* view = new ConnectionSettingSelectorMenuItem(entry, deleteImage, this);
            view->useButton = entry.canRemove;
            if (view->actionButton) {
                view->actionButton->setVisible(entry.canRemove);
            }
            // The action takes ownership of the view, which was created without a parent, so it
            // goes when the menu does.
            action->setDefaultWidget(view);
            action->setText(QString::fromStdString(entry.title));
        }
        menu_->addAction(action);
    }
}

// An index outside the box is ignored: with three entries 0 to 2 are taken, while -1 or 3 leave
// the current one.
void ConnectionSettingSelector::selectEntry(int index) {
    if (index >= 0 && index < count()) {
        selectItemAtIndex(index);
    }
}

std::vector<ConnectionSettingSelectorMenuItem*> ConnectionSettingSelector::entryViews() const {
    std::vector<ConnectionSettingSelectorMenuItem*> views;
    if (!menu_) {
        return views;
    }
    for (QAction* action : menu_->actions()) {
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action)) {
            if (auto* view =
                    qobject_cast<ConnectionSettingSelectorMenuItem*>(widgetAction->defaultWidget())) {
                views.push_back(view);
            }
        }
    }
    return views;
}

void ConnectionSettingSelector::itemChosen(CustomMenuItem* item) {
    if (menu_) {
        menu_->hide();
    }
    if (auto* entry = qobject_cast<ConnectionSettingSelectorMenuItem*>(item)) {
        if (selectedClosure) {
            // Copied because the closure may call buildMenu, which deletes the view behind
            // `entry`; nothing may touch `entry` after the call.
            const std::optional<ItemSelectionValue> value = entry->value;
            selectedClosure(value);
        }
    }
}

// The row itself stays in the menu: only a new buildMenu call takes it out. The value is copied
// for the same reason as in itemChosen.
void ConnectionSettingSelector::removeRequested(CustomMenuItem* item) {
    if (menu_) {
        menu_->hide();
    }
    if (auto* entry = qobject_cast<ConnectionSettingSelectorMenuItem*>(item)) {
        if (removingClosure) {
            const std::optional<ItemSelectionValue> value = entry->value;
            removingClosure(value);
        }
    }
}

// Replaces the base class's drop-down entirely: the menu opens at the box's lower left corner, at
// least as wide as the box.
void ConnectionSettingSelector::showPopup() {
    if (!menu_ || menu_->isEmpty()) {
        return;
    }
    menu_->setMinimumWidth(width());
    menu_->popup(mapToGlobal(QPoint(0, height())));
}

void ConnectionSettingSelector::hidePopup() {
    if (menu_) {
        menu_->hide();
    }
    KXPopUpButton::hidePopup();
}

namespace {

// The cast is unchecked and relies on the type name this function is registered under below.
QWidget* makeConnectionSelector(DynProperty& property) {
    auto& row = static_cast<ConnectionSelectorDynproperty&>(property);
    auto* selector = new ConnectionSettingSelector;
    selector->resize(200, 24);
    selector->selectedClosure = row.closure;
    selector->removingClosure = row.removingClosure;
    selector->buildMenu(row.values);
    if (const auto chosen = row.chosenIndex()) {
        selector->selectEntry(static_cast<int>(*chosen));
    }
    selector->setAccessibleName(QStringLiteral("ConnectionsConnectionPopup"));
    return selector;
}

void showConnectionSelector(DynProperty& property, QWidget& editor) {
    auto& row = static_cast<ConnectionSelectorDynproperty&>(property);
    if (auto* selector = qobject_cast<ConnectionSettingSelector*>(&editor)) {
        selector->selectedClosure = row.closure;
        selector->removingClosure = row.removingClosure;
        selector->buildMenu(row.values);
        if (const auto chosen = row.chosenIndex()) {
            selector->selectEntry(static_cast<int>(*chosen));
        }
    }
}

} // namespace

void installConnectionSelectorEditor() {
    installDynPropertyEditor("ConnectionSelectorDynproperty", &makeConnectionSelector,
                             &showConnectionSelector);
}

} // namespace quantelo
