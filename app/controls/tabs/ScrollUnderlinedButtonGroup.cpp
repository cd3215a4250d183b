/*
 * Builds a row of tab buttons inside a scroll area with an arrow at either end. setItems replaces
 * the buttons and lays them edge to edge on an inner widget, whose width sets how far the row can
 * scroll. A click comes back through the button's delegate call into select, which moves the
 * selection, tells the group's own delegate and then scrolls. The horizontal scroll bar's value is
 * the one record of the scroll position: paging, scrolling to a tab and the arrows' visibility are
 * worked out from it.
 */
#include "controls/tabs/ScrollUnderlinedButtonGroup.h"

#include "controls/buttons/ButtonHovered.h"
#include "controls/tabs/UnderlinedButton.h"
#include "controls/tabs/UnderlinedScrollView.h"
#include "controls/views/Font.h"
#include "controls/views/ImageUtils.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace quantelo {

ScrollUnderlinedButtonGroup::ScrollUnderlinedButtonGroup(QWidget* parent)
    : QWidget(parent), font(Font::underlinedButtonGroup()), textColot(Colors::shared().textFieldTextColor()),
      activeTextColor(Colors::shared().selectedUnderlinedViewColor()) {
    loadContent();
    ThemeFollower::follow(*this, [this] {
        if (!ownTextColors_) {
            textColot = Colors::shared().textFieldTextColor();
            activeTextColor = Colors::shared().selectedUnderlinedViewColor();
            applyTextColors();
        }
    });
}

void ScrollUnderlinedButtonGroup::setTextColors(const QColor& text, const QColor& active) {
    ownTextColors_ = true;
    textColot = text;
    activeTextColor = active;
    applyTextColors();
}

void ScrollUnderlinedButtonGroup::applyTextColors() {
    for (UnderlinedButton* button : buttons_) {
        if (button != nullptr) {
            button->setActiveTextColor(activeTextColor);
            button->setTextColot(textColot);
        }
    }
}

ScrollUnderlinedButtonGroup::~ScrollUnderlinedButtonGroup() = default;

void ScrollUnderlinedButtonGroup::loadContent() {
    scrollView_ = new UnderlinedScrollView(this);
    innerView_ = new QWidget();
    innerView_->resize(0, height());
    scrollView_->setWidget(innerView_);
    scrollView_->setAutoFillBackground(false);
    scrollView_->viewport()->setAutoFillBackground(false);
    // setWidget turns on the inner widget's background fill, so this must come after it for
    // whatever lies behind the strip to show through.
    innerView_->setAutoFillBackground(false);
    leftArrowButton_ = new ButtonHovered(this);
    rightArrowButton_ = new ButtonHovered(this);
    const QColor tint = Colors::shared().lightBlueColor();
    for (auto [button, name] : {std::pair{leftArrowButton_, QStringLiteral("leftArrow")},
                                std::pair{rightArrowButton_, QStringLiteral("rightArrow")}}) {
        button->buttonStyle = ButtonHoveredStyle::onlyImage;
        button->baseImage = namedImage(name);
        if (!button->baseImage.isNull()) {
            button->hoveredImage = tintedImage(button->baseImage, tint);
        }
        button->hide();
    }
    connect(leftArrowButton_, &QAbstractButton::clicked, this, [this] { leftButtonAction(); });
    connect(rightArrowButton_, &QAbstractButton::clicked, this, [this] { rightButtonAction(); });
    // The seen part moves: the arrows follow.
    connect(scrollView_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { updateArrows(); });
    connect(scrollView_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateArrows(); });
    layoutArrows();
}

QRect ScrollUnderlinedButtonGroup::clipBounds() const {
    const QWidget* viewport = scrollView_->viewport();
    return QRect(scrollView_->horizontalScrollBar()->value(), 0, viewport->width(), viewport->height());
}

void ScrollUnderlinedButtonGroup::placeButton(UnderlinedButton& button, int x) {
    // The width of 100 is only passing: this call sets the height, which updateWidth keeps while
    // it replaces the width with one measured from the text.
    button.setFixedSize(100, height());
    button.move(x, 0);
    button.updateWidth();
}

void ScrollUnderlinedButtonGroup::setInnerWidth(int width) {
    innerView_->setFixedSize(width, height());
    updateArrows();
}

void ScrollUnderlinedButtonGroup::setItems(const std::vector<std::shared_ptr<UnderlinedItem>>& items) {
    buttons_.clear();
    lastSelectedBtn_ = nullptr;
    // Only direct children are listed, since each one deletes its own children; listing the nested
    // ones too would delete them twice.
    qDeleteAll(innerView_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    int x = 0;
    for (const auto& item : items) {
        // The lines below read button->item() rather than item, because the button puts an empty
        // item in place of a null one. Spacing, dot and font must be set before placeButton, which
        // measures the width from them.
        auto* button = new UnderlinedButton(item, QRect(x, 0, 100, height()), innerView_);
        button->buttonOverSpace = buttonOverSpace;
        button->setPointColor(button->item()->pointColor);
        button->setLabelFont(font);
        button->setActiveTextColor(activeTextColor);
        button->setTextColot(textColot);
        button->textLbl()->setAccessibleName(QStringLiteral("UnderlinedBtn_") + button->item()->id);
        buttons_.push_back(button);
        placeButton(*button, x);
        button->show();
        x = button->geometry().right() + 1;
        button->setDelegate(this);
        if (selectedID && *selectedID == button->item()->id) {
            button->setSelected(true);
            lastSelectedBtn_ = button;
        }
    }
    setInnerWidth(x);
    // No id matched: the first tab is taken and selectedID is overwritten with its id, or with an
    // empty string when there are no items.
    if (!lastSelectedBtn_) {
        selectedID = buttons_.empty() ? QString() : buttons_.front()->item()->id;
        if (!buttons_.empty()) {
            buttons_.front()->setSelected(true);
            lastSelectedBtn_ = buttons_.front();
        }
    }
}

void ScrollUnderlinedButtonGroup::relayoutButtons() {
    int x = 0;
    for (UnderlinedButton* button : buttons_) {
        button->updateTitle();
        placeButton(*button, x);
        x = button->geometry().right() + 1;
    }
    setInnerWidth(x);
}

void ScrollUnderlinedButtonGroup::updateArrows() {
    const QRect b = clipBounds();
    leftArrowButton_->setVisible(b.x() > 0);
    // With a row of 500 and a viewport of 200 the scroll ends at 300 and rest is 299: the right
    // arrow shows up to 299 and hides at 300. A row that fits makes rest negative, which hides it
    // too.
    const double rest = innerView_->width() - scrollView_->viewport()->width() - 1.0;
    rightArrowButton_->setVisible(!(rest < b.x()));
}

void ScrollUnderlinedButtonGroup::scrollAnimated(int x) {
    if (pageAnimation_) {
        pageAnimation_->stop();
    }
    // No start value is set, so the animation starts from where the bar stands.
    auto* animation = new QPropertyAnimation(scrollView_->horizontalScrollBar(), "value", this);
    animation->setDuration(pageDurationMs);
    animation->setEndValue(x);
    pageAnimation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ScrollUnderlinedButtonGroup::leftButtonAction() {
    const QRect b = clipBounds();
    // Counted from the current position, even in the middle of an animation: at 150 with a view
    // 200 wide the target is -50, which becomes 0.
    const int target = b.x() - b.width();
    scrollAnimated(target <= 0 ? 0 : target);
}

void ScrollUnderlinedButtonGroup::rightButtonAction() {
    const QRect b = clipBounds();
    scrollAnimated(std::min(innerView_->width() - scrollView_->viewport()->width(), b.x() + b.width()));
}

void ScrollUnderlinedButtonGroup::scrollToSelected() {
    if (!lastSelectedBtn_) {
        updateArrows();
        return;
    }
    const QRect b = clipBounds();
    const QRect frame = lastSelectedBtn_->geometry();
    int x = b.x();
    const int right = frame.x() + frame.width();
    // A tab from 250 to 330 in a view of 200 at position 0 moves x to 130, which brings its right
    // edge to the view's.
    if (b.x() + b.width() < right) {
        x += right - (b.x() + b.width());
    }
    // Checked second, so a tab wider than the view ends up with its left edge at the view's left
    // edge.
    if (frame.x() < x) {
        x -= x - frame.x();
    }
    // A page animation still running would overwrite the value set below.
    if (pageAnimation_) {
        pageAnimation_->stop();
    }
    scrollView_->horizontalScrollBar()->setValue(x);
    updateArrows();
}

void ScrollUnderlinedButtonGroup::select(UnderlinedButton& button, bool scroll) {
    if (button.isSelected()) {
        return;
    }
    button.setSelected(true);
    if (lastSelectedBtn_ && lastSelectedBtn_ != &button) {
        lastSelectedBtn_->setSelected(false);
    }
    // The selection is complete before the delegate is called, so a delegate that reads selectedID
    // or lastSelectedBtn() sees the new one.
    selectedID = button.item()->id;
    lastSelectedBtn_ = &button;
    if (auto* delegate = selectionDelegate_.get()) {
        delegate->didSelectUnderlinedItem(button.item());
    }
    if (scroll) {
        scrollToSelected();
    }
}

void ScrollUnderlinedButtonGroup::underlinedButtonTouched(UnderlinedButton& button) { select(button, true); }

void ScrollUnderlinedButtonGroup::layoutArrows() {
    // The arrows sit at the ends, the strip between them.
    leftArrowButton_->setGeometry(0, 0, arrowWidth, height());
    rightArrowButton_->setGeometry(width() - arrowWidth, 0, arrowWidth, height());
    scrollView_->setGeometry(arrowWidth, 0, std::max(0, width() - 2 * arrowWidth), height());
}

void ScrollUnderlinedButtonGroup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutArrows();
    // Buttons have a fixed height, so a new height must be handed to them; a new width only
    // changes how much of the row is seen.
    if (event->oldSize().height() != event->size().height()) {
        relayoutButtons();
    }
    updateArrows();
}

} // namespace quantelo
