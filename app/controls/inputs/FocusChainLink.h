#pragma once

#include "controls/inputs/FocusNotification.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace quantelo {

// Gives a plain widget that stands in a focus chain (the list of a form row's
// pop-up) the styled controls' Tab convention: while it has a centre, Tab
// pressed in it moves nothing (Qt's own Tab order is skipped), and Tab
// released in it posts "focusNextView" with nextView, or with the widget and
// the user info {"": "self"}. Without a centre the keys go on as Qt sends
// them. A child of its widget, made on first use. Main thread only.
class FocusChainLink : public QObject {
    Q_OBJECT
public:
    // The view's link, made on the first call.
    static FocusChainLink& of(QWidget& view);
    // The view's link if one was made; nullptr otherwise.
    static FocusChainLink* find(const QWidget* view);

    QWidget* nextView() const { return nextView_; }
    void setNextView(QWidget* view) { nextView_ = view; }
    void setNotifications(std::shared_ptr<NotificationCenter> center) {
        focusNotifications_.setCenter(std::move(center));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusChainLink(QWidget& view);

    QWidget* view_;
    QPointer<QWidget> nextView_;
    FocusNotifications focusNotifications_;
};

} // namespace quantelo
