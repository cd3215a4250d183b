// A race in our own code on Qt's D-Bus thread: a virtual object's handler,
// which Qt calls on the object's thread, here the one Qt runs the bus
// connection on (the thread of the bus's own interface object), writes what
// the main thread writes. The suite's list ignores what Qt's D-Bus module and
// libdbus call (tsan.supp): ThreadSanitizer must still report our race with
// it loaded. An entry naming either library's races would hide it, matching
// the handler's stack and the thread's creation.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

int shared = 0;
// Relaxed flags order nothing for ThreadSanitizer: the main thread's write
// comes after the handler's in time, with nothing between them it can see.
std::atomic<bool> counted{false};
std::atomic<bool> onAnotherThread{false};
std::thread::id mainThread;

class CountingObject : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        onAnotherThread.store(std::this_thread::get_id() != mainThread, std::memory_order_relaxed);
        ++shared; // races with the main thread's write below
        counted.store(true, std::memory_order_relaxed);
        connection.send(message.createReply());
        return true;
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    mainThread = std::this_thread::get_id();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no session bus: %s\n", qPrintable(bus.lastError().message()));
        return 2;
    }
    QThread* busThread = bus.interface() ? bus.interface()->thread() : nullptr;
    if (!busThread || busThread == QThread::currentThread()) {
        std::fprintf(stderr, "the bus runs on no thread of its own\n");
        return 2;
    }
    CountingObject object;
    object.moveToThread(busThread);
    if (!bus.registerVirtualObject(QStringLiteral("/probe"), &object)) {
        std::fprintf(stderr, "the probe's object could not be registered\n");
        return 2;
    }
    bus.send(QDBusMessage::createMethodCall(bus.baseService(), QStringLiteral("/probe"),
                                            QStringLiteral("org.quantelo.Probe"), QStringLiteral("Count")));
    // Qt takes the call out once the main thread's events run; the handler
    // runs on the bus's thread (checked below: on this one it would race
    // with nothing).
    while (!counted.load(std::memory_order_relaxed)) {
        application.processEvents(QEventLoop::AllEvents, 10);
    }
    ++shared;
    if (!onAnotherThread.load(std::memory_order_relaxed)) {
        std::fprintf(stderr, "the handler ran on the main thread\n");
        return 3;
    }
    bus.unregisterObject(QStringLiteral("/probe"));
    return 0;
}
