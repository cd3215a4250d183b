// Message boxes that open without waiting: window-modal over their window,
// one at a time in the order they came, an equal one not twice, and never an
// event loop of their own.

#include "controls/buttons/AlertQueue.h"
#include "controls/buttons/Alert.h"
#include "platform/NotificationCenter.h"

#include "support/TestApplication.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

class AlertQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::testApplication();
        owned = std::make_unique<QWidget>();
        owned->resize(400, 300);
        owned->show();
        // Any event loop a box ran would show here, at its depth.
        QObject::connect(&depthProbe, &QTimer::timeout, [this] {
            deepestLoop = std::max(deepestLoop, QThread::currentThread()->loopLevel());
        });
        depthProbe.start(0);
    }

    // A box of the kind with the message, presented as a handler would.
    Alert* box(const char* kind, const QString& text) {
        auto* made = new Alert(AlertStyle::alertStyle, nullptr);
        made->setObjectName(QString::fromLatin1(kind));
        made->setMessage(text);
        return made;
    }

    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    std::unique_ptr<QWidget> owned;
    QWidget* window() const { return owned.get(); }
    AlertQueue queue;
    QTimer depthProbe;
    int deepestLoop = 0;
    std::vector<std::string> answered;
};

TEST_F(AlertQueueTest, NotificationsWhileABoxIsOpenAreShownOneAfterTheOther) {
    const int base = QThread::currentThread()->loopLevel();
    QPointer<Alert> first = box("BrokerMessage", "first");
    ASSERT_TRUE(first->present(
        window(), [this] { answered.push_back("first"); }, {}, {}, &queue));
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowModality(), Qt::WindowModal);
    EXPECT_EQ(first->presentingWindow(), window());

    // Two notifications arrive while it is open; each handler presents a box
    // and returns at once.
    auto center = std::make_shared<NotificationCenter>();
    std::vector<QPointer<Alert>> later;
    int handlerDepth = -1;
    ObserverRegistration observer = observe(center, "BROKER_MESSAGE", [&](const Notification& notification) {
        const auto* text = notification.objectAs<std::string>();
        QPointer<Alert> made = box("BrokerMessage", QString::fromStdString(*text));
        const std::string name = *text;
        made->present(
            window(), [this, name] { answered.push_back(name); }, {}, {}, &queue);
        later.push_back(made);
        handlerDepth = std::max(handlerDepth, QThread::currentThread()->loopLevel());
    });
    center->post(Notification("BROKER_MESSAGE", std::string("second")));
    center->post(Notification("BROKER_MESSAGE", std::string("third")));
    // An equal box is not queued twice.
    center->post(Notification("BROKER_MESSAGE", std::string("third")));
    ASSERT_EQ(later.size(), 3u);
    settle();
    EXPECT_FALSE(later[2]) << "the copy of a waiting box is dropped";
    EXPECT_EQ(handlerDepth, base);
    EXPECT_EQ(queue.current(), first.data());
    EXPECT_EQ(queue.waiting(), 2u);
    EXPECT_FALSE(later[0]->isVisible());

    first->okAction();
    settle();
    EXPECT_EQ(answered, std::vector<std::string>{"first"});
    ASSERT_TRUE(later[0]);
    EXPECT_TRUE(later[0]->isVisible());
    EXPECT_FALSE(later[1]->isVisible());
    EXPECT_FALSE(first) << "a presented box deletes itself once closed";

    later[0]->okAction();
    settle();
    ASSERT_TRUE(later[1]);
    EXPECT_TRUE(later[1]->isVisible());
    later[1]->okAction();
    settle();
    EXPECT_EQ(answered, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(queue.current(), nullptr);
    EXPECT_EQ(deepestLoop, base) << "no box ran an event loop of its own";
}

TEST_F(AlertQueueTest, ABoxWhoseWindowGoesPassesItsTurnOn) {
    auto* owner = new QWidget;
    owner->show();
    QPointer<Alert> first = box("One", "goes with its window");
    first->present(owner, {}, {}, {}, &queue);
    QPointer<Alert> second = box("Two", "next");
    second->present(window(), {}, {}, {}, &queue);
    EXPECT_TRUE(first->isVisible());
    delete owner;
    settle();
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    second->cancelAction();
    settle();
    EXPECT_EQ(queue.current(), nullptr);

    // Two boxes for one window that goes (a floating panel's window at the
    // quit) while the first shows: the second does not open over the window
    // being destroyed, but once it is gone.
    auto* going = new QWidget;
    going->show();
    QPointer<Alert> shown = box("Three", "shown when its window goes");
    shown->present(going, {}, {}, {}, &queue);
    QPointer<Alert> behind = box("Four", "waiting for the same window");
    behind->present(going, {}, {}, {}, &queue);
    ASSERT_TRUE(shown->isVisible());
    delete going;
    EXPECT_FALSE(shown);
    settle();
    ASSERT_TRUE(behind);
    EXPECT_TRUE(behind->isVisible());
    EXPECT_EQ(queue.current(), behind.data());
    behind->cancelAction();
    settle();
    EXPECT_EQ(queue.current(), nullptr);
}

// The environment's window of the moment: the login window, then the main window.
class SwitchingWindows final : public AlertEnvironment {
public:
    void playSound(AlertSound) override {}
    void writeDoNotShowAgain(const std::string&, bool) override {}
    QWidget* defaultPresenter() override { return current; }
    QWidget* current = nullptr;
};

// A box open over a window that is then hidden (the login window once the
// main window is up) opens again over the environment's window, blocking or
// not, and does not hold the boxes behind it out of sight; a box answered
// meanwhile stays closed, and one whose environment names no other window
// stays where it is.
TEST_F(AlertQueueTest, ABoxWhoseWindowIsHiddenOpensAgainOverTheEnvironmentsWindow) {
    for (const bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "blocking" : "blocking nothing");
        auto environment = std::make_shared<SwitchingWindows>();
        QWidget login;
        login.show();
        environment->current = &login;
        QPointer<Alert> first = new Alert(AlertStyle::errorStyle, environment);
        first->setObjectName(QStringLiteral("First"));
        first->blocksWindows = blocks;
        first->present(nullptr, {}, {}, {}, &queue);
        QPointer<Alert> second = box("Second", "behind it");
        second->present(window(), {}, {}, {}, &queue);
        ASSERT_TRUE(first->isVisible());
        EXPECT_EQ(first->presentingWindow(), &login);

        // The main window opens, then the login window goes.
        environment->current = window();
        login.hide();
        settle();
        ASSERT_TRUE(first);
        EXPECT_TRUE(first->isVisible());
        EXPECT_EQ(first->presentingWindow(), window());
        EXPECT_EQ(first->windowModality(), blocks ? Qt::WindowModal : Qt::NonModal);
        first->okAction();
        settle();
        ASSERT_TRUE(second);
        EXPECT_TRUE(second->isVisible());
        second->okAction();
        settle();
        EXPECT_EQ(queue.current(), nullptr);
    }

    // Answered before its window is hidden: it stays answered.
    auto environment = std::make_shared<SwitchingWindows>();
    QWidget login;
    login.show();
    environment->current = &login;
    QPointer<Alert> answered = new Alert(AlertStyle::errorStyle, environment);
    answered->present(nullptr, {}, {}, {}, &queue);
    answered->okAction();
    environment->current = window();
    login.hide();
    settle();
    EXPECT_FALSE(answered);
    EXPECT_EQ(queue.current(), nullptr);

    // The environment names no other window: the box stays over its own.
    login.show();
    environment->current = &login;
    QPointer<Alert> staying = new Alert(AlertStyle::errorStyle, environment);
    staying->present(nullptr, {}, {}, {}, &queue);
    login.hide();
    settle();
    ASSERT_TRUE(staying);
    EXPECT_EQ(staying->presentingWindow(), &login);
    EXPECT_EQ(queue.current(), staying.data());
    staying->okAction();
    settle();
    EXPECT_EQ(queue.current(), nullptr);
}

// Counts the raises of a widget.
class RaiseCounter final : public QObject {
public:
    int raises = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        raises += event->type() == QEvent::ZOrderChange ? 1 : 0;
        return false;
    }
};

// A window or panel the application activates while a box is open (the main
// window after the logon, a restored panel, a panel clicked) does not cover
// the box: the box is raised over it, the keyboard left where it is. Neither a
// menu nor the box itself raises it, and nothing is raised once it is answered.
TEST_F(AlertQueueTest, AWindowActivatedWhileABoxIsOpenDoesNotCoverIt) {
    QPointer<Alert> shown = box("Notice", "over everything");
    shown->blocksWindows = false;
    shown->present(window(), {}, {}, {}, &queue);
    settle();
    RaiseCounter counter;
    shown->installEventFilter(&counter);

    for (const Qt::WindowType type : {Qt::Window, Qt::Tool}) {
        QWidget panel(type == Qt::Tool ? window() : nullptr, type);
        panel.resize(200, 100);
        panel.show();
        const int before = counter.raises;
        panel.activateWindow();
        settle();
        EXPECT_GT(counter.raises, before) << (type == Qt::Tool ? "a panel" : "a window");
        EXPECT_TRUE(panel.isActiveWindow()) << "the keyboard stays with it";
    }
    const int afterPanels = counter.raises;
    shown->activateWindow();
    settle();
    EXPECT_EQ(counter.raises, afterPanels) << "the box itself";

    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    menu.popup(QPoint(10, 10));
    settle();
    EXPECT_EQ(counter.raises, afterPanels) << "a menu leaves the box where it is";
    menu.hide();

    shown->okAction();
    settle();
    EXPECT_EQ(queue.current(), nullptr);
    QWidget later;
    later.show();
    later.activateWindow();
    settle();
    EXPECT_FALSE(shown) << "answered and gone";
}

} // namespace
} // namespace quantelo
