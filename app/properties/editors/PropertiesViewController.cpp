/*
 * Turns a holder's property list into a window of tabs and sends saves and resets to the property
 * manager. setPropertyHolder filters and groups the properties, then asks makePropertyTabPage for
 * one page per group. Resets, the refresh notification and the properties' own reload requests all
 * end in reloadTabs, which empties the tabs and calls setPropertyHolder again. Only a weak
 * reference to the holder is kept, so the code locks it before each use and does without it when
 * the lock fails. Theme changes go to applyColors and rebuild nothing.
 */
#include "properties/editors/PropertiesViewController.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/QueueAffinity.h"
#include "properties/editors/PropertyTabPageMaker.h"
#include "properties/model/PropertyManager.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QAction>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace quantelo {

// Forwards a property's reload request to the window while it exists.
class PropertiesViewController::Reloader : public DynPropertyReloadDelegate {
public:
    explicit Reloader(PropertiesViewController* window) : window_(window) {}
    void reloadProperties() override {
        if (window_) {
            window_->reloadTabs();
        }
    }

private:
    // Turns null when the window is destroyed, so a property that still holds the reloader can ask
    // for a reload and nothing happens.
    QPointer<PropertiesViewController> window_;
};

namespace {

// The group a tab page shows, kept on the page.
constexpr const char* kTabGroupProperty = "quanteloTabGroup";

QString localizedText(const char* key) { return QString::fromStdString(localized(key)); }

// A property without view info is never forbidden, since there is nothing to match against the
// branding's list.
bool forbiddenByBranding(const DynProperty& property) {
    if (!property.viewInfo) {
        return false;
    }
    const auto& forbidden = KXBrandingSettings::shared().forbiddenViews;
    return std::any_of(forbidden.begin(), forbidden.end(),
                       [&](ViewInfoData view) { return rawValue(view) == rawValue(*property.viewInfo); });
}

} // namespace

PropertiesViewController::PropertiesViewController(QWidget* parent)
    : PropertiesViewController(nullptr, parent) {}

PropertiesViewController::PropertiesViewController(std::shared_ptr<PropertyManager> properties,
                                                   QWidget* parent)
    : PropertiesViewController(std::move(properties), nullptr, parent) {}

// The other constructors end here, and a null manager is replaced by a new one, so properties_ is
// never null. The window starts without tabs or title, which come with setPropertyHolder; the
// theme's colours are first applied when it is shown.
PropertiesViewController::PropertiesViewController(std::shared_ptr<PropertyManager> properties,
                                                   std::shared_ptr<NotificationCenter> notifications,
                                                   QWidget* parent)
    : QDialog(parent), properties_(properties ? std::move(properties) : std::make_shared<PropertyManager>()),
      reloader_(std::make_shared<Reloader>(this)) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    tabView_ = new QTabWidget(this);
    layout->addWidget(tabView_, 1);

    auto* buttons = new QHBoxLayout;
    setAsDefaultButton_ = new QPushButton(localizedText("PropertiesVC.SetAsDefault"), this);
    resetPopUpButton_ = new QPushButton(localizedText("PropertiesVC.Reset"), this);
    resetMenu_ = new QMenu(resetPopUpButton_);
    // The position in this list becomes the index given to resetSelected, so the order must match
    // the numbers tested there. Entry 0 repeats the button's own label and resets nothing.
    const char* items[] = {"PropertiesVC.Reset", "PropertiesVC.ResetUserDefaults",
                           "PropertiesVC.ResetFactoryDefaults"};
    for (int index = 0; index < 3; ++index) {
        QAction* action = resetMenu_->addAction(localizedText(items[index]));
        QObject::connect(action, &QAction::triggered, this, [this, index] { resetSelected(index); });
    }
    resetPopUpButton_->setMenu(resetMenu_);
    buttons->addWidget(setAsDefaultButton_);
    buttons->addStretch(1);
    buttons->addWidget(resetPopUpButton_);
    layout->addLayout(buttons);
    QObject::connect(setAsDefaultButton_, &QPushButton::clicked, this, [this] { defaultButtonClicked(); });

    const QPointer<PropertiesViewController> self(this);
    if (notifications) {
        refreshObserver_ = observe(notifications, refreshNotification, [self](const Notification&) {
            if (self) {
                // The call runs at once when the notification arrives on the window's thread, and
                // is queued to that thread otherwise. A queued call can run after the window has
                // gone, hence the second test of the pointer inside it.
                QMetaObject::invokeMethod(self, [self] {
                    assertOnMainThread();
                    if (self) {
                        self->reloadTabs();
                    }
                });
            }
        });
    }
    colorObserver_ = observeColorTheme([self](const Notification&) {
        if (self) {
            QMetaObject::invokeMethod(self, [self] {
                assertOnMainThread();
                if (self) {
                    self->applyColors();
                }
            });
        }
    });
}

PropertiesViewController::~PropertiesViewController() {
    // Both registrations are dropped before the widgets and the other members are torn down, so
    // that no notification starts work on a half-destroyed window.
    refreshObserver_.reset();
    colorObserver_.reset();
}

QTabWidget* PropertiesViewController::tabView() const { return tabView_; }
QPushButton* PropertiesViewController::setAsDefaultButton() const { return setAsDefaultButton_; }
QPushButton* PropertiesViewController::resetPopUpButton() const { return resetPopUpButton_; }
QMenu* PropertiesViewController::resetMenu() const { return resetMenu_; }

// Adds to the tabs and the dictionary without clearing them, so it suits an empty window;
// replacePropertyHolder and reloadTabs are the ways to change one that already shows tabs. A null
// holder adds nothing.
void PropertiesViewController::setPropertyHolder(const std::shared_ptr<IProperty>& holder) {
    propertyHolder_ = holder;
    updateTitle();
    if (!holder) {
        return;
    }
    // Filtering comes before the tab order is worked out, so a group whose properties are all
    // forbidden has none in the list that order is made from.
    DynPropertyList shown;
    for (const auto& property : holder->getProperties()) {
        if (property && !forbiddenByBranding(*property)) {
            shown.push_back(property);
        }
    }
    const std::optional<GroupPriorities> priorities = holder->groupPriorities();
    for (const auto& property : shown) {
        tabDictionary_[property->groupID].push_back(property);
        // All shown properties share this one reloader, so a request from any of them rebuilds the
        // whole window, not just its own tab.
        property->reloadDelegate = reloader_;
    }
    for (EPropertyGroupID group : propertyGroupTabOrder(shown, priorities)) {
        const QString tabTitle = QString::fromStdString(localized(title(group)));
        QWidget* page = makePropertyTabPage(tabDictionary_[group], priorities, tabTitle, group);
        page->setAutoFillBackground(true);
        QPalette palette = page->palette();
        if (Colors::shared().settingsBackground().isValid()) {
            palette.setColor(QPalette::Window, Colors::shared().settingsBackground());
        }
        page->setPalette(palette);
        // tabGroup reads this number back, which lets a tab be found by its group whatever its
        // position or translated title.
        page->setProperty(kTabGroupProperty, static_cast<int>(rawValue(group)));
        tabView_->addTab(page, tabTitle);
    }
}

void PropertiesViewController::replacePropertyHolder(const std::shared_ptr<IProperty>& holder) {
    propertyHolder_ = holder;
    updateTitle();
    reloadTabs();
}

std::optional<EPropertyGroupID> PropertiesViewController::tabGroup(int index) const {
    const QWidget* page = tabView_ ? tabView_->widget(index) : nullptr;
    // An index out of range gives no page, and a page without the stored number gives an invalid
    // variant; both end as no group.
    const QVariant group = page ? page->property(kTabGroupProperty) : QVariant();
    if (!group.isValid()) {
        return std::nullopt;
    }
    return static_cast<EPropertyGroupID>(group.toInt());
}

bool PropertiesViewController::selectTab(EPropertyGroupID group) {
    for (int index = 0; tabView_ && index < tabView_->count(); ++index) {
        if (tabGroup(index) == group) {
            tabView_->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

void PropertiesViewController::reloadTabs() {
    // With no tabs the current index is -1, which becomes 0, so a list that was empty and now has
    // tabs opens on the first.
    const int selected = std::max(0, tabView_->currentIndex());
    // Must be emptied before the rebuild, because setPropertyHolder appends and would list each
    // property twice.
    tabDictionary_.clear();
    while (tabView_->count() > 0) {
        QWidget* page = tabView_->widget(0);
        // removeTab only takes the page out of the tab widget and does not delete it, so the page
        // is deleted by hand.
        tabView_->removeTab(0);
        delete page;
    }
    if (std::shared_ptr<IProperty> holder = propertyHolder_.lock()) {
        setPropertyHolder(holder);
    }
    // The rebuilt list can be shorter. With tab 3 selected and two tabs left, 3 < 2 fails and the
    // tab widget's own choice stands.
    if (selected < tabView_->count()) {
        tabView_->setCurrentIndex(selected);
    }
}

void PropertiesViewController::defaultButtonClicked() {
    if (std::shared_ptr<IProperty> holder = propertyHolder_.lock()) {
        properties_->setAsDefault(*holder);
    }
}

void PropertiesViewController::resetSelected(int index) {
    // A colour dialog left open would write into a rebuilt page.
    for (QColorDialog* dialog : findChildren<QColorDialog*>()) {
        dialog->close();
    }
    std::shared_ptr<IProperty> holder = propertyHolder_.lock();
    // Index 0 stops here, after the colour dialogs have been closed.
    if (!holder || (index != 1 && index != 2)) {
        return;
    }
    properties_->resetProperties(*holder, index == 2, false);
    // The pages were built before the reset, so they are made afresh to show the restored values.
    reloadTabs();
}

void PropertiesViewController::updateTitle() {
    // The key and the translated word are joined as they are, with no space added here. Without a
    // holder the previous title stays.
    if (std::shared_ptr<IProperty> holder = propertyHolder_.lock()) {
        setWindowTitle(QString::fromStdString(holder->propertiesKey() + localized("Preferences")));
    }
}

void PropertiesViewController::applyColors() {
    const Colors& colors = Colors::shared();
    QPalette palette = this->palette();
    // Each theme colour is tested on its own; an invalid one leaves the palette's present colour
    // in place.
    if (colors.windowsBackground().isValid()) {
        palette.setColor(QPalette::Window, colors.windowsBackground());
    }
    if (colors.textFieldTextColor().isValid()) {
        palette.setColor(QPalette::WindowText, colors.textFieldTextColor());
        palette.setColor(QPalette::Text, colors.textFieldTextColor());
        palette.setColor(QPalette::ButtonText, colors.textFieldTextColor());
    }
    // Fields and buttons take the theme's backgrounds, so that their text stays
    // readable in the dark theme.
    if (colors.darkBackgroundColor().isValid()) {
        palette.setColor(QPalette::Base, colors.darkBackgroundColor());
    }
    if (colors.windowsHeaderBackground().isValid()) {
        palette.setColor(QPalette::Button, colors.windowsHeaderBackground());
    }
    setPalette(palette);
    setAutoFillBackground(true);
    if (colors.alertBackground().isValid()) {
        resetPopUpButton_->setStyleSheet(QString("QPushButton { border: 1px solid %1; padding: 2px 8px; }")
                                             .arg(colors.alertBackground().name()));
    }
}

void PropertiesViewController::applyAccessibilityIdentifiers() {
    setObjectName("PropertiesViewController_windowID");
    setAsDefaultButton_->setObjectName("SetAsDefaultBtn");
    setAsDefaultButton_->setAccessibleName("SetAsDefaultBtn");
    resetPopUpButton_->setObjectName("ResetPopUpBtn");
    resetPopUpButton_->setAccessibleName("ResetPopUpBtn");
}

void PropertiesViewController::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    applyColors();
    updateTitle();
    applyAccessibilityIdentifiers();
}

void PropertiesViewController::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A spontaneous hide comes from the window system, for example when the window is minimised.
    // The settings session is not over then, so the holder is told only when the application
    // itself hides or closes the window.
    if (event->spontaneous()) {
        return;
    }
    if (std::shared_ptr<IProperty> holder = propertyHolder_.lock()) {
        holder->propertiesDidChange();
    }
}

} // namespace quantelo
