#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

namespace quantelo {

// The login window: borderless, transparent and movable by its background. It
// can take keys and become the active window. Main thread only.
class LoginWindow : public QWidget {
    Q_OBJECT
public:
    explicit LoginWindow(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where the drag began, relative to the window's corner.
    std::optional<QPoint> dragOffset_;
};

} // namespace quantelo
