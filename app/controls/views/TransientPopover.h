#pragma once

#include "controls/views/InfoPopoverViewController.h"

#include <QFrame>
#include <QPointer>
#include <QRect>

namespace quantelo {

// A transient popover: a frameless pop-up window holding one view, shown
// beside a rectangle of an anchor view at one of its edges (flipped to the
// other side when the screen has no room). A press outside it closes it, as
// the window system closes its pop-ups, and so does close(). It owns its
// content and deletes itself once closed, after telling `closed`. Escape
// closes it too while it is the pop-up on top. Main thread only.
class TransientPopover : public QFrame {
    Q_OBJECT
public:
    // Takes the content (which may be null: an empty popover).
    explicit TransientPopover(QWidget* content, QWidget* parent = nullptr);
    ~TransientPopover() override;

    QWidget* content() const { return content_; }
    bool isShown() const { return isVisible(); }

    // The popover's frame beside `rect` (in the anchor's coordinates) at the
    // edge, in global coordinates, for a popover of `size`.
    static QRect placement(const QWidget& anchor, const QRect& rect, PopoverEdge edge, const QSize& size);
    void showRelativeTo(QWidget& anchor, const QRect& rect, PopoverEdge edge);

Q_SIGNALS:
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // While it is the pop-up on top, Escape closes it wherever the key is
    // headed (a control inside that was clicked may not hold the keys).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> content_;
    bool closedOnce_ = false;
};

} // namespace quantelo
