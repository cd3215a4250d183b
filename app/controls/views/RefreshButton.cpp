#include "controls/views/RefreshButton.h"

#include "theme/Colors.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quantelo {
namespace {

constexpr double kRefreshLineWidth = 1;
constexpr double kRefreshCornerRadius = 3;
constexpr int kRefreshTickMs = 1000;

} // namespace

RefreshButton::RefreshButton(QWidget* parent) : QWidget(parent) { RefreshButton::setupView(); }

// The timer is a child: it goes with the button.
RefreshButton::~RefreshButton() = default;

void RefreshButton::setupView() { setWindowOpacity(0.8); }

void RefreshButton::startTimer() {
    delete timer_.data();
    timer_ = new QTimer(this);
    timer_->setInterval(kRefreshTickMs);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_.data(), &QTimer::timeout, this, &RefreshButton::countdownTick);
    timer_->start();
}

void RefreshButton::countdownTick() {
    if (value_ >= timeInterval) {
        value_ = 0;
        callRefresh();
    } else {
        value_ += 1;
    }
    update();
}

void RefreshButton::callRefresh() {
    if (RefreshButtonDelegate* delegate = refreshDelegate_.get()) {
        delegate->refresh();
    }
}

void RefreshButton::mousePressEvent(QMouseEvent* /*event*/) {
    pushed_ = true;
    value_ = 0;
    update();
    callRefresh();
}

void RefreshButton::mouseReleaseEvent(QMouseEvent* /*event*/) {
    pushed_ = false;
    update();
}

void RefreshButton::paintEvent(QPaintEvent* /*event*/) {
    const Colors& colors = Colors::shared();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(0.8);
    const double inset = kRefreshLineWidth / 2;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRefreshCornerRadius,
                           kRefreshCornerRadius);
    painter.fillPath(outline,
                     pushed_ ? colors.oeRefreshButonStrokeColor() : colors.oeRefreshButonBackgroundColor());
    painter.strokePath(outline, QPen(colors.oeRefreshButonStrokeColor(), kRefreshLineWidth));

    // The countdown: a circle of side `size`, centred, filled clockwise from
    // the top in proportion to the count.
    const QRectF dial(std::round((width() - size) / 2), std::round((height() - size) / 2), size, size);
    const QColor tint(0, 122, 255);
    painter.setPen(QPen(tint, kRefreshLineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(dial.adjusted(1, 1, -1, -1));
    if (timeInterval > 0 && value_ > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawPie(dial.adjusted(2, 2, -2, -2), 90 * 16,
                        -int(std::lround(360 * 16 * value_ / timeInterval)));
    }
}

} // namespace quantelo
