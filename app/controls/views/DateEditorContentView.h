#pragma once

#include <QPainterPath>
#include <QWidget>

namespace quantelo {

// The background of the date editor popover: a panel with corners of radius
// 5 and a notch of notchX × notchY cut out of its top right, filled with the
// system's control background. The outline is computed with y growing
// upwards from the bottom edge, as designed, and drawn flipped. Main thread
// only.
class DateEditorContentView : public QWidget {
    Q_OBJECT
public:
    explicit DateEditorContentView(QWidget* parent = nullptr);

    double notchX = 0;
    double notchY = 0;

    // The outline in widget coordinates (y down).
    QPainterPath contentPath() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quantelo
