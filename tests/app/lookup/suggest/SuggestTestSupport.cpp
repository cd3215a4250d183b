/*
 * Puts a suggestion field and a second edit into one shown, active window and records the calls
 * that reach the field's hooks. Commit and cancel are logged and then passed on to the base view,
 * while a search is logged and answered at once with the rows the test has set. Focus changes
 * drain the event queue before the field's own focus flag is checked.
 */
#include "SuggestTestSupport.h"

#include "../LookupTestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace quantelo::test {

void RecordingField::search(const QString& text) {
    log_.searches.push_back(text);
    log_.searchMoments.push_back(log_.clock.isValid() ? log_.clock.elapsed() : -1);
    showIntellisense(answers);
}

void RecordingField::commitInput() {
    ++log_.commits;
    // Read before the base commit runs, so the log keeps the selection as it stood when the commit
    // arrived.
    log_.committed = intellisencePanel ? intellisencePanel->selectedObject() : nullptr;
    IntellisenseView::commitInput();
}

void RecordingField::cancelIntellisense() {
    ++log_.cancels;
    IntellisenseView::cancelIntellisense();
}

SuggestWindow::SuggestWindow() {
    lookupApplication();
    QCursor::setPos(5, 5);
    window = std::make_unique<QWidget>();
    window->setGeometry(300, 300, 420, 240);
    field = new RecordingField(log, window.get());
    field->setGeometry(20, 20, 260, 24);
    other = new QLineEdit(window.get());
    other->setGeometry(20, 120, 200, 24);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    focusField();
}

// Members are destroyed in reverse order, so the window and its child field go before the log the
// field refers to.
SuggestWindow::~SuggestWindow() = default;

void SuggestWindow::focusField() {
    field->textEdit->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(field->isInFocuse);
}

void SuggestWindow::focusOther() {
    other->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_FALSE(field->isInFocuse);
}

std::vector<IntellisenseObjectPtr> plainRows(int count, const QString& prefix) {
    std::vector<IntellisenseObjectPtr> rows;
    for (int i = 1; i <= count; ++i) {
        rows.push_back(std::make_shared<IntellisenseObject>(std::int64_t{i}, prefix + QString::number(i)));
    }
    return rows;
}

QImage windowWithPopups(QWidget& window, const std::vector<QWidget*>& popups) {
    const QImage base = window.grab().toImage();
    QRect area(QPoint(0, 0), base.size());
    for (QWidget* popup : popups) {
        if (popup != nullptr && popup->isVisible()) {
            // Popup positions become relative to the window: one starting 10 pixels left of it
            // moves the area's left edge to -10, and the base is then drawn at x = 10.
            area = area.united(QRect(popup->pos() - window.pos(), popup->size()));
        }
    }
    QImage picture(area.size(), QImage::Format_ARGB32);
    picture.fill(QColor(236, 236, 236));
    QPainter painter(&picture);
    painter.drawImage(-area.topLeft(), base);
    for (QWidget* popup : popups) {
        if (popup != nullptr && popup->isVisible()) {
            painter.drawImage(popup->pos() - window.pos() - area.topLeft(), popup->grab().toImage());
        }
    }
    painter.end();
    return picture;
}

} // namespace quantelo::test
