/*
 * An acceptor thread takes connections and gives each a worker thread, which reads the request,
 * records it, picks the canned response, waits if told to, then replies and closes. The test's
 * thread shares the response, count and release maps with the workers under mutex_, and changed_
 * wakes both tests waiting for requests and workers waiting for a release or shutdown. Set a
 * response before the request that needs it, and release a held path after setting it.
 */
#include "support/LoopbackHttpServer.h"

#include "support/Patience.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace quantelo::test {

namespace {

const char* reasonPhrase(int status) {
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// send may take just part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed connection
// into an error return instead of a SIGPIPE that would end the test process; the rest of the reply
// is then dropped.
void sendAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

// The bytes as one gzip member (RFC 1952).
std::string gzipped(const std::string& bytes) {
    z_stream stream{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own format.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // deflateBound gives the largest possible output for these settings, so a single deflate call
    // with Z_FINISH can complete.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    // Checked after deflateEnd, so the stream's memory is freed on the failing path too.
    if (status != Z_STREAM_END) {
        throw std::runtime_error("deflate failed");
    }
    return out;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) {
        throw std::runtime_error("LoopbackHttpServer: no socket");
    }
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname reads it back below.
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0) {
        ::close(listener_);
        // The destructor doesn't run when a constructor throws, so the socket is closed by hand
        // first.
        throw std::runtime_error("LoopbackHttpServer: cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because the thread uses listener_ at once.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // The flag is set under the lock so that a worker about to wait can't miss it. Clients are
        // shut down, not closed: that ends a blocked recv while the worker still owns the
        // descriptor.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        for (int client : clients_) {
            ::shutdown(client, SHUT_RDWR);
        }
    }
    changed_.notify_all();
    ::shutdown(listener_, SHUT_RDWR);
    // The acceptor must end before the workers are collected, since it is what adds to workers_.
    acceptor_.join();
    ::close(listener_);
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The threads are moved out and joined without the lock, because a worker needs mutex_ to
        // finish.
        workers.swap(workers_);
    }
    for (auto& worker : workers) {
        worker.join();
    }
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::setResponse(const std::string& path, Response response) {
    std::lock_guard<std::mutex> lock(mutex_);
    responses_[path] = std::move(response);
    // Setting a response arms its hold again, so a release made earlier for the same path no
    // longer counts.
    released_[path] = false;
}

void LoopbackHttpServer::release(const std::string& path) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stays set until the next setResponse, so later requests for the path aren't held either.
        released_[path] = true;
    }
    changed_.notify_all();
}

int LoopbackHttpServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = counts_.find(path);
    return found == counts_.end() ? 0 : found->second;
}

std::string LoopbackHttpServer::lastHeaders(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = headers_.find(path);
    return found == headers_.end() ? std::string() : found->second;
}

bool LoopbackHttpServer::waitForRequests(const std::string& path, int count,
                                         std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Requests are counted before any delay or hold, so this can return while the reply is still
    // pending. Counts keep growing when a response is replaced.
    return changed_.wait_for(lock, patience(timeout), [&] {
        auto found = counts_.find(path);
        return found != counts_.end() && found->second >= count;
    });
}

void LoopbackHttpServer::acceptLoop() {
    for (;;) {
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // The stop check and the registration share one lock, so the destructor either finds the
        // client in clients_ or this loop sees stopping_ and closes it.
        std::lock_guard<std::mutex> lock(mutex_);
        if (client < 0 || stopping_) {
            if (client >= 0) {
                ::close(client);
            }
            return;
        }
        clients_.push_back(client);
        workers_.emplace_back([this, client] { serve(client); });
    }
}

void LoopbackHttpServer::serve(int client) {
    // A client that sends nothing for five seconds ends the read loop instead of blocking its
    // worker.
    timeval receiveLimit{5, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &receiveLimit, sizeof receiveLimit);
    std::string request;
    char buffer[4096];
    // Reading stops at the blank line after the headers or at 64 KiB; a request body isn't waited
    // for.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        request.append(buffer, static_cast<std::size_t>(n));
    }
    std::string path = "/";
    std::size_t firstSpace = request.find(' ');
    if (firstSpace != std::string::npos) {
        std::size_t secondSpace = request.find(' ', firstSpace + 1);
        // In "GET /a.svg HTTP/1.1" the spaces are at 3 and 10, so six characters from 4 give
        // "/a.svg". A query string stays part of the path.
        path = request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    }
    // The whole request is lower-cased, request line and values included, so tests must compare
    // with lower-case text. The path was taken before and keeps its case.
    std::string headers = request;
    std::transform(headers.begin(), headers.end(), headers.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    Response response;
    bool known = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        ++counts_[path];
        headers_[path] = headers;
        auto found = responses_.find(path);
        if (found != responses_.end()) {
            // A copy, so the reply can be built without the lock even if the test replaces the
            // response meanwhile.
            response = found->second;
            known = true;
        }
        changed_.notify_all();
        if (known && response.delay.count() > 0) {
            // Waiting frees the mutex, and other notifications don't shorten the delay; shutdown
            // does. A hold is checked after the delay.
            changed_.wait_for(lock, response.delay, [this] { return stopping_; });
        }
        if (known && response.held) {
            changed_.wait(lock, [&] { return stopping_ || released_[path]; });
        }
    }
    if (!known) {
        response.status = 404;
        response.contentType = "text/html";
        response.body =
            "<html><head><title>404 Not Found</title></head><body><h1>Not Found</h1></body></html>";
    }
    if (response.gzip) {
        // Compressed before the headers are built, so Content-Length is the size actually sent.
        response.body = gzipped(response.body);
    }
    std::string reply = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) +
                        "\r\nContent-Type: " + response.contentType +
                        (response.location.empty() ? "" : "\r\nLocation: " + response.location) +
                        (response.gzip ? "\r\nContent-Encoding: gzip" : "") +
                        "\r\nContent-Length: " + std::to_string(response.body.size()) +
                        "\r\nConnection: close\r\n\r\n" + response.body;
    sendAll(client, reply);
    // Closing and removing the descriptor under one lock keeps the destructor from shutting down a
    // number the system has already given to another socket.
    std::lock_guard<std::mutex> lock(mutex_);
    ::close(client);
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

} // namespace quantelo::test
