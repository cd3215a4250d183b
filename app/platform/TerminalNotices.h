#pragma once

#include "platform/SystemNotifications.h"

#include <QFrame>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QMouseEvent;

namespace quantelo {

// One notice of the terminal's own: a small frameless window with the
// notice's title and texts that takes no focus and blocks no window. A
// click on it hands back its entries and closes it.
class TerminalNotice final : public QFrame {
    Q_OBJECT
public:
    explicit TerminalNotice(const SystemNotice& notice);

    // Runs on a click of the left button on the notice.
    std::function<void()> clicked;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The terminal's own notification centre, for a desktop whose notification
// service does not answer: each notice shows at the bottom right of the
// screen, the newest at the bottom and the earlier ones above it, at most
// kMostShown at a time, and closes by itself after kShownFor. A click on a
// notice activates it (the centre's activation handler gets its entries)
// and closes it. Main thread only.
class TerminalNotices final : public QObject, public SystemNotifications {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kShownFor{10000};
    static constexpr int kMostShown = 4;

    explicit TerminalNotices(QObject* parent = nullptr);
    ~TerminalNotices() override;

    void schedule(const SystemNotice& notice) override;
    // The notices shown, oldest first.
    std::vector<TerminalNotice*> shown() const;

private:
    void close(TerminalNotice* notice);
    void place();

    std::vector<QPointer<TerminalNotice>> shown_;
};

} // namespace quantelo
