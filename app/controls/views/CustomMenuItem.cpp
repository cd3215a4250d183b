/*
 * Lays out a menu entry by hand and switches it between a normal and a hovered look. Pointer
 * events go through mouseEntered and mouseExited, which set hovered_, the colours, the visible
 * buttons and the check mark's image. Clicks on the four buttons are passed to the delegate if
 * there is one. resetView is the common way back to the normal look, used on leaving, on showing
 * and by refresh. The check mark's image name is part of the state, since the hover code decides
 * by comparing it.
 */
#include "controls/views/CustomMenuItem.h"

#include "foundation/locale/LanguageSwitch.h"
#include "platform/NamedImage.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>
#include <QWidgetAction>

namespace quantelo {
namespace {

constexpr int kItemHeight = 21;
constexpr int kCheckmarkX = 4;
constexpr int kCheckmarkSize = 17;
constexpr int kLabelX = 24;
constexpr int kActionButtonSize = 17;
constexpr int kButtonGap = 2;
constexpr double kLabelPointSize = 14;

// The platform has no control tint to ask: the blue variant stands.
QColor tintedBlue() { return QColor::fromRgbF(0.18f, 0.518f, 0.969f, 1.0f); }

QToolButton* makeButton(QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

void setButtonTextColor(QToolButton* button, const QColor& color) {
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::WindowText, color);
    button->setPalette(palette);
}

// Whether the title is one of the watchlist menu's fixed entries, whose check
// mark does not change on hover.
bool isFixedEntry(const QString& title) {
    // The keys are looked up at each call, so the comparison uses the titles as localized at that
    // moment.
    for (const char* key : {"panel.watchlist.menu.Add new..", "webx.watchlist.savedLists.removeAllLists"}) {
        if (title == QString::fromStdString(localized(key))) {
            return true;
        }
    }
    return false;
}

} // namespace

CustomMenuItem::CustomMenuItem(const QString& title, QWidget* parent)
    : QWidget(parent), blueColor(tintedBlue()) {
    assertOnMainThread();
    // Creates the child widgets, so it has to run before anything below touches a button or the
    // view.
    loadLayout();

    QFont font = QApplication::font("QMenu");
    font.setPointSizeF(kLabelPointSize);
    labelButton->setFont(font);
    setLabelColor(Colors::shared().connectionPopUpTextColor());

    // The two spaces reserve room when the width is taken.
    labelButton->setText(title + QStringLiteral("  "));
    checkmarkButton->show();
    // Measured with the two extra spaces still in the text, so the label ends up wider than the
    // bare title needs.
    const QSize labelSize = labelButton->sizeHint();
    labelButton->setGeometry(kLabelX, 0, labelSize.width(), kItemHeight);
    // With a label 100 wide: it ends at 124, the secondary button sits at 126, the action button
    // at 145, and the entry is 162 wide. Both buttons are 2 from the top, (21 - 17) / 2.
    const int secondaryX = labelButton->geometry().x() + labelButton->width() + kButtonGap;
    secondaryActionButton->setGeometry(secondaryX, (kItemHeight - kActionButtonSize) / 2, kActionButtonSize,
                                       kActionButtonSize);
    actionButton->setGeometry(secondaryX + kActionButtonSize + kButtonGap,
                              (kItemHeight - kActionButtonSize) / 2, kActionButtonSize, kActionButtonSize);

    // Hidden only after their places are fixed: the width below still counts them, so the entry
    // does not grow when hovering shows them.
    actionButton->hide();
    secondaryActionButton->hide();

    const int width = actionButton->geometry().x() + actionButton->width();
    itemSize_ = QSize(width, kItemHeight);
    setMinimumSize(itemSize_);
    resize(itemSize_);
    // Qt holds back the resize event of a widget that is not yet shown, so the view is sized here
    // as well as in resizeEvent.
    view->setGeometry(rect());

    // The bare title has to come back, because isFixedEntry compares the label's text with whole
    // titles and the added spaces would prevent a match.
    labelButton->setText(title);
    // The label's colour follows a switch of the theme (hovered: the blue look stays).
    ThemeFollower::follow(*this, [this] {
        if (!hovered_) {
            setLabelColor(Colors::shared().connectionPopUpTextColor());
        }
    });
}

CustomMenuItem::~CustomMenuItem() = default;

QSize CustomMenuItem::sizeHint() const { return itemSize_; }

void CustomMenuItem::loadLayout() {
    view = new QWidget(this);
    view->setAutoFillBackground(true);
    checkmarkButton = makeButton(view);
    checkmarkButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    checkmarkButton->setGeometry(kCheckmarkX, (kItemHeight - kCheckmarkSize) / 2, kCheckmarkSize,
                                 kCheckmarkSize);
    labelButton = makeButton(view);
    labelButton->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; "
                                              "padding: 0px; text-align: left; }"));
    actionButton = makeButton(view);
    secondaryActionButton = makeButton(view);
    setButtonTextColor(actionButton, highlightedTextColor);
    setBackground(Qt::transparent);

    connect(labelButton.data(), &QToolButton::clicked, this, &CustomMenuItem::selectedAction);
    connect(checkmarkButton.data(), &QToolButton::clicked, this, &CustomMenuItem::clickOnCheckmark);
    connect(actionButton.data(), &QToolButton::clicked, this, &CustomMenuItem::closeAction);
    connect(secondaryActionButton.data(), &QToolButton::clicked, this,
            &CustomMenuItem::secondaryButtonAction);
}

void CustomMenuItem::setLabelColor(const QColor& color) { setButtonTextColor(labelButton, color); }

void CustomMenuItem::setBackground(const QColor& color) {
    // The view fills its own background from the Window role, so changing the palette is enough to
    // show or remove the hover colour.
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

void CustomMenuItem::setCheckmarkImage(const QString& name) {
    // The name is kept even when no image is found for it; the icon is then empty, but the hover
    // code still sees the name.
    checkmarkImage_ = name;
    const QImage image = name.isEmpty() ? QImage() : namedImage(name);
    checkmarkButton->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

// Leaves the check mark's image alone; mouseExited restores that itself.
void CustomMenuItem::resetView() {
    assertOnMainThread();
    hovered_ = false;
    setBackground(Qt::transparent);
    setLabelColor(Colors::shared().connectionPopUpTextColor());
    actionButton->hide();
    secondaryActionButton->hide();
}

// Climbs to the nearest QMenu and looks there for the action whose default widget is this entry.
// Only that menu is searched: if none of its actions matches, the answer is null even if another
// menu lies further up.
QWidgetAction* CustomMenuItem::enclosingMenuItem() const {
    for (QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            for (QAction* action : menu->actions()) {
                auto* widgetAction = qobject_cast<QWidgetAction*>(action);
                if (widgetAction != nullptr && widgetAction->defaultWidget() == this) {
                    return widgetAction;
                }
            }
            return nullptr;
        }
    }
    return nullptr;
}

void CustomMenuItem::refresh() {
    assertOnMainThread();
    QWidgetAction* action = enclosingMenuItem();
    // Outside a menu there is no active action to compare with, so the look stays as it is.
    if (action == nullptr) {
        return;
    }
    auto* menu = qobject_cast<QMenu*>(parentWidget());
    const bool highlighted = menu != nullptr && menu->activeAction() == action;
    if (!highlighted) {
        resetView();
    }
}

// The entry is used again after the delegate returns, so it must outlive that call. The normal
// look comes back although the pointer may still be over the entry; the next enter event brings
// the hover look again.
void CustomMenuItem::selectedAction() {
    assertOnMainThread();
    if (CustomMenuItemDelegate* delegate = delegate_.get()) {
        delegate->customMenuItemSelected(this);
    }
    hovered_ = false;
    setBackground(Qt::transparent);
    setLabelColor(Colors::shared().connectionPopUpTextColor());
    actionButton->hide();
}

// Sends the delegate the same message as a click on the title, but keeps the hovered look.
void CustomMenuItem::clickOnCheckmark() {
    assertOnMainThread();
    if (CustomMenuItemDelegate* delegate = delegate_.get()) {
        delegate->customMenuItemSelected(this);
    }
}

void CustomMenuItem::closeAction() {
    assertOnMainThread();
    if (CustomMenuItemDelegate* delegate = delegate_.get()) {
        delegate->customMenuItemAction(this);
    }
}

void CustomMenuItem::secondaryButtonAction() {
    assertOnMainThread();
    if (CustomMenuItemDelegate* delegate = delegate_.get()) {
        delegate->customMenuItemSecondaryAction(this);
    }
}

void CustomMenuItem::mouseEntered() {
    assertOnMainThread();
    // Set so that a theme switch during the hover does not put the normal text colour on the blue
    // background.
    hovered_ = true;
    setBackground(blueColor);
    setLabelColor(highlightedTextColor);
    actionButton->setVisible(useButton);
    secondaryActionButton->setVisible(useSecondaryButton);
    // Leaves after the colours and buttons are set, so a fixed entry misses only the change of
    // image.
    if (isFixedEntry(labelButton->text())) {
        return;
    }
    // Only the plain check mark has a hovered variant here; an entry showing "linkNone" keeps it.
    if (checkmarkImage_ == QLatin1String("checkmark")) {
        setCheckmarkImage(QStringLiteral("checkmarkHovered"));
    }
}

void CustomMenuItem::mouseExited() {
    assertOnMainThread();
    resetView();
    // Undoes the swap made on entering: "checkmark" became "checkmarkHovered" and is now
    // "checkmark" again, while "linkNone" went through unchanged.
    if (checkmarkImage_ != QLatin1String("linkNone")) {
        setCheckmarkImage(QStringLiteral("checkmark"));
    }
}

void CustomMenuItem::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    mouseEntered();
}

void CustomMenuItem::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    mouseExited();
}

// Moving to a window (a menu opening) starts from the normal look.
void CustomMenuItem::showEvent(QShowEvent* event) {
    // The hovered look survives a show only if the flag is set and the pointer really is over the
    // entry; a flag left from an earlier opening is cleared here.
    if (!hovered_ || !underMouse()) {
        resetView();
    }
    QWidget::showEvent(event);
}

void CustomMenuItem::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the view, so it follows the entry's size here. The buttons keep their
    // places, and extra width stays empty on the right.
    view->setGeometry(rect());
}

} // namespace quantelo
