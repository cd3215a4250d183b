#pragma once

#include "properties/kinds/ItemSelectionValue.h"
#include "properties/model/DynProperty.h"
#include "properties/model/EPropertyGroupID.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QTabWidget;

namespace quantelo {

class KXBrandingSettings;
class QLButton;
class TestConnectionDynProperty;
class UserDefaults;

// What the connection editor reaches outside itself.
struct ConnectionsServices {
    // The connection list (the broker's first, then the user's) and where the
    // chosen index lives. Both required.
    KXBrandingSettings* branding = nullptr;
    UserDefaults* defaults = nullptr;
    // Forgets the saved login password of a connection alias that is gone
    // (replaced or removed). Optional.
    std::function<void(const std::string& alias)> forgetLogin;
    // Back to the login form. Optional.
    std::function<void()> back;
};

// The screen on which the user adds, changes, chooses and removes
// connections, shown by the login window over its form. The list is the
// branding settings'; saving gives the connection a new alias, and the alias
// it replaces takes its keychain items (branding key, saved password) with
// it. The branding key is edited masked and kept in the keychain only. Main
// thread only.
class ConnectionsViewController : public QWidget {
public:
    explicit ConnectionsViewController(ConnectionsServices services, QWidget* parent = nullptr);
    ~ConnectionsViewController() override;

    // --- Outlets ---
    QTabWidget* tabView = nullptr;
    QLabel* infoTextField = nullptr;
    QLButton* backButton = nullptr;
    QLButton* saveButton = nullptr;
    QWidget* buttonsPlateView = nullptr;

    // --- The edited connection ---
    std::string serverName;
    std::string serverUrl;
    bool serverSsl = false;
    std::string brandingUrl;
    std::string brandingKey;
    bool brandingSsl = false;

    std::vector<ItemSelectionValue> connectionsAtWork;
    std::map<EPropertyGroupID, DynPropertyList> tabDictionary;
    std::shared_ptr<TestConnectionDynProperty> brandingUrlDp;

    // Rebuilds the pop-up's entries, the fields, the properties and the tab.
    void reloadConnections();
    // The six field properties, built from the current field values.
    DynPropertyList getProperties();
    void buildTabs(const DynPropertyList& properties);
    // The property of the key on the shown page; null when none.
    std::shared_ptr<DynProperty> property(const std::string& key) const;

    void saveConnection();
    void connectionSelected(const std::optional<ItemSelectionValue>& entry);
    void connectionRemoved(const std::optional<ItemSelectionValue>& entry);
    void backButtonClick();

    // The status line's text and whether it shows an error.
    QString statusText() const;
    bool statusIsError() const { return statusIsError_; }

private:
    void setStatus(const QString& text, bool error);
    int indexOfName(const std::string& name) const;
    void styleButtonsPlate();

    ConnectionsServices services_;
    DynPropertyList shown_;
    bool statusIsError_ = false;
};

} // namespace quantelo
