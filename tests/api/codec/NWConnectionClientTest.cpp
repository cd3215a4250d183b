#include "codec/transport/NWConnectionClient.h"
#include "SocketTestSupport.h"
#include "codec/transport/AsyncSocketSettings.h"
#include "codec/transport/SocketEvents.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationPosting.h"
#include "support/ExitChecks.h"
#include "support/LoopbackServer.h"
#include "support/Patience.h"
#include "support/TestPki.h"
#include "support/freedblocks/FreedBlocks.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quantelo {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;
using test::RecordingSocketDelegate;
using test::testPki;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The failures as "category value: message", for the messages of failed checks.
std::string describe(const std::vector<std::error_code>& failures) {
    std::string text;
    for (const std::error_code& f : failures) {
        text +=
            std::string(f.category().name()) + " " + std::to_string(f.value()) + ": " + f.message() + "; ";
    }
    return text;
}

std::string describe(const std::vector<RecordingSocketDelegate::Event>& events) {
    std::string text;
    for (RecordingSocketDelegate::Event e : events) {
        text += e == RecordingSocketDelegate::Event::data ? "data " : "failure ";
    }
    return text;
}

// Counts "CONNECTION_SSL_CERTIFICATE_FAIL" notifications on the default centre.
class CertificateFailWatch {
public:
    CertificateFailWatch()
        : registration_(observe(NotificationCenter::defaultCenter(), "CONNECTION_SSL_CERTIFICATE_FAIL",
                                [this](const Notification& n) {
                                    EXPECT_FALSE(n.object.has_value());
                                    EXPECT_FALSE(n.userInfo.has_value());
                                    count_.fetch_add(1);
                                })),
          marker_(observe(NotificationCenter::defaultCenter(), "h5.test.marker",
                          [this](const Notification&) { markers_.fetch_add(1); })) {}

    // Everything posted on the main queue before this call has been delivered
    // once it returns (the main queue runs in order).
    int settledCount() {
        const int before = markers_.load();
        postNotification(NotificationCenter::defaultCenter(), "h5.test.marker");
        for (int i = 0; i < 500 && markers_.load() == before; ++i) {
            std::this_thread::sleep_for(10ms);
        }
        return count_.load();
    }

private:
    std::atomic<int> count_{0};
    std::atomic<int> markers_{0};
    ObserverRegistration registration_;
    ObserverRegistration marker_;
};

class NWConnectionClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Trust only the test root: the system's own anchors stay out.
        setenv("SSL_CERT_FILE", testPki().rootCert.c_str(), 1);
        setenv("SSL_CERT_DIR", testPki().emptyDir.c_str(), 1);
    }

    void SetUp() override { AsyncSocketSettings::reset(); }
    void TearDown() override { AsyncSocketSettings::reset(); }

    // What the servers of roundTrip send once a connection is established.
    static Bytes greeting() { return bytesOf("hi"); }

    static LoopbackServer::Options plainServer() {
        LoopbackServer::Options o;
        o.greeting = greeting();
        return o;
    }

    static LoopbackServer::Options tlsServer(const std::filesystem::path& chain,
                                             const std::filesystem::path& key) {
        LoopbackServer::Options o = plainServer();
        o.tls = true;
        o.certificateChain = chain;
        o.privateKey = key;
        return o;
    }

    // Connects and, once the greeting came (the handshake passed), writes
    // "ping"; answers whether the echo came back or the socket failed. The
    // write waits for the greeting: made while the handshake may still fail, it
    // would be reported as a failure of its own (notConnected) when it comes
    // after the refusal.
    struct Outcome {
        bool connected = false;
        bool echoed = false;
        std::vector<std::error_code> failures;
        bool offQueue = false;
    };

    Outcome roundTrip(const std::string& host, uint16_t port, bool secure, bool checkSSL,
                      std::shared_ptr<const PinningFailureHandler> pinningFailure = nullptr) {
        auto delegate = std::make_shared<RecordingSocketDelegate>(*queue_);
        auto socket = NWConnectionClient::create(std::move(pinningFailure));
        socket->setDelegate(delegate);
        Outcome out;
        out.connected = socket->connect(host, port, secure, checkSSL, *queue_);
        if (out.connected && delegate->waitForBytesOrFailure(greeting().size()) &&
            delegate->failures().empty()) {
            socket->write(bytesOf("ping"));
            delegate->waitForBytesOrFailure(greeting().size() + 4);
        }
        out.echoed = delegate->data() == bytesOf("hiping");
        out.failures = delegate->failures();
        out.offQueue = delegate->offQueue();
        socket->cancel();
        return out;
    }

    std::shared_ptr<SerialQueue> queue_ = std::make_shared<SerialQueue>("h5.socket.test");
};

TEST(TrustVerdictTest, OnlyProceedAndUnspecifiedPass) {
    struct Case {
        long result;
        TrustVerdict verdict;
    };
    const Case cases[] = {
        {X509_V_OK, TrustVerdict::unspecified},
        {X509_V_ERR_HOSTNAME_MISMATCH, TrustVerdict::recoverableTrustFailure},
        {X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT, TrustVerdict::recoverableTrustFailure},
        {X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY, TrustVerdict::recoverableTrustFailure},
        {X509_V_ERR_CERT_HAS_EXPIRED, TrustVerdict::recoverableTrustFailure},
        {X509_V_ERR_CERT_REVOKED, TrustVerdict::fatalTrustFailure},
        {X509_V_ERR_CERT_SIGNATURE_FAILURE, TrustVerdict::fatalTrustFailure},
        {X509_V_ERR_INVALID_CA, TrustVerdict::fatalTrustFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(trustVerdictFromVerifyResult(c.result), c.verdict);
    }
    for (int raw = 0; raw <= 7; ++raw) {
        const auto v = static_cast<TrustVerdict>(raw);
        EXPECT_EQ(verdictPasses(v), v == TrustVerdict::proceed || v == TrustVerdict::unspecified) << raw;
    }
}

// The certificates a test process makes leave the temporary folder with it.
TEST(TestPkiTest, TheFolderGoesWhenTheProcessEnds) {
    // A process of its own (not a fork of this one, which may hold the folder
    // already) makes the certificates, names their folder and ends.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto note = [](pid_t parent) {
        return std::filesystem::temp_directory_path() / ("quantelo-pki-note-" + std::to_string(parent));
    };
    std::filesystem::remove(note(::getpid()));
    EXPECT_EXIT(
        {
            std::ofstream(note(::getppid())) << testPki().dir.string();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
    std::string made;
    std::ifstream(note(::getpid())) >> made;
    std::filesystem::remove(note(::getpid()));
    ASSERT_NE(made.find("quantelo-pki-"), std::string::npos) << made;
    EXPECT_FALSE(std::filesystem::exists(made)) << made;
}

TEST_F(NWConnectionClientTest, PlainEchoArrivesOnTheGivenQueueInOrder) {
    LoopbackServer server({});
    auto delegate = std::make_shared<RecordingSocketDelegate>(*queue_);
    auto socket = NWConnectionClient::create();
    socket->setDelegate(delegate);
    ASSERT_TRUE(socket->connect("127.0.0.1", server.port(), false, false, *queue_));

    // Many frames from several threads: each arrives whole, none interleaved.
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                socket->write(Bytes(3000, static_cast<uint8_t>('a' + t)));
            }
        });
    }
    for (auto& w : writers) {
        w.join();
    }
    ASSERT_TRUE(delegate->waitForBytes(4 * 50 * 3000));
    const Bytes data = delegate->data();
    for (std::size_t i = 0; i < data.size(); i += 3000) {
        ASSERT_TRUE(std::all_of(data.begin() + static_cast<long>(i),
                                data.begin() + static_cast<long>(i + 3000),
                                [&](uint8_t b) { return b == data[i]; }))
            << "frame at " << i << " interleaved";
    }
    EXPECT_FALSE(delegate->offQueue());
    EXPECT_FALSE(delegate->sawEmptyChunk());
    EXPECT_TRUE(delegate->failures().empty());
    EXPECT_NE(socket->description(), "-");
    socket->cancel();
}

TEST_F(NWConnectionClientTest, ValidChainForLocalhostPasses) {
    LoopbackServer server(tlsServer(testPki().leafChain, testPki().leafKey));
    const Outcome out = roundTrip("localhost", server.port(), true, true);
    EXPECT_TRUE(out.echoed);
    EXPECT_TRUE(out.failures.empty());
    EXPECT_FALSE(out.offQueue);
}

TEST_F(NWConnectionClientTest, RejectedCertificatesAndTheWarning) {
    CertificateFailWatch watch;
    LoopbackServer wrongName(tlsServer(testPki().wrongNameChain, testPki().wrongNameKey));
    LoopbackServer selfSigned(tlsServer(testPki().selfSignedCert, testPki().selfSignedKey));

    // A leaf for another name: refused, and announced with checkSSL on.
    Outcome out = roundTrip("localhost", wrongName.port(), true, true);
    EXPECT_FALSE(out.echoed);
    ASSERT_EQ(out.failures.size(), 1u) << describe(out.failures);
    EXPECT_EQ(watch.settledCount(), 1);

    // Self-signed with checkSSL off: refused without the notification.
    out = roundTrip("localhost", selfSigned.port(), true, false);
    EXPECT_FALSE(out.echoed);
    EXPECT_EQ(out.failures.size(), 1u) << describe(out.failures);
    EXPECT_EQ(watch.settledCount(), 1);

    // The user confirms the warning of the last rejected host and certificate.
    EXPECT_FALSE(AsyncSocketSettings::certificateWarningAccepted());
    AsyncSocketSettings::setCertificateWarningAccepted(true);
    EXPECT_TRUE(AsyncSocketSettings::certificateWarningAccepted());
    out = roundTrip("localhost", selfSigned.port(), true, true);
    EXPECT_TRUE(out.echoed);
    EXPECT_TRUE(out.failures.empty());

    // The confirmation covers that certificate only ...
    out = roundTrip("localhost", wrongName.port(), true, true);
    EXPECT_FALSE(out.echoed);
    // ... and that host only.
    out = roundTrip("127.0.0.1", selfSigned.port(), true, true);
    EXPECT_FALSE(out.echoed);
    EXPECT_EQ(watch.settledCount(), 3);

    // Logout clears it.
    AsyncSocketSettings::setCertificateWarningAccepted(false);
    out = roundTrip("localhost", selfSigned.port(), true, false);
    EXPECT_FALSE(out.echoed);
}

// A local platform's authority is trusted beside the default anchors, never in
// place of verification: without it the chain fails, with it the chain passes,
// and a certificate it did not sign still fails.
TEST_F(NWConnectionClientTest, ExtraTrustAnchorsAddToTheDefaultOnes) {
    // The default anchors here are none at all.
    const std::string defaultFile = testPki().rootCert.string();
    setenv("SSL_CERT_FILE", (testPki().emptyDir / "none.pem").c_str(), 1);
    LoopbackServer server(tlsServer(testPki().leafChain, testPki().leafKey));
    LoopbackServer selfSigned(tlsServer(testPki().selfSignedCert, testPki().selfSignedKey));

    EXPECT_FALSE(roundTrip("localhost", server.port(), true, true).echoed);

    // A file that is missing or holds no certificate changes nothing.
    EXPECT_FALSE(AsyncSocketSettings::setExtraTrustAnchors((testPki().emptyDir / "none.pem").string()));
    EXPECT_FALSE(AsyncSocketSettings::setExtraTrustAnchors(testPki().leafKey.string()));
    EXPECT_TRUE(AsyncSocketSettings::extraTrustAnchors().empty());

    ASSERT_TRUE(AsyncSocketSettings::setExtraTrustAnchors(testPki().rootCert.string()));
    Outcome out = roundTrip("localhost", server.port(), true, true);
    EXPECT_TRUE(out.echoed);
    EXPECT_TRUE(out.failures.empty()) << describe(out.failures);
    out = roundTrip("localhost", selfSigned.port(), true, true);
    EXPECT_FALSE(out.echoed);
    EXPECT_EQ(out.failures.size(), 1u) << describe(out.failures);

    AsyncSocketSettings::reset();
    EXPECT_FALSE(roundTrip("localhost", server.port(), true, true).echoed);
    setenv("SSL_CERT_FILE", defaultFile.c_str(), 1);
}

// Counts the refusals that the sockets hand to the handler they were made with.
class CountingPinningHandler final : public PinningFailureHandler {
public:
    void pinningFailed() const override { ++count; }
    mutable std::atomic<int> count{0};
};

TEST_F(NWConnectionClientTest, ThumbprintPinning) {
    const auto handler = std::make_shared<CountingPinningHandler>();
    LoopbackServer server(tlsServer(testPki().leafChain, testPki().leafKey));
    std::string upper = testPki().intermediateThumbprint;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    std::string colons;
    for (std::size_t i = 0; i < upper.size(); i += 2) {
        colons += (i ? ":" : "") + upper.substr(i, 2);
    }
    const std::string unrelated(40, 'a');

    struct Case {
        const char* name;
        std::vector<std::string> pins;
        bool passes;
    };
    const Case cases[] = {
        {"intermediate", {unrelated, testPki().intermediateThumbprint}, true},
        {"upper case", {upper}, true},
        {"leaf", {testPki().leafThumbprint}, true},
        {"root", {testPki().rootThumbprint}, true},
        {"colons", {colons}, false},
        {"with a blank", {" " + testPki().intermediateThumbprint}, false},
        {"unrelated", {unrelated}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AsyncSocketSettings::setCertificateThumbprints(c.pins);
        const int refusals = handler->count;
        const Outcome out = roundTrip("localhost", server.port(), true, true, handler);
        EXPECT_EQ(out.echoed, c.passes);
        EXPECT_EQ(out.failures.size(), c.passes ? 0u : 1u) << describe(out.failures);
        EXPECT_EQ(handler->count - refusals, c.passes ? 0 : 1);
    }

    // A pin never overrides the system verdict.
    LoopbackServer selfSigned(tlsServer(testPki().selfSignedCert, testPki().selfSignedKey));
    AsyncSocketSettings::setCertificateThumbprints({testPki().selfSignedThumbprint});
    EXPECT_FALSE(roundTrip("localhost", selfSigned.port(), true, false).echoed);
}

TEST_F(NWConnectionClientTest, AllowListDecidesBeforeTheNetwork) {
    struct Case {
        std::vector<std::string> domains;
        const char* host;
        bool allowed;
    };
    const Case cases[] = {
        {{}, "anything.example", true},
        {{"example.com"}, "example.com", true},
        {{"example.com"}, "api.example.com", true},
        {{"example.com"}, "API.Example.COM", true},
        {{"example.com"}, "api.example.com.", true},
        {{"example.com"}, "evil-example.com", false},
        {{"example.com"}, "example.com.evil.net", false},
        {{"example.com"}, "localhost", false},
        {{"example.com", ""}, "localhost", false},
        {{""}, "localhost", true},
        {{"a.net", "example.com"}, "x.a.net", true},
        {{".example.com"}, "api.example.com", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        AsyncSocketSettings::setSecureDomainNames(c.domains);
        EXPECT_EQ(AsyncSocketSettings::isHostAllowed(c.host), c.allowed);
    }

    // Branding values split at ";": an empty value changes nothing, a trailing
    // ";" adds nothing that admits every host.
    AsyncSocketSettings::reset();
    AsyncSocketSettings::applyBrandingDomainNames("");
    EXPECT_TRUE(AsyncSocketSettings::secureDomainNames().empty());
    AsyncSocketSettings::applyBrandingDomainNames("example.com;");
    EXPECT_EQ(AsyncSocketSettings::secureDomainNames().size(), 2u);
    EXPECT_FALSE(AsyncSocketSettings::isHostAllowed("localhost"));

    // A refused host: connect answers false, plain or TLS, and nothing connects.
    LoopbackServer server(plainServer());
    for (bool secure : {false, true}) {
        auto socket = NWConnectionClient::create();
        EXPECT_FALSE(socket->connect("localhost", server.port(), secure, true, *queue_));
    }
    AsyncSocketSettings::setSecureDomainNames({"localhost"});
    EXPECT_TRUE(roundTrip("localhost", server.port(), false, false).echoed);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(server.establishedCount(), 1);
}

// A silent peer times out after the user's two seconds, or after the budget
// the socket was made with.
TEST_F(NWConnectionClientTest, SilentPeerTimesOutInAboutTwoSecondsOrItsOwnBudget) {
    struct Case {
        std::optional<std::chrono::milliseconds> budget;
        std::chrono::milliseconds least;
        std::chrono::milliseconds most;
    };
    for (const Case& c : {Case{std::nullopt, 1900ms, 3500ms}, Case{500ms, 450ms, 1800ms}}) {
        SCOPED_TRACE(c.budget ? c.budget->count() : -1);
        LoopbackServer::Options o = tlsServer(testPki().leafChain, testPki().leafKey);
        o.silent = true;
        LoopbackServer server(o);
        auto delegate = std::make_shared<RecordingSocketDelegate>(*queue_);
        auto socket =
            c.budget ? NWConnectionClient::create(nullptr, *c.budget) : NWConnectionClient::create();
        socket->setDelegate(delegate);
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(socket->connect("127.0.0.1", server.port(), true, true, *queue_));
        ASSERT_TRUE(delegate->waitFor([](const Bytes&, const auto& f) { return !f.empty(); }, 6s));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_GE(elapsed, c.least);
        EXPECT_LE(elapsed, test::patience(c.most));
        EXPECT_EQ(delegate->failures().front(), make_error_code(SocketErrc::connectTimeout));
    }
}

TEST_F(NWConnectionClientTest, EndOfStreamDeliversTheChunkThenFails) {
    LoopbackServer::Options o;
    o.greeting = bytesOf("bye");
    o.closeAfterGreeting = true;
    LoopbackServer server(o);
    auto delegate = std::make_shared<RecordingSocketDelegate>(*queue_);
    auto socket = NWConnectionClient::create();
    socket->setDelegate(delegate);
    ASSERT_TRUE(socket->connect("127.0.0.1", server.port(), false, false, *queue_));
    ASSERT_TRUE(delegate->waitForFailures());
    EXPECT_EQ(delegate->data(), bytesOf("bye"));
    EXPECT_EQ(delegate->failures().front(), make_error_code(SocketErrc::endOfStream));
    EXPECT_EQ(delegate->events().back(), RecordingSocketDelegate::Event::failure);

    // Writing on the closed connection is reported, not silently dropped.
    socket->write(bytesOf("late"));
    ASSERT_TRUE(delegate->waitForFailures(2));
    EXPECT_EQ(delegate->failures().back(), make_error_code(SocketErrc::notConnected));
}

// Bytes 0, 1, 2 ... as a pattern in which a lost, doubled or moved piece shows.
Bytes numbered(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    }
    return bytes;
}

// A server that writes small TLS records, many to one segment: they reach the
// delegate in stream order, many records to a chunk, and after the last one
// the end of the stream (its close notice).
TEST_F(NWConnectionClientTest, SmallTlsRecordsArriveManyToAChunkThenTheEnd) {
    constexpr std::size_t kRecord = 512;
    constexpr std::size_t kRecords = 512;
    LoopbackServer::Options o = tlsServer(testPki().leafChain, testPki().leafKey);
    o.greeting = numbered(kRecord * kRecords);
    o.recordLimit = kRecord;
    o.closeAfterGreeting = true;
    LoopbackServer server(o);
    auto delegate = std::make_shared<RecordingSocketDelegate>(*queue_);
    auto socket = NWConnectionClient::create();
    socket->setDelegate(delegate);
    ASSERT_TRUE(socket->connect("localhost", server.port(), true, true, *queue_));
    ASSERT_TRUE(delegate->waitForFailures(1)) << describe(delegate->events());

    EXPECT_TRUE(delegate->data() == o.greeting) << delegate->data().size() << " bytes";
    EXPECT_EQ(delegate->failures().front(), make_error_code(SocketErrc::endOfStream))
        << describe(delegate->failures());
    const auto events = delegate->events();
    EXPECT_EQ(events.back(), RecordingSocketDelegate::Event::failure);
    // One chunk per record would be 512 of them; a socket read alone brings
    // about 33 records here.
    EXPECT_LE(events.size(), kRecords / 8) << describe(events);
    EXPECT_FALSE(delegate->sawEmptyChunk());
    EXPECT_FALSE(delegate->offQueue());
    socket->cancel();
}

// Frames written while the connection is being made, and right after, leave in
// few writes (one TLS record each, at most 16 KB) rather than one each, whole
// and in order.
TEST_F(NWConnectionClientTest, QueuedFramesAreGatheredIntoFewWrites) {
    constexpr std::size_t kFrames = 1000;
    constexpr std::size_t kFrame = 16;
    LoopbackServer::Options o = tlsServer(testPki().leafChain, testPki().leafKey);
    o.echo = false;
    LoopbackServer server(o);
    auto delegate = std::make_shared<RecordingSocketDelegate>(*queue_);
    auto socket = NWConnectionClient::create();
    socket->setDelegate(delegate);
    const Bytes expected = numbered(kFrames * kFrame);
    ASSERT_TRUE(socket->connect("localhost", server.port(), true, true, *queue_));
    for (std::size_t i = 0; i < kFrames; ++i) {
        socket->write(Bytes(expected.begin() + static_cast<long>(i * kFrame),
                            expected.begin() + static_cast<long>((i + 1) * kFrame)));
    }
    ASSERT_TRUE(server.waitForReceived(expected.size(), 5s)) << server.received().size() << " bytes";
    EXPECT_TRUE(server.received() == expected);
    // The server reads at most 4 KB at a time: 16,000 bytes in one record take
    // four reads; a record per frame would take a thousand.
    EXPECT_LE(server.readCount(), 50);
    EXPECT_TRUE(delegate->failures().empty()) << describe(delegate->failures());
    socket->cancel();
}

// A frame may carry a password (a logon, a password change). Neither the
// write that gathers it with the frames after it, nor a write dropped once
// the connection is over, hands a block still holding it to the allocator.
TEST_F(NWConnectionClientTest, AFramesSecretIsInNoBlockTheWritesFree) {
    constexpr std::string_view kSecret = "pw-Zq8#tR4!vX2";
    const auto secretFrame = [&] {
        Bytes frame(96, static_cast<uint8_t>('.'));
        std::copy(kSecret.begin(), kSecret.end(), frame.begin() + 40);
        return frame;
    };
    test::FreedBlocksWatch watch({kSecret}, 4, test::FreedBlocksWatch::Threads::every);

    // Written while the connection opens: the first write gathers them all,
    // the secret's frame first, into a buffer it grows. The peer reads into
    // its stack, its thread watched for nothing, so that only the socket's
    // own blocks are searched.
    constexpr std::size_t kGathered = 96 + 20 * 1000;
    // Then, the connection open, the secret's frame alone and a frame after
    // it: the send buffer that held the secret gives way to the next frame.
    constexpr std::size_t kSent = kGathered + 96 + 10;
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const uint16_t port = acceptor.local_endpoint().port();
    std::atomic<std::size_t> received = 0;
    std::thread peer([&] {
        const test::FreedBlocksWatch unwatched({});
        asio::ip::tcp::socket connection(io);
        asio::error_code error;
        acceptor.accept(connection, error);
        std::array<char, 4096> buffer{};
        while (!error && received < kSent) {
            received += connection.read_some(asio::buffer(buffer), error);
        }
    });
    auto delegate = std::make_shared<RecordingSocketDelegate>(*queue_);
    auto socket = NWConnectionClient::create();
    socket->setDelegate(delegate);
    ASSERT_TRUE(socket->connect("127.0.0.1", port, false, false, *queue_));
    socket->write(secretFrame());
    for (int i = 0; i < 20; ++i) {
        socket->write(Bytes(1000, static_cast<uint8_t>('x')));
    }
    const auto arrived = [&](std::size_t count) {
        const auto deadline = test::deadlineAfter(std::chrono::seconds(20));
        while (received.load() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return received.load() >= count;
    };
    ASSERT_TRUE(arrived(kGathered));
    socket->write(secretFrame());
    ASSERT_TRUE(arrived(kGathered + 96));
    socket->write(Bytes(10, static_cast<uint8_t>('y')));
    peer.join();
    EXPECT_EQ(received, kSent);
    socket->cancel();
    EXPECT_EQ(watch.holding(), 0u) << "a gathering write freed a block holding the secret";

    // Written after the connection failed: dropped, each with a failure told.
    // The second failure comes after the first frame's flush has ended.
    uint16_t freePort = 0;
    {
        asio::io_context io;
        asio::ip::tcp::acceptor probe(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        freePort = probe.local_endpoint().port();
    }
    auto refusedDelegate = std::make_shared<RecordingSocketDelegate>(*queue_);
    auto refused = NWConnectionClient::create();
    refused->setDelegate(refusedDelegate);
    ASSERT_TRUE(refused->connect("127.0.0.1", freePort, false, false, *queue_));
    ASSERT_TRUE(refusedDelegate->waitForFailures());
    refused->write(secretFrame());
    ASSERT_TRUE(refusedDelegate->waitForFailures(2));
    refused->write(Bytes(8, static_cast<uint8_t>('x')));
    ASSERT_TRUE(refusedDelegate->waitForFailures(3));
    EXPECT_EQ(watch.holding(), 0u) << "a dropped frame went to the allocator holding the secret";
}

// Frames written while a TLS connection waits for its peer's handshake stay
// queued; a cancel then drops them, and none goes to the allocator still
// holding its secret. The peer, which never answers the handshake, reads
// until the connection ends: the queued frames are gone by then.
TEST_F(NWConnectionClientTest, FramesQueuedWhenTheConnectionIsCancelledLeaveNoSecret) {
    constexpr std::string_view kSecret = "pw-Qm3#uK7!cY5";
    test::FreedBlocksWatch watch({kSecret}, 4, test::FreedBlocksWatch::Threads::every);
    asio::io_context io;
    asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const uint16_t port = acceptor.local_endpoint().port();
    std::atomic<bool> hello{false};
    std::promise<void> ended;
    std::thread peer([&] {
        const test::FreedBlocksWatch unwatched({});
        asio::ip::tcp::socket connection(io);
        asio::error_code error;
        acceptor.accept(connection, error);
        std::array<char, 4096> buffer{};
        while (!error) {
            if (connection.read_some(asio::buffer(buffer), error) > 0) {
                hello = true;
            }
        }
        ended.set_value();
    });
    auto delegate = std::make_shared<RecordingSocketDelegate>(*queue_);
    auto socket = NWConnectionClient::create();
    socket->setDelegate(delegate);
    ASSERT_TRUE(socket->connect("127.0.0.1", port, true, false, *queue_));
    const auto deadline = test::deadlineAfter(std::chrono::seconds(20));
    while (!hello.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(hello.load()) << "the handshake began";
    for (int i = 0; i < 3; ++i) {
        Bytes frame(96, static_cast<uint8_t>('.'));
        std::copy(kSecret.begin(), kSecret.end(), frame.begin() + 40);
        socket->write(std::move(frame));
    }
    socket->cancel();
    ASSERT_EQ(ended.get_future().wait_for(test::patience(std::chrono::seconds(20))),
              std::future_status::ready)
        << "the connection ended";
    peer.join();
    EXPECT_EQ(watch.holding(), 0u) << "a queued frame went to the allocator holding the secret";
}

TEST_F(NWConnectionClientTest, RefusedConnectionAndCancelReportNothingMore) {
    uint16_t freePort = 0;
    {
        asio::io_context io;
        asio::ip::tcp::acceptor probe(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
        freePort = probe.local_endpoint().port();
    }
    auto delegate = std::make_shared<RecordingSocketDelegate>(*queue_);
    auto socket = NWConnectionClient::create();
    socket->setDelegate(delegate);
    ASSERT_TRUE(socket->connect("127.0.0.1", freePort, false, false, *queue_));
    ASSERT_TRUE(delegate->waitForFailures());
    EXPECT_EQ(delegate->failures().size(), 1u);

    EXPECT_FALSE(NWConnectionClient::create()->connect("127.0.0.1", 0, false, false, *queue_));

    // The greeting may be read and handed to the queue before cancel() or
    // after it; held until cancel() has returned, it must not be delivered.
    // (A delivery already running when cancel() is called may still finish.)
    LoopbackServer server(plainServer());
    auto quiet = std::make_shared<RecordingSocketDelegate>(*queue_);
    auto cancelled = NWConnectionClient::create();
    cancelled->setDelegate(quiet);
    std::promise<void> release;
    queue_->async([held = release.get_future().share()] { held.wait(); });
    ASSERT_TRUE(cancelled->connect("127.0.0.1", server.port(), false, false, *queue_));
    for (int i = 0; i < 500 && server.establishedCount() == 0; ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(server.establishedCount(), 1);
    cancelled->cancel();
    release.set_value();
    std::this_thread::sleep_for(200ms);
    queue_->sync([] {});
    EXPECT_TRUE(quiet->events().empty()) << describe(quiet->events());
}

// The openssl command-line server as a child process, started without forking
// this (threaded) process: the child runs no code of ours between fork and exec.
// It picks its own port and prints it, so no other process can take the port
// between a probe and the server's start. Stopped and reaped on destruction.
class OpensslServer {
public:
    OpensslServer(const std::vector<std::string>& arguments) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            return;
        }
        std::vector<char*> argv;
        for (const std::string& a : arguments) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        output_ = out[0];
    }
    ~OpensslServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) {
            ::close(output_);
        }
    }
    OpensslServer(const OpensslServer&) = delete;
    OpensslServer& operator=(const OpensslServer&) = delete;

    // Reads the output until "ACCEPT <address>:<port>" and answers the port
    // (0 when the server ended first); `banner` gets what was read.
    uint16_t acceptedPort(std::string& banner) {
        char buffer[256];
        for (;;) {
            const std::size_t at = banner.find("ACCEPT ");
            const std::size_t end = at == std::string::npos ? at : banner.find('\n', at);
            if (end != std::string::npos) {
                const std::size_t colon = banner.rfind(':', end);
                return static_cast<uint16_t>(std::stoi(banner.substr(colon + 1, end - colon - 1)));
            }
            const ssize_t n = pid_ > 0 ? ::read(output_, buffer, sizeof buffer) : 0;
            if (n <= 0) {
                return 0;
            }
            banner.append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    pid_t pid_ = -1;
    int output_ = -1;
};

// An independent TLS peer: the openssl command-line server, reversing lines.
TEST_F(NWConnectionClientTest, TalksToOpensslServer) {
    if (std::system("openssl version > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "no openssl command";
    }
    OpensslServer peer({"openssl", "s_server", "-accept", "127.0.0.1:0", "-cert",
                        testPki().leafChain.string(), "-key", testPki().leafKey.string(), "-cert_chain",
                        testPki().intermediateCert.string(), "-rev"});
    std::string banner;
    const uint16_t port = peer.acceptedPort(banner);
    ASSERT_NE(port, 0) << banner;

    AsyncSocketSettings::setCertificateThumbprints({testPki().intermediateThumbprint});
    auto delegate = std::make_shared<RecordingSocketDelegate>(*queue_);
    auto socket = NWConnectionClient::create();
    socket->setDelegate(delegate);
    ASSERT_TRUE(socket->connect("localhost", port, true, true, *queue_));
    socket->write(bytesOf("quantelo\n"));
    EXPECT_TRUE(delegate->waitFor([](const Bytes& d, const auto& f) {
        return std::string(d.begin(), d.end()).find("oletnauq") != std::string::npos || !f.empty();
    }));
    const Bytes d = delegate->data();
    EXPECT_NE(std::string(d.begin(), d.end()).find("oletnauq"), std::string::npos);
    EXPECT_TRUE(delegate->failures().empty());
    socket->cancel();
}

// Quitting while TLS sockets close: exit stops and joins the network thread
// (and asio's resolver thread) before static objects and OpenSSL's own clean-up
// go, so no stream is shut or freed on it meanwhile (ThreadSanitizer watches),
// and leaves no thread behind.
TEST(NWConnectionClientDeathTest, ExitWhileTlsSocketsCloseStopsTheNetworkThreadFirst) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(60); // a hang at exit fails as SIGALRM
            test::failExitIfThreadsOutliveIt();
            setenv("SSL_CERT_FILE", testPki().rootCert.c_str(), 1);
            setenv("SSL_CERT_DIR", testPki().emptyDir.c_str(), 1);
            auto queue = std::make_shared<SerialQueue>("exit.sockets");
            std::vector<std::shared_ptr<NWConnectionClient>> sockets;
            std::vector<std::shared_ptr<RecordingSocketDelegate>> delegates;
            {
                LoopbackServer::Options tls;
                tls.tls = true;
                tls.certificateChain = testPki().leafChain;
                tls.privateKey = testPki().leafKey;
                LoopbackServer server(tls);
                for (int i = 0; i < 4; ++i) {
                    delegates.push_back(std::make_shared<RecordingSocketDelegate>(*queue));
                    sockets.push_back(NWConnectionClient::create());
                    sockets.back()->setDelegate(delegates.back());
                    if (!sockets.back()->connect("localhost", server.port(), true, true, *queue)) {
                        std::_Exit(5);
                    }
                    sockets.back()->write(bytesOf("ping"));
                }
                for (auto& delegate : delegates) {
                    if (!delegate->waitForBytes(4)) {
                        std::_Exit(5);
                    }
                }
            }                // the server ends: the peer closes every connection
            sockets.clear(); // and so do we: the streams close on the network thread
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace quantelo
