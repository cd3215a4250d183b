/*
 * Keeps the pens and their menu samples as two lists in the same order, so that one index selects
 * in both. A click on a sample arrives in penSelected, which finds the matching pen, tells the
 * delegate and moves the selection; the button then draws the selected sample's pen over itself.
 * Width changes go to both lists, because the match compares widths.
 */
#include "properties/editors/LineStylePopUpButton.h"

#include "theme/Colors.h"

#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

namespace quantelo {

namespace {

// A pen of the style at the width: the style's lengths scaled by it.
Pen lineStylePenAt(const Pen& pen, double width) {
    // The pattern is made afresh from the style, not stretched from the old one, so repeated width
    // changes do not add up rounding errors.
    return Pen{pen.color, width, pen.dashStyle, dashPattern(pen.dashStyle, width)};
}

} // namespace

LineStylePopUpButton::LineStylePopUpButton(std::vector<Pen> pens, const QRect& frame, QWidget* parent)
    : QPushButton(parent), values_(std::move(pens)) {
    setGeometry(frame);
    lineWidth_ = values_.empty() ? 0 : values_.front().lineWidth;
    menu_ = new QMenu(this);
    // The samples are drawn in the theme's text colour: button and menu take
    // the theme's window colour under them.
    QPalette themed = palette();
    for (QPalette::ColorRole role : {QPalette::Button, QPalette::Window, QPalette::Base}) {
        themed.setColor(role, Colors::shared().windowsBackground());
    }
    themed.setColor(QPalette::ButtonText, Colors::shared().textFieldTextColor());
    setPalette(themed);
    menu_->setPalette(themed);
    setMenu(menu_);
    // Needs the geometry set above, since the samples take their width from the button: 100 wide
    // gives samples of 150.
    buildMenu();
    if (!values_.empty()) {
        selectedIndex_ = 0;
    }
}

void LineStylePopUpButton::buildMenu() {
    menu_->clear();
    samples_.clear();
    const QColor color = Colors::shared().lightBlackDarkWhiteColor();
    for (const Pen& value : values_) {
        auto* action = new QWidgetAction(menu_);
        Pen shown = value;
        shown.color = color;
        auto* sample = new PenView(shown, QRect(0, 0, width() + menuUpperSize, 20));
        sample->setFixedSize(width() + menuUpperSize, 20);
        sample->delegate = this;
        // The action takes ownership of the sample, which is why samples_ holds guarded pointers
        // that turn null when the menu drops its actions.
        action->setDefaultWidget(sample);
        menu_->addAction(action);
        samples_.emplace_back(sample);
    }
}

void LineStylePopUpButton::setLineWidth(double width) {
    lineWidth_ = width;
    for (Pen& pen : values_) {
        pen = lineStylePenAt(pen, width);
    }
    // PenView::setPen makes the white highlighted pen of the new one.
    for (const QPointer<PenView>& sample : samples_) {
        // A destroyed sample keeps its place in the list as null, so the indexes of the others do
        // not shift.
        if (sample) {
            sample->setPen(lineStylePenAt(sample->pen(), width));
        }
    }
    update();
}

void LineStylePopUpButton::selectIndex(int index) {
    selectedIndex_ = index;
    update();
}

void LineStylePopUpButton::selectDashStyle(DashStyle style) {
    const auto found = std::find_if(values_.begin(), values_.end(),
                                    [style](const Pen& pen) { return pen.dashStyle == style; });
    if (found != values_.end()) {
        selectIndex(static_cast<int>(found - values_.begin()));
    }
}

DashStyle LineStylePopUpButton::selectedDashStyle() const {
    // No selection or an index outside the list falls back to solid.
    if (selectedIndex_ && *selectedIndex_ >= 0 &&
        static_cast<std::size_t>(*selectedIndex_) < values_.size()) {
        return values_[static_cast<std::size_t>(*selectedIndex_)].dashStyle;
    }
    return DashStyle::solid;
}

std::vector<PenView*> LineStylePopUpButton::samples() const {
    std::vector<PenView*> out;
    out.reserve(samples_.size());
    for (const auto& sample : samples_) {
        out.push_back(sample.data());
    }
    return out;
}

void LineStylePopUpButton::penSelected(const Pen& pen) {
    // The menu closes even when the pen turns out to match nothing.
    if (menu_) {
        menu_->close();
    }
    // The dash lengths are not compared.
    const auto found = std::find_if(values_.begin(), values_.end(), [&pen](const Pen& value) {
        return value.color == pen.color && value.lineWidth == pen.lineWidth &&
               value.dashStyle == pen.dashStyle;
    });
    if (found == values_.end()) {
        return;
    }
    // Told before the selection moves, so during the call selectedDashStyle() still gives the
    // previous style. A delegate may call setLineWidth or selectDashStyle from here: they change
    // pens in place and leave the list's length alone, so the found position stays good.
    if (lineStyleDelegate != nullptr) {
        lineStyleDelegate->dashStylePicked(pen.dashStyle);
    }
    selectIndex(static_cast<int>(found - values_.begin()));
}

void LineStylePopUpButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    for (const QPointer<PenView>& sample : samples_) {
        if (sample) {
            sample->setFixedSize(event->size().width() + menuUpperSize, sample->height());
        }
    }
}

void LineStylePopUpButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    // A negative index turns into a huge unsigned number and is caught by the same comparison.
    if (!selectedIndex_ || static_cast<std::size_t>(*selectedIndex_) >= samples_.size()) {
        return;
    }
    const PenView* sample = samples_[static_cast<std::size_t>(*selectedIndex_)].data();
    if (sample == nullptr) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen drawn = sample->pen().qPen();
    // The pattern starts at the line's left end.
    drawn.setDashOffset(0);
    painter.setPen(drawn);
    // Halves away from zero.
    const double middle = std::round(height() / 2.0);
    // A button 100 wide and 25 high gets a line from 5 to 80 at height 13.
    painter.drawLine(QPointF(5, middle), QPointF(width() - 20, middle));
}

} // namespace quantelo
