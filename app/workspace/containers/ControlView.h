#pragma once

// The docking overlay of a tab container: five targets (up, right, bottom,
// left and full screen, in a cross at the centre) on which the user places a
// panel, the shape of the area the panel would take, and above the cross a
// line telling the user what it waits for. A click places the pending panel
// through the delegate; a preview dragged over the overlay highlights the
// target under it. Escape, or a press on a tab, gives up the pending panel.
// Hidden while idle. Main thread only.

#include "workspace/containers/WindowEdge.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

class QLabel;

#include <array>
#include <memory>
#include <vector>

namespace quantelo {

class BaseViewController;
class ControlViewDelegate;
class FilledView;

class ControlView : public QWidget {
public:
    static constexpr int targetSize = 36;
    static constexpr int targetSpacing = 6;
    // The side targets need this much room across their direction.
    static constexpr int minimumSplitSide = 400;

    // One target: its tag is its edge's raw value.
    class Target : public QAbstractButton {
    public:
        Target(WindowEdge edge, QWidget* parent);

        WindowEdge edge() const { return static_cast<WindowEdge>(tag); }
        int tag;
        bool highlighted = false;

    protected:
        void paintEvent(QPaintEvent* event) override;
    };

    explicit ControlView(QWidget* parent = nullptr);
    ~ControlView() override;

    // Not owned.
    ControlViewDelegate* delegate = nullptr;
    // The panel waiting to be placed.
    std::unique_ptr<BaseViewController> vc;
    // The targets whose hover highlights them.
    std::vector<QPointer<QWidget>> trackingsAreas;
    FilledView* subview = nullptr;
    Target* upButton = nullptr;
    Target* rightButton = nullptr;
    Target* downButton = nullptr;
    Target* leftButton = nullptr;
    Target* fullscreenButton = nullptr;
    // "Drop the panel where it should go; Esc cancels".
    QLabel* hintLabel = nullptr;

    // The targets in the order they are asked: up, right, down, left, full
    // screen.
    std::array<Target*, 5> targets() const;

    // The edge of the first enabled target containing the point (in the
    // overlay's coordinates); exit over no target.
    WindowEdge edgeAt(const QPoint& point) const;
    // Highlights the edge's target alone and answers it; none for exit.
    Target* highlightEdge(WindowEdge edge);
    void clearHighlights();

    // Hover on the five targets highlights them (replacing any tracking).
    void installTargetTracking();
    void removeTargetTracking();

    // Hands the panel and edge to the delegate's dockPanel, then tells it
    // that docking finished, and ends the tracking. A panel the delegate
    // hands back is dropped.
    void placePanel(std::unique_ptr<BaseViewController> panel, WindowEdge edge);
    // Left and right are enabled when the overlay is at least 400 points
    // wide, up and down when it is at least 400 high; full screen always.
    // Runs on every resize.
    void updateButtonsAvailability();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // While shown the overlay hears Escape wherever the focus is.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A click at the point: places the pending panel, if any, at its edge.
    void gestureAction(const QPoint& point);
    // No panel is placed and the overlay goes.
    void cancelPlacement();
    void layoutTargets();
};

} // namespace quantelo
