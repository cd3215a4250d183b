#pragma once

#include "platform/NotificationCenter.h"
#include "properties/model/DynProperty.h"
#include "properties/model/EPropertyGroupID.h"
#include "properties/model/IProperty.h"

#include <QDialog>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>

class QMenu;
class QPushButton;
class QTabWidget;

namespace quantelo {

class PropertyManager;

// The settings window of one holder: one tab per settings group (a settings
// page each), a set-as-default button and a pull-down to reset to the user's
// or the factory defaults. Edits reach the holder at once through the
// properties' callbacks; when the window goes away the holder is told. The
// holder is held weakly: once it is gone the actions do nothing and a rebuild
// shows no tabs. Main thread.
class PropertiesViewController : public QDialog {
public:
    // The notification that rebuilds the tabs (a holder whose list changes shape).
    static constexpr const char* refreshNotification = "PropertiesViewControllerRefreshSettingsController";

    // The defaults and resets go through `properties` (the run's property
    // layers); without one, through a plain manager of the dialog's own. The
    // refresh is heard on `notifications` (the opening panel's centre; none:
    // not heard). The colours follow the palette's theme.
    explicit PropertiesViewController(QWidget* parent = nullptr);
    explicit PropertiesViewController(std::shared_ptr<PropertyManager> properties, QWidget* parent = nullptr);
    PropertiesViewController(std::shared_ptr<PropertyManager> properties,
                             std::shared_ptr<NotificationCenter> notifications, QWidget* parent = nullptr);
    ~PropertiesViewController() override;

    // Shows the holder's settings.
    void setPropertyHolder(const std::shared_ptr<IProperty>& holder);
    // Shows another holder's settings in place of the present ones.
    void replacePropertyHolder(const std::shared_ptr<IProperty>& holder);

    // Saves the current values as the holder's user defaults.
    void defaultButtonClicked();
    // Runs a reset item: 1 the user defaults (the factory ones without a user
    // file), 2 the factory defaults; any other index does nothing.
    virtual void resetSelected(int index);
    // Rebuilds the tabs from a fresh list, keeping the selected tab index.
    virtual void reloadTabs();
    virtual void applyAccessibilityIdentifiers();
    virtual void applyColors();
    virtual void updateTitle();

    // Selects the first tab showing the group; false (the selection kept)
    // when no tab does.
    bool selectTab(EPropertyGroupID group);
    // The group a tab shows; none for an index out of range.
    std::optional<EPropertyGroupID> tabGroup(int index) const;

    QTabWidget* tabView() const;
    QPushButton* setAsDefaultButton() const;
    QPushButton* resetPopUpButton() const;
    QMenu* resetMenu() const;
    const std::map<EPropertyGroupID, DynPropertyList>& tabDictionary() const { return tabDictionary_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Reloader;

    std::shared_ptr<PropertyManager> properties_;
    std::weak_ptr<IProperty> propertyHolder_;
    std::map<EPropertyGroupID, DynPropertyList> tabDictionary_;
    std::shared_ptr<Reloader> reloader_;
    QPointer<QTabWidget> tabView_;
    QPointer<QPushButton> setAsDefaultButton_;
    QPointer<QPushButton> resetPopUpButton_;
    QPointer<QMenu> resetMenu_;
    ObserverRegistration refreshObserver_;
    ObserverRegistration colorObserver_;
};

} // namespace quantelo
