/*
 * Keeps a tile's icon and title apart from its view, so they can be set before or after the view
 * exists. Each setter stores its value and tries to show it; viewDidLoad shows both again.
 */
#include "controls/views/MenuCollectionViewItem.h"

#include "controls/views/ImageUtils.h"
#include "platform/QueueAffinity.h"

#include <QLabel>
#include <QPixmap>

namespace quantelo {

MenuCollectionViewItem::MenuCollectionViewItem(QObject* parent) : QObject(parent) {}

void MenuCollectionViewItem::setView(QWidget* view) {
    assertOnMainThread();
    // Only remembers the view, through a guarded pointer: stored values appear on it at
    // viewDidLoad or the next setter call.
    view_ = view;
}

void MenuCollectionViewItem::viewDidLoad() {
    if (view_) {
        view_->setAutoFillBackground(false);
        view_->setAttribute(Qt::WA_TranslucentBackground);
    }
    applyImage();
    applyTitle();
}

void MenuCollectionViewItem::setImageValue(std::optional<QImage> image) {
    imageValue_ = std::move(image);
    applyImage();
}

void MenuCollectionViewItem::setTitleValue(std::optional<QString> title) {
    titleValue_ = std::move(title);
    applyTitle();
}

void MenuCollectionViewItem::applyImage() {
    MenuCellView* cell = menuCellView();
    if (!cell || !cell->itemImageView) {
        return;
    }
    if (imageValue_ && !imageValue_->isNull()) {
        cell->itemImageView->setPixmap(QPixmap::fromImage(tintedImage(*imageValue_, Qt::white)));
    } else {
        // A missing or null image removes the old icon, so a reused tile does not keep it.
        cell->itemImageView->clear();
    }
}

void MenuCollectionViewItem::applyTitle() {
    MenuCellView* cell = menuCellView();
    if (!cell || !cell->itemTitle) {
        return;
    }
    cell->itemTitle->setText(titleValue_.value_or(QString()));
}

} // namespace quantelo
