#include "codec/transport/QLConnection.h"

#include "codec/transport/MessageLogSink.h"
#include "codec/transport/NWConnectionClient.h"
#include "codec/wire/FieldID.h"
#include "codec/wire/KXMessageWrapper.h"
#include "codec/wire/Message.h"
#include "codec/wire/TypedFieldAccess.h"
#include "platform/QueueAffinity.h"
#include "platform/SerialQueue.h"

#include <iostream>
#include <sstream>

namespace quantelo {

std::shared_ptr<QLConnection> QLConnection::create(std::weak_ptr<QLConnectionDelegate> delegate,
                                                   ConnectionObservers observers,
                                                   std::chrono::milliseconds connectBudget) {
    return std::shared_ptr<QLConnection>(
        new QLConnection(std::move(delegate), std::move(observers), connectBudget));
}

QLConnection::~QLConnection() { disconnect(); }

bool QLConnection::connect(const std::string& host, uint16_t port, bool secure, bool checkSSL,
                           SerialQueue& queue) {
    {
        MutexLock lock(stateMutex_);
        host_ = host;
        port_ = port;
    }
    {
        MutexLock lock(sendMutex_);
        sequenceID_ = 0;
    }
    disconnect();

    {
        MutexLock lock(decoderMutex_);
        messageDecoder_.bindToQueue(queue.weak_from_this());
    }
    auto socket = NWConnectionClient::create(observers_.pinningFailure, connectBudget_);
    socket->setDelegate(weak_from_this());
    {
        MutexLock lock(stateMutex_);
        socket_ = socket;
        queue_ = queue.weak_from_this();
    }
    return socket->connect(host, port, secure, checkSSL, queue);
}

void QLConnection::disconnect() {
    std::shared_ptr<QLSocket> socket;
    {
        MutexLock lock(stateMutex_);
        socket = std::move(socket_);
    }
    // Only after the socket is dropped: a chunk of it being decoded right now
    // leaves its tail before this, none after (see socketDidReceive).
    {
        MutexLock lock(decoderMutex_);
        messageDecoder_.setTail(std::nullopt);
    }
    if (socket) {
        socket->setDelegate({});
        socket->cancel();
    }
}

void QLConnection::send(const std::shared_ptr<Message>& message) {
    if (!message) {
        return;
    }
    const auto target = delegate();
    const MessageLogSink* messageLog = observers_.messageLog.get();
    std::shared_ptr<KXMessageWrapper> record;
    std::optional<MessageCoderError> encodeFailure;
    bool noSocket = false;
    {
        MutexLock lock(sendMutex_);
        const int64_t number = sequenceID_++;
        setInt64(*message, FieldID::sequenceId, number);
        message->setSequenceID(number);

        std::string host;
        uint16_t port = 0;
        std::shared_ptr<QLSocket> socket;
        {
            MutexLock state(stateMutex_);
            host = host_;
            port = port_;
            socket = socket_;
        }
        if (messageLog && messageLog->loggingMode()) {
            std::string session = target ? target->sessionId().value_or(std::string()) : std::string();
            record = std::make_shared<KXMessageWrapper>(
                host, port, message, KXMessageWrapperDirection::output, std::move(session));
        }
        if (messageLoggingEnable()) {
            trace(*message, "  <- ");
        }
        if (!socket) {
            noSocket = true;
        } else {
            try {
                const ProtocolVersionSource& version =
                    observers_.protocolVersion ? *observers_.protocolVersion : startingProtocolVersion();
                socket->write(message->encode(maxServerFieldID(), version));
            } catch (const MessageCoderError& error) {
                encodeFailure = error;
            }
        }
    }
    if (record) {
        messageLog->addMessageWrapper(std::move(record));
    }
    if (encodeFailure) {
        if (target) {
            target->connectionDidFailCoding(*this, CodingError(*encodeFailure));
        }
    } else if (noSocket) {
        // Nothing was written: the caller's message must not vanish unnoticed.
        reportSocketFailure(make_error_code(SocketErrc::notConnected));
    }
}

void QLConnection::reportSocketFailure(std::error_code error) {
    std::shared_ptr<SerialQueue> queue;
    {
        MutexLock lock(stateMutex_);
        queue = queue_.lock();
    }
    if (!queue) {
        // Never connected: no queue to report on, so report right here.
        if (auto target = delegate()) {
            target->connectionSocketDidFail(*this, error);
        }
        return;
    }
    queue->async([weak = weak_from_this(), error] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        if (auto target = self->delegate()) {
            target->connectionSocketDidFail(*self, error);
        }
    });
}

bool QLConnection::isCurrent(const QLSocket& socket) const {
    std::shared_ptr<SerialQueue> queue;
    {
        MutexLock lock(stateMutex_);
        if (socket_.get() != &socket) {
            return false;
        }
        // The socket and its queue were set together, so this is the queue the
        // socket delivers on.
        if (QUANTELO_QUEUE_CHECKS) {
            queue = queue_.lock();
        }
    }
    if (queue) {
        assertOnQueue(*queue);
    }
    return true;
}

void QLConnection::socketDidFail(QLSocket& socket, std::error_code error) {
    if (!isCurrent(socket)) {
        return;
    }
    if (auto target = delegate()) {
        target->connectionSocketDidFail(*this, error);
    }
}

void QLConnection::socketDidReceive(QLSocket& socket, const Bytes& chunk) {
    // Whoever records messages sees this chunk's frames as messages. One look
    // at the log serves the whole chunk, so a log installed meanwhile cannot
    // see its messages while its frames went to the readers.
    const MessageLogSink* messageLog = observers_.messageLog.get();
    const bool logged = messageLog && messageLog->loggingMode();
    const bool watched = messageLoggingEnable() || logged;
    std::unique_ptr<MessageDecoder::Result> received;
    {
        // Checked under the decoder's lock: disconnect() drops the socket before
        // it resets the decoder, so no chunk of a dropped socket reaches the
        // decoder after the reset (nor a decoder bound to the next queue).
        MutexLock lock(decoderMutex_);
        if (!isCurrent(socket)) {
            return;
        }
        messageDecoder_.pauseFrameReaders(watched);
        received = messageDecoder_.decodeReused(chunk);
    }
    // The decoder's kept result: handed back below once delivered.
    MessageDecoder::Result& result = *received;
    std::string host;
    uint16_t port = 0;
    bool haveAddress = false;
    if (result.messages.empty()) {
        // Only frames readers read (or nothing): their records in turn.
        for (ReadRecord& record : result.records) {
            if (!isCurrent(socket)) {
                return;
            }
            if (const auto target = delegate()) {
                target->connectionDidReadRecord(*this, std::move(record));
            }
        }
    }
    std::size_t nextRecord = 0;
    for (const std::shared_ptr<Message>& message : result.messages) {
        // The delegate may have disconnected while handling an earlier one.
        if (!isCurrent(socket)) {
            return;
        }
        const auto target = delegate();
        if (!message) {
            // A frame a reader read: no message to log or trace.
            ReadRecord& record = result.records[nextRecord++];
            if (target) {
                target->connectionDidReadRecord(*this, std::move(record));
            }
            continue;
        }
        if (logged) {
            if (!haveAddress) {
                MutexLock lock(stateMutex_);
                host = host_;
                port = port_;
                haveAddress = true;
            }
            std::string session = target ? target->sessionId().value_or(std::string()) : std::string();
            messageLog->addMessageWrapper(std::make_shared<KXMessageWrapper>(
                host, port, message, KXMessageWrapperDirection::input, std::move(session)));
        }
        if (messageLoggingEnable()) {
            trace(*message, " -> ");
        }
        if (target) {
            target->connectionDidReceiveMessage(*this, message);
        }
    }
    if (result.error && isCurrent(socket)) {
        if (auto target = delegate()) {
            target->connectionDidFailCoding(*this, *result.error);
        }
    }
    // The result serves the next chunk.
    MutexLock lock(decoderMutex_);
    messageDecoder_.recycle(std::move(received));
}

void QLConnection::keepBodiesOf(int16_t type) {
    MutexLock lock(decoderMutex_);
    messageDecoder_.keepBodiesOf(type);
}

void QLConnection::readFramesOf(int16_t type, FrameReader reader) {
    MutexLock lock(decoderMutex_);
    messageDecoder_.readFramesOf(type, reader);
}

void QLConnection::trace(const Message& message, const char* marker) const {
    const auto target = delegate();
    std::ostringstream line;
    line << (target ? target->name() : std::string()) << ' ' << host() << ':' << port() << marker
         << message.description() << '\n';
    std::clog << line.str() << std::flush;
}

std::string QLConnection::description() const {
    MutexLock lock(stateMutex_);
    return "host=" + host_ + " port=" + std::to_string(port_);
}

std::string QLConnection::host() const {
    MutexLock lock(stateMutex_);
    return host_;
}

uint16_t QLConnection::port() const {
    MutexLock lock(stateMutex_);
    return port_;
}

int64_t QLConnection::sequenceID() const {
    MutexLock lock(sendMutex_);
    return sequenceID_;
}

std::shared_ptr<QLConnectionDelegate> QLConnection::delegate() const {
    MutexLock lock(stateMutex_);
    return delegate_.lock();
}

void QLConnection::setDelegate(std::weak_ptr<QLConnectionDelegate> delegate) {
    MutexLock lock(stateMutex_);
    delegate_ = std::move(delegate);
}

bool QLConnection::hasSocket() const {
    MutexLock lock(stateMutex_);
    return socket_ != nullptr;
}

std::optional<Bytes> QLConnection::pendingBytes() const {
    MutexLock lock(decoderMutex_);
    return messageDecoder_.tail();
}

} // namespace quantelo
