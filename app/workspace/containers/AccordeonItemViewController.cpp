/*
 * Builds an accordion section and handles clicks on its header. A click flips the section's own
 * state and arrow, then tells the owning accordion, which is where the new layout is decided.
 * Colours are left until the section is first shown and are then refreshed on each theme change.
 */
#include "workspace/containers/AccordeonItemViewController.h"

#include "controls/views/ColoredView.h"
#include "controls/views/Font.h"
#include "controls/views/ImageUtils.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"
#include "workspace/containers/AccordionDelegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

namespace quantelo {

// The collapsed flag is only stored and shown by the arrow; no height limit is set here, so a
// section created collapsed still needs setHeightConstraintActive() to shrink.
AccordeonItemViewController::AccordeonItemViewController(AccordionDelegate* owner, const QString& title,
                                                         QWidget* content, double weightValue, bool collapsed,
                                                         QWidget* parent)
    : QWidget(parent), weight(weightValue), isCollapsed(collapsed), name(title), controller(content),
      accordionDelegate(owner) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    headerView = new ColoredView(this);
    headerView->setFixedHeight(headerHeight);
    headerView->setIsBordered(true);
    headerView->setCursor(Qt::PointingHandCursor);
    headerView->installEventFilter(this);
    auto* header = new QHBoxLayout(headerView);
    header->setContentsMargins(6, 0, 6, 0);
    header->setSpacing(6);
    arrowImage = new QLabel(headerView);
    arrowImage->setFixedSize(10, 10);
    headerLabel = new QLabel(name, headerView);
    headerLabel->setFont(Font::accordionHeader());
    header->addWidget(arrowImage, 0, Qt::AlignVCenter);
    header->addWidget(headerLabel, 1, Qt::AlignVCenter);
    layout->addWidget(headerView);

    contentView = new ColoredView(this);
    auto* contentLayout = new QVBoxLayout(contentView);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    if (content != nullptr) {
        contentLayout->addWidget(content);
        // Only a starting size: content 200 high makes a section 222 high. Without content the
        // section keeps the default size.
        resize(content->size().width(), content->size().height() + headerHeight);
    }
    layout->addWidget(contentView, 1);
    updateArrowImage();
}

void AccordeonItemViewController::setHeightConstraintActive(bool active) {
    heightConstraintActive_ = active;
    // The limit is on the whole section, not on the content. As the header is fixed at 22, a
    // maximum of 22 leaves the content no room, and QWIDGETSIZE_MAX removes the limit again.
    setMaximumHeight(active ? headerHeight : QWIDGETSIZE_MAX);
}

// The flag changes before the delegate is called, so the accordion sees the new state in both the
// section and the argument. Without a delegate only the flag and the arrow change.
void AccordeonItemViewController::toggleCollapsed() {
    isCollapsed = !isCollapsed;
    updateArrowImage();
    if (accordionDelegate != nullptr) {
        accordionDelegate->setCollapsed(*this, isCollapsed, true);
    }
}

void AccordeonItemViewController::updateArrowImage() {
    // A glyph in the theme's grey text colour (its own grey read 2.8:1 on the
    // light header), tinted again at each switch of the theme.
    const QImage image = tintedImage(
        namedImage(isCollapsed ? QStringLiteral("collapserErrowUp") : QStringLiteral("collapserErrowDown")),
        Colors::shared().grayTextColor());
    arrowImage->setPixmap(QPixmap::fromImage(image));
    arrowImage->update();
}

void AccordeonItemViewController::applyColors() {
    const Colors& colors = Colors::shared();
    headerView->setBackgroundColor(colors.accordionHeaderColor());
    headerView->setBorderedColor(colors.borderColor());
    contentView->setBackgroundColor(colors.accordionContentColor());
    QPalette palette = headerLabel->palette();
    palette.setColor(QPalette::WindowText, colors.textFieldTextColor());
    headerLabel->setPalette(palette);
    updateArrowImage();
}

void AccordeonItemViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Applied at each show, since the theme may have changed before the observer below existed.
    applyColors();
    // A section can be shown many times; the flag keeps it to one registration.
    if (!observingTheme_) {
        observingTheme_ = true;
        themeObserver_ = observeColorTheme([this](const Notification&) { applyColors(); });
    }
}

bool AccordeonItemViewController::eventFilter(QObject* watched, QEvent* event) {
    // The click counts on release and only inside the header, so a press can be cancelled by
    // dragging away: a release at y = 30 falls outside the 22 high strip. Returning true ends the
    // event's handling here.
    if (watched == headerView && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
        headerView->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        toggleCollapsed();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quantelo
