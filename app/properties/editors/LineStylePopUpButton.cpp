#include "properties/editors/LineStylePopUpButton.h"

#include "theme/Colors.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

namespace quantelo {

LineStylePopUpButton::LineStylePopUpButton(std::vector<Pen> pens, const QRect& frame, QWidget* parent)
    : QPushButton(parent), values_(std::move(pens)) {
    setGeometry(frame);
    lineWidth_ = values_.empty() ? 0 : values_.front().lineWidth;
    if (!values_.empty()) {
        selected_ = values_.front().dashStyle;
    }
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
    rebuildMenu();
}

void LineStylePopUpButton::setLineWidth(double width) {
    lineWidth_ = width;
    for (Pen& pen : values_) {
        pen = Pen::make(pen.color, width, pen.dashStyle);
    }
    for (std::size_t index = 0; index < samples_.size() && index < values_.size(); ++index) {
        if (samples_[index]) {
            samples_[index]->setPen(values_[index]);
        }
    }
    update();
}

void LineStylePopUpButton::selectDashStyle(DashStyle style) {
    selected_ = style;
    update();
}

std::vector<PenView*> LineStylePopUpButton::samples() const {
    std::vector<PenView*> out;
    for (const auto& sample : samples_) {
        out.push_back(sample.data());
    }
    return out;
}

void LineStylePopUpButton::penViewPicked(const Pen& pen) {
    if (menu_) {
        menu_->close();
    }
    selectDashStyle(pen.dashStyle);
    if (lineStyleDelegate != nullptr) {
        lineStyleDelegate->dashStylePicked(pen.dashStyle);
    }
}

void LineStylePopUpButton::rebuildMenu() {
    menu_->clear();
    samples_.clear();
    for (const Pen& pen : values_) {
        auto* action = new QWidgetAction(menu_);
        auto* sample = new PenView(pen, QRect(0, 0, width() + menuUpperSize, 20));
        sample->setFixedSize(width() + menuUpperSize, 20);
        sample->delegate = this;
        action->setDefaultWidget(sample);
        menu_->addAction(action);
        samples_.emplace_back(sample);
    }
}

void LineStylePopUpButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    const auto it = std::find_if(values_.begin(), values_.end(),
                                 [this](const Pen& pen) { return pen.dashStyle == selected_; });
    if (it == values_.end()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(it->qPen());
    const double middle = std::round(height() / 2.0);
    // Leaves room for the menu arrow on the right.
    painter.drawLine(QPointF(6, middle), QPointF(width() - 22, middle));
}

} // namespace quantelo
