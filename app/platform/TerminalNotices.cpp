/*
 * Shows notices as small windows of the application's own, stacked in the bottom right corner of
 * the primary screen. Scheduling makes room, creates the window, arms its timer and lays out the
 * stack; a click or the timer leads to the same close step, which drops the entry and lays out the
 * rest again. The windows delete themselves on closing, so the stack holds guarded pointers that
 * turn null, and the code that walks it allows for null entries.
 */
#include "platform/TerminalNotices.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace quantelo {

namespace {

constexpr int kNoticeWidth = 320;
constexpr int kScreenMargin = 12;
constexpr int kGap = 8;

QLabel* noticeLine(const QString& text, QWidget* parent, bool bold) {
    auto* label = new QLabel(text, parent);
    // Wrapping makes the height depend on the width, which is why the constructor fixes the width
    // before it asks for the height.
    label->setWordWrap(true);
    // Plain text shows markup characters as they are, so the texts need no escaping here.
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

} // namespace

TerminalNotice::TerminalNotice(const SystemNotice& notice)
    : QFrame(nullptr,
             Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("terminalNotice"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing is enough to free the window, which has no parent to do it. The deletion is
    // deferred, so the object outlasts the close call itself.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    // The colours of the terminal's tool tips, which follow its theme.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(12, 10, 12, 10);
    lines->setSpacing(4);
    lines->addWidget(noticeLine(notice.title, this, true));
    if (notice.subtitle && !notice.subtitle->isEmpty()) {
        lines->addWidget(noticeLine(*notice.subtitle, this, false));
    }
    if (notice.informativeText && !notice.informativeText->isEmpty()) {
        lines->addWidget(noticeLine(*notice.informativeText, this, false));
    }
    setAccessibleName(notice.title);
    // As high as its wrapped lines at its width.
    setFixedWidth(kNoticeWidth);
    // Brings the layout up to date with the lines just added before its height is read.
    lines->activate();
    setFixedHeight(lines->hasHeightForWidth() ? lines->totalHeightForWidth(kNoticeWidth)
                                              : lines->totalSizeHint().height());
}

void TerminalNotice::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // A press keeps the mouse on the notice, so the release can arrive from outside it: dragging
    // off before letting go cancels the click.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        return;
    }
    // The handler may end the notice's life: it runs last.
    const std::function<void()> run = clicked;
    // The copy keeps the captured entries alive even if the call frees the notice and its own
    // function.
    if (run) {
        run();
    }
}

TerminalNotices::TerminalNotices(QObject* parent) : QObject(parent) {}

TerminalNotices::~TerminalNotices() {
    std::vector<QPointer<TerminalNotice>> shown;
    // The member is emptied first, so nothing run by the deletions finds a notice that is half
    // gone. Entries already null are harmless to delete.
    shown.swap(shown_);
    for (const QPointer<TerminalNotice>& notice : shown) {
        delete notice.data();
    }
}

void TerminalNotices::schedule(const SystemNotice& notice) {
    // Entries of freed notices go first, so that the count below is of living ones.
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(),
                                [](const QPointer<TerminalNotice>& held) { return !held; }),
                 shown_.end());
    // The oldest gives way to a notice beyond the most shown.
    while (!shown_.empty() && static_cast<int>(shown_.size()) >= kMostShown) {
        // Each call removes the front entry, so the loop ends: with four shown, one closes, three
        // stay and the new one makes four again.
        close(shown_.front());
    }
    auto* shown = new TerminalNotice(notice);
    const QPointer<TerminalNotice> held(shown);
    shown->clicked = [this, held, userInfo = notice.userInfo] {
        // Closed before the handler runs, so a notice scheduled from the handler finds this place
        // already free.
        close(held);
        activated(userInfo);
    };
    // A notice closed otherwise (its time, the window manager) leaves the
    // stack too: once it is gone, since while it is being destroyed the
    // stack still holds it.
    connect(
        shown, &QObject::destroyed, this, [this] { place(); }, Qt::QueuedConnection);
    // The notice is the timer's context: if it is freed earlier, the timer's call is dropped with
    // it.
    QTimer::singleShot(kShownFor, shown, [this, held] { close(held); });
    shown_.push_back(held);
    // Placed before it shows, so that it opens in its corner.
    place();
    shown->show();
    // Shown, it has its final height.
    place();
}

std::vector<TerminalNotice*> TerminalNotices::shown() const {
    std::vector<TerminalNotice*> notices;
    for (const QPointer<TerminalNotice>& notice : shown_) {
        if (notice) {
            notices.push_back(notice.data());
        }
    }
    return notices;
}

void TerminalNotices::close(TerminalNotice* notice) {
    // The entry leaves the stack before the window closes, so the layout below already closes the
    // gap. A null notice only clears out freed entries.
    shown_.erase(std::remove_if(shown_.begin(), shown_.end(),
                                [notice](const QPointer<TerminalNotice>& held) {
                                    return !held || held.data() == notice;
                                }),
                 shown_.end());
    if (notice) {
        notice->close();
    }
    place();
}

void TerminalNotices::place() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->availableGeometry();
    // For an available area of 1920 by 1040 at the origin this is 1039 - 12 = 1027. A newest
    // notice 60 high goes to x 1587, y 967; the next one's bottom is 1027 - 68 = 959, which leaves
    // 8 pixels between them.
    int bottom = area.bottom() - kScreenMargin;
    // The newest at the bottom, the earlier ones above it.
    for (auto held = shown_.rbegin(); held != shown_.rend(); ++held) {
        // A freed notice takes no space, so the ones above it move down.
        if (!*held) {
            continue;
        }
        TerminalNotice& notice = **held;
        notice.move(area.right() - kScreenMargin - notice.width(), bottom - notice.height());
        bottom -= notice.height() + kGap;
    }
}

} // namespace quantelo
