#pragma once

#include "controls/WeakDelegate.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quantelo {

// Asked to refresh by a RefreshButton.
class RefreshButtonDelegate {
public:
    virtual ~RefreshButtonDelegate() = default;
    virtual void refresh() = 0;
};

// A small rounded button with a circular countdown. Once started it counts one
// step a second up to timeInterval, and the next step refreshes and starts
// over (a refresh every 31 seconds); a press refreshes at once and restarts
// the count without moving the timer's phase. Main thread only.
class RefreshButton : public QWidget {
    Q_OBJECT
public:
    explicit RefreshButton(QWidget* parent = nullptr);
    ~RefreshButton() override;

    // `delegate` must implement RefreshButtonDelegate; nullptr unsets it.
    void setRefreshDelegate(QObject* delegate) { refreshDelegate_.reset(delegate); }

    bool pushed() const { return pushed_; }
    double size = 16;
    double timeInterval = 30;
    double progressValue() const { return value_; }

    // Drops any running timer and starts a new 1-second one.
    virtual void startTimer();
    QTimer* timer() const { return timer_; }
    // One step of the countdown (what the timer runs each second).
    void countdownTick();

protected:
    virtual void setupView();
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void callRefresh();

    WeakDelegate<RefreshButtonDelegate> refreshDelegate_;
    bool pushed_ = false;
    double value_ = 0;
    QPointer<QTimer> timer_;
};

} // namespace quantelo
