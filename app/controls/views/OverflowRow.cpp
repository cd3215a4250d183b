#include "controls/views/OverflowRow.h"

#include "controls/views/ImageUtils.h"
#include "controls/views/TransientPopover.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"

#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quantelo {

OverflowRow::OverflowRow(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("overflowRow"));
    button_ = new QToolButton(this);
    button_->setObjectName(QStringLiteral("overflowRowButton"));
    // The toolbars' double arrow, in the theme's grey text colour after
    // every switch of the theme; its text form where the image is missing.
    const QImage doubleArrow = namedImage(QStringLiteral("doubleArrow"));
    if (doubleArrow.isNull()) {
        button_->setText(QStringLiteral("\u00BB"));
    } else {
        button_->setIconSize(QSize(12, 12));
    }
    const auto tintArrow = [button = button_, doubleArrow] {
        if (!doubleArrow.isNull()) {
            QImage glyph = tintedImage(doubleArrow, Colors::shared().grayTextColor());
            glyph.setDevicePixelRatio(2);
            button->setIcon(QIcon(QPixmap::fromImage(glyph)));
        }
    };
    tintArrow();
    ThemeFollower::follow(*button_, tintArrow);
    ThemeFollower::keepColor(*button_, QPalette::ButtonText, ColorEntry::grayTextColor);
    button_->setAutoRaise(true);
    button_->setFixedSize(buttonSide, buttonSide);
    button_->hide();
    connect(button_, &QToolButton::clicked, this, [this] { toggleOverflow(); });
}

OverflowRow::~OverflowRow() {
    // The popover goes first, handing its views back to be freed here.
    if (popover_) {
        takeBack();
        delete popover_.data();
    }
}

void OverflowRow::addView(QWidget* view) {
    view->setParent(this);
    items_.push_back({view, true});
    view->show();
    updateGeometry();
    relayout();
}

void OverflowRow::addStretch() { stretchAt_ = items_.size(); }

void OverflowRow::setViewShown(QWidget* view, bool shown) {
    for (Item& item : items_) {
        if (item.view == view && item.wanted != shown) {
            item.wanted = shown;
            if (popover_ && view->parentWidget() != this) {
                // Held by the open popover: its layout shows it or not.
                view->setVisible(shown);
            }
            updateGeometry();
            relayout();
            return;
        }
    }
}

bool OverflowRow::isViewShown(const QWidget* view) const {
    return std::any_of(items_.begin(), items_.end(),
                       [view](const Item& item) { return item.view == view && item.wanted; });
}

QSize OverflowRow::sizeHint() const {
    int width = 0;
    int height = buttonSide;
    for (const Item& item : items_) {
        if (item.view && item.wanted) {
            const QSize size = item.view->size();
            width += (width > 0 ? spacing : 0) + size.width();
            height = std::max(height, size.height());
        }
    }
    return {width, height};
}

// The overflow button alone: the row never holds its window wider.
QSize OverflowRow::minimumSizeHint() const { return {buttonSide, buttonSide}; }

void OverflowRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    laidOut_ = true;
    // What the popover holds was chosen for the old width.
    if (popover_) {
        popover_->close();
    }
    relayout();
}

void OverflowRow::relayout() {
    if (popover_) {
        return;
    }
    std::vector<QWidget*> wanted;
    // The wanted views before the stretch, and the width of those from it on.
    std::size_t leading = 0;
    int trailing = 0;
    int full = 0;
    for (std::size_t at = 0; at < items_.size(); ++at) {
        const Item& item = items_[at];
        if (item.view && item.wanted) {
            wanted.push_back(item.view);
            full += (full > 0 ? spacing : 0) + item.view->width();
            if (at < stretchAt_) {
                ++leading;
            } else {
                trailing += item.view->width() + spacing;
            }
        } else if (item.view) {
            item.view->hide();
        }
    }
    overflowed_.clear();
    if (!laidOut_) {
        for (QWidget* view : wanted) {
            view->show();
        }
        return;
    }
    const bool fits = full <= width();
    const int right = fits ? width() : width() - buttonSide - spacing;
    int x = 0;
    std::size_t placed = 0;
    for (QWidget* view : wanted) {
        if (fits && placed++ == leading && trailing > 0) {
            x = width() - trailing + spacing;
        }
        // Once one does not fit, the rest follow it, keeping their order.
        if (overflowed_.empty() && x + view->width() <= right) {
            view->move(x, (height() - view->height()) / 2);
            view->show();
            x += view->width() + spacing;
        } else {
            view->hide();
            overflowed_.push_back(view);
        }
    }
    button_->move(width() - buttonSide, (height() - buttonSide) / 2);
    button_->setVisible(!overflowed_.empty());
    button_->raise();
}

void OverflowRow::toggleOverflow() {
    if (popover_) {
        popover_->close();
        return;
    }
    if (overflowed_.empty()) {
        return;
    }
    auto* content = new QWidget();
    content->setObjectName(QStringLiteral("overflowRowContent"));
    // The theme's window colours: the borrowed fields are drawn for them.
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
    palette.setColor(QPalette::WindowText, Colors::shared().textFieldTextColor());
    content->setPalette(palette);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    for (QWidget* view : overflowed_) {
        view->setParent(content);
        column->addWidget(view, 0, Qt::AlignLeft);
        view->show();
    }
    auto* popover = new TransientPopover(content, this);
    popover->setObjectName(QStringLiteral("overflowRowPopover"));
    connect(popover, &TransientPopover::closed, this, [this] { takeBack(); });
    popover_ = popover;
    popover->showRelativeTo(*this, button_->geometry(), PopoverEdge::maxY);
}

// The popover's views back in the row, before the popover is freed.
void OverflowRow::takeBack() {
    for (const Item& item : items_) {
        if (item.view && item.view->parentWidget() != this) {
            item.view->hide();
            item.view->setParent(this);
        }
    }
    popover_ = nullptr;
    relayout();
}

} // namespace quantelo
