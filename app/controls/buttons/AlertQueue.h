#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <deque>

namespace quantelo {

class Alert;

// The message boxes that open without waiting (Alert::present), shown one at
// a time in the order they came: the next one opens as soon as the one shown
// has closed (before that one's callback runs), or, when the one shown went
// with its window, at the event loop's next turn. A box equal to one shown or waiting (the
// same kind, that is its object name, and the same message) is not queued
// again. A window or panel of the application activated while a box is open
// (the main window after the logon, a panel the workspace restores or the
// user opens or clicks) does not cover it: the box is raised over it, so that
// the box waiting for its answer stays in sight; a modal window the user
// opens (Preferences) takes a notice that blocks nothing above it, where it
// can be answered. Nothing here runs an event loop of its own. Main
// thread only.
class AlertQueue : public QObject {
    Q_OBJECT
public:
    explicit AlertQueue(QObject* parent = nullptr);
    ~AlertQueue() override;

    // The application's queue: a child of the application object, made on
    // first use.
    static AlertQueue& application();

    // Queues the box to open over the presenter's window (with none, the
    // window the box's environment names, else a window of its own); false,
    // with the box deleted, when an equal box is shown or waiting.
    bool enqueue(Alert* box, QWidget* presenter);

    // The box shown, nullptr when none is.
    Alert* current() const { return current_; }
    // The boxes waiting behind it.
    std::size_t waiting() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<Alert> box;
        QPointer<QWidget> presenter;
    };

    bool isDuplicate(const Alert& box) const;
    void showNext();
    void currentEnded();
    // Follows the windows activated while a box is open.
    void watchWindows(bool watch);

    QPointer<Alert> current_;
    // The shown box's address, to recognise it in its destroyed() signal.
    const QObject* currentObject_ = nullptr;
    std::deque<Entry> waiting_;
    bool advancing_ = false;
    bool watchingWindows_ = false;
};

} // namespace quantelo
