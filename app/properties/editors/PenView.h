#pragma once

#include "theme/Pen.h"

#include <QWidget>

#include <optional>

namespace quantelo {

// Told which pen the user clicked (held weakly by the view's owner).
class PenViewDelegate {
public:
    virtual ~PenViewDelegate() = default;
    virtual void penViewPicked(const Pen& pen) = 0;
};

// One pen drawn as a horizontal sample line, 5 points in from both ends,
// through the middle. While the pointer is over it the sample sits on the
// theme's selected-row colour and is drawn in white. A click tells the
// delegate. Built in code only. Main thread.
class PenView : public QWidget {
public:
    PenView(const Pen& pen, const QRect& frame, QWidget* parent = nullptr);

    PenViewDelegate* delegate = nullptr;
    const Pen& pen() const { return pen_; }
    // The pen drawn normally; its white copy follows.
    void setPen(const Pen& pen);
    const std::optional<Pen>& selectedPen() const { return selectedPen_; }
    bool isSelected() const { return isSelected_; }
    // The pointer entered (true) or left (false).
    void setSelected(bool selected);

    // The user released the mouse over the view.
    void pick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The hover state follows the pointer at once after a size change.
    void resizeEvent(QResizeEvent* event) override;

private:
    Pen pen_;
    std::optional<Pen> selectedPen_;
    bool isSelected_ = false;
};

} // namespace quantelo
