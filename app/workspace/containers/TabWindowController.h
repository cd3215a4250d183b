#pragma once

// A detached panel window: a window of its own (the main window owns it when
// given as parent, so that it stays above that window and goes and comes back
// with it) whose content is one panel (or another view), with a title strip
// across its top in the window's own frame
// that holds the panel's link control, a spacer carrying the window's
// accessibility identifier and the panel's access button, right-aligned. The
// window keeps its level (normal or on top), follows full screen (no attach
// button there), makes its panel the focused one when it becomes active and
// opens the panel's menu on a right click in the strip. It is entered in the
// open-panel lists when presented and takes exactly itself out when it
// closes, posting "TabWindowControllerWillClose" with itself as object. A
// closed window deletes itself and its content. Main thread only.

#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <vector>

namespace quantelo {

class BaseViewController;
class ColoredView;
class LinkControl;
class OpenPanels;

class TabWindowController : public QWidget {
public:
    static constexpr const char* willCloseNotification = "TabWindowControllerWillClose";
    // The title strip: the link control sits 3 points down in it.
    static constexpr int titleStripHeight = 22;
    static constexpr int linkControlTop = 3;
    // Window levels: a normal window, a raised one (still a normal window
    // here) and one that stays on top of the others.
    static constexpr int normalLevel = 0;
    static constexpr int raisedLevel = 1;
    static constexpr int onTopLevel = 2;

    // `openPanels` (may be null) outlives the window; the root window owns it.
    // `parent` is the window that owns this one (the main window), if any.
    explicit TabWindowController(OpenPanels* openPanels, QWidget* parent = nullptr);
    ~TabWindowController() override;

    // Shown on top when presented (a restored window's saved state).
    bool isWindowOnTop = false;

    // The view the window shows; a panel's link control and access button
    // move into the title strip. The window takes the view; setting it the
    // first time settles the window level.
    void setContentViewController(QWidget* content);
    QWidget* contentViewController() const { return content_; }
    // The content when it is a panel.
    BaseViewController* contentPanel() const;
    // Lets the panel content go, its header controls with it (hidden, back in
    // the panel); the window is left empty. None without panel content.
    std::unique_ptr<BaseViewController> takeContentPanel();
    // The panel asked to be attached again: the attach preview carries it
    // off under the pointer and the window, now empty, fades and closes.
    void carryPanelToAttach(BaseViewController& panel);
    // The link control in the title strip: the panel's own, or one of the
    // window's for other content; none until presented.
    LinkControl* linkControl() const { return linkControl_; }
    ColoredView* titleStrip() const { return titleStrip_; }

    // Shows the window for its content at the frame (the window's geometry,
    // title strip included), enters it in the open-panel lists and sets up
    // its title strip. An owned window whose owner is not on screen yet
    // shows once the owner is.
    void present(const QRectF& frame);
    // The root window's name for present().
    void showWithFrame(const QRectF& frame) { present(frame); }
    // The title-strip controls and the on-top state; does not show the window.
    void showWindow();

    // The frame as present() takes it.
    QRectF windowFrame() const;
    void setWindowFrame(const QRectF& frame);
    // Whether the window stays on top: its on-top button's state (false
    // without a link control). Setting it switches the button, which sets
    // the window's flag.
    bool windowIsOnTop() const;
    void setWindowOnTop(bool onTop);
    // The level settled when the content was set, or changed since by the
    // on-top button: normalLevel, raisedLevel or onTopLevel.
    int windowLevel() const;

    // The window's accessibility identifier (the content's class name +
    // "_windowID"); empty until the title strip is set up.
    QString windowIdentifier() const { return accessibleName(); }

    // Window events, also called by tests.
    void windowDidEnterFullScreen();
    void windowWillExitFullScreen();
    void windowDidBecomeKey();
    void changeColorTheme();
    // A right click at `position` (window coordinates): inside the title strip
    // with a panel as content, the panel's menu pops up at `globalPosition`.
    // Answers whether it did.
    bool rightMouseUp(const QPoint& position, const QPoint& globalPosition);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void windowDidLoad();
    void forgetWindow();
    // Shows the window over its owner at once, or once the owner is on
    // screen.
    void showOverOwner();

    OpenPanels* openPanels_;
    QPointer<QWidget> content_;
    QPointer<LinkControl> linkControl_;
    // The link control made for content that is not a panel.
    std::unique_ptr<LinkControl> ownLinkControl_;
    ColoredView* titleStrip_;
    int windowLevel_ = normalLevel;
    bool loaded_ = false;
    bool closed_ = false;
    bool waitingForOwner_ = false;
    std::vector<ObserverRegistration> observers_;
};

// Places the link control and an accessory stack in the window's title strip:
// the control takes `visible` and the width of its style's buttons, a spacer
// of 2 points carries the content's class name + "_detached_accessibilityID"
// (the window takes the name + "_windowID") and a panel's access button
// follows. The stack replaces the strip's earlier one. Without a window only
// the control's visibility and size change.
void installTitlebarControls(LinkControl* linkControl, TabWindowController* window, bool visible);

} // namespace quantelo
