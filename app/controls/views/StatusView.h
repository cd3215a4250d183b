#pragma once

#include <QColor>
#include <QWidget>

#include <cstdint>

class QPainter;

namespace quantelo {

// The four connection states a lamp shows.
enum class StatusViewStyle : std::uint8_t { connected, received, disconnected, reconnecting };

// A tiny status lamp: the rectangle it is asked to draw, slightly rounded, in
// the colour of its state. Main thread only.
class StatusView : public QWidget {
    Q_OBJECT
public:
    explicit StatusView(QWidget* parent = nullptr);

    StatusViewStyle style = StatusViewStyle::connected;
    QColor connectedColor{65, 133, 222};
    QColor receivedColor{95, 170, 233};
    QColor disconnectedColor{255, 3, 8};
    QColor reconnectingColor{187, 187, 187};
    // Kept for the owner; the lamp does not read it.
    bool needFlash = true;

    // The colour of the current state.
    QColor currentColor() const;
    // Square corners for a rectangle 3 points wide or high or less, else 1.5.
    static double cornerRadius(const QRectF& rect);
    // Fills the rectangle as the lamp.
    void drawLamp(QPainter& painter, const QRectF& rect) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quantelo
