#pragma once

// One tab of a tab strip: the panel's icon and title, a close button and the
// panel's link buttons shown while the mouse is over it, and a divider line.
// Pressing selects it; dragging it sideways reorders the strip, dragging it
// out of the strip (or any drag of a lone tab) tears it off, and the panel
// then opens in a window of its own at the pointer ("shouldOpenTabInWindow",
// the notification's object the panel, its user info the point). The tab
// owns its panel while it holds it. Main thread only.

#include "controls/views/ColoredView.h"
#include "workspace/panel/PanelTab.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QAbstractButton;

namespace quantelo {

class BaseViewController;
class CollectionTabsView;
class WindowObject;

// The small icon of a panel kind, filled with the tint; none for kinds
// without one (reports, symbol information, the full log, unknown names).
// Main thread only.
std::optional<QImage> panelIcon(const QString& className, const QColor& tint);

class TabItem : public ColoredView, public PanelTab {
public:
    // The notification a torn-off tab posts.
    static constexpr const char* shouldOpenTabInWindowNotification = "shouldOpenTabInWindow";
    // Left between the strip and a torn-off tab's window.
    static constexpr int titleGap = 5;

    // An item without a panel.
    explicit TabItem(QWidget* parent = nullptr);
    // The tab of the panel: the panel's tabItem becomes this item.
    explicit TabItem(BaseViewController* panel);
    // A restored tab whose panel is not built yet: the record's kind gives
    // its icon, `title` its name.
    TabItem(std::shared_ptr<const WindowObject> record, const QString& title);
    ~TabItem() override;

    QPointer<CollectionTabsView> collection;
    QPoint pointOnItem;
    // The panel's name as the tab shows it.
    QString labelString;
    QColor currentLabelColor;
    std::optional<QImage> currentImage;
    // The panel the tab shows.
    QPointer<BaseViewController> tabController;
    // Until the panel is built: the record it is built from, which a save
    // writes back as it was read. Null once the tab holds a panel.
    std::shared_ptr<const WindowObject> record;
    QColor labelFocusColor;
    QColor labelColor;
    QColor labelHoverColor;
    std::optional<QImage> imageForTab;
    std::optional<QImage> hoverImage;
    std::optional<QImage> focusedImage;
    bool isTabMovable = false;
    bool hovered = false;
    bool active = false;

    QAbstractButton* buttonDelete() const { return buttonDelete_; }
    ColoredView* tabDivider() const { return tabDivider_; }
    // The accessibility identifier: the panel's class name + "_attached_accessibilityID".
    const QString& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    // The key of the icon: the panel's class, or the locked kind for a placeholder.
    const QString& iconKey() const { return iconKey_; }

    void select();
    void updateAppearance(bool refreshLinkControl);
    // Recomputes the shown title from labelString and redraws the tab.
    void rebuildLabel();
    // The panel's name becomes the title.
    void showPanelName(const QString& name) override;
    int rebuildCount() const { return rebuildCount_; }
    void placeLinkControl();
    void placeAccessControl();
    // Lets the panel go without deleting it (torn off, or moved elsewhere).
    BaseViewController* releasePanel();
    // The tab takes the panel built from its record (and owns it); the
    // record goes.
    void takePanel(BaseViewController* panel);
    // Whether the tab waits for its panel to be built.
    bool unbuilt() const;

    // Where the icon and the title go in a tab of the given size (the title's
    // rectangle is empty when there is no room before the link control).
    struct TitleLayout {
        QRect icon;
        QRect title;
    };
    TitleLayout titleLayout() const;

    void setHovered(bool isHovered);
    void actionDelete();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void build();
    void setIconKey(const QString& key);
    // The panel's link and access controls at the tab's right edge.
    void placeControls();
    // Asks the container for the panel of a tab not built yet.
    void buildPanel();
    void tearOff(const QPoint& globalPoint);

    QAbstractButton* buttonDelete_ = nullptr;
    ColoredView* tabDivider_ = nullptr;
    QWidget* tab_ = nullptr;
    QString accessibilityIdentifier_;
    QString iconKey_;
    int rebuildCount_ = 0;
};

} // namespace quantelo
