/*
 * A frameless top-level window, dragged by its own surface: a left press stores the grab offset,
 * and moves reuse it until a release clears it.
 */
#include "login/LoginWindow.h"

#include "foundation/locale/LanguageSwitch.h"

#include <QMouseEvent>

namespace quantelo {

LoginWindow::LoginWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setWindowTitle(
        QString::fromStdString(LanguageSwitch::localizedString("MainMenu.Item.Connections", "Connections")));
    setObjectName(QStringLiteral("loginWindow"));
}

void LoginWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Pressing at (510, 320) with the window at (500, 300) stores (10, 20); moving to (610,
        // 420) then puts the window at (600, 400).
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void LoginWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragOffset_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *dragOffset_);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void LoginWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button also ends the drag, even with the left one still held.
    dragOffset_.reset();
    QWidget::mouseReleaseEvent(event);
}

} // namespace quantelo
