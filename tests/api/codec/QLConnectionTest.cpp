/*
 * Runs QLConnection against servers on the loopback interface and checks how it numbers, logs,
 * encodes, delivers and reports. Incoming data starts as a server greeting, passes through the
 * connection to a delegate on the test's serial queue, and ends as short strings in a journal,
 * where log sinks can leave their own entries. Tests wait for a number of journal entries or
 * received bytes and then compare exact contents, so both order and surplus events matter. Where
 * the expected result is that nothing happens, they sleep or drain the queue before looking.
 * Readers, delegates and observers are put in place before connect, because greeting bytes can
 * arrive as soon as the socket opens.
 */
#include "codec/transport/QLConnection.h"
#include "codec/transport/MessageLogSink.h"

#include "WireFrames.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/FieldIDCoders.h"
#include "codec/wire/KXMessageWrapper.h"
#include "codec/wire/Message.h"
#include "codec/wire/MessageDecoder.h"
#include "codec/wire/TypedFieldAccess.h"
#include "platform/SerialQueue.h"
#include "session/Session.h"
#include "session/connection/SessionLoggingDelegate.h"
#include "support/LoopbackServer.h"
#include "support/Patience.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using namespace test;

// Everything the connection and the message log report, as one ordered list.
// Delegates and log sinks share it: a socket's queue may still report after a
// test's body has ended, and must find it alive.
class Journal {
public:
    void add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
        changed_.notify_all();
    }
    // Returns false on timeout. The condition is "at least n", and since entries are not removed
    // it stays true once met. More entries may already be there when the caller looks, which is
    // why tests compare the whole list afterwards.
    bool waitForCount(std::size_t n, std::chrono::milliseconds timeout = 5s) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, test::patience(timeout), [&] { return entries_.size() >= n; });
    }
    // Hands out a copy taken under the lock, so callers can index or compare it while other
    // threads go on adding. Two calls may give different snapshots.
    std::vector<std::string> entries() {
        std::lock_guard lock(mutex_);
        return entries_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> entries_;
};

// Turns callbacks into prefixed journal strings, so that one comparison covers kind, content and
// order. With a queue given, message delivery is also checked to run on that queue; coding and
// socket failures are recorded without that check.
class RecordingDelegate : public QLConnectionDelegate {
public:
    explicit RecordingDelegate(std::shared_ptr<Journal> journal, SerialQueue* queue = nullptr)
        : journal_(std::move(journal)), queue_(queue) {}

    // The error is a variant. The text of a MessageCoderError is kept, while any other alternative
    // is journalled simply as "coding:zstd".
    void connectionDidFailCoding(QLConnection&, const CodingError& error) override {
        const auto* e = std::get_if<MessageCoderError>(&error);
        journal_->add(std::string("coding:") + (e ? e->what() : "zstd"));
    }
    // The message is stored before the journal entry is added, so a test woken by the entry finds
    // it in received. The journal's lock is taken while this one is held; Journal calls nothing
    // back, so the two locks cannot be taken in the opposite order there.
    void connectionDidReceiveMessage(QLConnection&, std::shared_ptr<Message> message) override {
        checkQueue();
        std::lock_guard lock(mutex);
        received.push_back(message);
        journal_->add("recv:" + std::to_string(message->type()));
    }
    void connectionSocketDidFail(QLConnection&, std::error_code error) override {
        journal_->add("socket:" + error.message());
    }

    // A wrong thread shows up as an extra "off-queue" entry ahead of the delivery itself, which
    // makes the exact list comparison in the test body fail. No assertion has to run on the
    // socket's thread.
    void checkQueue() {
        if (queue_ && !queue_->isCurrent()) {
            journal_->add("off-queue");
        }
    }

    std::mutex mutex;
    std::vector<std::shared_ptr<Message>> received;

private:
    const std::shared_ptr<Journal> journal_;
    // Not owned. Tests pass the fixture's queue; null turns the check off.
    SerialQueue* queue_;
};

// Supplies a session id, which the connection copies into its log records; the logging test looks
// for "S-77" there.
class NamedDelegate : public RecordingDelegate {
public:
    using RecordingDelegate::RecordingDelegate;
    std::optional<std::string> sessionId() const override { return "S-77"; }
};

class LogSink : public SessionLoggingDelegate {
public:
    explicit LogSink(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
    // The record goes into records first and the journal is told second, so a test that has waited
    // for the entry can index records. The inner scope ends the first lock before the journal
    // takes its own.
    void didLogMessage(std::shared_ptr<KXMessageWrapper> record) override {
        {
            std::lock_guard lock(mutex);
            records.push_back(record);
        }
        journal_->add(std::string(record->messageDirection() == KXMessageWrapperDirection::input
                                      ? "log-in:"
                                      : "log-out:") +
                      std::to_string(record->message()->type()));
    }
    std::mutex mutex;
    std::vector<std::shared_ptr<KXMessageWrapper>> records;

private:
    const std::shared_ptr<Journal> journal_;
};

// GoogleTest builds a new fixture for each test, so journal counts start from zero every time.
// Within one test the journal keeps growing, and loops that reuse it must count earlier passes
// too.
class QLConnectionTest : public ::testing::Test {
protected:
    std::shared_ptr<Journal> journal_ = std::make_shared<Journal>();
    std::shared_ptr<SerialQueue> queue_ = std::make_shared<SerialQueue>("h5.connection.test");
};

// Keeps a queue busy until released (at the latest when it goes), so that what
// a socket reads meanwhile waits on the queue.
class HeldQueue {
public:
    // Queues a job that blocks until the gate opens, so later jobs on the serial queue pile up
    // behind it. share() makes the captured future copyable, and with it the closure.
    explicit HeldQueue(SerialQueue& queue) {
        queue.async([gate = gate_.get_future().share()] { gate.wait(); });
    }
    ~HeldQueue() { release(); }
    HeldQueue(const HeldQueue&) = delete;
    HeldQueue& operator=(const HeldQueue&) = delete;
    // A second set_value on a promise throws, and the destructor calls this again after an
    // explicit release, so the flag turns repeats into no-ops. The flag is not synchronised: call
    // this from one thread.
    void release() {
        if (!released_) {
            released_ = true;
            gate_.set_value();
        }
    }

private:
    std::promise<void> gate_;
    bool released_ = false;
};

// With echo off, what a test sends does not come back as a received message, so the journal holds
// just the events the test is about.
LoopbackServer::Options noEcho() {
    LoopbackServer::Options o;
    o.echo = false;
    return o;
}

// Decodes the whole stream with a fresh decoder, so it must begin at a frame boundary. A message
// without a number yields -1, which cannot be mistaken for a real one because counting starts at
// 0.
std::vector<int64_t> sequenceIdsIn(const Bytes& stream) {
    MessageDecoder d;
    std::vector<int64_t> ids;
    for (const auto& m : d.decode(stream).messages) {
        ids.push_back(getInt64(*m, FieldID::sequenceId).value_or(-1));
    }
    return ids;
}

TEST_F(QLConnectionTest, SequenceNumbersRestartWithEveryConnect) {
    LoopbackServer server(noEcho());
    auto delegate = std::make_shared<RecordingDelegate>(journal_);
    auto connection = QLConnection::create(delegate);
    EXPECT_EQ(connection->description(), "host= port=0");

    ASSERT_TRUE(connection->connect("127.0.0.1", server.port(), false, false, *queue_));
    EXPECT_EQ(connection->description(), "host=127.0.0.1 port=" + std::to_string(server.port()));
    const Bytes one = frameOf(42);
    connection->send(makeMessage(42));
    connection->send(makeMessage(42));
    // Sending adds a sequence field of 10 bytes, a 2-byte id and an 8-byte value, to what frameOf
    // builds; two sends therefore make two frames of one.size() + 10.
    ASSERT_TRUE(server.waitForReceived(2 * (one.size() + 10), 5s));
    EXPECT_EQ(sequenceIdsIn(server.received()), (std::vector<int64_t>{0, 1}));

    // A disconnect alone keeps counting; the next connect starts at 0 again.
    connection->disconnect();
    // sequenceID is the number the next message will get: after 0 and 1 have been used it reads 2.
    EXPECT_EQ(connection->sequenceID(), 2);
    ASSERT_TRUE(connection->connect("127.0.0.1", server.port(), false, false, *queue_));
    connection->send(makeMessage(42));
    ASSERT_TRUE(server.waitForReceived(3 * (one.size() + 10), 5s));
    // The server's buffer spans both sockets, so the third frame follows the first two and the
    // restart shows as 0, 1, 0.
    EXPECT_EQ(sequenceIdsIn(server.received()), (std::vector<int64_t>{0, 1, 0}));
    EXPECT_TRUE(journal_->entries().empty());
}

TEST_F(QLConnectionTest, SendingOneMessageTwiceAddsASecondNumber) {
    LoopbackServer server(noEcho());
    auto delegate = std::make_shared<RecordingDelegate>(journal_);
    auto connection = QLConnection::create(delegate);
    ASSERT_TRUE(connection->connect("127.0.0.1", server.port(), false, false, *queue_));
    auto message = makeMessage(42);
    connection->send(message);
    connection->send(message);
    // The message reports its latest number, although the field carrying 0 is still in it, as the
    // count below shows.
    EXPECT_EQ(message->sequenceID(), 1);
    EXPECT_EQ(getInt64(*message, FieldID::sequenceId), 1);
    std::size_t numbered = 0;
    for (const IField& f : message->fields()) {
        numbered += f.id() == FieldID::sequenceId;
    }
    EXPECT_EQ(numbered, 2u);
    // Both frames left: the first with one number, the second with two.
    const std::size_t total = 2 * frameOf(42).size() + 10 + 20;
    ASSERT_TRUE(server.waitForReceived(total, 5s));
    EXPECT_EQ(server.received().size(), total);
}

TEST_F(QLConnectionTest, SendWithoutSocketOrWithAnUnencodableMessageIsReported) {
    Journal& j = *journal_;
    test::session().setLoggingEnabled(true);
    auto sink = std::make_shared<LogSink>(journal_);
    test::session().setLoggingDelegate(sink);

    auto delegate = std::make_shared<RecordingDelegate>(journal_);
    // A connection of the session's: it records to the session's log.
    auto connection = QLConnection::create(delegate, test::session().connectionObservers());
    // There is no socket yet, but the message still uses up number 0 and is logged before the
    // failure is reported.
    connection->send(makeMessage(42));
    EXPECT_EQ(connection->sequenceID(), 1);
    ASSERT_TRUE(j.waitForCount(2));
    EXPECT_EQ(j.entries()[0], "log-out:42");
    EXPECT_EQ(j.entries()[1], "socket:" + make_error_code(SocketErrc::notConnected).message());

    LoopbackServer server(noEcho());
    ASSERT_TRUE(connection->connect("127.0.0.1", server.port(), false, false, *queue_));
    auto bad = makeMessage(42);
    // An int32 in the price field cannot be encoded, so this message fails in the encoder although
    // the socket is open.
    setInt32(*bad, FieldID::price, 1);
    connection->send(bad);
    ASSERT_TRUE(j.waitForCount(4));
    EXPECT_EQ(j.entries()[2], "log-out:42");
    EXPECT_EQ(j.entries()[3], std::string("coding:") + MessageCoderError::incorrectTypeCast(13).what());
    // The number is assigned before encoding is tried, so even the failed message carries one. It
    // is 0 because connect restarted the count after the earlier send.
    EXPECT_EQ(bad->sequenceID(), 0);
    // Absence cannot be waited for: the pause gives stray bytes time to reach the server before
    // the check that none did.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(server.received().empty());

    // The sent record carries its number in its texts and the default session id.
    std::lock_guard lock(sink->mutex);
    ASSERT_EQ(sink->records.size(), 2u);
    EXPECT_EQ(sink->records[1]->sessionId(), "");
    EXPECT_NE(sink->records[1]->description().find("92=0"), std::string::npos)
        << sink->records[1]->description();
}

// Connections hand their records to the installed sink, whoever installed it.
class CollectingLog final : public MessageLogSink {
public:
    explicit CollectingLog(bool on) : on_(on) {}
    // The sink does not filter by itself. The connection asks this first and hands over no record
    // when the answer is false.
    bool loggingMode() const override { return on_; }
    // The interface makes this const, hence the mutable mutex and list.
    void addMessageWrapper(std::shared_ptr<KXMessageWrapper> record) const override {
        std::lock_guard lock(mutex);
        records.push_back(std::move(record));
    }
    mutable std::mutex mutex;
    mutable std::vector<std::shared_ptr<KXMessageWrapper>> records;

private:
    const bool on_;
};

// A connection lays out its groups as the version its owner hands it answers;
// without one, at the version a session starts from.
TEST_F(QLConnectionTest, GroupsAreWrittenAtTheProtocolVersionItIsHanded) {
    // An empty group of type 20 closes the frame: field 446 with a 4-byte
    // length up to 1.14, field 74 with a 2-byte length from 1.15.
    const Bytes longGroup{0x01, 0xBE, 0, 0, 0, 20, 0, 0, 0, 0};
    const Bytes shortGroup{0x00, 0x4A, 0, 0, 0, 20, 0, 0};
    // 1.14 and 1.15 sit on either side of the format change, and the null source must give the
    // same bytes as 1.14. The byte strings are held by reference and have to outlive the table.
    const struct {
        std::shared_ptr<const ProtocolVersionSource> version;
        const Bytes& groupAtEnd;
    } cases[] = {
        {nullptr, longGroup},
        {std::make_shared<FixedProtocolVersion>(1, 14), longGroup},
        {std::make_shared<FixedProtocolVersion>(1, 15), shortGroup},
    };
    for (const auto& c : cases) {
        LoopbackServer server(noEcho());
        auto delegate = std::make_shared<RecordingDelegate>(journal_);
        auto connection = QLConnection::create(delegate, ConnectionObservers{nullptr, nullptr, c.version});
        ASSERT_TRUE(connection->connect("127.0.0.1", server.port(), false, false, *queue_));
        auto message = makeMessage(42);
        message->addGroup(20);
        connection->send(message);
        // The group is added before send appends the 10-byte number, yet its bytes are expected
        // last: fields are written ahead of groups.
        const std::size_t frameSize = frameOf(42).size() + 10 + c.groupAtEnd.size();
        ASSERT_TRUE(server.waitForReceived(frameSize, 5s));
        const Bytes received = server.received();
        ASSERT_EQ(received.size(), frameSize);
        EXPECT_EQ(Bytes(received.end() - static_cast<std::ptrdiff_t>(c.groupAtEnd.size()), received.end()),
                  c.groupAtEnd);
        connection->disconnect();
    }
}

TEST_F(QLConnectionTest, RecordsGoToTheMessageLogItIsHanded) {
    for (const bool on : {true, false}) {
        auto log = std::make_shared<CollectingLog>(on);
        auto delegate = std::make_shared<RecordingDelegate>(journal_);
        auto connection = QLConnection::create(delegate, ConnectionObservers{log, nullptr, nullptr});
        connection->send(makeMessage(42)); // no socket: recorded, then reported
        // The journal is shared by both passes and this sink does not write to it. The first pass
        // leaves one socket error, the second brings the total to two.
        ASSERT_TRUE(journal_->waitForCount(on ? 1 : 2));
        std::lock_guard lock(log->mutex);
        ASSERT_EQ(log->records.size(), on ? 1u : 0u);
        if (on) {
            EXPECT_EQ(log->records[0]->messageDirection(), KXMessageWrapperDirection::output);
            EXPECT_EQ(log->records[0]->message()->type(), 42);
        }
    }
}

TEST_F(QLConnectionTest, EachReceivedMessageIsLoggedThenDelivered) {
    LoopbackServer::Options o;
    // Both frames go out in one greeting. The expected order shows that logging and delivery
    // alternate per message, rather than a whole chunk being logged before any of it is delivered.
    o.greeting = concat({frameOf(42), frameOf(43)});
    o.echo = false;
    LoopbackServer server(o);

    test::session().setLoggingEnabled(true);
    auto sink = std::make_shared<LogSink>(journal_);
    test::session().setLoggingDelegate(sink);
    auto delegate = std::make_shared<NamedDelegate>(journal_, queue_.get());
    auto connection = QLConnection::create(delegate, test::session().connectionObservers());
    ASSERT_TRUE(connection->connect("127.0.0.1", server.port(), false, false, *queue_));
    ASSERT_TRUE(journal_->waitForCount(4));
    EXPECT_EQ(journal_->entries(),
              (std::vector<std::string>{"log-in:42", "recv:42", "log-in:43", "recv:43"}));
    std::lock_guard lock(sink->mutex);
    EXPECT_EQ(sink->records[0]->sessionId(), "S-77");
    EXPECT_EQ(sink->records[0]->host(), "127.0.0.1");
    EXPECT_EQ(sink->records[0]->port(), server.port());
}

// Reads frames of type 44 into their body's size.
ReadRecord readSizeOf44(std::span<const uint8_t> body) {
    FieldIDCoders::BodyScan scan;
    if (!FieldIDCoders::shared().scanView(body.data(), body.size(), scan) || scan.type != 44)
        return nullptr;
    return std::make_shared<std::size_t>(body.size());
}

class ReadingDelegate : public NamedDelegate {
public:
    // The base keeps its journal pointer private, so this class holds a second one to the same
    // Journal. The base is initialised first and gets a copy; moving the parameter afterwards is
    // therefore fine.
    ReadingDelegate(std::shared_ptr<Journal> journal, SerialQueue* queue)
        : NamedDelegate(journal, queue), journal_(std::move(journal)) {}
    // The cast is unchecked and fits just the records readSizeOf44 makes; a reader returning
    // another type needs its own delegate.
    void connectionDidReadRecord(QLConnection&, ReadRecord record) override {
        checkQueue();
        journal_->add("read:" + std::to_string(*std::static_pointer_cast<std::size_t>(record)));
    }

private:
    const std::shared_ptr<Journal> journal_;
};

// Frames a reader reads reach the delegate as records, in stream order; while
// the message log records, every frame arrives as a message it sees.
TEST_F(QLConnectionTest, ReadFramesArriveInOrderUnlessTheLogRecords) {
    for (const bool logging : {false, true}) {
        SCOPED_TRACE(logging);
        // A new journal per pass keeps the wait for four entries from being satisfied by the
        // previous pass.
        auto journal = std::make_shared<Journal>();
        LoopbackServer::Options o;
        // A bare type 44 body is 4 bytes long. The bid adds a 2-byte id and an 8-byte value, which
        // gives the 14 expected below.
        o.greeting = concat({frameOf(42), frameOf(44), frameOf(43), frameOf(44, {Field(FieldID::bid, 1.5)})});
        o.echo = false;
        LoopbackServer server(o);
        auto log = std::make_shared<CollectingLog>(logging);
        auto delegate = std::make_shared<ReadingDelegate>(journal, queue_.get());
        auto connection = QLConnection::create(delegate, ConnectionObservers{log, nullptr, nullptr});
        connection->readFramesOf(44, &readSizeOf44);
        ASSERT_TRUE(connection->connect("127.0.0.1", server.port(), false, false, *queue_));
        ASSERT_TRUE(journal->waitForCount(4));
        // An empty synchronous job returns after the work queued before it, so surplus entries
        // from that work are in the journal before the comparison.
        queue_->sync([] {});
        if (logging) {
            EXPECT_EQ(journal->entries(),
                      (std::vector<std::string>{"recv:42", "recv:44", "recv:43", "recv:44"}));
        } else {
            EXPECT_EQ(journal->entries(),
                      (std::vector<std::string>{"recv:42", "read:4", "recv:43", "read:14"}));
        }
        std::lock_guard lock(log->mutex);
        EXPECT_EQ(log->records.size(), logging ? 4u : 0u);
        connection->disconnect();
    }
}

// A chunk of frames the reader reads, and nothing else, arrives as records.
TEST_F(QLConnectionTest, AChunkOfReadFramesAloneArrivesAsRecords) {
    LoopbackServer::Options o;
    // No ordinary message is among these frames, so records must be delivered even when decoding
    // yields no messages at all.
    o.greeting = concat({frameOf(44), frameOf(44, {Field(FieldID::bid, 1.5)})});
    o.echo = false;
    LoopbackServer server(o);
    auto delegate = std::make_shared<ReadingDelegate>(journal_, queue_.get());
    auto connection = QLConnection::create(delegate);
    connection->readFramesOf(44, &readSizeOf44);
    ASSERT_TRUE(connection->connect("127.0.0.1", server.port(), false, false, *queue_));
    ASSERT_TRUE(journal_->waitForCount(2));
    queue_->sync([] {});
    EXPECT_EQ(journal_->entries(), (std::vector<std::string>{"read:4", "read:14"}));
    connection->disconnect();
}

TEST_F(QLConnectionTest, DecodingFailureAfterAGoodFrame) {
    LoopbackServer::Options o;
    // The middle frame is cut correctly but its body cannot be parsed. The frame before it is
    // still delivered, while the valid type 43 behind it is dropped with the rest of the input: no
    // "recv:43", no pending bytes, and the socket stays open.
    o.greeting = concat({frameOf(42), rawFrame({0x00, 0x00, 0x05, 0xDD}), frameOf(43)});
    o.echo = false;
    LoopbackServer server(o);
    auto delegate = std::make_shared<RecordingDelegate>(journal_, queue_.get());
    auto connection = QLConnection::create(delegate);
    ASSERT_TRUE(connection->connect("127.0.0.1", server.port(), false, false, *queue_));
    ASSERT_TRUE(journal_->waitForCount(2));
    // Leaves time for an unwanted "recv:43" to show up before the list is compared.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(
        journal_->entries(),
        (std::vector<std::string>{"recv:42", std::string("coding:") +
                                                 MessageCoderError::incorrectParsingMsgFieldID().what()}));
    EXPECT_FALSE(connection->pendingBytes());
    EXPECT_TRUE(connection->hasSocket());
}

TEST_F(QLConnectionTest, EndOfStreamAndDisconnect) {
    LoopbackServer::Options o;
    o.greeting = frameOf(42);
    o.closeAfterGreeting = true;
    LoopbackServer server(o);
    auto delegate = std::make_shared<RecordingDelegate>(journal_, queue_.get());
    auto connection = QLConnection::create(delegate);
    ASSERT_TRUE(connection->connect("127.0.0.1", server.port(), false, false, *queue_));
    ASSERT_TRUE(journal_->waitForCount(2));
    EXPECT_EQ(journal_->entries(),
              (std::vector<std::string>{"recv:42",
                                        "socket:" + make_error_code(SocketErrc::endOfStream).message()}));

    // A disconnect reports nothing, and what the old socket still carried is
    // not delivered. The queue is held until the disconnect, so a chunk the
    // socket has read waits on it undelivered (and none can arrive before the
    // disconnect, however late this thread gets to it).
    LoopbackServer::Options chatty;
    chatty.greeting = Bytes(200'000, 0);
    LoopbackServer flood(chatty);
    // A separate journal, because journal_ already holds the two entries from the first half and
    // this one must stay empty.
    auto quiet = std::make_shared<Journal>();
    auto silentDelegate = std::make_shared<RecordingDelegate>(quiet, queue_.get());
    auto other = QLConnection::create(silentDelegate);
    // Taken before connect, so nothing the socket reads can be delivered early; connect itself has
    // to succeed with the queue blocked. Being declared last, it is destroyed first, so a failed
    // assertion frees the queue before the connection goes.
    HeldQueue held(*queue_);
    ASSERT_TRUE(other->connect("127.0.0.1", flood.port(), false, false, *queue_));
    // Polls for at most 500 times 10 ms, about five seconds, until the server has seen the
    // connection.
    for (int i = 0; i < 500 && flood.establishedCount() == 0; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_EQ(flood.establishedCount(), 1);
    std::this_thread::sleep_for(100ms); // time for the socket's first read
    other->disconnect();
    EXPECT_FALSE(other->hasSocket());
    // Must come before the sync: with the gate still closed, the empty job would wait behind it
    // forever. Once released, the queue runs whatever the socket left there, now after the
    // disconnect, and none of it may reach the delegate.
    held.release();
    queue_->sync([] {});
    EXPECT_TRUE(quiet->entries().empty());
    EXPECT_FALSE(other->pendingBytes());
}

TEST_F(QLConnectionTest, AGoneDelegateDropsEverything) {
    LoopbackServer::Options o;
    o.greeting = frameOf(42);
    LoopbackServer server(o);
    auto delegate = std::make_shared<RecordingDelegate>(journal_);
    auto connection = QLConnection::create(delegate);
    // Drops the last strong reference, since the connection does not keep its delegate alive. Both
    // the greeting and the send below then have nobody to report to.
    delegate.reset();
    ASSERT_TRUE(connection->connect("127.0.0.1", server.port(), false, false, *queue_));
    connection->send(makeMessage(1));
    // No event marks the end here, so the test allows time for traffic and then drains the queue
    // before it checks that nothing was recorded.
    std::this_thread::sleep_for(200ms);
    queue_->sync([] {});
    EXPECT_TRUE(journal_->entries().empty());
}

} // namespace
} // namespace quantelo
