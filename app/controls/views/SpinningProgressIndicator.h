#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

namespace quantelo {

// A small spinning wheel of twelve spokes that shows work in progress; hidden
// while stopped. Its colour is fixed when it is made.
class SpinningProgressIndicator : public QWidget {
    Q_OBJECT
public:
    explicit SpinningProgressIndicator(const QColor& color, QWidget* parent = nullptr);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return timer_.isActive(); }
    const QColor& color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    QTimer timer_;
    int step_ = 0;
};

} // namespace quantelo
