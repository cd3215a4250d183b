#pragma once

// The preferences window: every setting of the terminal, one tab per settings
// group that has properties (general with the sound switches, view, hot keys,
// trading defaults, confirmations, warnings, news, notifications), in
// ascending group order. There is no Apply and no Cancel: edits act at once
// through the properties' handlers, and closing the window saves all
// settings. While it is open the properties follow the connection: under the
// change-logging rule of the main account the logged groups can only be
// changed while ready, and each change goes to the server as a change-log
// record; product switches can only be used while ready and follow the
// server's answers. Main thread.

#include "codec/requests/ProductDocument.h"
#include "platform/NotificationCenter.h"
#include "properties/model/DynProperty.h"
#include "properties/model/EPropertyGroupID.h"
#include "properties/model/EPropertySubGroupID.h"
#include "settings/HotkeysViewController.h"
#include "theme/ColorTheme.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QTabWidget;

namespace quantelo {

class HotKeyManager;
class Product;
class PropertyManager;
class Settings;

class SettingsTabViewController : public QDialog {
public:
    struct Services {
        // The run's settings; they outlive the window.
        Settings* settings = nullptr;
        std::weak_ptr<HotKeyManager> hotKeys;
        // Where the hot keys' reset reads the factory copy from.
        std::shared_ptr<PropertyManager> properties;
        // The session's centre: connection changes and product answers.
        std::shared_ptr<NotificationCenter> notifications;
        // The news tab's page; none: no news tab.
        std::function<QWidget*()> makeRssPage;
        // Asks the server for a product's documents and the user to sign them
        // over the window; calls `subscribe` with the signed documents, or
        // with none when the server has nothing to sign (nothing when the
        // user cancels). None: a product with documents is never subscribed
        // from here.
        using Subscribe = std::function<void(const std::optional<std::vector<ProductDocument>>& documents)>;
        std::function<void(QWidget& parent, std::int32_t productID, Subscribe subscribe)> showDocuments;
    };

    SettingsTabViewController(Services services, EPropertyGroupID selectedTab,
                              std::optional<EPropertySubGroupID> selectedGroup, QWidget* parent = nullptr);
    ~SettingsTabViewController() override;

    // The tab shown first and the hot key group the hot keys tab starts on.
    EPropertyGroupID selectedTab() const { return selectedTab_; }
    std::optional<EPropertySubGroupID> selectedGroup() const { return selectedGroup_; }

    // Before the window shows (run again by showing it: harmless): follows
    // the connection, the product answers and the theme, builds the tabs
    // from the settings' full list, refreshes them and fixes the size.
    void viewWillAppear();
    // Sorts the list by priority, highest first (equal priorities keep their
    // order), and, the first time only, builds one tab per group that has a
    // property; a tab whose page cannot be made is left out.
    void buildTabs(DynPropertyList list);
    // Follows the connection state and, given a product, its subscription.
    void refreshProperties(std::optional<std::int64_t> productID = std::nullopt);
    // Selects the tab of a group; false when there is none.
    bool selectTab(EPropertyGroupID group);
    std::optional<EPropertyGroupID> tabGroup(int index) const;

    // The image a group's tab shows under a theme; none for a group without.
    static const char* tabIconName(EPropertyGroupID group, ColorTheme theme);

    QTabWidget* tabView() const { return tabView_; }
    const DynPropertyList& properties() const { return properties_; }
    const std::map<EPropertyGroupID, DynPropertyList>& tabDictionary() const { return tabDictionary_; }
    HotkeysViewController* hotkeysController() const { return hotkeysController_; }
    // The product whose subscription request waits for its answer.
    std::optional<std::int32_t> pendingProduct() const { return pendingProduct_; }

    // Runs when the colour theme changed while the window was open, after
    // the settings were saved and the window closed, with the tab the window
    // showed: the opener opens a new one on it. None: the window just closes.
    std::function<void(EPropertyGroupID shownTab)> reopen;
    // The tab shown now: the one chosen last, else the one the window opened on.
    EPropertyGroupID shownTab() const;

    // Closing (the close button, Escape, a theme change): saves the settings
    // and stops following anything.
    void done(int result) override;

    // The product handler of the settings: a flip of a product's switch.
    void toggleProduct(const std::shared_ptr<const Product>& product);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool changeLoggingRequired() const;
    bool isReady() const;
    void prepareChangeLogging(DynProperty& property, bool ready);
    void requestSubscription(const std::shared_ptr<const Product>& product);
    void sendSubscription(std::int32_t productID, bool subscribe,
                          const std::optional<std::vector<ProductDocument>>& documents = std::nullopt);
    void applyColors();
    // Observes the connection, the product answers and the colour theme.
    void followChanges();
    // Saves the settings and stops following anything; once.
    void finish();

    Services services_;
    EPropertyGroupID selectedTab_;
    std::optional<EPropertySubGroupID> selectedGroup_;
    DynPropertyList properties_;
    std::map<EPropertyGroupID, DynPropertyList> tabDictionary_;
    QTabWidget* tabView_ = nullptr;
    QPointer<HotkeysViewController> hotkeysController_;
    std::optional<std::int32_t> pendingProduct_;
    bool shown_ = false;
    bool finished_ = false;
    std::vector<ObserverRegistration> observers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quantelo
