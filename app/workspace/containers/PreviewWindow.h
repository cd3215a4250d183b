#pragma once

// The floating window that carries a panel while the user drags it to a tab
// container's docking targets. While shown it follows the pointer: each move
// centres it under the pointer, keeps the pointer's place on the screen in
// mouseLocation and posts "didMoveNotification" (the containers decide
// whether the pointer is over them); releasing the left button (a carry
// without a held button: clicking) posts "shouldAttachWindowNotification"
// with the panel and resets; both on the centre it is handed. Main thread
// only; one for the process.

#include "platform/NotificationCenter.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace quantelo {

class BaseViewController;

class PreviewWindow : public QWidget {
public:
    static constexpr const char* didMoveNotification = "didMoveNotification";
    static constexpr const char* didShowNotification = "didShowNotification";
    static constexpr const char* shouldAttachWindowNotification = "shouldAttachWindowNotification";

    static PreviewWindow& shared();

    // The panel being carried.
    std::unique_ptr<BaseViewController> tabViewController;
    bool isShown = false;
    // The left button is held: its release drops the panel.
    bool needKeepMouse = false;
    QRect contentRect;
    // The pointer's last place, in screen coordinates.
    QPoint mouseLocation;

    // Carries the panel from the pointer's place, with the left button held;
    // posts "didShowNotification". Its notifications go on `center`, that of
    // the containers it is carried over (OpenPanels::notifications).
    void present(std::unique_ptr<BaseViewController> panel, const QPoint& globalPoint,
                 std::shared_ptr<NotificationCenter> center);
    // Carries the panel from the pointer's place without a held button (a
    // panel window asking to be attached): the preview follows the pointer
    // and the panel drops where the user clicks; posts "didShowNotification".
    void carry(std::unique_ptr<BaseViewController> panel, const QPoint& globalPoint,
               std::shared_ptr<NotificationCenter> center);
    // One move of the pointer; the button's state decides between following
    // and dropping.
    void track(const QPoint& globalPoint, bool leftButtonDown);
    // Escape: the carry ends without a target; the panel opens in a window of
    // its own at the pointer ("closeAllNotification" first, so every docking
    // overlay goes), and nothing is lost.
    void cancel();
    // Hidden, empty and no longer following the pointer.
    void reset();

    // The panel handed over with a drop ("shouldAttachWindowNotification"):
    // whoever places it takes it.
    std::unique_ptr<BaseViewController> takeDroppedPanel();
    // Hands a taken panel back, for the one it was dropped to.
    void keepDroppedPanel(std::unique_ptr<BaseViewController> panel) { dropped_ = std::move(panel); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PreviewWindow();
    void start(std::unique_ptr<BaseViewController> panel, const QPoint& globalPoint, bool keepMouse,
               std::shared_ptr<NotificationCenter> center);
    // Hands the panel over with "shouldAttachWindowNotification" and resets.
    void drop();
    // Reads the pointer: widgets report no moves without a held button unless
    // they track the mouse, so the preview follows the pointer itself.
    void followPointer();
    // Posts on the centre of the containers the panel is carried over.
    void post(const Notification& notification) const;

    // The centre given with the panel carried last.
    std::shared_ptr<NotificationCenter> center_;
    // The panel dropped last, until someone takes it.
    std::unique_ptr<BaseViewController> dropped_;
    QPixmap picture_;
    bool monitoring_ = false;
    QTimer* follow_ = nullptr;
};

} // namespace quantelo
