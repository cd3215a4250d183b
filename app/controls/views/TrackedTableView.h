#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTableView>

namespace quantelo {

// A table view that shows its own cursor over its rows (the settings tables
// use it). Main thread only.
class TrackedTableView : public QTableView {
    Q_OBJECT
public:
    explicit TrackedTableView(QWidget* parent = nullptr);

    bool canChangeCursor() const { return canChangeCursor_; }
    // Every set, also of the same value, refreshes the cursor.
    void setCanChangeCursor(bool can);
    QImage contentCursorImage;
    QPoint contentCursorHotSpot{0, 0};

    // From the origin: the view's width and the summed heights of the rows
    // (none without a model), in whole points.
    QRect contentRect() const;
    // The row cursor where the pointer is over the rows while it may change
    // and has an image; the view's own cursor elsewhere.
    void resetCursorRects();
    // Whether the row cursor is shown now.
    bool showsContentCursor() const { return showsContentCursor_; }

protected:
    bool viewportEvent(QEvent* event) override;

private:
    bool canChangeCursor_ = false;
    bool showsContentCursor_ = false;
};

} // namespace quantelo
