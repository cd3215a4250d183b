#include "workspace/containers/TabWindowController.h"

#include "controls/buttons/QLButton.h"
#include "controls/views/ColoredView.h"
#include "platform/QueueAffinity.h"
#include "platform/WindowPlacement.h"
#include "settings/HotKeyManager.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "workspace/containers/BaseWindowController.h"
#include "workspace/containers/OpenPanels.h"
#include "workspace/containers/PreviewWindow.h"
#include "workspace/panel/BaseViewController.h"
#include "workspace/panel/LinkControl.h"

#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <array>
#include <string_view>

namespace quantelo {

namespace {

constexpr const char* kTitlebarAccessoryName = "titlebarAccessory";

// Contents whose windows are raised, and those raised unless on top.
constexpr std::array<std::string_view, 2> kAlwaysRaisedContents{"EventMessageTableViewController",
                                                                "MessageDetailViewController"};
constexpr std::array<std::string_view, 2> kRaisedContents{"OrderEntryViewController", "SymbolInfoPopup"};
// The password change dialog's window offers no on-top button.
constexpr std::string_view kChangePasswordContent = "ChangePasswordViewController";

bool namedAmong(const std::string& name, const auto& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The control as wide as the buttons its style allows, as high as one.
void sizeTitlebarLinkControl(LinkControl& control) {
    const int count = control.styleMask.flagCount();
    const double width = count == 0 ? 0.0 : count * control.buttonWidth + (count - 1) * control.spacingSize;
    control.setFixedSize(static_cast<int>(width), static_cast<int>(control.buttonHeight));
}

// Out of the layout that holds it, if any, before it moves elsewhere.
void takeOutOfLayout(QWidget* widget) {
    if (QWidget* holder = widget->parentWidget(); holder != nullptr && holder->layout() != nullptr) {
        holder->layout()->removeWidget(widget);
    }
}

} // namespace

// An owned window is a tool window of its owner: the window system keeps it
// above that window (a plain window of a parent is not marked as its
// owner's) and minimises it with it; it keeps its minimise and maximise
// buttons.
constexpr Qt::WindowFlags kOwnedWindowFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                              Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                              Qt::WindowCloseButtonHint;

TabWindowController::TabWindowController(OpenPanels* openPanels, QWidget* parent)
    : QWidget(parent, parent != nullptr ? kOwnedWindowFlags : Qt::WindowFlags(Qt::Window)),
      openPanels_(openPanels), titleStrip_(new ColoredView(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    titleStrip_->setFixedHeight(titleStripHeight);
    titleStrip_->setObjectName(QStringLiteral("titleStrip"));
    auto* strip = new QHBoxLayout(titleStrip_);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    strip->addStretch(1);
    layout->addWidget(titleStrip_);
    layout->addStretch(1);
}

TabWindowController::~TabWindowController() {
    observers_.clear();
    // Deleted without closing: out of the lists, but nobody is told of a
    // window half gone.
    if (!closed_ && openPanels_ != nullptr) {
        openPanels_->removeWindow(this);
    }
}

BaseViewController* TabWindowController::contentPanel() const {
    return dynamic_cast<BaseViewController*>(content_.data());
}

void TabWindowController::setContentViewController(QWidget* content) {
    if (content == content_.data()) {
        return;
    }
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (QWidget* earlier = content_.data()) {
        layout->removeWidget(earlier);
        delete earlier;
    } else if (content != nullptr) {
        // The stretch that stood for the missing content.
        delete layout->takeAt(1);
    }
    content_ = content;
    if (content == nullptr) {
        layout->addStretch(1);
        return;
    }
    takeOutOfLayout(content);
    layout->addWidget(content, 1);
    content->show();
    if (BaseViewController* panel = contentPanel()) {
        QPointer<TabWindowController> self(this);
        panel->attachRequestHandler = [self](BaseViewController& asking) {
            if (self) {
                self->carryPanelToAttach(asking);
            }
        };
        // The header moves in at once, so that its on-top button acts on
        // this window; the title strip lays it out when shown.
        linkControl_ = panel->linkControl();
        for (QWidget* control :
             {static_cast<QWidget*>(panel->linkControl()), static_cast<QWidget*>(panel->accessControl())}) {
            if (control != nullptr && control->parentWidget() != titleStrip_) {
                takeOutOfLayout(control);
                const bool hidden = control->isHidden();
                control->setParent(titleStrip_);
                control->setHidden(hidden);
            }
        }
    }
    if (!loaded_) {
        windowDidLoad();
    }
}

std::unique_ptr<BaseViewController> TabWindowController::takeContentPanel() {
    BaseViewController* panel = contentPanel();
    if (panel == nullptr) {
        return nullptr;
    }
    panel->attachRequestHandler = nullptr;
    for (QWidget* control :
         {static_cast<QWidget*>(panel->linkControl()), static_cast<QWidget*>(panel->accessControl())}) {
        if (control != nullptr && titleStrip_->isAncestorOf(control)) {
            takeOutOfLayout(control);
            control->setParent(panel);
            control->hide();
        }
    }
    if (linkControl_ == panel->linkControl()) {
        linkControl_ = nullptr;
    }
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->removeWidget(panel);
    panel->hide();
    panel->setParent(nullptr);
    content_ = nullptr;
    layout->addStretch(1);
    return std::unique_ptr<BaseViewController>(panel);
}

void TabWindowController::carryPanelToAttach(BaseViewController& panel) {
    if (contentPanel() != &panel) {
        return;
    }
    std::unique_ptr<BaseViewController> carried = takeContentPanel();
    PreviewWindow::shared().carry(std::move(carried), QCursor::pos(),
                                  openPanels_ != nullptr ? openPanels_->notifications : nullptr);
    setWindowOpacity(0.5);
    close();
}

void TabWindowController::windowDidLoad() {
    loaded_ = true;
    BaseWindowController::applyWindowAppearance(*this);
    changeColorTheme();
    const std::string name = content_ ? widgetClassName(*content_) : std::string();
    if (namedAmong(name, kAlwaysRaisedContents)) {
        windowLevel_ = raisedLevel;
    } else if (linkControl_ && linkControl_->onTopButton()->isChecked()) {
        windowLevel_ = onTopLevel;
    } else if (namedAmong(name, kRaisedContents)) {
        windowLevel_ = raisedLevel;
    } else {
        windowLevel_ = normalLevel;
    }
    setWindowFlag(Qt::WindowStaysOnTopHint, windowLevel_ == onTopLevel);
    observers_.push_back(observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        changeColorTheme();
    }));
}

void TabWindowController::changeColorTheme() {
    const QColor background = Colors::shared().windowsHeaderBackground();
    titleStrip_->setBackgroundColor(background);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
    setAutoFillBackground(true);
}

void TabWindowController::present(const QRectF& frame) {
    if (!loaded_) {
        windowDidLoad();
    }
    BaseViewController* panel = contentPanel();
    if (panel != nullptr) {
        linkControl_ = panel->linkControl();
    }
    if (!linkControl_) {
        auto* own = new LinkControl(titleStrip_);
        own->setGeometry(0, 0, 110, 25);
        linkControl_ = own;
    }
    const std::string name = content_ ? widgetClassName(*content_) : std::string();
    const bool dialog = name == kChangePasswordContent;
    if (!dialog) {
        linkControl_->styleMask.insert(LinkStyleMask::onTop);
    }
    if (panel != nullptr) {
        panel->setIsAttached(false);
    }
    setWindowTitle(panel != nullptr ? panel->name() : QString());
    setWindowFrame(frame);
    if (dialog) {
        // A dialog's window: titled and closable, neither minimised nor resized.
        setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
        setFixedSize(size());
    }
    showOverOwner();
    showWindow();
    if (openPanels_ != nullptr) {
        openPanels_->appendWindow(this);
    }
}

void TabWindowController::showOverOwner() {
    QWidget* owner = parentWidget();
    QWindow* ownerWindow = owner != nullptr ? owner->windowHandle() : nullptr;
    if (owner == nullptr || (owner->isVisible() && ownerWindow != nullptr && ownerWindow->isExposed())) {
        show();
        raise();
        return;
    }
    // The window system keeps an owned window over its owner only when the
    // owner was on screen as the owned one came (windows restored at a
    // logon come before the main window shows): this one waits for it.
    waitingForOwner_ = true;
    owner->installEventFilter(this);
    if (ownerWindow != nullptr) {
        ownerWindow->installEventFilter(this);
    }
}

bool TabWindowController::eventFilter(QObject* watched, QEvent* event) {
    QWidget* owner = parentWidget();
    if (waitingForOwner_ && owner != nullptr) {
        QWindow* ownerWindow = owner->windowHandle();
        if (watched == owner && event->type() == QEvent::Show && ownerWindow != nullptr) {
            ownerWindow->installEventFilter(this);
        } else if (watched == ownerWindow && event->type() == QEvent::Expose && ownerWindow->isExposed()) {
            waitingForOwner_ = false;
            owner->removeEventFilter(this);
            ownerWindow->removeEventFilter(this);
            if (!closed_) {
                show();
                raise();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TabWindowController::showWindow() {
    if (!linkControl_) {
        return;
    }
    installTitlebarControls(linkControl_, this, false);
    if (isWindowOnTop) {
        linkControl_->onTopButton()->setChecked(true);
    }
    linkControl_->inOwnWindow = true;
    linkControl_->setLinkVisible(true);
    linkControl_->update();
}

QRectF TabWindowController::windowFrame() const { return QRectF(geometry()); }

void TabWindowController::setWindowFrame(const QRectF& frame) {
    if (!frame.isValid()) {
        return;
    }
    // The frame is the content's; the title bar sits above it and must stay on
    // a screen (a drop near an edge, a place saved on a screen now gone).
    const QRect content = frame.toRect();
    const QRect outer = content.adjusted(0, -WindowPlacement::kTitleBarHeight, 0, 0);
    const QRect kept = WindowPlacement::keptOnScreens(outer, WindowPlacement::availableScreens());
    setGeometry(content.translated(kept.topLeft() - outer.topLeft()));
}

bool TabWindowController::windowIsOnTop() const {
    return linkControl_ && linkControl_->onTopButton()->isChecked();
}

void TabWindowController::setWindowOnTop(bool onTop) {
    isWindowOnTop = onTop;
    if (linkControl_ && linkControl_->window() == this) {
        // The button's action sets the window's flag.
        linkControl_->onTopButton()->setChecked(onTop);
        return;
    }
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (shown) {
        show();
    }
}

int TabWindowController::windowLevel() const {
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        return onTopLevel;
    }
    return windowLevel_ == onTopLevel ? normalLevel : windowLevel_;
}

void TabWindowController::windowDidEnterFullScreen() {
    if (!linkControl_) {
        return;
    }
    linkControl_->styleMask.remove(LinkStyleMask::attach);
    sizeTitlebarLinkControl(*linkControl_);
    linkControl_->setLinkVisible(linkControl_->visible());
}

void TabWindowController::windowWillExitFullScreen() {
    if (!linkControl_) {
        return;
    }
    linkControl_->styleMask.insert(LinkStyleMask::attach);
    sizeTitlebarLinkControl(*linkControl_);
    linkControl_->setLinkVisible(linkControl_->visible());
}

void TabWindowController::windowDidBecomeKey() {
    BaseViewController* panel = contentPanel();
    const std::shared_ptr<HotKeyManager> hotKeys = panel ? panel->panelContext().hotKeys : nullptr;
    if (!hotKeys || hotKeys->lastResponder() == panel) {
        return;
    }
    QWidget* previous = hotKeys->lastResponder();
    hotKeys->setLastResponder(panel);
    hotKeys->lastResponderChanged(previous);
}

bool TabWindowController::rightMouseUp(const QPoint& position, const QPoint& globalPosition) {
    BaseViewController* panel = contentPanel();
    if (panel == nullptr || panel->showToolBarMenu() == nullptr ||
        !titleStrip_->geometry().contains(position)) {
        return false;
    }
    panel->showToolBarMenu()->popup(globalPosition);
    return true;
}

void TabWindowController::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (event->isAccepted()) {
        forgetWindow();
    }
}

void TabWindowController::forgetWindow() {
    if (closed_) {
        return;
    }
    closed_ = true;
    if (openPanels_ != nullptr) {
        openPanels_->removeWindow(this);
    }
    if (openPanels_ != nullptr) {
        openPanels_->notifications->post(Notification(willCloseNotification, this));
    }
}

void TabWindowController::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool was = change->oldState().testFlag(Qt::WindowFullScreen);
        const bool is = windowState().testFlag(Qt::WindowFullScreen);
        if (!was && is) {
            windowDidEnterFullScreen();
        } else if (was && !is) {
            windowWillExitFullScreen();
        }
    } else if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        windowDidBecomeKey();
    }
}

void TabWindowController::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton &&
        rightMouseUp(event->position().toPoint(), event->globalPosition().toPoint())) {
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void TabWindowController::keyPressEvent(QKeyEvent* event) {
    QWidget::keyPressEvent(event);
    QWidget* content = content_.data();
    if (content == nullptr || focusWidget() == content) {
        return;
    }
    // A key a field of the panel let through (Ctrl+A in a price) leaves the
    // focus in the field: the user is typing there.
    if (const auto* field = qobject_cast<const QLineEdit*>(focusWidget());
        field != nullptr && !field->isReadOnly() && content->isAncestorOf(field)) {
        return;
    }
    if (BaseViewController* panel = contentPanel()) {
        panel->becomeFirstResponder();
    } else {
        content->setFocus(Qt::OtherFocusReason);
    }
}

void installTitlebarControls(LinkControl* linkControl, TabWindowController* window, bool visible) {
    if (linkControl == nullptr) {
        return;
    }
    linkControl->setLinkVisible(visible);
    sizeTitlebarLinkControl(*linkControl);
    if (window == nullptr) {
        return;
    }
    QWidget* content = window->contentViewController();
    const QString name = content != nullptr ? QString::fromStdString(widgetClassName(*content)) : QString();
    ColoredView* strip = window->titleStrip();
    QWidget* earlier =
        strip->findChild<QWidget*>(QLatin1String(kTitlebarAccessoryName), Qt::FindDirectChildrenOnly);

    auto* stack = new QWidget(strip);
    stack->setObjectName(QLatin1String(kTitlebarAccessoryName));
    auto* row = new QHBoxLayout(stack);
    row->setContentsMargins(0, TabWindowController::linkControlTop, 0, 0);
    row->setSpacing(0);
    takeOutOfLayout(linkControl);
    row->addWidget(linkControl, 0, Qt::AlignTop);
    linkControl->show();
    auto* spacer = new QLabel(stack);
    spacer->setFixedSize(2, 16);
    spacer->setTextInteractionFlags(Qt::NoTextInteraction);
    spacer->setAutoFillBackground(false);
    spacer->setObjectName(name + QStringLiteral("_detached_accessibilityID"));
    spacer->setAccessibleName(spacer->objectName());
    row->addWidget(spacer, 0, Qt::AlignTop);
    if (auto* panel = dynamic_cast<BaseViewController*>(content);
        panel != nullptr && panel->accessControl()) {
        QPushButton* access = panel->accessControl();
        const bool hidden = access->isHidden();
        takeOutOfLayout(access);
        row->addWidget(access, 0, Qt::AlignTop);
        access->setHidden(hidden);
    }
    window->setAccessibleName(name + QStringLiteral("_windowID"));

    delete earlier;
    strip->layout()->addWidget(stack);
    stack->show();
}

} // namespace quantelo
