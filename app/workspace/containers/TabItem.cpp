/*
 * Draws one tab of the strip and turns mouse input into selecting, reordering, tearing off and
 * closing. A restored tab starts with a saved record instead of a panel: select() and tearOff()
 * call buildPanel(), which asks the strip's delegate for the panel, and takePanel() drops the
 * record when a panel arrives. updateAppearance() picks colours and icon from the focus, hover and
 * active state, and paintEvent() draws them where titleLayout() puts them. A held panel is deleted
 * with its tab, so releasePanel() must come first when the panel is to live on.
 */
#include "workspace/containers/TabItem.h"

#include "controls/views/Font.h"
#include "controls/views/ImageUtils.h"
#include "platform/NamedImage.h"
#include "platform/NotificationCenter.h"
#include "settings/HotKeyManager.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "workspace/containers/CollectionTabsView.h"
#include "workspace/containers/CollectionTabsViewDelegate.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/LinkControl.h"
#include "workspace/panel/LinkType.h"
#include "workspace/records/WindowObject.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace quantelo {

namespace {

// Maps a panel's class name to its image name. The array size must match the number of entries:
// with a larger one, the spare entries would be empty and match an empty class name.
const std::array<std::pair<std::string_view, const char*>, 17> kPanelIcons = {{
    {"ChartPanelViewController", "chartIconSmall"},
    {"WatchListTableViewController", "watchlistIconSmall"},
    {"PositionsTableViewController", "positionsIconSmall"},
    {"FilledOrdersTableViewController", "filledOrdersIconSmall"},
    {"MarketDepthTableViewController", "marketDepthIconSmall"},
    {"OrdersHistoryTableViewController", "ordersHistoryIconSmall"},
    {"WorkingOrdersTableViewController", "workingOrdersIconSmall"},
    {"TimeSalesTableViewController", "timeAndSalesIconSmall"},
    {"AccountDetailsTableViewController", "accountDetailsIconSmall"},
    {"OrderEntryViewController", "orderEntryIconSmall"},
    {"EventLogTableViewController", "eventLogIconSmall"},
    {"AggressorBalanceViewController", "aggressorBalanceIconSmall"},
    {"AssetsPanelViewController", "assetsIconSmall"},
    {"SuperDOMViewController", "superDomIconSmall"},
    {"RssTableViewController", "rssIconSmall"},
    {"ProductsViewController", "productsSmall"},
    {"MarketConsensusViewController", "marketConsensusSmall"},
}};

constexpr int kCloseButtonSide = 12;
constexpr int kCloseButtonX = 4;
constexpr int kLinkControlInset = 5;

// Halves away from zero.
int roundedTabPoint(double value) { return static_cast<int>(std::lround(value)); }

} // namespace

// Gives nothing for a class outside the table or an image that cannot be loaded, and the tab is
// then drawn without an icon. The cache is keyed by source image and tint, so a theme switch adds
// entries beside the old ones, which stay. It has no lock: calls must come from one thread.
std::optional<QImage> panelIcon(const QString& className, const QColor& tint) {
    const std::string name = className.toStdString();
    for (const auto& [kind, image] : kPanelIcons) {
        if (kind == name) {
            const QImage picture = namedImage(QString::fromLatin1(image));
            if (picture.isNull()) {
                return std::nullopt;
            }
            // Every tab of a kind shares its tinted icons (thousands of tabs
            // of one kind hold one copy of each).
            static std::map<std::pair<qint64, QRgb>, QImage> tinted;
            const std::pair<qint64, QRgb> key(picture.cacheKey(), tint.rgba());
            if (const auto found = tinted.find(key); found != tinted.end()) {
                return found->second;
            }
            return tinted.emplace(key, tintedImage(picture, tint)).first->second;
        }
    }
    return std::nullopt;
}

TabItem::TabItem(QWidget* parent) : ColoredView(parent) { build(); }

// The tab becomes the panel's owner; a null panel leaves a bare tab with neither panel nor record.
TabItem::TabItem(BaseViewController* panel) : ColoredView(nullptr) {
    build();
    if (panel != nullptr) {
        takePanel(panel);
    }
}

// Makes a tab that only holds its record. The title comes from the caller because there is no
// panel yet to ask for its name, and the icon and accessible name are derived from the record's
// class name in the same form takePanel() uses.
TabItem::TabItem(std::shared_ptr<const WindowObject> restored, const QString& title)
    : ColoredView(nullptr), record(std::move(restored)) {
    build();
    if (record) {
        const QString name = QString::fromStdString(record->contentClassName);
        accessibilityIdentifier_ = name + QStringLiteral("_attached_accessibilityID");
        setAccessibleName(accessibilityIdentifier_);
        setIconKey(name);
    }
    currentImage = imageForTab;
    labelString = title;
    updateAppearance(false);
}

// Gives the tab its panel and ownership of it. A tab that already has one ignores the call, and
// the second panel stays with the caller. Dropping the record makes unbuilt() false from here on.
// The panel's controls are moved in before updateAppearance(true) and placeControls(), which
// refresh and position them.
void TabItem::takePanel(BaseViewController* panel) {
    if (panel == nullptr || tabController) {
        return;
    }
    record.reset();
    tabController = panel;
    panel->tabItem = this;
    const QString name = QString::fromStdString(panelClassName(*panel));
    accessibilityIdentifier_ = name + QStringLiteral("_attached_accessibilityID");
    setAccessibleName(accessibilityIdentifier_);
    // A lock placeholder has no icon of its own in the table, so the key comes from the table
    // controller name it reports.
    setIconKey(name == QStringLiteral("LockPanelViewController")
                   ? QString::fromStdString(panel->tableControllerName())
                   : name);
    placeLinkControl();
    placeAccessControl();
    currentImage = imageForTab;
    labelString = panel->name();
    updateAppearance(true);
    placeControls();
}

// The key is kept as well as the three images, so that the theme callback in build() can tint them
// again.
void TabItem::setIconKey(const QString& key) {
    iconKey_ = key;
    imageForTab = panelIcon(iconKey_, labelColor);
    hoverImage = panelIcon(iconKey_, labelHoverColor);
    focusedImage = panelIcon(iconKey_, labelFocusColor);
}

// Does nothing when a panel is already there, when the tab is outside a strip or when the strip
// has no delegate. The tab may therefore still lack a panel afterwards, and callers must test
// tabController.
void TabItem::buildPanel() {
    if (unbuilt() && collection && collection->delegate != nullptr) {
        collection->delegate->tabNeedsPanel(*this);
    }
}

TabItem::~TabItem() {
    // The tab owns its panel while it holds it.
    if (BaseViewController* panel = tabController.data()) {
        // The back link is cleared first, so nothing that runs during the panel's destruction can
        // reach this half-destroyed tab through it.
        panel->tabItem = nullptr;
        delete panel;
    }
}

// Each constructor runs this first: updateAppearance() and resizeEvent() use the child widgets
// made here without testing them for null.
void TabItem::build() {
    const Colors& colors = Colors::shared();
    labelFocusColor = colors.tabLabelFocusColor();
    labelColor = colors.tabLabelColor();
    labelHoverColor = colors.tabLabelHoverColor();
    currentLabelColor = labelColor;
    // With tracking on, move events also arrive while no button is down, which is why
    // mouseMoveEvent() checks isTabMovable before dragging.
    setMouseTracking(true);
    tab_ = new QWidget(this);
    auto* close = new QToolButton(tab_);
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    close->setAccessibleName(QStringLiteral("closeTab"));
    close->setGeometry(kCloseButtonX, 0, kCloseButtonSide, kCloseButtonSide);
    close->hide();
    QObject::connect(close, &QToolButton::clicked, this, [this] { actionDelete(); });
    buttonDelete_ = close;
    tabDivider_ = new ColoredView(this);
    // Lets a press on the tab's last column reach the tab instead of stopping at the divider.
    tabDivider_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A live switch of the theme gives the tab the new theme's colours and
    // icons.
    ThemeFollower::follow(*this, [this] {
        const Colors& theme = Colors::shared();
        labelFocusColor = theme.tabLabelFocusColor();
        labelColor = theme.tabLabelColor();
        labelHoverColor = theme.tabLabelHoverColor();
        // A bare tab has no icon key yet, so there is nothing to tint again.
        if (!iconKey_.isEmpty()) {
            imageForTab = panelIcon(iconKey_, labelColor);
            hoverImage = panelIcon(iconKey_, labelHoverColor);
            focusedImage = panelIcon(iconKey_, labelFocusColor);
        }
        // currentImage and currentLabelColor are copies of the old theme's values until this picks
        // them anew.
        updateAppearance(false);
    });
}

void TabItem::placeLinkControl() {
    if (!tabController) {
        return;
    }
    LinkControl* control = tabController->linkControl();
    if (control == nullptr) {
        return;
    }
    control->setParent(tab_);
    control->updateLinkButton(LinkType::account);
    control->updateLinkButton(LinkType::instrument);
    control->inOwnWindow = false;
    control->setLinkVisible(false);
    // Qt hides a widget when its parent changes, so it has to be shown again. Whether the link
    // itself is visible is a separate switch, which updateAppearance() ties to hovering.
    control->show();
}

void TabItem::placeAccessControl() {
    if (tabController && tabController->accessControl() != nullptr) {
        tabController->accessControl()->setParent(tab_);
    }
}

// A bare tab and one whose panel was released have no record either, so they do not count as
// unbuilt.
bool TabItem::unbuilt() const { return !tabController && record != nullptr; }

// Hands the panel to the caller, who then owns it; the destructor will no longer delete it. The
// back link is cleared only while it still names this tab, so a link already set to another tab
// survives.
BaseViewController* TabItem::releasePanel() {
    BaseViewController* panel = tabController.data();
    tabController = nullptr;
    if (panel != nullptr && panel->tabItem == this) {
        panel->tabItem = nullptr;
    }
    return panel;
}

void TabItem::resizeEvent(QResizeEvent* event) {
    ColoredView::resizeEvent(event);
    tab_->setGeometry(rect());
    buttonDelete_->move(kCloseButtonX, (height() - kCloseButtonSide) / 2);
    tabDivider_->setGeometry(width() - 1, 0, 1, height());
    // tab_ covers the whole tab, so the divider has to lie above it to be seen.
    tabDivider_->raise();
    placeControls();
}

void TabItem::placeControls() {
    if (tabController) {
        for (QWidget* control : {static_cast<QWidget*>(tabController->linkControl()),
                                 static_cast<QWidget*>(tabController->accessControl())}) {
            if (control != nullptr) {
                const int controlWidth = control->sizeHint().width();
                // Both controls are pinned to the same place at the right edge: in a tab 150 wide,
                // a control 20 wide starts at 150 - 5 - 20 = 125.
                control->setGeometry(width() - kLinkControlInset - controlWidth, 0, controlWidth, height());
            }
        }
    }
}

// Focus wins over hover, and hover over the plain look. Without a panel hotKeys is empty, so a tab
// not built yet is never taken for focused, even if lastResponder() is null as well. Pass true to
// refresh the link control too, as after a hover change or when a panel arrives.
void TabItem::updateAppearance(bool refreshLinkControl) {
    const std::shared_ptr<HotKeyManager>& hotKeys =
        tabController ? tabController->panelContext().hotKeys : std::shared_ptr<HotKeyManager>();
    const bool focused = hotKeys && hotKeys->lastResponder() == tabController.data();
    if (focused) {
        currentImage = focusedImage;
        currentLabelColor = labelFocusColor;
    } else if (hovered) {
        currentImage = hoverImage;
        currentLabelColor = labelHoverColor;
    } else {
        currentImage = imageForTab;
        currentLabelColor = labelColor;
    }
    rebuildLabel();
    const Colors& colors = Colors::shared();
    // An active tab keeps the active background when focus is elsewhere; its label and icon are
    // what show the focus.
    setBackgroundColor(focused || active ? colors.activeTabBackgroundColor()
                                         : colors.notActiveTabBackgroundColor());
    // The close mark in the tab's label colour of the moment.
    QPalette mark = buttonDelete_->palette();
    mark.setColor(QPalette::ButtonText, currentLabelColor);
    mark.setColor(QPalette::WindowText, currentLabelColor);
    buttonDelete_->setPalette(mark);
    buttonDelete_->setVisible(hovered);
    if (refreshLinkControl && tabController && tabController->linkControl() != nullptr) {
        LinkControl* control = tabController->linkControl();
        control->updateLinkButton(LinkType::account);
        control->updateLinkButton(LinkType::instrument);
        control->setLinkVisible(hovered);
    }
}

void TabItem::showPanelName(const QString& name) {
    labelString = name;
    rebuildLabel();
}

// Only counts the request and schedules a repaint; the text is measured and placed in
// paintEvent().
void TabItem::rebuildLabel() {
    ++rebuildCount_;
    update();
}

TabItem::TitleLayout TabItem::titleLayout() const {
    const QSize imageSize = currentImage ? currentImage->size() : QSize(0, 0);
    const int iw = imageSize.width();
    const int ih = imageSize.height();
    const QFontMetrics metrics(Font::workspaceTabTitle());
    const int tw = metrics.horizontalAdvance(labelString);
    const int th = metrics.height();
    const int closeRight = buttonDelete_->x() + kCloseButtonSide;
    // Centred, but never closer than 2 points to the close button, whose right edge is 4 + 12 =
    // 16. With an icon 16 wide and a title 60 wide, a tab of 200 gives (200 - 98) / 2 = 51, while
    // a tab of 100 would give 1 and takes 18.
    const int x = std::max(roundedTabPoint((width() - (2 * iw + tw + 6)) * 0.5), closeRight + 2);
    // One point above the middle (the y axis points down here).
    const int iconY = height() - roundedTabPoint((height() - ih) * 0.5 + 1) - ih;
    TitleLayout layout;
    if (iw > 0) {
        layout.icon = QRect(x, iconY, iw, iw);
    }
    // The title ends before the link control, pinned 5 points inside the
    // tab's right edge; a tab without one (a tab whose panel is not built
    // yet) keeps the same room, so its title shows and stays in place.
    int lw = 10;
    const int lx = width() - kLinkControlInset;
    if (tabController && tabController->linkControl() != nullptr) {
        lw = std::max(tabController->linkControl()->sizeHint().width() + 2, 10);
    }
    // For the same tab of 200 without a link control, right is 195 - 10 - 3 = 182 and textX is 51
    // + 16 + 5 = 72, leaving 110 for the title. When nothing is left, the title rectangle stays
    // empty and paintEvent() skips it.
    const int right = lx - lw - 3;
    const int textX = x + iw + 5;
    if (textX < right) {
        layout.title = QRect(textX, roundedTabPoint((height() - th) * 0.5 - 2), right - textX, th);
    }
    return layout;
}

void TabItem::paintEvent(QPaintEvent* event) {
    ColoredView::paintEvent(event);
    const TitleLayout layout = titleLayout();
    QPainter painter(this);
    if (currentImage && !layout.icon.isEmpty()) {
        painter.drawImage(layout.icon, *currentImage);
    }
    if (!layout.title.isEmpty()) {
        painter.setFont(Font::workspaceTabTitle());
        painter.setPen(currentLabelColor.isValid() ? currentLabelColor
                                                   : palette().color(QPalette::WindowText));
        QString shown =
            QFontMetrics(painter.font()).elidedText(labelString, Qt::ElideRight, layout.title.width());
        // Narrower than an ellipsis: the first letter, cut at the edge.
        if (shown.isEmpty() && !labelString.isEmpty()) {
            shown = labelString.left(1);
            painter.setClipRect(layout.title);
        }
        painter.drawText(layout.title, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
}

void TabItem::select() {
    // A tab first shown builds its panel before it becomes the responder.
    buildPanel();
    // A restored tab can join the strip with active already set; it skips this repaint but still
    // goes through the rest of the selection.
    const bool wasActive = active;
    active = true;
    if (!wasActive) {
        updateAppearance(false);
    }
    if (const std::shared_ptr<HotKeyManager> hotKeys =
            tabController ? tabController->panelContext().hotKeys : nullptr) {
        // Read before the new responder is set, because lastResponderChanged() is told which
        // widget had the role before.
        QWidget* previous = hotKeys->lastResponder();
        if (previous != tabController.data()) {
            hotKeys->setLastResponder(tabController.data());
            hotKeys->lastResponderChanged(previous);
        }
    }
    if (!collection) {
        return;
    }
    // Keeps at most one tab of the strip active; the tabs that lose the state are repainted.
    for (const QPointer<TabItem>& other : collection->tabItems) {
        if (other && other != this && other->active) {
            other->active = false;
            other->updateAppearance(false);
        }
    }
    // The selected tab is in view (also one chosen from outside the strip).
    collection->scrollToTab(this);
    collection->updateDividers();
    // The delegate is told last, when the active flags of the whole strip are settled.
    if (collection->delegate != nullptr) {
        collection->delegate->tabDidSelect(*this);
    }
}

void TabItem::setHovered(bool isHovered) {
    if (hovered != isHovered) {
        hovered = isHovered;
        updateAppearance(true);
    }
    update();
}

void TabItem::enterEvent(QEnterEvent* event) {
    ColoredView::enterEvent(event);
    // Between a left press and its release the hover state is frozen, so a drag does not switch
    // the close button and link control on and off.
    if (!isTabMovable) {
        setHovered(true);
    }
}

void TabItem::leaveEvent(QEvent* event) {
    ColoredView::leaveEvent(event);
    if (!isTabMovable) {
        setHovered(false);
    }
}

void TabItem::mousePressEvent(QMouseEvent* event) {
    // A right press selects the tab but never starts a drag.
    if (event->button() == Qt::RightButton) {
        isTabMovable = false;
        select();
        ColoredView::mousePressEvent(event);
        return;
    }
    ColoredView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton) {
        return;
    }
    select();
    // The grab point within the tab, which mouseMoveEvent() subtracts so that the tab keeps its
    // place under the pointer.
    pointOnItem = event->position().toPoint();
    isTabMovable = true;
}

void TabItem::mouseMoveEvent(QMouseEvent* event) {
    ColoredView::mouseMoveEvent(event);
    if (!isTabMovable || !collection) {
        return;
    }
    CollectionTabsView* strip = collection;
    const QPoint p = mapTo(strip, event->position().toPoint());
    const int h = strip->height();
    // From once the strip's height above it to twice its height below it.
    const QRect band(0, -h, strip->width(), 4 * h);
    // In a strip 30 high the band runs from 30 above its top to 60 below its bottom. Leaving it,
    // also sideways, tears the tab off, and a strip's only tab is torn off by its first drag move,
    // as there is nothing to reorder it with.
    if (strip->tabItems.size() >= 2 && band.contains(p)) {
        const QPoint q = p - pointOnItem;
        // q is where the tab's top left corner would go: grabbed at (40, 10) with the pointer at
        // (100, 12), it is (60, 2). Only x is used, so the tab slides along the strip.
        if (strip->rect().adjusted(-5, -5, 5, 5).contains(q)) {
            move(q.x(), y());
            strip->reorderTab(this);
        }
        return;
    }
    tearOff(event->globalPosition().toPoint());
}

void TabItem::mouseReleaseEvent(QMouseEvent* event) {
    ColoredView::mouseReleaseEvent(event);
    if (collection) {
        // A drag leaves the tab at the pointer's x, so the strip is asked to lay it out again.
        collection->layoutTab(this);
        collection->updateDividers();
    }
    isTabMovable = false;
}

// Clearing isTabMovable first makes later move events of the same press do nothing. If no panel
// can be built, the tab stays in its strip.
void TabItem::tearOff(const QPoint& globalPoint) {
    isTabMovable = false;
    buildPanel();
    if (!tabController) {
        return;
    }
    // Strip and delegate are read before removeTab(), so the later calls do not depend on
    // collection still being set.
    CollectionTabsView* strip = collection;
    CollectionTabsViewDelegate* delegate = strip != nullptr ? strip->delegate : nullptr;
    BaseViewController* panel = releasePanel();
    // Hidden before it loses its parent, since a widget without a parent is a window of its own.
    panel->hide();
    panel->setParent(nullptr);
    if (strip != nullptr) {
        strip->removeTab(this);
    }
    if (delegate != nullptr) {
        delegate->tabDidRemove(*this);
    }
    // The observer (the root window) takes the panel into a window of its own;
    // the emptied tab goes, as a closed one does.
    panel->panelContext().notifications->post(
        Notification(shouldOpenTabInWindowNotification, panel, UserInfo{{"point", globalPoint}}));
    // Deferred because this runs inside the tab's own mouse event, which still uses the tab after
    // the return.
    deleteLater();
}

// Unlike tearOff(), this leaves the panel in the tab and does not delete the tab; the delegate is
// handed it in tabDidClose(). A tab outside a strip ignores the click.
void TabItem::actionDelete() {
    CollectionTabsView* strip = collection;
    CollectionTabsViewDelegate* delegate = strip != nullptr ? strip->delegate : nullptr;
    if (strip != nullptr) {
        strip->removeTab(this);
    }
    if (delegate != nullptr) {
        delegate->tabDidClose(*this);
    }
}

} // namespace quantelo
