#include "codec/transport/NWConnectionClient.h"

#include "codec/transport/AsyncSocketSettings.h"
#include "codec/transport/SocketEvents.h"
#include "foundation/concurrency/Mutex.h"
#include "platform/LibraryShutdown.h"
#include "platform/QueueAffinity.h"
#include "platform/SerialQueue.h"

#include <asio.hpp>
#include <asio/ssl.hpp>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <string>
#include <thread>

namespace quantelo {

namespace {

// A frame may carry a secret (a logon's password, a password change): its
// bytes are overwritten once written or dropped, not left in a buffer that
// lives on (the connection keeps its write buffer's room) or in freed memory.
void wipeFrame(Bytes& frame) {
    OPENSSL_cleanse(frame.data(), frame.size());
    frame.clear();
}

class SocketCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "quantelo.socket"; }
    std::string message(int value) const override {
        switch (static_cast<SocketErrc>(value)) {
        case SocketErrc::notConnected: return "No open connection to send on";
        case SocketErrc::endOfStream: return "The server closed the connection";
        case SocketErrc::connectTimeout: return "The connection timed out";
        case SocketErrc::hostRefused: return "The host cannot be connected to";
        case SocketErrc::handshakeFailed: return "No secure connection could be made";
        }
        return "Socket error";
    }
};

// The trust anchors every TLS client context checks its peer against: the
// system's and the extra ones, read once per place of the system's anchors
// and set of extra ones instead of on each connection (the system bundle is
// some 150 certificates, tens of milliseconds to parse, and a logon opens
// several connections). The store is never freed: contexts hold their own
// references, and OpenSSL may be gone at exit.
struct SharedTrustStore {
    Mutex mutex;
    std::string key GUARDED_BY(mutex);
    X509_STORE* store GUARDED_BY(mutex) = nullptr;
};

std::string environmentText(const char* name) {
    const char* value = name != nullptr ? std::getenv(name) : nullptr;
    return value != nullptr ? value : "";
}

void useSharedTrustStore(SSL_CTX* context, const std::string& extraAnchors) {
    static SharedTrustStore* const shared = new SharedTrustStore;
    // Where OpenSSL looks for the system's anchors may be moved by its
    // environment variables: a move reads them again.
    std::string key = environmentText(X509_get_default_cert_file_env());
    key += '\n';
    key += environmentText(X509_get_default_cert_dir_env());
    key += '\n';
    key += extraAnchors;
    MutexLock lock(shared->mutex);
    if (shared->store == nullptr || shared->key != key) {
        asio::ssl::context loader(asio::ssl::context::tls_client);
        std::error_code ec;
        loader.set_default_verify_paths(ec);
        if (!extraAnchors.empty()) {
            loader.add_certificate_authority(asio::buffer(extraAnchors), ec);
        }
        X509_STORE* store = SSL_CTX_get_cert_store(loader.native_handle());
        X509_STORE_up_ref(store);
        // Contexts made with the old anchors keep them until they go.
        if (shared->store != nullptr) {
            X509_STORE_free(shared->store);
        }
        shared->store = store;
        shared->key = std::move(key);
    }
    SSL_CTX_set1_cert_store(context, shared->store);
}

// The library's network thread: one io_context for every socket. The context
// is never destroyed, so no handler outlives it; the thread is stopped and
// joined by the library's shutdown at exit, before OpenSSL cleans up, so that
// no stream is closed or freed on it while OpenSSL's state goes away. Handlers
// still pending then never run.
struct NetworkRuntime {
    asio::io_context io{1};
    asio::executor_work_guard<asio::io_context::executor_type> guard{io.get_executor()};
    Mutex mutex;
    std::thread thread GUARDED_BY(mutex);

    void stop() {
        std::thread running;
        {
            MutexLock lock(mutex);
            io.stop();
            running = std::move(thread);
        }
        if (!running.joinable()) {
            return;
        }
        if (running.get_id() == std::this_thread::get_id()) {
            running.detach();
            return;
        }
        running.join();
        // asio resolves names on a thread of its own, which only the
        // context's destruction or a fork preparation ends. The context stays
        // (sockets held by static objects still refer to it), so the fork
        // preparation ends that thread; nothing runs on the context after it.
        io.notify_fork(asio::execution_context::fork_prepare);
    }
};

asio::io_context& networkContext() {
    static NetworkRuntime* runtime = [] {
        // OpenSSL registers its clean-up as an exit handler when it is first
        // initialised. Initialised here, before the network thread's stop is
        // registered, that clean-up runs after the stop whatever thread exits.
        OPENSSL_init_ssl(0, nullptr);
        auto* r = new NetworkRuntime();
        MutexLock lock(r->mutex);
        if (LibraryShutdown::addStop([r] { r->stop(); })) {
            r->thread = std::thread([r] { r->io.run(); });
        }
        return r;
    }();
    return runtime->io;
}

std::string hexDigest(const unsigned char* md, unsigned int len) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(len * 2);
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

std::string certificateDigest(X509* cert, const EVP_MD* md) {
    unsigned char buf[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!cert || X509_digest(cert, md, buf, &len) != 1) {
        return {};
    }
    return hexDigest(buf, len);
}

} // namespace

const std::error_category& socketCategory() noexcept {
    static const SocketCategory category;
    return category;
}

std::error_code make_error_code(SocketErrc e) noexcept { return {static_cast<int>(e), socketCategory()}; }

using asio::ip::tcp;

struct NWConnectionClient::Impl : std::enable_shared_from_this<NWConnectionClient::Impl> {
    enum class Phase { idle, connecting, ready, closed };

    // The most bytes handed over at once; a read starts only with at least
    // kLeastRoom of them free.
    static constexpr std::size_t kChunkLimit = 64 * 1024;
    static constexpr std::size_t kLeastRoom = 4 * 1024;
    // The most bytes of queued frames gathered into one write.
    static constexpr std::size_t kWriteLimit = 64 * 1024;

    Impl() : strand(asio::make_strand(networkContext())), resolver(strand), timer(strand), plain(strand) {}

    // --- fixed at creation -------------------------------------------------
    std::shared_ptr<const PinningFailureHandler> pinningFailure;
    std::chrono::milliseconds connectBudget{std::chrono::seconds(connectionTimeout)};
    void pinningFailed() const {
        if (pinningFailure) {
            pinningFailure->pinningFailed();
        }
    }

    // --- fixed after connect ----------------------------------------------
    asio::strand<asio::io_context::executor_type> strand;
    tcp::resolver resolver;
    asio::steady_timer timer;
    tcp::socket plain;
    std::unique_ptr<asio::ssl::context> sslContext;
    std::unique_ptr<asio::ssl::stream<tcp::socket>> tls;
    bool secure = false;
    std::string host;
    uint16_t port = 0;
    std::atomic<bool> checkSSL{false};
    std::shared_ptr<SerialQueue> queue;
    std::weak_ptr<NWConnectionClient> owner;

    // --- any thread ---------------------------------------------------------
    mutable Mutex mutex;
    std::weak_ptr<QLSocketDelegate> delegate GUARDED_BY(mutex);
    std::string endpointText GUARDED_BY(mutex) = "-";
    std::atomic<bool> cancelled{false};

    // Frames written and not yet taken over by the strand; one flush is posted
    // for as many frames as come meanwhile.
    Mutex outboxMutex;
    std::vector<Bytes> outbox GUARDED_BY(outboxMutex);
    bool flushPosted GUARDED_BY(outboxMutex) = false;

    // --- strand only (the functions touching these assert it) ---------------
    Phase phase = Phase::idle;
    std::deque<Bytes> writes;
    // The frames of the write in progress, gathered into one buffer.
    Bytes sending;
    bool writing = false;

    // Bytes read and not yet handed over are [handOverFrom, readEnd) of
    // readBuffer; the read in progress fills from readEnd on, which therefore
    // stays put until it ends.
    std::unique_ptr<uint8_t[]> readBuffer = std::make_unique<uint8_t[]>(kChunkLimit);
    std::size_t handOverFrom = 0;
    std::size_t readEnd = 0;
    bool reading = false;
    // A chunk is on its way through the queue.
    bool handingOver = false;
    // How reading ended, once it has: reported after the last chunk.
    std::error_code readFailure;

    // Stops the program, in builds with queue checks, unless called on the strand.
    void assertOnStrand(const char* file = __builtin_FILE(), int line = __builtin_LINE()) const {
#if QUANTELO_QUEUE_CHECKS
        if (!strand.running_in_this_thread()) {
            queueAffinityViolated("socket strand", file, line);
        }
#else
        (void)file;
        (void)line;
#endif
    }

    tcp::socket& lowest() {
        assertOnStrand();
        return secure ? tls->next_layer() : plain;
    }

    std::shared_ptr<QLSocketDelegate> currentDelegate() const {
        MutexLock lock(mutex);
        return delegate.lock();
    }

    // Runs `call` with the owner and the delegate on the socket's queue, unless
    // the socket was cancelled or either has gone by then.
    template <class Call>
    void onQueue(Call call) {
        if (!queue) {
            return;
        }
        queue->async([self = shared_from_this(), call = std::move(call)]() mutable {
            if (self->cancelled.load()) {
                return;
            }
            auto socket = self->owner.lock();
            auto target = self->currentDelegate();
            if (socket && target) {
                call(*socket, *target);
            }
        });
    }

    void reportFailure(std::error_code error) {
        onQueue([error](QLSocket& socket, QLSocketDelegate& target) { target.socketDidFail(socket, error); });
    }

    // What was never written goes the way a written frame goes.
    ~Impl() {
        for (Bytes& frame : writes) {
            wipeFrame(frame);
        }
        wipeFrame(sending);
        MutexLock lock(outboxMutex);
        for (Bytes& frame : outbox) {
            wipeFrame(frame);
        }
    }

    void closeAll() {
        assertOnStrand();
        asio::error_code ignored;
        timer.cancel();
        resolver.cancel();
        // The frames never written go before the socket does: once the peer
        // sees the connection end, none of them is left.
        for (Bytes& frame : writes) {
            wipeFrame(frame);
        }
        writes.clear();
        lowest().close(ignored);
    }

    // strand: the connection is over; report once.
    void fail(std::error_code error) {
        assertOnStrand();
        if (phase == Phase::closed) {
            return;
        }
        phase = Phase::closed;
        closeAll();
        reportFailure(error);
    }

    void start() {
        assertOnStrand();
        phase = Phase::connecting;
        auto self = shared_from_this();
        timer.expires_after(connectBudget);
        timer.async_wait([self](std::error_code ec) {
            if (!ec && self->phase == Phase::connecting) {
                self->fail(make_error_code(SocketErrc::connectTimeout));
            }
        });
        resolver.async_resolve(host, std::to_string(port),
                               [self](std::error_code ec, tcp::resolver::results_type results) {
                                   if (self->phase != Phase::connecting) {
                                       return;
                                   }
                                   if (ec) {
                                       self->fail(ec);
                                       return;
                                   }
                                   self->connectTo(results);
                               });
    }

    void connectTo(const tcp::resolver::results_type& results) {
        assertOnStrand();
        auto self = shared_from_this();
        asio::async_connect(lowest(), results, [self](std::error_code ec, const tcp::endpoint& endpoint) {
            if (self->phase != Phase::connecting) {
                return;
            }
            if (ec) {
                self->fail(ec);
                return;
            }
            {
                MutexLock lock(self->mutex);
                std::ostringstream text;
                text << endpoint;
                self->endpointText = text.str();
            }
            if (self->secure) {
                self->handshake();
            } else {
                self->becomeReady();
            }
        });
    }

    void handshake() {
        assertOnStrand();
        SSL* ssl = tls->native_handle();
        asio::error_code addressError;
        asio::ip::make_address(host, addressError);
        if (addressError) {
            SSL_set_tlsext_host_name(ssl, host.c_str());
            SSL_set_hostflags(ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            SSL_set1_host(ssl, host.c_str());
        } else {
            X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str());
        }
        auto self = shared_from_this();
        tls->async_handshake(asio::ssl::stream_base::client, [self](std::error_code ec) {
            if (self->phase != Phase::connecting) {
                return;
            }
            if (ec) {
                // A peer that ended the stream closed the connection; one that
                // answered with what no TLS server sends (or a refused
                // certificate) gave no secure connection. The engine's own
                // reason goes to the log.
                const bool ended = ec == asio::error::eof || ec == asio::ssl::error::stream_truncated;
                if (!ended) {
                    std::cout << "TLS handshake with " << self->host << " failed: " << ec.message()
                              << std::endl;
                }
                self->fail(make_error_code(ended ? SocketErrc::endOfStream : SocketErrc::handshakeFailed));
                return;
            }
            self->becomeReady();
        });
    }

    void becomeReady() {
        assertOnStrand();
        timer.cancel();
        phase = Phase::ready;
        if (!writes.empty() && !writing) {
            writeNext();
        }
        readNext();
    }

    // strand: starts a read into the free end of the buffer, unless one is in
    // progress or the buffer is full (the chunk on its way frees it).
    void readNext() {
        assertOnStrand();
        if (phase != Phase::ready || reading) {
            return;
        }
        if (handOverFrom == readEnd) {
            handOverFrom = readEnd = 0;
        }
        if (kChunkLimit - readEnd < kLeastRoom) {
            return;
        }
        reading = true;
        auto self = shared_from_this();
        auto handler = [self](std::error_code ec, std::size_t n) {
            self->reading = false;
            if (self->phase != Phase::ready) {
                return;
            }
            self->didRead(ec, n);
        };
        const auto space = asio::buffer(readBuffer.get() + readEnd, kChunkLimit - readEnd);
        if (secure) {
            tls->async_read_some(space, handler);
        } else {
            plain.async_read_some(space, handler);
        }
    }

    // strand: a read finished. Over TLS, the records the engine took from the
    // socket with the first one are read on at once. The bytes go to the queue
    // as one chunk unless the previous chunk is still on its way: then they
    // follow it, with whatever the reads meanwhile add.
    void didRead(std::error_code ec, std::size_t n) {
        assertOnStrand();
        readEnd += n;
        if (!ec && secure) {
            ec = readFromEngine();
        }
        if (ec) {
            // Nothing more will be read; close now, report after the bytes.
            phase = Phase::closed;
            readFailure = ec;
            closeAll();
            if (!handingOver) {
                handOver();
            }
            return;
        }
        if (!handingOver) {
            handOver();
        }
        readNext();
    }

    // strand, TLS only: decrypts into the buffer every record the engine holds
    // whole, without touching the socket (a read of the stream takes up to 17 KB
    // from it, and hands back one record). Answers how the stream ended, or
    // nothing. Whatever the engine has to send meanwhile (a key update) goes
    // out before the next frame written.
    std::error_code readFromEngine() {
        assertOnStrand();
        SSL* ssl = tls->native_handle();
        while (readEnd < kChunkLimit) {
            ERR_clear_error();
            const int got =
                SSL_read(ssl, readBuffer.get() + readEnd, static_cast<int>(kChunkLimit - readEnd));
            if (got > 0) {
                readEnd += static_cast<std::size_t>(got);
                continue;
            }
            switch (SSL_get_error(ssl, got)) {
            case SSL_ERROR_ZERO_RETURN: return asio::error::eof;
            case SSL_ERROR_SSL: {
                const unsigned long reason = ERR_get_error();
                if (reason == 0) {
                    return asio::ssl::error::unexpected_result;
                }
                return {static_cast<int>(reason), asio::error::get_ssl_category()};
            }
            default:
                // The engine needs more input (or, rarely, to send something
                // first): the stream's next read sees to it.
                return {};
            }
        }
        return {};
    }

    // strand: hands the bytes read so far to the queue (with the failure that
    // ended reading, if any, after them); the next chunk follows once the queue
    // has delivered this one.
    void handOver() {
        assertOnStrand();
        if (!queue) {
            return;
        }
        if (handOverFrom == readEnd && !readFailure) {
            return;
        }
        Bytes chunk(readBuffer.get() + handOverFrom, readBuffer.get() + readEnd);
        handOverFrom = readEnd;
        handingOver = true;
        const std::error_code ec = readFailure;
        const bool endOfStream = ec == asio::error::eof || ec == asio::ssl::error::stream_truncated;
        queue->async([self = shared_from_this(), chunk = std::move(chunk), ec, endOfStream] {
            auto socket = self->owner.lock();
            if (!socket) {
                return;
            }
            if (!chunk.empty() && !self->cancelled.load()) {
                if (auto target = self->currentDelegate()) {
                    target->socketDidReceive(*socket, chunk);
                }
            }
            if (self->cancelled.load()) {
                return;
            }
            if (ec) {
                // The end of the stream is a failure too: whatever was sent
                // and not answered must not vanish unnoticed.
                const std::error_code reported = endOfStream ? make_error_code(SocketErrc::endOfStream) : ec;
                if (auto target = self->currentDelegate()) {
                    target->socketDidFail(*socket, reported);
                }
                return;
            }
            asio::post(self->strand, [self] { self->handedOver(); });
        });
    }

    // strand: the queue has delivered the previous chunk.
    void handedOver() {
        assertOnStrand();
        handingOver = false;
        if (readFailure) {
            handOver();
            return;
        }
        if (phase != Phase::ready) {
            return;
        }
        handOver();
        readNext();
    }

    void enqueueWrite(Bytes frame) {
        assertOnStrand();
        switch (phase) {
        case Phase::connecting:
        case Phase::ready: writes.push_back(std::move(frame)); return;
        case Phase::idle:
        case Phase::closed:
            wipeFrame(frame);
            reportFailure(make_error_code(SocketErrc::notConnected));
            return;
        }
    }

    // strand: takes over the frames written since the last flush.
    void flushOutbox() {
        assertOnStrand();
        std::vector<Bytes> frames;
        {
            MutexLock lock(outboxMutex);
            frames.swap(outbox);
            flushPosted = false;
        }
        for (Bytes& frame : frames) {
            enqueueWrite(std::move(frame));
        }
        if (phase == Phase::ready && !writing && !writes.empty()) {
            writeNext();
        }
    }

    // strand: writes the queued frames, as many as fit kWriteLimit (at least
    // one), in one go: one TLS record per 16 KB rather than one per frame.
    void writeNext() {
        assertOnStrand();
        writing = true;
        std::size_t total = writes.front().size();
        std::size_t count = 1;
        for (auto next = std::next(writes.begin());
             next != writes.end() && total + next->size() <= kWriteLimit; ++next) {
            total += next->size();
            ++count;
        }
        if (count == 1) {
            sending = std::move(writes.front());
            writes.pop_front();
        } else {
            // The buffer has room for all of them before the first is copied
            // in: one grown while they go in would hand its earlier blocks,
            // with what they held, to the allocator.
            if (sending.capacity() < total) {
                Bytes room;
                room.reserve(total);
                sending.swap(room);
            }
            sending.clear();
            for (; count > 0; --count) {
                sending.insert(sending.end(), writes.front().begin(), writes.front().end());
                wipeFrame(writes.front());
                writes.pop_front();
            }
        }
        auto self = shared_from_this();
        auto handler = [self](std::error_code ec, std::size_t) {
            self->writing = false;
            // The buffer keeps its room for the next frames: what it held goes.
            wipeFrame(self->sending);
            if (self->phase != Phase::ready) {
                return;
            }
            if (ec) {
                std::cerr << "Error sending data: " << ec.message() << std::endl;
                self->fail(ec);
                return;
            }
            if (!self->writes.empty()) {
                self->writeNext();
            }
        };
        if (secure) {
            asio::async_write(*tls, asio::buffer(sending), handler);
        } else {
            asio::async_write(plain, asio::buffer(sending), handler);
        }
    }

    // OpenSSL's chain verification replaced by ours (see the class comment).
    static int verifyCallback(X509_STORE_CTX* ctx, void* arg) {
        return static_cast<Impl*>(arg)->checkCertificate(ctx) ? 1 : 0;
    }

    bool checkCertificate(X509_STORE_CTX* ctx) {
        assertOnStrand();
        if (cancelled.load()) {
            X509_STORE_CTX_set_error(ctx, X509_V_ERR_APPLICATION_VERIFICATION);
            return false;
        }
        const int ok = X509_verify_cert(ctx);
        const long result = X509_STORE_CTX_get_error(ctx);
        const TrustVerdict verdict =
            ok == 1 ? TrustVerdict::unspecified : trustVerdictFromVerifyResult(result);
        X509* leaf = X509_STORE_CTX_get0_cert(ctx);

        if (!verdictPasses(verdict)) {
            const std::string leafDigest = certificateDigest(leaf, EVP_sha256());
            if (leafDigest.empty() || !AsyncSocketSettings::isCertificateConfirmed(host, leafDigest)) {
                if (verdict == TrustVerdict::recoverableTrustFailure ||
                    verdict == TrustVerdict::fatalTrustFailure) {
                    if (!leafDigest.empty()) {
                        AsyncSocketSettings::notePendingCertificateWarning(host, leafDigest);
                    }
                    if (checkSSL.load()) {
                        SocketEvents::certificateRejected();
                    }
                }
                if (ok == 1) {
                    X509_STORE_CTX_set_error(ctx, X509_V_ERR_APPLICATION_VERIFICATION);
                }
                return false;
            }
        }

        if (AsyncSocketSettings::certificateThumbprints().empty()) {
            X509_STORE_CTX_set_error(ctx, X509_V_OK);
            return true;
        }
        // The built chain (leaf first), then whatever else the server sent.
        std::vector<X509*> chain;
        if (STACK_OF(X509)* built = X509_STORE_CTX_get0_chain(ctx)) {
            for (int i = 0; i < sk_X509_num(built); ++i) {
                chain.push_back(sk_X509_value(built, i));
            }
        }
        if (chain.empty() && leaf) {
            chain.push_back(leaf);
        }
        if (STACK_OF(X509)* sent = X509_STORE_CTX_get0_untrusted(ctx)) {
            for (int i = 0; i < sk_X509_num(sent); ++i) {
                chain.push_back(sk_X509_value(sent, i));
            }
        }
        for (X509* cert : chain) {
            const std::string digest = certificateDigest(cert, EVP_sha1());
            if (!digest.empty() && AsyncSocketSettings::matchesThumbprint(digest)) {
                X509_STORE_CTX_set_error(ctx, X509_V_OK);
                return true;
            }
        }
        pinningFailed();
        X509_STORE_CTX_set_error(ctx, X509_V_ERR_APPLICATION_VERIFICATION);
        return false;
    }
};

NWConnectionClient::NWConnectionClient() : impl_(std::make_shared<Impl>()) {}

std::shared_ptr<NWConnectionClient>
NWConnectionClient::create(std::shared_ptr<const PinningFailureHandler> pinningFailure,
                           std::chrono::milliseconds connectBudget) {
    std::shared_ptr<NWConnectionClient> socket(new NWConnectionClient());
    socket->impl_->owner = socket;
    socket->impl_->pinningFailure = std::move(pinningFailure);
    socket->impl_->connectBudget = connectBudget;
    return socket;
}

NWConnectionClient::~NWConnectionClient() { cancel(); }

bool NWConnectionClient::connect(const std::string& host, uint16_t port, bool secure, bool checkSSL,
                                 SerialQueue& serialQueue) {
    impl_->checkSSL.store(checkSSL);
    if (!AsyncSocketSettings::isHostAllowed(host)) {
        impl_->pinningFailed();
        return false;
    }
    std::shared_ptr<SerialQueue> queue = serialQueue.weak_from_this().lock();
    if (port == 0 || host.empty() || !queue) {
        return false;
    }
    std::unique_ptr<asio::ssl::context> context;
    if (secure) {
        context = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_client);
        useSharedTrustStore(context->native_handle(), AsyncSocketSettings::extraTrustAnchors());
        context->set_verify_mode(asio::ssl::verify_peer);
        SSL_CTX_set_cert_verify_callback(context->native_handle(), &Impl::verifyCallback, impl_.get());
    }
    auto impl = impl_;
    asio::post(impl->strand, [impl, host, port, secure, queue = std::move(queue),
                              context = std::move(context)]() mutable {
        if (impl->phase != Impl::Phase::idle || impl->cancelled.load()) {
            return;
        }
        impl->host = host;
        impl->port = port;
        impl->secure = secure;
        impl->queue = std::move(queue);
        if (secure) {
            impl->sslContext = std::move(context);
            impl->tls = std::make_unique<asio::ssl::stream<tcp::socket>>(impl->strand, *impl->sslContext);
        }
        impl->start();
    });
    return true;
}

void NWConnectionClient::write(Bytes frame) {
    {
        MutexLock lock(impl_->outboxMutex);
        impl_->outbox.push_back(std::move(frame));
        if (impl_->flushPosted) {
            return;
        }
        impl_->flushPosted = true;
    }
    auto impl = impl_;
    asio::post(impl->strand, [impl] { impl->flushOutbox(); });
}

void NWConnectionClient::cancel() {
    if (impl_->cancelled.exchange(true)) {
        return;
    }
    {
        MutexLock lock(impl_->mutex);
        impl_->delegate.reset();
    }
    auto impl = impl_;
    asio::post(impl->strand, [impl] {
        impl->phase = Impl::Phase::closed;
        impl->closeAll();
    });
}

void NWConnectionClient::setDelegate(std::weak_ptr<QLSocketDelegate> delegate) {
    MutexLock lock(impl_->mutex);
    impl_->delegate = std::move(delegate);
}

std::string NWConnectionClient::description() const {
    MutexLock lock(impl_->mutex);
    return impl_->endpointText;
}

bool NWConnectionClient::checkSSL() const { return impl_->checkSSL.load(); }

} // namespace quantelo
