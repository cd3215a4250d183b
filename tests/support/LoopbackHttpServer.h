#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quantelo::test {

// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port, serving canned
// responses by path, one connection per request. Unknown paths answer 404 with
// an HTML page. A response can wait a while before answering, or be held until
// the test releases it, to make "download in flight" situations deterministic.
class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        std::string contentType = "image/svg+xml";
        std::string body;
        std::chrono::milliseconds delay{0};
        bool held = false;    // answer only after release(path)
        std::string location; // sent as a Location header when not empty
        bool gzip = false;    // body sent gzip-compressed (Content-Encoding: gzip)
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path (which starts with "/").
    std::string url(const std::string& path) const;

    void setResponse(const std::string& path, Response response);
    void release(const std::string& path);

    // How many requests reached the path (counted when the request is read).
    int requestCount(const std::string& path) const;
    // The request headers of the last request for the path, lower-cased names.
    std::string lastHeaders(const std::string& path) const;
    // Waits until the path has had at least `count` requests.
    bool waitForRequests(const std::string& path, int count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    void acceptLoop();
    void serve(int client);

    int listener_ = -1;
    uint16_t port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::string, Response> responses_;
    std::map<std::string, int> counts_;
    std::map<std::string, std::string> headers_;
    std::map<std::string, bool> released_;
    std::vector<std::thread> workers_;
    std::vector<int> clients_;
    std::thread acceptor_;
};

} // namespace quantelo::test
