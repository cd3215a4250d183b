/*
 * Shows the settings as one tab per property group and keeps the switches in step with the session
 * while the window is open. The first show subscribes to notifications and builds the pages;
 * connection changes and subscription answers then run refreshProperties() over the property list.
 * A flipped product switch arrives at toggleProduct() through the settings' closure and becomes a
 * request, whose answer sets the switch from the product's state. Closing, a theme change and
 * destruction all go through finish(), which saves and detaches once. Callbacks handed to other
 * objects hold alive_ weakly, so they can tell when the window is gone.
 */
#include "workspace/preferences/SettingsTabViewController.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "foundation/collections/DictionaryEntries.h"
#include "foundation/locale/LanguageSwitch.h"
#include "messages/ProductMessages.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/LoggingManager.h"
#include "properties/model/PopUpDynProperty.h"
#include "session/connection/SessionNotification.h"
#include "session/requests/ServerRequests.h"
#include "settings/HotkeysViewController.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "trading/Product.h"
#include "workspace/panel/PropertyTabViewController.h"

#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quantelo {

namespace {

// Name of the dynamic Qt property that stores a page's group as an integer. buildTabs() writes it
// and tabGroup() reads it; a tab's index cannot stand for its group, because absent groups and
// skipped pages shift the indexes.
constexpr const char* kTabGroupProperty = "quanteloTabGroup";
constexpr const char* kLoggingUnableKey = "general.settings.logging.unable.error";
constexpr const char* kSessionTimeoutTooltipKey = "general.settings.tooltip.sessionTimeout";

QString localizedText(std::string_view key) { return QString::fromStdString(localized(key)); }

// The groups whose changes the change log records.
bool isLoggedGroup(EPropertyGroupID group) {
    return group == EPropertyGroupID::view || group == EPropertyGroupID::hotkeys ||
           group == EPropertyGroupID::tradingDefaults || group == EPropertyGroupID::confirmations;
}

// The window's title: the string table keeps "Preferences" as the suffix of
// the properties windows (" preferences"), so it is trimmed and capitalised.
QString preferencesTitle() {
    QString title = localizedText("Preferences").trimmed();
    if (!title.isEmpty()) {
        title[0] = title[0].toUpper();
    }
    return title;
}

} // namespace

// The names for `rss` and `notifications` are the same in both themes. A group without an icon
// gives nullptr, and buildTabs() then adds its tab with the title alone.
const char* SettingsTabViewController::tabIconName(EPropertyGroupID group, ColorTheme theme) {
    const bool light = theme == ColorTheme::light;
    switch (group) {
    case EPropertyGroupID::general: return light ? "generalSettingsIcon" : "general-settings-icon";
    case EPropertyGroupID::view: return light ? "viewSettingsIcon" : "view-settings-icon";
    case EPropertyGroupID::hotkeys: return light ? "hotkeysSettingsIcon" : "hotkeys-settings-icon";
    case EPropertyGroupID::tradingDefaults:
        return light ? "tradingDefaultsSettingsIcon" : "trading-defaults-settings-icon";
    case EPropertyGroupID::confirmations:
        return light ? "confirmationsSettingsIcon" : "confirmations-settings-icon";
    case EPropertyGroupID::warnings: return light ? "warningsSettingsIcon" : "warnings-settings-icon";
    case EPropertyGroupID::rss: return "rss-settings-icon";
    case EPropertyGroupID::notifications: return "notificationSettingsIcon";
    default: return nullptr;
    }
}

SettingsTabViewController::SettingsTabViewController(Services services, EPropertyGroupID selectedTab,
                                                     std::optional<EPropertySubGroupID> selectedGroup,
                                                     QWidget* parent)
    : QDialog(parent), services_(std::move(services)), selectedTab_(selectedTab),
      selectedGroup_(selectedGroup) {
    assertOnMainThread();
    setObjectName(QStringLiteral("GeneralSettingsTabStoryboardID"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(preferencesTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabView_ = new QTabWidget(this);
    tabView_->setDocumentMode(true);
    layout->addWidget(tabView_);

    // The closure is replaced by assignment, so the settings report to the window constructed
    // last. The pointer form of any_cast yields null for a value of another type, so values that
    // are not products are ignored, as is an empty product pointer.
    if (services_.settings) {
        std::weak_ptr<bool> alive = alive_;
        services_.settings->closureAny = [this, alive](const std::any& value) {
            const auto* product = std::any_cast<std::shared_ptr<const Product>>(&value);
            if (!alive.expired() && product && *product) {
                toggleProduct(*product);
            }
        };
    }
    applyColors();
}

SettingsTabViewController::~SettingsTabViewController() {
    finish();
    *alive_ = false;
}

void SettingsTabViewController::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They must not refresh and resize a window that is already set up.
    if (!event->spontaneous()) {
        viewWillAppear();
    }
}

void SettingsTabViewController::viewWillAppear() {
    // After finish() the window has saved and detached itself, so showing it again must not
    // subscribe or build anything.
    if (finished_) {
        return;
    }
    shown_ = true;
    // Keeps a second show from subscribing twice. The colour theme observer is added even without
    // a notification centre, so the list is not empty after the first pass.
    if (observers_.empty()) {
        followChanges();
    }
    if (services_.settings) {
        buildTabs(services_.settings->allProperties());
    }
    // Runs after buildTabs(), which fills the list this call walks and creates the hotkeys page
    // whose reset button it may enable or disable.
    refreshProperties();
    // Fixed to what the largest page needs; placed by the opener.
    layout()->activate();
    // The size hint counts only once the layout has been activated with the new pages in it. The
    // result is at least 640 by 420: a hint of 700 by 300 gives 700 by 420.
    setFixedSize(sizeHint().expandedTo(QSize(640, 420)));
}

void SettingsTabViewController::followChanges() {
    if (services_.notifications) {
        observers_.push_back(observe(services_.notifications,
                                     SessionNotification::connectionStatusDidChanged(),
                                     [this](const Notification&) {
                                         assertOnMainThread();
                                         refreshProperties();
                                     }));
        observers_.push_back(observe(
            services_.notifications, SessionNotification::productStatusUpdate(),
            [this](const Notification& n) {
                assertOnMainThread();
                using Answer = std::shared_ptr<const ProductSubscriptionManagementResponseMessage>;
                // An answer without a product id is dropped: passed on as an empty id, it would be
                // taken for a general refresh.
                if (const auto* answer = n.objectAs<Answer>(); answer && *answer && (*answer)->productID) {
                    refreshProperties((*answer)->productID);
                }
            }));
    }
    observers_.push_back(observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        // The new theme's window replaces this one, once the edits are saved;
        // after the palette's observers have all run.
        QTimer::singleShot(0, this, [this] {
            // The callback and the shown tab are read before the window closes. finish() has to
            // run before `again`: it clears the settings' closure, and run later it would remove
            // the one a new window had installed. The finish() calls from close() and the
            // destructor then return at once.
            std::function<void(EPropertyGroupID)> again = reopen;
            const EPropertyGroupID shown = shownTab();
            finish();
            close();
            if (again) {
                again(shown);
            }
        });
    }));
}

void SettingsTabViewController::buildTabs(DynPropertyList list) {
    // Higher priorities come first, and properties of equal priority keep the order the settings
    // gave them. Grouping below appends in this order, so it is also the order within each page.
    std::stable_sort(list.begin(), list.end(),
                     [](const std::shared_ptr<DynProperty>& left, const std::shared_ptr<DynProperty>& right) {
                         return left->priority > right->priority;
                     });
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    properties_ = list;
    // The pages are built once; on a later show only the property list is replaced.
    if (tabView_->count() > 0) {
        return;
    }
    tabDictionary_.clear();
    for (const std::shared_ptr<DynProperty>& property : properties_) {
        // A check box shows its label and a number takes it as its title; a
        // pop-up has only its choices, so its label becomes its caption.
        const bool popUp = dynamic_cast<PopUpDynProperty*>(property.get()) != nullptr ||
                           dynamic_cast<IntPopUpDynProperty*>(property.get()) != nullptr;
        // A title that is already set wins over the label.
        if (popUp && !property->title && property->label()) {
            property->title = property->label();
        }
        tabDictionary_[property->groupID].push_back(property);
    }
    // The map keeps its groups in ascending order, the tabs' order.
    for (const auto& [group, groupProperties] : tabDictionary_) {
        const QString title = localizedText(quantelo::title(group));
        QWidget* page = nullptr;
        // The page depends on the group: `rss` comes from a factory in the services, `hotkeys` has
        // its own controller, and the other groups share the generic property page. Without the
        // factory the page stays null and the group gets no tab.
        if (group == EPropertyGroupID::rss) {
            page = services_.makeRssPage ? services_.makeRssPage() : nullptr;
        } else if (group == EPropertyGroupID::hotkeys) {
            HotkeysViewController::Services hotKeys;
            hotKeys.manager = services_.hotKeys;
            hotKeys.properties = services_.properties;
            std::weak_ptr<bool> alive = alive_;
            // The hotkeys page asks at the time of need, so a change of account or of its rules
            // counts without rebuilding the page.
            hotKeys.changeLoggingRequired = [this, alive] {
                return !alive.expired() && changeLoggingRequired();
            };
            hotkeysController_ =
                new HotkeysViewController(std::move(hotKeys), groupProperties, selectedGroup_);
            page = hotkeysController_;
        } else {
            auto* tab = new PropertyTabViewController;
            tab->dynProperties = groupProperties;
            tab->title = title;
            tab->tabCategory = group;
            tab->loadView();
            page = tab;
        }
        if (page == nullptr) {
            continue;
        }
        page->setAutoFillBackground(true);
        if (Colors::shared().settingsBackground().isValid()) {
            QPalette palette = page->palette();
            palette.setColor(QPalette::Window, Colors::shared().settingsBackground());
            page->setPalette(palette);
        }
        // Has to be set before the page can be found by group: selectTab() and shownTab() both
        // rely on it.
        page->setProperty(kTabGroupProperty, static_cast<int>(rawValue(group)));
        const ColorTheme theme =
            services_.settings ? services_.settings->defaultColorTheme() : currentColorTheme();
        QIcon icon;
        if (const char* name = tabIconName(group, theme)) {
            if (const QImage image = namedImage(QString::fromLatin1(name)); !image.isNull()) {
                icon = QIcon(QPixmap::fromImage(image));
            }
        }
        const int index = tabView_->addTab(page, icon, title);
        // If the requested group has no tab, QTabWidget stays on the first one added.
        if (group == selectedTab_) {
            tabView_->setCurrentIndex(index);
        }
    }
}

// Returns false and leaves the current tab alone when no page belongs to the group.
bool SettingsTabViewController::selectTab(EPropertyGroupID group) {
    for (int index = 0; index < tabView_->count(); ++index) {
        if (tabGroup(index) == group) {
            tabView_->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

// With no tabs the current index is -1, which has no page and so no group; the tab requested at
// construction is returned instead.
EPropertyGroupID SettingsTabViewController::shownTab() const {
    return tabGroup(tabView_->currentIndex()).value_or(selectedTab_);
}

std::optional<EPropertyGroupID> SettingsTabViewController::tabGroup(int index) const {
    const QWidget* page = tabView_->widget(index);
    const QVariant group = page ? page->property(kTabGroupProperty) : QVariant();
    if (!group.isValid()) {
        return std::nullopt;
    }
    return static_cast<EPropertyGroupID>(group.toInt());
}

// Missing settings or a session without a status callback count as not ready, so the switches that
// depend on the session are disabled.
bool SettingsTabViewController::isReady() const {
    if (!services_.settings) {
        return false;
    }
    const SettingsSession session = services_.settings->session();
    return session.status && session.status() == SessionStatus::ready;
}

// Needs the main user's account from the data cache; until that is available the answer is false
// and no logging is set up.
bool SettingsTabViewController::changeLoggingRequired() const {
    if (!services_.settings) {
        return false;
    }
    const std::shared_ptr<DataCache> cache = services_.settings->session().lookups.dataCache();
    const std::shared_ptr<const Account> main = cache ? cache->mainUsersAccount() : nullptr;
    return main && main->rules.allowChangesLogging;
}

// Without an id only the enabled states and the logging are renewed. With one, the switch of that
// product also takes its value from the product list. For an answer about product 7, a pending 7
// is cleared and only switch 7 is set; if 7 is not subscribed, or not in the list, the switch goes
// off even though the user had turned it on.
void SettingsTabViewController::refreshProperties(std::optional<std::int64_t> productID) {
    const bool ready = isReady();
    std::vector<std::shared_ptr<const Product>> products;
    if (services_.settings && services_.settings->notificationProductsSource) {
        products = services_.settings->notificationProductsSource();
    }
    const auto productOf = [&](std::int64_t id) -> std::shared_ptr<const Product> {
        const auto at = std::find_if(products.begin(), products.end(), [id](const auto& product) {
            return product && product->productID() == id;
        });
        return at == products.end() ? nullptr : *at;
    };
    // Only the answer for the pending product frees the way for the next request. A connection
    // change carries no id and leaves the request pending.
    if (productID && pendingProduct_ == productID) {
        pendingProduct_.reset();
    }
    for (const std::shared_ptr<DynProperty>& property : properties_) {
        auto* box = dynamic_cast<BoolDynProperty*>(property.get());
        // In the notifications group, a boolean property with an id stands for the product of that
        // id; other properties there are not tied to a product.
        const bool productSwitch =
            box && property->groupID == EPropertyGroupID::notifications && property->id;
        if (productSwitch) {
            const std::shared_ptr<const Product> product = productOf(*property->id);
            // Default products and ids missing from the list keep their enabled state and tooltip
            // as they are.
            if (product && !product->isDefault()) {
                property->disableTooltip = kSessionTimeoutTooltipKey;
                property->setEnableWithTooltip(ready);
            }
            if (productID && *property->id == *productID) {
                box->setValue(product && product->isSubscribed());
            }
        }
        // Does not overwrite the tooltip set above: product switches belong to the notifications
        // group, which is not a logged one.
        prepareChangeLogging(*property, ready);
    }
}

// While changes must be logged, a logged property may be edited only with a ready session, since
// the log message goes out through the connection. Where logging is not required, the property is
// left untouched.
void SettingsTabViewController::prepareChangeLogging(DynProperty& property, bool ready) {
    if (!isLoggedGroup(property.groupID) || !changeLoggingRequired()) {
        return;
    }
    if (hotkeysController_) {
        hotkeysController_->resetBtn()->setEnabled(ready);
        hotkeysController_->resetBtn()->setToolTip(localizedText(kLoggingUnableKey));
    }
    property.disableTooltip = kLoggingUnableKey;
    property.setEnableWithTooltip(ready);
    // The properties are shared with the settings and can outlive this window. The closure
    // therefore holds no pointer to the window and records nothing once it is destroyed.
    std::weak_ptr<bool> alive = alive_;
    property.loggingClosure = [alive](const std::any& value) {
        const auto* entry = std::any_cast<ChangeRecord>(&value);
        if (alive.expired() || entry == nullptr) {
            return;
        }
        LoggingManager& logging = LoggingManager::shared();
        // A message that cannot be turned into text is not sent.
        if (std::optional<std::string> text = jsonString(logging.makeChangeMessage(*entry))) {
            logging.send(*text);
        }
    };
}

void SettingsTabViewController::toggleProduct(const std::shared_ptr<const Product>& product) {
    // One request at a time: flips before its answer change nothing.
    if (!product || pendingProduct_) {
        return;
    }
    // Unsubscribing needs no documents, so it is sent directly; subscribing may first have to show
    // them.
    if (product->isSubscribed()) {
        sendSubscription(product->productID(), false);
        return;
    }
    requestSubscription(product);
}

void SettingsTabViewController::requestSubscription(const std::shared_ptr<const Product>& product) {
    if (!product->productHasDocuments()) {
        sendSubscription(product->productID(), true);
        return;
    }
    // A product with documents is not subscribed to without a way to show them: nothing is sent
    // and nothing becomes pending.
    if (!services_.showDocuments) {
        return;
    }
    const std::int32_t productID = product->productID();
    std::weak_ptr<bool> alive = alive_;
    services_.showDocuments(
        *this, productID,
        [this, alive, productID](const std::optional<std::vector<ProductDocument>>& documents) {
            // The documents may be answered much later. By then the window may be gone, or another
            // product's request may be under way, and this one is then dropped.
            if (!alive.expired() && !pendingProduct_) {
                sendSubscription(productID, true, documents);
            }
        });
}

void SettingsTabViewController::sendSubscription(
    std::int32_t productID, bool subscribe, const std::optional<std::vector<ProductDocument>>& documents) {
    const auto requests = services_.settings ? services_.settings->session().requests : nullptr;
    const std::shared_ptr<ServerRequests> sender = requests ? requests() : nullptr;
    // Leaves before the product is marked as pending; otherwise a flip without a connection would
    // block later ones, as no answer would come to clear it.
    if (!sender) {
        return;
    }
    // Marked before sending, so that an answer arriving during the call finds its product pending
    // and clears it.
    pendingProduct_ = productID;
    sender->manageProductSubscription(
        productID,
        static_cast<std::int8_t>(subscribe ? ProductRequestType::subscribe : ProductRequestType::unsubscribe),
        documents, {});
}

void SettingsTabViewController::applyColors() {
    const Colors& colors = Colors::shared();
    QPalette palette = this->palette();
    // A theme without this colour leaves the palette's own window colour in use.
    if (colors.settingsToolbarBackground().isValid()) {
        palette.setColor(QPalette::Window, colors.settingsToolbarBackground());
    }
    setPalette(palette);
    setAutoFillBackground(true);
}

// QDialog routes accepting, rejecting and closing a visible dialog through here. Finishing first
// means the settings are saved before the finished signal reaches its listeners.
void SettingsTabViewController::done(int result) {
    finish();
    QDialog::done(result);
}

void SettingsTabViewController::finish() {
    if (finished_) {
        return;
    }
    // Set before the work below, so a nested or later call returns at once and the settings are
    // saved no more than once per window.
    finished_ = true;
    observers_.clear();
    if (services_.settings) {
        services_.settings->closureAny = nullptr;
        // A window that was constructed but never shown has nothing to save.
        if (shown_) {
            services_.settings->save();
        }
    }
}

} // namespace quantelo
