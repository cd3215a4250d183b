#pragma once

#include "controls/WeakDelegate.h"
#include "controls/views/InfoPopoverViewController.h"

#include <QLabel>
#include <QString>

#include <memory>

namespace quantelo {

// Told when the mouse comes over an info icon and when it leaves.
class InfoViewHoverDelegate {
public:
    virtual ~InfoViewHoverDelegate() = default;
    virtual void infoViewHoverBegan() = 0;
    virtual void infoViewHoverEnded() = 0;
};

// An info icon: while the mouse is over it a small popover shows
// infoViewText beside it at preferedEdge, and the hover delegate hears when
// the hover begins and ends. Main thread only.
class InfoView : public QLabel {
    Q_OBJECT
public:
    explicit InfoView(QWidget* parent = nullptr);
    ~InfoView() override;

    std::unique_ptr<InfoPopoverViewController> infoPopover;
    QString infoViewText;
    PopoverEdge preferedEdge = PopoverEdge::minY;

    // `delegate` must implement InfoViewHoverDelegate; nullptr unsets it.
    void setHoverDelegate(QObject* delegate) { hoverDelegate_.reset(delegate); }

    // The mouse came over the icon: an open popover is replaced.
    void mouseEntered();
    void mouseExited();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void closePopover();

    WeakDelegate<InfoViewHoverDelegate> hoverDelegate_;
};

} // namespace quantelo
