// Message boxes that open without waiting: window-modal over their window,
// one at a time in the order they came, an equal one not twice, and never an
// event loop of their own.

#include "controls/buttons/AlertQueue.h"
#include "controls/buttons/Alert.h"
#include "platform/NotificationCenter.h"

#include "support/TestApplication.h"

#include <QApplication>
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

} // namespace
} // namespace quantelo
