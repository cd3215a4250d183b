/*
 * Edits the connection list through a set of property rows. reloadConnections copies the selected
 * connection into the plain fields, getProperties wraps those fields in rows that write each
 * change back, and buildTabs shows the rows. saveConnection reads the fields, not the rows, and
 * hands a new setting to the branding settings. Choosing, removing and a save that gets past its
 * checks all end in reloadConnections, which replaces whatever was typed but not saved.
 * Connections are looked up by name, while the selection is kept in the defaults as a position in
 * the list.
 */
#include "login/ConnectionsViewController.h"

#include "controls/buttons/QLButton.h"
#include "login/LocalizedFormat.h"
#include "platform/FileTroubles.h"
#include "platform/QueueAffinity.h"
#include "platform/UserDefaults.h"
#include "properties/kinds/ConnectionSelectorDynproperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/kinds/TestConnectionDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "theme/branding/ConnectionKeyStore.h"
#include "theme/branding/KXBrandingSettings.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QUuid>
#include <QVBoxLayout>

#include <algorithm>
#include <iostream>

namespace quantelo {

namespace {

// The stored value is a position, not a name or alias, so it can point past the end once the list
// has shrunk; reloadConnections checks it at each load.
constexpr const char* kEditorSelectedIndexKey = "selectedServerIndex";

// Gives the name of a field for the "fill in" message. The comparison is by content, not by
// pointer, and a key missing from the table comes back unchanged, so a new required field needs an
// entry here to read well.
QString editorFieldName(const char* key) {
    struct Name {
        const char* key;
        const char* english;
    };
    static constexpr Name names[] = {
        {"property.serverName", "Name"},
        {"property.serverUrl", "Trading server"},
        {"property.brandingUrl", "Branding server"},
        {"property.brandingKey", "Branding key"},
    };
    for (const Name& name : names) {
        if (std::string_view(name.key) == key) {
            return localizedText(name.key, name.english);
        }
    }
    return QString::fromLatin1(key);
}

// Serves the name row and the two switches; the other rows pass the same group and subgroup to
// their constructors themselves, and the two places must agree for all rows to land on one tab.
DynProperty::Init editorRowInit(const std::string& key) {
    return DynProperty::localizedInit(key, key, std::nullopt, EPropertyGroupID::connections,
                                      EPropertySubGroupID::view);
}

} // namespace

// `services` must already hold the branding settings and the defaults, since reloadConnections
// reads both before the constructor ends. The widgets are created first because the styling, the
// tabs and the status line all use them.
ConnectionsViewController::ConnectionsViewController(ConnectionsServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    assertOnMainThread();
    setObjectName(QStringLiteral("ConnectionsViewController"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 0);
    tabView = new QTabWidget(this);
    tabView->setObjectName(QStringLiteral("ConnectionsTabView"));
    layout->addWidget(tabView, 1);
    infoTextField = new QLabel(this);
    infoTextField->setObjectName(QStringLiteral("ConnectionsInfoText"));
    infoTextField->setWordWrap(true);
    layout->addWidget(infoTextField);

    buttonsPlateView = new QWidget(this);
    buttonsPlateView->setObjectName(QStringLiteral("ConnectionsButtonsPlate"));
    auto* plate = new QHBoxLayout(buttonsPlateView);
    plate->setContentsMargins(12, 8, 12, 8);
    backButton = new QLButton(localizedText("login.backButton", "Back"), buttonsPlateView);
    backButton->setObjectName(QStringLiteral("ConnectionsBackButton"));
    saveButton = new QLButton(localizedText("login.saveButton", "Save"), buttonsPlateView);
    saveButton->setObjectName(QStringLiteral("ConnectionsSaveButton"));
    for (QLButton* button : {backButton, saveButton}) {
        button->setMinimumSize(100, 26);
        button->buttonTextColor = Colors::shared().tabLabelColor();
        plate->addWidget(button);
    }
    layout->addWidget(buttonsPlateView);
    connect(saveButton, &QAbstractButton::clicked, this, [this] { saveConnection(); });
    connect(backButton, &QAbstractButton::clicked, this, [this] { backButtonClick(); });

    styleButtonsPlate();
    // Colours are copied into palettes and buttons, so a theme change has to apply them again. The
    // status is set anew with its own text and flag, which changes nothing but its colour.
    ThemeFollower::follow(*this, [this] {
        styleButtonsPlate();
        setStatus(infoTextField->text(), statusIsError_);
    });
    setWindowTitle(localizedText("screen.connectionsSettings.Title", "Connections"));
    reloadConnections();
    setStatus(QString(), false);
    resize(300, 420);
}

ConnectionsViewController::~ConnectionsViewController() = default;

void ConnectionsViewController::styleButtonsPlate() {
    // Without this the plate, being a child widget, would not paint the palette's window colour.
    buttonsPlateView->setAutoFillBackground(true);
    QPalette palette = buttonsPlateView->palette();
    palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
    buttonsPlateView->setPalette(palette);
    for (QLButton* button : {backButton, saveButton}) {
        button->buttonTextColor = Colors::shared().tabLabelColor();
        button->update();
    }
}

// Overwrites the edited fields with the selected connection's values, then rebuilds the rows and
// the tab from them. With an empty list nothing is selected and the fields keep what they held.
// The status line is left alone, so callers can set a message before calling this.
void ConnectionsViewController::reloadConnections() {
    connectionsAtWork.clear();
    const std::vector<ServerSetting>& list = services_.branding->serverSettings;
    // A missing position counts as 0, and so does one outside the list: a stored 5 with three
    // connections selects the first. The corrected position is not written back.
    std::int64_t selected = services_.defaults->integerForKey(kEditorSelectedIndexKey).value_or(0);
    if (selected < 0 || static_cast<std::size_t>(selected) >= list.size()) {
        selected = 0;
    }
    const std::string selectedName =
        list.empty() ? std::string() : list[static_cast<std::size_t>(selected)].serverName;
    for (const ServerSetting& connection : list) {
        ItemSelectionValue value;
        value.setting = connection;
        value.title = connection.serverName;
        // The mark goes by name, so it relies on names being unique: if two entries shared one,
        // both would be marked and the fields would hold the later one's values.
        value.selected = connection.serverName == selectedName;
        // An unset flag gives no delete button: only a connection explicitly marked as not from
        // the JSON can be removed. saveConnection reads an unset flag the other way and lets such
        // a connection be replaced.
        value.canRemove = connection.fromJson.has_value() && !*connection.fromJson;
        if (value.selected) {
            serverName = connection.serverName;
            serverUrl = connection.serverUrl;
            serverSsl = connection.serverSsl;
            brandingUrl = connection.brandingUrl;
            brandingSsl = connection.brandingSsl;
            brandingKey = connection.brandingKey;
        }
        connectionsAtWork.push_back(std::move(value));
    }
    // Has to come after the loop, because the rows take their starting values from the fields just
    // filled.
    DynPropertyList properties = getProperties();
    // The closures are kept by the property and can outlive this widget; the guarded pointer turns
    // a late call into nothing.
    QPointer<ConnectionsViewController> self(this);
    auto selector = std::make_shared<ConnectionSelectorDynproperty>(
        connectionsAtWork, "property.connection", std::nullopt, EPropertyGroupID::connections,
        EPropertySubGroupID::view,
        [self](const std::optional<ItemSelectionValue>& entry) {
            if (self) {
                self->connectionSelected(entry);
            }
        },
        [self](const std::optional<ItemSelectionValue>& entry) {
            if (self) {
                self->connectionRemoved(entry);
            }
        });
    selector->priority = 1000;
    if (QWidget* view = selector->presentationView()) {
        view->setAccessibleName(QStringLiteral("ConnectionsConnectionPopup"));
    }
    properties.push_back(selector);
    buildTabs(properties);
}

DynPropertyList ConnectionsViewController::getProperties() {
    QPointer<ConnectionsViewController> self(this);
    // Makes the callback for one text field from a pointer to that member, so the rows share one
    // guarded way of writing back. Each change lands in the field at once, which is why
    // saveConnection need not ask the rows.
    const auto into = [self](std::string ConnectionsViewController::*field) {
        return [self, field](const std::string& text) {
            if (self) {
                (*self).*field = text;
            }
        };
    };
    DynPropertyList list;

    auto name = std::make_shared<StringDynProperty>(serverName, editorRowInit("property.serverName"),
                                                    into(&ConnectionsViewController::serverName));
    name->priority = 100;
    list.push_back(name);

    // Created ahead of the trading server row, whose callback needs it, but added to the list
    // after that row and its switch. Each call replaces the member with a new row.
    brandingUrlDp = std::make_shared<TestConnectionDynProperty>(
        brandingUrl, "property.brandingUrl", "property.brandingUrl", std::nullopt,
        EPropertyGroupID::connections, EPropertySubGroupID::view,
        into(&ConnectionsViewController::brandingUrl));
    brandingUrlDp->priority = 70;

    // Held weakly so that the trading server row does not keep the branding row alive; once that
    // row is gone the callback updates its own field only.
    std::weak_ptr<TestConnectionDynProperty> branding = brandingUrlDp;
    auto url = std::make_shared<TestConnectionDynProperty>(
        serverUrl, "property.serverUrl", "property.serverUrl", std::nullopt, EPropertyGroupID::connections,
        EPropertySubGroupID::view, [self, branding](const std::string& text) {
            if (!self) {
                return;
            }
            self->serverUrl = text;
            // The branding server is usually the trading one: follow it.
            if (const auto target = branding.lock()) {
                // This replaces a branding server typed earlier, so a different one has to be
                // entered after the trading server. Nothing runs the other way: editing the
                // branding server leaves the trading one as it is.
                target->setValue(text);
            }
        });
    url->priority = 90;
    list.push_back(url);

    const auto flag = [self](bool ConnectionsViewController::*field) {
        return [self, field](bool value) {
            if (self) {
                (*self).*field = value;
            }
        };
    };
    auto ssl = std::make_shared<BoolDynProperty>(serverSsl, editorRowInit("property.serverSsl"),
                                                 flag(&ConnectionsViewController::serverSsl));
    ssl->priority = 80;
    ssl->title.reset();
    list.push_back(ssl);
    list.push_back(brandingUrlDp);

    auto brandingSslDp = std::make_shared<BoolDynProperty>(brandingSsl, editorRowInit("property.brandingSsl"),
                                                           flag(&ConnectionsViewController::brandingSsl));
    brandingSslDp->priority = 60;
    brandingSslDp->title.reset();
    list.push_back(brandingSslDp);

    auto key = std::make_shared<TestConnectionDynProperty>(
        brandingKey, TestConnectionDynProperty::brandingKeyKey, TestConnectionDynProperty::brandingKeyKey,
        std::nullopt, EPropertyGroupID::connections, EPropertySubGroupID::view,
        into(&ConnectionsViewController::brandingKey));
    key->priority = 50;
    list.push_back(key);
    return list;
}

// Groups the rows by groupID and makes one page for each group except the hidden one. The rows
// built in this class share one group, so they appear on a single tab.
void ConnectionsViewController::buildTabs(const DynPropertyList& properties) {
    while (tabView->count() > 0) {
        QWidget* page = tabView->widget(0);
        tabView->removeTab(0);
        // removeTab only detaches the page. Its deletion is deferred because this rebuild can be
        // running inside a callback from the pop-up on that very page, and deleting it at once
        // would destroy the control whose code is still on the stack.
        page->deleteLater();
    }
    tabDictionary.clear();
    for (const auto& property : properties) {
        tabDictionary[property->groupID].push_back(property);
    }
    // Keeps the full list, hidden rows included, so property() can find a row that has no tab.
    shown_ = properties;
    for (const auto& [group, list] : tabDictionary) {
        if (group == EPropertyGroupID::hidden) {
            continue;
        }
        auto* page = new PropertyTabViewController(tabView);
        page->labelOrientation = Qt::Vertical;
        page->stackWidth = 220;
        page->settingsControlWidth = 200;
        page->dynProperties = list;
        page->title = localizedText("login.connections", "Connections");
        page->type = ControllerType::conections;
        page->loadView();
        tabView->addTab(page, page->title);
    }
}

std::shared_ptr<DynProperty> ConnectionsViewController::property(const std::string& key) const {
    for (const auto& entry : shown_) {
        if (entry->key == key) {
            return entry;
        }
    }
    return nullptr;
}

// The match is exact, case included: "Main" and "main" are two connections. Returns -1 when there
// is none, which callers must test before using the result as an index.
int ConnectionsViewController::indexOfName(const std::string& name) const {
    const std::vector<ServerSetting>& list = services_.branding->serverSettings;
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (list[index].serverName == name) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

// The name decides between adding and replacing. If "Alpha" is loaded and its name changed to
// "Beta", a name not in the list, the save counts as an addition and nothing here removes "Alpha".
// The early returns skip the reload, so after a refusal the typed values are still there to
// correct.
void ConnectionsViewController::saveConnection() {
    // The order here is the order of the check, and only the first empty field is reported. With
    // both the name and the key empty, the message names the name. Text made of spaces counts as
    // filled in.
    const std::pair<const std::string*, const char*> required[] = {
        {&serverName, "property.serverName"},
        {&serverUrl, "property.serverUrl"},
        {&brandingUrl, "property.brandingUrl"},
        {&brandingKey, "property.brandingKey"},
    };
    for (const auto& [text, key] : required) {
        if (text->empty()) {
            setStatus(formatted(localizedText("connection.emptyField", "Fill in the field: %@"),
                                editorFieldName(key)),
                      true);
            return;
        }
    }
    // Each save makes a fresh alias, even for an update, so whatever is stored under the old alias
    // no longer belongs to the connection.
    ServerSetting setting(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(), serverName,
                          serverUrl, serverSsl, brandingKey, brandingUrl, brandingSsl, std::nullopt);
    // Marks the connection as the user's own, which is what canRemove looks for when the pop-up is
    // built.
    setting.fromJson = false;

    // Looked up before the save, while the list still holds the connection to be replaced; the
    // result also picks the "updated" or "added" message afterwards.
    const int existing = indexOfName(serverName);
    std::optional<std::string> replacedAlias;
    if (existing >= 0) {
        const ServerSetting& old = services_.branding->serverSettings[static_cast<std::size_t>(existing)];
        if (old.fromJson.value_or(false)) {
            const QString text =
                localizedText("connection.settingChangeName",
                              "This name belongs to a connection of the broker: choose another name");
            setStatus(text, true);
            std::cerr << "Connection not saved: " << text.toStdString() << "." << std::endl;
            return;
        }
        // Copied rather than read later through `old`, a reference into the list that saving may
        // change.
        replacedAlias = old.alias;
    }
    // Said once the list is on disk: a refused write is told here, with the
    // file and the reason, and the connection lasts this run only.
    SaveFailureCapture refused(true);
    if (services_.branding->saveServerSetting(setting)) {
        setStatus(existing >= 0 ? localizedText("connection.settingUpdated", "The connection was updated")
                                : localizedText("connection.settingAdded", "The connection was added"),
                  false);
    } else {
        // If the capture recorded nothing, the message falls back to the defaults' path and a
        // general reason, so it never lacks either.
        const SaveFailure failure = refused.first().value_or(
            SaveFailure{services_.branding->userDefaults().path(), "the write was refused"});
        setStatus(formatted(formatted(localizedText("connection.settingNotSaved",
                                                    "The connection could not be saved to %@: %@. It is "
                                                    "kept until the terminal quits"),
                                      QString::fromStdString(failure.path)),
                            QString::fromStdString(failure.reason)),
                  true);
    }
    // The replaced connection's alias is gone: so are its keychain items.
    if (replacedAlias && *replacedAlias != setting.alias) {
        // The key store and forgetLogin are each optional here: when one is missing, only its own
        // clean-up is skipped.
        if (ConnectionKeyStore* keys = services_.branding->keyStore()) {
            keys->removeKey(*replacedAlias);
        }
        if (services_.forgetLogin) {
            services_.forgetLogin(*replacedAlias);
        }
    }
    // Shows the entry at the stored position, which this method does not change, so a connection
    // just added is not selected by the save. The message set above stays.
    reloadConnections();
}

// The entry is a snapshot from when the menu was built, so its position is looked up again by
// name; if the name has gone from the list, nothing happens.
void ConnectionsViewController::connectionSelected(const std::optional<ItemSelectionValue>& entry) {
    if (!entry || !entry->setting) {
        return;
    }
    const int index = indexOfName(entry->setting->serverName);
    if (index < 0) {
        return;
    }
    // Must precede the reload, which reads it back: choosing the third connection stores 2, and
    // the reload then fills the fields from position 2.
    services_.defaults->setInteger(index, kEditorSelectedIndexKey);
    setStatus(QString(), false);
    reloadConnections();
}

void ConnectionsViewController::connectionRemoved(const std::optional<ItemSelectionValue>& entry) {
    if (!entry || !entry->setting) {
        return;
    }
    const int index = indexOfName(entry->setting->serverName);
    if (index < 0) {
        return;
    }
    // A copy, not a reference: the alias is still needed after the removal has changed the list.
    const ServerSetting removed = services_.branding->serverSettings[static_cast<std::size_t>(index)];
    services_.branding->removeServerSetting(index);
    // A connection that came from the JSON keeps its saved login; for the others the password is
    // forgotten along with the alias.
    if (!removed.fromJson.value_or(false) && services_.forgetLogin) {
        services_.forgetLogin(removed.alias);
    }
    setStatus(QString(), false);
    reloadConnections();
}

void ConnectionsViewController::backButtonClick() {
    if (services_.back) {
        services_.back();
    }
}

QString ConnectionsViewController::statusText() const { return infoTextField->text(); }

void ConnectionsViewController::setStatus(const QString& text, bool error) {
    // An empty text never counts as an error, so clearing the line also resets statusIsError().
    // The flag is kept for the theme follower, which needs it to choose the colour again.
    statusIsError_ = error && !text.isEmpty();
    infoTextField->setText(text);
    QPalette palette = infoTextField->palette();
    // In the theme's error or text colour: white would not read on the light window.
    palette.setColor(QPalette::WindowText, Colors::shared().color(error ? ColorEntry::ecErrorTextColor
                                                                        : ColorEntry::textFieldTextColor));
    infoTextField->setPalette(palette);
}

} // namespace quantelo
