#pragma once

#include "controls/WeakDelegate.h"
#include "controls/views/ColoredView.h"
#include "platform/NotificationCenter.h"

namespace quantelo {

class WidgetElementView;

// Told of a widget dropped on a slot, with the dragged widget's key.
class WidgetElementViewDelegate {
public:
    virtual ~WidgetElementViewDelegate() = default;
    virtual void widgetElementDropped(WidgetElementView& view, const QString& key) = 0;
};

// One widget slot of the main tool bar. While a widget is dragged from the
// list of available widgets ("toolbarWidgetStartDragging" to
// "toolbarWidgetEndDragging") its content hides and it shows a framed plus
// sign, lit while the drag is over it; a drop hands the widget's key to the
// delegate. Main thread only.
class WidgetElementView : public ColoredView {
    Q_OBJECT
public:
    // The drag's MIME type; its data is the widget's key.
    static constexpr const char* kPasteboardType = "com.quantelo.pastboard.widget";
    static constexpr const char* kStartDraggingNotification = "toolbarWidgetStartDragging";
    static constexpr const char* kEndDraggingNotification = "toolbarWidgetEndDragging";

    explicit WidgetElementView(QWidget* parent = nullptr);

    // The centre the toolbar's drag notifications come on; none: the slot
    // never enters its dragging look.
    void setNotifications(const std::shared_ptr<NotificationCenter>& center);

    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }

    bool isHovered = false;
    bool startedDragging = false;
    // Half the length of each arm of the plus sign.
    double plusSize = 7.0;

    void startDragging();
    void endDragging();

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    WeakDelegate<WidgetElementViewDelegate> delegate_;
    ObserverRegistration startObserver_;
    ObserverRegistration endObserver_;
};

} // namespace quantelo
