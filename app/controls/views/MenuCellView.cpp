/*
 * Builds an icon-over-title tile and recolours both parts as the pointer enters and leaves. The
 * hover events call the virtual highlight and unhighlight, so a subclass can change the look
 * there; both end in showIn.
 */
#include "controls/views/MenuCellView.h"

#include "controls/views/Font.h"
#include "controls/views/ImageUtils.h"
#include "platform/QueueAffinity.h"
#include "theme/Colors.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace quantelo {

MenuCellView::MenuCellView(QWidget* parent) : QWidget(parent) {
    assertOnMainThread();
    itemImageView = new QLabel(this);
    itemImageView->setAlignment(Qt::AlignCenter);
    itemTitle = new QLabel(this);
    itemTitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    itemTitle->setFont(Font::regularText());
    itemTitle->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 6, 4, 4);
    layout->setSpacing(4);
    // The stretch of 1 gives spare height to the icon, leaving the title at its own height.
    layout->addWidget(itemImageView, 1);
    layout->addWidget(itemTitle);
    setAttribute(Qt::WA_Hover);
}

void MenuCellView::showIn(const QColor& color) {
    // The labels are public guarded pointers, so each may have become null and is checked
    // separately.
    if (itemTitle) {
        QPalette palette = itemTitle->palette();
        palette.setColor(QPalette::WindowText, color);
        itemTitle->setPalette(palette);
    }
    if (itemImageView) {
        const QPixmap current = itemImageView->pixmap();
        if (current.isNull()) {
            itemImageView->clear();
        } else {
            // No untinted icon is kept: each tint starts from the picture now on the label, itself
            // the result of the last one.
            itemImageView->setPixmap(QPixmap::fromImage(tintedImage(current.toImage(), color)));
        }
    }
}

void MenuCellView::highlight() { showIn(Colors::shared().color(ColorEntry::lightBlueColor)); }

void MenuCellView::unhighlight() { showIn(Qt::white); }

void MenuCellView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    highlight();
}

void MenuCellView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    unhighlight();
}

} // namespace quantelo
