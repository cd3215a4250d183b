/*
 * Carries one accepted socket from the optional TLS handshake to its close. A read loop passes
 * each chunk through the decoder and hands the messages to the host. In the other direction, send
 * turns a message into a frame and puts it in the queue or the held list as the controls decide,
 * and pump writes from the queue, one write at a time. Pending operations hold a shared pointer to
 * the connection, so it outlives them. Both the orderly close through finishSending and the
 * immediate one lead to end, which tells the host. Nothing is locked, so all calls must come on
 * one thread.
 */
#include "sim/SimConnection.h"

#include "codec/wire/Message.h"

#include <algorithm>
#include <variant>

namespace quantelo::sim {

namespace {
// How long a connection whose sending is over waits for the client to close.
constexpr auto kLinger = std::chrono::seconds(5);
// The most bytes of due frames written in one go.
constexpr std::size_t kWriteLimit = 64 * 1024;
} // namespace

SimConnection::SimConnection(SimHost& host, asio::ip::tcp::socket socket, asio::ssl::context& context,
                             bool secure, uint64_t id, SimRole role)
    : host_(host), stream_(std::move(socket), context), secure_(secure), writeTimer_(stream_.get_executor()),
      lingerTimer_(stream_.get_executor()) {
    state_.id = id;
    state_.role = role;
    state_.secure = secure;
    std::error_code ignored;
    // Turns off Nagle's algorithm, so a small frame is not kept back until an earlier one is
    // acknowledged. If the option cannot be set, the connection works all the same.
    lowest().set_option(asio::ip::tcp::no_delay(true), ignored);
}

void SimConnection::start(bool silent) {
    // A silent connection has no operation pending, so the host's registry is what keeps it alive,
    // and a close by the client is not noticed here.
    if (silent) {
        host_.note("connection " + std::to_string(id()) + " left waiting (silent)");
        return;
    }
    if (!secure_) {
        read();
        return;
    }
    stream_.async_handshake(asio::ssl::stream_base::server,
                            [self = shared_from_this()](std::error_code error) {
                                // An abort during the handshake closes the socket, and the
                                // handshake then completes with an error; this test keeps that
                                // from being noted as a TLS failure.
                                if (self->ended_)
                                    return;
                                if (error) {
                                    self->host_.note("connection " + std::to_string(self->id()) +
                                                     " TLS handshake failed: " + error.message());
                                    self->end();
                                    return;
                                }
                                self->read();
                            });
}

// Keeps one read pending at a time: the next one starts after received has returned, so buffer_ is
// not overwritten while its bytes are being decoded.
void SimConnection::read() {
    auto handler = [self = shared_from_this()](std::error_code error, std::size_t size) {
        if (self->ended_)
            return;
        // A close by the client arrives here as an error too, also during the linger after
        // finishSending.
        if (error) {
            self->end();
            return;
        }
        // If received ends the connection, the read started next fails on the closed socket and
        // its handler returns at the ended_ test.
        self->received(size);
        self->read();
    };
    if (secure_)
        stream_.async_read_some(asio::buffer(buffer_), handler);
    else
        lowest().async_read_some(asio::buffer(buffer_), handler);
}

void SimConnection::received(std::size_t size) {
    MessageDecoder::Result result = decoder_.decode(buffer_.data(), size);
    // Messages decoded ahead of bad bytes in the same chunk are still delivered; the error is
    // looked at after them.
    for (std::shared_ptr<Message>& message : result.messages) {
        // The host may end the connection while it handles a message; the rest of the chunk is
        // then dropped.
        if (ended_)
            return;
        host_.messageReceived(*this, std::move(message));
    }
    if (result.error && !ended_) {
        const auto* codecError = std::get_if<MessageCoderError>(&*result.error);
        host_.note("connection " + std::to_string(id()) + " sent bytes that do not decode (" +
                   (codecError ? codecError->what() : "zstd") + "); closing it");
        end();
    }
}

void SimConnection::send(const std::shared_ptr<Message>& message) {
    // After a close has been asked for, messages are ignored before the controls see them, so they
    // use up no armed cut.
    if (ended_ || sendingDone_ || closeWhenSent_ || !message)
        return;
    // Asked once per message, since asking can use up a cut or silence the role, even if the
    // message then fails to encode.
    const SimControls::Plan plan = host_.controls().plan(role(), *message);
    const std::string what = std::string(messageIDNameOrNone(message->type()));
    if (plan.drop) {
        host_.note("connection " + std::to_string(id()) + " silent: " + what + " not sent");
        return;
    }
    Bytes frame;
    try {
        // Groups in the long layout, which every client version reads.
        frame = message->encode(state_.maxFieldID, startingProtocolVersion());
    } catch (const MessageCoderError& error) {
        host_.note("connection " + std::to_string(id()) + ": " + what + " cannot be encoded (" +
                   error.what() + ")");
        return;
    }
    // A held frame waits aside for releaseHeld; the frames after it go on,
    // as a platform answers one request while another is still being made.
    if (plan.hold) {
        // Holding wins over delay and cut: a held frame comes back through releaseHeld, due at
        // once and whole. With two extra copies, three frames are set aside.
        host_.note("connection " + std::to_string(id()) + ": " + what + " held until released");
        for (int copy = 0; copy <= plan.extraCopies; ++copy)
            held_.push_back(frame);
        return;
    }
    // The time is fixed here, but pump looks at the head of the queue alone. After a frame delayed
    // by 200 ms, one sent 50 ms later without delay still waits about 150 ms behind it.
    const Clock::time_point due = Clock::now() + plan.delay;
    if (plan.delay.count() > 0)
        host_.note("connection " + std::to_string(id()) + ": " + what + " held for " +
                   std::to_string(plan.delay.count()) + " ms");
    if (plan.cutMidFrame) {
        host_.note("connection " + std::to_string(id()) + ": " + what + " cut mid-frame, connection dropped");
        // Extra copies do not apply to a cut frame, as nothing may follow it on the connection.
        queue_.push_back({std::move(frame), due, true});
    } else {
        for (int copy = 0; copy <= plan.extraCopies; ++copy)
            queue_.push_back({frame, due, false});
        if (plan.extraCopies > 0)
            host_.note("connection " + std::to_string(id()) + ": " + what + " sent " +
                       std::to_string(plan.extraCopies + 1) + " times");
    }
    pump();
}

void SimConnection::releaseHeld() {
    if (held_.empty() || ended_)
        return;
    const Clock::time_point now = Clock::now();
    // Released frames join the back of the queue, behind frames that still wait for their time.
    for (Bytes& frame : held_)
        queue_.push_back({std::move(frame), now, false});
    held_.clear();
    pump();
}

void SimConnection::pump() {
    // A write in progress blocks the next one: writes on one stream must not overlap, and sending_
    // has to stay unchanged until its handler runs. That handler calls pump again.
    if (ended_ || sendingDone_ || writing_)
        return;
    if (queue_.empty()) {
        // Frames in held_ do not count as queued, so they do not put off the close.
        if (closeWhenSent_)
            finishSending();
        return;
    }
    Outgoing& head = queue_.front();
    if (head.due > Clock::now()) {
        // Setting the expiry cancels an earlier wait, whose handler then gets an error and does
        // nothing; repeated calls leave one wait pending.
        writeTimer_.expires_at(head.due);
        writeTimer_.async_wait([self = shared_from_this()](std::error_code error) {
            if (!error)
                self->pump();
        });
        return;
    }
    writing_ = true;
    const bool cut = head.cut;
    // A cut frame stops half way; at least one byte goes out, never all of them.
    const std::size_t size = cut ? std::max<std::size_t>(1, head.frame.size() / 2) : head.frame.size();
    sending_.assign(head.frame.begin(), head.frame.begin() + static_cast<long>(size));
    // Ends the life of the frame that head refers to, so cut and the bytes had to be copied
    // before.
    queue_.pop_front();
    // The frames due behind it go in the same write (one TLS record per 16 KB,
    // as a server that buffers its stream writes them), up to a cut one.
    const Clock::time_point now = Clock::now();
    // The limit applies to frames added here, not to the first. After a 60 KB frame, a 5 KB one
    // would make 65 KB and is left for the next write.
    while (!cut && !queue_.empty() && !queue_.front().cut && queue_.front().due <= now &&
           sending_.size() + queue_.front().frame.size() <= kWriteLimit) {
        sending_.insert(sending_.end(), queue_.front().frame.begin(), queue_.front().frame.end());
        queue_.pop_front();
    }
    auto handler = [self = shared_from_this(), cut](std::error_code error, std::size_t) {
        self->written(error, cut);
    };
    if (secure_)
        asio::async_write(stream_, asio::buffer(sending_), handler);
    else
        asio::async_write(lowest(), asio::buffer(sending_), handler);
}

void SimConnection::written(std::error_code error, bool cut) {
    writing_ = false;
    if (ended_)
        return;
    if (error) {
        end();
        return;
    }
    if (cut) {
        // Whatever was queued behind the cut frame is dropped, so the half frame is the last thing
        // the client receives.
        queue_.clear();
        finishSending();
        return;
    }
    pump();
}

void SimConnection::closeWhenSent() {
    closeWhenSent_ = true;
    // With an empty queue and no write in progress, no handler would come to notice the flag, so
    // pump is called here.
    pump();
}

void SimConnection::finishSending() {
    if (sendingDone_ || ended_)
        return;
    sendingDone_ = true;
    writeTimer_.cancel();
    std::error_code ignored;
    lowest().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    // The reads go on until the client closes; past the linger time the
    // connection is closed from here.
    lingerTimer_.expires_after(kLinger);
    // When the client closes first, the pending read ends the connection and cancels this wait.
    lingerTimer_.async_wait([self = shared_from_this()](std::error_code error) {
        if (!error)
            self->end();
    });
}

void SimConnection::abort() { end(); }

void SimConnection::end() {
    if (ended_)
        return;
    // Set before the rest, so that a second call, whether from a failing handler or out of
    // connectionEnded, returns at the test above.
    ended_ = true;
    queue_.clear();
    std::error_code ignored;
    writeTimer_.cancel();
    lingerTimer_.cancel();
    lowest().close(ignored);
    // The host may drop its pointer in this call, so whoever calls end must hold one of its own,
    // as the handlers do.
    host_.connectionEnded(*this);
}

} // namespace quantelo::sim
