#pragma once

#include "controls/views/ColoredView.h"
#include "workspace/INotificationViewFactory.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QToolButton;

namespace quantelo {

class Chart;
class UserDefaults;

// A hint a panel lays over its content: a text, a close control and a box
// not to show it again, stored as a Boolean under its key. While the pointer
// is over it, mouse trading of the chart it lies on (its parent, when that is
// a chart) is suspended. Made by a NotificationViewFactory. Main thread only.
class NotificationView : public ColoredView {
    Q_OBJECT
public:
    // `onClose` runs once the view is closed (the factory frees its target).
    NotificationView(UserDefaults& defaults, QString key, const QString& text, QObject* target,
                     std::function<void(NotificationView&)> onClose);

    const QString& key() const { return key_; }
    QObject* target() const { return target_; }
    QCheckBox* checkButton() const { return checkButton_; }
    QLabel* textView() const { return textView_; }
    QToolButton* closeButton() const { return closeButton_; }
    // Called when the view is closed, if set.
    std::function<void()> closeBlock;
    // The chart under the view; found from the parent, settable for a host
    // that lays the view elsewhere.
    QPointer<Chart> chart;

    // Stores the box's state under the key, removes the view and gives the
    // chart its mouse trading back.
    void closeAction();
    // Pointer tracking over the view.
    void mouseEntered();
    void mouseExited();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    UserDefaults& defaults_;
    QString key_;
    QPointer<QObject> target_;
    QCheckBox* checkButton_ = nullptr;
    QLabel* textView_ = nullptr;
    QToolButton* closeButton_ = nullptr;
    std::function<void(NotificationView&)> onClose_;
    bool mouseEnteredTradingState_ = false;
    bool pointerInside_ = false;
    bool closed_ = false;
};

// The run's maker of hints: at most one open hint per target, none for a key
// the user ticked. The targets hints were made for are its own (not the
// process's), so that each run's root and each test start empty.
class NotificationViewFactory final : public INotificationViewFactory {
public:
    explicit NotificationViewFactory(UserDefaults& defaults);

    std::unique_ptr<QWidget> makeNotificationView(const QString& key, const QString& text,
                                                  QObject* target) override;
    std::unique_ptr<NotificationView> makeView(const QString& key, const QString& text, QObject* target);

    std::size_t shownTargetCount() const { return shownTargets_->size(); }

private:
    UserDefaults& defaults_;
    // Weak: a target that went away leaves an empty entry, which matches only
    // a null target. Shared with the views so that a view outliving the
    // factory frees nothing.
    std::shared_ptr<std::vector<QPointer<QObject>>> shownTargets_;
};

} // namespace quantelo
